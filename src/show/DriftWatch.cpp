#include "DriftWatch.h"

#include "Core.h"
#include "EditPath.h"
#include "MachineData.h"
#include "ProjectDiff.h"
#include "SendsSystem.h"

namespace zq {

DriftWatch::DriftWatch(EditPath &edits, QObject *parent)
    : QObject(parent), edits_(edits), core_(edits.GetCore())
{
    interval_.setTimerType(Qt::VeryCoarseTimer);
    connect(&interval_, &QTimer::timeout, this, &DriftWatch::Tick);
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { Finish(false); });

    const auto edited = [this] {
        lastEdit_ = QDateTime::currentDateTimeUtc();
        if (IsChecking())
            editedMeanwhile_ = true;
    };
    connect(&edits_.Stack(), &EditHistory::indexChanged, this, edited);
    connect(&edits_, &EditPath::SigActed, this, edited);

    RecordEvents &events = core_.Events();
    connect(&events, &RecordEvents::ReadBackEnded, this, [this] {
        if (IsChecking())
            Finish(true);
    });
    connect(&events, &RecordEvents::CurrentProcessorChanged, this, [this] {
        if (IsChecking())
            Finish(false);
    });
    connect(&events, &RecordEvents::Resent, this, [this](const QString &ip, bool flushed) {
        if (!flushed || ip.isEmpty() || ip != core_.CurrentIp() || core_.IsOffline())
            return;
        givenUp_ = true;
        emit SigGivenUp(ip);
        QTimer::singleShot(kAfterGivenUpMs, this, [this] { CheckNow(); });
    });
    SetIntervalSeconds(kDefaultIntervalSeconds);
}

DriftWatch::~DriftWatch()
{
    if (IsChecking())
        core_.SetCheckingInBackground(false);
}

void DriftWatch::SetIntervalSeconds(int seconds)
{
    intervalSeconds_ = qMax(0, seconds);
    if (intervalSeconds_ == 0) {
        interval_.stop();
        return;
    }
    interval_.start(intervalSeconds_ * 1000);
}

void DriftWatch::Tick()
{
    // The operator is at work: the next tick asks again.
    if (lastEdit_.isValid() && lastEdit_.msecsTo(QDateTime::currentDateTimeUtc()) < kIdleMs)
        return;
    if (busy_ && busy_())
        return;
    CheckNow();
}

bool DriftWatch::CheckNow()
{
    const QString ip = core_.CurrentIp();
    if (IsChecking() || ip.isEmpty() || core_.IsOffline() || core_.IsCheckingInBackground())
        return false;
    snapshot_ = std::make_unique<MachineData>(core_.Data());
    checkedIp_ = ip;
    editedMeanwhile_ = false;
    core_.SetCheckingInBackground(true);
    if (!Sent(SendReadBack(core_))) {
        core_.SetCheckingInBackground(false);
        snapshot_.reset();
        return false;
    }
    timeout_.start(kReadBackTimeoutMs);
    return true;
}

void DriftWatch::Finish(bool complete)
{
    timeout_.stop();
    core_.SetCheckingInBackground(false);
    const std::unique_ptr<MachineData> before = std::move(snapshot_);
    if (!complete || editedMeanwhile_ || checkedIp_ != core_.CurrentIp())
        return;
    const ProjectDiff diff = CompareProjects(*before, core_.Data(), DiffScope::Sent);
    const bool givenUp = givenUp_;
    givenUp_ = false;
    if (diff.Total() > 0) {
        lastDiff_ = diff;
        emit SigDrifted(checkedIp_, DiffReport(diff), givenUp);
    }
}

} // namespace zq
