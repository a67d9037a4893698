// Feeds arbitrary datagrams through the frame scanner into MiddleHandler's
// reply dispatch (acknowledgements, report decoding, discovery) and, for the
// discovery side, into a machine list that has a PC address so that
// renumbering and listing run too. Nothing here can send: no link is bound and
// the sender thread is stopped.

#include "Discovery.h"
#include "FrameScanner.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

struct Harness {
    int argc = 1;
    char name[8] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    std::unique_ptr<zq::Core> core = zq::MakeTestCore();
    MiddleHandler &handler = core->Handler();

    Harness()
    {
        qInstallMessageHandler(Quiet);
        const char *addresses[] = {"192.168.1.20", "192.168.1.21", "10.0.0.5"};
        for (const char *address : addresses) {
            MachineEntry entry;
            entry.IpAddr = QString::fromLatin1(address);
            zq::CoreTestAccess::Machines(handler).Append(entry);
        }
        handler.SetCurrentMachine(QStringLiteral("192.168.1.20"));
    }
};

Harness &Instance()
{
    static Harness harness;
    return harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness &h = Instance();
    if (size == 0)
        return 0;
    // The first byte picks the sender: current, known but not current, unknown.
    static const QString sources[] = {QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21"),
                                      QStringLiteral("192.168.9.9")};
    const QString &source = sources[data[0] % 3];
    const QByteArray datagram(reinterpret_cast<const char *>(data + 1), int(size - 1));
    h.handler.ParseNetData(datagram, source);

    zq::MachineList machines;
    zq::Discovery::Hooks hooks;
    hooks.localAddress = [] { return QStringLiteral("192.168.1.7"); };
    hooks.localNetmasks = [] { return QMap<QString, QString>(); };
    hooks.broadcastAssign = [](const quint8 *) {};
    hooks.sendDiscoveryRequest = [](const QString &, const quint8 *) {};
    hooks.nowMs = [] { return qint64(0); };
    hooks.machineListed = [](const QString &, quint8 *, const QString &) {};
    zq::Discovery discovery(machines, hooks);
    zq::ScanNetDatagram(reinterpret_cast<const quint8 *>(datagram.constData()), datagram.size(), source,
                        [&discovery, &machines](const quint8 *p, quint16 opcode, int, const QString &from) {
                            // The sender counts as on line, so frames meet the conflict check too.
                            machines.Heard(from, 0);
                            discovery.OnFrame(p, opcode);
                        });
    discovery.AddressCheck();
    return 0;
}
