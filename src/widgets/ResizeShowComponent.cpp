/*
 * Keeps a widget rectangle inside its parent preview area and ties it to a rectangle in source
 * units through per-axis scales of source units per widget pixel. SetRealRange sets the scales
 * from the parent's current size, and SetRealRect and SetMinRealSize divide by them, so the range
 * goes first. A left-button press records the grab region, the global press point, the geometry
 * and the source rectangle. Each move recomputes the geometry from that press state with DragRect,
 * converts it with RealRectFor and reports it with false. The release reports it with true only if
 * the geometry changed.
 */
#include "ResizeShowComponent.h"

#include "StyleLoader.h"

#include <QDebug>
#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr char kBodyStyleSheet[] = ":/res/qss/resize_body.qss";

int clampInt(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// Truncates a non-negative quotient that is mathematically whole but may
// land a hair below it (1920 / 19.2 must give 100, not 99).
int truncated(double value)
{
    return int(std::floor(value + 1e-6));
}
} // namespace

ResizeShowComponent::ResizeShowComponent(QWidget *previewArea) : QWidget(previewArea), body_(new QFrame(this))
{
    body_->setObjectName(QStringLiteral("ResizeShowBody"));
    zq::LoadWidgetStyle(body_, QString::fromLatin1(kBodyStyleSheet));
    // Presses on the body pass through to the component, which handles them. The zero-margin
    // layout makes the body fill the component.
    body_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(body_);
    setMinimumSize(1, 1);
}

QSize ResizeShowComponent::areaSize() const
{
    // Without a parent the size is empty, and DragRect then sets no right or bottom bound.
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize ResizeShowComponent::minWidgetPixels() const
{
    // Rounds the fractional minimum up, never below one pixel; for example 2.3 becomes 3.
    return QSize(std::max(1, int(std::ceil(minWidgetSize_.width()))),
                 std::max(1, int(std::ceil(minWidgetSize_.height()))));
}

void ResizeShowComponent::SetRealRange(int x1, int y1, int x2, int y2)
{
    // The range is inclusive, hence the +1. For example, 0..1919 over a 200-pixel-wide area gives
    // a scaleX of 9.6. A zero-sized area keeps the previous scale (10 by default).
    realRange_ = QRect(QPoint(x1, y1), QPoint(x2, y2));
    const QSize area = areaSize();
    if (area.width() > 0)
        scaleX_ = double(x2 - x1 + 1) / area.width();
    if (area.height() > 0)
        scaleY_ = double(y2 - y1 + 1) / area.height();
}

void ResizeShowComponent::SetRealRect(int x1, int y1, int x2, int y2)
{
    realRect_ = QRect(QPoint(x1, y1), QPoint(x2, y2));
    // With scaleX 9.6, x1 = 960 gives left 100, and x1..x2 = 960..1919 gives width 100.
    setGeometry(truncated(x1 / scaleX_), truncated(y1 / scaleY_), truncated((x2 - x1 + 1) / scaleX_),
                truncated((y2 - y1 + 1) / scaleY_));
}

void ResizeShowComponent::SetMinRealSize(float width, float height)
{
    minRealSize_ = QSize(int(width), int(height));
    // Uses the scales at call time; a later SetRealRange does not update this.
    minWidgetSize_ = QSizeF(width / scaleX_, height / scaleY_);
}

int ResizeShowComponent::RegionAt(const QSize &size, const QPoint &pos)
{
    const int w = size.width();
    const int h = size.height();
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= w || pos.y() >= h)
        return NoRegion;
    // A small component keeps an interior to grab for moving.
    const int band = clampInt(std::min(w, h) / 4, 1, kGrabBand);
    const bool left = pos.x() < band;
    const bool right = pos.x() >= w - band;
    const bool top = pos.y() < band;
    const bool bottom = pos.y() >= h - band;
    if (left && top)
        return TopLeft;
    if (left && bottom)
        return BottomLeft;
    if (right && top)
        return TopRight;
    if (right && bottom)
        return BottomRight;
    if (left)
        return Left;
    if (top)
        return Top;
    if (right)
        return Right;
    if (bottom)
        return Bottom;
    return Interior;
}

