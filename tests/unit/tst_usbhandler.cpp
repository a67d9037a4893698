// MiddleHandler's side of the USB keyboard: transfers from the link become key
// reports on the GUI thread, and the keyboard operations behave on a machine
// with no keyboard (here: no USB bus at all). Nothing is bound or sent on the
// network; the sender thread is stopped at once.

#include "QueuedFrames.h"
#include "TestCore.h"
#include "FrameCodec.h"
#include "LogCapture.h"
#include "MiddleHandler.h"
#include "SyncUSBport.h"
#include "UsbHotplug.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>

using namespace zq;

namespace {

QByteArray KeyReport(const QByteArray &bitmap)
{
    QByteArray f = QByteArray::fromHex("EDCB2838");
    f.append(char(op::UsbKeyReport))
        .append(char(op::UsbKeyReport >> 8))
        .append(char(bitmap.size()))
        .append(bitmap);
    f.append(char(SumBytes(reinterpret_cast<const quint8 *>(f.constData()) + 3, std::size_t(f.size() - 3))));
    return f;
}

} // namespace

class TestUsbHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linkTransfersBecomeKeyReports();
    void keyboardOperationsWithoutKeyboard();

private:
    std::unique_ptr<zq::Core> core_;
    MiddleHandler *handler_ = nullptr;
};

void TestUsbHandler::init()
{
    core_ = zq::MakeTestCore();
    handler_ = &core_->Handler();
}

void TestUsbHandler::cleanup()
{
    core_.reset();
    handler_ = nullptr;
}

void TestUsbHandler::linkTransfersBecomeKeyReports()
{
    const QByteArray bitmap = QByteArray::fromHex("01000000000000000840");
    QByteArray transfer = KeyReport(bitmap);
    transfer.append(QByteArray(SyncUSBport::kTransferSize - transfer.size(), '\0'));

    QSignalSpy reports(handler_, &MiddleHandler::SigUsbNormalToPc);
    bool offThread = false;
    connect(
        handler_, &MiddleHandler::SigUsbNormalToPc, this,
        [&offThread, this] { offThread = offThread || QThread::currentThread() != thread(); },
        Qt::DirectConnection);

    // As the link's dispatcher does: from a thread of its own.
    std::thread dispatcher([&] { emit (&zq::CoreTestAccess::Usb(*handler_))->sigUsbReadData(transfer); });
    dispatcher.join();

    QTRY_COMPARE(reports.size(), 1);
    QCOMPARE(reports.at(0).at(0).toByteArray(), bitmap);
    QVERIFY(!offThread);
}

void TestUsbHandler::keyboardOperationsWithoutKeyboard()
{
    LogCapture log;
    if (handler_->OpenUsb(kKeyboardVendorId, kKeyboardProductId)) {
        QSKIP("a USB control keyboard is attached to this machine");
    }
    QVERIFY(log.contains(QStringLiteral("find dev error")) || log.contains(QStringLiteral("init error")));
    QVERIFY(!(&zq::CoreTestAccess::Usb(*handler_))->IsOpen());

    const quint8 data[] = {0x01};
    QVERIFY(!handler_->SendUsbCommand(0x0001, data, 1));
    QList<QByteArray> written;
    handler_->SetUsbWriter([&written](const QByteArray &frame) {
        written << frame;
        return true;
    });
    QVERIFY(handler_->SendUsbCommand(0x0001, data, 1));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0].size(), kUsbFrameSize);

    handler_->CloseUsb();
    handler_->CloseUsb();
    QVERIFY(!(&zq::CoreTestAccess::Usb(*handler_))->IsOpen());
}

QTEST_GUILESS_MAIN(TestUsbHandler)
#include "tst_usbhandler.moc"
