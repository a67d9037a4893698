// The destination browser in the PC host of a lab, against real zq770-sim
// processes: the search over the PC's three addresses, the tiles, choosing the
// processor and reading it back, heartbeats and silence, and the group take.
// The functions run in order and build on each other, as an operator would.
//
// The PC has three interfaces: 10.9.0.7 (segment a, nobody there),
// 192.168.1.7 (segment b: sim1 with a video board, sim2) and 172.16.0.7
// (segment c: sim3, which answers only if the search ever gets there).

#include "Lab.h"
#include "LogCapture.h"
#include "QueuedFrames.h"
#include "TestCore.h"

#include "CommandCatalogue.h"
#include "CoreBroadcastUdp.h"
#include "CustomMsgBox.h"
#include "DestinationDlg.h"
#include "DestinationGroups.h"
#include "EditPath.h"
#include "HealthBar.h"
#include "MachineCell.h"
#include "MachineDataJson.h"
#include "MachinePageDlg.h"
#include "MiddleHandler.h"
#include "ProgressWithTimeout.h"
#include "SendsLayers.h"
#include "StyleLoader.h"
#include "TypedSends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

// The first of the PC's three search addresses; nothing answers on its segment.
const QString kPcFirst = QStringLiteral("10.9.0.7");
const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim1 = QStringLiteral("192.168.1.5");
// sim1's address after aProcessorThatMovesKeepsItsTile moves it.
const QString kSim1Moved = QStringLiteral("192.168.1.9");
// The address of sim1's video board, given to the simulator with --board-ip.
const QString kSim1Board = QStringLiteral("192.168.1.105");
const QString kSim2 = QStringLiteral("192.168.1.6");
// Bound on one full read-back of a processor.
constexpr int kReadbackMs = 30000;

// Lines of differences between two JSON values, "path: a != b".
void Differences(const QJsonValue &a, const QJsonValue &b, const QString &path, QStringList &out)
{
    // Objects are compared over the union of their keys, and arrays over the longer length, so a
    // member present on one side only meets an undefined value and is reported. A leaf is written
    // as a compact one-element array, so "/BrightLevel: [42] != [40]" keeps strings and numbers
    // apart.
    if (a.isObject() && b.isObject()) {
        QStringList keys = a.toObject().keys() + b.toObject().keys();
        keys.removeDuplicates();
        for (const QString &k : qAsConst(keys))
            Differences(a.toObject().value(k), b.toObject().value(k), path + '/' + k, out);
    } else if (a.isArray() && b.isArray()) {
        const int n = qMax(a.toArray().size(), b.toArray().size());
        for (int i = 0; i < n; ++i)
            Differences(a.toArray().at(i), b.toArray().at(i), path + '/' + QString::number(i), out);
    } else if (a != b) {
        out << QStringLiteral("%1: %2 != %3")
                   .arg(path, QString::fromUtf8(QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact)),
                        QString::fromUtf8(QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact)));
    }
}

// Frames a simulator recorded with the given opcode, as "p0 p1 ..." in hex.
QStringList Recorded(const QString &path, quint16 opcode)
{
    QStringList out;
    // The prefix includes the space, so the lines returned hold only the parameters.
    const QString prefix = QString::asprintf("%04x ", opcode);
    for (const QString &line : ReadLines(path)) {
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    }
    return out;
}

// Pads the given bytes with fill to kParamSize, two hex digits each, joined by spaces. For
// example, Hex({6}, 0xFF) gives "06 ff ff …".
QString Hex(std::initializer_list<int> bytes, int fill)
{
    QStringList parts;
    for (int b : bytes)
        parts << QString::asprintf("%02x", b);
    while (parts.size() < zq::kParamSize)
        parts << QString::asprintf("%02x", fill);
    return parts.join(' ');
}

QList<CustomMsgBox *> OpenBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Answers the next message box that opens with `button`.
void AnswerNextBox(QObject *owner, QMessageBox::StandardButton button, QString *text)
{
    // Armed before the click that opens a box; every 10 ms it looks for a visible CustomMsgBox.
    // The test reads text straight after the click returns, so the box has been answered by then.
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, button, text] {
        const QList<CustomMsgBox *> boxes = OpenBoxes();
        if (boxes.isEmpty())
            return;
        // Answers only one box, then stops and deletes itself. If no box ever opens, owner deletes
        // it.
        poll->stop();
        poll->deleteLater();
        *text = boxes.first()->Text();
        boxes.first()->Button(button)->click();
    });
    poll->start();
}

} // namespace

