// The network video window without a video board: the media it opens, the
// quality box against the board's reports and the operator, and when it
// reconnects. The sender is stopped, so the frames it queues are read from
// the rings; the streams go to loopback, where nothing answers.

#include "CommandCatalogue.h"
#include "Core.h"
#include "EditPath.h"
#include "FrameCodec.h"
#include "LatestFrameSlot.h"
#include "MiddleHandler.h"
#include "ORQ_ShowVideoDlg.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "VideoMedia.h"
#include "VideoMediaPlayer.h"
#include "VideoWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace zq;

namespace {

// "opcode:first parameter@address" of every queued frame.
QStringList Drain(Core &core)
{
    QStringList frames;
    for (const QueuedFrame &f : TakeQueuedFrames(core))
        frames << QString::asprintf("%04x:%02x@", f.opcode, quint8(f.params[0])) + f.address;
    return frames;
}

} // namespace

class TestShowVideoDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void mediaOptions_data();
    void mediaOptions();
    void pictureFits_data();
    void pictureFits();
    void connectOpensBothStreams();
    void emptyAddressOnlyWantsTheVideo();
    void boardReportsNeverGoBack_data();
    void boardReportsNeverGoBack();
    void operatorQualityChangeRestartsTheStreams();
    void stoppedVideoDoesNotReconnect();
    void failedStreamsGiveTheControlsBack();
    void latestFrameSlot_data();
    void latestFrameSlot();
    void latestFrameSlotUnderAFastProducer();
    void stoppingAStuckStreamKeepsTheWindowRunning();
    void failedStreamsAreRetriedWhileShown();

private:
    Core core{Core::Options{/*startSender=*/false}};
    EditPath edits{core};
    MiddleHandler *handler = &core.Handler();
    std::unique_ptr<ORQ_ShowVideoDlg> dlg;
};

void TestShowVideoDlg::initTestCase()
{
    QString why;
    if (!VideoInstanceReady(&why))
        QSKIP(qPrintable(why));
}

void TestShowVideoDlg::init()
{
    MachineList &machines = CoreTestAccess::Machines(core);
    machines.Clear();
    MachineEntry processor;
    processor.IpAddr = "192.168.1.20";
    machines.Append(processor);
    machines.SetCurrentMachine(processor.IpAddr);
    dlg = std::make_unique<ORQ_ShowVideoDlg>(core, edits);
    Drain(core);
}

void TestShowVideoDlg::mediaOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("latency");
    QTest::addColumn<QString>("portRange");
    QTest::addColumn<QStringList>("unknown");

    QTest::newRow("left stream") << ORQ_ShowVideoDlg::StreamOptions(0) << 300 << "port-range=6545-6548"
                                 << QStringList{};
    QTest::newRow("right stream") << ORQ_ShowVideoDlg::StreamOptions(1) << 300 << "port-range=6565-6568"
                                  << QStringList{};
    QTest::newRow("none") << QStringList{} << 300 << "" << QStringList{};
    QTest::newRow("other caching") << QStringList{":network-caching=1000"} << 1000 << "" << QStringList{};
    QTest::newRow("not numbers") << QStringList{":network-caching=x", ":rtp-client-port=-4", ":no-audio"}
                                 << 300 << ""
                                 << QStringList{":network-caching=x", ":rtp-client-port=-4", ":no-audio"};
    QTest::newRow("last port has no room for RTCP")
        << QStringList{":rtp-client-port=65533"} << 300 << "" << QStringList{":rtp-client-port=65533"};
}

void TestShowVideoDlg::mediaOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, latency);
    QFETCH(QString, portRange);
    QFETCH(QStringList, unknown);

    const VideoOptions o = ParseVideoOptions(options);
    QCOMPARE(o.latencyMs, latency);
    QCOMPARE(o.unknown, unknown);
    const QString pipeline = VideoPipelineDescription("rtsp://10.0.0.9:654/h264", o);
    QVERIFY(pipeline.startsWith("rtspsrc name=src location=\"rtsp://10.0.0.9:654/h264\" latency=" +
                                QString::number(latency)));
    QCOMPARE(pipeline.contains("port-range"), !portRange.isEmpty());
    if (!portRange.isEmpty())
        QVERIFY(pipeline.contains(portRange));
    QVERIFY(pipeline.endsWith("appsink name=sink sync=true max-buffers=2 drop=true"));
    // Falling behind drops old pictures rather than delaying the new ones.
    QVERIFY(pipeline.contains(" drop-on-latency=true "));
}

