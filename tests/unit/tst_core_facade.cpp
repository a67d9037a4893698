// MiddleHandler's paths from received bytes to the send rings (the
// acknowledgement) and to the keyboard signal, and its keyboard frames. The
// links stay unbound and the sender thread is stopped before anything is
// queued, so nothing reaches a socket; the test polls the rings itself.

#include "FrameCodec.h"
#include "LogCapture.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"
#include "SendsLink.h"
#include "TestCore.h"

#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <type_traits>
#include <utility>
#include <vector>

using namespace zq;

namespace {

const QString kProcessor = QStringLiteral("127.0.0.1");

std::array<quint8, kParamSize> Params(quint8 tag)
{
    std::array<quint8, kParamSize> p;
    p.fill(kFill);
    p[0] = tag;
    return p;
}

// The processor's acknowledgement of `frame`: its checksum byte, then its
// opcode, low byte first.
std::array<quint8, kParamSize> AckParams(const QByteArray &frame)
{
    std::array<quint8, kParamSize> p;
    p.fill(kFill);
    p[0] = quint8(frame[kShortFrameSize - 1]);
    p[1] = quint8(frame[4]);
    p[2] = quint8(frame[5]);
    return p;
}

QByteArray AckFrame(const std::array<quint8, kParamSize> &params)
{
    return MakeShortFrame(op::Ack, params.data());
}

QByteArray UsbReport(quint16 opcode, const QByteArray &payload)
{
    QByteArray f = QByteArray::fromHex("EDCB2838");
    f.append(char(opcode)).append(char(opcode >> 8)).append(char(payload.size())).append(payload);
    f.append(char(SumBytes(reinterpret_cast<const quint8 *>(f.constData()) + 3, std::size_t(f.size() - 3))));
    return f;
}

// Whether a class lets this file ask for a request by command number.
template <class C, class = void> struct SendsByNumber : std::false_type {
};
template <class C>
struct SendsByNumber<C, std::void_t<decltype(std::declval<C &>().Send(0, nullptr))>> : std::true_type {
};
template <class C, class = void> struct SendsBatchByNumber : std::false_type {
};
template <class C>
struct SendsBatchByNumber<C, std::void_t<decltype(std::declval<C &>().SendLong(0, nullptr))>>
    : std::true_type {
};
template <class C, class = void> struct SendsToGroupByNumber : std::false_type {
};
template <class C>
struct SendsToGroupByNumber<
    C, std::void_t<decltype(std::declval<C &>().SendToGroup(0, nullptr, nullptr, QStringList()))>>
    : std::true_type {
};

// The same members, open: what the checks would find if the core's were.
struct OpenSender {
    SendResult Send(int, const void *, const quint8 * = nullptr, const QString & = {});
    SendResult SendLong(int, const MachineData *, const QString & = {});
    SendResult SendToGroup(int, const void *, const quint8 *, const QStringList &);
};
static_assert(SendsByNumber<OpenSender>::value && SendsBatchByNumber<OpenSender>::value &&
                  SendsToGroupByNumber<OpenSender>::value,
              "the checks below find open members");

// Outside the protocol layer a request is made by its typed send only.
static_assert(!SendsByNumber<Core>::value, "Core::Send is the protocol layer's own");
static_assert(!SendsBatchByNumber<Core>::value, "Core::SendLong is the protocol layer's own");
static_assert(!SendsToGroupByNumber<Core>::value, "Core::SendToGroup is the protocol layer's own");

} // namespace

class TestCoreFacade : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zq::Core> core_;
    MiddleHandler *handler_ = nullptr;

    // Queues one frame and takes it to the waiting state; returns its bytes.
    QByteArray SendHead()
    {
        handler_->PushCommand(0x0650, Params(1).data(), kProcessor);
        handler_->PushCommand(0x0651, Params(2).data(), kProcessor);
        SendRings::Outgoing out;
        if (zq::CoreTestAccess::Rings(*handler_).Poll(SendRings::Clock::now(), &out) !=
            SendRings::PollResult::Send)
            return QByteArray();
        return out.frame;
    }