class TestLabDestination : public QObject
{
    Q_OBJECT
public:
    explicit TestLabDestination(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchTriesEachAddressAndStopsAtTheFirstAnswer();
    void aSecondProcessorGetsATileOfItsOwn();
    void choosingTheSecondProcessor();
    void aProcessorThatMovesKeepsItsTile();
    void silentChosenProcessorGoesOffLineAndIsReadAgain();
    void groupTakeCarriesTheCheckedProcessors();

private:
    QProcess *StartSim(const QString &host, const QString &ip, const QString &mac,
                       const QStringList &extra = {});
    QJsonObject Dump(QProcess *sim, const QString &path);
    void CompareWithProcessor(QProcess *sim, const QString &dumpPath);
    MachineCell *Cell(int page, const QString &ip) const;
    // Each simulator host gets its record, its dump and its control file in dir, named after the
    // host.
    QString RecordOf(const QString &host) const { return dir.filePath(host + ".rec"); }
    QString DumpOf(const QString &host) const { return dir.filePath(host + ".json"); }
    QString ControlOf(const QString &host) const { return dir.filePath(host + ".control"); }

    // The simulators (ended with the lab) write their dumps into dir on exit.
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first: the simulators end, and write their dumps,
    // while dir still exists.
    Lab lab;
    MiddleHandler *handler = nullptr;
    // Parent of the browser, sized and styled as the main window's page area.
    QWidget host;
    DestinationDlg *dlg = nullptr;
    QProcess *sim1 = nullptr;
    QProcess *sim2 = nullptr;
    QProcess *sim3 = nullptr;
};

QProcess *TestLabDestination::StartSim(const QString &host, const QString &ip, const QString &mac,
                                       const QStringList &extra)
{
    return lab.Start(
        host, BuiltProgram("ZQ_SIM"),
        QStringList{"--ip", ip, "--mac", mac, "--record", RecordOf(host), "--dump", DumpOf(host)} + extra);
}

QJsonObject TestLabDestination::Dump(QProcess *sim, const QString &path)
{
    // The old dump is removed so only a fresh one is read; SIGUSR2 asks the simulator to write it.
    // The file is polled every 50 ms for up to 5 s until it parses as an object, so a half-written
    // file is simply tried again. An empty object means no dump.
    QFile::remove(path);
    ::kill(pid_t(sim->processId()), SIGUSR2);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
            if (doc.isObject())
                return doc.object();
        }
        QTest::qWait(50);
    }
    return {};
}

void TestLabDestination::CompareWithProcessor(QProcess *sim, const QString &dumpPath)
{
    const QJsonObject own = Dump(sim, dumpPath);
    QVERIFY2(!own.isEmpty(), "no dump from the simulator");
    QStringList differences;
    // What the handler holds after reading back, as JSON, must match the simulator's own state
    // leaf for leaf.
    Differences(MachineDataToJson(*handler->GetMachineData()), own, QString(), differences);
    QVERIFY2(differences.isEmpty(), qPrintable("read back != processor:\n" + differences.join('\n')));
}

MachineCell *TestLabDestination::Cell(int page, const QString &ip) const
{
    // Pages not shown yet keep their tiles without widgets.
    dlg->Page(page)->BuildTiles();
    for (MachineCell *cell : dlg->Page(page)->Cells()) {
        if (cell->Ip() == ip)
            return cell;
    }
    // nullptr when no tile has that address; the move test relies on this to show the old address
    // has gone.
    return nullptr;
}

void TestLabDestination::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    handler = MiddleHandler::GetInstance();
    zq::LoadApplicationStyle(qApp);
    // The page as the main window holds it: on its background, at its size.
    host.setStyleSheet("background-color: rgb(64,64,64);");
    host.resize(1190, 690);
    // The EditPath is parented to core_.
    dlg = new DestinationDlg(core_,
                             *new zq::EditPath(core_, &core_), &host);
    dlg->setGeometry(host.rect());
    host.show();
    // The tiles need a shown, exposed window before they can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

void TestLabDestination::cleanupTestCase()
{
    delete dlg;
    dlg = nullptr;
}

