#include "LayoutGeometry.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zq {
namespace layout {

namespace {

// Far enough to mean "no bound" and still leave room for arithmetic.
constexpr int kUnbounded = INT_MAX / 4;

int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

// Device -> widget of one axis: start and length.
void ToWidgetAxis(int d1, int d2, double scale, int &w1, int &len)
{
    if (d1 < 2) {
        w1 = 0;
    } else {
        // Single precision as the processor's own tools compute it, so that
        // both place a cell on the same widget pixel.
        const float sum = float(d1) / float(scale) + 0.5f;
        w1 = sum > 1.0f ? int(sum) : 0;
    }
    len = int((d2 - d1 + 1) / scale + 0.5);
}

void ToDeviceAxis(int w1, int w2, double scale, int &d1, int &len)
{
    d1 = w1 < 2 ? 0 : std::max(0, int(w1 * scale));
    len = int((w2 - w1 + 1) * scale);
}

struct Sides {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

Sides SidesOf(int region)
{
    Sides s;
    switch (region) {
    case RegionTopLeft:
        s.left = s.top = true;
        break;
    case RegionBottomLeft:
        s.left = s.bottom = true;
        break;
    case RegionTopRight:
        s.right = s.top = true;
        break;
    case RegionBottomRight:
        s.right = s.bottom = true;
        break;
    case RegionLeft:
        s.left = true;
        break;
    case RegionTop:
        s.top = true;
        break;
    case RegionRight:
        s.right = true;
        break;
    case RegionBottom:
        s.bottom = true;
        break;
    case RegionMove:
        s.left = s.right = s.top = s.bottom = true;
        break;
    default:
        break;
    }
    return s;
}

// Half-open edges: right and bottom are one past the last pixel.
struct Edges {
    int l, t, r, b;
    static Edges Of(const QRect &rc) { return {rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1}; }
    QRect Rect() const { return QRect(l, t, r - l, b - t); }
};

struct Snap {
    int edge = SnapNone;
    int widget = 0; // where the snapped edge goes, half-open widget coordinate
    int device = 0; // the same edge in device pixels, half-open
};

bool SideMoves(const Sides &s, int edge)
{
    switch (edge) {
    case SnapLeft:
        return s.left;
    case SnapRight:
        return s.right;
    case SnapTop:
        return s.top;
    case SnapBottom:
        return s.bottom;
    default:
        return false;
    }
}

// Looks for the first edge of `c` near an edge of another cell. The edges
// being dragged are looked at first, so that an edge left where it was cannot
// keep the dragged one from snapping.
Snap FindSnap(const Edges &c, const Sides &moving, bool move, const QVector<SnapTarget> &others)
{
    const int order[4] = {SnapLeft, SnapRight, SnapTop, SnapBottom};
    for (int pass = 0; pass < 2; ++pass) {
        for (const SnapTarget &o : others) {
            const Edges ow = Edges::Of(o.widget);
            const Edges od = Edges::Of(o.device);
            const bool overlapV = c.t < ow.b && ow.t < c.b;
            const bool overlapH = c.l < ow.r && ow.l < c.r;
            for (int edge : order) {
                const bool dragged = move || SideMoves(moving, edge);
                if ((pass == 0) != dragged)
                    continue;
                const bool horizontal = edge == SnapLeft || edge == SnapRight;
                if (horizontal ? !overlapV : !overlapH)
                    continue;
                int value = 0;
                int near = 0, far = 0, nearDev = 0, farDev = 0;
                switch (edge) {
                case SnapLeft:
                    value = c.l;
                    near = ow.l, far = ow.r, nearDev = od.l, farDev = od.r;
                    break;
                case SnapRight:
                    value = c.r;
                    near = ow.r, far = ow.l, nearDev = od.r, farDev = od.l;
                    break;
                case SnapTop:
                    value = c.t;
                    near = ow.t, far = ow.b, nearDev = od.t, farDev = od.b;
                    break;
                default:
                    value = c.b;
                    near = ow.b, far = ow.t, nearDev = od.b, farDev = od.t;
                    break;
                }
                // Left and top meet the far edge from behind it, right and
                // bottom from in front of it; the window is asymmetric the
                // same way for both.
                const bool leading = edge == SnapLeft || edge == SnapTop;
                if (leading) {
                    if (std::abs(value - near) <= kSnapNear)
                        return {edge, near, nearDev};
                    const int d = value - far;
                    if (d >= kSnapBehind && d <= kSnapBeyond)
                        return {edge, far, farDev};
                } else {
                    if (std::abs(value - far) <= kSnapNear)
                        return {edge, far, farDev};
                    const int d = value - near;
                    if (d >= kSnapBehind && d <= kSnapBeyond)
                        return {edge, near, nearDev};
                }
            }
        }
    }
    return {};
}

int &EdgeRef(Edges &e, int edge)
{
    switch (edge) {
    case SnapLeft:
        return e.l;
    case SnapRight:
        return e.r;
    case SnapTop:
        return e.t;
    default:
        return e.b;
    }
}

} // namespace

QRect DeviceToWidget(const QRect &device, double sx, double sy)
{
    int x = 0, w = 0, y = 0, h = 0;
    ToWidgetAxis(device.left(), device.right(), sx, x, w);
    ToWidgetAxis(device.top(), device.bottom(), sy, y, h);
    return QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)).normalized();
}

