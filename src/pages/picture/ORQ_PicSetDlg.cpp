#include "ORQ_PicSetDlg.h"
#include "PageStyle.h"

#include "ColorManagementDlg.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "NeoSliderComb.h"
#include "PictureRules.h"
#include "ResourcePaths.h"
#include "SendsInput.h"
#include "StyleLoader.h"
#include "TypedSends.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

using namespace zq;

namespace {

constexpr int kBrightLevelMax = 17;
constexpr int kBrightLevelKey = 6000;
constexpr int kTabSliderKeyBase = 6010;

struct PictureValues {
    quint8 brightness, contrast, saturation;
    qint32 mode;
};

PictureValues ValuesOf(const PictureCfg &p)
{
    return {p.Brightness, p.Contrast, p.Saturation, p.ColorTempMode};
}

void Store(PictureCfg &p, const PictureValues &v)
{
    p.Brightness = v.brightness;
    p.Contrast = v.contrast;
    p.Saturation = v.saturation;
    p.ColorTempMode = v.mode;
}

const PictureValues kResetValues{kPictureResetLevel, kPictureResetLevel, kPictureResetLevel,
                                 kColorTempDefault};

} // namespace

ORQ_PicSetDlg::ORQ_PicSetDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("ORQ_PicSetDlg"));
    setAttribute(Qt::WA_StyledBackground);
    zq::LoadPageStyles(this, ":/res/qss/picture.qss");
    setFont(UiFont(12, 80));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(20);
    auto *left = new QVBoxLayout;
    left->setSpacing(12);

    brightLevel_ = new NeoSliderComb(this);
    brightLevel_->setObjectName(QStringLiteral("0"));
    brightLevel_->SetRange(0, kBrightLevelMax);
    // Wider than the other labels: "Brightness Level" and its translations.
    brightLevel_->SetLabelSize(150, 28);
    brightLevel_->SetSliderSize(300, NeoSliderComb::kRowHeight);
    brightLevel_->SetValue(kBrightLevelMax);
    left->addWidget(brightLevel_);
    connect(brightLevel_, &NeoSliderComb::SliderValueChange, this, &ORQ_PicSetDlg::SetSliderValueChange);
    connect(brightLevel_->Slider(), &QSlider::sliderReleased, &Edits(), &EditPath::EndGesture);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabWidget"));
    for (int k = 0; k < kTabCount; ++k) {
        auto *tab = new LayerPicSetTabDlg(k, core, edits, qEnvironmentVariableIsSet("OLDTAB") ? static_cast<QWidget*>(tabs_) : zq::TabPageParent(tabs_));
        tabPages_[k] = tab;
        tabs_->addTab(tab, tr("layer-%1").arg(k + 1));
        connect(tab, &LayerPicSetTabDlg::FindSliderValueChange, this, &ORQ_PicSetDlg::TabSliderValueChange);
        connect(tab, &LayerPicSetTabDlg::ColorTempComboxIndexChange, this,
                &ORQ_PicSetDlg::SetComBoxSliderIndexChnage);
        connect(tab, &LayerPicSetTabDlg::ClickColorTempResetBtn, this, &ORQ_PicSetDlg::ColorTemResetBtn);
        connect(tab, &LayerPicSetTabDlg::ClickResetBtn, this, &ORQ_PicSetDlg::LayerPicTabResetBtn);
        for (int i = 0; i < LayerPicSetTabDlg::kSliderCount; ++i)
            connect(tab->Slider(i)->Slider(), &QSlider::sliderReleased, &Edits(), &EditPath::EndGesture);
    }
    left->addWidget(tabs_, 1);

    resetAll_ = new QPushButton(this);
    resetAll_->setObjectName(QStringLiteral("pushButton"));
    resetAll_->setMinimumSize(200, 40);
    left->addWidget(resetAll_, 0, Qt::AlignLeft);
    connect(resetAll_, &QPushButton::clicked, this, &ORQ_PicSetDlg::on_pushButton_clicked);
    row->addLayout(left, 1);

    colorPanel_ = new ColorManagementDlg(core, edits, this);
    row->addWidget(colorPanel_, 0, Qt::AlignTop);

    connect(&Events(), &zq::RecordEvents::AllSettingsChanged, this, &ORQ_PicSetDlg::On_SigUIRefreshAllCfg);
    connect(&Events(), &zq::RecordEvents::LayerChanged, this, &ORQ_PicSetDlg::On_SigUIRefreshLayerData);
    Retranslate();
}

