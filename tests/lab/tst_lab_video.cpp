// The network video window and the video board upgrade in the PC host of a
// lab, against a zq770-sim processor with its video board: the search finds
// the board, the preview plays its streams, the quality goes to the board
// and not back, a stream that ends comes back 15 s later while wanted, the
// preview stops when the processor goes off line, and upgrades reach the
// board's port as they should. The functions run in order, as an operator's.

#include "Lab.h"
#include "UpgradeArchives.h"

#include "Core.h"
#include "DestinationDlg.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "ORQ_ShowVideoDlg.h"
#include "ProgressWithTimeout.h"
#include "SimVideoStamp.h"
#include "StyleLoader.h"
#include "UpgradeImage.h"
#include "UpgradeWorker.h"
#include "VideoMediaPlayer.h"
#include "VideoWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <signal.h>

using namespace zq;

namespace {

const QString kSim = QStringLiteral("192.168.1.5");
const QString kBoard = QStringLiteral("192.168.1.105");
const QString kPc = QStringLiteral("192.168.1.7");
constexpr int kPlayMs = 30000;

// Frames a simulator recorded with the given opcode, as "p0 p1 ..." in hex.
QStringList Recorded(const QString &path, quint16 opcode)
{
    QStringList out;
    const QString prefix = QString::asprintf("%04x ", opcode);
    for (const QString &line : ReadLines(path)) {
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    }
    return out;
}

bool BothPlaying(ORQ_ShowVideoDlg *video)
{
    return video->Player(0)->state() == VideoState::Playing &&
           video->Player(1)->state() == VideoState::Playing;
}

} // namespace

class TestLabVideo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchFindsTheBoardAndThePreviewPlays();
    void framesAreLiveAndYoung();
    void qualityGoesToTheBoardAndNotBack();
    void anEndedStreamComesBackFifteenSecondsLater();
    void processorOffLineStopsThePreview();
    void upgrade_data();
    void upgrade();
    void aBoardThatStopsReadingFailsTheUpgradeInTime();

private:
    void SetControl(const QString &text);
    void SignalSim(int signal);
    void Shot(const QString &name);

    QTemporaryDir dir;
    Lab lab;
    std::unique_ptr<Core> core;
    std::unique_ptr<EditPath> edits;
    QWidget host;
    DestinationDlg *dlg = nullptr;
    std::unique_ptr<ORQ_ShowVideoDlg> video;
    QProcess *sim = nullptr;
    QString record, upgrades, control;
};

void TestLabVideo::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QString why;
    if (!VideoInstanceReady(&why))
        QSKIP(qPrintable(why));
    QVERIFY(dir.isValid());
    record = dir.filePath("sim.rec");
    upgrades = dir.filePath("upgrades.txt");
    control = dir.filePath("control");
    SetControl("video=1\n");
    // The board answers at an address of its own, on the processor's host.
    lab.Capture("sim1", {"ip", "addr", "add", kBoard + "/24", "dev", "eth0"});
    sim =
        lab.Start("sim1", BuiltProgram("ZQ_SIM"),
                  {"--ip", kSim, "--mac", "02:00:00:00:00:21", "--kind", "2", "--board-ip", kBoard,
                   "--video-board", "--record", record, "--upgrade-record", upgrades, "--control", control});

    core = std::make_unique<Core>();
    edits = std::make_unique<EditPath>(*core);
    LoadApplicationStyle(qApp);
    host.resize(1190, 690);
    dlg = new DestinationDlg(*core, *edits, &host);
    dlg->setGeometry(host.rect());
    video = std::make_unique<ORQ_ShowVideoDlg>(*core, *edits);
    // What the main window connects.
    connect(dlg, &DestinationDlg::sigConnectEthBoard, video.get(),
            [this](const QString &ethIp) { video->ConnectVideo(ethIp, true); });
    connect(dlg, &DestinationDlg::sigMachineOnOffLine, video.get(), [this](bool online) {
        if (!online)
            video->StopVideo();
    });
    QTest::qWait(1000);
}

