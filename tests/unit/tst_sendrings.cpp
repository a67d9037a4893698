// The send rings as a state machine, driven with explicit time points so that
// time-outs and resends are checked without sleeping.

#include "LogCapture.h"
#include "SendRings.h"

#include <QtTest>

#include <array>
#include <vector>

using namespace zq;
using namespace std::chrono_literals;
using Clock = SendRings::Clock;
using Result = SendRings::PollResult;

namespace zq {
// Readable failures: QCOMPARE finds this through the enum's namespace.
char *toString(SendRings::PollResult r)
{
    // The array is indexed by the enum's value, so the names must stay in the same order as the
    // PollResult enumerators. qstrdup returns a heap copy, which QTest frees once it has printed
    // the failure.
    static const char *const names[] = {"Idle", "Send", "Waiting", "Resend", "Flushed", "Discarded"};
    return qstrdup(names[int(r)]);
}
} // namespace zq

namespace {

// Destination of every ring frame in these tests; onlyTheDestinationAcknowledges also uses it as
// the address of the processor that acknowledges.
const QString kProcessor = QStringLiteral("10.0.0.5");

// Any fixed point of the monotonic clock: only differences matter.
const Clock::time_point kStart = Clock::time_point(10h);

// Builds a parameter block that is kFill throughout except the first two bytes, which carry the
// tag low byte first. Tag 258, for example, gives p[0]=2 and p[1]=1. tagOf reads these bytes back
// from offsets 6 and 7 of a sent short frame.
std::array<quint8, kParamSize> Params(int tag)
{
    std::array<quint8, kParamSize> p;
    p.fill(kFill);
    p[0] = quint8(tag);
    p[1] = quint8(tag >> 8);
    return p;
}

// Only the low byte of the tag is stored, at the first data byte, so a tag of 256 or more cannot
// be told apart from a smaller one when it is read back.
std::vector<quint8> LongData(int tag)
{
    std::vector<quint8> d(kLongDataSize, kFill);
    d[0] = quint8(tag);
    return d;
}

// One poll's verdict together with whatever the poll wrote into the outgoing frame and address.
struct Sent {
    Result result;
    SendRings::Outgoing out;
};

// The pair an acknowledgement carries for a frame that went out.
struct AckKey {
    quint16 opcode;
    quint8 checksum;
};

// Takes the acknowledgement key from the bytes that were actually sent. A frame exactly
// kLongFrameSize long is read as long, with its opcode little-endian at offset 8; any other frame
// is read as short, with its opcode at offset 4. In both cases the checksum is the last byte.
AckKey KeyOf(const QByteArray &frame)
{
    const auto *p = reinterpret_cast<const quint8 *>(frame.constData());
    const bool isLong = frame.size() == kLongFrameSize;
    return {ReadLe16(p + (isLong ? 8 : 4)), p[frame.size() - 1]};
}

// Counts only whole-line matches, so the trailing newline in kResendLine and kTimeoutLine is part
// of what must match.
int Count(const QStringList &lines, const QString &line)
{
    return int(lines.count(line));
}

const QString kResendLine = QStringLiteral("Resend the command \n");
const QString kTimeoutLine = QStringLiteral("The Network is TimeOut\n");

} // namespace

class TestSendRings : public QObject
{
    Q_OBJECT

private:
    // Starts as Idle with a default Outgoing, so a poll that sends nothing leaves an empty frame
    // and address.
    Sent PollAt(SendRings &rings, Clock::time_point at)
    {
        Sent s{Result::Idle, {}};
        s.result = rings.Poll(at, &s.out);
        return s;
    }

    // Expects the next poll to send a frame and returns it.
    QByteArray ExpectSend(SendRings &rings, Clock::time_point at)
    {
        // An empty array stands for "no send". Callers check isEmpty or compare the result with an
        // expected frame, so a wrong verdict shows up as a mismatch.
        const Sent s = PollAt(rings, at);
        if (s.result != Result::Send)
            return QByteArray();
        return s.out.frame;
    }

private slots:
    void clockIsMonotonic();
    void fullRingDropsAndSendsInOrder_data();
    void fullRingDropsAndSendsInOrder();
    void wrongAcknowledgementChangesNothing_data();
    void wrongAcknowledgementChangesNothing();
    void shortRingGoesBeforeLongRing();
    void resendsThreeTimesThenFlushes();
    void acknowledgementRestartsResendCount();
    void flushedStateLogsOneMoreResend();
    void emptyDestinationIsDropped_data();
    void emptyDestinationIsDropped();
    void lateDuplicateAcknowledgementKeepsRingInStep();
    void groupChangeLeavesWholeAndMembersResendAlone_data();
    void groupChangeLeavesWholeAndMembersResendAlone();
    void onlyTheDestinationAcknowledges_data();
    void onlyTheDestinationAcknowledges();
};

