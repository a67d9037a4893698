#pragma once

// The picture page: the global brightness level, one tab per layer of the
// working mode, and the colour management panel.

#include "LayerPicSetTabDlg.h"
#include "PageBase.h"

class ColorManagementDlg;
class NeoSliderComb;
class QPushButton;
class QTabWidget;

class ORQ_PicSetDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 4;

    ORQ_PicSetDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    // What the main window runs to show the record as a whole.
    void FullRefresh();

    NeoSliderComb *BrightLevelSlider() const { return brightLevel_; }
    QTabWidget *Tabs() const { return tabs_; }
    LayerPicSetTabDlg *Tab(int k) const;
    ColorManagementDlg *ColorPanel() const { return colorPanel_; }
    QPushButton *ResetAllButton() const { return resetAll_; }

public slots:
    void SetSliderValueChange(float Value);
    void TabSliderValueChange(float Value, PicSlider Index);
    void SetComBoxSliderIndexChnage(int Id);
    void ColorTemResetBtn();
    void LayerPicTabResetBtn();
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshLayerData(int idx);
    void on_pushButton_clicked();

protected:
    void Retranslate() override;
    void RefreshAll() override { FullRefresh(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    int senderTab() const;
    void resetLayer(int k);

    NeoSliderComb *brightLevel_;
    QTabWidget *tabs_;
    LayerPicSetTabDlg *tabPages_[kTabCount] = {};
    ColorManagementDlg *colorPanel_;
    QPushButton *resetAll_;
};
