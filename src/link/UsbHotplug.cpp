#include "UsbHotplug.h"

#include "LibUsbBackend.h"
#include "UsbHotplugLibusb.h"
#ifdef Q_OS_WIN
#include "UsbHotplugWin.h"
#endif

#include <QLatin1String>
#include <QMetaObject>

namespace zq {

namespace {

constexpr int kIdDigits = 4;

int HexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

quint16 HexIdAfter(const QString &path, QLatin1String marker)
{
    const int at = path.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return 0;
    }
    const QStringRef digits = path.midRef(at + marker.size(), kIdDigits);
    if (digits.size() != kIdDigits) {
        return 0;
    }
    quint16 value = 0;
    for (const QChar c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return 0;
        }
        value = static_cast<quint16>(value * 16 + digit);
    }
    return value;
}

} // namespace

UsbDeviceIds UsbIdsFromDevicePath(const QString &path)
{
    return {HexIdAfter(path, QLatin1String("VID_")), HexIdAfter(path, QLatin1String("PID_"))};
}

} // namespace zq

std::unique_ptr<UsbHotplugWatcher> UsbHotplugWatcher::Create(quint16 vendorId, quint16 productId)
{
#ifdef Q_OS_WIN
    return std::make_unique<WinUsbHotplugWatcher>(vendorId, productId);
#else
    return std::make_unique<LibUsbHotplugWatcher>(std::make_unique<zq::LibUsbBackend>(), vendorId, productId);
#endif
}

UsbHotplugWatcher::UsbHotplugWatcher(quint16 vendorId, quint16 productId, QObject *parent)
    : QObject(parent), vendorId_(vendorId), productId_(productId)
{
}

void UsbHotplugWatcher::PostDeviceEvent(bool arrived)
{
    // The posted call carries nothing but which signal to emit; the ids are
    // fixed before any thread that posts is started.
    QMetaObject::invokeMethod(this, arrived ? &UsbHotplugWatcher::EmitArrived : &UsbHotplugWatcher::EmitLeft,
                              Qt::QueuedConnection);
}

void UsbHotplugWatcher::EmitArrived()
{
    emit deviceArrived(vendorId_, productId_);
}

void UsbHotplugWatcher::EmitLeft()
{
    emit deviceLeft(vendorId_, productId_);
}
