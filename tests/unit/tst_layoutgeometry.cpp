// The canvas arithmetic: both coordinate conversions, grab regions, one drag
// step (bounds, snapping, the device rectangle), fit and restore, drop
// placement, keyboard nudges and the captions.

#include "LayoutGeometry.h"

#include <QtTest>

using namespace zq::layout;

Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// Builds a QRect from inclusive corners, so right() and bottom() are exactly x2 and y2 and the
// width is x2 - x1 + 1. For example, R(0, 0, 1919, 1079) is 1920 x 1080. Rows use it wherever the
// device edge itself is the point of the check.
QRect R(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// A full-HD output at the canvas origin and one to its right, at scale 8.
const SnapTarget kLeftOutput{QRect(0, 0, 240, 135), R(0, 0, 1919, 1079)};
// At scale 8 the 1920 x 1080 device area is 240 x 135 widget pixels, so the two outputs share
// widget x 240 and device x 1920. The snap and fit tests reuse both as neighbours.
const SnapTarget kRightOutput{QRect(240, 0, 240, 135), R(1920, 0, 3839, 1079)};

// Derives the device rectangle from the frame at scale 8, so the two always start in agreement.
// Limits, others and sx/sy keep whatever DragInput starts them at, and callers set others and the
// limit afterwards.
DragInput Drag(const QRect &frame, int region, const QPoint &delta)
{
    DragInput in;
    in.frame = frame;
    // For example, frame (10, 10) 100 x 50 gives device (80, 80) to (879, 479): the left is 10 * 8
    // and the right is (10 + 100) * 8 - 1. This is the cell that dragBounds describes.
    in.device = WidgetToDevice(frame, 8.0, 8.0);
    in.region = region;
    in.delta = delta;
    return in;
}

} // namespace

// QtTest runs each private slot as a test, and each *_data slot fills the rows for the slot of the
// same name before it runs.
class TestLayoutGeometry : public QObject
{
    Q_OBJECT
private slots:
    void deviceToWidget_data();
    void deviceToWidget();
    void widgetToDevice_data();
    void widgetToDevice();
    void regionAt_data();
    void regionAt();
    void cursors();
    void dragBounds_data();
    void dragBounds();
    void snapThresholds_data();
    void snapThresholds();
    void snapAbutsDeviceRectanglesExactly();
    void snapOfDraggedSideMovesItAlone();
    void snapThatBreaksTheLimitIsDropped();
    void untouchedSidesKeepTheirDevicePixels();
    void fitAndRestore_data();
    void fitAndRestore();
    void dropPlacement_data();
    void dropPlacement();
    void nudge_data();
    void nudge();
    void captions_data();
    void captions();
};

void TestLayoutGeometry::deviceToWidget_data()
{
    QTest::addColumn<QRect>("device");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("widget");
    // Rows with scale 8 expect the width to be the device width over 8, rounded to nearest,
    // counted from the converted left.
    QTest::newRow("full HD at 8") << R(0, 0, 1919, 1079) << 8.0 << R(0, 0, 239, 134);
    QTest::newRow("x1 below 2 is 0") << R(1, 1, 1920, 1080) << 8.0 << R(0, 0, 239, 134);
    // 2/8 + 0.5 and 4/8 + 0.5 are not above 1.0: still the first column.
    QTest::newRow("sum 0.75 is 0") << R(2, 2, 801, 801) << 8.0 << R(0, 0, 99, 99);
    QTest::newRow("sum exactly 1.0 is 0") << R(4, 4, 803, 803) << 8.0 << R(0, 0, 99, 99);
    QTest::newRow("sum 1.125 is 1") << R(5, 5, 804, 804) << 8.0 << R(1, 1, 100, 100);
    // 1920 / 8 = 240 and 2160 / 8 = 270, so the second output sits one output over and down,
    // ending at 479 and 269.
    QTest::newRow("second output") << R(1920, 1080, 3839, 2159) << 8.0 << R(240, 135, 479, 269);
    // 1919 / 8 = 239.875 gives 240 columns (right 239), and 1084 / 8 = 135.5 gives 136 rows
    // (bottom 135), so a half rounds up.
    QTest::newRow("width rounds to nearest") << R(0, 0, 1918, 1083) << 8.0 << R(0, 0, 239, 135);
    QTest::newRow("zoom 0.5") << R(100, 50, 199, 99) << 0.5 << R(200, 100, 399, 199);
    // 2000 / 7.3 ≈ 273.97 gives 274 columns, so the right is 137 + 273 = 410. 1000 / 7.3 ≈ 136.99
    // gives 137 rows, so the bottom is 136.
    QTest::newRow("uneven scale") << R(1000, 0, 2999, 999) << 7.3 << R(137, 0, 410, 136);
}

