// The simulated processor as the application meets it: a process answering
// UDP on loopback. Acknowledgements and discovery replies are checked byte for
// byte against frames written out here by hand; the reports are run through
// the application's own decoder and must reproduce the simulator's state as it
// dumps it, so that a report laid out differently from what the decoder reads
// shows up as a field that differs.
//
// Broadcasts must never leave this machine: main() moves the test into a
// network namespace of its own (loopback only, with a route that sends
// 255.255.255.255 to loopback) before anything is sent.

#include "FrameCodec.h"
#include "MachineData.h"
#include "MachineDataJson.h"
#include "Opcodes.h"
#include "ReplyDecoder.h"
#ifdef ZQ_SIM_WITH_PROJECT
#include "ProjectFile.h"
#endif

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace zq;

namespace {

// The port pc_ binds on loopback. Every simulator is told it through --pc-port, and its
// acknowledgements, reports and heartbeats arrive here.
constexpr quint16 kPcPort = 47300;
// The port listener_ binds on every IPv4 address with address sharing. Simulators get it as
// --reply-port, and discovery replies, address confirmations and announcements arrive on it.
constexpr quint16 kReplyPort = 47301;
// Each simulator started by a test gets a port of its own.
quint16 g_nextSimPort = 47400;

// The default silence that ends a Receive once its condition holds. It is also the wait a test
// uses to show that nothing arrives at all.
constexpr int kQuietMs = 300;
// Ten minutes, longer than any wait here. A simulator started without its own --heartbeat-ms
// therefore sends no heartbeat that would land among the frames a test counts.
constexpr int kNoHeartbeatMs = 600000;

// Turns a string of hex digits into bytes, two digits a byte, so "c0a8" gives the two bytes 0xC0
// and 0xA8.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// 32 parameter bytes: the given ones first, then 0x55.
QByteArray Params(std::initializer_list<int> bytes)
{
    // Starts with every byte set to the fill value, so fewer than kParamSize bytes leave the tail
    // filled. Params({6}) gives 6 followed by 31 fill bytes, the freeze used throughout.
    QByteArray p(kParamSize, char(kFill));
    int i = 0;
    for (int b : bytes)
        p[i++] = char(b);
    return p;
}

// Builds raw bytes from ints, keeping the low eight bits of each.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray Le16(int v)
{
    // Low byte first: Le16(2560) gives 0x00, 0x0A.
    return Bytes({v & 0xFF, (v >> 8) & 0xFF});
}

QByteArray Le32(quint32 v)
{
    // Two little-endian halves, low half first. Le32(300) gives 0x2C, 0x01, 0x00, 0x00, and
    // Le32(3840) gives 0x00, 0x0F, 0x00, 0x00.
    return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16));
}

// Parameters assembled from pieces, padded with 0x55.
QByteArray Pad(const QByteArray &head)
{
    // Fills from the end of head up to kParamSize bytes, so a head of 20 bytes gets 12 fill bytes.
    return head + QByteArray(kParamSize - head.size(), char(kFill));
}

QByteArray Short(quint16 opcode, const QByteArray &params)
{
    // The codec reads kParamSize bytes from params, so every caller passes a full parameter block
    // built by Params or Pad.
    return MakeShortFrame(opcode, reinterpret_cast<const quint8 *>(params.constData()));
}

QByteArray Long(const std::vector<QByteArray> &frames)
{
    // Packs whole short frames back to back into the long frame's data area and fills the rest.
    // The codec is given the count of frames packed.
    QByteArray data;
    for (const QByteArray &f : frames)
        data += f;
    data += QByteArray(kLongDataSize - data.size(), char(kFill));
    QByteArray frame(kLongFrameSize, '\0');
    BuildLongFrame(reinterpret_cast<quint8 *>(frame.data()), zq::op::LongBatch,
                   reinterpret_cast<const quint8 *>(data.constData()), quint8(frames.size()));
    return frame;
}

quint16 OpcodeOf(const QByteArray &frame)
{
    // The opcode sits little-endian at offset 4, after four leading bytes.
    return ReadLe16(reinterpret_cast<const quint8 *>(frame.constData()) + 4);
}

const quint8 *ParamsOf(const QByteArray &frame)
{
    // Parameters start right after the opcode, at offset 6.
    return reinterpret_cast<const quint8 *>(frame.constData()) + 6;
}

// The checksum rule written out again, independently of the codec.
bool ChecksumOk(const QByteArray &frame)
{
    // Adds every byte but the last modulo 256 and compares the sum with the last byte. Changing
    // one byte from 0x55 to 0 moves the sum by 0x55, so the check fails.
    quint8 sum = 0;
    for (int i = 0; i < frame.size() - 1; ++i)
        sum = quint8(sum + quint8(frame[i]));
    return sum == quint8(frame[frame.size() - 1]);
}

// One received datagram with the port it came from, so a test can check which socket of the
// simulator answered.
struct Datagram {
    QByteArray data;
    quint16 senderPort = 0;
};

std::vector<QByteArray> Frames(const std::vector<Datagram> &datagrams)
{
    // Cuts each datagram into short frames separately. A trailing piece shorter than a frame is
    // dropped, and no piece spans two datagrams.
    std::vector<QByteArray> out;
    for (const Datagram &d : datagrams)
        for (int at = 0; at + kShortFrameSize <= d.data.size(); at += kShortFrameSize)
            out.push_back(d.data.mid(at, kShortFrameSize));
    return out;
}

// Collects datagrams until `done` holds for the frames so far and then
// `quietMs` pass without another, or until `maxMs` pass.
std::vector<Datagram> Receive(QUdpSocket &socket, int maxMs,
                              const std::function<bool(const std::vector<QByteArray> &)> &done = {},
                              int quietMs = kQuietMs)
{
    // The loop polls in 20 ms steps. With no condition, finished is true from the start, so the
    // call ends quietMs after the last datagram, or after maxMs when nothing comes; that is how
    // tests show silence.
    std::vector<Datagram> out;
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    bool finished = !done;
    while (total.elapsed() < maxMs) {
        // The quiet timer becomes valid only once something has arrived after done held, so an
        // empty socket never ends the call early.
        if (finished && quiet.isValid() && quiet.elapsed() >= quietMs)
            break;
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(20))
            continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            out.push_back({d.data(), quint16(d.senderPort())});
        }
        // The condition sees every frame so far, re-cut from all datagrams. It is checked only
        // until it first holds.
        if (!finished)
            finished = done(Frames(out));
        // Restarted on every batch, so quietMs counts from the last datagram, not from when done
        // first held. A quietMs of 0 returns at the next pass.
        if (finished)
            quiet.start();
    }
    return out;
}

