// The automation API's figures, in a lab (bench/api sets it up): a processor
// stand-in in the "sim1" host that acknowledges every frame, answers a
// layer's geometry with its report and notes when each arrived and when the
// report left; the API served by zq770ctl serve and then by the application's
// own host (edit path included); a driving client in a process of its own.
//
//   zq_bench_api --wire FILE                  the processor stand-in (in sim1)
//   zq_bench_api --drive URL FILE TOKEN       the driving client: prints the figures
//   zq_bench_api --subscribers N URL TOKEN    N clients subscribed to every event
//   zq_bench_api --host PORT SECONDS TOKEN    the application's API host on a core
//                                             of its own; prints its loop's longest stall
// TOKEN is the token file every server asks for and every client answers with.
//
// Times are CLOCK_MONOTONIC in every process, so they compare across hosts.

#include "ApiClient.h"
#include "ApiHost.h"
#include "ApiProtocol.h"
#include "ApiToken.h"
#include "Core.h"
#include "EditPath.h"
#include "FrameCodec.h"
#include "MiddleHandler.h"
#include "Opcodes.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr quint16 kPort = 61214;
constexpr int kLatencyRequests = 1000;
constexpr int kThroughputRequests = 20000;
constexpr int kWindow = 32; // below the 40 slots of the short send ring
// Subscribers opened at once: below the server's cap on connections that
// have not identified yet.
constexpr int kOpening = 8;

QString Token(const QString &path)
{
    QString token;
    QString error;
    if (!zq::api::ReadTokenFile(path, &token, &error))
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
    return token;
}

qint64 NowUs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double Median(std::vector<qint64> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

int Wire(const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, kPort))
        return 1;
    QHostAddress pc;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (!pc.isNull())
            socket.writeDatagram(zq::MakeShortFrame(zq::op::Heartbeat, nullptr), pc, kPort);
    });
    heartbeat.start(1000);
    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        while (socket.hasPendingDatagrams()) {
            QByteArray d(int(socket.pendingDatagramSize()), Qt::Uninitialized);
            QHostAddress from;
            quint16 fromPort = 0;
            socket.readDatagram(d.data(), d.size(), &from, &fromPort);
            const qint64 at = NowUs();
            if (d.size() != zq::kShortFrameSize)
                continue;
            pc = from;
            const auto *f = reinterpret_cast<const quint8 *>(d.constData());
            const quint16 opcode = zq::ReadLe16(f + 4);
            const quint8 *p = f + 6;
            quint8 ack[zq::kParamSize];
            std::fill(std::begin(ack), std::end(ack), zq::kFill);
            ack[0] = f[zq::kShortFrameSize - 1];
            zq::WriteLe16(ack + 1, opcode);
            socket.writeDatagram(zq::MakeShortFrame(zq::op::Ack, ack), from, fromPort);
            if (opcode == zq::op::LayerSet && p[0] == 3) {
                quint8 r[zq::kParamSize] = {};
                r[2] = p[2];
                r[4] = 1;
                std::copy(p + 4, p + 20, r + 16);
                socket.writeDatagram(zq::MakeShortFrame(zq::op::LayerReport, r), from, fromPort);
                const qint64 sent = NowUs();
                out.write(
                    QStringLiteral("W %1 %2 %3\n").arg(zq::ReadLe32(p + 4)).arg(at).arg(sent).toLatin1());
            } else {
                out.write(QStringLiteral("O %1 %2\n").arg(opcode).arg(at).toLatin1());
            }
            out.flush();
        }
    });
    return QCoreApplication::exec();
}

// What the stand-in wrote so far, read as it grows.
struct WireLog {
    explicit WireLog(const QString &path) : file(path) {}
    void Read()
    {
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            return;
        while (file.canReadLine() || !file.atEnd()) {
            const QByteArray line = file.readLine();
            if (!line.endsWith('\n')) {
                file.seek(file.pos() - line.size());
                return;
            }
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f[0] == "W" && f.size() == 4) {
                arrived[f[1].toUInt()] = f[2].toLongLong();
                reported[f[1].toUInt()] = f[3].toLongLong();
                ++geometryFrames;
            }
        }
    }
    QFile file;
    QHash<quint32, qint64> arrived, reported;
    int geometryFrames = 0;
};