void TestLayoutGeometry::deviceToWidget()
{
    QFETCH(QRect, device);
    QFETCH(double, scale);
    QFETCH(QRect, widget);
    QCOMPARE(DeviceToWidget(device, scale, scale), widget);
}

void TestLayoutGeometry::widgetToDevice_data()
{
    QTest::addColumn<QRect>("widget");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("device");
    QTest::newRow("full HD at 8") << R(0, 0, 239, 134) << 8.0 << R(0, 0, 1919, 1079);
    // Multiplying would put widget x 1 at device 8, yet the row expects 0. This pins widget lefts
    // below 2 to the device origin, just as deviceToWidget does in the other direction.
    QTest::newRow("x1 below 2 is 0") << R(1, 1, 240, 135) << 8.0 << R(0, 0, 1919, 1079);
    QTest::newRow("x1 of 2") << R(2, 2, 241, 136) << 8.0 << R(16, 16, 1935, 1095);
    QTest::newRow("second output") << R(240, 135, 479, 269) << 8.0 << R(1920, 1080, 3839, 2159);
    // 3 * 2.5 = 7.5 is cut to 7, and the width 10 * 2.5 = 25 gives right 7 + 24 = 31. Both the
    // left and the width are truncated, not rounded.
    QTest::newRow("truncated") << R(3, 3, 12, 12) << 2.5 << R(7, 7, 31, 31);
    // 201 * 0.5 = 100.5 becomes 100, and a width of 201 becomes 100, so the right is 199.
    QTest::newRow("zoom 0.5") << R(201, 101, 401, 201) << 0.5 << R(100, 50, 199, 99);
}

void TestLayoutGeometry::widgetToDevice()
{
    QFETCH(QRect, widget);
    QFETCH(double, scale);
    QFETCH(QRect, device);
    QCOMPARE(WidgetToDevice(widget, scale, scale), device);
}

void TestLayoutGeometry::regionAt_data()
{
    // A 100 x 80 cell: W = 99, H = 79.
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("locked");
    // Region numbers in these rows: 0 to 3 are corners (top-left, bottom-left, top-right,
    // bottom-right), 4 to 7 are the left, top, right and bottom edges, 8 is move and 9 is nothing.
    // cursors() indexes by the same numbers.
    QTest::addColumn<int>("region");
    // The rows imply a 15-pixel band on each side: x 0 to 14 and 84 to 99 (84 = W - 15), and y 0
    // to 14 and 64 to 79 (64 = H - 15).
    QTest::newRow("top-left corner") << QPoint(0, 0) << false << 0;
    QTest::newRow("top-left corner inner") << QPoint(14, 14) << false << 0;
    QTest::newRow("bottom-left corner") << QPoint(3, 64) << false << 1;
    QTest::newRow("top-right corner") << QPoint(84, 14) << false << 2;
    QTest::newRow("bottom-right corner") << QPoint(99, 79) << false << 3;
    QTest::newRow("left edge") << QPoint(14, 40) << false << 4;
    // x 15 is just past the left band, so a point on the top row there is an edge, not the
    // top-left corner.
    QTest::newRow("top edge") << QPoint(15, 0) << false << 5;
    QTest::newRow("right edge") << QPoint(84, 15) << false << 6;
    QTest::newRow("bottom edge") << QPoint(50, 64) << false << 7;
    QTest::newRow("interior") << QPoint(15, 15) << false << 8;
    QTest::newRow("interior far") << QPoint(83, 63) << false << 8;
    // x 100 is one past W = 99, so it is outside the cell.
    QTest::newRow("outside") << QPoint(100, 40) << false << 9;
    // A locked cell gives 9 in every band and still gives 8 inside, so it can be moved but offers
    // no resize handle.
    QTest::newRow("locked corner") << QPoint(0, 0) << true << 9;
    QTest::newRow("locked edge") << QPoint(99, 40) << true << 9;
    QTest::newRow("locked interior moves") << QPoint(50, 40) << true << 8;
}

