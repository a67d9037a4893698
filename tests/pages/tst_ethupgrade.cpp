// The video board's upgrade as the operator meets it: the progress of its
// own with the bytes written, a second click while one runs, the result no
// earlier than ten seconds after the start, the system page's other waits
// left alone, and leaving while the board no longer reads.

#include "SystemPageFixture.h"
#include "UpgradeArchives.h"

#include "EthBoardUpgrade.h"
#include "MiscDlg.h"
#include "ProgressWithTimeout.h"
#include "UpgradeImage.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using namespace zq;
using namespace system_test;

namespace {

// Takes `takes` writes, then blocks the next one until aborted (a board that
// stopped reading); -1: takes everything.
class BoardLink : public UpgradeLink
{
public:
    explicit BoardLink(int takes = -1) : takes_(takes) {}
    bool Connect(const QString &, quint16) override { return true; }
    bool Write(const QByteArray &) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (aborted_)
            return false;
        if (takes_ < 0 || writes_ < takes_) {
            ++writes_;
            return true;
        }
        blocked_ = true;
        wake_.wait(lock, [this] { return aborted_; });
        return false;
    }
    void Abort() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            aborted_ = true;
        }
        wake_.notify_all();
    }
    bool Blocked() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return blocked_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    const int takes_;
    int writes_ = 0;
    bool blocked_ = false;
    bool aborted_ = false;
};

} // namespace

class TestEthUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void progressShowsTheBytesAndASecondClickSaysSo();
    void resultComesTenSecondsAfterTheStartAndLeavesOtherWaits();
    void leavingDuringAStalledUpgradeDoesNotWait();

private:
    QString Archive(int size);

    Fixture f;
    std::unique_ptr<MiscDlg> page;
    QTemporaryDir dir;
};

void TestEthUpgrade::init()
{
    f.MakeCurrent();
    page = std::make_unique<MiscDlg>(f.core, f.edits);
    page->resize(1190, 690);
    page->show();
}

void TestEthUpgrade::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<CustomMsgBox *>(w))
            w->close();
    page.reset();
}

QString TestEthUpgrade::Archive(int size)
{
    const QString path = dir.filePath(kUpgradeFileName);
    testarchive::WriteFile(path, testarchive::ArchiveOfSize(size));
    return path;
}

void TestEthUpgrade::progressShowsTheBytesAndASecondClickSaysSo()
{
    auto link = std::make_unique<BoardLink>(3); // the start command and two pieces
    BoardLink *board = link.get();
    EthBoardUpgrade upgrade(std::move(link), page.get());
    QStringList chosen;
    upgrade.Attach(page.get(), [] { return QStringLiteral("192.168.1.105"); });
    connect(page.get(), &MiscDlg::SigUpgradeRequested, [&chosen](const QString &p) { chosen << p; });

    QVERIFY(upgrade.Start(Archive(9000), "192.168.1.105"));
    QVERIFY(upgrade.IsRunning());
    QVERIFY(upgrade.Dialog()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(board->Blocked(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(upgrade.Dialog()->labelText(),
                              QString("Upgrade Eth Output Video\n4096 of 9000 bytes sent"), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(upgrade.Dialog()->value(), 4096 * upgrade.Dialog()->maximum() / 9000, 2000);

    // The Upgrade button says so at once: no file dialog, nothing requested.
    auto *button = page->findChild<QPushButton *>("pushButton_20");
    QVERIFY(button);
    button->click();
    QVERIFY(upgrade.MessageBox());
    QVERIFY(upgrade.MessageBox()->Text().contains("being upgraded already"));
    QCOMPARE(chosen, QStringList{});
    upgrade.MessageBox()->close();
    // So does a start from elsewhere, and the running upgrade goes on.
    QVERIFY(!upgrade.Start(Archive(9000), "192.168.1.105"));
    QVERIFY(upgrade.MessageBox());
    QVERIFY(upgrade.IsRunning());
    QVERIFY(upgrade.Worker().Busy());
}

void TestEthUpgrade::resultComesTenSecondsAfterTheStartAndLeavesOtherWaits()
{
    EthBoardUpgrade upgrade(std::make_unique<BoardLink>(), page.get());
    upgrade.Attach(page.get(), [] { return QStringLiteral("192.168.1.105"); });
    QSignalSpy shown(&upgrade, &EthBoardUpgrade::SigResultShown);
    // Another wait of the page is under way (a long one: it does not time out here).
    page->Progress()->start("Get Destination Data", true, 1000);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(upgrade.Start(Archive(5000), "192.168.1.105"));
    QTRY_VERIFY_WITH_TIMEOUT(!upgrade.Worker().Busy(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(upgrade.Dialog()->labelText().contains("Waiting for the video board"), 1000);
    // Written, but the advice to restart waits for the board.
    QVERIFY(shown.isEmpty());
    QVERIFY(upgrade.IsRunning());
    QVERIFY(!upgrade.MessageBox());

    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, EthBoardUpgrade::kResultDelayMs + 3000);
    QVERIFY2(clock.elapsed() >= EthBoardUpgrade::kResultDelayMs,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(shown.first().at(0).toBool(), true);
    const QString text = shown.first().at(1).toString();
    QVERIFY(text.startsWith("Update successed. Restart machine\n"));
    QVERIFY(text.contains("wait"));
    QVERIFY(upgrade.MessageBox());
    QCOMPARE(upgrade.MessageBox()->Text(), text);
    QVERIFY(!upgrade.IsRunning());
    QVERIFY(!upgrade.Dialog()->isVisible());

    // The page's own wait is still there, also when the page is told the
    // upgrade's message itself.
    QVERIFY(page->Progress()->IsRunning());
    page->On_SigUpgradeMessage(text);
    QVERIFY(page->Progress()->IsRunning());
    page->Progress()->Finish();
}

// The board takes a few pieces and then nothing: leaving breaks the upgrade
// off at once, and the window's timers keep running meanwhile.
void TestEthUpgrade::leavingDuringAStalledUpgradeDoesNotWait()
{
    auto link = std::make_unique<BoardLink>(2);
    BoardLink *board = link.get();
    auto upgrade = std::make_unique<EthBoardUpgrade>(std::move(link), page.get());
    QVERIFY(upgrade->Start(Archive(9000), "192.168.1.105"));
    QTRY_VERIFY_WITH_TIMEOUT(board->Blocked(), 5000);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QTest::qWait(400);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(upgrade->IsRunning());

    QElapsedTimer clock;
    clock.start();
    upgrade->Abort();
    upgrade.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestEthUpgrade)
#include "tst_ethupgrade.moc"
