// The video board upgrade: what goes over the link for each archive and each
// failure of the board, the archive check that comes before any byte goes
// out, and the worker thread that runs one attempt at a time.

#include "UpgradeArchives.h"

#include "UpgradeImage.h"
#include "UpgradeWorker.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <mutex>

using namespace zq;
using namespace testarchive;

namespace {

// Records every connect and write; fails what it is told to fail.
class FakeLink : public UpgradeLink
{
public:
    bool refuse = false;
    int failWrite = -1; // index of the first write that fails (0: the start command)
    std::function<void()> onConnect;

    QStringList connects;
    QList<QByteArray> writes; // those that succeeded
    int attemptedWrites = 0;

    bool Connect(const QString &address, quint16 port) override
    {
        if (onConnect)
            onConnect();
        connects << QStringLiteral("%1:%2").arg(address).arg(port);
        return !refuse;
    }
    bool Write(const QByteArray &bytes) override
    {
        const int index = attemptedWrites++;
        if (failWrite >= 0 && index >= failWrite)
            return false;
        writes << bytes;
        return true;
    }
};

// A board that takes `takes` writes and then stops reading: the next write
// blocks until the link is aborted (as a full socket blocks until closed).
class StallingLink : public UpgradeLink
{
public:
    explicit StallingLink(int takes) : takes_(takes) {}

    bool Connect(const QString &, quint16) override { return true; }
    bool Write(const QByteArray &) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (aborted_)
            return false;
        if (writes_ < takes_) {
            ++writes_;
            return true;
        }
        blocked_ = true;
        wake_.wait(lock, [this] { return aborted_; });
        blocked_ = false;
        return false;
    }
    void Abort() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            aborted_ = true;
            ++aborts_;
        }
        wake_.notify_all();
    }
    bool Blocked() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return blocked_;
    }
    int Aborts() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return aborts_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    const int takes_;
    int writes_ = 0;
    bool blocked_ = false;
    bool aborted_ = false;
    int aborts_ = 0;
};

QByteArray Start()
{
    return QByteArray::fromHex("ff010000000"
                               "06d"
                               "00000000"
                               "00000000");
}

QByteArray EndWith(const char *countHex)
{
    return QByteArray::fromHex(QByteArray("ff0100000000"
                                          "6f") +
                               countHex + "00000000");
}

QString Sizes(const QList<QByteArray> &writes)
{
    QStringList out;
    for (const QByteArray &w : writes)
        out << QString::number(w.size());
    return out.join(',');
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void commandsAreFifteenBytes();
    void archiveCheck_data();
    void archiveCheck();
    void aRealTarGzPasses();
    void attempt_data();
    void attempt();
    void piecesCarryTheWholeFileInOrder();
    void workerRunsOneAttemptAtATime();
    void aBoardThatStopsReadingEndsTheAttempt();
    void breakingOffEndsABlockedAttemptAtOnce_data();
    void breakingOffEndsABlockedAttemptAtOnce();
    void progressCountsTheArchiveBytes();

private:
    QTemporaryDir dir;
};

void TestUpgrade::commandsAreFifteenBytes()
{
    QCOMPARE(UpgradeStartCommand().toHex(), Start().toHex());
    QCOMPARE(UpgradeEndCommand(5000).toHex(), EndWith("88130000").toHex());
    QCOMPARE(UpgradeEndCommand(0x12345678).toHex(), EndWith("78563412").toHex());
}

void TestUpgrade::archiveCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");

    const QByteArray good = Gzip(Tar("firmware"));
    QByteArray badSum = Tar("firmware");
    badSum[0] = 'X'; // the header no longer matches its checksum
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);

    QTest::newRow("gzip tar") << good << int(ArchiveCheck::Ok);
    QTest::newRow("padded to a size") << ArchiveOfSize(5000) << int(ArchiveCheck::Ok);
    QTest::newRow("empty file") << QByteArray() << int(ArchiveCheck::NotGzip);
    QTest::newRow("tar not compressed") << Tar("firmware") << int(ArchiveCheck::NotGzip);
    QTest::newRow("cut short") << good.left(good.size() - 9) << int(ArchiveCheck::BrokenGzip);
    QTest::newRow("a flipped bit") << flipped << int(ArchiveCheck::BrokenGzip);
    QTest::newRow("bytes after the stream") << good + "junk" << int(ArchiveCheck::BrokenGzip);
    QTest::newRow("gzip of text") << Gzip(QByteArray(1024, 'a')) << int(ArchiveCheck::NotTar);
    QTest::newRow("header checksum wrong") << Gzip(badSum) << int(ArchiveCheck::NotTar);
    QTest::newRow("entry data missing")
        << Gzip(Tar(QByteArray(3000, 'f')).left(1536)) << int(ArchiveCheck::NotTar);
    QTest::newRow("only end blocks") << Gzip(QByteArray(10240, '\0')) << int(ArchiveCheck::EmptyArchive);
}