bool HasOpcode(const std::vector<QByteArray> &frames, quint16 opcode)
{
    return std::any_of(frames.begin(), frames.end(),
                       [opcode](const QByteArray &f) { return OpcodeOf(f) == opcode; });
}

bool IsInquiryEnd(const QByteArray &f)
{
    // The inquiry's last report shares the inquiry opcode 0x0600 and is told apart by 0xAA in
    // parameter byte 2. Inquire stops on it, and the inquiry test requires exactly one.
    return OpcodeOf(f) == 0x0600 && ParamsOf(f)[2] == 0xAA;
}

// One zq770-sim process on 127.0.0.1.
class Sim
{
public:
    // Starts the process without waiting. Callers must call Ready before sending, since a datagram
    // sent before the socket is bound gets no answer.
    explicit Sim(QStringList extra)
    {
        // Each instance, the shared one included, takes the next port. The simulators of different
        // tests never collide, and replies can be checked against sim.port.
        port = g_nextSimPort++;
        QStringList args{"--port",       QString::number(port),       "--pc-port", QString::number(kPcPort),
                         "--reply-port", QString::number(kReplyPort), "--ip",      "127.0.0.1",
                         "--log"};
        // A test that sets its own heartbeat interval, as the announcement test does, keeps it;
        // the others get kNoHeartbeatMs.
        if (!extra.contains("--heartbeat-ms"))
            args << "--heartbeat-ms" << QString::number(kNoHeartbeatMs);
        args << extra;
        process.start(QStringLiteral(ZQ_SIM_BINARY), args);
    }
    ~Sim()
    {
        if (process.state() != QProcess::NotRunning) {
            // A simulator writes its --dump file as it exits: killed, it
            // writes none. On a loaded machine a clean exit can take seconds,
            // so the deadline is for a simulator that hangs, not a slow one.
            process.terminate();
            if (!process.waitForFinished(30000))
                process.kill();
            // Reaps the process after a kill.
            process.waitForFinished(1000);
        }
    }

    // Waits until the simulator has bound its socket.
    bool Ready()
    {
        // Stderr is accumulated in log so a failing QVERIFY2 can print it. Returns false as soon
        // as the process has exited, as with a missing project file, and after 5 s otherwise.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            log += process.readAllStandardError();
            if (log.contains("listening on port"))
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
            // Blocks up to 50 ms for more output before the next check.
            process.waitForReadyRead(50);
        }
        return false;
    }

    // Sends a POSIX signal to the simulator's process. The tests use SIGUSR2 for a state dump,
    // SIGHUP to reread the --control file, and SIGUSR1 as a switch the runtime-control test
    // toggles.
    void Signal(int number) { ::kill(pid_t(process.processId()), number); }

    QProcess process;
    quint16 port = 0;
    QByteArray log;
};

// Follows a slash-separated path. A part that parses as an integer indexes an array, any other
// part names an object key, so "InputCrop/2/VS/0/0" walks object, array, object, array, array. A
// missing step yields an undefined value, which toInt turns into 0.
QJsonValue At(QJsonValue v, const QString &path)
{
    const QStringList parts = path.split('/');
    for (const QString &part : parts) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        v = isIndex ? v.toArray().at(index) : v.toObject().value(part);
    }
    return v;
}

// The path of the first value that differs, empty when the two are equal.
QString FirstDifference(const QJsonValue &a, const QJsonValue &b, const QString &path = QString())
{
    // Paths start with '/' because the root path is empty, as in "/MosaicLayer/Layer/1/HAct".
    // Types are compared first, then objects by their sorted key lists, so an extra or missing
    // field is reported at the object that holds it.
    if (a.type() != b.type())
        return path + ": types differ";
    if (a.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.keys() != y.keys())
            return path + ": keys differ";
        for (const QString &key : x.keys()) {
            const QString d = FirstDifference(x.value(key), y.value(key), path + '/' + key);
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return path + ": sizes differ";
        for (int i = 0; i < x.size(); ++i) {
            const QString d = FirstDifference(x.at(i), y.at(i), path + '/' + QString::number(i));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    // Scalars are wrapped in a one-element array only to serialise them, since QJsonDocument holds
    // an object or an array, not a bare value. The first argument is the decoded record, the
    // second the simulator's dump.
    if (a != b)
        return QString("%1: decoded %2, simulator %3")
            .arg(path, QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact),
                 QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact));
    return {};
}

} // namespace

// Qt Test runs the slots in the order declared, and several depend on that. The inquiry test and
// every command row use shared_, whose state the rows change one after another.
class tst_sim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void acknowledgesEachFrameByteForByte_data();
    void acknowledgesEachFrameByteForByte();
    void recordsEveryReceivedShortFrame();
    void answersOnlyADiscoveryRequest();
    void confirmsAnAddressAssignmentForItsMac();
    void othersDiscoveryTrafficNeverReachesItWhenAsked_data();
    void othersDiscoveryTrafficNeverReachesItWhenAsked();
    void faultSwitches_data();
    void faultSwitches();
    void runtimeControlChangesTheSwitches();
    void announcesAndSendsHeartbeatsOnceItKnowsThePc();
    void inquiryReportsTheWholeStateThenEnds();
    void commandIsAnsweredByItsReport_data();
    void commandIsAnsweredByItsReport();
    void slowOperationReportsItsProgress_data();
    void slowOperationReportsItsProgress();
    void machineDataJsonHasTheRecordShape();
    void startsFromAProjectFile();
    void refusesToStartWithoutItsOwnAddress();

private:
    // Sends an inquiry and decodes every report into `record`.
    void Inquire(Sim &sim, MachineData &record, std::vector<QByteArray> *frames = nullptr);
    // Makes the shared simulator dump its state and reads the JSON object back into state.
    void Dump(Sim &sim, QJsonObject &state);
    // Decodes every report in frames into record with the application's own decoder.
    void Decode(const std::vector<QByteArray> &frames, MachineData &record);
    // Sends from pc_, so the simulator sees each datagram come from the PC's unicast port.
    void Send(Sim &sim, const QByteArray &bytes)
    {
        pc_.writeDatagram(bytes, QHostAddress::LocalHost, sim.port);
    }

    QUdpSocket pc_;       // the PC's unicast link
    QUdpSocket listener_; // the PC's broadcast link
    // Holds the record, control, dump and project files of the whole run.
    QTemporaryDir dir_;
    // Started once in initTestCase and kept for the whole run, so its state carries over from test
    // to test.
    std::unique_ptr<Sim> shared_;
};

