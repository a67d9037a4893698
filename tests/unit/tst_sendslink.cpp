// The typed requests that find processors and introduce the PC: what each
// queues (opcode, address, parameter bytes) on a core of the test's own whose
// sender is stopped, and what each refuses.

#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLink.h"

#include <QDate>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

// kCurrent becomes the current machine in init; kOther is not in the machine list, yet it is still
// accepted as an explicit destination.
const QString kCurrent = QStringLiteral("192.168.1.20");
const QString kOther = QStringLiteral("192.168.1.30");

using Request = std::function<SendResult(Core &)>;

} // namespace

Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(zq::SendResult)

class TestSendsLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void queued_data();
    void queued();
    void timeSyncCarriesTheClock();
    void usbHelloGoesToTheKeyboard();

private:
    std::unique_ptr<Core> core_;
};

void TestSendsLink::init()
{
    // A new core for every test keeps frames queued by one test out of the next.
    core_ = std::make_unique<Core>(Core::Options{false});
    MachineEntry entry;
    entry.IpAddr = kCurrent;
    CoreTestAccess::Machines(*core_).Append(entry);
    CoreTestAccess::Machines(*core_).SetCurrentMachine(kCurrent);
}

void TestSendsLink::cleanup()
{
    core_.reset();
}

void TestSendsLink::queued_data()
{
    // An empty address means no search has run yet, and the request that sends the PC's address is
    // then refused.
    QTest::addColumn<QString>("pcAddress"); // as the last search found it
    QTest::addColumn<Request>("request");
    QTest::addColumn<SendResult>("result");
    QTest::addColumn<QString>("frame"); // "opcode@address params…", empty: nothing queued
    QTest::newRow("host address to a processor")
        << "192.168.1.7" << Request([](Core &c) { return SendHostIp(c, kOther); }) << SendResult::Queued
        << "0401@192.168.1.30 c0a80107";
    QTest::newRow("host address to the current processor")
        << "10.0.0.254" << Request([](Core &c) { return SendHostIp(c); }) << SendResult::Queued
        << "0401@192.168.1.20 0a0000fe";
    QTest::newRow("host address before any search")
        << "" << Request([](Core &c) { return SendHostIp(c, kOther); }) << SendResult::Refused << "";
    QTest::newRow("time sync to a processor")
        << "" << Request([](Core &c) { return SendTimeSync(c, kOther); }) << SendResult::Queued
        << "001f@192.168.1.30";
}

void TestSendsLink::queued()
{
    QFETCH(QString, pcAddress);
    QFETCH(Request, request);
    QFETCH(SendResult, result);
    QFETCH(QString, frame);
    // Set on every row, including the empty one, so each row depends only on its own data.
    core_->Context().SetDiscoveryLocalAddress(pcAddress);
    QCOMPARE(request(*core_), result);
    const QVector<QueuedFrame> frames = TakeQueuedFrames(*core_);
    if (frame.isEmpty()) {
        QVERIFY(frames.isEmpty());
        return;
    }
    QCOMPARE(frames.size(), 1);
    // Only the first four parameter bytes are compared, and only when the expected text has a part
    // after the space.
    const QString bytes = QString::fromLatin1(frames[0].params.left(4).toHex());
    const QStringList expected = frame.split(QLatin1Char(' '));
    QCOMPARE(frames[0].Text(), expected[0]);
    if (expected.size() > 1)
        QCOMPARE(bytes, expected[1]);
}

void TestSendsLink::timeSyncCarriesTheClock()
{
    // The date is read before and after the send, so a change of day in between still passes.
    const QDate before = QDate::currentDate();
    QCOMPARE(SendTimeSync(*core_), SendResult::Queued);
    const QDate after = QDate::currentDate();
    const QVector<QueuedFrame> frames = TakeQueuedFrames(*core_);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].Text(), QStringLiteral("001f@") + kCurrent);
    const QByteArray &p = frames[0].params;
    // The year is little-endian in bytes 0 and 1, the month is in byte 2 and the day in byte 3.
    const QDate sent(quint8(p[0]) | (quint8(p[1]) << 8), quint8(p[2]), quint8(p[3]));
    QVERIFY2(sent == before || sent == after, qPrintable(sent.toString(Qt::ISODate)));
}

void TestSendsLink::usbHelloGoesToTheKeyboard()
{
    QList<QByteArray> written;
    // This writer records each frame and reports success.
    core_->Handler().SetUsbWriter([&written](const QByteArray &f) {
        written.append(f);
        return true;
    });
    QCOMPARE(SendUsbHello(*core_), SendResult::Queued);
    // A writer that reports failure gives LinkDown, and its frame is not recorded.
    core_->Handler().SetUsbWriter([](const QByteArray &) { return false; });
    QCOMPARE(SendUsbHello(*core_), SendResult::LinkDown);
    // The handler is cleared before the lambda that captures the local `written` goes out of
    // scope.
    core_->Handler().SetUsbWriter(nullptr);
    QCOMPARE(written.size(), 1);
    // Opcode 0x0001 with one data byte: the hello.
    QCOMPARE(quint8(written[0][4]), quint8(0x01));
    QCOMPARE(quint8(written[0][5]), quint8(0x00));
    // The hello goes straight to the writer, so nothing enters the send queue.
    QVERIFY(TakeQueuedFrames(*core_).isEmpty());
}

QTEST_GUILESS_MAIN(TestSendsLink)
#include "tst_sendslink.moc"
