// zq770ctl: the processor protocol from the command line, for integrators and
// for end-to-end tests.

#include "ApiCommands.h"
#include "CommandCatalogue.h"
#include "CtlSession.h"
#include "EditPath.h"
#include "LayerEdits.h"
#include "MachineDataJson.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectHistory.h"
#include "RecordRanges.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsSystem.h"
#include "SystemEdits.h"
#include "TypedSends.h"
#include "ZqVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// The exit codes the --help text lists; RunServe and RunWatch return the same numbers for the same
// cases.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNoAnswer = 2;
constexpr int kExitFile = 3;
constexpr int kExitNetwork = 4;
constexpr int kExitNotRenumbered = 5;

// The --timeout default in seconds; it is multiplied by 1000 before use.
constexpr int kDefaultTimeoutSeconds = 10;

// The wire log (every frame sent and received) is the protocol layer's debug
// output: integrators see it only when they ask for it.
bool verbose = false;

// Debug and info messages, which carry the wire log, are dropped unless verbose is set; warnings
// and worse are always written, one line each, on standard error.
void LogToStderr(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!verbose && (type == QtDebugMsg || type == QtInfoMsg))
        return;
    QTextStream(stderr) << message << Qt::endl;
}

// One stdout stream shared by every printer, built on first use; callers flush it before they
// return.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int Fail(int code, const QString &message)
{
    QTextStream(stderr) << "zq770ctl: " << message << Qt::endl;
    return code;
}

// Fps is stored in hundredths of a hertz, so 6000 prints as 60 Hz. Ports with PortNum 0 are
// skipped. For the others, ActId modulo kChannelCount picks the active channel, which keeps the
// index inside the channel arrays.
void PrintSummary(const MachineData &d)
{
    out() << "working mode: " << d.SystemWork << "  sync lock: " << d.GenLock << "  freeze: " << d.Freeze
          << '\n';
    const ResolutionCfg &r = d.M_OutputData.ResoCfg;
    out() << "output: " << r.HAct << "x" << r.VAct << " @ " << r.Fps / 100.0 << " Hz, mode "
          << d.M_OutputData.OutputMode << '\n';
    for (int p = 0; p < kPortCount; ++p) {
        const PortCfgRecord &port = d.PortCfg[p];
        if (port.PortNum == 0)
            continue;
        out() << InputCaption(p, port.InputType[port.ActId % kChannelCount], 2) << " " << port.Name << " "
              << d.InputSignal[p].SigHAct[0][port.ActId % kChannelCount] << "x"
              << d.InputSignal[p].SigVAct[0][port.ActId % kChannelCount] << '\n';
    }
    for (int i = 0; i < kVersionCount; ++i)
        out() << "version " << i << ": " << d.Version[i].Text << '\n';
    out().flush();
}

// A project is refused before anything goes to the processor when it cannot
// be read, is not XML, or is some other XML document.
bool LoadProjectFile(const QString &path, MachineData &data, QString *error)
{
    // This open only screens the file: it reads up to the first start element, and LoadProject
    // then reads the file again from its path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QXmlStreamReader reader(&file);
    // Skips the XML declaration, comments and the doctype until the first element, the end of the
    // file or a parse error.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement() || reader.name() != QLatin1String(kProjectRootElement)) {
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("not a project file");
        return false;
    }
    file.close();
    return LoadProject(path, data, error);
}

// The versions kept for a project, newest first; no processor needed.
int RunHistory(const QString &project, bool json)
{
    // Refused only when neither the project nor its history folder exists, so the kept versions of
    // a deleted project can still be listed.
    if (!QFileInfo::exists(project) && !QFileInfo::exists(HistoryDirectory(project)))
        return Fail(kExitFile, QStringLiteral("no such project: %1").arg(project));
    QString error;
    const QVector<HistoryVersion> versions = ListHistory(project, WithEveryInputSlotFitted(), &error);
    // A non-empty error means failure, even when some versions were returned.
    if (!error.isEmpty())
        return Fail(kExitFile, error);
    if (json) {
        QJsonArray list;
        for (const HistoryVersion &v : versions) {
            QJsonObject o{{QStringLiteral("path"), v.path},
                          {QStringLiteral("saved"), v.saved.toString(Qt::ISODateWithMs)},
                          {QStringLiteral("readable"), v.readable}};
            // Readable versions carry their change count and unreadable ones the reason they
            // cannot be read.
            if (v.readable)
                o.insert(QStringLiteral("changes"), v.changes);
            else
                o.insert(QStringLiteral("error"), v.error);
            list.append(o);
        }
        out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
    } else {
        for (const HistoryVersion &v : versions) {
            out() << v.saved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  ";
            if (v.readable)
                out() << (v.changes < 0 ? QStringLiteral("?") : QString::number(v.changes)) << " changes";
            else
                out() << "unreadable (" << v.error << ")";
            out() << "  " << v.path << '\n';
        }
    }
    out().flush();
    return kExitOk;
}