LayerPicSetTabDlg *ORQ_PicSetDlg::Tab(int k) const
{
    return k >= 0 && k < kTabCount ? tabPages_[k] : nullptr;
}

void ORQ_PicSetDlg::Retranslate()
{
    brightLevel_->SetLabelText(tr("BrightLevel"));
    brightLevel_->SetSpecialText(tr("OFF"), true);
    resetAll_->setText(tr("Reset Layer Param"));
    for (int k = 0; k < kTabCount; ++k)
        On_SigUIRefreshLayerData(k);
}

void ORQ_PicSetDlg::FullRefresh()
{
    On_SigUIRefreshAllCfg();
    for (int k = 0; k < kTabCount; ++k) {
        On_SigUIRefreshLayerData(k);
        tabPages_[k]->On_SigUIRefreshPictureData(k);
    }
    colorPanel_->On_SigUIRefreshAllCfg();
}

void ORQ_PicSetDlg::keyPressEvent(QKeyEvent *event)
{
    // The page is not a dialog to dismiss.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    PageBase::keyPressEvent(event);
}

int ORQ_PicSetDlg::senderTab() const
{
    const QObject *s = sender();
    if (!s)
        return -1;
    bool ok = false;
    const int k = s->objectName().toInt(&ok);
    return ok && k >= 0 && k < kTabCount ? k : -1;
}

void ORQ_PicSetDlg::SetSliderValueChange(float Value)
{
    qDebug("SliderValueChange:%d Value:%f", 0, double(Value));
    const bool sent = Edits().Change<qint32>(
        tr("Brightness level"), [](MachineData &d) -> qint32 & { return d.BrightLevel; }, qint32(Value),
        [](Core &core, const MachineData &d) { return SendAllConfig(core, d); }, kBrightLevelKey);
    // Not sent: the slider shows what the processor has.
    if (!sent)
        brightLevel_->SetValue(Data().BrightLevel);
}

