// A processor tile on its own: its look in each state, when it tells its page
// that the chosen processor went off or on line, how heartbeats keep it on
// line, and what its check button and a click report.

#include "MachineCell.h"
#include "StyleLoader.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The tile's look is chosen by the style sheet from two states the tile sets.
struct Look {
    bool selected;
    bool online;
    // QCOMPARE on two Look values needs this operator; a Look matches only when both states are
    // equal.
    bool operator==(const Look &o) const { return selected == o.selected && online == o.online; }
};
// These are the four looks the tests expect. They are named for the states the tile sets, not for
// colours.
const Look kSelectedOnline{true, true};
const Look kSelectedOffline{true, false};
const Look kIdleOnline{false, true};
const Look kIdleOffline{false, false};

// Reads the two dynamic properties the tile sets on its "TileFrame" child. These are the
// properties the style sheet selects on, so the result says which look the sheet will pick.
Look FrameStyle(const MachineCell &cell)
{
    const QFrame *frame = cell.findChild<QFrame *>("TileFrame");
    return {frame->property("selected").toBool(), frame->property("online").toBool()};
}

// Returns the "selected" property of the four text labels in a fixed order. styles() expects all
// four to follow the selection alone, whatever the on-line state.
QList<bool> LabelStyles(const MachineCell &cell)
{
    QList<bool> styles;
    for (const char *name : {"NameLabel", "IpLabel", "EthIpLabel", "MacLabel"})
        styles << cell.findChild<QLabel *>(name)->property("selected").toBool();
    return styles;
}

// What the operator sees: the fill inside the border and the border itself.
QColor PixelOf(MachineCell &cell, const QPoint &at)
{
    // Grabs the frame as it is really painted, so the colour comes from the loaded sheet and not
    // from the properties.
    QFrame *frame = cell.findChild<QFrame *>("TileFrame");
    return frame->grab().toImage().pixelColor(at);
}

} // namespace

class TestMachineCell : public QObject
{
    Q_OBJECT
private slots:
    void startsUnselectedOffLineWithRunningHeartbeat();
    void labelsShowTheFields();
    void styles_data();
    void styles();
    void onOffLineIsReportedOnlyForTheSelectedTileOnAChange_data();
    void onOffLineIsReportedOnlyForTheSelectedTileOnAChange();
    void heartbeatWindows_data();
    void heartbeatWindows();
    void aSignOfLifeRestartsTheWindow();
    void checkButtonAndClick();
};

void TestMachineCell::startsUnselectedOffLineWithRunningHeartbeat()
{
    MachineCell cell;
    QVERIFY(!cell.IsSelected());
    QVERIFY(!cell.IsOnline());
    QVERIFY(!cell.IsShownOnline());
    // A new tile has missed no heartbeat windows yet.
    QCOMPARE(cell.MissCount(), 0);
    QCOMPARE(FrameStyle(cell), kIdleOffline);
    QVERIFY(cell.HeartbeatTimer().isActive());
    // The heartbeat window is 6000 ms. The heartbeat tests count in whole windows of this length.
    QCOMPARE(cell.HeartbeatTimer().interval(), 6000);
    QCOMPARE(cell.minimumSize(), QSize(220, 124));
    QCOMPARE(cell.maximumSize(), QSize(240, 135));
    QCOMPARE(cell.CheckButton()->size(), QSize(36, 36));
    QVERIFY(cell.CheckButton()->isCheckable());
    QVERIFY(cell.testAttribute(Qt::WA_DeleteOnClose));
    const QFont font = cell.findChild<QLabel *>("MacLabel")->font();
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(font.weight(), 80);
}

