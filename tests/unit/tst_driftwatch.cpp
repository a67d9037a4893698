// The drift watch without a processor: the core's sender is stopped, and what
// a read-back's reports would do to the record is done by hand before the
// read-back's end is announced.

#include "DriftWatch.h"
#include "EditsFixture.h"
#include "PictureEdits.h"
#include "SendsSystem.h"

#include <QtTest>

using namespace zq;

namespace {

// What another PC did meanwhile, as the read-back's reports bring it.
void AnotherPcChangedTheBrightness(EditsFixture &f, quint8 level)
{
    f.Data().BrightLevel = level;
    emit f.core.Events().ReadBackEnded();
}

// An operator's own change: one undo step.
void ChangeBrightLevelForTest(EditsFixture &f)
{
    QVERIFY(ChangeBrightLevel(f.edits, QStringLiteral("Brightness"), (f.Data().BrightLevel + 1) % 10));
    f.Sent();
}

} // namespace

class TestDriftWatch : public QObject
{
    Q_OBJECT
private slots:
    void aChangeMadeElsewhereIsToldAndTheRecordFollows();
    void noDifferenceNoNotice();
    void anEditDuringTheCheckVoidsIt();
    void theHistoryIsKeptAcrossTheCheck();
    void notWhileBusyOfflineOrSwitchedOff();
    void aGivenUpFrameIsToldAndCompared();
};

void TestDriftWatch::aChangeMadeElsewhereIsToldAndTheRecordFollows()
{
    EditsFixture f;
    f.Data().BrightLevel = 3;
    DriftWatch watch(f.edits);
    QSignalSpy drifted(&watch, &DriftWatch::SigDrifted);
    QVERIFY(watch.CheckNow());
    QVERIFY(watch.IsChecking());
    QVERIFY(f.core.IsCheckingInBackground());
    // The read-back's inquiry went to the current processor.
    QCOMPARE(f.SentTo().filter(QStringLiteral("@") + EditsFixture::kProcessor).isEmpty(), false);
    AnotherPcChangedTheBrightness(f, 9);
    QVERIFY(!watch.IsChecking());
    QVERIFY(!f.core.IsCheckingInBackground());
    QCOMPARE(drifted.count(), 1);
    QCOMPARE(drifted.first().at(0).toString(), EditsFixture::kProcessor);
    const QStringList changes = drifted.first().at(1).toStringList();
    QVERIFY2(changes.join('\n').contains(QStringLiteral("3 \u2192 9")), qPrintable(changes.join('\n')));
    QCOMPARE(drifted.first().at(2).toBool(), false);
    QCOMPARE(int(f.Data().BrightLevel), 9);
}

void TestDriftWatch::noDifferenceNoNotice()
{
    EditsFixture f;
    DriftWatch watch(f.edits);
    QSignalSpy drifted(&watch, &DriftWatch::SigDrifted);
    QVERIFY(watch.CheckNow());
    emit f.core.Events().ReadBackEnded();
    QCOMPARE(drifted.count(), 0);
}

void TestDriftWatch::anEditDuringTheCheckVoidsIt()
{
    EditsFixture f;
    DriftWatch watch(f.edits);
    QSignalSpy drifted(&watch, &DriftWatch::SigDrifted);
    QVERIFY(watch.CheckNow());
    // The operator's own change is no drift.
    ChangeBrightLevelForTest(f);
    AnotherPcChangedTheBrightness(f, 7);
    QCOMPARE(drifted.count(), 0);
}

void TestDriftWatch::theHistoryIsKeptAcrossTheCheck()
{
    EditsFixture f;
    ChangeBrightLevelForTest(f);
    QCOMPARE(f.Steps(), 1);
    DriftWatch watch(f.edits);
    QVERIFY(watch.CheckNow());
    emit f.core.Events().ReadBackStarted(EditsFixture::kProcessor);
    emit f.core.Events().ReadBackEnded();
    // A background comparison is no new record: the steps stay to undo.
    QCOMPARE(f.Steps(), 1);
    // An operator's read-back still clears them.
    emit f.core.Events().ReadBackEnded();
    QCOMPARE(f.Steps(), 0);
}

void TestDriftWatch::notWhileBusyOfflineOrSwitchedOff()
{
    {
        EditsFixture f;
        DriftWatch watch(f.edits);
        f.core.WorkOffline(QStringLiteral("show.OPrj"));
        QVERIFY(!watch.CheckNow());
        QVERIFY(f.SentTo().isEmpty());
    }
    {
        EditsFixture f;
        CoreTestAccess::Machines(f.core).SetCurrentMachine(QString());
        DriftWatch watch(f.edits);
        QVERIFY(!watch.CheckNow());
    }
    {
        EditsFixture f;
        DriftWatch watch(f.edits);
        QVERIFY(watch.CheckNow());
        QVERIFY(!watch.CheckNow()); // one at a time
    }
    {
        // The interval: the operator busy (typing, a dialog) or the watch off.
        EditsFixture f;
        DriftWatch watch(f.edits);
        bool busy = true;
        watch.SetOperatorBusy([&busy] { return busy; });
        watch.SetIntervalSeconds(1);
        QTest::qWait(1300);
        QVERIFY(!watch.IsChecking());
        busy = false;
        QTRY_VERIFY_WITH_TIMEOUT(watch.IsChecking(), 2500);
        emit f.core.Events().ReadBackEnded();
        watch.SetIntervalSeconds(0);
        QTest::qWait(1300);
        QVERIFY(!watch.IsChecking());
    }
}

void TestDriftWatch::aGivenUpFrameIsToldAndCompared()
{
    EditsFixture f;
    f.Data().BrightLevel = 3;
    DriftWatch watch(f.edits);
    QSignalSpy givenUp(&watch, &DriftWatch::SigGivenUp);
    QSignalSpy drifted(&watch, &DriftWatch::SigDrifted);
    // A resend is no news; a frame given up after its resends is.
    emit f.core.Events().Resent(EditsFixture::kProcessor, false);
    QCOMPARE(givenUp.count(), 0);
    emit f.core.Events().Resent(QStringLiteral("192.168.1.99"), true);
    QCOMPARE(givenUp.count(), 0);
    emit f.core.Events().Resent(EditsFixture::kProcessor, true);
    QCOMPARE(givenUp.count(), 1);
    QTRY_VERIFY(watch.IsChecking());
    // The processor never had the brightness the screen shows.
    AnotherPcChangedTheBrightness(f, 1);
    QCOMPARE(drifted.count(), 1);
    QCOMPARE(drifted.first().at(2).toBool(), true);
}

QTEST_GUILESS_MAIN(TestDriftWatch)
#include "tst_driftwatch.moc"