void TestLayoutGeometry::regionAt()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, locked);
    QFETCH(int, region);
    QCOMPARE(RegionAt(QSize(100, 80), pos, locked), region);
}

void TestLayoutGeometry::cursors()
{
    // Indexed by region: top-left and bottom-right use SizeFDiag, the other two corners use
    // SizeBDiag, left and right are horizontal, top and bottom are vertical, move shows DragMove
    // and 9 shows the arrow.
    const Qt::CursorShape expected[10] = {
        Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::DragMoveCursor,  Qt::ArrowCursor};
    for (int region = 0; region < 10; ++region)
        QCOMPARE(CursorFor(region), expected[region]);
}

void TestLayoutGeometry::dragBounds_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("limitDevice");
    QTest::addColumn<QRect>("widget");
    QTest::addColumn<QRect>("device");
    // applied is the part of delta that was actually used. snapThresholds expects the press point
    // to follow it, so later steps measure from the clamped position.
    QTest::addColumn<QPoint>("applied");
    // The cell: widget (10, 10) 100 x 50, device (80, 80) 800 x 400.
    QTest::newRow("move") << 8 << QPoint(5, 3) << QRect() << QRect(15, 13, 100, 50)
                          << QRect(120, 104, 800, 400) << QPoint(5, 3);
    // 10 - 30 would be -20, so the left stops at 0 and applied x is -10. y moves freely to 6,
    // which is device 48.
    QTest::newRow("move stops at origin") << 8 << QPoint(-30, -4) << QRect() << QRect(0, 6, 100, 50)
                                          << QRect(0, 48, 800, 400) << QPoint(-10, -4);
    // The right stays at widget 109, so the left stops at 108, giving width 2 and applied 98. On
    // the device the left is 864 and the right is still 879, a width of 16.
    QTest::newRow("left edge past right stops 2 short")
        << 4 << QPoint(200, 0) << QRect() << QRect(108, 10, 2, 50) << R(864, 80, 879, 479) << QPoint(98, 0);
    QTest::newRow("right edge past left stops 2 short")
        << 6 << QPoint(-200, 0) << QRect() << QRect(10, 10, 2, 50) << R(80, 80, 95, 479) << QPoint(-98, 0);
    // The bottom is at 59, so the top stops at 58 and only 48 of the 90 is applied. The device top
    // is 58 * 8 = 464.
    QTest::newRow("top edge past bottom stops 2 short")
        << 5 << QPoint(0, 90) << QRect() << QRect(10, 58, 100, 2) << R(80, 464, 879, 479) << QPoint(0, 48);
    // Both sides stop at 0 while the right and bottom stay at 109 and 59, so the cell grows to 110
    // x 60.
    QTest::newRow("corner past origin")
        << 0 << QPoint(-50, -50) << QRect() << QRect(0, 0, 110, 60) << R(0, 0, 879, 479) << QPoint(-10, -10);
    // The widget limit is 0 to 239 by 0 to 134, so the 100 x 50 cell stops with its right on 239
    // (left 140) and its bottom on 134 (top 85). The device right and bottom land on the limit's
    // 1919 and 1079.
    QTest::newRow("move inside limit")
        << 8 << QPoint(500, 500) << R(0, 0, 1919, 1079) << QRect(140, 85, 100, 50) << R(1120, 680, 1919, 1079)
        << QPoint(130, 75);
    QTest::newRow("right edge at limit") << 6 << QPoint(500, 0) << R(0, 0, 1919, 1079)
                                         << QRect(10, 10, 230, 50) << R(80, 80, 1919, 479) << QPoint(130, 0);
    QTest::newRow("bottom-right at limit")
        << 3 << QPoint(500, 500) << R(0, 0, 1919, 1079) << QRect(10, 10, 230, 125) << R(80, 80, 1919, 1079)
        << QPoint(130, 75);
    // The limit's device left 40 is widget 5, so the left edge stops there after -5 and takes the
    // device left 40 from the limit.
    QTest::newRow("left edge at limit off origin")
        << 4 << QPoint(-50, 0) << R(40, 40, 1919, 1079) << QRect(5, 10, 105, 50) << R(40, 80, 879, 479)
        << QPoint(-5, 0);
}

