#include "EthBoardUpgrade.h"

#include "CustomMsgBox.h"
#include "MiscDlg.h"
#include "StyleLoader.h"

#include <QProgressDialog>
#include <QWidget>

namespace zq {

namespace {

constexpr int kBarSteps = 1000;
constexpr int kDialogWidth = 360;
constexpr int kDialogHeight = 160;

} // namespace

EthBoardUpgrade::EthBoardUpgrade(std::unique_ptr<UpgradeLink> link, QWidget *owner, int writeDeadlineMs)
    : QObject(owner), owner_(owner),
      worker_(std::make_unique<UpgradeWorker>(std::move(link), nullptr, writeDeadlineMs))
{
    InitWidgetResources();
    dialog_ = new QProgressDialog(QString(), tr("Hide"), 0, kBarSteps, owner, Qt::Dialog | Qt::FramelessWindowHint);
    dialog_->setObjectName(QStringLiteral("UpgradeProgress"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setFixedSize(kDialogWidth, kDialogHeight);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    LoadWidgetStyle(dialog_, QStringLiteral(":/res/qss/progress.qss"));
    // Completed at once, so that it does not show itself before a start.
    dialog_->setValue(kBarSteps);
    dialog_->reset();
    dialog_->hide();
    // "Hide" only hides the dialog: the upgrade goes on and its result comes.
    connect(dialog_, &QProgressDialog::canceled, dialog_, &QWidget::hide);

    ticks_.setInterval(kProgressPeriodMs);
    connect(&ticks_, &QTimer::timeout, this, &EthBoardUpgrade::Tick);
    resultTimer_.setSingleShot(true);
    // A coarse timer may fire a little early; the advice must not.
    resultTimer_.setTimerType(Qt::PreciseTimer);
    connect(&resultTimer_, &QTimer::timeout, this, &EthBoardUpgrade::ShowResult);
    connect(worker_.get(), &UpgradeWorker::SigUpgradeFinished, this, &EthBoardUpgrade::OnFinished);
}

EthBoardUpgrade::~EthBoardUpgrade()
{
    worker_->Abort();
    worker_.reset();
    if (!owner_)
        delete dialog_.data();
}

void EthBoardUpgrade::Attach(MiscDlg *page, std::function<QString()> boardAddress)
{
    page->SetUpgradeGate([this] {
        if (!running_)
            return true;
        SayRunning();
        return false;
    });
    connect(page, &MiscDlg::SigUpgradeRequested, this,
            [this, boardAddress](const QString &path) { Start(path, boardAddress()); });
}

void EthBoardUpgrade::SayRunning()
{
    box_ = CustomMsgBox::ShowNotice(owner_, tr("Tips"),
                                    tr("The video board is being upgraded already. Wait for the result of "
                                       "that upgrade before you start another one."));
}

bool EthBoardUpgrade::Start(const QString &path, const QString &boardAddress)
{
    if (running_ || !worker_->Request(path, boardAddress)) {
        SayRunning();
        return false;
    }
    running_ = true;
    finished_ = false;
    succeeded_ = false;
    message_.clear();
    sinceStart_.start();
    dialog_->reset();
    dialog_->setLabelText(ProgressText());
    dialog_->setValue(0);
    dialog_->show();
    ticks_.start();
    return true;
}

QString EthBoardUpgrade::ProgressText() const
{
    const QString title = tr("Upgrade Eth Output Video");
    if (finished_)
        return title + QLatin1Char('\n') + tr("Waiting for the video board");
    const qint64 total = worker_->BytesTotal();
    if (total <= 0)
        return title;
    return title + QLatin1Char('\n') + tr("%1 of %2 bytes sent").arg(worker_->BytesWritten()).arg(total);
}

void EthBoardUpgrade::Tick()
{
    if (!dialog_ || dialog_->wasCanceled())
        return;
    const qint64 total = worker_->BytesTotal();
    const int value = total > 0 ? int(worker_->BytesWritten() * kBarSteps / total) : 0;
    dialog_->setLabelText(ProgressText());
    // Below the maximum: reaching it would close the dialog before the result.
    dialog_->setValue(qBound(0, value, kBarSteps - 1));
}

void EthBoardUpgrade::OnFinished(bool succeeded, const QString &message)
{
    if (!running_)
        return;
    finished_ = true;
    succeeded_ = succeeded;
    message_ = message;
    const qint64 left = kResultDelayMs - sinceStart_.elapsed();
    if (left > 0) {
        Tick();
        resultTimer_.start(int(left));
        return;
    }
    ShowResult();
}

void EthBoardUpgrade::ShowResult()
{
    ticks_.stop();
    resultTimer_.stop();
    running_ = false;
    if (dialog_) {
        dialog_->reset();
        dialog_->hide();
    }
    QString text = message_;
    if (succeeded_)
        text += QLatin1Char('\n') +
                tr("The video board is now writing the new firmware: wait at least one minute, without "
                   "switching the machine off, before you restart it.");
    box_ = CustomMsgBox::ShowNotice(owner_, tr("Tips"), text);
    emit SigResultShown(succeeded_, text);
}

void EthBoardUpgrade::Abort()
{
    worker_->Abort();
}

} // namespace zq
