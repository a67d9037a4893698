/*
 * Builds one layer tab: brightness, contrast and saturation sliders, then a colour temperature
 * group holding a preset combo, its reset button and the red, green and blue gain sliders. Nothing
 * is recorded here. Slider moves, preset choices and reset clicks are re-emitted as signals
 * carrying the slider index or preset id, for the picture page to act on.
 * On_SigUIRefreshPictureData redraws the tab from its layer's picture record. refreshing_ keeps
 * index changes made by code from reaching SetComboxIndexChange. custom_ holds the last gains, and
 * ShowPreset passes them to ColorTempPreset.
 */
#include "LayerPicSetTabDlg.h"

#include "NeoSliderComb.h"
#include "StyleLoader.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

namespace {

// The upper limit of each slider, in PicSlider order: 100 for the three picture values and 255 for
// each gain.
constexpr int kSliderMax[LayerPicSetTabDlg::kSliderCount] = {100, 100, 100, 255, 255, 255};
// Every slider starts at 10 until the first refresh from the record.
constexpr int kSliderInitial = 10;

} // namespace

LayerPicSetTabDlg::LayerPicSetTabDlg(int index, Core &core, EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent), index_(index)
{
    // The object name is the tab index; ORQ_PicSetDlg::senderTab parses it to learn which tab
    // emitted a signal.
    setObjectName(QString::number(index));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    for (int i = 0; i < kSliderCount; ++i) {
        // The group is built just before the red slider. That places it after saturation in the
        // column, and tempGroup_ must exist to become the parent of the gain sliders.
        if (i == PICSLIDER_RED)
            makeColorTempGroup(column);
        // The colour gains sit in the colour temperature's group.
        auto *s = new NeoSliderComb(i >= PICSLIDER_RED ? static_cast<QWidget *>(tempGroup_) : this);
        // The object name is the slider index, which SetSliderValueChange reads back from the
        // sender.
        s->setObjectName(QString::number(i));
        s->SetRange(0, kSliderMax[i]);
        s->SetLabelSize(120, NeoSliderComb::kRowHeight);
        s->SetSliderSize(300, NeoSliderComb::kRowHeight);
        s->SetValue(kSliderInitial);
        sliders_[i] = s;
        connect(s, &NeoSliderComb::SliderValueChange, this, &LayerPicSetTabDlg::SetSliderValueChange);
        if (i >= PICSLIDER_RED)
            tempGroup_->layout()->addWidget(s);
        else
            column->addWidget(s);
    }
    reset_ = new QPushButton(this);
    reset_->setObjectName(QStringLiteral("Reset_Btn"));
    reset_->setMinimumSize(120, 36);
    column->addWidget(reset_, 0, Qt::AlignRight);
    column->addStretch(1);
    connect(reset_, &QPushButton::clicked, this, &LayerPicSetTabDlg::on_Reset_Btn_clicked);
    connect(&Events(), &zq::RecordEvents::PictureChanged, this,
            &LayerPicSetTabDlg::On_SigUIRefreshPictureData);
    // Until the first refresh the gains are not the operator's to set.
    setColorSlidersEnabled(false);
    Retranslate();
}

void LayerPicSetTabDlg::makeColorTempGroup(QVBoxLayout *column)
{
    tempGroup_ = new QGroupBox(this);
    tempGroup_->setObjectName(QStringLiteral("ColorTempGroup"));
    // The row has no parent of its own; it joins the group through groupColumn->addLayout.
    auto *row = new QHBoxLayout;
    combo_ = new QComboBox(tempGroup_);
    combo_->setObjectName(QStringLiteral("ColorTempCombo"));
    combo_->setMinimumSize(160, 32);
    for (int k = 0; k < kColorTempPresetCount; ++k)
        combo_->addItem(ColorTempText(k));
    tempReset_ = new QPushButton(tempGroup_);
    tempReset_->setObjectName(QStringLiteral("pushButton"));
    tempReset_->setMinimumSize(100, 32);
    row->addWidget(combo_);
    row->addStretch(1);
    row->addWidget(tempReset_);
    auto *groupColumn = new QVBoxLayout(tempGroup_);
    groupColumn->addLayout(row);
    column->addWidget(tempGroup_);
    // The signal is connected after the items are added, so filling the list reports nothing.
    connect(combo_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LayerPicSetTabDlg::SetComboxIndexChange);
    connect(tempReset_, &QPushButton::clicked, this, &LayerPicSetTabDlg::on_pushButton_clicked);
}

