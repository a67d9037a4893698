#pragma once

// The status bar's account of the current processor's connection: on line or
// off line, the last acknowledgement's round trip, resends and time-outs in
// the last minute, and the read-back that follows when a silent processor
// answers again ("reading back…", then the time it took).

#include "ConnectionHealth.h"

#include <QLabel>
#include <QTimer>

namespace zq {

class Core;

class HealthBar : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 800;

    explicit HealthBar(Core &core, QWidget *parent = nullptr);

    const ConnectionHealth &Health() const { return health_; }

public slots:
    // The destination browser's verdict on the current processor.
    void SetOnLine(bool onLine);
    void Refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool IsCurrent(const QString &ip) const;

    Core &core_;
    ConnectionHealth health_;
    QTimer ageing_;
};

} // namespace zq