void TestSendRings::onlyTheDestinationAcknowledges_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<QString>("destination"); // as the caller gave it
    QTest::addColumn<QString>("from");        // as the link gives the sender
    // frees says whether the acknowledgement should release the one busy slot and make the rings
    // ready again.
    QTest::addColumn<bool>("frees");

    // Every case runs once with a short frame and once with a long frame, because each ring must
    // check the sender in the same way.
    for (const bool isLong : {false, true}) {
        const char *ring = isLong ? "long" : "short";
        QTest::addRow("%s: the processor it went to", ring) << isLong << kProcessor << kProcessor << true;
        QTest::addRow("%s: another processor", ring) << isLong << kProcessor << "10.0.0.6" << false;
        QTest::addRow("%s: the same address written with a leading zero", ring)
            << isLong << "10.0.0.05" << kProcessor << true;
        // A sender that is not an IPv4 address can never equal the destination, so the frame keeps
        // waiting.
        QTest::addRow("%s: a sender that is no IPv4 address", ring) << isLong << kProcessor << "::1" << false;
        // Only an address can be compared without resolving a name.
        QTest::addRow("%s: a destination given by name", ring) << isLong << "localhost"
                                                               << "10.0.0.6" << true;
    }
}

void TestSendRings::onlyTheDestinationAcknowledges()
{
    QFETCH(bool, isLong);
    QFETCH(QString, destination);
    QFETCH(QString, from);
    QFETCH(bool, frees);

    SendRings rings;
    if (isLong)
        QVERIFY(rings.PushLong(0x0402, LongData(1).data(), 1, destination));
    else
        QVERIFY(rings.PushShort(0x0601, Params(1).data(), destination, kByte2, kByte3));
    // The key comes from the frame that went out, so between rows only the sender address varies.
    const AckKey key = KeyOf(ExpectSend(rings, kStart));
    // A refused acknowledgement must leave the single frame busy and the rings not ready; an
    // accepted one empties both rings.
    QCOMPARE(rings.Acknowledge(from, key.opcode, key.checksum), frees);
    QCOMPARE(rings.IsReady(), frees);
    QCOMPARE(rings.BusyShortSlots() + rings.BusyLongSlots(), frees ? 0 : 1);
}

void TestSendRings::clockIsMonotonic()
{
    // A wall-clock time would jump at midnight or when the clock is set, and a
    // reply would then look overdue at once or never.
    QVERIFY(Clock::is_steady);
}

void TestSendRings::fullRingDropsAndSendsInOrder_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QString>("droppedLine");

    QTest::newRow("short ring") << false << kShortRingSlots
                                << QStringLiteral("Send ring full, frame 0x0651 dropped");
    QTest::newRow("long ring") << true << kLongRingSlots
                               << QStringLiteral("Long send ring full, frame 0x0402 dropped");
}

