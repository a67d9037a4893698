/*
 * Edits the colour key of one layer: six sliders set the minimum and maximum of red, green and
 * blue, an on/off button switches the key, and a group of quick-set buttons applies ready-made
 * ranges. The sliders and quick-set buttons carry their index as their object name, which the
 * slots read back through sender(). Each change goes through the edit path as a "Chroma Key" step.
 * Refresh reads the layer's ChromaCfg back into the controls, on SetLayerIndex and on the record's
 * ChromaKeyChanged for the shown layer. Closing hides the dialog and then emits DlgClose.
 */
#include "ChromaKeyDlg.h"
#include "ui_ChromaKeyDlg.h"

#include "Core.h"
#include "LayerEdits.h"
#include "LayerRules.h"
#include "NeoSliderComb.h"
#include "PanelTitleBar.h"
#include "TitleBar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {
constexpr int kQuickSetColumns = 5;
constexpr int kQuickSetHeight = 32;
constexpr int kQuickSetMinWidth = 96;
constexpr int kSliderColumns = 2;
constexpr int kSliderInitial = 10;
constexpr int kSliderFieldWidth = 48;
const char *const kSliderLabels[ChromaKeyDlg::kSliderCount] = {
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "RMIN"), QT_TRANSLATE_NOOP("ChromaKeyDlg", "RMAX"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "GMIN"), QT_TRANSLATE_NOOP("ChromaKeyDlg", "GMAX"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "BMIN"), QT_TRANSLATE_NOOP("ChromaKeyDlg", "BMAX")};
} // namespace

ChromaKeyDlg::ChromaKeyDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::ChromaKeyDlg), titleBar_(nullptr),
      quickSets_(new QButtonGroup(this))
{
    ui->setupUi(this);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &ChromaKeyDlg::on_pushButton_clicked);
    titleBar_ = AddPanelTitleBar(this);

    quickSets_->setExclusive(true);
    const auto &sets = zq::layers::ChromaQuickSets();
    for (int row = 0; row < zq::layers::kChromaQuickSetCount; ++row) {
        auto *b = new QPushButton(tr(sets[std::size_t(row)].name), ui->QuickSetGroup);
        // OnClicked_QuickSetBtn reads the row back from this name, so "7" stands for quick set 7.
        b->setObjectName(QString::number(row));
        b->setCheckable(true);
        b->setMinimumSize(kQuickSetMinWidth, kQuickSetHeight);
        b->setMaximumHeight(kQuickSetHeight);
        b->setProperty("quickSet", true);
        // With five columns, row 7 lands in grid row 1, column 2.
        ui->quickSetGrid->addWidget(b, row / kQuickSetColumns, row % kQuickSetColumns);
        quickSets_->addButton(b, row);
        connect(b, &QPushButton::clicked, this, &ChromaKeyDlg::OnClicked_QuickSetBtn);
    }

    for (int k = 0; k < kSliderCount; ++k) {
        auto *s = new NeoSliderComb(ui->KeyRangeGroup);
        // SetSliderValueChange parses this name to learn which colour byte the slider edits, from
        // 0 to 5.
        s->setObjectName(QString::number(k));
        s->SetRange(0, 255);
        s->SetValue(kSliderInitial);
        s->SetLabelText(tr(kSliderLabels[k]));
        s->SetLabelSize(60, 28);
        s->SetSliderSize(70, 28);
        // Wide enough for "255" in the bold field font.
        s->SetFieldSize(kSliderFieldWidth, 28);
        // With two columns, slider 3 (GMAX) lands in grid row 1, column 1.
        ui->keyRangeGrid->addWidget(s, k / kSliderColumns, k % kSliderColumns);
        sliders_ << s;
        connect(s, &NeoSliderComb::SliderValueChange, this, &ChromaKeyDlg::SetSliderValueChange);
        // The drag's changes end with the release: the next pull is a step of its own.
        connect(s->Slider(), &QSlider::sliderReleased, this, [this] { Edits().EndGesture(); });
    }

    connect(&Events(), &zq::RecordEvents::ChromaKeyChanged, this,
            &ChromaKeyDlg::On_SigUIRefreshLayerChromaKey);
}

