/*
 * Builds the picture page: a brightness level slider, a tab widget of four LayerPicSetTabDlg pages
 * and a reset-all button on the left, and the colour management panel on the right. The tabs only
 * report, and this page turns their signals into edits through the Change* and Reset* functions,
 * finding the tab with senderTab. After an edit that was not sent, or after any reset, the
 * affected tab is redrawn from the record. Releasing any slider ends the edit gesture.
 * AllSettingsChanged and LayerChanged update the level, which tabs are enabled and the tab titles.
 */
#include "ORQ_PicSetDlg.h"
#include "PageStyle.h"

#include "ColorManagementDlg.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "NeoSliderComb.h"
#include "PictureEdits.h"
#include "PictureRules.h"
#include "ResourcePaths.h"
#include "StyleLoader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zq;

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
    // It shares the name "0" with the first slider of each tab, but it is connected only to
    // SetSliderValueChange, which does not call senderTab.
    brightLevel_->setObjectName(QStringLiteral("0"));
    brightLevel_->SetRange(0, kBrightLevelMax);
    // Wider than the other labels: "Brightness Level" and its translations.
    brightLevel_->SetLabelSize(150, 28);
    brightLevel_->SetSliderSize(300, NeoSliderComb::kRowHeight);
    // The slider starts at the maximum until On_SigUIRefreshAllCfg shows the recorded level.
    brightLevel_->SetValue(kBrightLevelMax);
    left->addWidget(brightLevel_);
    connect(brightLevel_, &NeoSliderComb::SliderValueChange, this, &ORQ_PicSetDlg::SetSliderValueChange);
    connect(brightLevel_->Slider(), &QSlider::sliderReleased, &Edits(), &EditPath::EndGesture);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("LayerTabs"));
    for (int k = 0; k < kTabCount; ++k) {
        // Tab k names itself k, and senderTab reads that name in every tab slot below.
        auto *tab = new LayerPicSetTabDlg(k, core, edits, zq::TabPageParent(tabs_));
        tabPages_[k] = tab;
        tabs_->addTab(tab, tr("layer-%1").arg(k + 1));
        connect(tab, &LayerPicSetTabDlg::FindSliderValueChange, this, &ORQ_PicSetDlg::TabSliderValueChange);
        connect(tab, &LayerPicSetTabDlg::ColorTempComboxIndexChange, this,
                &ORQ_PicSetDlg::SetComBoxSliderIndexChnage);
        connect(tab, &LayerPicSetTabDlg::ClickColorTempResetBtn, this, &ORQ_PicSetDlg::ColorTemResetBtn);
        connect(tab, &LayerPicSetTabDlg::ClickResetBtn, this, &ORQ_PicSetDlg::LayerPicTabResetBtn);
        // Every slider of every tab ends the gesture on release, the same as the level slider.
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
    // Tab titles are translated text too, so they are set again through On_SigUIRefreshLayerData.
    for (int k = 0; k < kTabCount; ++k)
        On_SigUIRefreshLayerData(k);
}

// The order is the level and enabled tabs first, then each tab's title and picture values, then
// the colour panel.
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
        // Accepting the event stops Escape from reaching PageBase.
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
    // For example, tab "2" gives 2. A name that is not a number or is out of range gives -1, and
    // every caller ignores the signal in that case.
    const int k = s->objectName().toInt(&ok);
    return ok && k >= 0 && k < kTabCount ? k : -1;
}

void ORQ_PicSetDlg::SetSliderValueChange(float Value)
{
    qDebug("SliderValueChange:%d Value:%f", 0, double(Value));
    // int(Value) truncates any fraction of the slider value.
    const bool sent = ChangeBrightLevel(Edits(), tr("Brightness level"), int(Value));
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
    qDebug("tableIndex:%d SliderValueChange:%d Value:%f", k, i, double(Value));
    // A layer with no picture record in the current work mode drops the change without a redraw.
    if (!PictureTargetOf(Data(), k, Data().SystemWork).record)
        return;
    // The value goes through qint16 before int. If the change is not sent, the tab goes back to
    // the record.
    if (!ChangeLayerPicture(Edits(), tr("Picture of layer %1").arg(k + 1), k, i, int(qint16(Value))))
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::SetComBoxSliderIndexChnage(int Id)
{
    const int k = senderTab();
    if (k < 0 || Id < 0)
        return;
    qDebug("tableIndex:%d ComBoxSliderIndex:%d", k, Id);
    if (!PictureTargetOf(Data(), k, Data().SystemWork).record)
        return;
    // Not sent: the preset and its gains go back to the record's.
    if (!ChangeColorTemperature(Edits(), tr("Color temperature of layer %1").arg(k + 1), k, Id))
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::ColorTemResetBtn()
{
    const int k = senderTab();
    if (k < 0)
        return;
    qDebug("ColorTemResetBtn:%d", k);
    if (!PictureTargetOf(Data(), k, Data().SystemWork).record)
        return;
    // The result is ignored because the tab is redrawn from the record either way.
    ChangeColorTemperature(Edits(), tr("Color temperature of layer %1").arg(k + 1), k, kColorTempDefault);
    tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::resetLayer(int k)
{
    qDebug("LayerPicTabResetBtn:%d", k);
    if (!PictureTargetOf(Data(), k, Data().SystemWork).record)
        return;
    // As with the colour reset, the tab is redrawn whether or not the reset was sent.
    ResetLayerPicture(Edits(), tr("Reset layer %1").arg(k + 1), k);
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
    // Nothing happens unless the operator answers Ok.
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Reset All Layers Parameters?"),
                          QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Each tab shows the default gains first; the refresh loop at the end then shows what the
    // record holds.
    for (int k = 0; k < kTabCount; ++k)
        tabPages_[k]->ShowPreset(kColorTempDefault);
    // One operator action, one step: every layer of the mode and the level.
    ResetAllPictures(Edits(), tr("Reset All Layers Parameters"));
    // The level is read back after the reset so the slider matches the record whether or not the
    // reset was sent.
    brightLevel_->SetValue(Data().BrightLevel);
    for (int k = 0; k < kTabCount; ++k)
        tabPages_[k]->On_SigUIRefreshPictureData(k);
}

void ORQ_PicSetDlg::On_SigUIRefreshAllCfg()
{
    const MachineData &d = Data();
    brightLevel_->SetValue(d.BrightLevel);
    // This is the number of usable tabs for the work mode. For example, 2 enables tabs 0 and 1 and
    // disables 2 and 3. A negative result leaves the tabs as they are.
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
    // In backup mode only tab idx takes its title from the record. In any other mode, every title
    // returns to "layer-N".
    if (d.SystemWork == WORKMODE_BACKUP) {
        tabs_->setTabText(idx, PictureTabTitle(d, idx));
        return;
    }
    for (int k = 0; k < kTabCount; ++k) {
        const QString text = tr("layer-%1").arg(k + 1);
        // Only titles that differ are set again.
        if (tabs_->tabText(k) != text)
            tabs_->setTabText(k, text);
    }
}
