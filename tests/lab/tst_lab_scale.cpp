// Two hundred simulated processors against the destination browser and the
// core, all outside the PC's subnet: each is found, renumbered to an address
// of its own in the PC's subnet and shown; a take for a group of fifty checked
// on a group page reaches exactly those fifty; once told the PC's address
// (a group send to all two hundred) each is kept on line by its heartbeats,
// and one that falls silent goes off line alone.

#include "CommandCatalogue.h"
#include "DestinationDlg.h"
#include "DestinationGroups.h"
#include "EditPath.h"
#include "Lab.h"
#include "MachineCell.h"
#include "MachinePageDlg.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"
#include "SendsLink.h"
#include "StyleLoader.h"
#include "TestCore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

constexpr int kCount = 200;
constexpr int kGroup = 50;
const QString kPc = QStringLiteral("192.168.1.7");

QString HostOf(int i)
{
    return QStringLiteral("s%1").arg(i);
}

QString FoundAt(int i)
{
    return QStringLiteral("10.0.%1.%2").arg(i / 100).arg(i % 100 + 10);
}

QString MacOf(int i)
{
    return QString::asprintf("02:00:00:02:%02x:%02x", i >> 8, i & 0xFF);
}

} // namespace

class TestLabScale : public QObject
{
    Q_OBJECT
public:
    explicit TestLabScale(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyProcessorIsFoundRenumberedAndShown();
    void groupTakeReachesTheFiftyChecked();
    void heartbeatsKeepThemOnLineAndASilentOneGoesOffAlone();

private:
    QString ArrivalsOf(int i) const { return dir.filePath(HostOf(i) + ".arrivals"); }

    QTemporaryDir dir;
    Lab lab;
    MiddleHandler *handler = nullptr;
    QWidget host;
    DestinationDlg *dlg = nullptr;
    QMap<QString, int> simOfMac; // tile MAC text -> simulator number
    QMap<int, QProcess *> sims;
};

void TestLabScale::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    handler = MiddleHandler::GetInstance();
    zq::LoadApplicationStyle(qApp);
    host.resize(1190, 690);
    dlg = new DestinationDlg(core_, *new zq::EditPath(core_, &core_), &host);
    dlg->setGeometry(host.rect());
    DestinationDlg::SearchHooks hooks;
    hooks.localAddresses = [] { return QStringList{kPc}; };
    hooks.bindBroadcast = [this](const QString &address) {
        return handler->BindBroadcast(address, zq::kBroadcastLocalPort);
    };
    hooks.sendDiscovery = [this](quint8 *octets) { zq::SendDiscovery(core_, octets); };
    dlg->SetSearchHooks(hooks);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    for (int i = 1; i <= kCount; ++i) {
        sims.insert(i, lab.Start(HostOf(i), BuiltProgram("ZQ_SIM"),
                                 {"--ip", FoundAt(i), "--mac", MacOf(i), "--arrivals", ArrivalsOf(i),
                                  "--ignore-others"}));
        simOfMac.insert(MacOf(i).toUpper().replace(':', '-'), i);
    }
    // A simulator opens its arrivals file just before it binds its socket.
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= kCount; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ArrivalsOf(i)),
                                 std::max<qint64>(1000, 120000 - clock.elapsed()));
    QTest::qWait(500);
}

void TestLabScale::cleanupTestCase()
{
    delete dlg;
    dlg = nullptr;
}

void TestLabScale::everyProcessorIsFoundRenumberedAndShown()
{
    QElapsedTimer clock;
    clock.start();
    dlg->StartSearch();
    // The first search pass renumbers; the processors are listed as they confirm.
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Page(0)->TileCount(), kCount, 90000);
    qInfo("%d processors listed after %lld ms", kCount, clock.elapsed());

    QSet<QString> addresses;
    QSet<int> sims;
    const QVector<zq::MachineTile> tiles = dlg->Page(0)->Tiles();
    for (const zq::MachineTile &t : tiles) {
        QVERIFY2(t.ip.startsWith(QLatin1String("192.168.1.")) && t.ip != kPc, qPrintable(t.ip));
        addresses.insert(t.ip);
        QVERIFY2(simOfMac.contains(t.mac), qPrintable(t.mac));
        sims.insert(simOfMac.value(t.mac));
    }
    // The first one found is the chosen one, read back and beating; the
    // others beat only once the PC has talked to them (below).
    QVERIFY(tiles.first().selected);
    QVERIFY(tiles.first().shownOnline);
    QCOMPARE(handler->GetCurrentIp(), tiles.first().ip);
    QCOMPARE(addresses.size(), kCount);
    QCOMPARE(sims.size(), kCount);
    // Each holds its new address: its host's interface was renumbered.
    for (const zq::MachineTile &t : tiles) {
        const int i = simOfMac.value(t.mac);
        QVERIFY2(lab.Capture(HostOf(i), {"ip", "-4", "-o", "addr", "show", "dev", "eth0"})
                     .contains(t.ip + QLatin1Char('/')),
                 qPrintable(HostOf(i) + " " + t.ip));
    }
    for (const QString &line : ReadLines(QStringLiteral("/proc/self/status")))
        if (line.startsWith(QLatin1String("VmRSS:")))
            qInfo("browser and core with %d processors: %s", kCount, qPrintable(line.simplified()));
    // The page on screen has built its tiles; the group pages have not.
    QCOMPARE(dlg->Page(0)->Cells().size(), kCount);
    for (int page = 1; page < DestinationDlg::kPageCount; ++page) {
        QCOMPARE(dlg->Page(page)->TileCount(), kCount);
        QCOMPARE(dlg->Page(page)->Cells().size(), 0);
    }
}