void TestLabVideo::cleanupTestCase()
{
    video.reset();
    delete dlg;
    dlg = nullptr;
}

// Never kill(0, …): a simulator that is not running has no process id, and
// that would signal this test's whole process group.
void TestLabVideo::SignalSim(int signal)
{
    QVERIFY(sim && sim->processId() > 0);
    ::kill(pid_t(sim->processId()), signal);
}

void TestLabVideo::SetControl(const QString &text)
{
    QVERIFY(testarchive::WriteFile(control, text.toUtf8()));
    if (sim)
        SignalSim(SIGHUP);
}

// Pictures of the window for the operator's eye, on request.
void TestLabVideo::Shot(const QString &name)
{
    const QString shots = qEnvironmentVariable("ZQ_VIDEO_SHOTS");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    const QStringList languages = {"English", "Chinese", "ChineseTrad"};
    for (const QString &language : languages) {
        QTranslator translator;
        const bool loaded =
            translator.load(qEnvironmentVariable("ZQ_QM_DIR") + "/ORQ_ZQ700_" + language + ".qm");
        if (loaded)
            QCoreApplication::installTranslator(&translator);
        QTest::qWait(300);
        video->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, name, language));
        if (loaded)
            QCoreApplication::removeTranslator(&translator);
    }
}

void TestLabVideo::searchFindsTheBoardAndThePreviewPlays()
{
    QSignalSpy board(dlg, &DestinationDlg::sigConnectEthBoard);
    video->show();
    QVERIFY(QTest::qWaitForWindowExposed(video.get()));
    dlg->StartSearch();
    QTRY_VERIFY_WITH_TIMEOUT(!board.isEmpty(), 20000);
    QCOMPARE(board.last().at(0).toString(), kBoard);
    QCOMPARE(video->BoardAddress(), kBoard);
    QVERIFY(video->IsVideoWanted());
    QTRY_VERIFY_WITH_TIMEOUT(BothPlaying(video.get()), kPlayMs);
    QVERIFY(video->ConnectButton()->isEnabled());
    QVERIFY(video->QualityBox()->isEnabled());
    QVERIFY(!video->PlayerTimer().isActive());
}

void TestLabVideo::framesAreLiveAndYoung()
{
    for (int i = 0; i < ORQ_ShowVideoDlg::kPlayerCount; ++i) {
        VideoMediaPlayer *player = video->Player(i);
        const int before = player->FramesDecoded();
        // The board sends 25 frames a second; that they keep coming is what
        // counts here, not how fast a loaded or instrumented build decodes
        // them (bench/video measures that).
        QTRY_VERIFY2_WITH_TIMEOUT(player->FramesDecoded() - before >= 15,
                                  qPrintable(QString::number(player->FramesDecoded() - before)), 10000);
        QCOMPARE(player->LastFrame().size(), QSize(854, 480));
        // The picture shown is seconds old at most: the board's clock stamp
        // in it against ours. A player that started behind may catch up.
        qint64 age = -1;
        const auto young = [&] {
            const QImage frame = player->LastFrame();
            quint32 stamp = 0;
            if (!sim::ReadStamp([&frame](int x, int y) { return qGray(frame.pixel(x, y)); }, frame.width(),
                                frame.height(), stamp))
                return false;
            age = sim::StampAgeMs(stamp, QDateTime::currentMSecsSinceEpoch());
            return age >= 0 && age < 3000;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(young(), qPrintable(QString::number(age)), 10000);
        // The window shows the picture, not an empty area.
        const QImage shown = video->Video(i)->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 7) {
            for (int x = 0; x < shown.width(); x += 7)
                colours.insert(shown.pixel(x, y));
        }
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    }
    Shot("video-live");
}

