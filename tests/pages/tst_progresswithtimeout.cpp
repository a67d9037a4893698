// ProgressWithTimeout: ends on the processor's end-of-request report, or
// after its step count with the stored message in a "Tips" box.

#include "CustomMsgBox.h"
#include "MiddleHandler.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "TestCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Tick period for the fast tests, in milliseconds per step.
constexpr int kFastPeriodMs = 5;
// Length of a whole wait at the fast period: one tick per step. Tests wait twice this to show that
// nothing fires late, and allow twenty times it as a ceiling for timer drift.
constexpr int kFastTimeoutMs = ProgressWithTimeout::kSteps * kFastPeriodMs;

// Collects only the visible top-level CustomMsgBox windows, so a box that was closed but not yet
// deleted does not count. The list is empty when no box is open.
QList<CustomMsgBox *> openBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Closes every visible box, then delivers pending DeferredDelete events. Any box that deletes
// itself later on close is therefore gone before the next test counts boxes.
void closeAllBoxes()
{
    for (CustomMsgBox *box : openBoxes())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each slot runs between init and cleanup, and every ProgressWithTimeout is built on a fresh owner
// window.
class TestProgressWithTimeout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hiddenUntilStarted();
    void endsOnRequestEnd();
    void timesOutWithStoredMessage();
    void stepCountIsTheTimeout();
    void cancelHidesButTheTimeoutRuns();
    void stopWithoutRunEndsSilently();
    void timeoutBoxCanBeLeftOut();
    void finishOnAnySignal();
    void restartsAfterTimeout();

private:
    // Shown parent window for the window-modal progress dialog. It is created in init and deleted
    // in cleanup.
    QWidget *owner_ = nullptr;
};

void TestProgressWithTimeout::init()
{
    owner_ = new QWidget;
    owner_->resize(400, 300);
    owner_->show();
    // Waits until the window is exposed, so later visibility checks on the child dialog do not
    // race the window system.
    QVERIFY(QTest::qWaitForWindowExposed(owner_));
}

void TestProgressWithTimeout::cleanup()
{
    // Boxes are closed first, so none outlives the test; the owner is deleted after them.
    closeAllBoxes();
    delete owner_;
    owner_ = nullptr;
}

void TestProgressWithTimeout::hiddenUntilStarted()
{
    ProgressWithTimeout progress(owner_);
    QProgressDialog *dialog = progress.Dialog();
    // Size, modality and the frameless flag are fixed at construction, before any start.
    QCOMPARE(dialog->size(), QSize(ProgressWithTimeout::kDialogWidth, ProgressWithTimeout::kDialogHeight));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    // A progress dialog shows itself after its minimum duration unless it
    // was completed: it must stay hidden while nothing runs.
    QTest::qWait(4200);
    // 4200 ms is past QProgressDialog's default 4000 ms minimum duration, so a dialog that could
    // show itself has had time to do so.
    QVERIFY(!dialog->isVisible());
    QVERIFY(!progress.IsRunning());
}

void TestProgressWithTimeout::endsOnRequestEnd()
{
    auto testCore = zq::MakeTestCore();
    MiddleHandler &handler = testCore->Handler();
    ProgressWithTimeout progress(owner_);
    // The end report is emitted on the handler but listened to through the core's events object,
    // so this test checks the route from one to the other.
    progress.FinishOnRequestEnd(testCore->Events());
    progress.SetTimeoutMessage(QStringLiteral("Switch Work Mode Timeout"));
    QSignalSpy finished(&progress, &ProgressWithTimeout::SigFinished);
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);

    // The second argument true starts a wait and false stops one; the third is the tick period in
    // milliseconds.
    progress.start(QStringLiteral("Switch Work Mode..."), true, kFastPeriodMs);
    QCOMPARE(progress.Dialog()->labelText(), QStringLiteral("Switch Work Mode..."));
    // Waits for at least five ticks, so the dialog has shown itself and its value can be compared
    // with the counter.
    QTRY_VERIFY(progress.Counter() >= 5);
    QVERIFY(progress.Dialog()->isVisible());
    QCOMPARE(progress.Dialog()->value(), progress.Counter());

    emit handler.SigUIRefreshRequstCmdEnd();
    // Checked straight after the emit, with no wait, so finishing has to happen inside the emit.
    QVERIFY(!progress.IsRunning());
    // Finishing sets the counter to the full step count.
    QCOMPARE(progress.Counter(), ProgressWithTimeout::kSteps);
    QVERIFY(!progress.Dialog()->isVisible());
    QCOMPARE(finished.count(), 1);

    // Waits twice the whole timeout to show that the stopped timer neither times out later nor
    // opens a box.
    QTest::qWait(kFastTimeoutMs * 2);
    QCOMPARE(timedOut.count(), 0);
    QVERIFY(openBoxes().isEmpty());

    // A report while nothing waits changes nothing.
    emit handler.SigUIRefreshRequstCmdEnd();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!progress.Dialog()->isVisible());
}

