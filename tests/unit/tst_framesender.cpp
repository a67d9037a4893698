// The sender thread with a transmit function that records what it is given.
// Deadlines are generous: the checks are about what is sent and in which
// order, never about how fast.

#include "FrameSender.h"

#include <QtTest>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace zq;
using namespace std::chrono_literals;

namespace {

const QString kProcessor = QStringLiteral("10.0.0.5");
constexpr auto kDeadline = 10s;
constexpr std::chrono::milliseconds kWakeDeadline = 5s;
constexpr std::chrono::milliseconds kWaiterLimit = 15s;
// Far below the reply time-out, so nothing may legitimately be sent meanwhile.
constexpr auto kQuietPeriod = 200ms;

class Capture
{
public:
    struct Frame {
        QString address;
        QByteArray bytes;
        std::chrono::steady_clock::time_point at;
    };

    FrameSender::Transmit Transmit()
    {
        return [this](const QString &address, const QByteArray &frame) {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back({address, frame, std::chrono::steady_clock::now()});
            changed_.notify_all();
        };
    }

    bool WaitForCount(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kDeadline, [&] { return frames_.size() >= n; });
    }

    std::vector<Frame> Frames()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Frame> frames_;
};

std::array<quint8, kParamSize> Params(quint8 tag)
{
    std::array<quint8, kParamSize> p;
    p.fill(kFill);
    p[0] = tag;
    return p;
}

void Ack(SendRings &rings, const QByteArray &frame)
{
    const auto *p = reinterpret_cast<const quint8 *>(frame.constData());
    QVERIFY(rings.Acknowledge(ReadLe16(p + 4), p[kShortFrameSize - 1]));
}

} // namespace

class TestFrameSender : public QObject
{
    Q_OBJECT

private slots:
    void sendsOneFrameAtATime();
    void skipsFrameWithoutDestination();
    void resendsOnSilence();
    void sleepsUntilTheReplyIsOverdue();
    void waitEndsOnChange_data();
    void waitEndsOnChange();
    void stopJoinsAndRestarts();
    void groupChangeGoesBackToBackAndResendsOnlyTheSilent();
    void acknowledgementFromAnotherProcessorLeavesTheFrameWaiting();
};

// Processor B acknowledges late a frame of its own whose opcode and checksum
// equal those of the frame now waiting for A: A's frame is still unanswered
// and goes out again, and only A's acknowledgement releases it.
void TestFrameSender::acknowledgementFromAnotherProcessorLeavesTheFrameWaiting()
{
    const QString processorB = QStringLiteral("10.0.0.6");
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    const QByteArray frame = capture.Frames()[0].bytes;
    const auto *p = reinterpret_cast<const quint8 *>(frame.constData());
    QVERIFY(!rings.Acknowledge(processorB, ReadLe16(p + 4), p[kShortFrameSize - 1]));
    QCOMPARE(rings.BusyShortSlots(), 2);

    QVERIFY(capture.WaitForCount(2));
    QCOMPARE(capture.Frames()[1].address, kProcessor);
    QCOMPARE(capture.Frames()[1].bytes, frame);
    QVERIFY(rings.Acknowledge(kProcessor, ReadLe16(p + 4), p[kShortFrameSize - 1]));
    QVERIFY(capture.WaitForCount(3));
    QCOMPARE(capture.Frames()[2].bytes, MakeShortFrame(0x0602, Params(2).data()));
}

void TestFrameSender::sendsOneFrameAtATime()
{
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    QCOMPARE(capture.Frames()[0].address, kProcessor);
    QCOMPARE(capture.Frames()[0].bytes, MakeShortFrame(0x0601, Params(1).data()));

    rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3);
    std::this_thread::sleep_for(kQuietPeriod);
    QCOMPARE(capture.Frames().size(), std::size_t(1));

    Ack(rings, capture.Frames()[0].bytes);
    QVERIFY(capture.WaitForCount(2));
    QCOMPARE(capture.Frames()[1].bytes, MakeShortFrame(0x0602, Params(2).data()));
    // Left running: the destructor stops and joins the thread.
}

void TestFrameSender::skipsFrameWithoutDestination()
{
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), QString(), kByte2, kByte3);
    rings.PushShort(0x0601, Params(2).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    std::this_thread::sleep_for(kQuietPeriod);
    const auto frames = capture.Frames();
    QCOMPARE(frames.size(), std::size_t(1));
    QCOMPARE(frames[0].address, kProcessor);
    QCOMPARE(frames[0].bytes, MakeShortFrame(0x0601, Params(2).data()));
    sender.Stop();
}

void TestFrameSender::resendsOnSilence()
{
    // Nothing happens after the first send: only the thread's bounded wait
    // lets it notice the overdue reply.
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(2));
    const auto frames = capture.Frames();
    QCOMPARE(frames[1].bytes, frames[0].bytes);
    QCOMPARE(rings.TimeoutCount(), 1);
    sender.Stop();
}

