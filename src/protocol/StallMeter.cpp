#include "StallMeter.h"

#include "ThreadCpuTime.h"

#include <QDebug>

#include <algorithm>

namespace zq {

void DelayHistogram::Add(qint64 delayMs)
{
    const qint64 clamped = std::clamp<qint64>(delayMs, 0, kBuckets - 1);
    // A bucket of 2^32 ticks of 10 ms is 16 months: saturate rather than wrap.
    std::uint32_t &bucket = counts_[std::size_t(clamped)];
    if (bucket != UINT32_MAX)
        ++bucket;
    ++count_;
    max_ = std::max(max_, delayMs);
}

void DelayHistogram::Clear()
{
    counts_.fill(0);
    count_ = 0;
    max_ = 0;
}

qint64 DelayHistogram::Percentile(double percentile) const
{
    if (count_ == 0)
        return 0;
    // The delay at this rank of the sorted delays.
    const auto rank = std::min(count_ - 1, qint64(std::clamp(percentile, 0.0, 100.0) / 100.0 * double(count_)));
    qint64 seen = 0;
    for (int ms = 0; ms < kBuckets - 1; ++ms) {
        seen += counts_[std::size_t(ms)];
        if (seen > rank)
            return ms;
    }
    return max_;
}

StallMeter::StallMeter(QObject *parent) : QObject(parent)
{
    timer_.setInterval(kTickMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallMeter::OnTick);
}

void StallMeter::Start()
{
    delays_.Clear();
    maxBusyUs_ = 0;
    lastCpuUs_ = ThreadCpuTimeUs();
    clock_.start();
    lastMs_ = 0;
    timer_.start();
}

void StallMeter::Stop()
{
    timer_.stop();
}

void StallMeter::OnTick()
{
    const qint64 now = clock_.elapsed();
    const qint64 delay = std::max<qint64>(0, now - lastMs_ - kTickMs);
    const qint64 cpu = ThreadCpuTimeUs();
    const qint64 busyUs = cpu - lastCpuUs_;
    lastMs_ = now;
    lastCpuUs_ = cpu;
    delays_.Add(delay);
    maxBusyUs_ = std::max(maxBusyUs_, busyUs);
    if (delay >= kReportedStallMs) {
        qWarning().noquote()
            << QStringLiteral("stall %1 ms at %2 ms (busy %3 ms)").arg(delay).arg(now).arg(busyUs / 1000);
    }
}

QString StallMeter::Summary() const
{
    return QStringLiteral("stall max_ms: %1 p99_ms: %2 busy_max_ms: %3 ticks: %4")
        .arg(MaxDelayMs())
        .arg(PercentileDelayMs(99.0))
        .arg(MaxBusyMs())
        .arg(Ticks());
}

} // namespace zq