bool Spin(const std::function<bool()> &done, int timeoutMs)
{
    const qint64 end = NowUs() + qint64(timeoutMs) * 1000;
    while (!done()) {
        if (NowUs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

int Drive(const QString &url, const QString &wirePath, const QString &token)
{
    zq::api::ApiClient client;
    WireLog wire(wirePath);
    QHash<quint32, qint64> eventAt;
    int ok = 0, refused = 0;
    QObject::connect(&client, &zq::api::ApiClient::SigEvent, [&](const QString &, const QJsonObject &data) {
        const qint64 at = NowUs();
        for (const QJsonValue &c : data.value(QStringLiteral("changes")).toArray()) {
            // "Layer 1 Hpos A → B"
            const QString text = c.toString();
            if (text.startsWith(QLatin1String("Layer 1 Hpos")))
                eventAt.insert(text.section(QLatin1Char(' '), -1).toUInt(), at);
        }
    });
    QObject::connect(&client, &zq::api::ApiClient::SigResponse, [&](const QJsonObject &d) {
        (d.value(QStringLiteral("status")).toObject().value(QStringLiteral("ok")).toBool() ? ok : refused)++;
    });
    client.Open(QUrl(url), token, zq::api::EventRecordLayers);
    if (!Spin([&] { return client.IsIdentified(); }, 10000)) {
        std::printf("error: cannot identify at %s\n", qPrintable(url));
        return 1;
    }
    auto geometry = [&](quint32 x) {
        client.Request(QStringLiteral("SetLayerGeometry"),
                       {{"layer", 1}, {"x", qint64(x)}, {"y", 0}, {"width", 640}, {"height", 360}});
    };
    // Latency: one request at a time, each followed to its event.
    std::vector<qint64> toWire, toEvent;
    for (int i = 0; i < kLatencyRequests; ++i) {
        const quint32 x = quint32(1 + i % 2);
        const quint32 key = x;
        eventAt.remove(key);
        wire.arrived.remove(key);
        const qint64 sent = NowUs();
        geometry(x);
        if (!Spin(
                [&] {
                    wire.Read();
                    return eventAt.contains(key) && wire.arrived.contains(key);
                },
                5000)) {
            std::printf("error: request %d got no event\n", i);
            return 1;
        }
        toWire.push_back(wire.arrived[key] - sent);
        toEvent.push_back(eventAt[key] - wire.reported[key]);
    }
    // Throughput: as fast as the processor takes the frames, never more than
    // kWindow ahead of the wire, so that none is refused for a full ring.
    wire.Read();
    const int before = wire.geometryFrames;
    ok = refused = 0;
    const qint64 start = NowUs();
    int sent = 0;
    while (sent < kThroughputRequests) {
        if (NowUs() - start > 60 * 1000000) {
            std::printf("error: the wire stopped at %d frames\n", wire.geometryFrames - before);
            return 1;
        }
        wire.Read();
        while (sent < kThroughputRequests && sent - (wire.geometryFrames - before) < kWindow)
            geometry(quint32(10 + sent++ % 1000));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Spin(
        [&] {
            wire.Read();
            return wire.geometryFrames - before >= kThroughputRequests && ok + refused >= kThroughputRequests;
        },
        20000);
    const double seconds = double(NowUs() - start) / 1e6;
    const int changesOk = ok, changesRefused = refused;
    // The API's own ceiling, where no frame waits for a processor's
    // acknowledgement: requests that only read, pipelined.
    ok = refused = 0;
    const qint64 readStart = NowUs();
    int reads = 0;
    while (reads < kThroughputRequests) {
        while (reads < kThroughputRequests && reads - (ok + refused) < 256) {
            client.Request(QStringLiteral("GetProcessorList"));
            ++reads;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Spin([&] { return ok + refused >= kThroughputRequests; }, 20000);
    const double readSeconds = double(NowUs() - readStart) / 1e6;
    std::printf("api_reads_per_s: %.0f (GetProcessorList, %d refused)\n", double(ok) / readSeconds, refused);
    std::printf("api_request_to_wire_us: %.0f\n", Median(toWire));
    std::printf("api_report_to_event_us: %.0f\n", Median(toEvent));
    std::printf("api_requests_sent: %d  answered ok: %d  refused: %d  frames on the wire: %d\n",
                kThroughputRequests, changesOk, changesRefused, wire.geometryFrames - before);
    std::printf("api_requests_per_s: %.0f\n", double(wire.geometryFrames - before) / seconds);
    return 0;
}

int Subscribers(int count, const QString &url, const QString &token)
{
    std::vector<std::unique_ptr<zq::api::ApiClient>> clients;
    qint64 events = 0;
    // A few at a time: each one identified opens the next.
    std::function<void()> openNext = [&] {
        if (int(clients.size()) >= count)
            return;
        clients.push_back(std::make_unique<zq::api::ApiClient>());
        QObject::connect(clients.back().get(), &zq::api::ApiClient::SigEvent, [&events] { ++events; });
        QObject::connect(clients.back().get(), &zq::api::ApiClient::SigIdentified,
                         [&openNext] { openNext(); });
        clients.back()->Open(QUrl(url), token, zq::api::kEventAll);
    };
    for (int i = 0; i < kOpening; ++i)
        openNext();
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        int identified = 0;
        for (auto &c : clients)
            identified += c->IsIdentified();
        std::fprintf(stderr, "subscribers: %d identified, %lld events\n", identified, events);
    });
    report.start(5000);
    return QCoreApplication::exec();
}

int Host(quint16 port, int seconds, const QString &token)
{
    zq::Core core;
    if (!core.Handler().AttachMachine(QStringLiteral("192.168.1.5"), QStringLiteral("192.168.1.7")))
        return 1;
    zq::EditPath edits(core);
    zq::ApiHost host(core, edits);
    zq::api::ServerOptions options;
    options.port = port;
    options.token = token;
    QString error;
    if (!host.Start(options, &error)) {
        std::printf("error: %s\n", qPrintable(error));
        return 1;
    }
    // The loop's lateness, as the application's stall meter takes it: a 10 ms tick.
    qint64 last = NowUs();
    qint64 worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = NowUs();
        worst = std::max(worst, (now - last) / 1000 - 10);
        last = now;
    });
    tick.start(10);
    QObject::connect(&host, &zq::ApiHost::SigClientCountChanged,
                     [](int n) { std::fprintf(stderr, "host: %d clients\n", n); });
    std::printf("serving\n");
    std::fflush(stdout);
    // The figure so far, each second: the script ends the host when the driver is done.
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("max_stall_ms: %lld\n", worst);
        std::fflush(stdout);
    });
    report.start(1000);
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == "--wire")
        return Wire(args[2]);
    if (args.size() >= 5 && args[1] == "--drive")
        return Drive(args[2], args[3], Token(args[4]));
    if (args.size() >= 5 && args[1] == "--subscribers")
        return Subscribers(args[2].toInt(), args[3], Token(args[4]));
    if (args.size() >= 5 && args[1] == "--host")
        return Host(quint16(args[2].toUInt()), args[3].toInt(), Token(args[4]));
    std::fprintf(stderr, "usage: see bench/api\n");
    return 2;
}