private slots:
    void init();
    void cleanup();
    void acknowledgementFreesHead_data();
    void acknowledgementFreesHead();
    void dispatchReplyTakesAcknowledgement();
    void keyReportsBecomeSignals_data();
    void keyReportsBecomeSignals();
    void usbCommandFrame();
    void groupChangeToTheCheckedProcessors();
    void handlerInstanceIsTheLiveCoresOwn();
    void acknowledgementOfAnotherProcessorIsNoRoundTrip();
    void onlyListedProcessorsShowSignsOfLife();
};

void TestCoreFacade::acknowledgementOfAnotherProcessorIsNoRoundTrip()
{
    QSignalSpy acknowledged(handler_, &MiddleHandler::SigAcknowledged);
    const auto params = AckParams(SendHead());
    handler_->DispatchReply(params.data(), op::Ack, kParamSize, QStringLiteral("127.0.0.2"));
    QCOMPARE(acknowledged.size(), 0);
    handler_->DispatchReply(params.data(), op::Ack, kParamSize, kProcessor);
    QCOMPARE(acknowledged.size(), 1);
    QCOMPARE(acknowledged.at(0).at(0).toString(), kProcessor);
}

// A report is a sign of life only from a processor in the machine list;
// anyone else's would have pages and API clients count a stranger on line.
void TestCoreFacade::onlyListedProcessorsShowSignsOfLife()
{
    QSignalSpy alive(handler_, &MiddleHandler::SigHpsEvent);
    const QString stranger = QStringLiteral("127.0.0.66");
    const auto p = Params(0);
    for (const quint16 opcode : {op::Heartbeat, quint16(0x0602), quint16(0x0600)})
        handler_->DispatchReply(p.data(), opcode, kParamSize, stranger);
    QCOMPARE(alive.size(), 0);

    MachineEntry listed;
    listed.IpAddr = kProcessor;
    QVERIFY(zq::CoreTestAccess::Machines(*handler_).Append(listed));
    handler_->DispatchReply(p.data(), op::Heartbeat, kParamSize, kProcessor);
    handler_->DispatchReply(p.data(), op::Heartbeat, kParamSize, stranger);
    QCOMPARE(alive.size(), 1);
    QCOMPARE(alive.at(0).at(0).toString(), kProcessor);
}

void TestCoreFacade::init()
{
    core_ = zq::MakeTestCore();
    handler_ = &core_->Handler();
}

void TestCoreFacade::cleanup()
{
    core_.reset();
    handler_ = nullptr;
}

void TestCoreFacade::acknowledgementFreesHead_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("frees");
    QTest::addColumn<int>("checksumErrors");

    QTest::newRow("matching acknowledgement") << 0 << true << 0;
    // A late duplicate from another processor whose frame had the same
    // opcode and checksum: the head frame was not answered.
    QTest::newRow("from another processor") << 1 << false << 0;
    QTest::newRow("opcode bytes swapped") << 2 << false << 0;
    QTest::newRow("checksum byte differs") << 3 << false << 0;
    QTest::newRow("acknowledgement frame itself corrupt") << 4 << false << 1;
    QTest::newRow("inside a long 0x0402 frame") << 5 << true << 0;
    QTest::newRow("after garbage and another report") << 6 << true << 0;
}

void TestCoreFacade::acknowledgementFreesHead()
{
    QFETCH(int, variant);
    QFETCH(bool, frees);
    QFETCH(int, checksumErrors);

    const QByteArray head = SendHead();
    QCOMPARE(head, MakeShortFrame(0x0650, Params(1).data()));

    auto params = AckParams(head);
    QString from = kProcessor;
    QByteArray datagram;
    switch (variant) {
    case 1:
        from = QStringLiteral("10.0.0.99");
        datagram = AckFrame(params);
        break;
    case 2:
        std::swap(params[1], params[2]);
        datagram = AckFrame(params);
        break;
    case 3:
        params[0] = quint8(params[0] ^ 0x01);
        datagram = AckFrame(params);
        break;
    case 4:
        datagram = AckFrame(params);
        datagram[10] = char(datagram[10] ^ 0x01);
        break;
    case 5: {
        std::vector<quint8> area(kLongDataSize, kFill);
        const QByteArray ack = AckFrame(params);
        std::copy(ack.begin(), ack.end(), area.begin());
        datagram.resize(kLongFrameSize);
        BuildLongFrame(reinterpret_cast<quint8 *>(datagram.data()), op::LongBatch, area.data(), 1);
        break;
    }
    case 6:
        datagram =
            QByteArray::fromHex("00ED11") + MakeShortFrame(0x0661, Params(7).data()) + AckFrame(params);
        break;
    default:
        datagram = AckFrame(params);
        break;
    }

    LogCapture log;
    handler_->ParseNetData(datagram, from);
    QCOMPARE(int(log.messages().count(QStringLiteral("chech Sum Error\n"))), checksumErrors);

    auto &rings = zq::CoreTestAccess::Rings(*handler_);
    QCOMPARE(rings.IsReady(), frees);
    QCOMPARE(rings.BusyShortSlots(), frees ? 1 : 2);
    SendRings::Outgoing out;
    const auto next = rings.Poll(SendRings::Clock::now(), &out);
    if (frees) {
        QVERIFY(next == SendRings::PollResult::Send);
        QCOMPARE(out.frame, MakeShortFrame(0x0651, Params(2).data()));
    } else {
        QVERIFY(next == SendRings::PollResult::Waiting);
    }
}

