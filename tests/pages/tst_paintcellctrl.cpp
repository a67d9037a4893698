// The layout canvas driven by mouse, keyboard and drops on the offscreen
// platform: what it signals (in device pixels) and when, and what it does with
// the page's rectangles while the operator holds a cell.

#include "PaintCellCtrl.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace zq::layout;

Q_DECLARE_METATYPE(QRect)

namespace {

QRect R(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void Mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
           Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags a cell from a point of it by `delta` (canvas pixels) in `steps`.
void Drag(PicVideoCell *cell, const QPoint &from, const QPoint &delta, int steps = 4, bool release = true)
{
    QWidget *canvas = cell->parentWidget();
    const QPoint start = cell->mapTo(canvas, from);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = canvas->mapToGlobal(start + delta * i / steps);
        Mouse(cell, QEvent::MouseMove, cell->mapFromGlobal(at), Qt::LeftButton);
    }
    if (release) {
        const QPoint at = canvas->mapToGlobal(start + delta);
        Mouse(cell, QEvent::MouseButtonRelease, cell->mapFromGlobal(at), Qt::NoButton);
    }
}

QByteArray Info(int input, int area, bool bLR, int type)
{
    QByteArray b(20, '\0');
    auto *p = reinterpret_cast<uchar *>(b.data());
    qToLittleEndian<qint32>(input, p);
    qToLittleEndian<qint32>(area, p + 8);
    p[12] = bLR ? 1 : 0;
    qToLittleEndian<qint32>(type, p + 16);
    return b;
}

bool Drop(PaintCellCtrl &canvas, const QPoint &pos, const QByteArray &info, const QString &format = "INFO")
{
    QMimeData mime;
    mime.setData(format, info);
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &drop);
    return drop.isAccepted();
}

// A canvas in its output view with two full-HD outputs side by side.
struct Canvas {
    QWidget window;
    PaintCellCtrl *canvas;
    Canvas()
    {
        window.resize(1200, 800);
        canvas = new PaintCellCtrl(&window);
        canvas->resize(1200, 800);
        canvas->SetOutputCell(R(0, 0, 1919, 1079), 0, true);
        canvas->SetOutputCell(R(1920, 0, 3839, 1079), 1, true);
        canvas->SetOutputCell(QRect(), 2, false);
        canvas->SetOutputCell(QRect(), 3, false);
        canvas->EnterOutputView();
        canvas->HideLayerCells();
        window.show();
    }
    PicVideoCell *out(int i) { return canvas->OutputCell(i); }
    PicVideoCell *layer(int i) { return canvas->LayerCell(i); }
    void layerView()
    {
        canvas->EnterLayerView();
        canvas->ShowLayerCells();
    }
};

} // namespace

class TestPaintCellCtrl : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void dragReportsOnceAtRelease();
    void releaseWithoutMoveReportsNothing();
    void dragSnapsToNeighbourExactly();
    void closeButtonOnlySwitchesOff();
    void reportDuringDragWaitsForRelease();
    void doubleClickFitsAndRestores();
    void dropOpensLayer();
    void dropRefusedWhenFullOrForeign();
    void dropOfUnknownInputOpensNothing_data();
    void dropOfUnknownInputOpensNothing();
    void lostReleaseDoesNotFreezeCanvas_data();
    void lostReleaseDoesNotFreezeCanvas();
    void nudgeReportsItsOwnOutput();
    void layerViewRepaintsOutputFrames();
    void arrowKeysNudgeAndReportOnceAfterBurst();
    void scaleKeepsDeviceRectangles();
    void layerCellSignals();
    void interiorShowsDragMoveCursor();
};

void TestPaintCellCtrl::construction()
{
    PaintCellCtrl canvas;
    QCOMPARE(canvas.OutputCount(), 4);
    QCOMPARE(canvas.LayerCount(), 4);
    QCOMPARE(canvas.OutputCell(2)->RealRect(), R(160, 800, 2079, 1879));
    QCOMPARE(canvas.OutputCell(3)->Caption(), QStringLiteral("Output4"));
    QVERIFY(canvas.OutputCell(0)->IsSelected());
    QVERIFY(!canvas.OutputCell(1)->IsSelected());
    QCOMPARE(canvas.LayerCell(0)->RealRect(), R(0, 0, 1919, 1079));
    QCOMPARE(canvas.Sx(), 8.0);
}