void TestLabDestination::searchTriesEachAddressAndStopsAtTheFirstAnswer()
{
    // sim1 runs with --kind 2 and a board address, which gives it a video board; sim3 sits on the
    // third segment.
    sim1 = StartSim("sim1", kSim1, "02:00:00:00:00:15", {"--kind", "2", "--board-ip", kSim1Board});
    sim3 = StartSim("sim3", "172.16.0.5", "02:00:00:00:00:17");
    QTest::qWait(500);

    QSignalSpy inquire(dlg, &DestinationDlg::sigInquireMachineData);
    QSignalSpy board(dlg, &DestinationDlg::sigConnectEthBoard);
    QSignalSpy online(dlg, &DestinationDlg::sigMachineOnOffLine);
    ProgressWithTimeout *readback = dlg->Page(0)->InquireProgress();
    QSignalSpy readbackDone(readback, &ProgressWithTimeout::SigFinished);
    QSignalSpy readbackTimedOut(readback, &ProgressWithTimeout::SigTimedOut);
    QElapsedTimer clock;
    QList<qint64> searchesAt;
    // Records when each search step is emitted, measured from the start of the search.
    connect(dlg, &DestinationDlg::SigSearchMachine, this, [&] { searchesAt << clock.elapsed(); });

    clock.start();
    dlg->StartSearch();
    // The search goes through the PC's addresses in this order.
    QCOMPARE(dlg->SearchAddresses(), (QStringList{kPcFirst, kPc, "172.16.0.7"}));
    QTRY_VERIFY_WITH_TIMEOUT(dlg->Page(0)->TileCount() > 0, 12000);
    const qint64 answeredAt = clock.elapsed();

    // 10.9.0.7 had its four seconds; 192.168.1.7 found sim1.
    QCOMPARE(searchesAt.size(), 2);
    // A 4-second timer is coarse: it may be off by 5 %.
    QVERIFY2(searchesAt[1] >= 3750 && searchesAt[1] < 4600, qPrintable(QString::number(searchesAt[1])));
    // sim1 answered only after the search had moved on to its segment.
    QVERIFY2(answeredAt > searchesAt[1], qPrintable(QString::number(answeredAt)));
    QCOMPARE(dlg->SearchIndex(), 1);
    QVERIFY(!dlg->IsSearching());
    QCOMPARE((&zq::CoreTestAccess::Broadcast(*handler))->LocalAddress(), kPc);

    // Page 0 is built before its cells are read.
    dlg->Page(0)->BuildTiles();
    const MachineCell *cell = dlg->Page(0)->Cells().first();
    QCOMPARE(cell->Name(), QString("ZQ770-1"));
    QCOMPARE(cell->Ip(), kSim1);
    QCOMPARE(cell->EthIp(), kSim1Board);
    QCOMPARE(cell->Mac(), QString("02-00-00-00-00-15"));
    // The only processor found is selected without any click.
    QVERIFY(cell->IsSelected());
    // The video board has an entry of its own, but there is one processor.
    auto *tabs = dlg->findChild<QTabWidget *>("tabWidget");
    QVERIFY(!tabs->isTabEnabled(1));

    // It became the current processor and is read back.
    QCOMPARE(handler->GetCurrentIp(), kSim1);
    // Choosing it sends exactly one inquire and one board connect, to the board's address, and
    // reports the processor on line.
    QCOMPARE(inquire.count(), 1);
    QCOMPARE(board.count(), 1);
    QCOMPARE(board.at(0).at(0).toString(), kSim1Board);
    QVERIFY(!online.isEmpty() && online.last().at(0).toBool());
    // The read-back must finish within kReadbackMs without timing out, and its progress dialog
    // must be hidden again.
    QTRY_COMPARE_WITH_TIMEOUT(readbackDone.count(), 1, kReadbackMs);
    QCOMPARE(readbackTimedOut.count(), 0);
    QVERIFY(!readback->Dialog()->isVisible());
    CompareWithProcessor(sim1, DumpOf("sim1"));

    // The search stays stopped: no third address, sim3 never asked.
    QTest::qWait(DestinationDlg::kSearchPeriodMs + 1000);
    // A whole search period plus 1 s later there is still no third search, and only sim1 recorded
    // a 0x8080 discovery frame.
    QCOMPARE(searchesAt.size(), 2);
    QCOMPARE(dlg->Page(0)->TileCount(), 1);
    QVERIFY(Recorded(RecordOf("sim3"), 0x8080).isEmpty());
    QVERIFY(!Recorded(RecordOf("sim1"), 0x8080).isEmpty());
}

