// ResizeShowComponent: scales between the preview and the source, grab
// regions, and drags that stay inside the preview and above the minimum size.

#include "ResizeShowComponent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A 192 x 108 preview of a 1920 x 1080 source: ten source units per pixel.
struct Preview {
    // The preview area, 192 x 108 pixels.
    QWidget area;
    // Child of area, so it is deleted with the Preview.
    ResizeShowComponent *component;

    Preview()
    {
        area.resize(192, 108);
        component = new ResizeShowComponent(&area);
        // Corners are inclusive: 0..1919 is 1920 units, and 1920 / 192 gives 10 units per pixel.
        component->SetRealRange(0, 0, 1919, 1079);
    }
};

// Presses and releases name LeftButton as the button that changed, and moves name none; buttons is
// the held state after the event.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags from a point of the component by delta in steps; the positions stay
// relative to where the component was at the press, as a real pointer's do.
void drag(ResizeShowComponent *c, const QPoint &from, const QPoint &delta)
{
    // The global start is fixed before the press. The component moves under the pointer, so each
    // step's local position is mapped back from global in the component's current place.
    const QPoint globalStart = c->mapToGlobal(from);
    sendMouse(c, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        // QPoint division rounds, so a delta of 30 over four steps goes 8, 15, 23, 30.
        const QPoint global = globalStart + delta * step / 4;
        sendMouse(c, QEvent::MouseMove, c->mapFromGlobal(global), Qt::LeftButton);
    }
    // Released at the final point with no button held.
    sendMouse(c, QEvent::MouseButtonRelease, c->mapFromGlobal(globalStart + delta), Qt::NoButton);
}

} // namespace

Q_DECLARE_METATYPE(QRect)

class TestResizeShowComponent : public QObject
{
    Q_OBJECT
private slots:
    void scalesFollowRangeAndPreview();
    void minimumRealSizeSetsMinimumWidgetSize();
    void regionAt_data();
    void regionAt();
    void dragRect_data();
    void dragRect();
    void moveReportsWhileDraggingAndAtRelease();
    void clickWithoutMoveReportsNothing();
    void cornerDragStaysInsidePreview();
    void shrinkStopsAtMinimumSize();
    void cursorsFollowTheGrabRegion();
};

void TestResizeShowComponent::scalesFollowRangeAndPreview()
{
    Preview p;
    // 1920 units over 192 pixels is 10 per pixel on both axes.
    QCOMPARE(p.component->ScaleX(), 10.0);
    QCOMPARE(p.component->ScaleY(), 10.0);

    // Inclusive corners: 100..1099 is 1000 units, which is 100 pixels at x 10; 200..799 is 600
    // units, which is 60 pixels at y 20.
    p.component->SetRealRect(100, 200, 1099, 799);
    QCOMPARE(p.component->geometry(), QRect(10, 20, 100, 60));
    QCOMPARE(p.component->RealRect(), QRect(QPoint(100, 200), QPoint(1099, 799)));

    // Uneven scales: a 3840 x 2160 source in a 200 x 150 preview.
    p.area.resize(200, 150);
    p.component->SetRealRange(0, 0, 3839, 2159);
    // 3840 / 200 = 19.2 and 2160 / 150 = 14.4.
    QCOMPARE(p.component->ScaleX(), 19.2);
    QCOMPARE(p.component->ScaleY(), 14.4);
    p.component->SetRealRect(960, 540, 2879, 1619);
    // 960 / 19.2 = 50; 540 / 14.4 = 37.5 gives 37; 1920 / 19.2 = 100; 1080 / 14.4 = 75.
    QCOMPARE(p.component->geometry(), QRect(50, 37, 100, 75));
    // Widget back to source units rounds to the nearest unit.
    QCOMPARE(p.component->RealRectFor(QRect(50, 37, 100, 75)), QRect(960, 533, 1920, 1080));
}