void tst_sim::initTestCase()
{
    // The sockets are bound once for the whole run, because every simulator started later sends to
    // these fixed ports.
    QVERIFY(dir_.isValid());
    QVERIFY(pc_.bind(QHostAddress::LocalHost, kPcPort));
    QVERIFY(listener_.bind(QHostAddress::AnyIPv4, kReplyPort, QUdpSocket::ShareAddress));
    // The shared simulator dumps into shared.json, the file Dump reads.
    shared_ = std::make_unique<Sim>(QStringList{"--dump", dir_.filePath("shared.json")});
    QVERIFY2(shared_->Ready(), shared_->log.constData());
}

// Qt Test calls this before every test function and before every data row.
void tst_sim::init()
{
    // What an earlier test left unread must not count for this one.
    for (QUdpSocket *socket : {&pc_, &listener_})
        while (socket->hasPendingDatagrams())
            socket->receiveDatagram();
}

void tst_sim::acknowledgesEachFrameByteForByte_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("ack");

    // A freeze written out by hand rather than with Short, so the codec's framing is compared
    // against fixed bytes as well.
    const QByteArray freeze =
        Hex("edcb28380106065555555555555555555555555555555555555555555555555555555555555570");
    // A frame the simulator answers with nothing but its acknowledgement, as faultSwitches relies
    // on.
    const QByteArray timeSync = Short(0x001F, Params({0xEA, 0x07, 3, 1, 8, 0, 0}));
    QTest::newRow("short frame: checksum 0x70, opcode 0x0601")
        << freeze << Hex("edcb28380004700106555555555555555555555555555555555555555555555555555555555534");
    // Only the long frame is acknowledged, never the frames it carries.
    QTest::newRow("long frame: checksum 0xa7, opcode 0x0402")
        << Long({freeze, timeSync})
        << Hex("edcb28380004a7020455555555555555555555555555555555555555555555555555555555556a");
}

void tst_sim::acknowledgesEachFrameByteForByte()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, ack);
    // A simulator of its own, so the rows share no state.
    Sim sim({});
    QVERIFY(sim.Ready());

    Send(sim, sent);
    // Waits until the freeze report appears, then the default quiet time, so a second
    // acknowledgement or report would still be caught.
    const std::vector<Datagram> got = Receive(pc_, 2000, [](const auto &f) { return HasOpcode(f, 0x0602); });
    QVERIFY(!got.empty());
    // The whole first datagram must equal the expected acknowledgement, so it also has to arrive
    // as a datagram of its own.
    QCOMPARE(got.front().data, ack);
    // The acknowledgement must come from the port the frame was sent to.
    QCOMPARE(got.front().senderPort, sim.port);
    const std::vector<QByteArray> frames = Frames(got);
    // For the long frame, this rules out acknowledgements of the freeze and time frames it
    // carries.
    QCOMPARE(int(std::count_if(frames.begin(), frames.end(),
                               [](const QByteArray &f) { return OpcodeOf(f) == zq::op::Ack; })),
             1);
    // The freeze the frame carries is applied and reported once.
    QCOMPARE(int(std::count_if(frames.begin(), frames.end(),
                               [](const QByteArray &f) { return OpcodeOf(f) == 0x0602; })),
             1);
}

void tst_sim::recordsEveryReceivedShortFrame()
{
    // Four datagrams are sent: a freeze, a long frame carrying a freeze and a time frame, a
    // discovery request and a corrupted freeze. The record holds one line per short frame, the
    // opcode in four hex digits then 32 parameter bytes; the long frame itself and the corrupted
    // frame get no line.
    const QString path = dir_.filePath("record.txt");
    Sim sim({"--record", path});
    QVERIFY(sim.Ready());
    const QByteArray freeze = Short(0x0601, Params({6}));
    const QByteArray timeSync = Short(0x001F, Params({0xEA, 0x07, 3, 1, 8, 0, 0}));
    Send(sim, freeze);
    Send(sim, Long({freeze, timeSync}));
    Send(sim, Short(0x8080, Params({0xFF, 127, 0, 0, 1})));
    QByteArray corrupt = freeze;
    // Offset 10 is parameter byte 4, a fill byte. Turning 0x55 into 0 makes the checksum mismatch.
    corrupt[10] = 0;
    Send(sim, corrupt);
    // Ends 300 ms after the first datagram that comes back, before the record file is read.
    Receive(pc_, 1000, [](const auto &) { return true; });

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 31 fill bytes follow the freeze's single parameter byte, making 32 in all.
    const QString u = QStringLiteral(" 55").repeated(31);
    QCOMPARE(QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"0601 06" + u, "0601 06" + u,
                          "001f ea 07 03 01 08 00 00" + QStringLiteral(" 55").repeated(25),
                          "8080 ff 7f 00 00 01" + QStringLiteral(" 55").repeated(27)}));
}

void tst_sim::answersOnlyADiscoveryRequest()
{
    Sim sim({"--mac", "02:00:00:00:07:70", "--kind", "2", "--board-ip", "127.0.0.9"});
    QVERIFY(sim.Ready());

    // The request arrives by broadcast, from the PC's broadcast link.
    listener_.writeDatagram(Short(0x8080, Params({0xFF, 127, 0, 0, 1})), QHostAddress::Broadcast, sim.port);
    // A single reply datagram is expected, on the broadcast link, within 2 s.
    const std::vector<Datagram> replies = Receive(listener_, 2000, [](const auto &f) { return !f.empty(); });
    QCOMPARE(replies.size(), std::size_t(1));
    // Reply mark, kind 2, MAC, address, netmask, board address, gateway.
    QCOMPARE(replies.front().data,
             Hex("edcb28388080020e020200000007707f000001ff0000007f0000097f000001555555555555557d"));
    // The PC's unicast link must stay silent for the quiet time.
    QVERIFY2(Receive(pc_, kQuietMs).empty(), "a discovery frame is never acknowledged");

    // A reply of another processor is no request.
    listener_.writeDatagram(Short(0x8080, Params({2, 0x0E, 0})), QHostAddress::Broadcast, sim.port);
    // The second frame differs from the request in its leading bytes, and twice the quiet time
    // passes with no reply.
    QVERIFY(Receive(listener_, kQuietMs * 2).empty());
}

