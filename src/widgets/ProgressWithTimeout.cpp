#include "ProgressWithTimeout.h"

#include "CustomMsgBox.h"
#include "RecordEvents.h"
#include "StyleLoader.h"

#include <QEvent>
#include <QProgressDialog>

namespace {

constexpr char kProgressStyleSheet[] = ":/res/qss/progress.qss";

} // namespace

ProgressWithTimeout::ProgressWithTimeout(QWidget *owner) : QObject(owner), owner_(owner)
{
    zq::InitWidgetResources();
    connect(&timer_, &QTimer::timeout, this, &ProgressWithTimeout::updateProgressDialog);
}

QProgressDialog *ProgressWithTimeout::Dialog() const
{
    if (dialogMade_)
        return dialog_;
    dialogMade_ = true;
    // The window flags go to the constructor: set afterwards, they would move
    // the dialog to its parent a second time.
    auto *dialog = new QProgressDialog(QString(), cancelText_.isEmpty() ? tr("Cancel") : cancelText_, 0, kSteps,
                                       owner_, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setObjectName(QStringLiteral("ProgressWithTimeout"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(kDialogWidth, kDialogHeight);
    zq::LoadWidgetStyle(dialog, QString::fromLatin1(kProgressStyleSheet));
    dialog->installEventFilter(const_cast<ProgressWithTimeout *>(this));
    // The dialog would show itself after its minimum duration unless it is
    // completed now, before that duration drops to 0.
    dialog->setValue(kSteps);
    // Shown from the first tick: these waits are known to be long.
    dialog->setMinimumDuration(0);
    dialog_ = dialog;
    return dialog_;
}

ProgressWithTimeout::~ProgressWithTimeout()
{
    timer_.stop();
    // Without an owner nothing else would delete the dialog.
    if (!owner_)
        delete dialog_.data();
}

void ProgressWithTimeout::FinishOnRequestEnd(zq::RecordEvents &events)
{
    FinishOn(&events, &zq::RecordEvents::ReadBackEnded);
}

void ProgressWithTimeout::SetCancelText(const QString &text)
{
    cancelText_ = text;
    if (dialog_)
        dialog_->setCancelButtonText(text);
}

void ProgressWithTimeout::start(const QString &label, bool run, int periodMs)
{
    label_ = label;
    if (!Dialog())
        return;
    dialog_->setLabelText(label);
    if (!run) {
        // A stopped wait must not leave a modal dialog standing at 0.
        const bool wasRunning = timer_.isActive();
        complete();
        if (wasRunning)
            emit SigFinished();
        return;
    }
    counter_ = 0;
    dialog_->reset();
    dialog_->setValue(0);
    timer_.start(periodMs > 0 ? periodMs : kDefaultPeriodMs);
}

void ProgressWithTimeout::updateProgressDialog()
{
    if (!timer_.isActive() || !dialog_)
        return;
    ++counter_;
    if (counter_ < kSteps) {
        if (dialog_->wasCanceled()) {
            // The operator no longer watches; the time-out still runs.
            dialog_->hide();
            return;
        }
        // Setting the value of a modal dialog processes pending events.
        dialog_->setValue(counter_);
        return;
    }
    complete();
    emit SigTimedOut();
    if (timeoutBoxEnabled_)
        timeoutBox_ = CustomMsgBox::ShowNotice(owner_, tr("Tips"), timeoutMessage_);
}

void ProgressWithTimeout::Finish()
{
    const bool wasRunning = timer_.isActive();
    complete();
    if (wasRunning)
        emit SigFinished();
}

void ProgressWithTimeout::complete()
{
    timer_.stop();
    counter_ = kSteps;
    // A completed dialog has been reset below its minimum; completing it
    // again would show it for a moment. Resetting is what reaching the
    // maximum does, without the event processing that setting a shown modal
    // dialog's value runs: completion comes from a report being handled, and
    // handling more reports inside it would nest them.
    if (dialog_ && dialog_->value() >= dialog_->minimum())
        dialog_->reset();
}

bool ProgressWithTimeout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dialog_ && event->type() == QEvent::LanguageChange)
        dialog_->setCancelButtonText(tr("Cancel"));
    return QObject::eventFilter(watched, event);
}