QRect WidgetToDevice(const QRect &widget, double sx, double sy)
{
    int x = 0, w = 0, y = 0, h = 0;
    ToDeviceAxis(widget.left(), widget.right(), sx, x, w);
    ToDeviceAxis(widget.top(), widget.bottom(), sy, y, h);
    return QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1));
}

int RegionAt(const QSize &size, const QPoint &pos, bool sizeLocked)
{
    const int W = size.width() - 1;
    const int H = size.height() - 1;
    const int x = pos.x();
    const int y = pos.y();
    if (x < 0 || y < 0 || x > W || y > H)
        return RegionNone;
    const int band = kGrabBand - 1; // 0-14
    const bool nearLeft = x <= band;
    const bool nearTop = y <= band;
    const bool nearRight = x >= W - kGrabBand;
    const bool nearBottom = y >= H - kGrabBand;
    const bool insideX = x >= kGrabBand && x <= W - 1;
    int region = RegionNone;
    if (nearLeft && nearTop)
        region = RegionTopLeft;
    else if (nearLeft && nearBottom)
        region = RegionBottomLeft;
    else if (nearRight && nearTop)
        region = RegionTopRight;
    else if (nearRight && nearBottom)
        region = RegionBottomRight;
    else if (nearLeft && y >= 5 && y <= H - 11)
        region = RegionLeft;
    else if (insideX && nearTop)
        region = RegionTop;
    else if (nearRight && y >= kGrabBand && y <= H - 1)
        region = RegionRight;
    else if (insideX && nearBottom)
        region = RegionBottom;
    else if (insideX && y >= kGrabBand)
        region = RegionMove;
    if (sizeLocked && region < RegionMove)
        return RegionNone;
    return region;
}

Qt::CursorShape CursorFor(int region)
{
    switch (region) {
    case RegionTopLeft:
    case RegionBottomRight:
        return Qt::SizeFDiagCursor;
    case RegionBottomLeft:
    case RegionTopRight:
        return Qt::SizeBDiagCursor;
    case RegionLeft:
    case RegionRight:
        return Qt::SizeHorCursor;
    case RegionTop:
    case RegionBottom:
        return Qt::SizeVerCursor;
    case RegionMove:
        return Qt::DragMoveCursor;
    default:
        return Qt::ArrowCursor;
    }
}

