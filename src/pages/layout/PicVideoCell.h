#pragma once

// One cell of the layout canvas: an output window or a layer, drawn to scale.
// The device rectangle is authoritative; the widget geometry always comes
// from it. Colours come from the style sheet (qproperty-*), so that the cell
// looks the same wherever it is drawn.

#include "LayoutGeometry.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

class QPushButton;

class PicVideoCell : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor MEMBER fillColor_ DESIGNABLE true)
    Q_PROPERTY(QColor borderColor MEMBER borderColor_ DESIGNABLE true)
    Q_PROPERTY(QColor selectedBorderColor MEMBER selectedBorderColor_ DESIGNABLE true)
    Q_PROPERTY(QColor textColor MEMBER textColor_ DESIGNABLE true)
    Q_PROPERTY(QColor selectedTextColor MEMBER selectedTextColor_ DESIGNABLE true)
    Q_PROPERTY(QColor guideColor MEMBER guideColor_ DESIGNABLE true)
public:
    static constexpr int kMaxSize = 10000;

    PicVideoCell(bool isWnd, int index, QWidget *canvas);

    // Ignores an invalid rectangle; otherwise, when it differs, the old one
    // goes to prevRealRect and the widget is placed from the new one.
    void SetRealRect(int x1, int y1, int x2, int y2);
    void SetRealRect(const QRect &rc) { SetRealRect(rc.left(), rc.top(), rc.right(), rc.bottom()); }
    void SetLimitRect(const QRect &rc);
    void SetScale(double sx, double sy);
    // Places the widget from realRect at the current scale.
    void PlaceFromRealRect();

    QRect RealRect() const { return realRect_; }
    QRect PrevRealRect() const { return prevRealRect_; }
    QRect LimitRect() const { return limitRect_; }
    QRect LimitRectWidget() const { return limitRectWidget_; }
    double Sx() const { return sx_; }
    double Sy() const { return sy_; }

    bool IsWnd() const { return isWnd_; }
    int Index() const { return index_; }
    bool IsOn() const { return on_; }
    void SetOn(bool on) { on_ = on; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected);
    bool IsHidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool IsSizeLocked() const { return sizeLocked_; }
    void SetSizeLocked(bool locked) { sizeLocked_ = locked; }
    int InputId() const { return inputId_; }
    int AreaId() const { return areaId_; }
    void SetInput(int inputId, int areaId)
    {
        inputId_ = inputId;
        areaId_ = areaId;
    }
    // What the caption was built from, kept so that it can be built again in
    // another language.
    void SetInputKind(bool bLR, const QString &typeName)
    {
        bLR_ = bLR;
        typeName_ = typeName;
    }
    bool IsLR() const { return bLR_; }
    QString TypeName() const { return typeName_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    QString Note() const { return note_; }
    void SetNote(const QString &note);

    // Drag state, kept by the canvas.
    int DragRegion() const { return dragRegion_; }
    void SetDragRegion(int region) { dragRegion_ = region; }
    QPoint PressPoint() const { return pressPoint_; }
    void SetPressPoint(const QPoint &p) { pressPoint_ = p; }
    int SnapEdge() const { return snapEdge_; }
    void SetSnapEdge(int edge);

    QPushButton *CloseButton() const { return closeButton_; }

signals:
    void SigCellOff(int idx, bool isWnd);

public slots:
    // The close button: the cell goes off and says so.
    void showClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCloseButton();

    QPoint pressPoint_;
    int dragRegion_ = zq::layout::RegionNone;
    int snapEdge_ = zq::layout::SnapNone;
    QString caption_;
    QString note_;
    QRect realRect_;
    QRect prevRealRect_;
    QRect limitRect_;
    QRect limitRectWidget_;
    bool selected_ = false;
    bool isWnd_;
    bool sizeLocked_ = false;
    bool hidden_ = false;
    bool on_ = false;
    int inputId_ = 0;
    int areaId_ = 0;
    bool bLR_ = false;
    QString typeName_;
    int index_;
    double sx_ = zq::layout::kDefaultScale;
    double sy_ = zq::layout::kDefaultScale;
    QFont font_;
    QPushButton *closeButton_;

    QColor fillColor_;
    QColor borderColor_;
    QColor selectedBorderColor_;
    QColor textColor_;
    QColor selectedTextColor_;
    QColor guideColor_;
};