void TestSendRings::fullRingDropsAndSendsInOrder()
{
    QFETCH(bool, isLong);
    QFETCH(int, slotCount);
    QFETCH(QString, droppedLine);

    SendRings rings;
    // The tag goes into the frame's data, so tagOf can tell which pushed frame a poll sent.
    auto push = [&](int tag) {
        if (isLong)
            return rings.PushLong(op::LongBatch, LongData(tag).data(), 1, kProcessor);
        return rings.PushShort(0x0651, Params(tag).data(), kProcessor, kByte2, kByte3);
    };
    // Long frames carry only the tag's low byte, so this works only while slotCount + 1 stays
    // below 256.
    auto tagOf = [&](const QByteArray &frame) {
        return isLong ? int(quint8(frame[kLongDataOffset])) : int(quint8(frame[6]) | (quint8(frame[7]) << 8));
    };

    // LogCapture only records messages from here on, so exactly one line is expected: the line for
    // the refused push.
    LogCapture log;
    for (int i = 0; i < slotCount; ++i)
        QVERIFY(push(i));
    // The push one past capacity is refused and logged, and the busy count stays at slotCount.
    QVERIFY(!push(slotCount));
    QCOMPARE(log.messages(), QStringList{droppedLine});
    QCOMPARE(isLong ? rings.BusyLongSlots() : rings.BusyShortSlots(), slotCount);

    // Frames go out strictly in push order, one at a time. With four slots, for example, tags 0,
    // 1, 2 and 3 are sent, tag 4 was dropped, and tag 5, which went into freed slot 0, comes last.
    auto now = kStart;
    for (int i = 0; i < slotCount; ++i) {
        const Sent s = PollAt(rings, now);
        QCOMPARE(s.result, Result::Send);
        QCOMPARE(tagOf(s.out.frame), i);
        QCOMPARE(s.out.address, kProcessor);
        // Nothing more goes out until this one is acknowledged.
        QCOMPARE(PollAt(rings, now + 1s).result, Result::Waiting);
        const AckKey key = KeyOf(s.out.frame);
        QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
        if (i == 0) {
            // The freed slot 0 takes the next frame, which then waits behind the others.
            QVERIFY(push(slotCount + 1));
        }
        // Time moves forward only a little between frames, so no frame reaches its time-out.
        now += 10ms;
    }
    const Sent last = PollAt(rings, now);
    QCOMPARE(last.result, Result::Send);
    QCOMPARE(tagOf(last.out.frame), slotCount + 1);
    const AckKey key = KeyOf(last.out.frame);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    // After the last acknowledgement nothing is left to send and no slot stays busy.
    QCOMPARE(PollAt(rings, now).result, Result::Idle);
    QCOMPARE(rings.BusyShortSlots() + rings.BusyLongSlots(), 0);
}

void TestSendRings::wrongAcknowledgementChangesNothing_data()
{
    QTest::addColumn<int>("opcodeDelta");
    QTest::addColumn<int>("checksumDelta");
    // Each row changes the key so that it no longer matches the frame at the head of the ring.
    QTest::addColumn<bool>("keyOfSecondFrame");

    QTest::newRow("checksum differs") << 0 << 1 << false;
    QTest::newRow("opcode differs") << 1 << 0 << false;
    // 0x0101 is a marker for swapping the opcode's two bytes: 0x0630 becomes 0x3006. This catches
    // an acknowledgement whose opcode is read in the wrong byte order.
    QTest::newRow("opcode with bytes swapped") << 0x0101 << 0 << false;
    // The second frame's key is valid for the ring but not for the head; only the head may be
    // acknowledged.
    QTest::newRow("key of the frame behind the head") << 0 << 0 << true;
}

void TestSendRings::wrongAcknowledgementChangesNothing()
{
    QFETCH(int, opcodeDelta);
    QFETCH(int, checksumDelta);
    QFETCH(bool, keyOfSecondFrame);

    SendRings rings;
    QVERIFY(rings.PushShort(0x0630, Params(1).data(), kProcessor, kByte2, kByte3));
    QVERIFY(rings.PushShort(0x0631, Params(2).data(), kProcessor, kByte2, kByte3));
    const QByteArray head = ExpectSend(rings, kStart);
    QVERIFY(!head.isEmpty());

    AckKey key = KeyOf(head);
    if (keyOfSecondFrame)
        key = KeyOf(MakeShortFrame(0x0631, Params(2).data()));
    if (opcodeDelta == 0x0101)
        key.opcode = quint16((key.opcode >> 8) | (key.opcode << 8));
    else
        key.opcode = quint16(key.opcode + opcodeDelta);
    key.checksum = quint8(key.checksum + checksumDelta);

    // The failed acknowledgement leaves both slots busy and the sender not ready.
    QVERIFY(!rings.Acknowledge(key.opcode, key.checksum));
    QVERIFY(!rings.IsReady());
    QCOMPARE(rings.BusyShortSlots(), 2);
    QCOMPARE(PollAt(rings, kStart + 1s).result, Result::Waiting);
    // The head is still the one waiting: it is resent after the time-out.
    QCOMPARE(PollAt(rings, kStart + kReplyTimeout).result, Result::Resend);
    // The resent frame must be byte for byte the frame first sent.
    QCOMPARE(ExpectSend(rings, kStart + kReplyTimeout).toHex(' '), head.toHex(' '));
}