void TestMachineCell::labelsShowTheFields()
{
    MachineCell cell;
    cell.SetName("ZQ770-2");
    cell.SetIp("192.168.1.5");
    // An empty address still shows its prefix, so the label reads "EthIpAddr:" with nothing after
    // it.
    cell.SetEthIp(QString());
    cell.SetMac("02-00-00-00-00-0A");
    QCOMPARE(cell.findChild<QLabel *>("NameLabel")->text(), QString("Name:ZQ770-2"));
    QCOMPARE(cell.findChild<QLabel *>("IpLabel")->text(), QString("IpAddr:192.168.1.5"));
    QCOMPARE(cell.findChild<QLabel *>("EthIpLabel")->text(), QString("EthIpAddr:"));
    QCOMPARE(cell.findChild<QLabel *>("MacLabel")->text(), QString("MacAddr:02-00-00-00-00-0A"));
    QCOMPARE(cell.Ip(), QString("192.168.1.5"));
    QCOMPARE(cell.Mac(), QString("02-00-00-00-00-0A"));
}

void TestMachineCell::styles_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    // These are the fill and border colours the sheet paints. The fill follows selection and the
    // border follows the on-line state.
    const QColor orange(239, 156, 0), grey(46, 46, 46), green(0, 255, 0), red(255, 0, 0);
    QTest::newRow("selected, on line") << true << true << orange << green;
    QTest::newRow("selected, off line") << true << false << orange << red;
    QTest::newRow("not selected, on line") << false << true << grey << green;
    QTest::newRow("not selected, off line") << false << false << grey << red;
}

void TestMachineCell::styles()
{
    QFETCH(bool, selected);
    QFETCH(bool, online);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    const Look frame{selected, online};
    // The labels carry only the selection, so every label expects the same value as the row's
    // selected column.
    const bool label = selected;

    // The tiles take their look from the sheet of the page that holds them.
    QWidget page;
    // The sheet is set on the parent page, and Qt style sheets cascade to child widgets. So both
    // tiles below are styled by it.
    QVERIFY(zq::LoadWidgetStyle(&page, QString::fromLatin1(MachineCell::kStyleSheet)));
    // Reached both ways: selection after the on-line state and before it.
    MachineCell first(&page);
    first.SetOnline(online);
    first.SetSelected(selected);
    // The second tile is first set to the opposite state and then back. For online=false it goes
    // true, then false, so the last call is a real change in every row.
    MachineCell second(&page);
    second.SetSelected(selected);
    second.SetOnline(!online);
    second.SetOnline(online);
    for (MachineCell *cell : {&first, &second}) {
        QCOMPARE(FrameStyle(*cell), frame);
        QCOMPARE(LabelStyles(*cell), (QList<bool>{label, label, label, label}));
        QCOMPARE(cell->IsShownOnline(), online);
        // Resized to the maximum of 240x135 so the grab covers the whole tile. (8,3) lies inside
        // the fill, and column 0 at y=40 lies on the left border.
        cell->resize(cell->maximumSize());
        QCOMPARE(PixelOf(*cell, QPoint(8, 3)), fill);
        QCOMPARE(PixelOf(*cell, QPoint(0, 40)), border);
    }
}

void TestMachineCell::onOffLineIsReportedOnlyForTheSelectedTileOnAChange_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QList<bool>>("states");
    QTest::addColumn<QList<bool>>("reported");
    QTest::newRow("selected: changes only")
        << true << QList<bool>{true, true, false, false, true} << QList<bool>{true, false, true};
    // A tile starts off line, so setting it off line again changes nothing and sends nothing.
    QTest::newRow("selected: off line at start is no change") << true << QList<bool>{false} << QList<bool>{};
    QTest::newRow("not selected: nothing") << false << QList<bool>{true, false, true} << QList<bool>{};
}

void TestMachineCell::onOffLineIsReportedOnlyForTheSelectedTileOnAChange()
{
    QFETCH(bool, selected);
    QFETCH(QList<bool>, states);
    QFETCH(QList<bool>, reported);

    MachineCell cell;
    cell.SetSelected(selected);
    // The spy is made after SetSelected, so only the SetOnline calls below can be counted.
    QSignalSpy spy(&cell, &MachineCell::sigMachineOnOffLine);
    for (bool state : states)
        cell.SetOnline(state);
    QList<bool> got;
    for (const QList<QVariant> &args : spy)
        got << args.at(0).toBool();
    QCOMPARE(got, reported);
}