void TestLabScale::groupTakeReachesTheFiftyChecked()
{
    auto *tabs = dlg->findChild<QTabWidget *>("tabWidget");
    tabs->setCurrentIndex(1);
    MachinePageDlg *page = dlg->Page(1);
    QTRY_COMPARE_WITH_TIMEOUT(page->Cells().size(), kCount, 30000);
    // Every fourth processor.
    QSet<int> chosen;
    for (MachineCell *cell : page->Cells()) {
        const int i = simOfMac.value(cell->Mac());
        if (chosen.size() < kGroup && i % 4 == 0) {
            cell->CheckButton()->click();
            chosen.insert(i);
        }
    }
    QCOMPARE(chosen.size(), kGroup);
    zq::Core &core = core_;
    QCOMPARE(core.Groups().Group(1).size(), kGroup);
    const QStringList members = core.GroupAddresses(1);
    QCOMPARE(members.size(), kGroup);

    zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
    QVERIFY(zq::SendGroupTake(core, members) == zq::SendResult::Queued);
    QTRY_COMPARE_WITH_TIMEOUT(rings.WaitingGroupFrames(), 0, 10000);
    QTest::qWait(500);
    QList<qint64> arrivals;
    for (int i = 1; i <= kCount; ++i) {
        QStringList takes;
        for (const QString &line : ReadLines(ArrivalsOf(i)))
            if (line.endsWith(QLatin1String(" 0700")))
                takes << line;
        QCOMPARE(takes.size(), chosen.contains(i) ? 1 : 0);
        if (!takes.isEmpty())
            arrivals << takes.first().section(' ', 0, 0).toLongLong();
    }
    std::sort(arrivals.begin(), arrivals.end());
    qInfo("take spread over %d processors: %.2f ms", int(arrivals.size()),
          (arrivals.last() - arrivals.first()) / 1000.0);
}

void TestLabScale::heartbeatsKeepThemOnLineAndASilentOneGoesOffAlone()
{
    // A processor beats for the PC that sent it a command: tell all of them
    // where the PC is, in one group change.
    const QVector<zq::MachineTile> before = dlg->Page(0)->Tiles();
    QCOMPARE(before.size(), kCount);
    QStringList everyone;
    for (const zq::MachineTile &t : before)
        everyone << t.ip;
    zq::Core &core = core_;
    zq::SendRings &rings = zq::CoreTestAccess::Rings(*handler);
    QVERIFY(zq::SendGroupHostIp(core, everyone) == zq::SendResult::Queued);
    QTRY_COMPARE_WITH_TIMEOUT(rings.WaitingGroupFrames(), 0, 15000);
    auto offline = [this](int page) {
        QStringList out;
        for (const zq::MachineTile &t : dlg->Page(page)->Tiles())
            if (!t.shownOnline)
                out << t.ip;
        return out;
    };
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QTRY_COMPARE_WITH_TIMEOUT(offline(page), QStringList(), 10000);

    // One processor that is not the chosen one falls silent (SIGUSR1).
    const zq::MachineTile &quiet = before[kCount / 2];
    ::kill(pid_t(sims.value(simOfMac.value(quiet.mac))->processId()), SIGUSR1);

    // Two heartbeat windows and a margin: only the silent one is off line,
    // on every page, built or not.
    QTest::qWait(2 * MachineCell::kHeartbeatMs + 1500);
    for (int page = 0; page < DestinationDlg::kPageCount; ++page)
        QCOMPARE(offline(page), QStringList{quiet.ip});
}

ZQ_CORE_TEST_MAIN_SENDING(TestLabScale)
#include "tst_lab_scale.moc"