void TestSendRings::shortRingGoesBeforeLongRing()
{
    SendRings rings;
    // The long frame is pushed first, with count 2, and still goes last.
    QVERIFY(rings.PushLong(op::LongBatch, LongData(7).data(), 2, kProcessor));
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));

    const QByteArray first = ExpectSend(rings, kStart);
    QCOMPARE(first.size(), kShortFrameSize);
    // A short frame queued while the first waits still goes before the long one.
    QVERIFY(rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3));
    AckKey key = KeyOf(first);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));

    const QByteArray second = ExpectSend(rings, kStart);
    QCOMPARE(second.size(), kShortFrameSize);
    // The short opcode sits at offset 4; reading it shows the second short frame was sent, not the
    // first one again.
    QCOMPARE(ReadLe16(reinterpret_cast<const quint8 *>(second.constData()) + 4), quint16(0x0602));
    key = KeyOf(second);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));

    const QByteArray third = ExpectSend(rings, kStart);
    QCOMPARE(third.size(), kLongFrameSize);
    // The count byte and the first data byte carry PushLong's count 2 and tag 7.
    QCOMPARE(quint8(third[kLongCountOffset]), quint8(2));
    QCOMPARE(quint8(third[kLongDataOffset]), quint8(7));
    key = KeyOf(third);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    QCOMPARE(PollAt(rings, kStart).result, Result::Idle);
}

void TestSendRings::resendsThreeTimesThenFlushes()
{
    SendRings rings;
    // One frame acknowledged first, so that the flush has indexes to reset.
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));
    QVERIFY(rings.PushShort(0x0610, Params(2).data(), kProcessor, kByte2, kByte3));
    QVERIFY(rings.PushLong(op::LongBatch, LongData(3).data(), 1, kProcessor));
    // The first frame, 0x0601, is sent and acknowledged, so 0x0610 becomes the frame that times
    // out.
    AckKey key = KeyOf(ExpectSend(rings, kStart));
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));

    // Only lines written from here on are captured, so the counts below cover just the time-outs.
    LogCapture log;
    auto now = kStart;
    const QByteArray waiting = ExpectSend(rings, now);
    QCOMPARE(ReadLe16(reinterpret_cast<const quint8 *>(waiting.constData()) + 4), quint16(0x0610));
    // Time counts from the latest send. One millisecond before the time-out the frame is still
    // Waiting. At the time-out the poll reports Resend with TimeoutCount equal to the loop count,
    // and the next poll sends the same bytes again. The count of 3 below ties this loop to
    // kMaxResends being 3.
    for (int resend = 1; resend <= kMaxResends; ++resend) {
        QCOMPARE(PollAt(rings, now + kReplyTimeout - 1ms).result, Result::Waiting);
        now += kReplyTimeout;
        QCOMPARE(PollAt(rings, now).result, Result::Resend);
        QCOMPARE(rings.TimeoutCount(), resend);
        QCOMPARE(ExpectSend(rings, now).toHex(' '), waiting.toHex(' '));
    }
    QCOMPARE(Count(log.messages(), kResendLine), 3);
    QCOMPARE(Count(log.messages(), kTimeoutLine), 0);

    // The time-out after the last resend gives up. Both rings are emptied, including the long
    // frame that never went out, a flush is pending, the count returns to 0, and one time-out line
    // follows the three resend lines.
    QCOMPARE(PollAt(rings, now + kReplyTimeout - 1ms).result, Result::Waiting);
    now += kReplyTimeout;
    QCOMPARE(PollAt(rings, now).result, Result::Flushed);
    QCOMPARE(log.messages(), (QStringList{kResendLine, kResendLine, kResendLine, kTimeoutLine}));
    QCOMPARE(rings.BusyShortSlots(), 0);
    QCOMPARE(rings.BusyLongSlots(), 0);
    QVERIFY(!rings.IsReady());
    QVERIFY(rings.IsFlushPending());
    QCOMPARE(rings.TimeoutCount(), 0);
    // While the flush is pending the sender is not ready, so a poll reports Waiting even though
    // nothing is queued.
    QCOMPARE(PollAt(rings, now + 1s).result, Result::Waiting);

    // The next command re-arms the sender and goes at once, from a ring whose
    // indexes start over.
    QVERIFY(rings.PushShort(0x0620, Params(4).data(), kProcessor, kByte2, kByte3));
    // Pushing a new command clears the pending flush.
    QVERIFY(!rings.IsFlushPending());
    const QByteArray next = ExpectSend(rings, now + 1s);
    // The frame matches a freshly built one, so nothing from before the flush was mixed into it.
    QCOMPARE(next.toHex(' '), MakeShortFrame(0x0620, Params(4).data()).toHex(' '));
    key = KeyOf(next);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    QCOMPARE(PollAt(rings, now + 1s).result, Result::Idle);
}