void tst_sim::confirmsAnAddressAssignmentForItsMac()
{
    Sim sim({"--mac", "02:00:00:00:07:70", "--kind", "2", "--board-ip", "127.0.0.9", "--no-readdress"});
    QVERIFY(sim.Ready());
    // MAC, address, netmask, byte 14 (0x55: the processor; 0xFF: only the board), board address.
    auto assignment = [](int lastMacByte, int boardOnly, QByteArray board) {
        // The assignments built here differ only in the last MAC byte, byte 14 and any board
        // address appended after it; the rest is fill.
        return Short(0x8100, Pad(Hex("0200000007") + QByteArray(1, char(lastMacByte)) +
                                 Hex("c0a80114ffffff00") + QByteArray(1, char(boardOnly)) + board));
    };

    // The last MAC byte differs from the simulator's, so nothing comes back within twice the quiet
    // time.
    listener_.writeDatagram(assignment(0x71, 0x55, {}), QHostAddress::Broadcast, sim.port);
    QVERIFY2(Receive(listener_, kQuietMs * 2).empty(), "another processor's assignment is not answered");

    listener_.writeDatagram(assignment(0x70, 0x55, {}), QHostAddress::Broadcast, sim.port);
    std::vector<Datagram> replies = Receive(listener_, 2000, [](const auto &f) { return !f.empty(); });
    QCOMPARE(replies.size(), std::size_t(1));
    // The discovery layout with the new address, its netmask and gateway; the board unchanged.
    QCOMPARE(replies.front().data,
             Short(0x8100, Pad(Hex("020e02020000000770c0a80114ffffff007f000009c0a80101"))));

    // With byte 14 at 0xFF, the reply keeps the address from the previous assignment and carries
    // the appended board address in place of the old one.
    listener_.writeDatagram(assignment(0x70, 0xFF, Hex("c0a80115")), QHostAddress::Broadcast, sim.port);
    replies = Receive(listener_, 2000, [](const auto &f) { return !f.empty(); });
    QCOMPARE(replies.size(), std::size_t(1));
    QCOMPARE(replies.front().data,
             Short(0x8100, Pad(Hex("020e02020000000770c0a80114ffffff00c0a80115c0a80101"))));
}

void tst_sim::othersDiscoveryTrafficNeverReachesItWhenAsked_data()
{
    QTest::addColumn<QStringList>("args");
    // The first 22 characters of each record line: opcode and six parameter bytes.
    QTest::addColumn<QStringList>("recorded");

    const QString request = "8080 ff 7f 00 00 01 55";
    const QString othersReply = "8080 02 0e 00 55 55 55";
    const QString announcement = "8081 02 0e 00 55 55 55";
    const QString ownAssignment = "8100 02 00 00 00 07 70";
    const QString othersAssignment = "8100 02 00 00 00 07 71";
    const QString freeze = "0601 06 55 55 55 55 55";
    QTest::newRow("by default every frame is heard")
        << QStringList{} << QStringList{othersReply, announcement, othersAssignment, ownAssignment,
                                        request,     freeze,       othersAssignment, freeze};
    // Only a datagram of exactly one frame is filtered: the pair at the end
    // reaches the simulator whole.
    QTest::newRow("--ignore-others") << QStringList{"--ignore-others"}
                                     << QStringList{ownAssignment, request, freeze, othersAssignment, freeze};
}

// Other processors' discovery replies, announcements and address
// assignments, which a simulator discards anyway, are dropped before it
// wakes when it is asked to; what is meant for it still arrives and is answered.
void tst_sim::othersDiscoveryTrafficNeverReachesItWhenAsked()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, recorded);
    // The data tag goes into the file name, so each row records to a file of its own.
    const QString path = dir_.filePath(QStringLiteral("others-%1.txt").arg(QTest::currentDataTag()));
    // The row's arguments come first, then the MAC that the own assignment names.
    Sim sim(args + QStringList{"--mac", "02:00:00:00:07:70", "--no-readdress", "--record", path});
    QVERIFY2(sim.Ready(), sim.log.constData());
    auto assignment = [](int lastMacByte) {
        return Short(0x8100,
                     Pad(Hex("0200000007") + QByteArray(1, char(lastMacByte)) + Hex("c0a80114ffffff0055")));
    };
    const QByteArray freeze = Short(0x0601, Params({6}));
    // Sent on the unicast link from pc_. The last datagram carries two frames, an assignment for
    // another MAC followed by a freeze.
    for (const QByteArray &datagram :
         {Short(0x8080, Params({2, 0x0E, 0})), Short(0x8081, Params({2, 0x0E, 0})), assignment(0x71),
          assignment(0x70), Short(0x8080, Params({0xFF, 127, 0, 0, 1})), freeze, assignment(0x71) + freeze})
        Send(sim, datagram);

    // Answered: the own assignment, the request, and both freezes.
    const std::vector<Datagram> replies = Receive(listener_, 3000, [](const auto &frames) {
        // Waits until both the confirmation of the own assignment and the discovery reply have
        // arrived on the broadcast link.
        return HasOpcode(frames, 0x8100) && HasOpcode(frames, 0x8080);
    });
    const std::vector<QByteArray> frames = Frames(replies);
    QVERIFY(HasOpcode(frames, 0x8100));
    QVERIFY(HasOpcode(frames, 0x8080));
    // The file is read again and again until it matches or 3 s pass, so a record written after the
    // replies still counts. Only the first 22 characters of each line are compared.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            QFile file(path);
            QStringList lines;
            if (file.open(QIODevice::ReadOnly))
                for (const QString &line :
                     QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts))
                    lines << line.left(22);
            return lines;
        }(),
        recorded, 3000);
}

void tst_sim::faultSwitches_data()
{
    QTest::addColumn<QStringList>("args");
    // One letter per frame sent: A a good acknowledgement, B one with a bad
    // checksum, - none.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("drop the first two") << QStringList{"--drop-acks", "2"} << "--AA" << 0;
    QTest::newRow("drop all") << QStringList{"--drop-all-acks"} << "--" << 0;
    QTest::newRow("bad checksum") << QStringList{"--bad-checksum"} << "BB" << 0;
    QTest::newRow("silent") << QStringList{"--silent"} << "--" << 0;
    QTest::newRow("delayed") << QStringList{"--ack-delay-ms", "700"} << "A" << 700;
}