void TestLayoutGeometry::dragBounds()
{
    QFETCH(int, region);
    QFETCH(QPoint, delta);
    QFETCH(QRect, limitDevice);
    QFETCH(QRect, widget);
    QFETCH(QRect, device);
    QFETCH(QPoint, applied);
    DragInput in = Drag(QRect(10, 10, 100, 50), region, delta);
    in.limitDevice = limitDevice;
    // Both limits are derived from the same device rectangle at the drag's scale, so they agree.
    // An invalid rectangle means no limit.
    in.limitWidget = limitDevice.isValid() ? DeviceToWidget(limitDevice, 8.0, 8.0) : QRect();
    const DragResult r = DragStep(in);
    QCOMPARE(r.widget, widget);
    QCOMPARE(r.device, device);
    QCOMPARE(r.applied, applied);
    // others is empty in every row, so no step may report a snap.
    QCOMPARE(r.snapEdge, int(SnapNone));
}

void TestLayoutGeometry::snapThresholds_data()
{
    // A 50 x 30 cell moved to `to` (widget) next to the full-HD output at the
    // origin (right edge at 240), and with `both` also the one right of it.
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("both");
    // The edge codes seen in these rows are 0 left, 1 top, 2 right and 3 bottom, and free rows
    // expect 10.
    QTest::addColumn<int>("edge");
    QTest::addColumn<QPoint>("snappedTo");
    // 244 - 240 = 4 past the output's right edge, which is within reach. 246 (6 past) snaps as
    // well, but 247 does not.
    QTest::newRow("left 4 past the far edge") << QPoint(244, 10) << false << 0 << QPoint(240, 10);
    QTest::newRow("left 6 past the far edge") << QPoint(246, 10) << false << 0 << QPoint(240, 10);
    QTest::newRow("left 7 past: free") << QPoint(247, 10) << false << 10 << QPoint(247, 10);
    // From inside the output, 4 short of its far edge snaps and 5 short does not.
    QTest::newRow("left 4 before the far edge") << QPoint(236, 10) << false << 0 << QPoint(240, 10);
    QTest::newRow("left 5 before the far edge: free") << QPoint(235, 60) << false << 10 << QPoint(235, 60);
    // 235 is also 5 short of the right output's left edge at 240, and that edge still snaps at 5.
    QTest::newRow("left 5 before a left edge") << QPoint(235, 60) << true << 0 << QPoint(240, 60);
    QTest::newRow("left near a left edge") << QPoint(5, 60) << false << 0 << QPoint(0, 60);
    // Against the left edge at 0, 5 snaps and 6 does not.
    QTest::newRow("left 6 from a left edge: free") << QPoint(6, 60) << false << 10 << QPoint(6, 60);
    // The right edge (x + 50) against the edges at 240 and 480.
    QTest::newRow("right 5 before a left edge") << QPoint(185, 60) << true << 2 << QPoint(190, 60);
    QTest::newRow("right 5 past the far right edge") << QPoint(195, 60) << false << 2 << QPoint(190, 60);
    // 426 + 50 = 476, 4 short of the right output's far edge at 480.
    QTest::newRow("right 4 before a right edge") << QPoint(426, 60) << true << 2 << QPoint(430, 60);
    QTest::newRow("top near the bottom edge") << QPoint(100, 139) << false << 1 << QPoint(100, 135);
    // The bottom is 101 + 30 = 131, 4 short of the outputs' bottom at 135, so the top becomes 105.
    QTest::newRow("bottom near the bottom edge") << QPoint(100, 101) << false << 3 << QPoint(100, 105);
    QTest::newRow("top near a top edge") << QPoint(100, 3) << false << 1 << QPoint(100, 0);
    // y 150 lies below both outputs (widget bottom 135), so even x 4 past 240 does not snap. The
    // sides must overlap on the other axis.
    QTest::newRow("no overlap below the outputs") << QPoint(244, 150) << true << 10 << QPoint(244, 150);
}

