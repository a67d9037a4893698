// TitleBar: placement in its window, captions and icons, the buttons, and
// dragging its window, including a maximised one.

#include "ResourcePaths.h"
#include "TitleBar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // Moves carry no button of their own and report only the held buttons. Press and release use
    // the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global point is computed from the widget's current screen place. The event goes straight
    // to the widget, with no window system in between.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the bar at a point and moves the pointer by delta in global terms.
void dragBar(TitleBar *bar, const QPoint &grab, const QPoint &delta)
{
    const QPoint globalGrab = bar->mapToGlobal(grab);
    sendMouse(bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    const QPoint target = globalGrab + delta;
    sendMouse(bar, QEvent::MouseMove, bar->mapFromGlobal(target), Qt::LeftButton);
    // Letting the move take effect first means the release below is mapped from the window's new
    // place, so it lands on the same screen point as the move.
    QCoreApplication::processEvents();
    sendMouse(bar, QEvent::MouseButtonRelease, bar->mapFromGlobal(target), Qt::NoButton);
}

QImage iconImage(const QPushButton *button)
{
    // Both sides are rendered at 20x20 and converted to ARGB32, so the comparisons match pixels in
    // one format.
    return button->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const char *path)
{
    return QPixmap(QString::fromLatin1(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A 500x300 frameless window at 100,100, with a TitleBar made as its child. The window owns the
// bar and deletes it.
struct FramelessWindow {
    QWidget window;
    TitleBar *bar;
    FramelessWindow()
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 500, 300);
        bar = new TitleBar(&window);
    }
};

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT
private slots:
    void sitsAtTheTopOfItsWindow();
    void captionsAndIcons();
    void buttonModes_data();
    void buttonModes();
    void maximiseButtonToggles();
    void dragMovesTheWindow();
    void notMovableStaysPut();
    void dragOfMaximisedWindowRestoresItFirst();
};

void TestTitleBar::sitsAtTheTopOfItsWindow()
{
    FramelessWindow w;
    w.window.show();
    // Geometry is read only after exposure, once the layout has placed the bar.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCOMPARE(w.bar->height(), TitleBar::kBarHeight);
    QCOMPARE(w.bar->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w.bar->width(), w.window.width());
    // A plain window with no layout of its own is expected to get a QVBoxLayout with the bar as
    // its first item.
    auto *column = qobject_cast<QVBoxLayout *>(w.window.layout());
    QVERIFY(column);
    QCOMPARE(column->itemAt(0)->widget(), w.bar);

    // A window with a column of its own gets the bar on top of it.
    QWidget withLayout;
    // Here the layout exists before the bar, so the bar must be inserted ahead of the label rather
    // than appended.
    auto *existing = new QVBoxLayout(&withLayout);
    auto *content = new QLabel(QStringLiteral("content"));
    existing->addWidget(content);
    auto *bar = new TitleBar(&withLayout);
    QCOMPARE(existing->itemAt(0)->widget(), bar);
    QCOMPARE(existing->itemAt(1)->widget(), content);

    // A main window keeps its layout; the bar only lies across its top.
    QMainWindow main;
    main.resize(640, 480);
    auto *mainBar = new TitleBar(&main);
    QCOMPARE(mainBar->parentWidget(), &main);
    QCOMPARE(mainBar->size(), QSize(640, TitleBar::kBarHeight));
}

void TestTitleBar::captionsAndIcons()
{
    FramelessWindow w;
    // Caption indices 0 to 3 are kept, while 4 and -1 are dropped. A slot never set reads as a
    // null QString.
    w.bar->SetTitleText(0, QStringLiteral("LED-ZQ770"));
    w.bar->SetTitleText(3, QStringLiteral("Mosaic Mode: DVI"));
    w.bar->SetTitleText(4, QStringLiteral("ignored"));
    w.bar->SetTitleText(-1, QStringLiteral("ignored"));
    QCOMPARE(w.bar->TitleText(0), QStringLiteral("LED-ZQ770"));
    QCOMPARE(w.bar->TitleText(3), QStringLiteral("Mosaic Mode: DVI"));
    QCOMPARE(w.bar->TitleText(1), QString());

    w.bar->SetTitleIcon(QString::fromLatin1(zq::res::kAppIcon));
    QVERIFY(!w.bar->IconLabel()->pixmap(Qt::ReturnByValue).isNull());

    w.bar->SetStatusIcon(2, QString::fromLatin1(zq::res::kNetError));
    QVERIFY(!w.bar->StatusLabel(2)->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(w.bar->StatusLabel(2)->size(), QSize(TitleBar::kIconSize, TitleBar::kIconSize));
    // An empty path clears the pixmap instead of loading one.
    w.bar->SetStatusIcon(2, QString());
    QVERIFY(w.bar->StatusLabel(2)->pixmap(Qt::ReturnByValue).isNull());
    w.bar->SetStatusIcon(3, QString::fromLatin1(zq::res::kNetError));
    // StatusLabel(3) is null, so setting an icon there must do nothing.
    QVERIFY(!w.bar->StatusLabel(3));
}

void TestTitleBar::buttonModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("maximize");
    QTest::addColumn<bool>("close");

    // Each row lists which buttons remain. Mode 7 matches no named mode and is expected to keep
    // all three.
    QTest::newRow("no maximize") << int(TitleBar::RemoveMaximize) << true << false << true;
    QTest::newRow("no minimize") << int(TitleBar::RemoveMinimize) << false << true << true;
    QTest::newRow("no close") << int(TitleBar::RemoveClose) << true << true << false;
    QTest::newRow("close only") << int(TitleBar::RemoveMinimizeAndMaximize) << false << false << true;
    QTest::newRow("unknown mode") << 7 << true << true << true;
}

void TestTitleBar::buttonModes()
{
    QFETCH(int, mode);
    QFETCH(bool, minimize);
    QFETCH(bool, maximize);
    QFETCH(bool, close);

    FramelessWindow w;
    w.bar->SetButtonMode(mode);
    QCOMPARE(bool(w.bar->MinimizeButton()), minimize);
    QCOMPARE(bool(w.bar->MaximizeButton()), maximize);
    QCOMPARE(bool(w.bar->CloseButton()), close);
    // The lookup by object name checks the child tree itself, so a removed button must be gone,
    // not merely hidden.
    QCOMPARE(bool(w.bar->findChild<QPushButton *>(QStringLiteral("TitleMaxButton"))), maximize);
    // Removing twice is harmless.
    w.bar->SetButtonMode(mode);
}

void TestTitleBar::maximiseButtonToggles()
{
    FramelessWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QPushButton *max = w.bar->MaximizeButton();
    QCOMPARE(iconImage(max), resourceImage(zq::res::kMaximizeWindow));

    max->click();
    QVERIFY(max->isChecked());
    // The window state changes are polled with QTRY, since the window system may apply them later.
    // The checked state and the icon must change along with them.
    QTRY_VERIFY(w.window.isMaximized());
    QCOMPARE(iconImage(max), resourceImage(zq::res::kRestoreWindow));

    max->click();
    QVERIFY(!max->isChecked());
    QTRY_VERIFY(!w.window.isMaximized());
    QCOMPARE(iconImage(max), resourceImage(zq::res::kMaximizeWindow));

    w.bar->CloseButton()->click();
    // Close must hide the window.
    QVERIFY(!w.window.isVisible());
}

void TestTitleBar::dragMovesTheWindow()
{
    FramelessWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QPoint start = w.window.pos();
    // HasMoved starts false and turns true only after a drag has moved the window.
    QVERIFY(!w.bar->HasMoved());
    dragBar(w.bar, QPoint(60, 10), QPoint(40, 25));
    // The window is expected to move by exactly the pointer's delta, 40,25.
    QTRY_COMPARE(w.window.pos(), start + QPoint(40, 25));
    QVERIFY(w.bar->HasMoved());

    // Moving the pointer after the release leaves the window alone.
    sendMouse(w.bar, QEvent::MouseMove, QPoint(100, 10), Qt::NoButton);
    // The wait lets any queued move run before the position is checked.
    QTest::qWait(20);
    QCOMPARE(w.window.pos(), start + QPoint(40, 25));
}

void TestTitleBar::notMovableStaysPut()
{
    FramelessWindow w;
    // Movability is turned off before the window is shown; the same drag must then leave the
    // position and HasMoved unchanged.
    w.bar->SetMovable(false);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QPoint start = w.window.pos();
    dragBar(w.bar, QPoint(60, 10), QPoint(40, 25));
    QTest::qWait(20);
    QCOMPARE(w.window.pos(), start);
    QVERIFY(!w.bar->HasMoved());
}

void TestTitleBar::dragOfMaximisedWindowRestoresItFirst()
{
    FramelessWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.bar->MaximizeButton()->click();
    QTRY_VERIFY(w.window.isMaximized());
    // The width is awaited separately, since the maximised state can be reported before the larger
    // size arrives.
    QTRY_VERIFY(w.window.width() > 500);
    const int maximisedWidth = w.window.width();

    // Grab the bar far to the right, beyond the restored width.
    const QPoint grab(maximisedWidth - 100, 10);
    // The target is computed from the maximised geometry before the drag changes it.
    const QPoint globalTarget = w.bar->mapToGlobal(grab) + QPoint(20, 40);
    dragBar(w.bar, grab, QPoint(20, 40));

    QTRY_VERIFY(!w.window.isMaximized());
    // After the restore the window must have its original 500x300 size, and the maximise button
    // must fall back to unchecked with the maximise icon.
    QTRY_COMPARE(w.window.size(), QSize(500, 300));
    QVERIFY(!w.bar->MaximizeButton()->isChecked());
    QCOMPARE(iconImage(w.bar->MaximizeButton()), resourceImage(zq::res::kMaximizeWindow));
    // The pointer still holds the restored bar.
    const QRect barOnScreen(w.window.pos(), QSize(w.window.width(), TitleBar::kBarHeight));
    // The window is frameless, so its position is where the bar starts. The bar rectangle must
    // contain the pointer, which means the restored window was placed under the grab point.
    QVERIFY2(barOnScreen.contains(globalTarget),
             qPrintable(QStringLiteral("pointer %1,%2 outside bar at %3,%4")
                            .arg(globalTarget.x())
                            .arg(globalTarget.y())
                            .arg(w.window.x())
                            .arg(w.window.y())));
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