void TestSendRings::acknowledgementRestartsResendCount()
{
    SendRings rings;
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));
    QVERIFY(rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3));

    auto now = kStart;
    const QByteArray first = ExpectSend(rings, now);
    // Two time-outs, each followed by its resend, leave TimeoutCount at 2 before the
    // acknowledgement.
    for (int i = 0; i < 2; ++i) {
        now += kReplyTimeout;
        QCOMPARE(PollAt(rings, now).result, Result::Resend);
        QVERIFY(!ExpectSend(rings, now).isEmpty());
    }
    const AckKey key = KeyOf(first);
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    // The acknowledgement resets the count. If the count carried over, the second frame would be
    // flushed after one resend instead of kMaxResends.
    QCOMPARE(rings.TimeoutCount(), 0);

    // The second frame gets its own three resends.
    QVERIFY(!ExpectSend(rings, now).isEmpty());
    for (int i = 0; i < kMaxResends; ++i) {
        now += kReplyTimeout;
        QCOMPARE(PollAt(rings, now).result, Result::Resend);
        QVERIFY(!ExpectSend(rings, now).isEmpty());
    }
    now += kReplyTimeout;
    // The flush comes only after the second frame's own kMaxResends resends.
    QCOMPARE(PollAt(rings, now).result, Result::Flushed);
}

void TestSendRings::flushedStateLogsOneMoreResend()
{
    SendRings rings;
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));
    auto now = kStart;
    QVERIFY(!ExpectSend(rings, now).isEmpty());
    for (int i = 0; i < kMaxResends; ++i) {
        now += kReplyTimeout;
        QCOMPARE(PollAt(rings, now).result, Result::Resend);
        QVERIFY(!ExpectSend(rings, now).isEmpty());
    }
    now += kReplyTimeout;
    QCOMPARE(PollAt(rings, now).result, Result::Flushed);

    // The clock keeps running in the flushed state: one more resend line, and
    // the sender is ready again with nothing to send.
    LogCapture log;
    // In the flushed state a further time-out still reports Resend and logs one resend line, but
    // nothing is sent; afterwards the sender is ready again.
    QCOMPARE(PollAt(rings, now + kReplyTimeout).result, Result::Resend);
    QCOMPARE(log.messages(), QStringList{kResendLine});
    QVERIFY(rings.IsReady());
    QCOMPARE(PollAt(rings, now + kReplyTimeout).result, Result::Idle);
    // Even ten time-outs later the poll stays Idle and writes nothing more to the log.
    QCOMPARE(PollAt(rings, now + 10 * kReplyTimeout).result, Result::Idle);
    QCOMPARE(log.messages().size(), 1);

    // A new push goes out at once, starting from a time-out count of 0.
    QVERIFY(rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3));
    QVERIFY(!ExpectSend(rings, now + 10 * kReplyTimeout).isEmpty());
    QCOMPARE(rings.TimeoutCount(), 0);
}

void TestSendRings::emptyDestinationIsDropped_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<QString>("droppedLine");

    QTest::newRow("short frame") << false << QStringLiteral("No destination for frame 0x0601, dropped");
    QTest::newRow("long frame") << true << QStringLiteral("No destination for frame 0x0402, dropped");
}