void TestLayoutGeometry::snapThresholds()
{
    QFETCH(QPoint, to);
    QFETCH(bool, both);
    QFETCH(int, edge);
    QFETCH(QPoint, snappedTo);
    // The start is far from both outputs, so only the delta brings the cell near an edge.
    const QRect start(600, 300, 50, 30);
    DragInput in = Drag(start, RegionMove, to - start.topLeft());
    in.others = {kLeftOutput};
    if (both)
        in.others << kRightOutput;
    const DragResult r = DragStep(in);
    QCOMPARE(r.snapEdge, edge);
    QCOMPARE(r.widget, QRect(snappedTo, start.size()));
    // A move snap shifts the rectangle without changing its device size.
    QCOMPARE(r.device.size(), in.device.size());
    // The snap is taken into the press point with the rest of the move.
    QCOMPARE(r.applied, snappedTo - start.topLeft());
}

void TestLayoutGeometry::snapAbutsDeviceRectanglesExactly()
{
    // At an uneven scale the widget pixels do not map back onto the device
    // edge: only the snap puts the neighbours edge to edge.
    const double s = 7.3;
    const SnapTarget left{DeviceToWidget(R(0, 0, 1919, 1079), s, s), R(0, 0, 1919, 1079)};
    const QRect device = R(2100, 0, 4019, 1079);
    DragInput in;
    in.device = device;
    in.frame = DeviceToWidget(device, s, s);
    in.sx = in.sy = s;
    in.region = RegionMove;
    // The left output's widget right is 262 (1920 / 7.3 rounds to 263 columns). The new left 265
    // is 2 past its far edge 263. By the truncating rule in widgetToDevice, 263 * 7.3 = 1919.9
    // would give 1919, an overlap.
    in.delta = QPoint(left.widget.right() + 3 - in.frame.left(), 0);
    in.others = {left};
    const DragResult r = DragStep(in);
    QCOMPARE(r.snapEdge, int(SnapLeft));
    // 1920 is the neighbour's device right 1919 + 1, and the width stays 1920.
    QCOMPARE(r.device, R(1920, 0, 3839, 1079));
    // Without the neighbour the same move rounds to an overlap or a gap.
    in.others.clear();
    QVERIFY(DragStep(in).device.left() != 1920);

    // Top against the bottom of an output above, by a bottom-edge snap too.
    const SnapTarget above{DeviceToWidget(R(0, 0, 1919, 1079), s, s), R(0, 0, 1919, 1079)};
    const QRect below = R(0, 1200, 1919, 2279);
    in.device = below;
    in.frame = DeviceToWidget(below, s, s);
    // The top lands 1 past the far edge of the output above. The expected device top 1080 is its
    // bottom 1079 + 1, with the height kept at 1080.
    in.delta = QPoint(0, above.widget.bottom() + 2 - in.frame.top());
    in.others = {above};
    const DragResult t = DragStep(in);
    QCOMPARE(t.snapEdge, int(SnapTop));
    QCOMPARE(t.device, R(0, 1080, 1919, 2159));
}