void TestShowVideoDlg::pictureFits_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");

    QTest::newRow("wider area") << QSize(854, 480) << QRect(0, 0, 1000, 480) << QRect(73, 0, 854, 480);
    QTest::newRow("taller area") << QSize(1920, 1080) << QRect(0, 0, 480, 480) << QRect(0, 105, 480, 270);
    QTest::newRow("offset area") << QSize(100, 100) << QRect(10, 20, 50, 50) << QRect(10, 20, 50, 50);
    QTest::newRow("no picture") << QSize() << QRect(0, 0, 50, 50) << QRect();
}

void TestShowVideoDlg::pictureFits()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(VideoWidget::FitRect(picture, area), fitted);
}

void TestShowVideoDlg::connectOpensBothStreams()
{
    dlg->ConnectVideo("127.0.0.1", true);
    QVERIFY(dlg->IsVideoWanted());
    QCOMPARE(dlg->Player(0)->currentMedia()->Url(), QString("rtsp://127.0.0.1:654/h264"));
    QCOMPARE(dlg->Player(1)->currentMedia()->Url(), QString("rtsp://127.0.0.1:554/h264"));
    QCOMPARE(dlg->Player(0)->currentMedia()->Options(), ORQ_ShowVideoDlg::StreamOptions(0));
    QVERIFY(!dlg->ConnectButton()->isEnabled());
    QVERIFY(!dlg->QualityBox()->isEnabled());
    QVERIFY(dlg->PlayerTimer().isActive());

    // Another board while this connection is under way is not taken.
    dlg->ConnectVideo("127.0.0.2", true);
    QCOMPARE(dlg->BoardAddress(), QString("127.0.0.1"));
    QCOMPARE(dlg->Player(0)->currentMedia()->Url(), QString("rtsp://127.0.0.1:654/h264"));
    QCOMPARE(Drain(core), QStringList{});
}

void TestShowVideoDlg::emptyAddressOnlyWantsTheVideo()
{
    dlg->ConnectVideo(QString(), true);
    QVERIFY(dlg->IsVideoWanted());
    QVERIFY(dlg->ConnectButton()->isEnabled());
    QVERIFY(!dlg->PlayerTimer().isActive());
    QVERIFY(!dlg->Player(0)->currentMedia());
    QCOMPARE(dlg->Player(0)->state(), VideoState::Idle);

    dlg->StopVideo();
    QVERIFY(!dlg->IsVideoWanted());
    QVERIFY(dlg->ConnectButton()->isEnabled());
}

void TestShowVideoDlg::boardReportsNeverGoBack_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("shown");

    QTest::newRow("same quality") << 0 << 0 << 0;
    QTest::newRow("another quality") << 0 << 2 << 2;
    QTest::newRow("back to the first") << 1 << 0 << 0;
    QTest::newRow("unknown quality") << 1 << 7 << 1;
    QTest::newRow("negative") << 1 << -1 << 1;
}

void TestShowVideoDlg::boardReportsNeverGoBack()
{
    QFETCH(int, start);
    QFETCH(int, reported);
    QFETCH(int, shown);

    if (start != 0) {
        emit handler->SigIpBoardVideoFormat(start);
        QCOMPARE(dlg->QualityBox()->currentIndex(), start);
    }
    emit handler->SigIpBoardVideoFormat(reported);
    QCOMPARE(dlg->QualityBox()->currentIndex(), shown);
    QCOMPARE(Drain(core), QStringList{});
    QVERIFY(!dlg->Progress()->IsRunning());

    // The report is spent: the operator's next choice is sent.
    dlg->QualityBox()->setCurrentIndex((shown + 1) % 3);
    QCOMPARE(Drain(core), QStringList{QString::asprintf("0670:%02x@192.168.1.20", (shown + 1) % 3)});
}

void TestShowVideoDlg::operatorQualityChangeRestartsTheStreams()
{
    dlg->ConnectVideo("127.0.0.1", true);
    dlg->On_PlayerTimer(); // the connection gave up; the controls are back
    QVERIFY(dlg->QualityBox()->isEnabled());

    dlg->QualityBox()->setCurrentIndex(1);
    QCOMPARE(Drain(core), QStringList{"0670:01@192.168.1.20"});
    QVERIFY(dlg->Progress()->IsRunning());
    QCOMPARE(dlg->Progress()->PeriodMs(), ORQ_ShowVideoDlg::kFormatProgressMs);
    QVERIFY(!dlg->ConnectButton()->isEnabled());
    QCOMPARE(dlg->Player(0)->state(), VideoState::Stopped);
    QCOMPARE(dlg->Player(1)->state(), VideoState::Stopped);
    QVERIFY(dlg->FormatTimer().isActive());

    dlg->On_ConnectEthTimer();
    QVERIFY(dlg->Player(0)->state() == VideoState::Opening || dlg->Player(0)->state() == VideoState::Error);
    QVERIFY(dlg->PlayerTimer().isActive());

    // The board confirms the quality: nothing goes back to it.
    emit handler->SigIpBoardVideoFormat(1);
    QCOMPARE(Drain(core), QStringList{});
}