void TestPaintCellCtrl::dragReportsOnceAtRelease()
{
    Canvas c;
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    QSignalSpy clicked(c.canvas, &PaintCellCtrl::SigClickOutputCell);
    Drag(c.out(1), QPoint(100, 60), QPoint(40, 20));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 1);
    QCOMPARE(moved.at(0).at(1).toRect(), R(2240, 160, 4159, 1239));
    QCOMPARE(c.out(1)->RealRect(), R(2240, 160, 4159, 1239));
    QCOMPARE(c.out(1)->geometry(), QRect(280, 20, 240, 135));
    QVERIFY(c.out(1)->IsSelected());
    QVERIFY(!c.out(0)->IsSelected());
    QCOMPARE(c.out(1)->SnapEdge(), int(SnapNone));

    // The left edge dragged past the right stops 2 pixels short of it.
    moved.clear();
    Drag(c.out(1), QPoint(2, 60), QPoint(600, 0));
    QCOMPARE(c.out(1)->geometry().width(), 2);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(1).toRect().right(), 4159);
}

void TestPaintCellCtrl::releaseWithoutMoveReportsNothing()
{
    Canvas c;
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    Drag(c.out(0), QPoint(100, 60), QPoint(0, 0), 2);
    QCOMPARE(moved.count(), 0);
    // A right press selects nothing and starts no drag.
    QSignalSpy clicked(c.canvas, &PaintCellCtrl::SigClickOutputCell);
    Mouse(c.out(1), QEvent::MouseButtonPress, QPoint(100, 60), Qt::RightButton, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!c.canvas->IsDragging());
}

void TestPaintCellCtrl::dragSnapsToNeighbourExactly()
{
    Canvas c;
    c.canvas->SetScale(7.3, 7.3);
    c.canvas->SetOutputCell(R(2100, 0, 4019, 1079), 1, true);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    const int gap = c.out(1)->geometry().left() - (c.out(0)->geometry().right() + 1);
    QVERIFY(gap > 6);
    Drag(c.out(1), QPoint(100, 60), QPoint(-(gap - 3), 0), 1, false);
    QCOMPARE(c.out(1)->SnapEdge(), int(SnapLeft));
    Mouse(c.out(1), QEvent::MouseButtonRelease, QPoint(100, 60), Qt::NoButton);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(1).toRect(), R(1920, 0, 3839, 1079));
    QCOMPARE(c.out(1)->SnapEdge(), int(SnapNone));
}

void TestPaintCellCtrl::closeButtonOnlySwitchesOff()
{
    Canvas c;
    QSignalSpy onOff(c.canvas, &PaintCellCtrl::SigOutputCellOnOff);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    QSignalSpy clicked(c.canvas, &PaintCellCtrl::SigClickOutputCell);
    QTest::mouseClick(c.out(1)->CloseButton(), Qt::LeftButton);
    QCOMPARE(onOff.count(), 1);
    QCOMPARE(onOff.at(0).at(0).toInt(), 1);
    QCOMPARE(onOff.at(0).at(1).toBool(), false);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!c.out(1)->IsOn());
    QVERIFY(!c.out(1)->isVisible());
}

void TestPaintCellCtrl::reportDuringDragWaitsForRelease()
{
    Canvas c;
    QSignalSpy clicked(c.canvas, &PaintCellCtrl::SigClickOutputCell);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);

    // A report for the held cell, and one for another cell that would select
    // it (and so move the panel to another record) mid-drag.
    Drag(c.out(1), QPoint(100, 60), QPoint(40, 0), 2, false);
    const QRect held = c.out(1)->RealRect();
    c.canvas->SetOutputCell(R(1920, 0, 3839, 1079), 1, true);
    c.canvas->SetOutputCell(R(0, 0, 1279, 719), 0, true);
    QCOMPARE(c.out(1)->RealRect(), held);
    QCOMPARE(c.out(0)->RealRect(), R(0, 0, 1919, 1079));
    QVERIFY(c.out(1)->IsSelected());
    QCOMPARE(clicked.count(), 1);

    Mouse(c.out(1), QEvent::MouseButtonRelease, QPoint(100, 60), Qt::NoButton);
    // The drag leaves first, for the record that was current while dragging;
    // then the reports apply, the held cell keeping the rectangle just sent.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(1).toRect(), held);
    QCOMPARE(c.out(1)->RealRect(), held);
    QCOMPARE(c.out(0)->RealRect(), R(0, 0, 1279, 719));
    QCOMPARE(clicked.count(), 3);

    // Held without moving: the report is applied at the release, not lost.
    Drag(c.out(1), QPoint(100, 60), QPoint(0, 0), 1, false);
    c.canvas->SetOutputRect(1, R(1920, 0, 3839, 1079));
    QCOMPARE(c.out(1)->RealRect(), held);
    Mouse(c.out(1), QEvent::MouseButtonRelease, QPoint(100, 60), Qt::NoButton);
    QCOMPARE(c.out(1)->RealRect(), R(1920, 0, 3839, 1079));
}