void TestCoreFacade::dispatchReplyTakesAcknowledgement()
{
    const QByteArray head = SendHead();
    QVERIFY(!head.isEmpty());
    const auto params = AckParams(head);
    handler_->DispatchReply(params.data(), op::Ack, kParamSize, kProcessor);
    QVERIFY(zq::CoreTestAccess::Rings(*handler_).IsReady());
    QCOMPARE(zq::CoreTestAccess::Rings(*handler_).BusyShortSlots(), 1);
}

void TestCoreFacade::keyReportsBecomeSignals_data()
{
    QTest::addColumn<QByteArray>("transfer");
    QTest::addColumn<QList<QByteArray>>("emitted");

    const QByteArray ten = QByteArray::fromHex("0102030405060708090A");
    QTest::newRow("key report, n = 10") << UsbReport(op::UsbKeyReport, ten) << QList<QByteArray>{ten};
    QTest::newRow("other opcode") << UsbReport(0x00AD, ten) << QList<QByteArray>{};
    QTest::newRow("two reports, one of another opcode")
        << UsbReport(0x00AB, ten) + UsbReport(op::UsbKeyReport, "\x07\x08") << QList<QByteArray>{"\x07\x08"};
    QTest::newRow("64-byte transfer with two key reports")
        << (UsbReport(op::UsbKeyReport, ten) + UsbReport(op::UsbKeyReport, QByteArray(1, '\0')))
               .leftJustified(64, '\0')
        << QList<QByteArray>{ten, QByteArray(1, '\0')};
    QTest::newRow("truncated key report") << UsbReport(op::UsbKeyReport, ten).left(14) << QList<QByteArray>{};
}

void TestCoreFacade::keyReportsBecomeSignals()
{
    QFETCH(QByteArray, transfer);
    QFETCH(QList<QByteArray>, emitted);

    QSignalSpy spy(handler_, &MiddleHandler::SigUsbNormalToPc);
    handler_->ParseUsbData(transfer);
    QList<QByteArray> got;
    for (const QList<QVariant> &args : spy)
        got << args.at(0).toByteArray();
    QCOMPARE(got, emitted);
}

void TestCoreFacade::usbCommandFrame()
{
    QVERIFY(!handler_->SendUsbCommand(0x0031, nullptr, 0)); // no keyboard attached

    QList<QByteArray> written;
    bool accept = true;
    handler_->SetUsbWriter([&](const QByteArray &frame) {
        written << frame;
        return accept;
    });
    const quint8 data[] = {0x01, 0x02, 0x03};
    QVERIFY(handler_->SendUsbCommand(0x0031, data, 3));
    accept = false;
    QVERIFY(!handler_->SendUsbCommand(0x0031, data, 3));

    const QByteArray expected =
        QByteArray::fromHex("EDCB28383100010203"
                            "5555555555555555555555555555555555555555555555555555555555"
                            "10");
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].toHex(' '), expected.toHex(' '));
    QCOMPARE(written[1], expected);
}

QTEST_GUILESS_MAIN(TestCoreFacade)
#include "tst_core_facade.moc"