QRect ResizeShowComponent::DragRect(const QRect &start, int region, const QPoint &delta,
                                    const QSize &areaSize, const QSize &minSize)
{
    const bool bounded = areaSize.width() > 0 && areaSize.height() > 0;
    // INT_MAX / 2 leaves room to add a delta without overflowing.
    const int maxRight = bounded ? areaSize.width() : INT_MAX / 2;
    const int maxBottom = bounded ? areaSize.height() : INT_MAX / 2;
    // Edges as half-open coordinates: right and bottom are one past the last pixel.
    int l = start.left();
    int t = start.top();
    int r = start.right() + 1;
    int b = start.bottom() + 1;

    if (region == Interior) {
        const int w = r - l;
        const int h = b - t;
        // Moving keeps the size and the whole rectangle inside the area. A rectangle wider than
        // the area is pinned at 0.
        l = clampInt(l + delta.x(), 0, std::max(0, maxRight - w));
        t = clampInt(t + delta.y(), 0, std::max(0, maxBottom - h));
        return QRect(l, t, w, h);
    }
    const bool moveLeft = region == TopLeft || region == BottomLeft || region == Left;
    const bool moveRight = region == TopRight || region == BottomRight || region == Right;
    const bool moveTop = region == TopLeft || region == TopRight || region == Top;
    const bool moveBottom = region == BottomLeft || region == BottomRight || region == Bottom;
    // Each edge stops at minSize from the opposite edge. With l = 10, r = 50 and a minimum width
    // of 8, a left drag of +45 gives clamp(55, 0, 42) = 42, so the width is 8.
    if (moveLeft)
        l = clampInt(l + delta.x(), 0, std::max(0, r - minSize.width()));
    if (moveRight)
        r = clampInt(r + delta.x(), std::min(l + minSize.width(), maxRight), maxRight);
    if (moveTop)
        t = clampInt(t + delta.y(), 0, std::max(0, b - minSize.height()));
    if (moveBottom)
        b = clampInt(b + delta.y(), std::min(t + minSize.height(), maxBottom), maxBottom);
    return QRect(l, t, r - l, b - t);
}

QRect ResizeShowComponent::RealRectFor(const QRect &widgetRect) const
{
    // Rounds to nearest. Width and height never fall below the minimum source size.
    int x = int(widgetRect.x() * scaleX_ + 0.5);
    int y = int(widgetRect.y() * scaleY_ + 0.5);
    const int w = std::max(int(widgetRect.width() * scaleX_ + 0.5), minRealSize_.width());
    const int h = std::max(int(widgetRect.height() * scaleY_ + 0.5), minRealSize_.height());
    // Rounding each value on its own can carry the far edge one unit past
    // the source; shift back rather than shrink below the minimum.
    if (realRange_.isValid()) {
        x = std::max(realRange_.left(), std::min(x, realRange_.right() + 1 - w));
        y = std::max(realRange_.top(), std::min(y, realRange_.bottom() + 1 - h));
    }
    return QRect(x, y, w, h);
}

void ResizeShowComponent::updateRealRect()
{
    const QRect frame = frameGeometry();
    const QRect geo = geometry();
    qDebug("frameGeometry-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", frame.left(), frame.top(),
           frame.right(), frame.bottom());
    qDebug("Geometry-SRC:  pleft:%d,ptop:%d,pright:%d,pbottom:%d", geo.left(), geo.top(), geo.right(),
           geo.bottom());
    realRect_ = RealRectFor(geo);
    qDebug("mRealRc-SRC:  pleft:%d,ptop:%d,width:%d,height:%d", realRect_.left(), realRect_.top(),
           realRect_.width(), realRect_.height());
}

Qt::CursorShape ResizeShowComponent::cursorFor(int region)
{
    switch (region) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case BottomLeft:
    case TopRight:
        return Qt::SizeBDiagCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Interior:
        return Qt::DragMoveCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void ResizeShowComponent::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    qDebug("MouseButtonPress");
    // The move handler works from this press state and the total global delta, so rounding does
    // not accumulate across moves.
    dragRegion_ = RegionAt(size(), event->pos());
    pressPoint_ = event->globalPos();
    pressGeometry_ = geometry();
    pressRealRect_ = realRect_;
    movedSincePress_ = false;
    setCursor(cursorFor(dragRegion_));
    event->accept();
}

void ResizeShowComponent::mouseMoveEvent(QMouseEvent *event)
{
    // A move with no grabbed region, such as one after a press with another button, goes to the
    // base class.
    if (dragRegion_ == NoRegion || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    qDebug("mouseMoveEvent");
    setGeometry(DragRect(pressGeometry_, dragRegion_, event->globalPos() - pressPoint_, areaSize(),
                         minWidgetPixels()));
    updateRealRect();
    movedSincePress_ = true;
    // False marks an intermediate report, sent during the drag.
    emit SigRealSize(realRect_, false);
}

void ResizeShowComponent::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragRegion_ == NoRegion || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    qDebug("mouseReleaseEvent");
    // Ending the drag here makes later moves go to the base class until the next left press.
    dragRegion_ = NoRegion;
    setCursor(Qt::ArrowCursor);
    if (geometry() == pressGeometry_) {
        // A click, or a drag back to where it started: the rectangle recomputed
        // from widget pixels would differ from the source rectangle that is off
        // the pixel grid, so the source rectangle stands and nothing is sent.
        realRect_ = pressRealRect_;
        if (movedSincePress_)
            emit SigRealSize(realRect_, false);
        return;
    }
    // Only a changed geometry is converted and sent with true, the final report of the drag.
    updateRealRect();
    emit SigRealSize(realRect_, true);
}