void ORQ_PicSetDlg::TabSliderValueChange(float Value, PicSlider Index)
{
    const int k = senderTab();
    const int i = int(Index);
    if (k < 0 || i < 0 || i >= LayerPicSetTabDlg::kSliderCount)
        return;
    const int mode = Data().SystemWork;
    qDebug("tableIndex:%d SliderValueChange:%d Value:%f", k, i, double(Value));
    if (!PictureTargetOf(Data(), k, mode).record)
        return;
    const bool sent = Edits().Change<quint8>(
        tr("Picture of layer %1").arg(k + 1),
        [k, i, mode](MachineData &d) -> quint8 & {
            return *PictureField(*PictureTargetOf(d, k, mode).record, i);
        },
        quint8(qint16(Value)),
        [k, mode](Core &core, const MachineData &d) { return SendLayerPicture(core, d, mode, k); },
        kTabSliderKeyBase + 10 * k + i, EditPath::InWorkingMode(mode));
    if (!sent)
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::SetComBoxSliderIndexChnage(int Id)
{
    const int k = senderTab();
    if (k < 0 || Id < 0)
        return;
    const int mode = Data().SystemWork;
    qDebug("tableIndex:%d ComBoxSliderIndex:%d", k, Id);
    if (!PictureTargetOf(Data(), k, mode).record)
        return;
    const bool sent = Edits().Change<qint32>(
        tr("Color temperature of layer %1").arg(k + 1),
        [k, mode](MachineData &d) -> qint32 & { return PictureTargetOf(d, k, mode).record->ColorTempMode; },
        Id, [k, mode](Core &core, const MachineData &d) { return SendLayerPicture(core, d, mode, k); },
        EditPath::kNoMerge, EditPath::InWorkingMode(mode));
    // Not sent: the preset and its gains go back to the record's.
    if (!sent)
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::ColorTemResetBtn()
{
    const int k = senderTab();
    if (k < 0)
        return;
    const int mode = Data().SystemWork;
    qDebug("ColorTemResetBtn:%d", k);
    if (!PictureTargetOf(Data(), k, mode).record)
        return;
    Edits().Change<qint32>(
        tr("Color temperature of layer %1").arg(k + 1),
        [k, mode](MachineData &d) -> qint32 & { return PictureTargetOf(d, k, mode).record->ColorTempMode; },
        kColorTempDefault,
        [k, mode](Core &core, const MachineData &d) { return SendLayerPicture(core, d, mode, k); },
        EditPath::kNoMerge, EditPath::InWorkingMode(mode));
    tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::resetLayer(int k)
{
    const int mode = Data().SystemWork;
    qDebug("LayerPicTabResetBtn:%d", k);
    const PictureCfg *pic = PictureTargetOf(Data(), k, mode).record;
    if (!pic)
        return;
    const PictureValues before = ValuesOf(*pic);
    Core &core = GetCore();
    const auto write = [&core, k, mode](const PictureValues &v) {
        MachineData &d = core.Data();
        Store(*PictureTargetOf(d, k, mode).record, v);
        return SendLayerPicture(core, d, mode, k);
    };
    Edits().Do(
        tr("Reset layer %1").arg(k + 1), [write] { return write(kResetValues); },
        [write, before] { return write(before); }, EditPath::kNoMerge, EditPath::InWorkingMode(mode));
    tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::LayerPicTabResetBtn()
{
    const int k = senderTab();
    if (k >= 0)
        resetLayer(k);
}

void ORQ_PicSetDlg::on_pushButton_clicked()
{
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Reset All Layers Parameters?"),
                          QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // One operator action, one step: every layer of the mode and the level.
    const int mode = Data().SystemWork;
    std::vector<int> layers;
    std::vector<PictureValues> before;
    for (int k = 0; k < kTabCount; ++k) {
        tabPages_[k]->ShowPreset(kColorTempDefault);
        if (const PictureCfg *pic = PictureTargetOf(Data(), k, mode).record) {
            layers.push_back(k);
            before.push_back(ValuesOf(*pic));
        }
    }
    const qint32 levelBefore = Data().BrightLevel;
    Core &core = GetCore();
    const auto write = [&core, mode, layers](const std::vector<PictureValues> &values, qint32 level) {
        MachineData &d = core.Data();
        bool all = true;
        for (std::size_t n = 0; n < layers.size(); ++n) {
            Store(*PictureTargetOf(d, layers[n], mode).record, values[n]);
            all = Sent(SendLayerPicture(core, d, mode, layers[n])) && all;
        }
        d.BrightLevel = level;
        all = Sent(SendAllConfig(core, d)) && all;
        return all ? SendResult::Queued : SendResult::Refused;
    };
    const std::vector<PictureValues> after(layers.size(), kResetValues);
    Edits().Do(
        tr("Reset All Layers Parameters"), [write, after] { return write(after, kBrightLevelMax); },
        [write, before, levelBefore] { return write(before, levelBefore); }, EditPath::kNoMerge,
        EditPath::InWorkingMode(mode));
    brightLevel_->SetValue(Data().BrightLevel);
    for (int k = 0; k < kTabCount; ++k)
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::On_SigUIRefreshAllCfg()
{
    const MachineData &d = Data();
    brightLevel_->SetValue(d.BrightLevel);
    const int enabled = EnabledPictureTabs(d.SystemWork);
    if (enabled < 0)
        return;
    for (int k = 0; k < kTabCount; ++k)
        tabs_->setTabEnabled(k, k < enabled);
}

void ORQ_PicSetDlg::On_SigUIRefreshLayerData(int idx)
{
    if (idx < 0 || idx >= kTabCount)
        return;
    const MachineData &d = Data();
    if (d.SystemWork == WORKMODE_BACKUP) {
        tabs_->setTabText(idx, PictureTabTitle(d, idx));
        return;
    }
    for (int k = 0; k < kTabCount; ++k) {
        const QString text = tr("layer-%1").arg(k + 1);
        if (tabs_->tabText(k) != text)
            tabs_->setTabText(k, text);
    }
}