void TestResizeShowComponent::minimumRealSizeSetsMinimumWidgetSize()
{
    Preview p;
    p.component->SetMinRealSize(322.5f, 240.0f);
    // The source minimum is kept as whole units (322.5 gives 322), while the widget minimum keeps
    // the fraction: 322.5 / 10 = 32.25.
    QCOMPARE(p.component->MinRealSize(), QSize(322, 240));
    QCOMPARE(p.component->MinWidgetSize(), QSizeF(32.25, 24.0));
    // Source sizes never report below the minimum, however small the widget.
    QCOMPARE(p.component->RealRectFor(QRect(0, 0, 5, 5)).size(), QSize(322, 240));
}

void TestResizeShowComponent::regionAt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("region");

    const QSize s(100, 60);
    QTest::newRow("top-left") << s << QPoint(0, 0) << int(ResizeShowComponent::TopLeft);
    QTest::newRow("top-left band end") << s << QPoint(4, 4) << int(ResizeShowComponent::TopLeft);
    QTest::newRow("bottom-left") << s << QPoint(2, 57) << int(ResizeShowComponent::BottomLeft);
    QTest::newRow("top-right") << s << QPoint(97, 1) << int(ResizeShowComponent::TopRight);
    QTest::newRow("bottom-right") << s << QPoint(99, 59) << int(ResizeShowComponent::BottomRight);
    QTest::newRow("left") << s << QPoint(0, 30) << int(ResizeShowComponent::Left);
    QTest::newRow("top") << s << QPoint(50, 4) << int(ResizeShowComponent::Top);
    QTest::newRow("right") << s << QPoint(95, 30) << int(ResizeShowComponent::Right);
    QTest::newRow("bottom") << s << QPoint(50, 55) << int(ResizeShowComponent::Bottom);
    QTest::newRow("interior past the bands") << s << QPoint(5, 5) << int(ResizeShowComponent::Interior);
    QTest::newRow("interior") << s << QPoint(50, 30) << int(ResizeShowComponent::Interior);
    QTest::newRow("outside") << s << QPoint(100, 30) << int(ResizeShowComponent::NoRegion);
    QTest::newRow("negative") << s << QPoint(-1, 30) << int(ResizeShowComponent::NoRegion);
    // A component at its 10 x 10 minimum still has an interior to move it by.
    QTest::newRow("small, centre") << QSize(10, 10) << QPoint(5, 5) << int(ResizeShowComponent::Interior);
    QTest::newRow("small, corner") << QSize(10, 10) << QPoint(0, 0) << int(ResizeShowComponent::TopLeft);
}

// RegionAt is static and depends only on the size and the point.
void TestResizeShowComponent::regionAt()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    QFETCH(int, region);
    QCOMPARE(ResizeShowComponent::RegionAt(size, pos), region);
}

void TestResizeShowComponent::dragRect_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    // Start (20, 20) 50 x 40 in a 192 x 108 area, minimum 10 x 10.
    using R = ResizeShowComponent;
    QTest::newRow("move") << int(R::Interior) << QPoint(15, -5) << QRect(35, 15, 50, 40);
    QTest::newRow("move past left and top") << int(R::Interior) << QPoint(-50, -50) << QRect(0, 0, 50, 40);
    QTest::newRow("move past right and bottom")
        << int(R::Interior) << QPoint(500, 500) << QRect(142, 68, 50, 40);
    QTest::newRow("left edge out") << int(R::Left) << QPoint(-8, 99) << QRect(12, 20, 58, 40);
    QTest::newRow("left edge past the preview") << int(R::Left) << QPoint(-30, 0) << QRect(0, 20, 70, 40);
    QTest::newRow("left edge to the minimum") << int(R::Left) << QPoint(100, 0) << QRect(60, 20, 10, 40);
    QTest::newRow("top edge past the preview") << int(R::Top) << QPoint(0, -40) << QRect(20, 0, 50, 60);
    QTest::newRow("right edge") << int(R::Right) << QPoint(30, 7) << QRect(20, 20, 80, 40);
    QTest::newRow("right edge past the preview") << int(R::Right) << QPoint(400, 0) << QRect(20, 20, 172, 40);
    QTest::newRow("right edge to the minimum") << int(R::Right) << QPoint(-100, 0) << QRect(20, 20, 10, 40);
    QTest::newRow("bottom edge past the preview")
        << int(R::Bottom) << QPoint(0, 400) << QRect(20, 20, 50, 88);
    QTest::newRow("bottom edge to the minimum") << int(R::Bottom) << QPoint(0, -60) << QRect(20, 20, 50, 10);
    QTest::newRow("top-left corner") << int(R::TopLeft) << QPoint(-5, -6) << QRect(15, 14, 55, 46);
    QTest::newRow("bottom-left corner") << int(R::BottomLeft) << QPoint(5, 6) << QRect(25, 20, 45, 46);
    // A top-right corner grows the width by dx (50 to 55) and moves the top down by dy (20 to 26,
    // height 40 to 34).
    QTest::newRow("top-right corner") << int(R::TopRight) << QPoint(5, 6) << QRect(20, 26, 55, 34);
    QTest::newRow("bottom-right corner out")
        << int(R::BottomRight) << QPoint(300, 300) << QRect(20, 20, 172, 88);
}

