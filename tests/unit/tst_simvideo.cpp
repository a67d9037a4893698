// The simulated video board's pieces that tests and benchmarks lean on: the
// time stamp painted into its pictures and read back from decoded ones, and
// the record of what arrived at its upgrade port, however TCP cut it up.

#include "SimOptions.h"
#include "SimUpgradeReceiver.h"
#include "SimVideoStamp.h"

#include <QCryptographicHash>
#include <QtTest>

#include <vector>

namespace {

QByteArray Command(quint8 kind, quint32 count)
{
    QByteArray c(15, '\0');
    c[0] = char(0xFF);
    c[1] = char(0x01);
    c[6] = char(kind);
    for (int i = 0; i < 4; ++i)
        c[7 + i] = char((count >> (8 * i)) & 0xFF);
    return c;
}

QString Sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Feeds `stream` in chunks of `chunk` bytes; returns the lines it gave.
QStringList FeedInChunks(sim::UpgradeStream &stream, const QByteArray &bytes, int chunk)
{
    QStringList lines;
    for (int at = 0; at < bytes.size(); at += chunk) {
        const QString line = stream.Feed(bytes.mid(at, chunk));
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

class TestSimVideo : public QObject
{
    Q_OBJECT

private slots:
    void stampRoundTrip_data();
    void stampRoundTrip();
    void stampAgeAcrossTheWrap();
    void upgradeStream_data();
    void upgradeStream();
    void boardOptions_data();
    void boardOptions();
    void streamsSwitchedByControl();
};

void TestSimVideo::stampRoundTrip_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("noise");  // added to every pixel, alternating sign
    QTest::addColumn<bool>("blank"); // no stamp painted at all
    QTest::addColumn<bool>("readable");

    QTest::newRow("zero") << quint32(0) << 0 << false << true;
    QTest::newRow("all ones") << quint32(0xFFFFFFFF) << 0 << false << true;
    QTest::newRow("a time") << quint32(0x89ABCDEF) << 0 << false << true;
    QTest::newRow("encoder noise") << quint32(0x12345678) << 40 << false << true;
    QTest::newRow("grey mush") << quint32(0x12345678) << 100 << false << false;
    QTest::newRow("black frame") << quint32(0) << 0 << true << false;
}

void TestSimVideo::stampRoundTrip()
{
    QFETCH(quint32, value);
    QFETCH(int, noise);
    QFETCH(bool, blank);
    QFETCH(bool, readable);

    const int width = 854, height = 480, stride = 864;
    std::vector<quint8> luma(std::size_t(stride * height), 16);
    if (!blank)
        sim::PaintStamp(luma.data(), stride, width, height, value);
    auto at = [&](int x, int y) {
        const int v = luma[std::size_t(y * stride + x)];
        const int n = ((x + y) % 2 == 0) ? noise : -noise;
        return qBound(0, v > 128 ? v - qAbs(n) : v + qAbs(n), 255);
    };
    quint32 read = 0;
    QCOMPARE(sim::ReadStamp(at, width, height, read), readable);
    if (readable)
        QCOMPARE(read, value);
    // A picture too small for the strip never reads.
    QVERIFY(!sim::ReadStamp(at, sim::kStampWidth - 1, height, read));
}

void TestSimVideo::stampAgeAcrossTheWrap()
{
    const qint64 now = (qint64(7) << 32) + 100; // the low 32 bits have just wrapped
    QCOMPARE(sim::StampAgeMs(quint32(0xFFFFFFFF) - 199, now), qint64(300));
    QCOMPARE(sim::StampAgeMs(quint32(40), now), qint64(60));
}

void TestSimVideo::upgradeStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("closed");

    QByteArray archive(5000, '\0');
    for (int i = 0; i < archive.size(); ++i)
        archive[i] = char(i * 31);
    const QByteArray whole = Command(0x6D, 0) + archive + Command(0x6F, 5000);
    const QString done = "upgrade start=1 bytes=5000 end=5000 sha1=" + Sha1(archive);
    // An archive whose own bytes look like an end command with a wrong count.
    const QByteArray tricky = archive.left(100) + Command(0x6F, 7) + archive.left(100);

    QTest::newRow("one write") << whole << whole.size() << QStringList{done} << "";
    QTest::newRow("pieces of 2048") << whole << 2048 << QStringList{done} << "";
    QTest::newRow("byte by byte") << whole << 1 << QStringList{done} << "";
    QTest::newRow("end split") << whole << 5007 << QStringList{done} << "";
    QTest::newRow("two upgrades") << whole + whole << 1000 << QStringList{done, done} << "";
    QTest::newRow("empty archive") << Command(0x6D, 0) + Command(0x6F, 0) << 7
                                   << QStringList{"upgrade start=1 bytes=0 end=0 sha1=" + Sha1(QByteArray())}
                                   << "";
    QTest::newRow("end command look-alike")
        << Command(0x6D, 0) + tricky + Command(0x6F, quint32(tricky.size())) << 64
        << QStringList{QStringLiteral("upgrade start=1 bytes=%1 end=%1 sha1=").arg(tricky.size()) +
                       Sha1(tricky)}
        << "";
    QTest::newRow("broken off") << Command(0x6D, 0) + archive.left(2048) << 512 << QStringList{}
                                << "closed start=1 bytes=2048 end=- sha1=" + Sha1(archive.left(2048));
    QTest::newRow("no start command") << archive.left(300) << 100 << QStringList{}
                                      << "closed start=0 bytes=300 end=- sha1=" + Sha1(archive.left(300));
}

void TestSimVideo::upgradeStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, chunk);
    QFETCH(QStringList, lines);
    QFETCH(QString, closed);

    sim::UpgradeStream stream;
    QCOMPARE(FeedInChunks(stream, bytes, chunk), lines);
    QCOMPARE(stream.Closed(), closed);
}