// Each letter is one event: 'w' a heartbeat window that ends without a sign
// of life, 'h' a heartbeat. The tile goes off line after two silent windows
// in a row, whatever came before.
void TestMachineCell::heartbeatWindows_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("shown"); // on line after each event: '+' or '-'
    QTest::newRow("one silent window is forgiven") << "w"
                                                   << "+";
    QTest::newRow("two silent windows") << "ww"
                                        << "+-";
    QTest::newRow("a heartbeat between resets the count") << "whw"
                                                          << "+++";
    QTest::newRow("silent windows spread over the session") << "whwhwhw"
                                                            << "+++++++";
    QTest::newRow("two in a row after a heartbeat") << "whww"
                                                    << "+++-";
    QTest::newRow("back on line, then two more") << "wwhww"
                                                 << "+-++-";
    QTest::newRow("off line stays off line") << "wwwwww"
                                             << "+-----";
}

void TestMachineCell::heartbeatWindows()
{
    QFETCH(QString, events);
    QFETCH(QString, shown);

    MachineCell cell;
    cell.SetSelected(true);
    // Each row starts selected and on line with no missed windows. So the first 'w' is always the
    // first miss.
    cell.SetOnline(true);
    QString got;
    for (QChar event : events) {
        // Calling the timeout slot directly stands in for the end of a window, so no test waits
        // six seconds.
        if (event == 'w')
            cell.On_HeartBeatOnLine();
        else
            cell.SetOnline(true);
        // For "wwhww": the first miss stays '+', the second goes '-'. The heartbeat resets the
        // count and shows '+', then the next two windows give '+' and '-'.
        got += cell.IsShownOnline() ? '+' : '-';
    }
    QCOMPARE(got, shown);
}

void TestMachineCell::aSignOfLifeRestartsTheWindow()
{
    MachineCell cell;
    // A 6-second timer is coarse: it may be off by 5 %.
    QTest::qWait(1000);
    // After about one second roughly 5000 ms remain. That stays under 5500 even with the timer's
    // slack.
    QVERIFY(cell.HeartbeatTimer().remainingTime() < 5500);
    cell.SetOnline(true);
    // A sign of life restarts the window, so the remaining time is back near 6000 ms.
    QVERIFY(cell.HeartbeatTimer().remainingTime() > 5500);
    QVERIFY(cell.HeartbeatTimer().isActive());
}

void TestMachineCell::checkButtonAndClick()
{
    MachineCell cell;
    cell.ShowCheckButton(true);
    cell.show();
    // The tile must be shown and exposed before simulated mouse events reach its child widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QSignalSpy checks(&cell, &MachineCell::sigMachineCheck);
    QSignalSpy clicks(&cell, &MachineCell::sigClickMachineCell);

    QTest::mouseClick(cell.CheckButton(), Qt::LeftButton);
    QTest::mouseClick(cell.CheckButton(), Qt::LeftButton);
    // The button is checkable, so the first click checks it and the second unchecks it. Each click
    // reports the tile and the new checked state.
    QCOMPARE(checks.count(), 2);
    QCOMPARE(checks.at(0).at(0).value<MachineCell *>(), &cell);
    QCOMPARE(checks.at(0).at(1).toBool(), true);
    QCOMPARE(checks.at(1).at(1).toBool(), false);
    QCOMPARE(clicks.count(), 0); // the button keeps its clicks

    QWidget *label = cell.findChild<QLabel *>("IpLabel");
    // Pressing on a label counts as a click on the tile, but only with the left button.
    QTest::mousePress(label, Qt::RightButton);
    QCOMPARE(clicks.count(), 0);
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<MachineCell *>(), &cell);

    cell.ShowCheckButton(false);
    // Hiding the button goes through ShowCheckButton(false) on the same button that was clicked
    // above.
    QVERIFY(!cell.CheckButton()->isVisible());
}

QTEST_MAIN(TestMachineCell)
#include "tst_machinecell.moc"