void TestPaintCellCtrl::doubleClickFitsAndRestores()
{
    Canvas c;
    c.layerView();
    c.canvas->SetLayerCell(R(800, 400, 2399, 799), 0, true, 0, 0, false, 2, false);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveLayerCell);
    QTest::mouseDClick(c.layer(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    QCOMPARE(c.layer(0)->RealRect(), R(0, 0, 3839, 1079));
    QTest::mouseDClick(c.layer(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    QCOMPARE(c.layer(0)->RealRect(), R(800, 400, 2399, 799));
    QCOMPARE(moved.count(), 2);

    // A logo layer keeps its size.
    c.canvas->SetLayerSizeLocked(0, true);
    QTest::mouseDClick(c.layer(0), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    QCOMPARE(c.layer(0)->RealRect(), R(800, 400, 2399, 799));
    QCOMPARE(moved.count(), 2);
}

void TestPaintCellCtrl::dropOpensLayer()
{
    Canvas c;
    c.layerView();
    c.canvas->SetLayerCell(QRect(), 0, false, 0, 0, false, 0, false);
    c.canvas->SetLayerCell(R(0, 0, 99, 99), 1, true, 1, 0, false, 1, false);
    QSignalSpy click(c.canvas, &PaintCellCtrl::SigClickLayerCell);
    QSignalSpy input(c.canvas, &PaintCellCtrl::SigLayerInputSrcChange);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy onOff(c.canvas, &PaintCellCtrl::SigLayerCellOnOff);
    QVERIFY(Drop(*c.canvas, QPoint(10, 20), Info(5, 1, true, 4)));
    // The first layer that is off is reused.
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.at(0).at(0).toInt(), 0);
    QCOMPARE(input.at(0), (QList<QVariant>{0, 5, 1}));
    QCOMPARE(moved.at(0).at(0).toRect(), QRect(80, 160, 1920, 1080));
    QCOMPARE(onOff.at(0), (QList<QVariant>{0, true}));
    QCOMPARE(c.layer(0)->Caption(), QStringLiteral("Layer 1: Input  DP-R"));
    QVERIFY(c.layer(0)->IsSelected());
    QVERIFY(!c.layer(1)->IsSelected());

    // With a limit the layer opens half-size in its middle.
    c.canvas->SetLayerLimitRect(2, R(1920, 0, 3839, 2159));
    QVERIFY(Drop(*c.canvas, QPoint(470, 10), Info(6, 0, false, 0)));
    QCOMPARE(moved.last().at(0).toRect(), QRect(2400, 540, 960, 1080));
    QCOMPARE(c.layer(2)->Caption(), QStringLiteral("Layer 3: Tile  1"));
}

void TestPaintCellCtrl::dropRefusedWhenFullOrForeign()
{
    Canvas c;
    c.layerView();
    c.canvas->SetMaxLayerCount(3);
    for (int i = 0; i < 3; ++i)
        c.canvas->SetLayerCell(R(0, 0, 99, 99), i, true, i, 0, false, 1, false);
    c.canvas->SetLayerCell(QRect(), 3, false, 0, 0, false, 0, false);
    QSignalSpy onOff(c.canvas, &PaintCellCtrl::SigLayerCellOnOff);
    Drop(*c.canvas, QPoint(600, 500), Info(0, 0, false, 2));
    QCOMPARE(onOff.count(), 0);
    QVERIFY(!c.layer(3)->IsOn());
    c.canvas->SetMaxLayerCount(4);
    QVERIFY(!Drop(*c.canvas, QPoint(600, 500), Info(0, 0, false, 2), "text/plain"));
    QVERIFY(!Drop(*c.canvas, QPoint(600, 500), QByteArray(7, '\0')));
    QCOMPARE(onOff.count(), 0);
}

void TestPaintCellCtrl::dropOfUnknownInputOpensNothing_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("layerView");
    QTest::newRow("no such tile") << 8 << 0 << true;
    QTest::newRow("garbage input") << 0x55555555 << 0 << true;
    QTest::newRow("negative input") << -1 << 0 << true;
    QTest::newRow("no such area") << 2 << 3 << true;
    QTest::newRow("output view") << 2 << 0 << false;
}

void TestPaintCellCtrl::dropOfUnknownInputOpensNothing()
{
    QFETCH(int, input);
    QFETCH(int, area);
    QFETCH(bool, layerView);
    Canvas c;
    if (layerView)
        c.layerView();
    for (int i = 0; i < 4; ++i)
        c.canvas->SetLayerCell(QRect(), i, false, 0, 0, false, 0, false);
    QSignalSpy click(c.canvas, &PaintCellCtrl::SigClickLayerCell);
    QSignalSpy input_(c.canvas, &PaintCellCtrl::SigLayerInputSrcChange);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy onOff(c.canvas, &PaintCellCtrl::SigLayerCellOnOff);
    QVERIFY(!Drop(*c.canvas, QPoint(100, 100), Info(input, area, false, 2)));
    QCOMPARE(click.count() + input_.count() + moved.count() + onOff.count(), 0);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!c.layer(i)->IsOn());
}

void TestPaintCellCtrl::lostReleaseDoesNotFreezeCanvas_data()
{
    QTest::addColumn<bool>("pressAgain");
    QTest::newRow("next move without the button") << false;
    QTest::newRow("next press") << true;
}

void TestPaintCellCtrl::lostReleaseDoesNotFreezeCanvas()
{
    QFETCH(bool, pressAgain);
    Canvas c;
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    const QRect start = c.out(1)->RealRect();
    // The release goes to a modal window that opened mid-drag.
    Drag(c.out(1), QPoint(100, 60), QPoint(40, 0), 2, false);
    QVERIFY(c.canvas->IsDragging());
    c.canvas->SetOutputRect(0, R(0, 0, 1279, 719));
    QCOMPARE(c.out(0)->RealRect(), R(0, 0, 1919, 1079));
    if (pressAgain)
        Mouse(c.out(0), QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
    else
        Mouse(c.out(1), QEvent::MouseMove, QPoint(120, 60), Qt::NoButton);
    // The drag is over without a report of it, the cell where it began, and
    // the canvas follows the page again.
    QCOMPARE(moved.count(), 0);
    QCOMPARE(c.out(1)->RealRect(), start);
    QCOMPARE(c.out(0)->RealRect(), R(0, 0, 1279, 719));
    if (pressAgain)
        Mouse(c.out(0), QEvent::MouseButtonRelease, QPoint(30, 30), Qt::NoButton);
    QVERIFY(!c.canvas->IsDragging());
    c.canvas->SetOutputRect(1, R(1920, 100, 3839, 1179));
    QCOMPARE(c.out(1)->RealRect(), R(1920, 100, 3839, 1179));
}

void TestPaintCellCtrl::nudgeReportsItsOwnOutput()
{
    Canvas c;
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    c.canvas->On_SigSelectOpCell(1);
    c.canvas->setFocus();
    QTest::keyClick(c.canvas, Qt::Key_Right);
    // The page's cell button selects output 1 before the burst settles.
    c.canvas->On_SigSelectOpCell(0);
    QTRY_COMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 1);
    QCOMPARE(moved.at(0).at(1).toRect(), R(1921, 0, 3840, 1079));
    QCOMPARE(c.out(0)->RealRect(), R(0, 0, 1919, 1079));
}

void TestPaintCellCtrl::layerViewRepaintsOutputFrames()
{
    Canvas c;
    c.layerView();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    QTRY_VERIFY(c.canvas->isVisible());
    QApplication::processEvents();
    c.canvas->installEventFilter(&counter);
    // The outputs are hidden in the layer view: only the canvas draws their
    // frames, so a new place or a switch must paint it again.
    c.canvas->SetOutputRect(1, R(1920, 200, 3839, 1279));
    QTRY_VERIFY(counter.paints > 0);
    counter.paints = 0;
    c.canvas->SetOutputCell(QRect(), 1, false);
    QTRY_VERIFY(counter.paints > 0);
}

void TestPaintCellCtrl::arrowKeysNudgeAndReportOnceAfterBurst()
{
    Canvas c;
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveOPCell);
    c.canvas->On_SigSelectOpCell(1);
    c.canvas->setFocus();
    QTest::keyClick(c.canvas, Qt::Key_Right);
    QTest::keyClick(c.canvas, Qt::Key_Right);
    QTest::keyClick(c.canvas, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(c.canvas, Qt::Key_Left);
    QCOMPARE(c.out(1)->RealRect(), R(1921, 10, 3840, 1089));
    QCOMPARE(moved.count(), 0);
    QTRY_COMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(1).toRect(), R(1921, 10, 3840, 1089));
    // Within the same bounds as a drag: never above the origin.
    QTest::keyClick(c.canvas, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(c.canvas, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(c.out(1)->RealRect().top(), 0);
    QTRY_COMPARE(moved.count(), 2);
    // A press ends a running burst at once.
    QTest::keyClick(c.canvas, Qt::Key_Left);
    Mouse(c.out(0), QEvent::MouseButtonPress, QPoint(100, 60), Qt::LeftButton);
    QCOMPARE(moved.count(), 3);
    QCOMPARE(moved.last().at(1).toRect().left(), 1920);
}

void TestPaintCellCtrl::scaleKeepsDeviceRectangles()
{
    Canvas c;
    c.canvas->SetLayerLimitRect(0, R(0, 0, 1919, 1079));
    c.canvas->SetScale(4.0, 4.0);
    QCOMPARE(c.out(1)->RealRect(), R(1920, 0, 3839, 1079));
    QCOMPARE(c.out(1)->geometry(), QRect(480, 0, 480, 270));
    QCOMPARE(c.layer(0)->LimitRectWidget(), QRect(0, 0, 480, 270));
    QCOMPARE(c.out(1)->Sx(), 4.0);
}

void TestPaintCellCtrl::layerCellSignals()
{
    Canvas c;
    c.layerView();
    QSignalSpy click(c.canvas, &PaintCellCtrl::SigClickLayerCell);
    QSignalSpy cell(c.canvas, &PaintCellCtrl::ClickCellEvent);
    QSignalSpy moved(c.canvas, &PaintCellCtrl::SigMouseMoveLayerCell);
    QSignalSpy onOff(c.canvas, &PaintCellCtrl::SigLayerCellOnOff);
    c.canvas->SetLayerCell(R(10, 10, 1009, 509), 2, true, 4, 1, true, 4, true);
    QCOMPARE(click.count(), 1);
    QCOMPARE(cell.at(0), (QList<QVariant>{4, 1}));
    QCOMPARE(moved.at(0).at(0).toRect(), R(10, 10, 1009, 509));
    QCOMPARE(onOff.at(0), (QList<QVariant>{2, true}));
    c.canvas->SetLayerCell(QRect(), 2, false, 0, 0, false, 0, true);
    QCOMPARE(onOff.last(), (QList<QVariant>{2, false}));
    // Silent refresh: nothing about on/off or rectangles.
    c.canvas->SetLayerCell(R(10, 10, 1009, 509), 2, true, 4, 1, true, 4, false);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(onOff.count(), 2);
    // A layer beyond the last takes the next number.
    c.canvas->SetLayerCell(R(0, 0, 9, 9), 9, true, 0, 0, false, 0, false);
    QCOMPARE(c.canvas->LayerCount(), 5);
    QCOMPARE(click.last().at(0).toInt(), 4);
    // Selection by the page.
    c.canvas->On_SigSelectLayerCell(2);
    QCOMPARE(cell.last(), (QList<QVariant>{4, 1}));
    QVERIFY(c.layer(2)->IsSelected());
    c.canvas->On_ChangeInputSrcEvent(2, 6, 0, false, QString(), false);
    QCOMPARE(c.layer(2)->Caption(), QStringLiteral("Layer 3: Tile  1"));
    QSignalSpy input(c.canvas, &PaintCellCtrl::SigLayerInputSrcChange);
    c.canvas->OnChangeCellInput(1, 0, false, QStringLiteral("DVI"));
    QCOMPARE(input.at(0), (QList<QVariant>{2, 1, 0}));
    QCOMPARE(c.layer(2)->Caption(), QStringLiteral("Layer 3: Input  2 DVI"));
}

void TestPaintCellCtrl::interiorShowsDragMoveCursor()
{
    Canvas c;
    Mouse(c.out(0), QEvent::MouseMove, QPoint(100, 60), Qt::NoButton);
    QCOMPARE(c.out(0)->cursor().shape(), Qt::DragMoveCursor);
    Mouse(c.out(0), QEvent::MouseMove, QPoint(2, 60), Qt::NoButton);
    QCOMPARE(c.out(0)->cursor().shape(), Qt::SizeHorCursor);
}

QTEST_MAIN(TestPaintCellCtrl)
#include "tst_paintcellctrl.moc"