void TestSimVideo::boardOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("board");
    QTest::addColumn<QString>("ports"); // rtsp,rtsp,upgrade

    // The simulator's own address is always named: without it, it refuses to
    // start (on an operator's PC it would answer discovery at the PC's address).
    const QStringList ip{"--ip", "127.0.0.1"};
    QTest::newRow("no address") << QStringList{"--kind", "2", "--video-board"} << false << false << "";
    QTest::newRow("no board") << ip << true << false << "654,554,8877";
    QTest::newRow("board") << ip + QStringList{"--kind", "2", "--video-board"} << true << true
                           << "654,554,8877";
    QTest::newRow("board of a kind without one")
        << ip + QStringList{"--kind", "1", "--video-board"} << false << false << "";
    QTest::newRow("other ports") << ip + QStringList{"--kind",       "2",         "--video-board",
                                                     "--rtsp-ports", "8654,8554", "--upgrade-port",
                                                     "18877"}
                                 << true << true << "8654,8554,18877";
    QTest::newRow("one port") << ip + QStringList{"--kind", "2", "--rtsp-ports", "8654"} << false << false
                              << "";
    QTest::newRow("port zero") << ip + QStringList{"--kind", "2", "--upgrade-port", "0"} << false << false
                               << "";
}

void TestSimVideo::boardOptions()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(bool, board);
    QFETCH(QString, ports);

    sim::SimOptions options;
    QString error;
    bool help = false;
    QCOMPARE(sim::ParseSimOptions(QStringList{"zq770-sim"} + args, options, error, help), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(options.videoBoard, board);
    QCOMPARE(QStringLiteral("%1,%2,%3")
                 .arg(options.rtspPorts[0])
                 .arg(options.rtspPorts[1])
                 .arg(options.upgradePort),
             ports);
}

void TestSimVideo::streamsSwitchedByControl()
{
    sim::FaultSwitches faults;
    int heartbeat = 2000;
    QString error;
    QVERIFY(sim::ApplyControlText("video=0\n", faults, heartbeat, error));
    QVERIFY(faults.videoOff);
    QVERIFY(sim::ApplyControlText("silent=1\n", faults, heartbeat, error));
    QVERIFY(faults.videoOff); // keys not named keep their value
    QVERIFY(sim::ApplyControlText("video=on\n", faults, heartbeat, error));
    QVERIFY(!faults.videoOff);
    QVERIFY(!sim::ApplyControlText("video=maybe\n", faults, heartbeat, error));

    // The upgrade port's stall is a switch of its own.
    QVERIFY(sim::ApplyControlText("upgrade-stall=1\n", faults, heartbeat, error));
    QVERIFY(faults.upgradeStall);
    QVERIFY(!faults.videoOff);
    QVERIFY(sim::ApplyControlText("video=0\n", faults, heartbeat, error));
    QVERIFY(faults.upgradeStall);
    QVERIFY(sim::ApplyControlText("upgrade-stall=0\n", faults, heartbeat, error));
    QVERIFY(!faults.upgradeStall);
}

QTEST_GUILESS_MAIN(TestSimVideo)
#include "tst_simvideo.moc"
