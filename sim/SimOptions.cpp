/*
 * Turns the simulator's command line into a SimOptions, and applies control-file text to its fault
 * switches at runtime. ParseSimOptions declares every option with QCommandLineParser. It then
 * checks the values in a fixed order and writes each into `options` as it goes, so a failure
 * leaves the earlier fields already set. ApplyControlText walks key=value lines and writes each
 * value straight into the caller's FaultSwitches or heartbeat period. Both rest on small parsers
 * that write their output only on success, so a rejected value leaves its target unchanged.
 */
#include "SimOptions.h"

#include "FrameCodec.h"
#include "ZqVersion.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace sim {

namespace {

// Help text given to the parser as the application description, so it heads the --help output. It
// names the runtime signals and the control keys a user can set.
const char kDescription[] =
    "Simulated ZQ770 processor: answers the processor protocol on UDP as a processor does.\n"
    "\n"
    "Runtime control (fault switches can change without a restart):\n"
    "  SIGUSR1   toggle --silent\n"
    "  SIGHUP    re-read the --control file\n"
    "  SIGUSR2   write the state to the --dump file\n"
    "  SIGTERM, SIGINT  write the --dump file and exit\n"
    "\n"
    "Control file: one key=value a line; '#' starts a comment line; keys not\n"
    "named keep their value. Keys: silent=0|1, drop-acks=N (drop the next N\n"
    "acknowledgements), drop-all-acks=0|1, ack-delay-ms=MS, bad-checksum=0|1,\n"
    "heartbeat-ms=MS, video=0|1 (the video board's streams off or on),\n"
    "upgrade-stall=0|1 (the video board's upgrade port stops reading).";

// Accepts exactly the lowercase words 1/true/on and 0/false/off, compared case-sensitively.
// Anything else, such as "TRUE" or "yes", returns false and leaves `out` as it was.
bool ParseBool(const QString &value, bool &out)
{
    if (value == "1" || value == "true" || value == "on") {
        out = true;
        return true;
    }
    if (value == "0" || value == "false" || value == "off") {
        out = false;
        return true;
    }
    return false;
}

// Decimal integer in 0..maximum. If QString::toInt fails (letters, empty text, outside int) or the
// value is out of range, it returns false without writing `out`. With maximum 2, "7" is rejected
// and "2" is accepted.
bool ParseCount(const QString &value, int &out, int maximum)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < 0 || n > maximum)
        return false;
    out = n;
    return true;
}

// Reuses ParseCount's 0..65535 check and refuses 0 separately, so both "0" and "65536" fail.
bool ParsePort(const QString &value, quint16 &out)
{
    int n = 0;
    if (!ParseCount(value, n, 65535) || n == 0)
        return false;
    out = quint16(n);
    return true;
}

// Upper bound in milliseconds for the heartbeat period and the acknowledgement delay, on the
// command line and in the control file alike.
constexpr int kMaxDelayMs = 600000;

} // namespace

bool ParseMac(const QString &text, std::array<quint8, 6> &mac)
{
    // Demands exactly six two-digit hex groups joined by ':', so "2:0:0:0:0:1" or a '-' separator
    // fails before any byte of `mac` is written. After a match the split always yields six parts:
    // "02:00:0A:ff:00:01" gives 0x02, 0x00, 0x0A, 0xFF, 0x00, 0x01.
    static const QRegularExpression pattern("^([0-9A-Fa-f]{2})(?::([0-9A-Fa-f]{2})){5}$");
    if (!pattern.match(text).hasMatch())
        return false;
    const QStringList parts = text.split(':');
    for (int i = 0; i < 6; ++i)
        mac[std::size_t(i)] = quint8(parts[i].toUInt(nullptr, 16));
    return true;
}

bool ParseIpv4(const QString &text, QHostAddress &address)
{
    static const QRegularExpression pattern("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$");
    if (!pattern.match(text).hasMatch())
        return false;
    QHostAddress parsed;
    if (!parsed.setAddress(text) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    address = parsed;
    return true;
}

bool ApplyControlText(const QString &text, FaultSwitches &faults, int &heartbeatMs, QString &error)
{
    // Splitting on '\n' alone also copes with CRLF files, because trimmed() removes the leftover
    // '\r'.
    const QStringList lines = text.split('\n');
    // `n` counts every line, blank and comment lines included, so the reported number (n + 1)
    // matches the file's own line numbering.
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int eq = line.indexOf('=');
        const QString key = line.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        bool ok = false;
        // A line with no '=' (eq is -1) or one that starts with '=' (eq is 0, empty key) is
        // refused here. For eq -1, left(-1) yields the whole line as key, but that key is never
        // compared.
        if (eq <= 0) {
            ok = false;
        } else if (key == "silent") {
            ok = ParseBool(value, faults.silent);
        } else if (key == "drop-acks") {
            ok = ParseCount(value, faults.dropAcks, 1000000);
        } else if (key == "drop-all-acks") {
            ok = ParseBool(value, faults.dropAllAcks);
        } else if (key == "ack-delay-ms") {
            ok = ParseCount(value, faults.ackDelayMs, kMaxDelayMs);
        } else if (key == "bad-checksum") {
            ok = ParseBool(value, faults.badChecksum);
        } else if (key == "video") {
            // video=1 means the streams are served, so the parsed value is stored inverted into
            // videoOff. `on` is read only after a successful parse.
            bool on = true;
            ok = ParseBool(value, on);
            if (ok)
                faults.videoOff = !on;
        } else if (key == "upgrade-stall") {
            ok = ParseBool(value, faults.upgradeStall);
        } else if (key == "panel-brightness") {
            // Accepted in 0..255. The "none" value -1 can never be set from a control line, only
            // by the struct default.
            ok = ParseCount(value, faults.panelBrightness, 255);
        } else if (key == "heartbeat-ms") {
            int ms = 0;
            // The period goes to the separate `heartbeatMs` out parameter, not to `faults`, and
            // must be at least 1, so heartbeat-ms=0 fails the line.
            ok = ParseCount(value, ms, kMaxDelayMs) && ms > 0;
            if (ok)
                heartbeatMs = ms;
        } else {
            ok = false;
        }
        if (!ok) {
            error = QString("control line %1 not understood: %2").arg(n + 1).arg(line);
            return false;
        }
    }
    return true;
}

