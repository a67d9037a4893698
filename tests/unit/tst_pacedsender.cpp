// Sends paced over turns of the event loop: what fits in the time budget
// goes out at once, a burst of slow sends goes out a few per turn with other
// work between, every frame once, in order, to the address it was aimed at
// when queued. The clock is the test's: each send "takes" a millisecond.

#include "PacedSender.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

using namespace zq;

namespace {

// A clock that moves a millisecond at each send.
struct SlowSends {
    std::chrono::steady_clock::time_point now{};
    PacedSender::Clock Clock()
    {
        return [this] { return now; };
    }
    void Sent() { now += std::chrono::milliseconds(1); }
};

} // namespace

class TestPacedSender : public QObject
{
    Q_OBJECT
private slots:
    void fewGoOutAtOnceABurstOverTurns_data();
    void fewGoOutAtOnceABurstOverTurns();
    void eachFrameKeepsTheAddressItWasAimedAt();
};

void TestPacedSender::fewGoOutAtOnceABurstOverTurns_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<int>("perTurn"); // the budget, in milliseconds: sends
    QTest::addColumn<int>("sentAtOnce");
    QTest::newRow("a few: all at once") << 3 << 8 << 3;
    QTest::newRow("exactly a turn's worth") << 8 << 8 << 8;
    QTest::newRow("a search of 200") << 200 << 8 << 8;
    QTest::newRow("one per turn") << 5 << 1 << 1;
    QTest::newRow("no budget: still one per turn") << 3 << 0 << 1;
}

void TestPacedSender::fewGoOutAtOnceABurstOverTurns()
{
    QFETCH(int, queued);
    QFETCH(int, perTurn);
    QFETCH(int, sentAtOnce);

    QList<int> sent;
    SlowSends clock;
    PacedSender sender(
        std::chrono::milliseconds(perTurn),
        [&](const QString &, const QByteArray &frame) {
            sent << frame.toInt();
            clock.Sent();
        },
        clock.Clock());
    for (int i = 0; i < queued; ++i)
        sender.Queue(QStringLiteral("255.255.255.255"), QByteArray::number(i));
    QCOMPARE(sent.size(), sentAtOnce);

    // Other work runs between the turns; each turn sends at most perTurn.
    int otherWork = 0;
    int largestTurn = 0;
    while (sender.Waiting() > 0) {
        const int before = sent.size();
        QTimer::singleShot(0, [&] { ++otherWork; });
        QCoreApplication::processEvents();
        largestTurn = std::max(largestTurn, int(sent.size()) - before);
        QVERIFY2(otherWork < 10 * queued, "the sender stopped");
    }
    QVERIFY(largestTurn <= std::max(perTurn, 1));
    QCOMPARE(otherWork > 0, queued > sentAtOnce);

    QList<int> inOrder;
    for (int i = 0; i < queued; ++i)
        inOrder << i;
    QCOMPARE(sent, inOrder);

    // Once the burst is out, the next few go at once again.
    QTest::qWait(1);
    sent.clear();
    sender.Queue(QStringLiteral("255.255.255.255"), QByteArray::number(7));
    QCOMPARE(sent, QList<int>{7});
}

void TestPacedSender::eachFrameKeepsTheAddressItWasAimedAt()
{
    QStringList aims;
    SlowSends clock;
    PacedSender sender(
        std::chrono::milliseconds(2),
        [&](const QString &aimedAt, const QByteArray &) {
            aims << aimedAt;
            clock.Sent();
        },
        clock.Clock());
    const QStringList queued{"255.255.255.255", "255.255.255.255", "255.255.255.255", "10.0.0.7",
                             "255.255.255.255"};
    for (const QString &address : queued)
        sender.Queue(address, QByteArray("x"));
    QTRY_COMPARE(aims, queued);
}

QTEST_GUILESS_MAIN(TestPacedSender)
#include "tst_pacedsender.moc"
