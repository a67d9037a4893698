#pragma once

// One layer tab of the picture page: brightness, contrast, saturation and
// the colour temperature (a preset or custom red, green and blue gains).

#include "PageBase.h"
#include "PictureRules.h"

class NeoSliderComb;
class QComboBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// The six sliders of a tab, in the order of their object names.
enum PicSlider {
    PICSLIDER_BRIGHTNESS = 0,
    PICSLIDER_CONTRAST = 1,
    PICSLIDER_SATURATION = 2,
    PICSLIDER_RED = 3,
    PICSLIDER_GREEN = 4,
    PICSLIDER_BLUE = 5,
};
Q_DECLARE_METATYPE(PicSlider)

class LayerPicSetTabDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kSliderCount = 6;

    LayerPicSetTabDlg(int index, zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    int Index() const { return index_; }
    NeoSliderComb *Slider(int i) const;
    QComboBox *ColorTempCombo() const { return combo_; }
    zq::Rgb CustomRgb() const { return custom_; }
    // Colour sliders to preset `index` without reporting.
    void ShowPreset(int index);

signals:
    void FindSliderValueChange(float Value, PicSlider SliderIndex);
    void ColorTempComboxIndexChange(int Id);
    void ClickColorTempResetBtn();
    void ClickResetBtn();

public slots:
    void SetSliderValueChange(float Value);
    void SetComboxIndexChange(int Id);
    void On_SigUIRefreshPictureData(int idx);
    void on_Reset_Btn_clicked();
    void on_pushButton_clicked();

protected:
    void Retranslate() override;

private:
    // The colour temperature group: its preset list, its reset, and the gains.
    void makeColorTempGroup(QVBoxLayout *column);
    void setColorSlidersEnabled(bool on);

    int index_;
    NeoSliderComb *sliders_[kSliderCount] = {};
    QGroupBox *tempGroup_;
    QComboBox *combo_;
    QPushButton *tempReset_;
    QPushButton *reset_;
    zq::Rgb custom_;
    bool refreshing_ = false;
};