void TestShowVideoDlg::stoppedVideoDoesNotReconnect()
{
    dlg->ConnectVideo("127.0.0.1", true);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(0)->state(), VideoState::Error, 10000);
    dlg->On_PlayerTimer();

    dlg->StopVideo();
    QVERIFY(!dlg->IsVideoWanted());
    QCOMPARE(dlg->Player(0)->state(), VideoState::Stopped);
    dlg->On_end();
    QVERIFY(dlg->ReconnectTimer().isActive());
    QCOMPARE(dlg->ReconnectTimer().interval(), ORQ_ShowVideoDlg::kReconnectMs);
    dlg->On_Reconnect();
    QCOMPARE(dlg->Player(0)->state(), VideoState::Stopped);
    QVERIFY(dlg->ConnectButton()->isEnabled());

    // Wanted again: the reconnection opens the streams once more.
    dlg->ConnectVideo(QString(), true);
    dlg->On_Reconnect();
    QVERIFY(dlg->Player(0)->state() == VideoState::Opening || dlg->Player(0)->state() == VideoState::Error);
    QVERIFY(!dlg->ConnectButton()->isEnabled());
}

void TestShowVideoDlg::failedStreamsGiveTheControlsBack()
{
    dlg->show();
    dlg->ConnectVideo("127.0.0.1", true);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(1)->state(), VideoState::Error, 10000);
    QVERIFY(!dlg->ConnectButton()->isEnabled());
    dlg->On_PlayerTimer();
    QVERIFY(dlg->ConnectButton()->isEnabled());

    // Connect opens the failed streams again, with the progress while visible.
    dlg->ConnectButton()->click();
    QVERIFY(!dlg->ConnectButton()->isEnabled());
    QVERIFY(dlg->Progress()->IsRunning());
    QCOMPARE(dlg->Progress()->Label(), QString("Connect"));
    QCOMPARE(dlg->Progress()->TimeoutMessage(), QString("Connect   Timeout"));
    dlg->StopVideo();
    QVERIFY(!dlg->Progress()->IsRunning());
    QVERIFY(dlg->ConnectButton()->isEnabled());
}

// Operations on the slot: "P" puts the next picture (numbered from 1 by its
// width), "T" takes. `notifies`: what each put returned; `taken`: the width of
// what each take returned (0 for none).
void TestShowVideoDlg::latestFrameSlot_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("notifies");
    QTest::addColumn<QString>("taken");

    QTest::newRow("one picture") << "PT"
                                 << "1"
                                 << "1";
    QTest::newRow("a burst is one notification, newest taken") << "PPPT"
                                                               << "100"
                                                               << "3";
    QTest::newRow("after a take the next put notifies") << "PPTPT"
                                                        << "101"
                                                        << "2,3";
    QTest::newRow("take with nothing new") << "PTT"
                                           << "1"
                                           << "1,0";
    QTest::newRow("nothing put") << "T"
                                 << ""
                                 << "0";
}

void TestShowVideoDlg::latestFrameSlot()
{
    QFETCH(QString, ops);
    QFETCH(QString, notifies);
    QFETCH(QString, taken);

    LatestFrameSlot slot;
    QString gotNotifies;
    QStringList gotTaken;
    int next = 1;
    for (QChar op : ops) {
        if (op == 'P') {
            gotNotifies += slot.Put(QImage(next++, 1, QImage::Format_RGB32)) ? '1' : '0';
        } else {
            const QImage frame = slot.Take();
            gotTaken << QString::number(frame.isNull() ? 0 : frame.width());
        }
    }
    QCOMPARE(gotNotifies, notifies);
    QCOMPARE(gotTaken.join(','), taken);
    QCOMPARE(slot.Decoded(), next - 1);
}

// A decoder much faster than the window: however many pictures come, the
// window is told at most once per take and always gets the newest.
void TestShowVideoDlg::latestFrameSlotUnderAFastProducer()
{
    LatestFrameSlot slot;
    constexpr int kPictures = 20000;
    std::atomic<int> notifications{0};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 1; i <= kPictures; ++i) {
            if (slot.Put(QImage(i, 1, QImage::Format_Mono)))
                ++notifications;
        }
        done = true;
    });
    int takes = 0;
    int last = 0;
    while (!done || notifications > takes) {
        if (notifications > takes) {
            const QImage frame = slot.Take();
            ++takes;
            if (!frame.isNull()) {
                QVERIFY(frame.width() > last); // never an older picture than one already taken
                last = frame.width();
            }
        }
        QThread::usleep(200); // a busy window
    }
    producer.join();
    const QImage rest = slot.Take();
    if (!rest.isNull())
        last = rest.width();
    QCOMPARE(last, kPictures);
    QCOMPARE(slot.Decoded(), kPictures);
    QVERIFY2(notifications < kPictures / 10, qPrintable(QString::number(notifications)));
}