void TestUpgrade::archiveCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QCOMPARE(int(CheckUpgradeArchive(bytes)), expected);
}

// What the operator's tar makes must pass, whatever header flavour it writes.
void TestUpgrade::aRealTarGzPasses()
{
    QDir(dir.path()).mkpath("venc/bin");
    QVERIFY(WriteFile(dir.filePath("venc/bin/app"), QByteArray(70000, 'z')));
    QVERIFY(WriteFile(dir.filePath("venc/a-rather-long-name-" + QString(120, 'n')), "x"));
    QProcess tar;
    tar.setWorkingDirectory(dir.path());
    tar.start("tar", {"czf", "real.tar.gz", "venc"});
    if (!tar.waitForFinished(20000) || tar.exitCode() != 0)
        QSKIP("no tar here");
    QFile f(dir.filePath("real.tar.gz"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(int(CheckUpgradeArchive(f.readAll())), int(ArchiveCheck::Ok));
}

void TestUpgrade::attempt_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("failWrite");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QString>("sizes");        // of the writes that went through
    QTest::addColumn<QByteArray>("lastWrite"); // expected last successful write, if any

    const QString name = kUpgradeFileName;
    const QByteArray a5000 = ArchiveOfSize(5000);
    const QByteArray a4096 = ArchiveOfSize(4096);
    QVERIFY(a5000.size() == 5000 && a4096.size() == 4096);
    const QByteArray none;
    QByteArray corrupt = a5000;
    corrupt[4980] = char(corrupt[4980] ^ 0xFF); // in the compressed data, past the padding

    QTest::newRow("5000 bytes") << name << a5000 << "192.168.1.105" << false << -1
                                << int(UpgradeOutcome::Succeeded) << true << "15,2048,2048,904,15"
                                << EndWith("88130000");
    QTest::newRow("exactly two pieces")
        << name << a4096 << "192.168.1.105" << false << -1 << int(UpgradeOutcome::Succeeded) << true
        << "15,2048,2048,15" << EndWith("00100000");
    QTest::newRow("empty file") << name << QByteArray("") << "192.168.1.105" << false << -1
                                << int(UpgradeOutcome::BrokenArchive) << false << "" << none;
    QTest::newRow("upper-case name") << name.toUpper() << a5000 << "192.168.1.105" << false << -1
                                     << int(UpgradeOutcome::WrongFile) << false << "" << none;
    QTest::newRow("another name") << "zq700_venc.tar.gz.bak" << a5000 << "192.168.1.105" << false << -1
                                  << int(UpgradeOutcome::WrongFile) << false << "" << none;
    QTest::newRow("no file") << name << QByteArray() << "192.168.1.105" << false << -1
                             << int(UpgradeOutcome::FileMissing) << false << "" << none;
    QTest::newRow("corrupt archive") << name << corrupt << "192.168.1.105" << false << -1
                                     << int(UpgradeOutcome::BrokenArchive) << false << "" << none;
    QTest::newRow("connection refused") << name << a5000 << "192.168.1.105" << true << -1
                                        << int(UpgradeOutcome::NoConnection) << true << "" << none;
    QTest::newRow("no board address")
        << name << a5000 << "" << false << -1 << int(UpgradeOutcome::NoConnection) << false << "" << none;
    QTest::newRow("start not written") << name << a5000 << "192.168.1.105" << false << 0
                                       << int(UpgradeOutcome::StartNotWritten) << true << "" << none;
    // The second piece fails: what went out is counted and the board hears it.
    QTest::newRow("second piece fails") << name << a5000 << "192.168.1.105" << false << 2
                                        << int(UpgradeOutcome::PieceFailed) << true << "15,2048" << none;
    QTest::newRow("end not written") << name << a5000 << "192.168.1.105" << false << 4
                                     << int(UpgradeOutcome::EndNotWritten) << true << "15,2048,2048,904"
                                     << none;
}

void TestUpgrade::attempt()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, address);
    QFETCH(bool, refuse);
    QFETCH(int, failWrite);
    QFETCH(int, outcome);
    QFETCH(bool, connects);
    QFETCH(QString, sizes);
    QFETCH(QByteArray, lastWrite);

    QTemporaryDir here;
    const QString path = here.filePath(fileName);
    if (!content.isNull())
        QVERIFY(WriteFile(path, content));

    FakeLink link;
    link.refuse = refuse;
    link.failWrite = failWrite;
    const UpgradeResult r = RunUpgradeAttempt(link, path, address);

    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(link.connects, connects ? QStringList{address + ":8877"} : QStringList{});
    QCOMPARE(Sizes(link.writes), sizes);
    if (!link.writes.isEmpty())
        QCOMPARE(link.writes.first().toHex(), Start().toHex());
    if (!lastWrite.isEmpty())
        QCOMPARE(link.writes.last().toHex(), lastWrite.toHex());

    // Every failure says so: never the success text, never an empty box.
    const QString message = UpgradeMessage(r);
    QVERIFY(!message.isEmpty());
    QCOMPARE(message == QLatin1String("Update successed. Restart machine"), r.Succeeded());
}

