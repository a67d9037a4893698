#pragma once

// Layer groups: four groups that each choose some of the four mosaic layers
// and fade them in or out together. Shown by the layer panel in its own place.

#include "PageBase.h"

class QAbstractButton;
class QPushButton;
class TitleBar;

namespace Ui {
class ORQ_LayerGroupDlg;
}

class ORQ_LayerGroupDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kGroupCount = 4;
    static constexpr int kLayers = 4;

    ORQ_LayerGroupDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~ORQ_LayerGroupDlg() override;

    QPushButton *LayerButton(int group, int layer) const { return layerButtons_[group][layer]; }
    QPushButton *FadeButton(int group, bool fadeIn) const { return fadeButtons_[group][fadeIn ? 0 : 1]; }

signals:
    void DlgClose();

public slots:
    void OnClickedLayerBtn();
    void OnClickedLayerFadeBtn();

protected:
    void Retranslate() override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetGroupTitles();

    Ui::ORQ_LayerGroupDlg *ui;
    TitleBar *titleBar_;
    QPushButton *layerButtons_[kGroupCount][kLayers] = {};
    QPushButton *fadeButtons_[kGroupCount][2] = {};
    // The fade each group last sent (0 in, 1 out, -1 none): what its
    // buttons show again when a fade could not be sent.
    int sentFade_[kGroupCount] = {-1, -1, -1, -1};
};