void TestResizeShowComponent::dragRect()
{
    QFETCH(int, region);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    // DragRect is static: start rectangle, region, delta, area size and minimum widget size.
    const QRect got =
        ResizeShowComponent::DragRect(QRect(20, 20, 50, 40), region, delta, QSize(192, 108), QSize(10, 10));
    QCOMPARE(got, expected);
    // Every result must also lie inside the preview.
    QVERIFY(QRect(0, 0, 192, 108).contains(got));
}

void TestResizeShowComponent::moveReportsWhileDraggingAndAtRelease()
{
    Preview p;
    // 200..699 and 200..599 are 500 x 400 units, which is 50 x 40 pixels at (20, 20).
    p.component->SetRealRect(200, 200, 699, 599);
    QCOMPARE(p.component->geometry(), QRect(20, 20, 50, 40));
    QSignalSpy spy(p.component, &ResizeShowComponent::SigRealSize);

    // The press at (25, 20) is in the interior, so the drag moves the rectangle by (30, 10).
    drag(p.component, QPoint(25, 20), QPoint(30, 10));
    QCOMPARE(p.component->geometry(), QRect(50, 30, 50, 40));
    // Four move reports carry false as their second argument; the release report carries true.
    QCOMPARE(spy.count(), 5);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(spy.at(i).at(1).toBool(), false);
    QCOMPARE(spy.at(4).at(1).toBool(), true);
    // Pixels (50, 30) 50 x 40 times 10; the reported rectangle is in position-and-size form.
    QCOMPARE(spy.at(4).at(0).toRect(), QRect(500, 300, 500, 400));
    QCOMPARE(p.component->RealRect(), QRect(500, 300, 500, 400));
    // The grab region is cleared at release.
    QCOMPARE(p.component->CurrentRegion(), int(ResizeShowComponent::NoRegion));

    // Moves without a press report nothing.
    spy.clear();
    sendMouse(p.component, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton);
    QCOMPARE(spy.count(), 0);
}