void tst_sim::faultSwitches()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(int, delayMs);
    Sim sim(args);
    QVERIFY(sim.Ready());

    QString seen;
    for (int i = 0; i < expected.size(); ++i) {
        // A frame that changes nothing and is answered by nothing but the acknowledgement.
        const QByteArray frame = Short(0x001F, Params({0xEA, 0x07, 3, 1, 8, 0, quint8(i)}));
        QElapsedTimer t;
        t.start();
        Send(sim, frame);
        // With no condition, the call ends the quiet time after the last datagram. When nothing
        // comes it waits delay plus twice the quiet time: 600 ms, or 1300 ms in the delayed row.
        const std::vector<QByteArray> got = Frames(Receive(pc_, delayMs + 2 * kQuietMs));
        if (got.empty()) {
            seen += '-';
            continue;
        }
        // A probe must produce nothing but its acknowledgement.
        QCOMPARE(got.size(), std::size_t(1));
        QVERIFY(t.elapsed() >= delayMs);
        const QByteArray &ack = got.front();
        QCOMPARE(OpcodeOf(ack), zq::op::Ack);
        // The acknowledgement echoes byte 38 of the sent frame, the byte just past the 32
        // parameters that start at offset 6. The sent opcode follows it little-endian.
        QCOMPARE(ParamsOf(ack)[0], quint8(frame[38]));
        QCOMPARE(ReadLe16(ParamsOf(ack) + 1), quint16(0x001F));
        // A frame with a failing checksum counts as B, so the bad-checksum row still needs every
        // acknowledgement delivered.
        seen += ChecksumOk(ack) ? 'A' : 'B';
    }
    QCOMPARE(seen, expected);
}

void tst_sim::runtimeControlChangesTheSwitches()
{
    const QString control = dir_.filePath("control.txt");
    Sim sim({"--control", control});
    QVERIFY(sim.Ready());
    int n = 0;
    // Each probe is a distinct time frame. It yields '-' when nothing comes within 600 ms, else A
    // or B by the checksum of the first frame.
    auto probe = [&]() -> QChar {
        Send(sim, Short(0x001F, Params({0xEA, 0x07, 3, 1, 8, 0, n++})));
        const std::vector<QByteArray> got = Frames(Receive(pc_, 2 * kQuietMs));
        return got.empty() ? '-' : ChecksumOk(got.front()) ? 'A' : 'B';
    };
    // Opening with Truncate replaces the whole file that the next SIGHUP makes the simulator read.
    auto writeControl = [&](const char *text) {
        QFile f(control);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };

    // Trace: A; after SIGUSR1, -; after a second SIGUSR1, A again. drop-acks=1 with bad-checksum=1
    // gives - then B. The file with silent=perhaps is refused whole, so bad-checksum stays on and
    // gives B; bad-checksum=0 then gives A. That makes "A-A-BBA".
    QString seen;
    seen += probe();
    sim.Signal(SIGUSR1);
    // Each signal is followed by 100 ms of waiting before the next probe is sent.
    QTest::qWait(100);
    seen += probe();
    sim.Signal(SIGUSR1);
    QTest::qWait(100);
    seen += probe();
    writeControl("# one lost, then corrupted\ndrop-acks=1\nbad-checksum=1\n");
    sim.Signal(SIGHUP);
    QTest::qWait(100);
    seen += probe();
    seen += probe();
    // A line it cannot use leaves every switch as it was.
    writeControl("bad-checksum=0\nsilent=perhaps\n");
    sim.Signal(SIGHUP);
    QTest::qWait(100);
    seen += probe();
    writeControl("bad-checksum=0\n");
    sim.Signal(SIGHUP);
    QTest::qWait(100);
    seen += probe();
    QCOMPARE(seen, QStringLiteral("A-A-BBA"));
}

void tst_sim::announcesAndSendsHeartbeatsOnceItKnowsThePc()
{
    Sim sim({"--announce", "--heartbeat-ms", "150", "--mac", "02:00:00:00:07:71"});
    QVERIFY(sim.Ready());

    const std::vector<QByteArray> announced = Frames(Receive(
        listener_, 2000, [](const auto &f) { return HasOpcode(f, 0x8081); }, 50));
    QVERIFY(HasOpcode(announced, 0x8081));
    const quint8 *a = ParamsOf(announced.front());
    // The first 13 parameter bytes of the first frame received are compared as one block.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a), 13), Hex("020e00020000000771") + Hex("7f000001"));
    // With no PC known, the unicast link stays silent for 500 ms, more than three heartbeat
    // intervals of 150 ms.
    QVERIFY2(Receive(pc_, 500).empty(), "no heartbeat before it knows a PC");

    // From this frame on, the simulator knows the PC and starts its heartbeats.
    Send(sim, Short(0x0401, Params({127, 0, 0, 1})));
    // Ends as soon as the second heartbeat arrives, with quiet time 0. The acknowledgement of the
    // 0x0401 frame must come first.
    const std::vector<QByteArray> got = Frames(Receive(
        pc_, 3000,
        [](const auto &f) {
            return std::count_if(f.begin(), f.end(),
                                 [](const QByteArray &x) { return OpcodeOf(x) == 0x0500; }) >= 2;
        },
        0));
    QCOMPARE(OpcodeOf(got.front()), zq::op::Ack);
    for (std::size_t i = 1; i < got.size(); ++i) {
        // Sync lock (free run) in P6, HDR (off) in P7, the rest unused.
        QCOMPARE(got[i], Short(0x0500, Params({0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0, 0})));
    }
    // At least the acknowledgement and two heartbeats, so the loop above compared something.
    QVERIFY(got.size() >= 3);
}

void tst_sim::Inquire(Sim &sim, MachineData &record, std::vector<QByteArray> *frames)
{
    // The inquiry's parameters are all fill. A failed QVERIFY in this helper returns from the
    // helper only, so callers check QTest::currentTestFailed afterwards.
    Send(sim, Short(0x0600, Params({})));
    const std::vector<Datagram> got = Receive(
        pc_, 5000, [](const auto &f) { return !f.empty() && IsInquiryEnd(f.back()); }, 0);
    for (const Datagram &d : got)
        QVERIFY2(d.data.size() <= 8192, "larger than the PC's receive buffer");
    const std::vector<QByteArray> all = Frames(got);
    Decode(all, record);
    if (frames)
        *frames = all;
}

void tst_sim::Decode(const std::vector<QByteArray> &frames, MachineData &record)
{
    // A default-constructed record is handed to the decoder alongside the record being filled.
    const MachineData defaults;
    for (const QByteArray &f : frames) {
        // Every frame, acknowledgements included, must carry a correct checksum.
        QVERIFY(ChecksumOk(f));
        // Acknowledgements carry no state and are not decoded.
        if (OpcodeOf(f) != zq::op::Ack)
            DecodeReport(ParamsOf(f), OpcodeOf(f), &record, true, defaults);
    }
}

