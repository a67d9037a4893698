#pragma once

// zq770ctl serve and zq770ctl watch: the automation API headless, and its
// events on standard output.

#include <QString>
#include <QStringList>

struct ServeArguments {
    QStringList ips;     // processors to drive; the first is current
    QString local;       // the PC's address (empty: the one in the processor's subnet)
    QString listen;      // ADDR:PORT (empty: loopback, default port)
    QString tokenFile;   // empty: no authentication
    QStringList origins; // browser origins let in
};

// Exit codes as main's.
int RunServe(const ServeArguments &args);

struct WatchArguments {
    QString url;       // ws://127.0.0.1:4477 by default
    QString tokenFile; // empty: no authentication
    quint32 events = 0;
    int timeoutMs = 10000; // to connect and identify
};

int RunWatch(const WatchArguments &args);