void TestLabDestination::aSecondProcessorGetsATileOfItsOwn()
{
    // The control file lets a later test change sim2's panel settings from outside.
    sim2 = StartSim("sim2", kSim2, "02:00:00:00:00:16", {"--control", ControlOf("sim2")});
    // A busy machine takes a while to start a program in a lab host.
    QTest::qWait(1500);
    // Give sim2 a state of its own, so that reading it back shows whose state
    // was read.
    MachineData state;
    // These values are sent straight to sim2's address. BrightLevel 42 is what shows, after
    // choosing sim2, that its state was the one read back.
    state.SystemWork = 2;
    state.BrightLevel = 42;
    state.GammaMode = 3;
    zq::SendAllConfig(core_, state, kSim2);

    // A discovery request on the address of the search, without a new search.
    QSignalSpy inquire(dlg, &DestinationDlg::sigInquireMachineData);
    // Calls the slot by name through the meta-object; invokeMethod returns false, and the check
    // fails, if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(dlg, "On_InquireTimer"));
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Page(0)->TileCount(), 2, 10000);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        const MachineCell *second = Cell(page, kSim2);
        QVERIFY(second);
        QCOMPARE(second->Name(), QString("ZQ770-2"));
        QVERIFY(!second->IsSelected());
        QVERIFY(Cell(page, kSim1)->IsSelected());
        // The check button of a tile is shown on every page but 0.
        QCOMPARE(second->CheckButton()->isVisibleTo(dlg->Page(page)), page != 0);
    }
    auto *tabs = dlg->findChild<QTabWidget *>("tabWidget");
    // With two processors every page beyond 0 is enabled, unlike the single-processor case above.
    for (int i = 1; i < DestinationDlg::kPageCount; ++i)
        QVERIFY(tabs->isTabEnabled(i));
    // A processor found by a discovery is not read back, and the current processor does not
    // change.
    QCOMPARE(inquire.count(), 0);
    QCOMPARE(handler->GetCurrentIp(), kSim1);
}

void TestLabDestination::choosingTheSecondProcessor()
{
    QSignalSpy inquire(dlg, &DestinationDlg::sigInquireMachineData);
    ProgressWithTimeout *readback = dlg->Page(0)->InquireProgress();
    QSignalSpy readbackDone(readback, &ProgressWithTimeout::SigFinished);
    // Counts sim2's 0x0600 frames so far: Cancel must add none, and OK exactly one.
    const int inquiriesBefore = Recorded(RecordOf("sim2"), 0x0600).size();

    QString asked;
    // Cancel first: the selection, the current processor and sim2's record must all stay
    // unchanged.
    AnswerNextBox(this, QMessageBox::Cancel, &asked);
    QTest::mouseClick(Cell(0, kSim2), Qt::LeftButton);
    QCOMPARE(asked, QString("Inquire The Machine Data?"));
    QCOMPARE(handler->GetCurrentIp(), kSim1);
    QVERIFY(Cell(0, kSim1)->IsSelected());
    QVERIFY(!Cell(0, kSim2)->IsSelected());
    QCOMPARE(inquire.count(), 0);
    // The 1 s wait gives a stray frame time to arrive before the record is checked.
    QTest::qWait(1000);
    QCOMPARE(Recorded(RecordOf("sim2"), 0x0600).size(), inquiriesBefore);

    // Answering OK makes sim2 current, moves the selection on every page, and starts one
    // read-back.
    AnswerNextBox(this, QMessageBox::Ok, &asked);
    QTest::mouseClick(Cell(0, kSim2), Qt::LeftButton);
    QCOMPARE(handler->GetCurrentIp(), kSim2);
    QCOMPARE(inquire.count(), 1);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        QVERIFY(Cell(page, kSim2)->IsSelected());
        QVERIFY(!Cell(page, kSim1)->IsSelected());
    }
    QTRY_COMPARE_WITH_TIMEOUT(readbackDone.count(), 1, kReadbackMs);
    // The host address names the PC's address of the search.
    QTRY_VERIFY_WITH_TIMEOUT(Recorded(RecordOf("sim2"), 0x0401).contains(Hex({192, 168, 1, 7}, 0x55)), 3000);
    // Exactly one more 0x0600 frame, and brightness 42, show that sim2's state was read.
    QCOMPARE(Recorded(RecordOf("sim2"), 0x0600).size(), inquiriesBefore + 1);
    QCOMPARE(int(handler->GetMachineData()->BrightLevel), 42);
    CompareWithProcessor(sim2, DumpOf("sim2"));

    // A screenshot is saved only when ZQ_SCREENSHOT_DIR is set.
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QVERIFY(host.grab().save(QDir(shots).filePath("destination-lab.png")));
    }
}