bool ParseSimOptions(const QStringList &arguments, SimOptions &options, QString &error, bool &helpRequested)
{
    // Reset first, so the caller sees true only for --help or --version.
    helpRequested = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version({"v", "version"}, "Show the version.");
    // Options with default text (ports, heartbeat, kind, RTSP and upgrade ports, drop and delay
    // counts) always yield a value, so their parsers below run even when the option is absent.
    // Options without a default give empty text.
    const QCommandLineOption port("port", "UDP port it listens on (default 61214).", "PORT",
                                  QString::number(zq::kProcessorPort));
    const QCommandLineOption pcPort("pc-port", "UDP port of the PC for heartbeats (default 61214).", "PORT",
                                    QString::number(zq::kProcessorPort));
    const QCommandLineOption replyPort("reply-port",
                                       "UDP port its discovery replies are broadcast to (default 61215).",
                                       "PORT", QString::number(zq::kBroadcastLocalPort));
    const QCommandLineOption heartbeat("heartbeat-ms", "Heartbeat period (default 2000).", "MS",
                                       QString::number(kDefaultHeartbeatMs));
    const QCommandLineOption ip("ip",
                                "Its own IPv4 address as reported in discovery replies (required: a "
                                "lab or test address, never the PC's own).",
                                "ADDR");
    const QCommandLineOption mac("mac", "Its MAC address (default 02:00:00:00:00:01).", "MAC");
    const QCommandLineOption kind("kind", "Device kind 0, 1 or 2 (2: with an Ethernet video board).", "KIND",
                                  "0");
    const QCommandLineOption boardIp("board-ip", "Address of its video board (kind 2).", "ADDR");
    const QCommandLineOption videoBoard("video-board",
                                        "Run the video board (kind 2): two RTSP H.264 streams at /h264 and "
                                        "the firmware upgrade port.");
    const QCommandLineOption rtspPorts("rtsp-ports", "RTSP ports of the two streams (default 654,554).",
                                       "PORT,PORT", "654,554");
    const QCommandLineOption upgradePort("upgrade-port", "TCP port of the upgrade (default 8877).", "PORT",
                                         "8877");
    const QCommandLineOption upgradeRecord("upgrade-record", "Append one line per upgrade received.", "FILE");
    const QCommandLineOption iface("iface",
                                   "Interface whose address an address assignment changes "
                                   "(default: the one carrying --ip).",
                                   "NAME");
    const QCommandLineOption noReaddress("no-readdress",
                                         "Confirm address assignments without touching any interface.");
    const QCommandLineOption ignoreOthers(
        "ignore-others",
        "Have the kernel drop discovery frames meant for other processors (their replies, announcements and "
        "address assignments) before they wake the simulator (Linux).");
    const QCommandLineOption announce("announce", "Announce itself (0x8081) until a PC talks to it.");
    const QCommandLineOption record("record", "Append one line per received frame: opcode p0..p31 in hex.",
                                    "FILE");
    const QCommandLineOption arrivals(
        "arrivals",
        "Append one line per received frame: the monotonic clock in microseconds, then the opcode in hex.",
        "FILE");
    const QCommandLineOption state("state", "Load the initial state from a project file.", "FILE");
    const QCommandLineOption dump("dump", "Write the state as JSON here on SIGUSR2 and on exit.", "FILE");
    const QCommandLineOption control("control", "Fault switch file re-read on SIGHUP.", "FILE");
    const QCommandLineOption log("log", "Verbose log on stderr.");
    const QCommandLineOption silent("silent", "Answer nothing at all.");
    const QCommandLineOption dropAcks("drop-acks", "Drop the first N acknowledgements.", "N", "0");
    const QCommandLineOption dropAllAcks("drop-all-acks", "Drop every acknowledgement.");
    const QCommandLineOption ackDelay("ack-delay-ms", "Delay every answer by MS.", "MS", "0");
    const QCommandLineOption badChecksum("bad-checksum", "Send acknowledgements with a wrong checksum byte.");
    // Only options registered here are known to parse(); any other option on the command line
    // makes it fail with an error.
    parser.addOptions({help,      version,     port,          pcPort,   replyPort,   heartbeat,
                       ip,        mac,         kind,          boardIp,  iface,       noReaddress,
                       announce,  record,      state,         dump,     control,     log,
                       silent,    dropAcks,    dropAllAcks,   ackDelay, badChecksum, videoBoard,
                       rtspPorts, upgradePort, upgradeRecord, arrivals, ignoreOthers});

    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Help and version are checked before any value, and in particular before the required --ip,
    // so `--help` works on its own. Both return false with helpRequested set, which lets the
    // caller tell them apart from an error.
    if (parser.isSet(help)) {
        helpRequested = true;
        error = parser.helpText();
        return false;
    }
    if (parser.isSet(version)) {
        helpRequested = true;
        error = QStringLiteral("zq770-sim " ZQ_VERSION);
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument: " + parser.positionalArguments().first();
        return false;
    }
    // The three UDP ports are parsed in order under one message. If the second fails, the first
    // has already been written.
    if (!ParsePort(parser.value(port), options.port) || !ParsePort(parser.value(pcPort), options.pcPort) ||
        !ParsePort(parser.value(replyPort), options.replyPort)) {
        error = "a port must be 1-65535";
        return false;
    }
    // 0 passes ParseCount and is refused separately, so the period lies in 1..kMaxDelayMs.
    if (!ParseCount(parser.value(heartbeat), options.heartbeatMs, kMaxDelayMs) || options.heartbeatMs == 0) {
        error = "--heartbeat-ms must be a positive number of milliseconds";
        return false;
    }
    // Without an address of its own the simulator would answer discovery as a
    // processor at the PC's own address, and an application on the same PC
    // would take it for the real processor. It is a lab tool: no default.
    if (!parser.isSet(ip)) {
        error = "zq770-sim is a simulated processor for tests and labs: name the address it stands for "
                "with --ip ADDR (see --help)";
        return false;
    }
    if (!ParseIpv4(parser.value(ip), options.ip)) {
        error = "--ip needs a dotted IPv4 address";
        return false;
    }
    // --mac and --board-ip have no default text. When they are absent, the SimOptions defaults
    // stay: the 02:00:00:00:00:01 MAC and a null board address.
    if (parser.isSet(mac) && !ParseMac(parser.value(mac), options.mac)) {
        error = "--mac needs six hex bytes separated by ':'";
        return false;
    }
    if (!ParseCount(parser.value(kind), options.kind, 2)) {
        error = "--kind must be 0, 1 or 2";
        return false;
    }
    if (parser.isSet(boardIp) && !ParseIpv4(parser.value(boardIp), options.boardIp)) {
        error = "--board-ip needs a dotted IPv4 address";
        return false;
    }
    options.videoBoard = parser.isSet(videoBoard);
    // Checked after --kind has been parsed, so `--video-board --kind 1` fails here.
    if (options.videoBoard && options.kind != 2) {
        error = "--video-board needs --kind 2";
        return false;
    }
    // The split must give exactly two entries: "654,554" gives 654 and 554, while "554" or "1,2,3"
    // fail. The upgrade port shares this check and message.
    const QStringList rtsp = parser.value(rtspPorts).split(',');
    if (rtsp.size() != 2 || !ParsePort(rtsp[0], options.rtspPorts[0]) ||
        !ParsePort(rtsp[1], options.rtspPorts[1]) ||
        !ParsePort(parser.value(upgradePort), options.upgradePort)) {
        error = "--rtsp-ports needs two ports and --upgrade-port one, each 1-65535";
        return false;
    }
    options.upgradeRecordPath = parser.value(upgradeRecord);
    options.iface = parser.value(iface);
    // Stored inverted: readdress is true unless --no-readdress is given.
    options.readdress = !parser.isSet(noReaddress);
    options.ignoreOthers = parser.isSet(ignoreOthers);
    options.announce = parser.isSet(announce);
    options.recordPath = parser.value(record);
    options.arrivalsPath = parser.value(arrivals);
    options.statePath = parser.value(state);
    options.dumpPath = parser.value(dump);
    options.controlPath = parser.value(control);
    options.log = parser.isSet(log);
    options.faults.silent = parser.isSet(silent);
    options.faults.dropAllAcks = parser.isSet(dropAllAcks);
    options.faults.badChecksum = parser.isSet(badChecksum);
    // The fault flags above cannot fail; only the two count-valued switches are checked.
    if (!ParseCount(parser.value(dropAcks), options.faults.dropAcks, 1000000)) {
        error = "--drop-acks needs a count";
        return false;
    }
    if (!ParseCount(parser.value(ackDelay), options.faults.ackDelayMs, kMaxDelayMs)) {
        error = "--ack-delay-ms needs a number of milliseconds";
        return false;
    }
    return true;
}

} // namespace sim
