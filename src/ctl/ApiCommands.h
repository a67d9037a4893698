#pragma once

// zq770ctl serve and zq770ctl watch: the automation API headless, and its
// events on standard output.

#include <QString>
#include <QStringList>

// The option that serves without a token, named for what it allows.
constexpr char kAnyLocalProgramOption[] = "allow-any-local-program-without-token";

struct ServeArguments {
    QStringList ips;   // processors to drive; the first is current
    QString local;     // the PC's address (empty: the one in the processor's subnet)
    QString listen;    // ADDR:PORT (empty: loopback, default port)
    QString tokenFile; // empty: on loopback the user's own (made at the first serve)
    // No token at all: any program or user of this PC may drive the
    // processors. Loopback only.
    bool anyLocalProgramWithoutToken = false;
    QStringList origins; // browser origins let in
};

// Exit codes as main's.
int RunServe(const ServeArguments &args);

struct WatchArguments {
    QString url;       // ws://127.0.0.1:4477 by default
    QString tokenFile; // empty: the user's own when there is one
    quint32 events = 0;
    int timeoutMs = 10000; // to connect and identify
};

int RunWatch(const WatchArguments &args);