void TestLabVideo::qualityGoesToTheBoardAndNotBack()
{
    const int before = Recorded(record, 0x0670).size();
    video->QualityBox()->setCurrentIndex(1);
    QVERIFY(video->Progress()->IsRunning());
    QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, 0x0670).size(), before + 1, 5000);
    QVERIFY(Recorded(record, 0x0670).last().startsWith("01 "));
    // The board's report arrives and changes nothing.
    QTRY_VERIFY_WITH_TIMEOUT(BothPlaying(video.get()), kPlayMs);
    QCOMPARE(video->QualityBox()->currentIndex(), 1);
    QVERIFY(!video->Progress()->IsRunning());
    QTRY_COMPARE_WITH_TIMEOUT(video->Player(0)->LastFrame().size(), QSize(1280, 720), 5000);
    QTest::qWait(1000);
    QCOMPARE(Recorded(record, 0x0670).size(), before + 1);

    // Back to 480 lines, for the rest.
    video->QualityBox()->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(BothPlaying(video.get()), kPlayMs);
    QTRY_COMPARE_WITH_TIMEOUT(video->Player(0)->LastFrame().size(), QSize(854, 480), 5000);
    QCOMPARE(Recorded(record, 0x0670).size(), before + 2);
}

void TestLabVideo::anEndedStreamComesBackFifteenSecondsLater()
{
    QSignalSpy ended(video->Player(0), &VideoMediaPlayer::end);
    SetControl("video=0\n");
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 15000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(video->ReconnectTimer().isActive());
    SetControl("video=1\n");

    QSignalSpy playing(video->Player(0), &VideoMediaPlayer::playing);
    QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty(), 40000);
    QVERIFY2(clock.elapsed() >= ORQ_ShowVideoDlg::kReconnectMs - 500,
             qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(BothPlaying(video.get()), kPlayMs);
}

void TestLabVideo::processorOffLineStopsThePreview()
{
    QSignalSpy online(dlg, &DestinationDlg::sigMachineOnOffLine);
    SignalSim(SIGUSR1); // the processor falls silent; its board still streams
    QTRY_VERIFY_WITH_TIMEOUT(!online.isEmpty(), 25000);
    QCOMPARE(online.last().at(0).toBool(), false);
    QCOMPARE(video->Player(0)->state(), VideoState::Stopped);
    QCOMPARE(video->Player(1)->state(), VideoState::Stopped);
    QVERIFY(!video->IsVideoWanted());
    const int frames = video->Player(0)->FramesDecoded();
    QTest::qWait(1500);
    QCOMPARE(video->Player(0)->FramesDecoded(), frames);
    QVERIFY(!video->ReconnectTimer().isActive());
    SignalSim(SIGUSR1);
}

void TestLabVideo::upgrade_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("received"); // the board's record line, without the digest; empty: none

    const QByteArray a5000 = testarchive::ArchiveOfSize(5000);
    QByteArray corrupt = a5000;
    corrupt[4980] = char(corrupt[4980] ^ 0xFF);
    const QString name = kUpgradeFileName;
    QTest::newRow("5000 bytes") << name << a5000 << kBoard << int(UpgradeOutcome::Succeeded)
                                << "upgrade start=1 bytes=5000 end=5000";
    QTest::newRow("empty file") << name << QByteArray("") << kBoard << int(UpgradeOutcome::BrokenArchive)
                                << "";
    QTest::newRow("upper-case name") << name.toUpper() << a5000 << kBoard << int(UpgradeOutcome::WrongFile)
                                     << "";
    QTest::newRow("corrupt archive") << name << corrupt << kBoard << int(UpgradeOutcome::BrokenArchive) << "";
    QTest::newRow("connection refused") << name << a5000 << kPc << int(UpgradeOutcome::NoConnection) << "";
    QTest::newRow("again after a refusal")
        << name << testarchive::ArchiveOfSize(9000) << kBoard << int(UpgradeOutcome::Succeeded)
        << "upgrade start=1 bytes=9000 end=9000";
}