void TestLabDestination::aProcessorThatMovesKeepsItsTile()
{
    // sim1 comes back at another address, as after a change on its panel.
    sim1->terminate();
    // Once sim1 has ended, its interface 0 is readdressed to kSim1Moved/24 and it is restarted
    // with the same MAC and board.
    QVERIFY(sim1->waitForFinished(5000));
    QCOMPARE(lab.Netlab({"addr", "sim1", "0", kSim1Moved + "/24"}), 0);
    sim1 = StartSim("sim1", kSim1Moved, "02:00:00:00:00:15", {"--kind", "2", "--board-ip", kSim1Board});
    QTest::qWait(500);

    // One discovery at the address of the search, without starting a new search.
    QVERIFY(QMetaObject::invokeMethod(dlg, "On_InquireTimer"));
    QTRY_VERIFY_WITH_TIMEOUT(Cell(0, kSim1Moved), 6000);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page) {
        // Each page still has two tiles, none at the old address. The moved tile keeps its name
        // and MAC, stays unselected, and the selection stays on sim2.
        QCOMPARE(dlg->Page(page)->TileCount(), 2);
        const MachineCell *moved = Cell(page, kSim1Moved);
        QVERIFY(moved);
        QCOMPARE(moved->Name(), QString("ZQ770-1"));
        QCOMPARE(moved->Mac(), QString("02-00-00-00-00-15"));
        QVERIFY(!moved->IsSelected());
        QVERIFY(!Cell(page, kSim1));
        QVERIFY(Cell(page, kSim2)->IsSelected());
    }
    QCOMPARE(handler->GetCurrentIp(), kSim2);
}

void TestLabDestination::silentChosenProcessorGoesOffLineAndIsReadAgain()
{
    QSignalSpy online(dlg, &DestinationDlg::sigMachineOnOffLine);
    // The status bar as the main window holds it, told by the browser.
    zq::HealthBar health(core_);
    // The health bar learns on-line changes only from the browser's signal, as the main window
    // wires it.
    connect(dlg, &DestinationDlg::sigMachineOnOffLine, &health, &zq::HealthBar::SetOnLine);
    // Starting on line makes the change to off line visible.
    health.SetOnLine(true);
    ProgressWithTimeout *readback = dlg->Page(0)->InquireProgress();
    QSignalSpy readbackDone(readback, &ProgressWithTimeout::SigFinished);
    // Baseline for the single read-back expected when sim2 comes back.
    const int inquiriesBefore = Recorded(RecordOf("sim2"), 0x0600).size();
    QVERIFY(Cell(0, kSim2)->IsShownOnline());

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(sim2->processId()), SIGUSR1);
    // SIGUSR1 silences sim2. The browser may take up to 20 s to report it, and only the second
    // silent window in a row may count.
    QTRY_VERIFY_WITH_TIMEOUT(!online.isEmpty(), 20000);
    // Heartbeats come every 2 s: one silent 6-second window is forgiven,
    // the second one in a row is not.
    QVERIFY2(clock.elapsed() >= 9500, qPrintable(QString::number(clock.elapsed())));
    // Every report while sim2 is silent must be off line.
    for (const QList<QVariant> &args : online)
        QVERIFY(!args.at(0).toBool());
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(!Cell(page, kSim2)->IsShownOnline());
    QVERIFY(!Cell(0, kSim2)->findChild<QFrame *>("TileFrame")->property("online").toBool());
    // The bar must show " off line".
    QVERIFY2(health.text().contains(" off line"), qPrintable(health.text()));
    // A request to the silent processor is resent three times, then given up.
    QVERIFY(zq::Sent(zq::SendTake(core_, kSim2)));
    // The take goes to the silent processor, so it must be counted as one time-out within the last
    // minute, after its resends, within 16 s.
    QTRY_VERIFY_WITH_TIMEOUT(health.Health().TimeoutsInLastMinute(QDateTime::currentMSecsSinceEpoch()) == 1,
                             16000);
    QVERIFY2(health.text().contains("3 resends, 1 time-outs"), qPrintable(health.text()));
    // Only reports after the silence ends are checked below.
    online.clear();

    // Meanwhile someone changes the brightness at the processor's own panel.
    const int panelBrightness = handler->GetMachineData()->BrightLevel == 40 ? 41 : 40;
    {
        // The panel value is 40 or 41, whichever differs from what was read back, so matching it
        // later shows a fresh read. The block closes the file before the SIGHUP below.
        QFile control(ControlOf("sim2"));
        QVERIFY(control.open(QIODevice::WriteOnly | QIODevice::Truncate));
        control.write(QString("panel-brightness=%1\n").arg(panelBrightness).toUtf8());
    }
    ::kill(pid_t(sim2->processId()), SIGHUP);

    ::kill(pid_t(sim2->processId()), SIGUSR1);
    // A second SIGUSR1 ends the silence; every report after it must be on line, within 6 s.
    QTRY_VERIFY_WITH_TIMEOUT(!online.isEmpty(), 6000);
    for (const QList<QVariant> &args : online)
        QVERIFY(args.at(0).toBool());
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(Cell(page, kSim2)->IsShownOnline());
    QTRY_VERIFY_WITH_TIMEOUT(health.text().contains(" on line"), 2000);
    // Coming back on line starts one read-back, and it must bring the panel's brightness. Exactly
    // one more 0x0600 frame must arrive, and only page 0's progress may run.
    QTRY_COMPARE_WITH_TIMEOUT(readbackDone.count(), 1, kReadbackMs);
    QTRY_VERIFY_WITH_TIMEOUT(health.text().contains("read back in"), 2000);
    QCOMPARE(handler->GetMachineData()->BrightLevel, panelBrightness);
    QCOMPARE(Recorded(RecordOf("sim2"), 0x0600).size(), inquiriesBefore + 1);
    for (int page = 1; page < DestinationDlg::kPageCount; ++page)
        QVERIFY(!dlg->Page(page)->InquireProgress()->IsRunning());
}