void TestLayoutGeometry::snapOfDraggedSideMovesItAlone()
{
    // Resizing the right edge towards the right output's left edge.
    DragInput in = Drag(QRect(100, 10, 100, 50), RegionRight, QPoint(37, 0));
    in.others = {kRightOutput};
    // The right goes from 199 to 236, 4 short of the right output's left at 240. It snaps to 239,
    // the device right becomes 1919 (neighbour left - 1), and the left stays at 800.
    const DragResult r = DragStep(in);
    QCOMPARE(r.snapEdge, int(SnapRight));
    QCOMPARE(r.widget, QRect(100, 10, 140, 50));
    QCOMPARE(r.device, R(800, 80, 1919, 479));

    // The left side already sits on the left output's left edge; it must not
    // keep the dragged right side from snapping.
    DragInput aligned = Drag(QRect(0, 10, 200, 50), RegionRight, QPoint(37, 0));
    aligned.others = {kLeftOutput, kRightOutput};
    const DragResult a = DragStep(aligned);
    QCOMPARE(a.snapEdge, int(SnapRight));
    // Only the right side moves: the left stays at 0 and the width becomes 240.
    QCOMPARE(a.widget, QRect(0, 10, 240, 50));

    // A side that is not dragged lines up with a neighbour while the right
    // edge is pulled: the rectangle still grows in device pixels.
    DragInput grow = Drag(QRect(0, 0, 100, 50), RegionRight, QPoint(160, 0));
    grow.others = {kRightOutput};
    // The right edge goes from 99 to 259, 20 past 240, so it does not snap. The top at 0 already
    // lies on the output's top, which is what gets reported.
    const DragResult g = DragStep(grow);
    QCOMPARE(g.snapEdge, int(SnapTop));
    QCOMPARE(g.widget, QRect(0, 0, 260, 50));
    // 260 * 8 - 1 = 2079: the dragged side keeps its full reach even though the reported snap is
    // the top.
    QCOMPARE(g.device, R(0, 0, 2079, 399));

    // A snap of a side that is not dragged shifts the whole rectangle.
    DragInput other = Drag(QRect(243, 200, 100, 50), RegionBottom, QPoint(0, 10));
    other.others = {SnapTarget{QRect(0, 150, 240, 135), R(0, 1200, 1919, 2279)}};
    // The left at 243 is 3 past the target's far edge at 240, and y 200 to 259 overlaps the
    // target's 150 to 284. The left snap therefore moves the whole cell while the bottom drag
    // still adds 10 to the height.
    const DragResult o = DragStep(other);
    QCOMPARE(o.snapEdge, int(SnapLeft));
    QCOMPARE(o.widget, QRect(240, 200, 100, 60));
    QCOMPARE(o.device.left(), 1920);
    // The device left 1920 is the target's right 1919 + 1, and the width is kept, so the rectangle
    // moves rather than stretches.
    QCOMPARE(o.device.width(), other.device.width());
}

void TestLayoutGeometry::snapThatBreaksTheLimitIsDropped()
{
    // Limited to the left output; snapping right to the far output's left
    // edge + 1 would leave the limit.
    DragInput in = Drag(QRect(180, 10, 58, 50), RegionMove, QPoint(2, 0));
    in.limitDevice = R(0, 0, 1919, 1079);
    in.limitWidget = DeviceToWidget(in.limitDevice, 8.0, 8.0);
    in.others = {SnapTarget{QRect(242, 0, 100, 100), R(1936, 0, 2735, 799)}};
    const DragResult r = DragStep(in);
    QCOMPARE(r.snapEdge, int(SnapNone));
    // The plain move: 180 + 2 = 182, which leaves the right on 239, the limit's last widget
    // column.
    QCOMPARE(r.widget, QRect(182, 10, 58, 50));
    QVERIFY(in.limitDevice.contains(r.device));
}

void TestLayoutGeometry::untouchedSidesKeepTheirDevicePixels()
{
    // A rectangle that is not on the widget grid: dragging the bottom edge or
    // moving it vertically must not round its left and right.
    const double s = 8.0;
    const QRect device = R(1925, 1083, 3001, 2000);
    DragInput in;
    in.device = device;
    // 1925 is not a multiple of 8, so a round trip through widget pixels could not give it back.
    in.frame = DeviceToWidget(device, s, s);
    in.region = RegionBottom;
    in.delta = QPoint(0, 10);
    DragResult r = DragStep(in);
    QCOMPARE(r.device.left(), 1925);
    QCOMPARE(r.device.right(), 3001);
    QCOMPARE(r.device.top(), 1083);

    in.region = RegionMove;
    // The same (0, 10) delta as a move: x does not change, so the left must keep 1925 and the size
    // must not change.
    r = DragStep(in);
    QCOMPARE(r.device.left(), 1925);
    QCOMPARE(r.device.size(), device.size());
}