// A destination group becomes the listed processors' addresses, and a change
// for it is one frame per member, built as a single send would build it,
// queued beside the rings and acknowledged by each member on its own.
void TestCoreFacade::groupChangeToTheCheckedProcessors()
{
    zq::MachineList &machines = zq::CoreTestAccess::Machines(*handler_);
    for (int n : {20, 21, 22, 23}) {
        MachineEntry e;
        e.MacAddr[5] = quint8(n);
        e.IpAddr = QStringLiteral("192.168.1.%1").arg(n);
        machines.Append(e);
    }
    MachineEntry board;
    board.IsEthBoard = 1;
    board.IpAddr = QStringLiteral("192.168.1.30");
    machines.Append(board);
    DestinationGroups &groups = core_->Groups();
    for (int n : {22, 20, 30, 99})
        groups.Check(2, quint8(n), true);
    const QStringList members = core_->GroupAddresses(2);
    // In checking order; a video board or a number nobody holds is no member.
    QCOMPARE(members, (QStringList{"192.168.1.22", "192.168.1.20"}));
    QVERIFY(core_->GroupAddresses(3).isEmpty());

    // Checked by MAC, as the browser checks them: two processors on two
    // subnets sharing their last number stay two members, and the one
    // checked first is not mistaken for the other.
    MachineEntry far;
    far.MacAddr[5] = 0x77;
    far.IpAddr = QStringLiteral("10.0.0.22");
    machines.Append(far);
    groups.Check(4, 22, true, Core::MacText(far.MacAddr));
    MachineEntry near;
    near.MacAddr[5] = 22;
    groups.Check(4, 22, true, Core::MacText(near.MacAddr));
    QCOMPARE(core_->GroupAddresses(4), (QStringList{"10.0.0.22", "192.168.1.22"}));
    groups.Check(4, 22, false, Core::MacText(far.MacAddr));
    QCOMPARE(core_->GroupAddresses(4), QStringList{"192.168.1.22"});

    auto &rings = zq::CoreTestAccess::Rings(*handler_);
    QVERIFY(SendGroupTake(*core_, members) == SendResult::Queued);
    QCOMPARE(rings.BusyShortSlots(), 0);
    QCOMPARE(rings.WaitingGroupFrames(), 2);
    QVERIFY(SendTake(*core_, members[0]) == SendResult::Queued);
    SendRings::Outgoing single;
    QVERIFY(rings.Poll(SendRings::Clock::now(), &single) == SendRings::PollResult::Send);

    const std::vector<SendRings::Outgoing> burst = rings.PollGroup(SendRings::Clock::now());
    QCOMPARE(int(burst.size()), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(burst[std::size_t(i)].address, members[i]);
        QCOMPARE(burst[std::size_t(i)].frame, single.frame);
    }
    const auto ack = AckParams(single.frame);
    handler_->DispatchReply(ack.data(), op::Ack, kParamSize, members[1]);
    QCOMPARE(rings.WaitingGroupFrames(), 1);
    QVERIFY(!rings.IsReady()); // the ring's frame still waits for its own

    // Only a frame that can be built goes to a group (the PC's address is
    // known after a search), and only to somebody.
    core_->Context().SetDiscoveryLocalAddress(QString());
    QVERIFY(SendGroupHostIp(*core_, members) == SendResult::Refused);
    QVERIFY(SendGroupTake(*core_, {}) == SendResult::NoProcessor);
    QCOMPARE(rings.WaitingGroupFrames(), 1);

    // Offline nobody is reached: a group act is refused, not held.
    core_->WorkOffline(QStringLiteral("show.OPrj"));
    QVERIFY(SendGroupTake(*core_, members) == SendResult::Offline);
    QCOMPARE(rings.WaitingGroupFrames(), 1);
    core_->GoOnline();
}

// MiddleHandler::GetInstance() names the handler of the core made last, for
// as long as that core lives.
void TestCoreFacade::handlerInstanceIsTheLiveCoresOwn()
{
    QCOMPARE(MiddleHandler::GetInstance(), handler_);
    {
        LogCapture log;
        const std::unique_ptr<Core> second = MakeTestCore();
        QCOMPARE(MiddleHandler::GetInstance(), &second->Handler());
        QVERIFY(log.contains(QStringLiteral("second core")));
    }
    QCOMPARE(MiddleHandler::GetInstance(), nullptr);
    core_.reset();
    handler_ = nullptr;
    QCOMPARE(MiddleHandler::GetInstance(), nullptr);
    core_ = MakeTestCore();
    QCOMPARE(MiddleHandler::GetInstance(), &core_->Handler());
}