ChromaKeyDlg::~ChromaKeyDlg()
{
    delete ui;
}

QAbstractButton *ChromaKeyDlg::QuickSetButton(int row) const
{
    return quickSets_->button(row);
}

QAbstractButton *ChromaKeyDlg::OnOffButton() const
{
    return ui->pushButton;
}

void ChromaKeyDlg::SetLayerIndex(int idx)
{
    layer_ = idx;
    Refresh();
}

void ChromaKeyDlg::On_SigUIRefreshLayerChromaKey(int idx)
{
    if (idx == layer_)
        Refresh();
}

void ChromaKeyDlg::Refresh()
{
    const ChromaCfg *c = zq::layers::ChromaOf(Data(), layer_);
    // A layer index with no chroma record leaves the controls as they were.
    if (!c)
        return;
    ui->pushButton->setChecked(c->OnOff != 0);
    // The bytes are read through a local copy because c points to a const record.
    ChromaCfg copy = *c;
    for (int k = 0; k < kSliderCount; ++k)
        sliders_[k]->SetValue(*zq::layers::ChromaByte(copy, k));
    // This is emitted on every refresh, even when nothing changed, so that the listener always
    // matches the stored switch.
    emit SigChromakeyOnOff(c->OnOff != 0);
}

void ChromaKeyDlg::SetSliderValueChange(float Value)
{
    bool ok = false;
    // A direct call with no sender, or a name that is not a number, gives k = -1 or ok = false,
    // and nothing is sent.
    const int k = sender() ? sender()->objectName().toInt(&ok) : -1;
    if (!ok || k < 0 || k >= kSliderCount)
        return;
    // The float is rounded to the nearest byte value, so 127.6 is sent as 128.
    zq::ChangeChromaByte(Edits(), tr("Chroma Key"), layer_, k, int(std::lround(Value)));
}

void ChromaKeyDlg::on_pushButton_clicked(bool checked)
{
    const ChromaCfg *c = zq::layers::ChromaOf(Data(), layer_);
    if (!c)
        return;
    ChromaCfg after = *c;
    after.OnOff = checked ? 1 : 0;
    if (!zq::ChangeChroma(Edits(), tr("Chroma Key"), layer_, after)) {
        // When the edit is refused, the button goes back to the state it had, so it keeps matching
        // the record.
        ui->pushButton->setChecked(!checked);
        return;
    }
    emit SigChromakeyOnOff(checked);
}

void ChromaKeyDlg::OnClicked_QuickSetBtn()
{
    bool ok = false;
    const int row = sender() ? sender()->objectName().toInt(&ok) : -1;
    const ChromaCfg *c = zq::layers::ChromaOf(Data(), layer_);
    if (!ok || !c)
        return;
    zq::ChangeChroma(Edits(), tr("Chroma Key"), layer_, zq::layers::ApplyQuickSet(*c, row));
    // The quick set changes several bytes at once, and Refresh then shows them in the sliders.
    Refresh();
}

void ChromaKeyDlg::Retranslate()
{
    ui->retranslateUi(this);
    // The sliders are not part of the form, so retranslateUi leaves their labels alone and they
    // are set again here.
    for (int k = 0; k < kSliderCount; ++k)
        sliders_[k]->SetLabelText(tr(kSliderLabels[k]));
}

void ChromaKeyDlg::closeEvent(QCloseEvent *event)
{
    zq::PageBase::closeEvent(event);
    // Gone before the panel's own controls come back, so that the two never
    // claim the panel's width together.
    hide();
    emit DlgClose();
}

void ChromaKeyDlg::resizeEvent(QResizeEvent *event)
{
    // The title bar spans the full width along the top edge, kBarHeight high.
    if (titleBar_)
        titleBar_->setGeometry(0, 0, width(), TitleBar::kBarHeight);
    zq::PageBase::resizeEvent(event);
}