// What opening FILE_B over FILE_A would change, as "A → B" lines.
int RunFileDiff(const QString &fileA, const QString &fileB)
{
    QString error;
    // Both files are loaded over the same defaults, so a field that neither file sets stays equal
    // and never shows up as a change.
    MachineData a = WithEveryInputSlotFitted();
    MachineData b = a;
    if (!LoadProjectFile(fileA, a, &error))
        return Fail(kExitFile, QStringLiteral("cannot load %1: %2").arg(fileA, error));
    if (!LoadProjectFile(fileB, b, &error))
        return Fail(kExitFile, QStringLiteral("cannot load %1: %2").arg(fileB, error));
    for (const QString &line : DiffReport(CompareProjects(a, b, DiffScope::Carried)))
        out() << line << '\n';
    out().flush();
    return kExitOk;
}

// A `send` command line, checked whole before anything goes out.
struct SendArgs {
    QString verb;
    QVector<qint64> numbers;
};

// The value of argument `index` (1-based, after the verb) for `field`, or
// why it cannot be sent. Numbers are never cut to fit the field.
bool CheckArgument(const SendArgs &a, int index, const QString &field, QString *error)
{
    QString why;
    // `index` is 1-based after the verb, hence index - 1. The caller makes sure enough numbers
    // exist: ParseSend checks the count before calling this. An error reads, for example,
    // "workmode argument 1: " followed by the reason.
    if (zq::CheckValue(field, a.numbers[index - 1], &why))
        return true;
    *error = QStringLiteral("%1 argument %2: %3").arg(a.verb).arg(index).arg(why);
    return false;
}

// `send` verbs: name, the command it sends, and how many numbers it takes.
bool ParseSend(const QStringList &args, SendArgs *a, QString *error)
{
    if (args.isEmpty()) {
        *error = QStringLiteral("send needs a verb: take, freeze, preset-load N, preset-save N, "
                                "workmode 0|2|4, layer-geometry LAYER X Y W H");
        return false;
    }
    a->verb = args.first();
    // Every argument after the verb must be a base-10 integer, and this is checked before the verb
    // is known. So "preset-load x" gives "preset-load argument 1: not a number: x", and "0x10" is
    // refused as well.
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        a->numbers.append(args[i].toLongLong(&ok, 10));
        if (!ok) {
            *error = QStringLiteral("%1 argument %2: not a number: %3").arg(a->verb).arg(i).arg(args[i]);
            return false;
        }
    }
    const QString &verb = a->verb;
    // Needs an exact count. A known verb with the wrong number of values falls through to the
    // unknown-verb message at the end.
    auto need = [&](int n) { return a->numbers.size() == n; };
    if ((verb == QLatin1String("take") || verb == QLatin1String("freeze")) && need(0))
        return true;
    if ((verb == QLatin1String("preset-load") || verb == QLatin1String("preset-save")) && need(1)) {
        // Preset numbers are 1-based on the command line, from 1 to kPresetCount.
        if (a->numbers[0] >= 1 && a->numbers[0] <= kPresetCount)
            return true;
        *error = QStringLiteral("preset numbers are 1 to %1").arg(kPresetCount);
        return false;
    }
    if (verb == QLatin1String("workmode") && need(1)) {
        if (CheckArgument(*a, 1, QStringLiteral("SYSTEMWORK"), error))
            return true;
        *error += QStringLiteral("; working modes are 0 (mosaic), 2 (switch), 4 (backup)");
        return false;
    }
    if (verb == QLatin1String("layer-geometry") && need(5)) {
        // The layer index runs from 0 to kMosaicLayerCount - 1. X, Y, W and H are then checked as
        // arguments 2 to 5 against the four layer fields.
        if (a->numbers[0] < 0 || a->numbers[0] >= kMosaicLayerCount) {
            *error = QStringLiteral("mosaic layers are 0 to %1").arg(kMosaicLayerCount - 1);
            return false;
        }
        const QStringList fields{QStringLiteral("LAYERHS"), QStringLiteral("LAYERVS"),
                                 QStringLiteral("LAYERHACT"), QStringLiteral("LAYERVACT")};
        for (int i = 0; i < fields.size(); ++i) {
            if (!CheckArgument(*a, i + 2, fields[i], error))
                return false;
        }
        return true;
    }
    *error = QStringLiteral("unknown send verb or wrong number of values: %1").arg(args.join(' '));
    return false;
}

