#pragma once

// A rectangle the operator moves and resizes inside a preview area (its
// parent widget). It maps its widget geometry to a rectangle in source units
// (for example input pixels) and reports that rectangle while dragging and
// once more at the release.

#include <QRect>
#include <QSizeF>
#include <QWidget>

class QFrame;

class ResizeShowComponent : public QWidget
{
    Q_OBJECT
public:
    // Grab regions; the numbering is the layout canvas's.
    enum DragRegion {
        TopLeft = 0,
        BottomLeft = 1,
        TopRight = 2,
        BottomRight = 3,
        Left = 4,
        Top = 5,
        Right = 6,
        Bottom = 7,
        Interior = 8,
        NoRegion = 9,
    };

    static constexpr int kGrabBand = 5;
    static constexpr double kDefaultScale = 10.0;
    static constexpr double kDefaultMinWidgetSize = 10.0;

    explicit ResizeShowComponent(QWidget *previewArea = nullptr);

    void SetRealRange(int x1, int y1, int x2, int y2);
    void SetRealRect(int x1, int y1, int x2, int y2);
    // Set the range first: the minimum widget size comes from its scales.
    void SetMinRealSize(float width, float height);

    QRect RealRect() const { return realRect_; }
    QRect RealRange() const { return realRange_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    QSizeF MinWidgetSize() const { return minWidgetSize_; }
    QSize MinRealSize() const { return minRealSize_; }
    int CurrentRegion() const { return dragRegion_; }

    // The drag arithmetic, free of any widget so that tests can call it.
    // Region under pos in a component of the given size.
    static int RegionAt(const QSize &size, const QPoint &pos);
    // The geometry after dragging region by delta from start, inside an area
    // of areaSize (no right or bottom bound when it is empty), never smaller
    // than minSize.
    static QRect DragRect(const QRect &start, int region, const QPoint &delta, const QSize &areaSize,
                          const QSize &minSize);
    // Source-unit rectangle of a widget geometry at the current scales.
    QRect RealRectFor(const QRect &widgetRect) const;

signals:
    void SigRealSize(QRect realRc, bool bSendCMD);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize areaSize() const;
    QSize minWidgetPixels() const;
    void updateRealRect();
    static Qt::CursorShape cursorFor(int region);

    QFrame *body_;
    int dragRegion_ = NoRegion;
    QPoint pressPoint_; // global position of the press
    QRect pressGeometry_;
    QRect pressRealRect_;
    bool movedSincePress_ = false;
    QRect realRect_;
    QRect realRange_;
    double scaleX_ = kDefaultScale;
    double scaleY_ = kDefaultScale;
    QSizeF minWidgetSize_{kDefaultMinWidgetSize, kDefaultMinWidgetSize};
    QSize minRealSize_{0, 0};
};