// A board that accepts the stream's connection and then never answers, and a
// pipeline that takes long to let go (as an RTSP source waiting on such a
// board can): the player stops at once and the window's timers keep running
// while the pipeline is released on the player's own thread; the player's
// end waits for that release.
void TestShowVideoDlg::stoppingAStuckStreamKeepsTheWindowRunning()
{
    QTcpServer board;
    QVERIFY(board.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QByteArray asked;
    connect(&board, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = board.nextPendingConnection()) {
            held << s;
            connect(s, &QTcpSocket::readyRead, [&asked, s] { asked += s->readAll(); });
        }
    });

    constexpr int kStuckMs = 1500;
    std::atomic<bool> releasedOnThisThread{false};
    const Qt::HANDLE gui = QThread::currentThreadId();
    VideoWidget widget;
    auto player = std::make_unique<VideoMediaPlayer>(&widget);
    player->SetBeforeRelease([&releasedOnThisThread, gui] {
        if (QThread::currentThreadId() == gui)
            releasedOnThisThread = true;
        QThread::msleep(kStuckMs);
    });
    VideoMedia media(QStringLiteral("rtsp://127.0.0.1:%1/h264").arg(board.serverPort()));
    for (const QString &option : ORQ_ShowVideoDlg::StreamOptions(0))
        media.setOption(option);
    player->open(&media);
    QTRY_VERIFY_WITH_TIMEOUT(asked.contains("DESCRIBE") || asked.contains("OPTIONS"), 10000);
    QCOMPARE(player->state(), VideoState::Opening);

    // The longest gap between the ticks of a 10 ms timer while the stream stops.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    tick.start(10);
    QTest::qWait(50);
    sinceTick.restart();
    longestGap = 0;
    QElapsedTimer releasing;
    releasing.start();
    player->stop();
    QCOMPARE(player->state(), VideoState::Stopped);
    QCOMPARE(player->PipelinesReleasing(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(player->PipelinesReleasing(), 0, 30000);
    qInfo("the pipeline took %lld ms to release; the longest gap between ticks was %lld ms",
          releasing.elapsed(), longestGap);
    QVERIFY(releasing.elapsed() >= kStuckMs);
    QVERIFY2(longestGap < kStuckMs / 3, qPrintable(QString::number(longestGap)));
    QVERIFY(!releasedOnThisThread);

    // Opening again does not wait for the release either; the end does.
    player->open(&media);
    QTRY_VERIFY_WITH_TIMEOUT(held.size() >= 2, 10000);
    QElapsedTimer ending;
    ending.start();
    player.reset();
    QVERIFY2(ending.elapsed() >= kStuckMs - 100, qPrintable(QString::number(ending.elapsed())));
    qDeleteAll(held);
}

void TestShowVideoDlg::failedStreamsAreRetriedWhileShown()
{
    QCOMPARE(ORQ_ShowVideoDlg::kRetryMs, 5000);
    dlg->show();
    dlg->ConnectVideo("127.0.0.1", true); // nothing serves streams here: both fail
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(0)->state(), VideoState::Error, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(1)->state(), VideoState::Error, 10000);
    QVERIFY(dlg->RetryTimer().isActive());

    // Without anyone pressing Connect, both are opened again on the timer.
    QList<VideoState> states;
    connect(dlg->Player(0), &VideoMediaPlayer::stateChanged, this,
            [&states, this] { states << dlg->Player(0)->state(); });
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(VideoState::Opening), ORQ_ShowVideoDlg::kRetryMs + 3000);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(0)->state(), VideoState::Error, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->Player(1)->state(), VideoState::Error, 10000);
    disconnect(dlg->Player(0), &VideoMediaPlayer::stateChanged, this, nullptr);

    // Hidden: no more tries.
    dlg->hide();
    QVERIFY(!dlg->RetryTimer().isActive());
    dlg->On_RetryTimer();
    QCOMPARE(dlg->Player(0)->state(), VideoState::Error);

    // Shown again: what failed meanwhile is tried at once.
    dlg->show();
    QVERIFY(dlg->RetryTimer().isActive());
    QVERIFY(dlg->Player(0)->state() != VideoState::Error);

    // The processor went off line: the window stops trying.
    dlg->StopVideo();
    QVERIFY(!dlg->RetryTimer().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(dlg->Player(0)->state() == VideoState::Stopped, 1000);
    dlg->On_RetryTimer();
    QCOMPARE(dlg->Player(0)->state(), VideoState::Stopped);
}

QTEST_MAIN(TestShowVideoDlg)
#include "tst_showvideodlg.moc"
