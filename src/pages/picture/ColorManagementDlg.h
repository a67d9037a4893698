#pragma once

// The colour management panel of the picture page: the colour scene and,
// with scenes disabled, the gamma.

#include "PageBase.h"

class NeoSliderComb;
class QButtonGroup;
class QGroupBox;
class QPushButton;

class ColorManagementDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kSceneCount = 5;

    ColorManagementDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    NeoSliderComb *GammaSlider() const { return gamma_; }
    QPushButton *SceneButton(int i) const;

public slots:
    void SetSliderValueChange(float Value);
    void On_SigUIRefreshAllCfg();
    void OnClickedColorScenesBtn();

protected:
    void Retranslate() override;
    void RefreshAll() override { On_SigUIRefreshAllCfg(); }

private:
    QGroupBox *group_;
    QButtonGroup *scenes_;
    QPushButton *buttons_[kSceneCount] = {};
    NeoSliderComb *gamma_;
};
