// Take latency with the layer panel on the offscreen platform against
// zq770-sim in a lab host: from the Take click to the take frame leaving the
// PC's interface (seen by a packet socket on that interface), and to the
// panel showing the processor's take status report. Medians of 50 takes.
// Runs in the "pc" host of a lab made by tools/netlab; the processor runs in
// host "sim" at the address given.

#include "Core.h"
#include "EditPath.h"
#include "LayerSettingDlg.h"
#include "MiddleHandler.h"
#include "ProgressWithTimeout.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTakes = 50;
constexpr quint16 kTakeOpcode = 0x0700;
const QString kPc = QStringLiteral("192.168.1.7");

// Watches the PC's outgoing datagrams to the processor port and stamps each
// take frame as it leaves.
class WireWatch
{
public:
    bool Start()
    {
        // Outgoing packets reach only packet sockets that take every protocol.
        fd_ = ::socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_ALL));
        if (fd_ < 0)
            return false;
        timeval tv{0, 100000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    ~WireWatch()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    Clock::rep LastTake() const { return lastTake_.load(); }

private:
    void Run()
    {
        unsigned char buf[2048];
        while (!stop_) {
            sockaddr_ll from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n <= 0 || from.sll_pkttype != PACKET_OUTGOING || from.sll_protocol != htons(ETH_P_IP))
                continue;
            const auto *ip = reinterpret_cast<const iphdr *>(buf);
            const size_t ipLen = size_t(ip->ihl) * 4;
            if (ip->protocol != IPPROTO_UDP || size_t(n) < ipLen + sizeof(udphdr) + 6)
                continue;
            const auto *udp = reinterpret_cast<const udphdr *>(buf + ipLen);
            const unsigned char *frame = buf + ipLen + sizeof(udphdr);
            if (ntohs(udp->dest) != zq::kProcessorPort)
                continue;
            if (quint16(frame[4] | (frame[5] << 8)) == kTakeOpcode)
                lastTake_ = Clock::now().time_since_epoch().count();
        }
    }

    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<Clock::rep> lastTake_{0};

    std::thread thread_;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds or the time runs out.
bool WaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString netlab = qEnvironmentVariable("NETLAB_TOOL");
    const QString lab = qEnvironmentVariable("NETLAB");
    if (argc < 3 || netlab.isEmpty() || lab.isEmpty()) {
        std::fprintf(stderr, "usage (inside a netlab lab): zq_bench_take PATH_TO_ZQ770_SIM SIM_ADDRESS\n");
        return 1;
    }
    const QString simIp = QString::fromLocal8Bit(argv[2]);
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(netlab, {"exec", lab, "sim", "--", QString::fromLocal8Bit(argv[1]), "--ip", simIp});
    if (!sim.waitForStarted())
        return 1;
    Wait(500);

    WireWatch wire;
    if (!wire.Start()) {
        std::fprintf(stderr, "no packet socket\n");
        return 1;
    }

    zq::Core core;
    zq::EditPath edits(core);
    MiddleHandler &h = core.Handler();
    if (!h.AttachMachine(simIp, kPc)) {
        std::fprintf(stderr, "cannot attach %s\n", qPrintable(simIp));
        return 1;
    }
    bool ended = false;
    QObject::connect(&h, &MiddleHandler::SigUIRefreshRequstCmdEnd, [&ended] { ended = true; });
    zq::SendInquire(core);
    if (!WaitFor([&] { return ended; }, 15000)) {
        std::fprintf(stderr, "no read-back\n");
        return 1;
    }
    // The switcher takes with the Take button; no fade, so each take ends at once.
    MachineData &d = core.Data();
    d.SystemWork = WORKMODE_SWITCH;
    zq::SendAllConfig(core, d);
    zq::SendTakeTime(core, WORKMODE_SWITCH, 0);
    WaitFor([&] { return !h.HasPendingFrames(); }, 5000);
    Wait(300);

    LayerSettingDlg panel(core, edits);
    panel.resize(1340, 200);
    panel.show();
    emit h.SigUIRefreshAllCfg();
    auto *take = panel.findChild<QPushButton *>("TakeBtn");

    // Stamped after the panel's own slot has run on the same report.
    Clock::rep shown = 0;
    QObject::connect(&h, &MiddleHandler::SigUiRefreshTakeStatus, [&](int status) {
        if (status == 1 && panel.TakeProgress()->Counter() == 0)
            shown = Clock::now().time_since_epoch().count();
    });

    std::vector<double> wireUs, confirmedMs;
    for (int i = 0; i < kTakes; ++i) {
        shown = 0;
        const Clock::rep before = wire.LastTake();
        const Clock::time_point click = Clock::now();
        take->click();
        if (!WaitFor([&] { return shown != 0 && wire.LastTake() != before; }, 3000)) {
            std::fprintf(stderr, "take %d not confirmed (report %d, wire %d, mode %d)\n", i, shown != 0,
                         wire.LastTake() != before, int(core.Data().SystemWork));
            return 1;
        }
        const auto since = [&click](Clock::rep t) {
            return std::chrono::duration<double, std::micro>(Clock::duration(t) - click.time_since_epoch())
                .count();
        };
        wireUs.push_back(since(wire.LastTake()));
        confirmedMs.push_back(since(shown) / 1000.0);
        WaitFor([&] { return !h.HasPendingFrames() && !panel.TakeProgress()->IsRunning(); }, 3000);
        Wait(20);
    }
    sim.terminate();
    sim.waitForFinished(2000);

    std::printf("takes: %d\n", kTakes);
    std::printf("click_to_wire_us_max: %.0f\n", *std::max_element(wireUs.begin(), wireUs.end()));
    std::printf("click_to_confirmed_ms_max: %.2f\n",
                *std::max_element(confirmedMs.begin(), confirmedMs.end()));
    std::printf("click_to_confirmed_ms: %.2f\n", Median(confirmedMs));
    std::printf("click_to_wire_us: %.0f\n", Median(wireUs));
    return 0;
}