void TestFrameSender::sleepsUntilTheReplyIsOverdue()
{
    // A sender that watched the clock in small steps would take hundreds of
    // steps over one reply time-out; one that sleeps until the deadline takes
    // one for the send and one for the resend.
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    // The enqueue's own wake-up may still be on its way to the thread.
    std::this_thread::sleep_for(50ms);
    const long stepsAfterSend = sender.PollSteps();
    std::this_thread::sleep_for(kQuietPeriod);
    QCOMPARE(sender.PollSteps(), stepsAfterSend);

    QVERIFY(capture.WaitForCount(2));
    const auto frames = capture.Frames();
    // Neither early nor long after the deadline. The clock starts a moment
    // before the first frame reaches the capture, hence the small slack
    // below; the upper bound only keeps a loaded machine from failing.
    const auto gap = frames[1].at - frames[0].at;
    QVERIFY(gap >= kReplyTimeout - 20ms);
    QVERIFY(gap < kReplyTimeout + 1s);
    QVERIFY(sender.PollSteps() - stepsAfterSend <= 3);

    // The acknowledgement still ends the wait at once.
    Ack(rings, frames[1].bytes);
    rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(3));
    QVERIFY(capture.Frames()[2].at - frames[1].at < kReplyTimeout);
    sender.Stop();
}

void TestFrameSender::waitEndsOnChange_data()
{
    QTest::addColumn<int>("event");
    QTest::newRow("short frame queued") << 0;
    QTest::newRow("long frame queued") << 1;
    QTest::newRow("acknowledgement") << 2;
    QTest::newRow("re-arm") << 3;
    QTest::newRow("wake") << 4;
}

void TestFrameSender::waitEndsOnChange()
{
    QFETCH(int, event);

    SendRings rings;
    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    SendRings::Outgoing out;
    QVERIFY(rings.Poll(SendRings::Clock::now(), &out) == SendRings::PollResult::Send);
    rings.WaitForChange(0ms); // consume the change the setup made

    std::mutex mutex;
    std::condition_variable cv;
    bool returned = false;
    // The wait is far longer than the check below allows: only the change
    // can end it in time. It is still finite so that a missed wake-up fails
    // the test instead of hanging it.
    std::thread waiter([&] {
        rings.WaitForChange(kWaiterLimit);
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        cv.notify_all();
    });
    auto waitReturned = [&](std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, limit, [&] { return returned; });
    };

    const bool quietBefore = !waitReturned(50ms);
    switch (event) {
    case 0:
        rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3);
        break;
    case 1: {
        std::vector<quint8> data(kLongDataSize, kFill);
        rings.PushLong(op::LongBatch, data.data(), 0, kProcessor);
        break;
    }
    case 2:
        Ack(rings, out.frame);
        break;
    case 3:
        rings.Rearm();
        break;
    default:
        rings.Wake();
        break;
    }
    const bool woke = waitReturned(kWakeDeadline);
    if (!woke)
        rings.Wake();
    waiter.join();
    QVERIFY(quietBefore);
    QVERIFY(woke);
}

void TestFrameSender::stopJoinsAndRestarts()
{
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();
    sender.Start(); // a second start must not spawn a second thread

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    sender.Stop();
    sender.Stop();

    rings.PushShort(0x0602, Params(2).data(), kProcessor, kByte2, kByte3);
    Ack(rings, capture.Frames()[0].bytes);
    std::this_thread::sleep_for(kQuietPeriod);
    QCOMPARE(capture.Frames().size(), std::size_t(1));

    sender.Start();
    QVERIFY(capture.WaitForCount(2));
    QCOMPARE(capture.Frames()[1].bytes, MakeShortFrame(0x0602, Params(2).data()));
    sender.Stop();
}

// A group change leaves whole even while a ring frame waits for its
// acknowledgement; the sender wakes on its own for the one silent member's
// resend, and a ring frame queued meanwhile is not held back by it.
void TestFrameSender::groupChangeGoesBackToBackAndResendsOnlyTheSilent()
{
    SendRings rings;
    Capture capture;
    FrameSender sender(rings, capture.Transmit());
    sender.Start();

    rings.PushShort(0x0601, Params(1).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(1));
    const QByteArray take = MakeShortFrame(0x0630, Params(2).data());
    const QStringList members{"192.168.1.20", "192.168.1.21", "192.168.1.22"};
    std::vector<SendRings::Outgoing> frames;
    for (const QString &m : members)
        frames.push_back({take, m});
    QVERIFY(rings.PushGroup(frames));
    QVERIFY(capture.WaitForCount(4));
    std::vector<Capture::Frame> sent = capture.Frames();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(sent[std::size_t(1 + i)].address, members[i]);

    const auto *p = reinterpret_cast<const quint8 *>(take.constData());
    QVERIFY(rings.AcknowledgeGroup(members[0], ReadLe16(p + 4), p[kShortFrameSize - 1]));
    QVERIFY(rings.AcknowledgeGroup(members[2], ReadLe16(p + 4), p[kShortFrameSize - 1]));
    Ack(rings, sent[0].bytes);
    rings.PushShort(0x0602, Params(3).data(), kProcessor, kByte2, kByte3);
    QVERIFY(capture.WaitForCount(5));
    QCOMPARE(capture.Frames()[4].bytes, MakeShortFrame(0x0602, Params(3).data()));
    Ack(rings, capture.Frames()[4].bytes);

    QVERIFY(capture.WaitForCount(6));
    sent = capture.Frames();
    QCOMPARE(sent[5].address, members[1]);
    QCOMPARE(sent[5].bytes, take);
    QVERIFY(sent[5].at - sent[3].at >= kReplyTimeout);
    std::this_thread::sleep_for(kQuietPeriod);
    QCOMPARE(capture.Frames().size(), std::size_t(6));
}

QTEST_GUILESS_MAIN(TestFrameSender)
#include "tst_framesender.moc"