void TestLabVideo::upgrade()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, address);
    QFETCH(int, outcome);
    QFETCH(QString, received);

    QTemporaryDir here;
    const QString path = here.filePath(name);
    QVERIFY(testarchive::WriteFile(path, content));
    const int linesBefore = ReadLines(upgrades).size();

    UpgradeWorker worker(std::make_unique<HandlerUpgradeLink>(*core));
    QList<QVariantList> finished;
    QObject receiver;
    connect(&worker, &UpgradeWorker::SigUpgradeFinished, &receiver,
            [&finished](bool ok, const QString &message) {
                finished.append({ok, message});
            });
    QVERIFY(worker.Request(path, address));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QCOMPARE(int(worker.LastResult().outcome), outcome);
    QCOMPARE(finished.first().at(0).toBool(), outcome == int(UpgradeOutcome::Succeeded));
    QVERIFY(!finished.first().at(1).toString().isEmpty());

    if (received.isEmpty()) {
        QTest::qWait(500);
        QCOMPARE(ReadLines(upgrades).size(), linesBefore);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(ReadLines(upgrades).size(), linesBefore + 1, 5000);
    const QString sha1 = QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();
    QCOMPARE(ReadLines(upgrades).last(), received + " sha1=" + sha1);
}

// The board accepts the upgrade, takes what fits in the system's buffers and
// then reads no more: the attempt fails within about ten seconds, saying how
// far it came, and this (the GUI) thread runs on meanwhile.
void TestLabVideo::aBoardThatStopsReadingFailsTheUpgradeInTime()
{
    SetControl("video=1\nupgrade-stall=1\n");
    QTest::qWait(500);
    QTemporaryDir here;
    const QString path = here.filePath(kUpgradeFileName);
    constexpr int kSize = 4 * 1024 * 1024; // far more than the buffers between the two hold
    QVERIFY(testarchive::WriteFile(path, testarchive::ArchiveOfSize(kSize)));
    const int linesBefore = ReadLines(upgrades).size();

    UpgradeWorker worker(std::make_unique<HandlerUpgradeLink>(*core));
    QList<QVariantList> finished;
    QObject receiver;
    connect(&worker, &UpgradeWorker::SigUpgradeFinished, &receiver,
            [&finished](bool ok, const QString &message) {
                finished.append({ok, message});
            });
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    sinceTick.start();
    tick.start(20);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(worker.Request(path, kBoard));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    const qint64 took = clock.elapsed();
    const UpgradeResult r = worker.LastResult();
    qInfo("the stalled board took %lld of %lld bytes; the attempt ended after %lld ms; longest gap between "
          "ticks %lld ms",
          r.bytesWritten, r.fileSize, took, longestGap);
    QCOMPARE(int(r.outcome), int(UpgradeOutcome::Stalled));
    QVERIFY(r.bytesWritten < kSize);
    QVERIFY2(took < 11000, qPrintable(QString::number(took)));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(finished.first().at(1).toString().contains(QString("of %1 bytes").arg(kSize)));
    // The GUI thread was never held for the stalled write: an upgrade that
    // blocked it would leave one gap as long as the attempt (seconds). How
    // short the gaps are is bench/stall's figure, not this test's.
    QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
    // The board never got to an end command.
    QTest::qWait(500);
    for (const QString &line : ReadLines(upgrades).mid(linesBefore))
        QVERIFY2(!line.startsWith("upgrade "), qPrintable(line));

    // Reading again, the next upgrade goes through.
    SetControl("video=1\nupgrade-stall=0\n");
    QTest::qWait(500);
    QVERIFY(testarchive::WriteFile(path, testarchive::ArchiveOfSize(5000)));
    QVERIFY(worker.Request(path, kBoard));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15000);
    QCOMPARE(int(worker.LastResult().outcome), int(UpgradeOutcome::Succeeded));
}

QTEST_MAIN(TestLabVideo)
#include "tst_lab_video.moc"