void LayerPicSetTabDlg::Retranslate()
{
    const QString texts[kSliderCount] = {tr("Brightness"), tr("Contranst"), tr("Saturation"),
                                         tr("Red"),        tr("Green"),     tr("Blue")};
    for (int i = 0; i < kSliderCount; ++i)
        sliders_[i]->SetLabelText(texts[i]);
    tempGroup_->setTitle(tr("Color Temperature Setting"));
    // The guard keeps any index change during renaming from being reported as a choice by the
    // operator.
    refreshing_ = true;
    for (int k = 0; k < kColorTempPresetCount; ++k)
        combo_->setItemText(k, ColorTempText(k));
    refreshing_ = false;
    tempReset_->setText(tr("Reset"));
    reset_->setText(tr("Reset"));
}

NeoSliderComb *LayerPicSetTabDlg::Slider(int i) const
{
    return i >= 0 && i < kSliderCount ? sliders_[i] : nullptr;
}

void LayerPicSetTabDlg::setColorSlidersEnabled(bool on)
{
    // The loop relies on the red, green and blue indices being consecutive (3 to 5).
    for (int i = PICSLIDER_RED; i <= PICSLIDER_BLUE; ++i)
        sliders_[i]->SetComboEnabled(on);
}

void LayerPicSetTabDlg::ShowPreset(int index)
{
    const Rgb rgb = ColorTempPreset(index, custom_);
    sliders_[PICSLIDER_RED]->SetValue(rgb.r);
    sliders_[PICSLIDER_GREEN]->SetValue(rgb.g);
    sliders_[PICSLIDER_BLUE]->SetValue(rgb.b);
}

void LayerPicSetTabDlg::SetSliderValueChange(float Value)
{
    auto *s = qobject_cast<NeoSliderComb *>(sender());
    if (!s)
        return;
    // For example, the red slider is named "3", so i = 3 and the value goes to custom_.r.
    const int i = s->objectName().toInt();
    if (i < 0 || i >= kSliderCount)
        return;
    // The gains are truncated to int and kept in custom_, so a custom preset shown later uses the
    // last values set here.
    if (i == PICSLIDER_RED)
        custom_.r = int(Value);
    else if (i == PICSLIDER_GREEN)
        custom_.g = int(Value);
    else if (i == PICSLIDER_BLUE)
        custom_.b = int(Value);
    if (i >= PICSLIDER_RED)
        qDebug("SliderValueChange:%d Value:%f", i, double(Value));
    emit FindSliderValueChange(Value, PicSlider(i));
}

void LayerPicSetTabDlg::SetComboxIndexChange(int Id)
{
    if (refreshing_)
        return;
    // The gains are editable only under the custom preset. Id -1 (no current item) disables them
    // and shows no preset, but it is still emitted.
    setColorSlidersEnabled(Id == kColorTempCustom);
    if (Id >= 0)
        ShowPreset(Id);
    emit ColorTempComboxIndexChange(Id);
}

void LayerPicSetTabDlg::on_pushButton_clicked()
{
    // This button and the tab's Reset both show the default preset; they differ only in the signal
    // they emit.
    ShowPreset(kColorTempDefault);
    emit ClickColorTempResetBtn();
}

void LayerPicSetTabDlg::on_Reset_Btn_clicked()
{
    ShowPreset(kColorTempDefault);
    emit ClickResetBtn();
}

void LayerPicSetTabDlg::On_SigUIRefreshPictureData(int idx)
{
    // PictureChanged is broadcast for every layer, and each tab takes only its own index.
    if (idx != index_)
        return;
    // If the layer has no picture record, the tab is left as it is.
    const PictureCfg *pic = PictureRecordOf(Data(), index_);
    if (!pic)
        return;
    sliders_[PICSLIDER_BRIGHTNESS]->SetValue(pic->Brightness);
    sliders_[PICSLIDER_CONTRAST]->SetValue(pic->Contrast);
    sliders_[PICSLIDER_SATURATION]->SetValue(pic->Saturation);
    const int mode = pic->ColorTempMode;
    setColorSlidersEnabled(mode == kColorTempCustom);
    // For the custom preset, custom_ takes the recorded gains before ShowPreset, so the sliders
    // show the record's values.
    if (mode == kColorTempCustom)
        custom_ = Rgb{pic->ColorTempR, pic->ColorTempG, pic->ColorTempB};
    refreshing_ = true;
    // A mode outside the presets clears the combo selection and leaves the gains as they were.
    combo_->setCurrentIndex(mode >= 0 && mode < kColorTempPresetCount ? mode : -1);
    refreshing_ = false;
    if (mode >= 0 && mode < kColorTempPresetCount)
        ShowPreset(mode);
}
