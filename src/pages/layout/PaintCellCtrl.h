#pragma once

// The layout canvas: the outputs and layers of the processor's output plane
// as cells drawn to scale. It knows nothing of the protocol: every change the
// operator makes leaves as a signal in device pixels, and the page pushes the
// processor's state in through the operations below.

#include "LayoutGeometry.h"
#include "PicVideoCell.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class PaintCellCtrl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor_ DESIGNABLE true)
    Q_PROPERTY(QColor dotColor MEMBER dotColor_ DESIGNABLE true)
    Q_PROPERTY(QColor frameColor MEMBER frameColor_ DESIGNABLE true)
    Q_PROPERTY(QColor frameCaptionColor MEMBER frameCaptionColor_ DESIGNABLE true)
public:
    static constexpr int kDotSpacing = 40;
    static constexpr int kNudgeSettleMs = 150; // a burst of arrow keys ends after this pause
    static constexpr int kNudgeStep = 1;
    static constexpr int kNudgeShiftStep = 10;

    explicit PaintCellCtrl(QWidget *parent = nullptr, double scale = zq::layout::kDefaultScale);

    void SetOutputCell(const QRect &rect, int idx, bool on);
    void SetLayerCell(const QRect &rect, int idx, bool on, int inputId, int areaId, bool bLR, int inputType,
                      bool emitSignals);
    void SetOutputRect(int idx, const QRect &rect);
    void SetLayerRect(int idx, const QRect &rect);
    void SetLayerLimitRect(int idx, const QRect &rect);
    void SetLayerSizeLocked(int idx, bool locked);
    void SetLayerNote(int idx, const QString &text);
    void SetCellHidden(int idx, bool hidden, bool isWnd);
    void SetScale(double sx, double sy);
    void SetMaxLayerCount(int n) { maxLayerCount_ = n; }
    void EnterOutputView();
    void EnterLayerView();
    void ShowLayerCells();
    void HideLayerCells();
    void EmitSelection();
    // Captions in the current language.
    void RetranslateCaptions();

    int OutputCount() const { return outputs_.size(); }
    int LayerCount() const { return layers_.size(); }
    PicVideoCell *OutputCell(int idx) const
    {
        return idx >= 0 && idx < outputs_.size() ? outputs_[idx] : nullptr;
    }
    PicVideoCell *LayerCell(int idx) const
    {
        return idx >= 0 && idx < layers_.size() ? layers_[idx] : nullptr;
    }
    bool IsLayerView() const { return layerView_; }
    int MaxLayerCount() const { return maxLayerCount_; }
    double Sx() const { return sx_; }
    double Sy() const { return sy_; }
    bool IsDragging() const { return dragCell_ != nullptr; }
    // Ends a drag whose release never came (taken by a modal window): the
    // cell goes back to where the drag began, nothing is emitted, and the
    // reports held back during the drag are applied.
    void CancelDrag();

signals:
    void SigMouseMoveLayerCell(QRect realRc);
    // Output `idx` was dragged or nudged to `realRc`.
    void SigMouseMoveOPCell(int idx, QRect realRc);
    void SigClickLayerCell(int LayerID);
    void ClickCellEvent(int InputId, int AreadId);
    void SigClickOutputCell(int OuputID);
    void SigOutputCellOnOff(int idx, bool IsOnOff);
    void SigLayerCellOnOff(int idx, bool IsOnOff);
    void SigLayerInputSrcChange(int layerid, int Gid, int AreadId);

public slots:
    void OnChangeCellInput(int id, int AreadId, bool bLR, QString TypeStr);
    void On_ChangeInputSrcEvent(int idx, int id, int AreadId, bool bLR, QString TypeStr, bool SendCmd);
    void On_ChangeInputSrcEvent(int idx, int id, int AreadId, bool bLR, QString TypeStr);
    void On_SigSelectOpCell(int idx);
    void On_SigSelectLayerCell(int idx);
    void On_SigCellOff(int idx, bool isWnd);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PicVideoCell *createCell(bool isWnd);
    PicVideoCell *ensureOutput(int idx);
    PicVideoCell *ensureLayer(int idx);
    void updateVisible(PicVideoCell *cell);
    // A rectangle from the page: held back while the operator drags that cell.
    void applyRect(PicVideoCell *cell, const QRect &rect);
    // Runs now, or after the drag when one is under way (a report must not
    // move the selection, and so the panel's current record, mid-drag).
    void afterDrag(std::function<void()> op);
    QVector<zq::layout::SnapTarget> snapTargets(const PicVideoCell *moving) const;
    QRect canvasDeviceBounds() const;
    PicVideoCell *nudgeTarget() const;
    void finishNudge();
    void emitRect(PicVideoCell *cell);
    void flushAfterDrag();
    // The frames of the layer view are painted by the canvas itself.
    void outputChanged(PicVideoCell *cell);

    void onPress(PicVideoCell *cell, QMouseEvent *event);
    void onMove(PicVideoCell *cell, QMouseEvent *event);
    void onRelease(PicVideoCell *cell, QMouseEvent *event);
    void onDoubleClick(PicVideoCell *cell);

    QList<PicVideoCell *> layers_;
    QList<PicVideoCell *> outputs_;
    bool dragMoved_ = false;
    bool layerView_ = false;
    bool layersShown_ = false;
    double sx_;
    double sy_;
    int maxLayerCount_ = 4;

    PicVideoCell *dragCell_ = nullptr;
    QPoint dragAnchor_; // press point in canvas coordinates, advanced by what each step applied
    QRect dragStart_;   // device rectangle of the dragged cell at the press
    QList<std::function<void()>> afterDrag_;
    PicVideoCell *supersededCell_ = nullptr;

    PicVideoCell *nudgeCell_ = nullptr;
    QTimer nudgeTimer_;

    QColor backgroundColor_;
    QColor dotColor_;
    QColor frameColor_;
    QColor frameCaptionColor_;
};