void TestUpgrade::piecesCarryTheWholeFileInOrder()
{
    const QString path = dir.filePath(kUpgradeFileName);
    const QByteArray archive = ArchiveOfSize(5000);
    QVERIFY(WriteFile(path, archive));
    FakeLink link;
    link.failWrite = 2;
    const UpgradeResult failed = RunUpgradeAttempt(link, path, "10.0.0.9");
    // The end command after a failed piece still went out, carrying what the board got.
    QCOMPARE(link.attemptedWrites, 4);
    QCOMPARE(failed.bytesWritten, qint64(2048));
    QVERIFY(UpgradeMessage(failed).contains("2048"));

    FakeLink whole;
    QVERIFY(RunUpgradeAttempt(whole, path, "10.0.0.9").Succeeded());
    QByteArray joined;
    for (int i = 1; i + 1 < whole.writes.size(); ++i)
        joined += whole.writes[i];
    QCOMPARE(joined, archive);
}

void TestUpgrade::workerRunsOneAttemptAtATime()
{
    const QString path = dir.filePath(kUpgradeFileName);
    QVERIFY(WriteFile(path, ArchiveOfSize(3000)));

    std::mutex gate;
    gate.lock(); // holds the worker inside Connect until the test lets it go
    auto link = std::make_unique<FakeLink>();
    FakeLink *fake = link.get();
    fake->onConnect = [&gate] {
        gate.lock();
        gate.unlock();
    };
    UpgradeWorker worker(std::move(link));
    // Received on this thread, as the system page receives it.
    QList<QVariantList> finished;
    QObject receiver;
    connect(&worker, &UpgradeWorker::SigUpgradeFinished, &receiver,
            [&finished](bool succeeded, const QString &message) {
                finished.append({succeeded, message});
            });

    QVERIFY(worker.Request(path, "10.0.0.9"));
    QVERIFY(worker.Busy());
    QVERIFY(!worker.Request(dir.filePath("other/" + QString(kUpgradeFileName)), "10.0.0.10"));
    QCOMPARE(int(worker.LastResult().outcome), int(UpgradeOutcome::None));
    gate.unlock();

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(1).toString(), QString("Update successed. Restart machine"));
    QVERIFY(!worker.Busy());
    QCOMPARE(fake->connects, QStringList{"10.0.0.9:8877"});

    // The next request is an attempt of its own.
    fake->refuse = true;
    QVERIFY(worker.Request(path, "10.0.0.9"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 5000);
    QCOMPARE(finished.last().at(0).toBool(), false);
    QCOMPARE(finished.last().at(1).toString(), QString("Can not connect the video board"));
    QCOMPARE(int(worker.LastResult().outcome), int(UpgradeOutcome::NoConnection));
}