void tst_sim::Dump(Sim &sim, QJsonObject &state)
{
    // Removing the file first means its appearance marks a dump made after this signal, not one
    // left from before.
    const QString path = dir_.filePath("shared.json");
    QFile::remove(path);
    sim.Signal(SIGUSR2);
    // Polls, processing events, for up to 3 s until the file appears.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 3000);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Text that is not a JSON object gives an empty object, which the next check rejects.
    state = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(!state.isEmpty());
}

void tst_sim::inquiryReportsTheWholeStateThenEnds()
{
    MachineData record;
    std::vector<QByteArray> frames;
    // Runs on the shared simulator before any command row has sent it anything.
    Inquire(*shared_, record, &frames);
    QVERIFY(!frames.empty());
    QCOMPARE(OpcodeOf(frames.front()), zq::op::Ack);
    QVERIFY(IsInquiryEnd(frames.back()));
    // 130 frames in all, the acknowledgement first and the end marker last.
    QCOMPARE(frames.size(), std::size_t(130));
    QCOMPARE(int(std::count_if(frames.begin(), frames.end(), IsInquiryEnd)), 1);
    // Nothing may follow the end marker within the quiet time.
    QVERIFY2(Receive(pc_, kQuietMs).empty(), "nothing after the end of the inquiry");
    // Every area the pages read is reported: the application's record now
    // equals the processor's state, field for field.
    QJsonObject state;
    Dump(*shared_, state);
    // The record is serialised in the layout the simulator dumps, so the first differing path
    // names the field a report was decoded into wrongly.
    const QString diff = FirstDifference(MachineDataToJson(record), state);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_sim::commandIsAnsweredByItsReport_data()
{
    // Columns: the command's opcode and parameters, the report expected after the acknowledgement,
    // and a path into the dumped state with the value it must then hold.
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<quint16>("report");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("value");

    // In order: the later rows run on the state the earlier ones left.
    QTest::newRow("layer geometry") << quint16(0x0650)
                                    << Pad(Hex("03550155") + Le32(100) + Le32(200) + Le32(300) + Le32(400))
                                    << quint16(0x0661) << "MosaicLayer/Layer/1/HAct" << 300;
    // An alpha of 65 is refused, and layer 0 is expected to keep 64.
    QTest::newRow("layer alpha out of range is refused")
        << quint16(0x0650) << Params({4, 0x55, 0, 65}) << quint16(0x0400) << "MosaicLayer/Layer/0/Alpha"
        << 64;
    QTest::newRow("fade out") << quint16(0x0650) << Params({10, 0x55, 2, 0, 1}) << quint16(0x0661)
                              << "MosaicLayer/Layer/2/Alpha" << 0;
    QTest::newRow("freeze toggle") << quint16(0x0601) << Params({6}) << quint16(0x0602) << "Freeze" << 1;
    QTest::newRow("automatic backup")
        << quint16(0x0601) << Params({7, 1}) << quint16(0x0602) << "AutoBackup" << 1;
    QTest::newRow("output window") << quint16(0x0632)
                                   << Pad(Bytes({5, 1}) + Le16(10) + Le16(20) + Le16(640) + Le16(480) +
                                          Le32(3840) + Le32(0) + Le32(640) + Le32(480))
                                   << quint16(0x0633) << "M_OutputData/M_OPDisplayCfg/5/MosaicHS" << 3840;
    QTest::newRow("input crop") << quint16(0x0614)
                                << Pad(Bytes({2, 0x1A, 1, 0, 1}) + Le16(100) + Le16(50) + Le16(1720) +
                                       Le16(2110) + Le16(1920) + Le16(2160) + Bytes({0}) + Le16(0) + Le16(0) +
                                       Le16(1920) + Le16(2160) + Le16(1920) + Le16(2160))
                                << quint16(0x0615) << "InputCrop/2/VS/0/0" << 50;
    // The row expects MinR to read 10 from the pair 250, 10.
    QTest::newRow("chroma key, maximum first")
        << quint16(0x0651) << Params({0, 0, 2, 3, 1, 250, 10, 240, 20, 230, 30}) << quint16(0x0661)
        << "MosaicLayer/Chroma/2/MinR" << 10;
    QTest::newRow("picture of the prepared switcher group")
        << quint16(0x0651) << Params({2, 1, 0, 1, 60, 55, 45, 0x32, 0x32, 8, 200, 100, 50}) << quint16(0x0661)
        << "SwitchLayer/Picture/1/0/ColorTempR" << 200;
    QTest::newRow("zoom of a backup layer") << quint16(0x0651)
                                            << Pad(Bytes({4, 0, 1, 2, 1}) + Le16(100) + Le16(50) +
                                                   Le16(1280) + Le16(720) + Le16(1920) + Le16(1080))
                                            << quint16(0x0661) << "BackupLayer/Zoom/1/VAct" << 720;
    QTest::newRow("whole layer sets the backup role")
        << quint16(0x0651)
        << Pad(Bytes({4, 1, 0, 0, 1, 0, 0, 3, 0, 0, 64, 0}) + Hex("55555555") + Le32(0) + Le32(0) +
               Le32(1280) + Le32(720))
        << quint16(0x0661) << "BackupLayer/Layer/0/BMain" << 1;
    QTest::newRow("input EDID") << quint16(0x0618)
                                << Pad(Bytes({1, 9, 1, 2, 2}) + Le16(2560) + Le16(1440) + Le16(6000) +
                                       Le16(160) + Le16(41))
                                << quint16(0x0619) << "InputEdid/1/EdidHAct/2" << 2560;
    QTest::newRow("active channel") << quint16(0x0611) << Params({0, 1}) << quint16(0x0612)
                                    << "PortCfg/0/ActId" << 1;
    // Port 3 has no channel 1 here: only the acknowledgement comes back, and ActId stays 0.
    QTest::newRow("channel the port does not have")
        << quint16(0x0611) << Params({3, 1}) << quint16(0x0400) << "PortCfg/3/ActId" << 0;
    QTest::newRow("tiles") << quint16(0x0616) << Params({0, 9, 2, 0x55, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0})
                           << quint16(0x0617) << "InputTile/0/SrcA/1" << 1;
    QTest::newRow("output resolution")
        << quint16(0x0630)
        << Pad(Bytes({2, 0xFF, 1, 27}) + Le16(2560) + Le16(1440) + Le16(6000) + Le16(2720) + Le16(32) +
               Le16(80) + Le16(1481) + Le16(5) + Le16(33))
        << quint16(0x0631) << "M_OutputData/ResoCfg/VTotal" << 1481;
    QTest::newRow("HDMI") << quint16(0x0634) << Params({0xFF, 1, 1, 1, 1, 0, 0}) << quint16(0x0635)
                          << "M_OutputData/HdmiCfg/HdrOnOff" << 1;
    QTest::newRow("task set") << quint16(0x0607)
                              << Pad(Bytes({0, 0x0E, 1, 0x55, 5, 26, 3, 1, 8, 0, 0, 3}) + Le16(30) +
                                     Bytes({1, 4}))
                              << quint16(0x0608) << "Task/5/TaskPried" << 30;
    QTest::newRow("task batch, two a frame")
        << quint16(0x0607)
        << Pad(Bytes({0, 0x0E, 2, 0x55, 6, 26, 4, 2, 9, 0, 0, 1}) + Le16(0) + Bytes({1, 2}) +
               Bytes({7, 26, 4, 3, 10, 0, 0, 2}) + Le16(0) + Bytes({1, 3}))
        << quint16(0x0608) << "Task/7/TaskPresetId" << 3;
    QTest::newRow("task run") << quint16(0x0607) << Params({2, 1}) << quint16(0x0608) << "TaskStatus" << 1;
    QTest::newRow("take time") << quint16(0x0700) << Params({0, 0x11, 0x22, 0x33, 2, 1, 4, 3})
                               << quint16(0x0701) << "BackupLayer/DurationTime" << 3;
    QTest::newRow("preset save") << quint16(0x0603) << Params({1, 0, 7}) << quint16(0x0000)
                                 << "PresetValid/0/7" << 1;
    QTest::newRow("preset clear") << quint16(0x0603) << Params({1, 2, 1}) << quint16(0x0000)
                                  << "PresetValid/0/1" << 0;
    QTest::newRow("logo save") << quint16(0x0605) << Params({0, 0, 0, 1, 1}) << quint16(0x0606)
                               << "LogoCfg/ByteA" << 3;
    QTest::newRow("voltages") << quint16(0x0710) << Params({2}) << quint16(0x0710) << "Voltage/1" << 4980;
    QTest::newRow("working mode") << quint16(0x0601) << Params({0xFF, 2, 20, 7, 3, 1, 0, 0})
                                  << quint16(0x0602) << "SystemWork" << 2;
    // This row and the next go together. The first turns on layer 2 of switcher group 1, and
    // loading a preset into the preview turns it off again.
    QTest::newRow("layer on in the switcher") << quint16(0x0650) << Params({0, 0x55, 2, 1}) << quint16(0x0661)
                                              << "SwitchLayer/Layer/1/2/OnOff" << 1;
    QTest::newRow("preset load into the preview")
        << quint16(0x0603) << Params({1, 1, 0}) << quint16(0x0661) << "SwitchLayer/Layer/1/2/OnOff" << 0;
}

void tst_sim::commandIsAnsweredByItsReport()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    QFETCH(quint16, report);
    QFETCH(QString, path);
    QFETCH(int, value);
    // Each row must supply exactly one parameter block.
    QCOMPARE(params.size(), kParamSize);

    MachineData record;
    // The record is first brought up to the shared simulator's present state, which earlier rows
    // changed, so only this command's effect remains to decode.
    Inquire(*shared_, record);
    // Needed because a failure inside Inquire returns from Inquire only.
    QVERIFY(!QTest::currentTestFailed());
    Send(*shared_, Short(opcode, params));
    // The slow operations report their progress every 200 ms.
    const std::vector<QByteArray> frames = Frames(Receive(
        pc_, 4000, [report](const auto &f) { return HasOpcode(f, report); }, 500));
    QVERIFY(!frames.empty());
    QCOMPARE(OpcodeOf(frames.front()), zq::op::Ack);
    // When the expected report is the acknowledgement itself, nothing else may follow it;
    // otherwise the report must come right after it.
    if (report == zq::op::Ack)
        QCOMPARE(frames.size(), std::size_t(1));
    else
        QCOMPARE(OpcodeOf(frames[1]), report);
    Decode(frames, record);

    QJsonObject state;
    Dump(*shared_, state);
    // The named field must hold the row's value, and then every field must agree, so a command
    // that changes more than its report carries shows up.
    QCOMPARE(At(state, path).toInt(), value);
    const QString diff = FirstDifference(MachineDataToJson(record), state);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_sim::slowOperationReportsItsProgress_data()
{
    QTest::addColumn<quint16>("opcode");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<quint16>("report");
    // The first five parameter bytes of each report, in order.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("factory reset: started, done")
        << quint16(0x05F0) << Params({0}) << quint16(0x05F1) << QStringList{"0000555555", "0001555555"};
    QTest::newRow("test pattern rebuild: busy with progress, then ready")
        << quint16(0x05F0) << Params({1}) << quint16(0x05F1)
        << QStringList{"0100010055", "0100011455", "0100012855", "0100013c55",
                       "0100015055", "0100016455", "0101000055"};
    QTest::newRow("take: on air, then done after the fade")
        << quint16(0x0700) << Params({}) << quint16(0x0701) << QStringList{"5555555501", "5555555500"};
}

void tst_sim::slowOperationReportsItsProgress()
{
    QFETCH(quint16, opcode);
    QFETCH(QByteArray, params);
    QFETCH(quint16, report);
    QFETCH(QStringList, expected);
    // A simulator of its own, so these operations leave the shared state untouched.
    Sim sim({});
    QVERIFY(sim.Ready());

    Send(sim, Short(opcode, params));
    // Collects, in arrival order, the first five parameter bytes of each report as lowercase hex.
    // Parameters start at offset 6, hence mid(6, 5).
    auto reports = [report](const std::vector<QByteArray> &frames) {
        QStringList out;
        for (const QByteArray &f : frames)
            if (OpcodeOf(f) == report)
                out << f.mid(6, 5).toHex();
        return out;
    };
    const int count = expected.size();
    const std::vector<QByteArray> frames = Frames(Receive(
        pc_, 6000, [&](const auto &f) { return reports(f).size() >= count; }, 0));
    QCOMPARE(reports(frames), expected);
}

void tst_sim::machineDataJsonHasTheRecordShape()
{
    // Sets fields at non-zero indices, plus values outside the int range, and reads them back
    // through the same JSON paths the other tests use.
    MachineData d;
    d.SwitchLayer.Layer[1][2].HS = 4000000000u;
    d.InputCrop[5].CropF[1][2] = 2160;
    d.PresetName[4][19] = QStringLiteral("Evening");
    d.Version[1].Text = QStringLiteral("UI");
    d.Voltage[6] = -5;
    d.M_OutputData.M_OPDisplayCfg[5].MosaicVAct = 0xFFFFFFFFu;
    const QJsonObject j = MachineDataToJson(d);

    // The 26 top-level keys, compared after sorting, so only the set of keys matters.
    const QStringList top{
        "SystemWork",   "BrightLevel", "GammaMode",   "GammaValue",  "GenLock",     "Freeze",  "AutoBackup",
        "M_OutputData", "MosaicLayer", "SwitchLayer", "BackupLayer", "PresetValid", "PortCfg", "InputSignal",
        "InputCrop",    "InputTile",   "InputEdid",   "StdVoltage",  "Voltage",     "Version", "Version3",
        "LogoCfg",      "Task",        "TaskStatus",  "BoardFlag",   "PresetName"};
    QStringList keys = j.keys();
    QStringList expected = top;
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);

    // BrightLevel is not set above, so 17 comes from the record's default.
    QCOMPARE(At(j, "BrightLevel").toInt(), 17);
    QCOMPARE(At(j, "SwitchLayer/Layer").toArray().size(), kSwitchGroupCount);
    QCOMPARE(At(j, "SwitchLayer/Layer/1").toArray().size(), kSwitchLayerCount);
    // 4000000000 does not fit a 32-bit int, so it is read back as a double, as is 0xFFFFFFFF,
    // 4294967295.
    QCOMPARE(At(j, "SwitchLayer/Layer/1/2/HS").toDouble(), 4000000000.0);
    QCOMPARE(At(j, "SwitchLayer/Layer/1/2").toObject().keys().size(), 15);
    QCOMPARE(At(j, "MosaicLayer/Zoom").toArray().size(), kMosaicLayerCount);
    QCOMPARE(At(j, "BackupLayer/DurationTime").toInt(), 0);
    QCOMPARE(At(j, "InputCrop/5/CropF/1/2").toInt(), 2160);
    QCOMPARE(At(j, "PresetValid").toArray().size(), kPresetModeCount);
    QCOMPARE(At(j, "PresetValid/0").toArray().size(), kPresetCount);
    QCOMPARE(At(j, "PresetName/4/19").toString(), QStringLiteral("Evening"));
    // An unset preset name is still written as a string.
    QVERIFY(At(j, "PresetName/0/0").isString());
    QCOMPARE(At(j, "Version/1/Text").toString(), QStringLiteral("UI"));
    QCOMPARE(At(j, "Voltage/6").toInt(), -5);
    QCOMPARE(At(j, "M_OutputData/M_OPDisplayCfg/5/MosaicVAct").toDouble(), 4294967295.0);
    QCOMPARE(At(j, "M_OutputData/ResoCfg").toObject().keys().size(), 10);
    QCOMPARE(At(j, "M_OutputData/HdmiCfg/OutputPort").toInt(), 0);
    QCOMPARE(At(j, "PortCfg/0/InputType").toArray().size(), kChannelCount);
    QCOMPARE(At(j, "InputTile/1/SrcB").toArray().size(), kTileMembers);
    QCOMPARE(At(j, "Task").toArray().size(), kTaskCount);
    QCOMPARE(At(j, "Task/0").toObject().keys().size(), 11);
    QCOMPARE(At(j, "LogoCfg").toObject().keys().size(), 8);
}

