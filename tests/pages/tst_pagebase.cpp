// What a page gets from its base: a redraw from the record when the record
// as a whole is replaced, at once while the page is on screen and when it
// is next shown otherwise, however many replacements came meanwhile.

#include "Core.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "PageBase.h"
#include "QueuedFrames.h"

#include <QtTest>

namespace {

class CountingPage : public zq::PageBase
{
public:
    using zq::PageBase::PageBase;
    int refreshes = 0;

protected:
    void RefreshAll() override { ++refreshes; }
};

} // namespace

class TestPageBase : public QObject
{
    Q_OBJECT
private slots:
    void recordReplacedRedrawsNowOrWhenShown_data();
    void recordReplacedRedrawsNowOrWhenShown();
};

void TestPageBase::recordReplacedRedrawsNowOrWhenShown_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("read-back ended") << 0;
    QTest::newRow("whole configuration reported") << 1;
    QTest::newRow("another processor current") << 2;
}

void TestPageBase::recordReplacedRedrawsNowOrWhenShown()
{
    QFETCH(int, signal);
    auto core = zq::MakeTestCore();
    zq::EditPath edits(*core);
    MiddleHandler &h = core->Handler();
    const auto replace = [&] {
        switch (signal) {
        case 0:
            emit h.SigUIRefreshRequstCmdEnd();
            break;
        case 1:
            emit h.SigUIRefreshAllCfg();
            break;
        default:
            emit h.SigCurrentMachineChanged();
            break;
        }
    };

    QWidget window;
    auto *shown = new CountingPage(*core, edits, &window);
    auto *hidden = new CountingPage(*core, edits, &window);
    hidden->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    replace();
    replace();
    QCOMPARE(shown->refreshes, 2);
    QCOMPARE(hidden->refreshes, 0);

    hidden->show();
    QCOMPARE(hidden->refreshes, 1);
    hidden->hide();
    hidden->show();
    QCOMPARE(hidden->refreshes, 1); // nothing replaced meanwhile

    // A page hidden with its window catches up when the window comes back.
    window.hide();
    replace();
    QCOMPARE(shown->refreshes, 2);
    window.show();
    QCOMPARE(shown->refreshes, 3);
    QCOMPARE(hidden->refreshes, 2);
}

QTEST_MAIN(TestPageBase)
#include "tst_pagebase.moc"