void TestLayoutGeometry::fitAndRestore_data()
{
    QTest::addColumn<QRect>("layerWidget");
    QTest::addColumn<QRect>("layerDevice");
    QTest::addColumn<QRect>("prev");
    QTest::addColumn<QRect>("limit");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QRect>("result");
    // prev is the device rectangle to restore to when the layer is already fitted.
    const QRect prev = R(800, 400, 1599, 799);
    // The layer covers widget 100 to 299, under both outputs, so it is fitted to their device
    // union, 0 to 3839.
    QTest::newRow("spans two outputs") << QRect(100, 50, 200, 50) << R(800, 400, 2399, 799) << prev << QRect()
                                       << true << R(0, 0, 3839, 1079);
    // The layer covers 100 to 119, under the left output only, so the fit is that output. prev
    // plays no part in the result.
    QTest::newRow("inside one output")
        << QRect(100, 50, 20, 20) << prev << R(0, 0, 9, 9) << QRect() << true << R(0, 0, 1919, 1079);
    QTest::newRow("fitted: back to before")
        << QRect(0, 0, 480, 135) << R(0, 0, 3839, 1079) << prev << QRect() << true << prev;
    // The two-output union is cut to the limit, which here is the left output.
    QTest::newRow("clipped into limit") << QRect(100, 50, 200, 50) << R(800, 400, 2399, 799) << prev
                                        << R(0, 0, 1919, 1079) << true << R(0, 0, 1919, 1079);
    // prev runs to 2999, past the limit's 1919, so the layer stays on the fitted output instead of
    // going back.
    QTest::newRow("fitted, before lies outside limit")
        << QRect(0, 0, 240, 135) << R(0, 0, 1919, 1079) << R(1000, 0, 2999, 999) << R(0, 0, 1919, 1079)
        << true << R(0, 0, 1919, 1079);
    QTest::newRow("fitted, nothing before")
        << QRect(0, 0, 240, 135) << R(0, 0, 1919, 1079) << QRect() << QRect() << true << R(0, 0, 1919, 1079);
    // No output lies under widget (600, 600), so nothing is applied and the expected rectangle is
    // never compared.
    QTest::newRow("no output under it")
        << QRect(600, 600, 50, 50) << R(4800, 4800, 5199, 5199) << prev << QRect() << false << QRect();
}

void TestLayoutGeometry::fitAndRestore()
{
    QFETCH(QRect, layerWidget);
    QFETCH(QRect, layerDevice);
    QFETCH(QRect, prev);
    QFETCH(QRect, limit);
    QFETCH(bool, applies);
    QFETCH(QRect, result);
    // The same two outputs as the snap tests, in widget and device form.
    const QVector<FitOutput> outputs = {{kLeftOutput.widget, kLeftOutput.device},
                                        {kRightOutput.widget, kRightOutput.device}};
    const FitResult r = FitOnDoubleClick(layerWidget, layerDevice, prev, limit, outputs);
    QCOMPARE(r.applies, applies);
    if (applies)
        QCOMPARE(r.device, result);
}

void TestLayoutGeometry::dropPlacement_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QRect>("limit");
    QTest::addColumn<QRect>("rect");
    // Widget (10, 20) at scale 8 is device (80, 160), and the drop takes a 1920 x 1080 rectangle.
    QTest::newRow("no limit") << QPoint(10, 20) << QRect() << QRect(80, 160, 1920, 1080);
    QTest::newRow("fits the limit") << QPoint(10, 20) << R(0, 0, 3839, 2159) << QRect(80, 160, 1920, 1080);
    // 470 * 8 = 3760 would run past 3839. The expected (960, 540) is (3840 - 1920) / 2 and (2160 -
    // 1080) / 2 within the limit.
    QTest::newRow("near the right border")
        << QPoint(470, 10) << R(0, 0, 3839, 2159) << QRect(960, 540, 1920, 1080);
    // The expected x 2400 is 1920 + (1920 - 960) / 2, inside a limit that starts at 1920.
    QTest::newRow("limit off the origin stays inside")
        << QPoint(470, 10) << R(1920, 0, 3839, 2159) << QRect(2400, 540, 960, 1080);
}

