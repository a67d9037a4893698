#include "HealthBar.h"

#include "Core.h"
#include "PageBase.h"

#include <QDateTime>
#include <QEvent>

namespace zq {

namespace {
qint64 Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

HealthBar::HealthBar(Core &core, QWidget *parent) : QLabel(parent), core_(core)
{
    setObjectName(QStringLiteral("HealthLabel"));
    RecordEvents &events = core.Events();
    connect(&events, &RecordEvents::Acknowledged, this, [this](QString ip, int ms) {
        if (IsCurrent(ip)) {
            health_.Acknowledged(ms);
            Refresh();
        }
    });
    connect(&events, &RecordEvents::Resent, this, [this](QString ip, bool flushed) {
        if (IsCurrent(ip)) {
            health_.Resent(flushed, Now());
            Refresh();
        }
    });
    connect(&events, &RecordEvents::ReadBackStarted, this, [this](QString ip) {
        if (IsCurrent(ip)) {
            health_.ReadBackStarted(Now());
            Refresh();
        }
    });
    connect(&events, &RecordEvents::ReadBackEnded, this, [this] {
        health_.ReadBackEnded(Now());
        Refresh();
    });
    connect(&events, &RecordEvents::CurrentProcessorChanged, this, [this] {
        const bool onLine = health_.OnLine();
        health_.Reset();
        health_.SetOnLine(onLine);
        Refresh();
    });
    // The counts of the last minute age even when nothing happens.
    ageing_.setInterval(kRefreshMs);
    connect(&ageing_, &QTimer::timeout, this, &HealthBar::Refresh);
    ageing_.start();
    Refresh();
}

bool HealthBar::IsCurrent(const QString &ip) const
{
    return !ip.isEmpty() && ip == core_.CurrentIp();
}

void HealthBar::SetOnLine(bool onLine)
{
    health_.SetOnLine(onLine);
    Refresh();
}

void HealthBar::Refresh()
{
    const QString ip = core_.CurrentIp();
    if (ip.isEmpty()) {
        setText(tr("No processor"));
        SetStyleState(this, "state", QStringLiteral("none"));
        return;
    }
    ConnectionHealth::Texts t;
    t.onLine = tr("%1 on line").arg(ip);
    t.offLine = tr("%1 off line").arg(ip);
    t.roundTrip = tr("round trip %1 ms");
    t.noRoundTrip = tr("no round trip yet");
    t.counts = tr("%1 resends, %2 time-outs in the last minute");
    t.readingBack = tr("reading back…");
    t.readBackTook = tr("read back in %1 s");
    setText(health_.Describe(t, Now()));
    SetStyleState(this, "state", health_.OnLine() ? QStringLiteral("online") : QStringLiteral("offline"));
}

void HealthBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Refresh();
    QLabel::changeEvent(event);
}

} // namespace zq
