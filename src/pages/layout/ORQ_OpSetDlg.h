#pragma once

// The layout page: the canvas in its scroll area with the zoom and cell
// buttons, the input list beside it in layer mode, and a stacked panel below
// with the output panel (output mode) or the layer panel (layer mode). It
// sends nothing itself: it pushes the processor's record into the canvas on
// every refresh and applies the rules of the working mode.

#include "MachineData.h"
#include "PageBase.h"

#include <QRect>
#include <QVector>

class InputSrcSetDlg;
class LayerSettingDlg;
class OpParamSet;
class PaintCellCtrl;
class QPushButton;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;

class ORQ_OpSetDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kCanvasSize = 10000;
    static constexpr int kButtonSize = 48;

    ORQ_OpSetDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    // Called by the main window when the operator changes between the output
    // page (0) and the layer page (1).
    void SetPageMode(int mode);
    int PageMode() const { return pageMode_; }
    // After the whole configuration has been read.
    void RefreshAllLayout();
    void ResetCells();

    PaintCellCtrl *Canvas() const { return canvas_; }
    OpParamSet *OutputPanel() const { return outputPanel_; }
    LayerSettingDlg *LayerPanel() const { return layerPanel_; }
    // The source list beside the canvas in the layer mode. Hidden until then,
    // it is built when first needed (or by EnsureInputList) rather than with
    // the page, which shows first at start-up.
    InputSrcSetDlg *InputList();
    // Builds the source list if it is not built yet; true when it was built now.
    bool EnsureInputList();
    QScrollArea *ScrollArea() const { return scroll_; }
    QStackedWidget *Stack() const { return stack_; }
    QPushButton *CellButton(int i) const { return cellButtons_.value(i); }
    QPushButton *ZoomButton(int i) const { return zoomButtons_.value(i); }
    double Zoom() const { return zoom_; }

signals:
    void SigSelectOpCell(int idx);
    void SigSelectLayerCell(int idx);
    void SigRenameToInputSrc(int idx, QString renameStr);
    void SigInputTileEnable(int idx, bool bEnable);

public slots:
    void OnClickedCellBtn();
    void OnClickedZoomBtn();
    void On_SigClickOutputCell(int idx);
    void On_SigClickLayerCell(int idx);
    void On_sigOPPosChange(int idx, QRect rect);
    void On_sigOPOnoff(int idx, QRect rect, bool on);
    void On_sigLayerPosChange(int idx);
    void On_sigLayerOnoff(int idx);
    void On_sigLayerLogoOnOff(int idx);
    void On_sigLayerRotationSet(int idx, int type);
    void On_SigOuputMode(OutputMode_Enum mode);
    void On_SigUIRefreshOutputWindow(int id);
    void On_SigUIRefreshOutputReso();
    void On_SigUIRefreshLayerData(int idx);
    void On_SigRenameInputSrc(int idx, QString name);
    void On_SigRenameToInputSrc(int idx, QString name);
    void On_SigInputTileEnable(int idx, bool bEnable);
    void On_SigChangeInputSubSrc(int Gid, int Pid);

protected:
    void Retranslate() override;
    void RefreshAll() override { RefreshAllLayout(); }
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateInputList();
    // The canvas, the layer panel and the input list tell each other what the
    // operator did; the order matters where two slots answer one signal.
    void ConnectPanels();

    void applyLayerMode(int idx, const LayerCfg &l, const QString &note);
    // Canvas output `idx` from its record in the current modes.
    void applyOutput(int idx);
    // After the canvas switched layer `idx`: the cell follows the record
    // when the layer panel refused the switch.
    void followLayerRecord(int idx, bool on);
    int selectedOutput() const;
    void refreshLayerDecor(int idx);
    QString layerNote(const LayerCfg &l) const;

    PaintCellCtrl *canvas_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    OpParamSet *outputPanel_ = nullptr;
    LayerSettingDlg *layerPanel_ = nullptr;
    InputSrcSetDlg *inputList_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QHBoxLayout *inputListRow_ = nullptr;
    QVector<QPushButton *> cellButtons_;
    QVector<QPushButton *> zoomButtons_;
    double zoom_;
    int pageMode_ = 0;
};