void TestLayoutGeometry::dropPlacement()
{
    QFETCH(QPoint, pos);
    QFETCH(QRect, limit);
    QFETCH(QRect, rect);
    const QRect r = DropRect(pos, 8.0, 8.0, limit);
    QCOMPARE(r, rect);
    // Containment is checked only when a limit is given. An invalid QRect means no limit.
    if (limit.isValid())
        QVERIFY(limit.contains(r));
}

void TestLayoutGeometry::nudge_data()
{
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QRect>("limit");
    QTest::addColumn<QRect>("rect");
    const QRect start(100, 5, 1920, 1080);
    QTest::newRow("right by one") << QPoint(1, 0) << QRect() << start.translated(1, 0);
    // 5 - 10 would be -5, so the top stops at 0.
    QTest::newRow("up by ten stops at 0") << QPoint(0, -10) << QRect() << QRect(100, 0, 1920, 1080);
    // The right is 2019, so a step of 10 would reach 2029. The limit ends at 2024, allowing only 5
    // (x 105).
    QTest::newRow("right inside limit") << QPoint(10, 0) << R(0, 0, 2024, 2159) << QRect(105, 5, 1920, 1080);
    // 100 - 10 = 90 is left of the limit's 95, so the left stops at 95.
    QTest::newRow("left inside limit") << QPoint(-10, 0) << R(95, 0, 3839, 2159) << QRect(95, 5, 1920, 1080);
}

void TestLayoutGeometry::nudge()
{
    QFETCH(QPoint, step);
    QFETCH(QRect, limit);
    QFETCH(QRect, rect);
    // Every row nudges the same start rectangle. The last argument is the same large rectangle in
    // each row, and no row reaches it.
    QCOMPARE(NudgeRect(QRect(100, 5, 1920, 1080), step, limit, QRect(0, 0, 80000, 80000)), rect);
}

void TestLayoutGeometry::captions_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("bLR");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    // Layer and input are counted from 0 but shown from 1. "Input" is followed by two spaces, then
    // the number and the type.
    QTest::newRow("port") << 0 << 2 << 0 << false << "HDMI"
                          << "Layer 1: Input  3 HDMI";
    QTest::newRow("port 0-3 ignores bLR") << 1 << 3 << 1 << true << "DP"
                                          << "Layer 2: Input  4 DP";
    QTest::newRow("port 5 whole") << 2 << 4 << 0 << false << "DP"
                                  << "Layer 3: Input  5 DP";
    // With bLR set, inputs 4 and 5 show the type with -L or -R instead of a number. Inputs 0 to 3
    // ignore bLR, as the previous rows show.
    QTest::newRow("port 6 right half") << 3 << 5 << 1 << true << "DP"
                                       << "Layer 4: Input  DP-R";
    QTest::newRow("port 5 left half") << 0 << 4 << 0 << true << "DP"
                                      << "Layer 1: Input  DP-L";
    // Inputs 6 and 7 show as Tile 1 and Tile 2, with no type.
    QTest::newRow("tile 1") << 0 << 6 << 0 << false << ""
                            << "Layer 1: Tile  1";
    QTest::newRow("tile 2") << 1 << 7 << 0 << false << ""
                            << "Layer 2: Tile  2";
    // With an empty type, only the number follows "Input".
    QTest::newRow("unknown type") << 0 << 0 << 0 << false << ""
                                  << "Layer 1: Input  1";
}

void TestLayoutGeometry::captions()
{
    QFETCH(int, layer);
    QFETCH(int, input);
    QFETCH(int, area);
    QFETCH(bool, bLR);
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QCOMPARE(LayerCaption(layer, input, area, bLR, type), caption);
    // Outputs are shown from 1 with no space. This check repeats in every row, whatever the row's
    // data.
    QCOMPARE(OutputCaption(2), QStringLiteral("Output3"));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the run needs no display. The .moc include
// that follows supplies the meta-object for a Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestLayoutGeometry)
#include "tst_layoutgeometry.moc"