void TestSendRings::emptyDestinationIsDropped()
{
    QFETCH(bool, isLong);
    QFETCH(QString, droppedLine);

    SendRings rings;
    // The push with an empty destination is accepted; the frame is dropped only when it is polled.
    if (isLong) {
        QVERIFY(rings.PushLong(op::LongBatch, LongData(1).data(), 1, QString()));
        QVERIFY(rings.PushLong(op::LongBatch, LongData(2).data(), 1, kProcessor));
    } else {
        QVERIFY(rings.PushShort(0x0601, Params(1).data(), QString(), kByte2, kByte3));
        QVERIFY(rings.PushShort(0x0601, Params(2).data(), kProcessor, kByte2, kByte3));
    }

    LogCapture log;
    // The first poll discards the frame that has no address instead of sending it. It logs one
    // line and frees the slot, leaving one busy slot and the sender ready.
    QCOMPARE(PollAt(rings, kStart).result, Result::Discarded);
    QCOMPARE(log.messages(), QStringList{droppedLine});
    QCOMPARE(rings.BusyShortSlots() + rings.BusyLongSlots(), 1);
    QVERIFY(rings.IsReady());

    // In the same instant the next poll sends the second frame, whose tag 2 is found where tagOf
    // looks.
    const Sent next = PollAt(rings, kStart);
    QCOMPARE(next.result, Result::Send);
    QCOMPARE(next.out.address, kProcessor);
    QCOMPARE(quint8(next.out.frame[isLong ? kLongDataOffset : 6]), quint8(2));
    // Sending the second frame adds no further log line.
    QCOMPARE(log.messages().size(), 1);
}

void TestSendRings::lateDuplicateAcknowledgementKeepsRingInStep()
{
    // A processor that acknowledges both the first send and a resend of the
    // same frame. Once the ring has gone round, the slot after the freed one
    // still holds an old copy of that frame, idle, and the second
    // acknowledgement must not move the read index onto it: the ring would then
    // read one slot ahead of where the next frame is written.
    SendRings rings;
    auto now = kStart;
    // Each call pushes, sends and acknowledges one frame at the same instant, moving both ring
    // indexes forward by one slot.
    auto sendAndAck = [&](int tag) {
        QVERIFY(rings.PushShort(0x0601, Params(tag).data(), kProcessor, kByte2, kByte3));
        const AckKey key = KeyOf(ExpectSend(rings, now));
        QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    };
    // Slot 1 gets the same frame as the one that will wait in slot 0.
    sendAndAck(100);
    sendAndAck(1);
    for (int i = 2; i < kShortRingSlots; ++i)
        sendAndAck(i);

    // The same opcode and parameters as the copy left in slot 1 give the same key.
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));
    const QByteArray waiting = ExpectSend(rings, now);
    // A resend makes a duplicate acknowledgement from the processor possible.
    now += kReplyTimeout;
    QCOMPARE(PollAt(rings, now).result, Result::Resend);
    QVERIFY(!ExpectSend(rings, now).isEmpty());
    const AckKey key = KeyOf(waiting);
    // The first acknowledgement frees slot 0; the second must be refused even though slot 1 holds
    // identical bytes.
    QVERIFY(rings.Acknowledge(key.opcode, key.checksum));
    QVERIFY(!rings.Acknowledge(key.opcode, key.checksum));

    QVERIFY(rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3));
    // The new frame must be the one polled out straight away.
    QCOMPARE(PollAt(rings, now).result, Result::Send);
}

void TestSendRings::groupChangeLeavesWholeAndMembersResendAlone_data()
{
    // Entries are member indexes from 0 to 49.
    QTest::addColumn<QList<int>>("silent"); // members that never acknowledge
    QTest::newRow("all answer") << QList<int>{};
    QTest::newRow("one silent") << QList<int>{7};
    QTest::newRow("two silent") << QList<int>{7, 30};
    QList<int> all;
    for (int i = 0; i < 50; ++i)
        all << i;
    QTest::newRow("all silent") << all;
}