// The board takes the start command and two pieces, then reads no more: the
// attempt ends at the write deadline with a failure that says how far it came,
// while this (the GUI) thread's timers keep running.
void TestUpgrade::aBoardThatStopsReadingEndsTheAttempt()
{
    const QString path = dir.filePath(kUpgradeFileName);
    QVERIFY(WriteFile(path, ArchiveOfSize(9000)));
    constexpr int kDeadlineMs = 400;
    auto link = std::make_unique<StallingLink>(3);
    StallingLink *fake = link.get();
    UpgradeWorker worker(std::move(link), nullptr, kDeadlineMs);
    QList<QVariantList> finished;
    QObject receiver;
    connect(&worker, &UpgradeWorker::SigUpgradeFinished, &receiver,
            [&finished](bool succeeded, const QString &message) {
                finished.append({succeeded, message});
            });
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(worker.Request(path, "10.0.0.9"));
    QTRY_VERIFY_WITH_TIMEOUT(fake->Blocked() || !finished.isEmpty(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10 * kDeadlineMs);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= kDeadlineMs, qPrintable(QString::number(took)));
    QCOMPARE(fake->Aborts(), 1);
    QCOMPARE(int(worker.LastResult().outcome), int(UpgradeOutcome::Stalled));
    QCOMPARE(worker.LastResult().bytesWritten, qint64(2 * kUpgradePieceSize));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QVERIFY(finished.first().at(1).toString().contains("stopped taking data after 4096 of 9000 bytes"));
    QVERIFY2(ticks >= int(took / 20) / 2, qPrintable(QString("%1 ticks in %2 ms").arg(ticks).arg(took)));
    QVERIFY(!worker.Busy());
}

// Leaving the application during an upgrade must not wait for the board: the
// blocked write is broken off, whether by Abort or by the worker's end.
void TestUpgrade::breakingOffEndsABlockedAttemptAtOnce_data()
{
    QTest::addColumn<bool>("byDestruction");
    QTest::newRow("abort") << false;
    QTest::newRow("destruction") << true;
}

void TestUpgrade::breakingOffEndsABlockedAttemptAtOnce()
{
    QFETCH(bool, byDestruction);
    const QString path = dir.filePath(kUpgradeFileName);
    QVERIFY(WriteFile(path, ArchiveOfSize(9000)));
    auto link = std::make_unique<StallingLink>(1);
    StallingLink *fake = link.get();
    // A deadline far beyond the test's patience: only the break-off can end it.
    auto worker = std::make_unique<UpgradeWorker>(std::move(link), nullptr, 3600 * 1000);
    QVERIFY(worker->Request(path, "10.0.0.9"));
    QTRY_VERIFY_WITH_TIMEOUT(fake->Blocked(), 5000);

    QElapsedTimer clock;
    clock.start();
    if (byDestruction) {
        worker.reset();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        return;
    }
    worker->Abort();
    QTRY_VERIFY_WITH_TIMEOUT(!worker->Busy(), 2000);
    QCOMPARE(int(worker->LastResult().outcome), int(UpgradeOutcome::Aborted));
    QVERIFY(!UpgradeMessage(worker->LastResult()).isEmpty());

    // The next attempt is not broken off by the last one's abort.
    auto good = std::make_unique<FakeLink>();
    UpgradeWorker next(std::move(good));
    next.Abort(); // nothing runs: no effect
    QVERIFY(next.Request(path, "10.0.0.9"));
    QTRY_VERIFY_WITH_TIMEOUT(!next.Busy(), 5000);
    QCOMPARE(int(next.LastResult().outcome), int(UpgradeOutcome::Succeeded));
}

void TestUpgrade::progressCountsTheArchiveBytes()
{
    const QString path = dir.filePath(kUpgradeFileName);
    QVERIFY(WriteFile(path, ArchiveOfSize(5000)));
    QList<qint64> seen;
    FakeLink link;
    RunUpgradeAttempt(link, path, "10.0.0.9", [&seen](qint64 written, qint64 total) {
        QCOMPARE(total, qint64(5000));
        seen << written;
    });
    QCOMPARE(seen, (QList<qint64>{0, 2048, 4096, 5000}));

    UpgradeWorker worker(std::make_unique<FakeLink>());
    QVERIFY(worker.Request(path, "10.0.0.9"));
    QTRY_VERIFY_WITH_TIMEOUT(!worker.Busy(), 5000);
    QCOMPARE(worker.BytesWritten(), qint64(5000));
    QCOMPARE(worker.BytesTotal(), qint64(5000));
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