DragResult DragStep(const DragInput &in)
{
    DragResult out;
    out.widget = in.frame;
    out.device = in.device;
    const Sides sides = SidesOf(in.region);
    const bool move = in.region == RegionMove;
    if (!sides.left && !sides.right && !sides.top && !sides.bottom)
        return out;

    const bool bounded = in.limitWidget.isValid();
    const int minL = bounded ? in.limitWidget.left() : 0;
    const int minT = bounded ? in.limitWidget.top() : 0;
    const int maxR = bounded ? in.limitWidget.right() + 1 : kUnbounded;
    const int maxB = bounded ? in.limitWidget.bottom() + 1 : kUnbounded;

    const Edges start = Edges::Of(in.frame);
    Edges e = start;
    const int dx = in.delta.x();
    const int dy = in.delta.y();
    if (move) {
        const int w = e.r - e.l;
        const int h = e.b - e.t;
        e.l = Clamp(e.l + dx, minL, std::max(minL, maxR - w));
        e.t = Clamp(e.t + dy, minT, std::max(minT, maxB - h));
        e.r = e.l + w;
        e.b = e.t + h;
    } else {
        if (sides.left)
            e.l = Clamp(e.l + dx, minL, std::max(minL, e.r - kMinCellSize));
        if (sides.right)
            e.r = std::max(e.l + kMinCellSize, std::min(e.r + dx, maxR));
        if (sides.top)
            e.t = Clamp(e.t + dy, minT, std::max(minT, e.b - kMinCellSize));
        if (sides.bottom)
            e.b = std::max(e.t + kMinCellSize, std::min(e.b + dy, maxB));
    }

    // Snapping: a snap that would break the bounds or the minimum size is dropped.
    const Snap snap = FindSnap(e, sides, move, in.others);
    Edges snapped = e;
    bool alone = false;
    if (snap.edge != SnapNone) {
        alone = !move && SideMoves(sides, snap.edge);
        int &side = EdgeRef(snapped, snap.edge);
        const int shift = snap.widget - side;
        if (alone) {
            side = snap.widget;
        } else {
            const bool horizontal = snap.edge == SnapLeft || snap.edge == SnapRight;
            if (horizontal)
                snapped.l += shift, snapped.r += shift;
            else
                snapped.t += shift, snapped.b += shift;
        }
        const bool fits = snapped.l >= minL && snapped.t >= minT && snapped.r <= maxR && snapped.b <= maxB &&
                          snapped.r - snapped.l >= kMinCellSize && snapped.b - snapped.t >= kMinCellSize;
        if (fits) {
            e = snapped;
            out.snapEdge = snap.edge;
        }
    }

    out.widget = e.Rect();
    const int movedX = sides.left ? e.l - start.l : e.r - start.r;
    const int movedY = sides.top ? e.t - start.t : e.b - start.b;
    out.applied = QPoint((sides.left || sides.right) ? movedX : 0, (sides.top || sides.bottom) ? movedY : 0);

    // Device rectangle: sides the drag did not touch keep their exact device
    // values, so that rounding through the widget never shifts them.
    const Edges conv = Edges::Of(WidgetToDevice(out.widget, in.sx, in.sy));
    const Edges old = Edges::Of(in.device);
    Edges d = old;
    if (move) {
        const int w = old.r - old.l;
        const int h = old.b - old.t;
        if (e.l != start.l)
            d.l = conv.l, d.r = conv.l + w;
        if (e.t != start.t)
            d.t = conv.t, d.b = conv.t + h;
    } else {
        if (e.l != start.l)
            d.l = conv.l;
        if (e.r != start.r)
            d.r = conv.r;
        if (e.t != start.t)
            d.t = conv.t;
        if (e.b != start.b)
            d.b = conv.b;
    }
    if (out.snapEdge != SnapNone) {
        int &side = EdgeRef(d, out.snapEdge);
        const int shift = snap.device - side;
        if (alone) {
            side = snap.device;
        } else if (out.snapEdge == SnapLeft || out.snapEdge == SnapRight) {
            d.l += shift, d.r += shift;
        } else {
            d.t += shift, d.b += shift;
        }
    }
    // The device rectangle obeys the same bounds as the widget one.
    const bool limited = in.limitDevice.isValid();
    const Edges lim = limited ? Edges::Of(in.limitDevice) : Edges{0, 0, kUnbounded, kUnbounded};
    if (move || (out.snapEdge != SnapNone && !alone)) {
        const int w = d.r - d.l;
        const int h = d.b - d.t;
        d.l = Clamp(d.l, lim.l, std::max(lim.l, lim.r - w));
        d.t = Clamp(d.t, lim.t, std::max(lim.t, lim.b - h));
        d.r = d.l + w;
        d.b = d.t + h;
    } else {
        d.l = std::max(d.l, lim.l);
        d.t = std::max(d.t, lim.t);
        d.r = std::min(d.r, lim.r);
        d.b = std::min(d.b, lim.b);
    }
    if (d.r <= d.l)
        d.r = d.l + 1;
    if (d.b <= d.t)
        d.b = d.t + 1;
    out.device = d.Rect();
    return out;
}