// Runs after a successful read-back, so `d` below is the processor's state as just read.
int RunSend(CtlSession &session, const QString &ip, const SendArgs &a)
{
    const QString &verb = a.verb;
    // Through the show layer, as the window's click and the API: the same
    // rules and refusals, on the record just read back.
    zq::EditPath edits(session.GetCore());
    QString refusal;
    // A refusal from the edit path is recorded rather than printed; if more than one comes, only
    // the last is kept.
    QObject::connect(&edits, &zq::EditPath::SigNotSent, &edits,
                     [&refusal](const QString &what) { refusal = QStringLiteral("not sent: %1").arg(what); });
    // The processor named must be the one the core holds as current, or the command's edits would
    // land on another record.
    if (session.GetCore().CurrentIp() != ip)
        return Fail(kExitNetwork, QStringLiteral("%1 is not the processor read back").arg(ip));
    const MachineData &d = *session.Current();
    if (verb == QLatin1String("take")) {
        // The take goes through the same sequencer the window's take uses.
        zq::TakeSequencer::Of(edits).Take(QStringLiteral("take"), false);
    } else if (verb == QLatin1String("freeze")) {
        // Freeze toggles: it sends the opposite of the read-back Freeze flag.
        zq::ActFreeze(edits, QStringLiteral("freeze"), !d.Freeze);
    } else if (verb == QLatin1String("preset-load") || verb == QLatin1String("preset-save")) {
        // From 1-based to 0-based, so "preset-load 3" uses index 2.
        const int index = int(a.numbers[0]) - 1;
        if (verb == QLatin1String("preset-load")) {
            // A Refused result from loading is reported as an empty preset, with exit code 1.
            if (zq::ActLoadPreset(edits, QStringLiteral("preset-load"), index) == zq::SendResult::Refused)
                return Fail(kExitUsage, QStringLiteral("preset %1 is empty").arg(index + 1));
        } else {
            zq::ActSavePreset(edits, QStringLiteral("preset-save"), index);
        }
    } else if (verb == QLatin1String("workmode")) {
        zq::SwitchWorkingMode(edits, int(a.numbers[0]));
    } else if (verb == QLatin1String("layer-geometry")) {
        const int layer = int(a.numbers[0]);
        // Checked against the read-back working mode; outside mosaic mode nothing is sent.
        if (d.SystemWork != WORKMODE_MOSAIC)
            return Fail(kExitUsage, QStringLiteral("layers are placed in the mosaic working mode"));
        const zq::LayerDecision decision = zq::DecideLayerGeometry(
            d, layer, QRect(int(a.numbers[1]), int(a.numbers[2]), int(a.numbers[3]), int(a.numbers[4])));
        // A parked decision is still applied; the note on standard error gives its reason.
        if (decision.outcome == zq::LayerDecision::Parked)
            std::fprintf(stderr, "parked below the outputs: %s\n", decision.reason);
        zq::ApplyLayerDecision(edits, QStringLiteral("layer-geometry"), decision, {});
    }
    // A refusal returns exit code 1 before any wait for acknowledgements.
    if (!refusal.isEmpty())
        return Fail(kExitUsage, refusal);
    QString error;
    // A flush of the send rings or a time-out gives exit code 2.
    if (!session.WaitForAcknowledgements(&error))
        return Fail(kExitNoAnswer, error);
    out() << "ok" << Qt::endl;
    return kExitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    // Installed before the application object exists, so messages from its construction are
    // filtered too.
    qInstallMessageHandler(LogToStderr);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zq770ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Talks to ZQ770 processors on the LAN.\n\n"
        "Commands:\n"
        "  discover [--json]             list the processors that answer a discovery broadcast\n"
        "  readback --ip A [--json]      read a processor's whole state and print it\n"
        "  save-project --ip A FILE      read a processor back and save it as a project file\n"
        "  send-project --ip A FILE      send a project file's configuration to a processor\n"
        "  diff --ip A FILE              show what sending the project file would change\n"
        "  diff FILE_A FILE_B            show what differs from FILE_A to FILE_B (no processor)\n"
        "  history FILE [--json]         list the versions kept of a project (no processor)\n"
        "  send --ip A VERB [N...]       take | freeze | preset-load N | preset-save N |\n"
        "                                workmode 0|2|4 | layer-geometry LAYER X Y W H\n"
        "  serve --ip A [--ip B...]      serve the automation API (docs/api.md) for these\n"
        "        [--listen ADDR:PORT]    processors; loopback port 4477 by default, any other\n"
        "        [--token-file F]        address needs a token file readable by its owner only;\n"
        "                                on loopback the user's own token file by default\n"
        "        [--allow-any-local-program-without-token]  loopback, no token: any program\n"
        "                                or user of this PC may drive the processors\n"
        "                                (the API: zq770ctl(1), /usr/share/doc/zq770/api.md)\n"
        "  watch [--connect URL]         print the API's events as JSON lines\n\n"
        "Exit codes:\n"
        "  0  done\n"
        "  1  wrong command line\n"
        "  2  no processor answered, or it stopped acknowledging\n"
        "  3  a project file cannot be read or written (nothing was sent)\n"
        "  4  the PC's own address cannot be used (port taken, no such address)\n"
        "  5  discover: a processor answered but did not take its new address"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("discover, readback, save-project, "
                                                "send-project, diff, history, send, serve or watch"));
    const QCommandLineOption ipOption(QStringLiteral("ip"), QStringLiteral("The processor's address."),
                                      QStringLiteral("address"));
    const QCommandLineOption localOption(QStringLiteral("local"),
                                         QStringLiteral("The PC's own address to use (default: every local "
                                                        "address for discover, the one in the processor's "
                                                        "subnet otherwise)."),
                                         QStringLiteral("address"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the state as JSON."));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"),
        QStringLiteral("Seconds to wait for an answer (default %1).").arg(kDefaultTimeoutSeconds),
        QStringLiteral("seconds"), QString::number(kDefaultTimeoutSeconds));
    const QCommandLineOption verboseOption(
        QStringList{QStringLiteral("v"), QStringLiteral("verbose")},
        QStringLiteral("Log every frame sent and received on standard error (also with ZQ_DEBUG=1)."));
    // Long form only: -v is --verbose.
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption listenOption(QStringLiteral("listen"),
                                          QStringLiteral("serve: the address and port to listen on."),
                                          QStringLiteral("addr:port"));
    const QCommandLineOption tokenOption(QStringLiteral("token-file"),
                                         QStringLiteral("serve, watch: the file holding the API token."),
                                         QStringLiteral("file"));
    const QCommandLineOption anyLocalOption(
        QString::fromLatin1(kAnyLocalProgramOption),
        QStringLiteral(
            "serve: no token on loopback; any program or user of this PC may drive the processors."));
    const QCommandLineOption originOption(QStringLiteral("allow-origin"),
                                          QStringLiteral("serve: a browser origin let in (repeatable)."),
                                          QStringLiteral("origin"));
    const QCommandLineOption connectOption(
        QStringLiteral("connect"), QStringLiteral("watch: the API's address (default ws://127.0.0.1:4477)."),
        QStringLiteral("url"));
    const QCommandLineOption eventsOption(
        QStringLiteral("events"), QStringLiteral("watch: the event subscription mask (default: all)."),
        QStringLiteral("mask"));
    parser.addOptions({ipOption, localOption, jsonOption, timeoutOption, verboseOption, versionOption,
                       listenOption, tokenOption, anyLocalOption, originOption, connectOption, eventsOption});
    // process() exits by itself on unknown options and on --help.
    parser.process(app);
    if (parser.isSet(versionOption)) {
        out() << "zq770ctl " << ZQ_VERSION << Qt::endl;
        return kExitOk;
    }
    // ZQ_DEBUG=1 is how every program of the package is asked for its debug
    // output (docs/linux.md); here it is the same as --verbose.
    verbose = parser.isSet(verboseOption) || qEnvironmentVariableIntValue("ZQ_DEBUG") == 1;

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return Fail(kExitUsage, QStringLiteral("no command; see --help"));
    const QString command = args.first();
    const QString ip = parser.value(ipOption);
    const QString local = parser.value(localOption);
    bool timeoutOk = false;
    // Only a whole number of 1 or more is accepted, so "2.5" and "0" are both refused.
    const int timeoutSeconds = parser.value(timeoutOption).toInt(&timeoutOk);
    if (!timeoutOk || timeoutSeconds < 1)
        return Fail(kExitUsage, QStringLiteral("--timeout needs a whole number of seconds, 1 or more"));
    const int timeoutMs = timeoutSeconds * 1000;

    // Files only: nothing goes on the network.
    if (command == QLatin1String("history")) {
        // The command plus exactly one file name.
        if (args.size() != 2)
            return Fail(kExitUsage, QStringLiteral("history needs a file name"));
        return RunHistory(args[1], parser.isSet(jsonOption));
    }
    // diff without --ip compares two files; with --ip it falls through to the processor diff
    // further down.
    if (command == QLatin1String("diff") && ip.isEmpty()) {
        if (args.size() != 3)
            return Fail(kExitUsage, QStringLiteral("diff needs two file names, or --ip and one file name"));
        return RunFileDiff(args[1], args[2]);
    }
    if (command == QLatin1String("serve")) {
        // values() collects every repeated --ip; the first one becomes current in RunServe.
        if (parser.values(ipOption).isEmpty())
            return Fail(kExitUsage, QStringLiteral("serve needs --ip"));
        return RunServe({parser.values(ipOption), local, parser.value(listenOption),
                         parser.value(tokenOption), parser.isSet(anyLocalOption),
                         parser.values(originOption)});
    }
    if (command == QLatin1String("watch")) {
        bool maskOk = true;
        // Base 0 also accepts hex ("0x1F") and octal. With no --events the mask is 0, which
        // RunWatch treats as every event.
        const quint32 mask = parser.isSet(eventsOption) ? parser.value(eventsOption).toUInt(&maskOk, 0) : 0;
        if (!maskOk)
            return Fail(kExitUsage, QStringLiteral("--events needs a number"));
        return RunWatch({parser.value(connectOption), parser.value(tokenOption), mask, timeoutMs});
    }

    // Here diff always has --ip, because diff without it has already returned above.
    const bool withProject = command == QLatin1String("send-project") || command == QLatin1String("diff");
    if (command != QLatin1String("discover")) {
        if (command != QLatin1String("readback") && command != QLatin1String("save-project") &&
            !withProject && command != QLatin1String("send"))
            return Fail(kExitUsage, QStringLiteral("unknown command: %1").arg(command));
        if (ip.isEmpty())
            return Fail(kExitUsage, QStringLiteral("%1 needs --ip").arg(command));
        // Exactly two positionals: the command and one file.
        if ((withProject || command == QLatin1String("save-project")) && args.size() != 2)
            return Fail(kExitUsage, QStringLiteral("%1 needs a file name").arg(command));
    }

    QString error;
    // The project is read before the first frame goes out, so that a file that
    // cannot be loaded never leaves the processor half-configured.
    MachineData fromFile;
    // This load only proves the file is readable. The project is loaded again later, over the
    // read-back state, into the live record.
    if (withProject && !LoadProjectFile(args[1], fromFile, &error))
        return Fail(kExitFile, QStringLiteral("cannot load %1: %2").arg(args[1], error));
    // So are the numbers of `send`: a wrong one sends nothing, not even the
    // read-back.
    SendArgs sendArgs;
    // args.mid(1) drops the word "send", leaving the verb and its numbers.
    if (command == QLatin1String("send") && !ParseSend(args.mid(1), &sendArgs, &error))
        return Fail(kExitUsage, error);

    // The core and its links are built only once every check has passed.
    zq::Core core;
    CtlSession session(core, timeoutMs);

    if (command == QLatin1String("discover")) {
        const DiscoveryResult found = session.Discover(local);
        // Exit code 2 only when nothing was listed and nothing was left unconfirmed.
        if (found.listed.isEmpty() && found.unconfirmed.isEmpty())
            return Fail(kExitNoAnswer, QStringLiteral("no processor answered"));
        if (parser.isSet(jsonOption)) {
            QJsonArray list;
            for (const ListedMachine &m : found.listed)
                list.append(QJsonObject{{QStringLiteral("ip"), m.ip},
                                        {QStringLiteral("mac"), m.mac},
                                        {QStringLiteral("board"), m.boardIp}});
            out() << QJsonDocument(list).toJson(QJsonDocument::Indented);
        } else {
            for (const ListedMachine &m : found.listed)
                out() << m.ip << "  mac " << m.mac
                      << (m.boardIp.isEmpty() ? QString() : "  board " + m.boardIp) << '\n';
        }
        out().flush();
        // Each unconfirmed processor gets a line on standard error, and the whole run then exits
        // with 5 even if others were listed.
        for (const UnconfirmedMachine &m : found.unconfirmed)
            Fail(kExitNotRenumbered,
                 QStringLiteral("processor %1 found at %2, did not take %3")
                     .arg(m.mac, m.foundAt.isEmpty() ? QStringLiteral("?") : m.foundAt, m.asked));
        return found.unconfirmed.isEmpty() ? kExitOk : kExitNotRenumbered;
    }

    // Attaching first keeps a bind failure (exit code 4) apart from a silent processor; Readback
    // attaches again and could only report exit code 2.
    if (!session.Attach(ip, local, &error))
        return Fail(kExitNetwork, error);
    if (!session.Readback(ip, local, &error))
        return Fail(kExitNoAnswer, error);
    // send runs on the state just read back.
    if (command == QLatin1String("send"))
        return RunSend(session, ip, sendArgs);
    MachineData *d = session.Current();

    if (command == QLatin1String("readback")) {
        if (parser.isSet(jsonOption))
            out() << QJsonDocument(MachineDataToJson(*d)).toJson(QJsonDocument::Indented);
        else
            PrintSummary(*d);
        out().flush();
        return kExitOk;
    }
    if (command == QLatin1String("save-project")) {
        if (!SaveProject(args[1], *d, &error))
            return Fail(kExitFile, QStringLiteral("cannot save %1: %2").arg(args[1], error));
        out() << "saved " << args[1] << Qt::endl;
        return kExitOk;
    }
    // The project goes over the state just read back, as opening a project and
    // then "Send Data To Destination" does in the application.
    const MachineData processor = *d;
    // The project is loaded into the live record, over the read-back values.
    if (!LoadProject(args[1], *d, &error))
        return Fail(kExitFile, QStringLiteral("cannot load %1: %2").arg(args[1], error));
    if (command == QLatin1String("diff")) {
        // The project is copied out and the record is restored to the read-back state, so the diff
        // leaves the session as it found it.
        const MachineData project = *d;
        *d = processor;
        for (const QString &line : DiffReport(CompareProjects(processor, project, DiffScope::Sent)))
            out() << line << '\n';
        out().flush();
        return kExitOk;
    }
    // Every part is queued, whatever became of the one before.
    for (int part = 0; part < zq::kProjectPartCount; ++part)
        zq::SendProjectPart(session.GetCore(), zq::ProjectPart(part), *d, ip);
    // Waits for the acknowledgements of every queued part; one flush means exit code 2.
    if (!session.WaitForAcknowledgements(&error))
        return Fail(kExitNoAnswer, error);
    out() << "sent " << args[1] << " to " << ip << Qt::endl;
    return kExitOk;
}