void TestProgressWithTimeout::timesOutWithStoredMessage()
{
    ProgressWithTimeout progress(owner_);
    progress.SetTimeoutMessage(QStringLiteral("Switch Output Mode Timeout"));
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    progress.start(QStringLiteral("Switch Output Mode"), true, kFastPeriodMs);

    // Allows twenty times the nominal timeout for slow timers.
    QTRY_COMPARE_WITH_TIMEOUT(timedOut.count(), 1, kFastTimeoutMs * 20);
    QVERIFY(!progress.IsRunning());
    QVERIFY(!progress.Dialog()->isVisible());

    const QList<CustomMsgBox *> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->Title(), QStringLiteral("Tips"));
    QCOMPARE(boxes.first()->Text(), QStringLiteral("Switch Output Mode Timeout"));
    // The box offers Ok only, and TimeoutBox returns that same box.
    QVERIFY(boxes.first()->Button(QMessageBox::Ok));
    QVERIFY(!boxes.first()->Button(QMessageBox::Cancel));
    QCOMPARE(progress.TimeoutBox(), boxes.first());

    // The box goes away with its Ok button and takes nothing with it.
    QPointer<CustomMsgBox> box = boxes.first();
    box->Button(QMessageBox::Ok)->click();
    // Delivers the box's deferred deletion, so the QPointer can report that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box.isNull());
    // The progress object no longer returns the deleted box.
    QVERIFY(!progress.TimeoutBox());

    // The message is kept for the next wait that does not set its own.
    QCOMPARE(progress.TimeoutMessage(), QStringLiteral("Switch Output Mode Timeout"));
}

void TestProgressWithTimeout::stepCountIsTheTimeout()
{
    constexpr int period = 10;
    ProgressWithTimeout progress(owner_);
    // With the box turned off, no modal box opens at the timeout.
    progress.SetTimeoutBoxEnabled(false);
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    QElapsedTimer clock;
    clock.start();
    progress.start(QStringLiteral("Reset Factory..."), true, period);
    QCOMPARE(progress.PeriodMs(), period);
    // Waits up to twenty times the nominal length for the timeout.
    QVERIFY(timedOut.wait(ProgressWithTimeout::kSteps * period * 20));
    // Timers may fire a little early, never a whole tick count early.
    QVERIFY2(clock.elapsed() >= ProgressWithTimeout::kSteps * period * 9 / 10,
             qPrintable(QStringLiteral("timed out after %1 ms").arg(clock.elapsed())));
    // A timeout leaves the counter at the full step count.
    QCOMPARE(progress.Counter(), ProgressWithTimeout::kSteps);
}

