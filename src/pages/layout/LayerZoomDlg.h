#pragma once

// The zoom window of one layer: which part of its input picture the layer
// shows, typed into six fields or dragged in a preview. Shown by the layer
// panel in its own place.

#include "PageBase.h"

#include <QRect>

class QLineEdit;
class ResizeShowComponent;
class TitleBar;
struct ZoomCfg;

namespace Ui {
class LayerZoomDlg;
}

class LayerZoomDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kFieldMax = 9999;

    LayerZoomDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~LayerZoomDlg() override;

    void SetLayerIndex(int idx);
    int LayerIndex() const { return layer_; }
    ResizeShowComponent *Preview() const { return preview_; }
    // Field 0-5: Hpos, Vpos, Hact, Vact, HRange, VRange.
    QLineEdit *Field(int k) const;

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshLayerZoomData(int idx);
    void On_SigRealSize(QRect RealRc, bool bSendCMD);
    void on_ZoomOnoffBtn_clicked(bool checked);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_lineEdit_3_editingFinished();
    void on_lineEdit_4_editingFinished();
    void on_lineEdit_5_editingFinished();
    void on_lineEdit_6_editingFinished();

protected:
    void Retranslate() override;
    void RefreshAll() override { Refresh(true); }
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refresh(bool withPreview);
    void ShowFields(const ZoomCfg &zoom);
    void EditField(int k);
    // The layer's zoom record as `after` (zq::ChangeZoom): one undo step.
    bool ChangeZoom(const ZoomCfg &after);

    Ui::LayerZoomDlg *ui;
    TitleBar *titleBar_;
    ResizeShowComponent *preview_;
    int layer_ = 0;
};
