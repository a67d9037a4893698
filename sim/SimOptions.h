#pragma once

// Command-line options of zq770-sim and its fault switches, which tests can
// also change while it runs (control file re-read on SIGHUP).

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <array>

namespace sim {

constexpr int kDefaultHeartbeatMs = 2000;
constexpr int kAnnounceIntervalMs = 3000;

struct FaultSwitches {
    bool silent = false; // answers nothing at all
    int dropAcks = 0;    // acknowledgements still to be dropped
    bool dropAllAcks = false;
    int ackDelayMs = 0;        // delay of each answer (acknowledgement and reports)
    bool badChecksum = false;  // acknowledgements carry a wrong checksum byte
    bool videoOff = false;     // the video board serves no stream
    bool upgradeStall = false; // the video board's upgrade port stops reading
    // A change made at the processor's own panel meanwhile (not reported):
    // the brightness level it sets, -1 for none.
    int panelBrightness = -1;
};

struct SimOptions {
    quint16 port = 0;      // where it listens
    quint16 pcPort = 0;    // where heartbeats and unsolicited reports go
    quint16 replyPort = 0; // where discovery replies are broadcast
    int heartbeatMs = kDefaultHeartbeatMs;
    QHostAddress ip; // its own address, as it reports it
    std::array<quint8, 6> mac{{0x02, 0x00, 0x00, 0x00, 0x00, 0x01}};
    int kind = 0;
    QHostAddress boardIp; // null: no video board address
    // The video board's streams and upgrade port (kind 2 only; the streams
    // need GStreamer, which nothing else here touches).
    bool videoBoard = false;
    std::array<quint16, 2> rtspPorts{{654, 554}};
    quint16 upgradePort = 8877;
    QString upgradeRecordPath;
    QString iface; // interface whose address 0x8100 changes
    bool readdress = true;
    // The kernel drops other processors' discovery traffic (PeerFrameFilter.h).
    bool ignoreOthers = false;
    bool announce = false;
    QString recordPath;
    // Arrival times of frames, on the clock every process of the machine shares.
    QString arrivalsPath;
    QString statePath;
    QString dumpPath;
    QString controlPath;
    bool log = false;
    FaultSwitches faults;
};

// Parses the command line. On failure returns false with a message in
// `error`; `--help` and `--version` return false with the help text or the
// version line in `error` and `helpRequested` set.
bool ParseSimOptions(const QStringList &arguments, SimOptions &options, QString &error, bool &helpRequested);

// Applies `key=value` lines (blank lines and lines starting with '#' are
// skipped) to `faults`. Keys not named keep their value. Returns false with
// a message for the first line it cannot use; lines before it are applied.
bool ApplyControlText(const QString &text, FaultSwitches &faults, int &heartbeatMs, QString &error);

bool ParseMac(const QString &text, std::array<quint8, 6> &mac);

// Only plain dotted IPv4 text is accepted (no host names, no IPv6).
bool ParseIpv4(const QString &text, QHostAddress &address);

} // namespace sim