// Fifty members: every frame leaves at the first poll, beside a ring frame
// still waiting for its acknowledgement; silent members are resent on their
// own and given up without delaying the rings or flushing them.
void TestSendRings::groupChangeLeavesWholeAndMembersResendAlone()
{
    QFETCH(QList<int>, silent);
    // kMembers must match the 50 members listed in the data rows.
    constexpr int kMembers = 50;
    auto member = [](int i) { return QStringLiteral("192.168.1.%1").arg(20 + i); };

    SendRings rings;
    QVERIFY(rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3));
    // This head frame stays unacknowledged while the group goes out.
    const QByteArray head = ExpectSend(rings, kStart);
    QVERIFY(!head.isEmpty());

    // Every member gets the same frame, so a single key fits every acknowledgement and only the
    // sender address tells the members apart.
    const QByteArray take = MakeShortFrame(0x0630, Params(2).data());
    std::vector<SendRings::Outgoing> frames;
    for (int i = 0; i < kMembers; ++i)
        frames.push_back({take, member(i)});
    QVERIFY(rings.PushGroup(frames));
    QCOMPARE(rings.WaitingGroupFrames(), kMembers);

    auto now = kStart + 5ms;
    // Five milliseconds later, one PollGroup call returns all fifty frames in push order although
    // the ring head is still waiting. A second call returns none.
    std::vector<SendRings::Outgoing> burst = rings.PollGroup(now);
    QCOMPARE(int(burst.size()), kMembers);
    for (int i = 0; i < kMembers; ++i) {
        QCOMPARE(burst[std::size_t(i)].address, member(i));
        QCOMPARE(burst[std::size_t(i)].frame, take);
    }
    QVERIFY(rings.PollGroup(now).empty());
    QCOMPARE(PollAt(rings, now).result, Result::Waiting);

    // Acknowledgements name their sender: one from elsewhere matches nothing.
    const AckKey key = KeyOf(take);
    QVERIFY(!rings.AcknowledgeGroup(QStringLiteral("192.168.1.250"), key.opcode, key.checksum));
    for (int i = 0; i < kMembers; ++i) {
        if (!silent.contains(i))
            QVERIFY(rings.AcknowledgeGroup(member(i), key.opcode, key.checksum));
    }
    // Only the silent members are still waiting.
    QCOMPARE(rings.WaitingGroupFrames(), silent.size());
    const AckKey headKey = KeyOf(head);
    // Acknowledging the head lets the ring traffic below go out at once.
    QVERIFY(rings.Acknowledge(headKey.opcode, headKey.checksum));

    QStringList silentAddresses;
    for (int i : silent)
        silentAddresses << member(i);
    QStringList givenUp;
    // In each round, nothing is due one millisecond before the time-out. At the time-out exactly
    // the silent members are resent, in member order, while a ring frame is sent and acknowledged
    // at the same instant.
    for (int resend = 1; resend <= kMaxResends; ++resend) {
        QVERIFY(rings.PollGroup(now + kReplyTimeout - 1ms, &givenUp).empty());
        now += kReplyTimeout;
        QStringList resent;
        for (const SendRings::Outgoing &out : rings.PollGroup(now, &givenUp))
            resent << out.address;
        QCOMPARE(resent, silentAddresses);
        // Meanwhile the rings go on at once.
        QVERIFY(rings.PushShort(0x0610, Params(10 + resend).data(), kProcessor, kByte2, kByte3));
        const QByteArray next = ExpectSend(rings, now);
        QCOMPARE(next, MakeShortFrame(0x0610, Params(10 + resend).data()));
        const AckKey nextKey = KeyOf(next);
        QVERIFY(rings.Acknowledge(nextKey.opcode, nextKey.checksum));
    }
    // No member is given up while resends remain.
    QVERIFY(givenUp.isEmpty());
    // One more time-out gives up the silent members and reports them through givenUp. No flush
    // follows, and the ring time-out count stays at 0.
    now += kReplyTimeout;
    QVERIFY(rings.PollGroup(now, &givenUp).empty());
    QCOMPARE(givenUp, silentAddresses);
    QCOMPARE(rings.WaitingGroupFrames(), 0);
    QVERIFY(!rings.IsFlushPending());
    QCOMPARE(rings.TimeoutCount(), 0);
    QCOMPARE(PollAt(rings, now).result, Result::Idle);
}

QTEST_GUILESS_MAIN(TestSendRings)
#include "tst_sendrings.moc"