void TestResizeShowComponent::clickWithoutMoveReportsNothing()
{
    // 1234 is off the 10-unit grid of the preview: recomputing it from
    // widget pixels would give 1230.
    Preview p;
    // 1234..1733 is 500 units wide; the widget left is 123 pixels.
    p.component->SetRealRect(1234, 205, 1733, 604);
    const QRect before = p.component->RealRect();
    QSignalSpy spy(p.component, &ResizeShowComponent::SigRealSize);

    sendMouse(p.component, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    sendMouse(p.component, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::NoButton);
    // Press and release at one point send no report and keep 1234, not a value recomputed from
    // pixels.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(p.component->RealRect(), before);

    // A drag that comes back to its start sends nothing either; its last
    // report puts the watchers back on the rectangle they had.
    ResizeShowComponent *c = p.component;
    const QPoint g = c->mapToGlobal(QPoint(20, 20));
    sendMouse(c, QEvent::MouseButtonPress, c->mapFromGlobal(g), Qt::LeftButton);
    sendMouse(c, QEvent::MouseMove, c->mapFromGlobal(g + QPoint(10, 0)), Qt::LeftButton);
    // During a drag the source value comes from pixels: 123 + 10 = 133 pixels, which gives 1330.
    QCOMPARE(c->RealRect().left(), 1330);
    sendMouse(c, QEvent::MouseMove, c->mapFromGlobal(g), Qt::LeftButton);
    sendMouse(c, QEvent::MouseButtonRelease, c->mapFromGlobal(g), Qt::NoButton);
    // The net delta is zero, so the stored 1234 comes back instead of 1230.
    QCOMPARE(c->RealRect(), before);
    QVERIFY(spy.count() >= 1);
    for (const QList<QVariant> &report : spy)
        QCOMPARE(report.at(1).toBool(), false);
    QCOMPARE(spy.last().at(0).toRect(), before);
}

void TestResizeShowComponent::cornerDragStaysInsidePreview()
{
    Preview p;
    // Source 1000..1499 by 500..899 is widget (100, 50), 50 x 40.
    p.component->SetRealRect(1000, 500, 1499, 899);
    QSignalSpy spy(p.component, &ResizeShowComponent::SigRealSize);
    const QSize size = p.component->size();
    // Grabs the bottom-right pixel, (49, 39), which is in the BottomRight band.
    drag(p.component, QPoint(size.width() - 1, size.height() - 1), QPoint(400, 400));

    // Clamped to the preview: 192 - 100 = 92 and 108 - 50 = 58.
    QCOMPARE(p.component->geometry(), QRect(100, 50, 92, 58));
    const QRect real = spy.last().at(0).toRect();
    // 92 x 10 = 920 and 58 x 10 = 580.
    QCOMPARE(real, QRect(1000, 500, 920, 580));
    QVERIFY(p.component->RealRange().contains(real));
}

void TestResizeShowComponent::shrinkStopsAtMinimumSize()
{
    Preview p;
    // 320 x 240 units is a 32 x 24 pixel minimum.
    p.component->SetMinRealSize(320, 240);
    // A 100 x 100 pixel rectangle at the origin.
    p.component->SetRealRect(0, 0, 999, 999);
    QSignalSpy spy(p.component, &ResizeShowComponent::SigRealSize);
    drag(p.component, QPoint(0, 0), QPoint(300, 300));

    // The top-left grab shrinks the rectangle toward its fixed bottom-right (100, 100): 100 - 32 =
    // 68 and 100 - 24 = 76.
    QCOMPARE(p.component->geometry(), QRect(68, 76, 32, 24));
    QCOMPARE(spy.last().at(0).toRect().size(), QSize(320, 240));
}

void TestResizeShowComponent::cursorsFollowTheGrabRegion()
{
    // The interior moves the rectangle: the drag-move cursor, not a size cursor.
    const struct {
        QPoint pos;
        Qt::CursorShape shape;
    } cases[] = {
        {QPoint(50, 30), Qt::DragMoveCursor}, {QPoint(1, 1), Qt::SizeFDiagCursor},
        {QPoint(98, 1), Qt::SizeBDiagCursor}, {QPoint(1, 30), Qt::SizeHorCursor},
        {QPoint(50, 58), Qt::SizeVerCursor},
    };
    // A fresh Preview per case, so each press starts on an ungrabbed component.
    for (const auto &c : cases) {
        Preview p;
        p.component->SetRealRect(100, 200, 1099, 799); // 100 x 60 widget pixels
        sendMouse(p.component, QEvent::MouseButtonPress, c.pos, Qt::LeftButton);
        // The cursor is chosen at the press from the grab region: the top-left and top-right
        // corners, the left band and the bottom band in turn.
        QCOMPARE(p.component->cursor().shape(), c.shape);
        sendMouse(p.component, QEvent::MouseButtonRelease, c.pos, Qt::NoButton);
        // Release puts the arrow back whatever the region was.
        QCOMPARE(p.component->cursor().shape(), Qt::ArrowCursor);
    }
}

QTEST_MAIN(TestResizeShowComponent)
#include "tst_resizeshowcomponent.moc"