FitResult FitOnDoubleClick(const QRect &layerWidget, const QRect &layerDevice, const QRect &prevDevice,
                           const QRect &limitDevice, const QVector<FitOutput> &outputsOn)
{
    FitResult result;
    QRect u;
    bool any = false;
    for (const FitOutput &o : outputsOn) {
        if (!o.widget.intersects(layerWidget) || !o.device.isValid())
            continue;
        if (!any) {
            u = o.device;
            any = true;
        } else {
            u.setLeft(std::min(u.left(), o.device.left()));
            u.setTop(std::min(u.top(), o.device.top()));
            u.setRight(std::max(u.right(), o.device.right()));
            u.setBottom(std::max(u.bottom(), o.device.bottom()));
        }
    }
    if (!any)
        return result;
    if (limitDevice.isValid()) {
        const QRect &L = limitDevice;
        u = QRect(QPoint(Clamp(u.left(), L.left(), L.right()), Clamp(u.top(), L.top(), L.bottom())),
                  QPoint(Clamp(u.right(), L.left(), L.right()), Clamp(u.bottom(), L.top(), L.bottom())));
    }
    result.applies = true;
    if (layerDevice == u) {
        const bool prevAllowed =
            prevDevice.isValid() && (!limitDevice.isValid() || limitDevice.contains(prevDevice));
        result.device = prevAllowed ? prevDevice : layerDevice;
    } else {
        result.device = u;
    }
    return result;
}

bool DropInputValid(int inputId, int areaId)
{
    constexpr int kInputs = 6 + 2; // six ports and two tiles
    return inputId >= 0 && inputId < kInputs && (areaId == 0 || areaId == 1);
}

QRect DropRect(const QPoint &pos, double sx, double sy, const QRect &limitDevice)
{
    QRect rc(int(pos.x() * sx), int(pos.y() * sy), kDropWidth, kDropHeight);
    rc.moveTo(std::max(0, rc.left()), std::max(0, rc.top()));
    if (limitDevice.isValid() && !limitDevice.contains(rc)) {
        // Half the limit's size, centred in it (measured from the limit's own
        // origin, so that a limit off the origin keeps the layer inside).
        const int w = std::max(1, limitDevice.width() / 2);
        const int h = std::max(1, limitDevice.height() / 2);
        rc = QRect(limitDevice.left() + limitDevice.width() / 4, limitDevice.top() + limitDevice.height() / 4,
                   w, h);
    }
    return rc;
}

QRect NudgeRect(const QRect &device, const QPoint &step, const QRect &limitDevice, const QRect &canvas)
{
    const QRect bounds = limitDevice.isValid() ? limitDevice.intersected(canvas) : canvas;
    QRect rc = device.translated(step);
    const int x = Clamp(rc.left(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - rc.width()));
    const int y = Clamp(rc.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - rc.height()));
    rc.moveTo(x, y);
    return rc;
}

QString LayerCaption(int layer, int inputId, int areaId, bool bLR, const QString &typeName)
{
    const QString head = QCoreApplication::translate("LayoutCaption", "Layer %1: ").arg(layer + 1);
    const QString input = QCoreApplication::translate("LayoutCaption", "Input");
    const QString tile = QCoreApplication::translate("LayoutCaption", "Tile");
    if (inputId >= 6)
        return head + tile + QStringLiteral("  ") + QString::number(inputId - 5);
    if (inputId >= 4 && bLR)
        return head + input + QStringLiteral("  ") + typeName + QStringLiteral("-") +
               (areaId == 1 ? QStringLiteral("R") : QStringLiteral("L"));
    QString text = head + input + QStringLiteral("  ") + QString::number(inputId + 1);
    if (!typeName.isEmpty())
        text += QLatin1Char(' ') + typeName;
    return text;
}

QString OutputCaption(int output)
{
    return QCoreApplication::translate("LayoutCaption", "Output") + QString::number(output + 1);
}

} // namespace layout
} // namespace zq
