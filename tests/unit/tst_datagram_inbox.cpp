// The inbox between the link threads and the GUI thread: every datagram is
// handled once and in arrival order, a burst is spread over turns of the
// event loop, and a handler that runs a nested event loop does not upset
// either.

#include "DatagramInbox.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace zq;

namespace {

QByteArray Tagged(int i)
{
    return QByteArray::number(i);
}

} // namespace

class TestDatagramInbox : public QObject
{
    Q_OBJECT
private slots:
    void burstFromAnotherThreadIsHandledOnceInOrder();
    void aSlowBurstYieldsToTheEventLoopBetweenTurns();
    void nestedEventLoopInsideAHandlerTakesEachDatagramOnce();
    void fullInboxDropsTheNewestAndSaysSoOnce();
};

// A flood while the GUI thread is busy fills the inbox to its bound: what
// waits is kept and handled in order, what comes on top is dropped with one
// line in the log, and once drained the inbox takes datagrams again.
void TestDatagramInbox::fullInboxDropsTheNewestAndSaysSoOnce()
{
    LogCapture log;
    QStringList seen;
    DatagramInbox inbox([&](const QByteArray &data, const QString &) { seen << QString::fromLatin1(data); });
    for (int i = 0; i < DatagramInbox::kMaxWaiting; ++i)
        QVERIFY(inbox.Put(Tagged(i), QStringLiteral("10.0.0.5")));
    for (int i = 0; i < 100; ++i)
        QVERIFY(!inbox.Put(QByteArrayLiteral("flood"), QStringLiteral("10.0.0.66")));
    QCOMPARE(inbox.Waiting(), DatagramInbox::kMaxWaiting);
    QCOMPARE(inbox.Dropped(), 100);
    QCOMPARE(log.count(QStringLiteral("Datagram inbox full")), 1);

    QTRY_COMPARE(seen.size(), DatagramInbox::kMaxWaiting);
    for (int i = 0; i < DatagramInbox::kMaxWaiting; ++i)
        QCOMPARE(seen[i], QString::fromLatin1(Tagged(i)));
    QVERIFY(inbox.Put(Tagged(-1), QStringLiteral("10.0.0.5")));
    QTRY_COMPARE(seen.size(), DatagramInbox::kMaxWaiting + 1);
    QCOMPARE(log.count(QStringLiteral("Datagram inbox full")), 1);
    QCOMPARE(inbox.Dropped(), 100);
}

void TestDatagramInbox::burstFromAnotherThreadIsHandledOnceInOrder()
{
    QStringList seen;
    QStringList sources;
    DatagramInbox inbox([&](const QByteArray &data, const QString &address) {
        QCOMPARE(QThread::currentThread(), qApp->thread());
        seen << QString::fromLatin1(data);
        sources << address;
    });
    constexpr int kCount = 500;
    // The link keeps putting while the GUI thread drains, so the hand-over
    // itself is exercised (under the thread sanitizer, any datagram that
    // passes without the inbox's lock is reported).
    std::thread link([&] {
        for (int i = 0; i < kCount; ++i) {
            inbox.Put(Tagged(i), QStringLiteral("10.0.0.%1").arg(i % 7));
            if (i % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    struct Joined {
        std::thread &thread;
        ~Joined() { thread.join(); }
    } joined{link};
    QTRY_COMPARE(seen.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
        QCOMPARE(seen[i], QString::fromLatin1(Tagged(i)));
        QCOMPARE(sources[i], QStringLiteral("10.0.0.%1").arg(i % 7));
    }
    QCOMPARE(inbox.Waiting(), 0);
}

void TestDatagramInbox::aSlowBurstYieldsToTheEventLoopBetweenTurns()
{
    // Each datagram costs more than a turn's budget, so each turn handles
    // one and a timer due meanwhile runs between them.
    int handled = 0;
    int handledWhenTimerRan = -1;
    DatagramInbox inbox([&](const QByteArray &, const QString &) {
        QThread::msleep(2 * DatagramInbox::kTurnBudgetMs);
        ++handled;
    });
    QTimer::singleShot(0, [&] { handledWhenTimerRan = handled; });
    for (int i = 0; i < 4; ++i)
        inbox.Put(Tagged(i), QString());
    QCOMPARE(inbox.Drain(), 1);
    QCOMPARE(inbox.Waiting(), 3);
    QTRY_COMPARE(handled, 4);
    QVERIFY2(handledWhenTimerRan >= 1 && handledWhenTimerRan < 4,
             qPrintable(QString::number(handledWhenTimerRan)));
}

void TestDatagramInbox::nestedEventLoopInsideAHandlerTakesEachDatagramOnce()
{
    QStringList seen;
    DatagramInbox *self = nullptr;
    DatagramInbox inbox([&](const QByteArray &data, const QString &) {
        seen << QString::fromLatin1(data);
        // The first datagram opens a "modal dialog" that spins the loop.
        if (data == Tagged(0)) {
            self->Put(Tagged(9), QString());
            QCoreApplication::processEvents();
            self->Drain();
        }
    });
    self = &inbox;
    for (int i = 0; i < 3; ++i)
        inbox.Put(Tagged(i), QString());
    QTRY_COMPARE(seen.size(), 4);
    QCOMPARE(seen, (QStringList{"0", "1", "2", "9"}));
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 4);
}

QTEST_GUILESS_MAIN(TestDatagramInbox)
#include "tst_datagram_inbox.moc"
