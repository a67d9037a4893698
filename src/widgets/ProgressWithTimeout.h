#pragma once

// The wait for a long device command: a window-modal progress dialog that
// ticks on a timer, whose step count doubles as the time-out. It ends when
// the owner's expected signal arrives (Finish) or after kSteps ticks, when it
// shows the stored time-out message in a "Tips" box. Each panel that runs
// long commands owns one.

#include "CustomMsgBox.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

namespace zq {
class RecordEvents;
}
class QWidget;

class ProgressWithTimeout : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSteps = 100;
    static constexpr int kDefaultPeriodMs = 100; // 100 ticks: 10 seconds
    static constexpr int kDialogWidth = 320;
    static constexpr int kDialogHeight = 140;

    // The dialog is window-modal over owner's window.
    explicit ProgressWithTimeout(QWidget *owner);
    ~ProgressWithTimeout() override;

    // Sets the label, resets the counter and the bar and ticks every
    // periodMs; run false ends a running progress silently instead.
    void start(const QString &label, bool run = true, int periodMs = kDefaultPeriodMs);

    // Shown when the step count runs out; kept until replaced.
    void SetTimeoutMessage(const QString &message) { timeoutMessage_ = message; }
    QString TimeoutMessage() const { return timeoutMessage_; }
    // Some waits end silently at their step count (default: the box shows).
    void SetTimeoutBoxEnabled(bool enabled) { timeoutBoxEnabled_ = enabled; }
    void SetCancelText(const QString &text);

    // Ends the progress whenever sender emits signal (any arguments).
    template <typename Func>
    void FinishOn(const typename QtPrivate::FunctionPointer<Func>::Object *sender, Func signal)
    {
        connect(sender, signal, this, &ProgressWithTimeout::Finish);
    }
    // The usual end: the processor's end-of-request report.
    void FinishOnRequestEnd(zq::RecordEvents &events);

    bool IsRunning() const { return timer_.isActive(); }
    int Counter() const { return counter_; }
    int PeriodMs() const { return timer_.interval(); }
    QString Label() const { return label_; }
    // Made at its first use: most panels own one that never runs, and a
    // progress dialog is one of the dearer widgets to build.
    QProgressDialog *Dialog() const;
    // The last time-out box while it is open, else null.
    CustomMsgBox *TimeoutBox() const { return timeoutBox_; }

public slots:
    void updateProgressDialog();
    // Stops the ticking and completes the bar, which closes the dialog.
    void Finish();

signals:
    void SigFinished();
    void SigTimedOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void complete();

    QWidget *owner_;
    mutable QPointer<QProgressDialog> dialog_;
    mutable bool dialogMade_ = false;
    QString cancelText_;
    QTimer timer_;
    int counter_ = kSteps;
    QString label_;
    QString timeoutMessage_;
    bool timeoutBoxEnabled_ = true;
    QPointer<CustomMsgBox> timeoutBox_;
};