void tst_sim::startsFromAProjectFile()
{
#ifdef ZQ_SIM_WITH_PROJECT
    MachineData project;
    project.BrightLevel = 33;
    project.MosaicLayer.Layer[2].HS = 777;
    project.PortCfg[0].PortNum = 1;
    const QString path = dir_.filePath("start.OPrj");
    QVERIFY(SaveProject(path, project));
    const QString dump = dir_.filePath("start.json");
    {
        Sim sim({"--state", path, "--dump", dump});
        QVERIFY(sim.Ready());
    }
    QFile file(dump);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(At(state, "BrightLevel").toInt(), 33);
    QCOMPARE(At(state, "MosaicLayer/Layer/2/HS").toInt(), 777);
    // The input boards are the processor's own, whatever the project says.
    QCOMPARE(At(state, "PortCfg/0/PortNum").toInt(), 3);

    // With a missing project file the simulator exits before it is listening. Ready sees the
    // process gone and returns false, and the exit code is then final.
    Sim broken({"--state", dir_.filePath("missing.OPrj")});
    QVERIFY(!broken.Ready());
    QCOMPARE(broken.process.exitCode(), 2);
#else
    QSKIP("built without the project layer");
#endif
}

// Started by mistake on an operator's PC, a simulator with an address of its
// own choosing answered discovery as a processor at the PC's address. Without
// --ip it says what it is and stops before it binds anything.
void tst_sim::refusesToStartWithoutItsOwnAddress()
{
    // Started directly rather than through Sim, which would add --ip.
    const quint16 port = g_nextSimPort++;
    QProcess process;
    process.start(QStringLiteral(ZQ_SIM_BINARY),
                  {"--port", QString::number(port), "--pc-port", QString::number(kPcPort), "--reply-port",
                   QString::number(kReplyPort), "--log"});
    // Allows 10 s for the process to stop on its own.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QByteArray said = process.readAllStandardError();
    QVERIFY2(said.contains("--ip ADDR"), said.constData());
    // It must stop before binding, so the ready line never appears.
    QVERIFY2(!said.contains("listening"), said.constData());
}

int main(int argc, char *argv[])
{
    // Re-run inside a network namespace of our own, where broadcasts go to
    // loopback and nowhere else.
    if (qgetenv("ZQ_SIM_TEST_PRIVATE_NET") != "1") {
        ::setenv("ZQ_SIM_TEST_PRIVATE_NET", "1", 1);
        // unshare runs sh -c with the script, and the arguments after the script become $0 and $@.
        // The test's own argv[0] and arguments are exec'd unchanged inside the namespace, after
        // loopback is up and the broadcast route points at it.
        std::vector<char *> args{const_cast<char *>("unshare"), const_cast<char *>("--net"),
                                 const_cast<char *>("sh"), const_cast<char *>("-c"),
                                 const_cast<char *>("ip link set lo up && "
                                                    "ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && "
                                                    "exec \"$0\" \"$@\"")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp takes a null-terminated argument list.
        args.push_back(nullptr);
        ::execvp("unshare", args.data());
        // Reached only when execvp fails.
        std::perror("unshare");
        return 1;
    }
    // From here on the process runs inside the private namespace.
    QCoreApplication app(argc, argv);
    tst_sim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sim.moc"
