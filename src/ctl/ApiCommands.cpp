/*
 * Runs the tool's two automation-API commands. RunServe settles the listen address and the token
 * before any processor is touched. It then attaches each processor through a CtlSession, builds
 * the event, request and server objects over one core, and runs the event loop until the
 * application quits. RunWatch picks a token file and a ws or wss address, opens an ApiClient and
 * prints each event as one compact JSON line until the connection closes or a deadline passes.
 * Every failure goes through Fail, which writes to standard error and hands back the exit code.
 */
#include "ApiCommands.h"

#include "ApiClient.h"
#include "ApiEvents.h"
#include "ApiProtocol.h"
#include "ApiRequests.h"
#include "ApiServer.h"
#include "ApiToken.h"
#include "Core.h"
#include "CtlSession.h"
#include "MiddleHandler.h"
#include "SendsSystem.h"
#include "TypedSends.h"
#include "ZqVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

namespace {

// The same numbers main uses for the same cases; codes 3 and 5 are not produced here.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNoAnswer = 2;
constexpr int kExitNetwork = 4;

// Writes "zq770ctl: " and the message on standard error and returns `code`, so a caller can end
// with return Fail(...).
int Fail(int code, const QString &message)
{
    QTextStream(stderr) << "zq770ctl: " << message << Qt::endl;
    return code;
}

} // namespace

int RunServe(const ServeArguments &args)
{
    zq::api::ServerOptions options;
    // An empty --listen keeps the options' defaults; a non-empty value that does not parse as
    // ADDR:PORT is refused with exit code 1.
    if (!args.listen.isEmpty() && !zq::api::ParseListenAddress(args.listen, &options.address, &options.port))
        return Fail(kExitUsage, QStringLiteral("--listen needs ADDR:PORT, not %1").arg(args.listen));
    QString error;
    // Whether the address is loopback decides which of the token cases below are allowed.
    const bool loopback = zq::api::ApiServer::IsLoopback(options.address);
    // Refused before any processor is touched.
    QString tokenNote;
    // Four cases, tried in order: no token (loopback only, and not together with --token-file); an
    // explicit token file; on loopback, the user's own token file, created when it is missing;
    // otherwise a refusal, since a non-loopback address is never served without a token.
    if (args.anyLocalProgramWithoutToken) {
        if (!args.tokenFile.isEmpty())
            return Fail(kExitUsage, QStringLiteral("--token-file and --%1 exclude each other")
                                        .arg(QLatin1String(kAnyLocalProgramOption)));
        if (!loopback)
            return Fail(kExitUsage,
                        QStringLiteral("--%1 serves on loopback only, not on %2")
                            .arg(QLatin1String(kAnyLocalProgramOption), options.address.toString()));
        options.anyLocalProgramWithoutToken = true;
        tokenNote = QStringLiteral("no token: any program or user of this PC may drive the processors");
    } else if (!args.tokenFile.isEmpty()) {
        if (!zq::api::ReadTokenFile(args.tokenFile, &options.token, &error))
            return Fail(kExitUsage, error);
        tokenNote = QStringLiteral("token file: %1").arg(args.tokenFile);
    } else if (loopback) {
        // The token the application's switch uses too: one file for both.
        const QString path = zq::api::UserTokenPath();
        if (!zq::api::ReadOrCreateTokenFile(path, &options.token, &error))
            return Fail(kExitUsage, error);
        tokenNote = QStringLiteral("token file: %1").arg(path);
    } else {
        return Fail(
            kExitUsage,
            QStringLiteral("listening on %1 needs a token (--token-file)").arg(options.address.toString()));
    }
    options.allowedOrigins = args.origins;

    zq::Core core;
    // The session's time-out of 0 does not matter here: only Attach is called, and Attach never
    // waits.
    CtlSession session(core, 0);
    // A processor whose local address cannot be bound stops serve with exit code 4 before the
    // server listens.
    for (const QString &ip : args.ips)
        if (!session.Attach(ip, args.local, &error))
            return Fail(kExitNetwork, error);
    // The first --ip given becomes the handler's current machine.
    if (!args.ips.isEmpty())
        core.Handler().SetCurrentMachine(args.ips.first());

    zq::api::ApiEvents events(core);
    zq::api::DirectRoute route(core);
    zq::api::ApiRequests requests(core, route, events,
                                  QStringLiteral("zq770ctl %1").arg(QStringLiteral(ZQ_VERSION)));
    zq::api::ApiServer server(requests, events, options);
    // A failed listen, such as a port already taken, ends with exit code 4.
    if (!server.Listen(&error))
        return Fail(kExitNetwork, error);
    // Processors stay listed and are read back in the background: a silent
    // one shows as off line to the clients instead of stopping the server.
    for (const QString &ip : args.ips)
        zq::SendInquire(core, ip);
    QTextStream(stdout) << "serving " << server.Address() << Qt::endl << tokenNote << Qt::endl;
    // Blocks until the application quits; a non-zero loop result is reported as exit code 4.
    return QCoreApplication::exec() == 0 ? kExitOk : kExitNetwork;
}

int RunWatch(const WatchArguments &args)
{
    QString token;
    QString error;
    // Without --token-file, the user's own token when there is one: the
    // application and serve use it unless told otherwise.
    const QString tokenFile = !args.tokenFile.isEmpty()                     ? args.tokenFile
                              : QFileInfo::exists(zq::api::UserTokenPath()) ? zq::api::UserTokenPath()
                                                                            : QString();
    // A named token file that cannot be read ends with exit code 1. With no file at all the token
    // stays empty and the client opens without one.
    if (!tokenFile.isEmpty() && !zq::api::ReadTokenFile(tokenFile, &token, &error))
        return Fail(kExitUsage, error);
    const QUrl url(args.url.isEmpty() ? QStringLiteral("ws://127.0.0.1:%1").arg(zq::api::kDefaultPort)
                                      : args.url);
    if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss")))
        return Fail(kExitUsage, QStringLiteral("--connect needs a ws:// address"));

    zq::api::ApiClient client;
    int code = kExitOk;
    QTextStream out(stdout);
    QTimer deadline;
    deadline.setSingleShot(true);
    // The deadline only covers connecting and identifying. Once SigIdentified stops it, watch runs
    // until the server closes the connection.
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        code = Fail(kExitNoAnswer, QStringLiteral("no answer from %1").arg(url.toString()));
        QCoreApplication::exit(code);
    });
    QObject::connect(&client, &zq::api::ApiClient::SigIdentified, [&] { deadline.stop(); });
    // The event's type is added as an "event" field and replaces any field of that name in the
    // data. Qt::endl flushes, so every event reaches a pipe at once.
    QObject::connect(&client, &zq::api::ApiClient::SigEvent,
                     [&](const QString &type, const QJsonObject &data) {
                         QJsonObject line = data;
                         line.insert(QStringLiteral("event"), type);
                         out << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
                     });
    // Any close counts as a failure with exit code 2; the message reads, for example, "connection
    // closed (1000: bye)", or "connection closed (1006)" when the reason is empty.
    QObject::connect(&client, &zq::api::ApiClient::SigClosed, [&](int closeCode, const QString &reason) {
        code = Fail(kExitNoAnswer, QStringLiteral("connection closed (%1%2)")
                                       .arg(closeCode)
                                       .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        QCoreApplication::exit(code);
    });
    deadline.start(args.timeoutMs);
    // An events mask of 0 (no --events) subscribes to every event.
    client.Open(url, token, args.events ? args.events : zq::api::kEventAll);
    QCoreApplication::exec();
    // Returns the code a timeout or close lambda set, or 0 if the loop ended some other way.
    return code;
}