void TestProgressWithTimeout::cancelHidesButTheTimeoutRuns()
{
    ProgressWithTimeout progress(owner_);
    progress.SetTimeoutMessage(QStringLiteral("Inquire Machine Data Timeout."));
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    progress.start(QStringLiteral("Inquire Machine Data."), true, kFastPeriodMs);
    QTRY_VERIFY(progress.Dialog()->isVisible());

    // Cancel only hides the dialog. The counter passing 10 shows that ticks keep coming after it.
    progress.Dialog()->cancel();
    QTRY_VERIFY(progress.Counter() > 10);
    QVERIFY(!progress.Dialog()->isVisible());
    QVERIFY(progress.IsRunning());

    QTRY_COMPARE_WITH_TIMEOUT(timedOut.count(), 1, kFastTimeoutMs * 20);
    QCOMPARE(openBoxes().size(), 1);
    QCOMPARE(openBoxes().first()->Text(), QStringLiteral("Inquire Machine Data Timeout."));
}

void TestProgressWithTimeout::stopWithoutRunEndsSilently()
{
    ProgressWithTimeout progress(owner_);
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    progress.start(QStringLiteral("Connect"), true, kFastPeriodMs);
    QTRY_VERIFY(progress.Dialog()->isVisible());

    // A start with false stops the wait; no period is given here.
    progress.start(QStringLiteral("Connect"), false);
    QVERIFY(!progress.IsRunning());
    QVERIFY(!progress.Dialog()->isVisible());
    // Waits past the whole timeout to show that the stopped wait neither times out nor shows a
    // box.
    QTest::qWait(kFastTimeoutMs * 2);
    QCOMPARE(timedOut.count(), 0);
    QVERIFY(!progress.Dialog()->isVisible());
    QVERIFY(openBoxes().isEmpty());
}

void TestProgressWithTimeout::timeoutBoxCanBeLeftOut()
{
    ProgressWithTimeout progress(owner_);
    progress.SetTimeoutBoxEnabled(false);
    // This message is set but must not appear, because the box is turned off.
    progress.SetTimeoutMessage(QStringLiteral("never shown"));
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    progress.start(QStringLiteral("Search Machine..."), true, kFastPeriodMs);
    QTRY_COMPARE_WITH_TIMEOUT(timedOut.count(), 1, kFastTimeoutMs * 20);
    QVERIFY(!progress.Dialog()->isVisible());
    QVERIFY(openBoxes().isEmpty());
}

void TestProgressWithTimeout::finishOnAnySignal()
{
    // The take progress ends on a status report that carries an argument.
    auto testCore = zq::MakeTestCore();
    MiddleHandler &handler = testCore->Handler();
    ProgressWithTimeout progress(owner_);
    // FinishOn takes any sender and signal; the int argument of this one is ignored.
    progress.FinishOn(&handler, &MiddleHandler::SigUiRefreshTakeStatus);
    progress.start(QStringLiteral("Take Action..."), true, kFastPeriodMs);
    QTRY_VERIFY(progress.Counter() >= 2);
    // Finishing happens inside the emit, since the checks follow with no wait.
    emit handler.SigUiRefreshTakeStatus(0);
    QVERIFY(!progress.IsRunning());
    QVERIFY(!progress.Dialog()->isVisible());
}

void TestProgressWithTimeout::restartsAfterTimeout()
{
    ProgressWithTimeout progress(owner_);
    progress.SetTimeoutBoxEnabled(false);
    QSignalSpy timedOut(&progress, &ProgressWithTimeout::SigTimedOut);
    progress.start(QStringLiteral("first"), true, kFastPeriodMs);
    QTRY_COMPARE_WITH_TIMEOUT(timedOut.count(), 1, kFastTimeoutMs * 20);

    // A start after a timeout runs again, with the counter reset below the full step count.
    progress.start(QStringLiteral("second"), true, kFastPeriodMs);
    QVERIFY(progress.IsRunning());
    QVERIFY(progress.Counter() < ProgressWithTimeout::kSteps);
    QTRY_VERIFY(progress.Dialog()->isVisible());
    QCOMPARE(progress.Dialog()->labelText(), QStringLiteral("second"));
    // Finish stops the wait directly, with no report from the processor.
    progress.Finish();
    QVERIFY(!progress.Dialog()->isVisible());
}

QTEST_MAIN(TestProgressWithTimeout)
#include "tst_progresswithtimeout.moc"
