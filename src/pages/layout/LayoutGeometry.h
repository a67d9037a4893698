#pragma once

// The arithmetic of the layout canvas: rectangles and numbers in, result out.
// Device rectangles are pixels of the processor's output plane with inclusive
// corners; widget rectangles are pixels of the canvas. The canvas widgets call
// these and keep no arithmetic of their own.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <Qt>

namespace zq {
namespace layout {

// Grab regions of a cell (the numbering is shared with ResizeShowComponent).
enum GrabRegion {
    RegionTopLeft = 0,
    RegionBottomLeft = 1,
    RegionTopRight = 2,
    RegionBottomRight = 3,
    RegionLeft = 4,
    RegionTop = 5,
    RegionRight = 6,
    RegionBottom = 7,
    RegionMove = 8,
    RegionNone = 9,
};

// Edge snapped during a drag; drawn as the green guide line.
enum SnapEdge { SnapLeft = 0, SnapTop = 1, SnapRight = 2, SnapBottom = 3, SnapNone = 10 };

constexpr double kDefaultScale = 8.0;
constexpr int kGrabBand = 15;
constexpr int kMinCellSize = 2;
constexpr int kSnapNear = 5;    // to an edge of the same kind: within +-5
constexpr int kSnapBehind = -4; // to the far edge: within -4 ... +6
constexpr int kSnapBeyond = 6;
constexpr int kDropWidth = 1920; // a dropped input opens a full-HD layer
constexpr int kDropHeight = 1080;

// The null rectangle (0, 0, -1, -1).
inline QRect NullRect()
{
    return QRect();
}

// Device -> widget, for placing a cell.
QRect DeviceToWidget(const QRect &device, double sx, double sy);
// Widget -> device, after a drag.
QRect WidgetToDevice(const QRect &widget, double sx, double sy);

// Region under `pos` in a cell of `size`; a size-locked cell can only be moved.
int RegionAt(const QSize &size, const QPoint &pos, bool sizeLocked = false);
Qt::CursorShape CursorFor(int region);

// Another switched-on cell a drag may snap to.
struct SnapTarget {
    QRect widget;
    QRect device;
};

struct DragInput {
    QRect frame;  // the cell's widget geometry before this step
    QRect device; // its device rectangle (realRect)
    int region = RegionNone;
    QPoint delta;      // pointer position minus pressPoint
    QRect limitWidget; // null: no bound but the canvas origin
    QRect limitDevice; // the same bound in device pixels
    double sx = kDefaultScale;
    double sy = kDefaultScale;
    QVector<SnapTarget> others;
};

struct DragResult {
    QRect widget;
    QRect device;
    QPoint applied; // movement of the dragged sides; added to pressPoint
    int snapEdge = SnapNone;
};

// One mouse-move step of a drag: bounds, then snapping, then the device
// rectangle (snapped sides taken exactly from the neighbour's device rectangle,
// unmoved sides kept exactly, a move keeping the device size).
DragResult DragStep(const DragInput &in);

// Double click on a layer: the union of the outputs under it (clipped into the
// limit), or back to where it was when it already covers that union.
struct FitOutput {
    QRect widget;
    QRect device;
};
struct FitResult {
    bool applies = false; // false: no output under the layer, nothing happens
    QRect device;         // the layer's rectangle afterwards
};
FitResult FitOnDoubleClick(const QRect &layerWidget, const QRect &layerDevice, const QRect &prevDevice,
                           const QRect &limitDevice, const QVector<FitOutput> &outputsOn);

// Whether a dropped "INFO" payload names an input the processor has: a port
// (0-5) or a tile (6-7) and an area 0 or 1. Drops from elsewhere that name
// anything else open nothing. (An unknown interface type only leaves the
// caption without a type name.)
bool DropInputValid(int inputId, int areaId);

// Device rectangle of an input dropped at widget point `pos`.
QRect DropRect(const QPoint &pos, double sx, double sy, const QRect &limitDevice);

// Keyboard nudge of a device rectangle by `step`, inside the same bounds as a
// drag: never left of or above the limit (the origin without one), never past
// its right or bottom side when there is one, and never past `canvas`.
QRect NudgeRect(const QRect &device, const QPoint &step, const QRect &limitDevice, const QRect &canvas);

// First caption line of a layer cell, and of an output cell.
QString LayerCaption(int layer, int inputId, int areaId, bool bLR, const QString &typeName);
QString OutputCaption(int output);

} // namespace layout
} // namespace zq