void TestLabDestination::groupTakeCarriesTheCheckedProcessors()
{
    auto *tabs = dlg->findChild<QTabWidget *>("tabWidget");
    // Switches to the page, clicks the tile's check button, and expects the checked state on.
    auto click = [&](int page, const QString &ip, bool on) {
        tabs->setCurrentIndex(page);
        QTest::mouseClick(Cell(page, ip)->CheckButton(), Qt::LeftButton);
        QCOMPARE(Cell(page, ip)->IsChecked(), on);
    };
    // Groups keep the last byte of each address in the order checked: .9 is sim1, .6 is sim2. Page
    // 3 goes {6}, {6,9}, {9}, {9,6} and ends at {6}, so a recheck goes to the end of the group.
    click(2, kSim1Moved, true);
    click(2, kSim2, true);
    click(3, kSim2, true);
    click(3, kSim1Moved, true);
    click(3, kSim2, false);
    click(3, kSim2, true);
    click(3, kSim1Moved, false);
    QCOMPARE(core_.Groups().Group(2), (QVector<quint8>{9, 6}));
    QCOMPARE(core_.Groups().Group(3), (QVector<quint8>{6}));

    // A group take on each group page, as the layer panel sends it.
    const struct {
        int page;
        QString carried;
    } takes[] = {{2, Hex({9, 6}, 0xFF)}, {3, Hex({6}, 0xFF)}};
    for (const auto &take : takes) {
        // The current tab decides which group the take carries; each page sends the take with 1
        // and then with 2.
        tabs->setCurrentIndex(take.page);
        zq::SendMultiTake(core_, 1);
        zq::SendMultiTake(core_, 2);
    }
    for (const QString &host : {QStringLiteral("sim1"), QStringLiteral("sim2")}) {
        // Both simulators must record both pages' takes under 0x0580 and 0x0581, in page order.
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(RecordOf(host), 0x0581).size(), 2, 3000);
        QCOMPARE(Recorded(RecordOf(host), 0x0580), (QStringList{takes[0].carried, takes[1].carried}));
        QCOMPARE(Recorded(RecordOf(host), 0x0581), (QStringList{takes[0].carried, takes[1].carried}));
    }
    tabs->setCurrentIndex(0);
    // Back on page 0 no destination group is in force.
    QVERIFY(core_.Context().DestinationGroup().isEmpty());
}

ZQ_CORE_TEST_MAIN_SENDING(TestLabDestination)
#include "tst_lab_destination.moc"
