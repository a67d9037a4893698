#pragma once

// Plugging and unplugging of one USB device, as Qt signals on the thread that
// owns the watcher. On Linux the watcher runs on libusb's hot-plug callbacks,
// on Windows on device-interface notifications to a message-only window.

#include <QObject>
#include <QString>

#include <memory>

namespace zq {

// The USB control keyboard.
constexpr quint16 kKeyboardVendorId = 0x080A;
constexpr quint16 kKeyboardProductId = 0x96FF;

struct UsbDeviceIds {
    quint16 vendorId = 0;
    quint16 productId = 0;
};

// The ids in a Windows device path such as
// "\\?\USB#VID_080A&PID_96FF#5&2b3c&0&1#{a5dcbf10-...}": the four characters
// after "VID_" and after "PID_", in either case, read as hexadecimal; 0 for a
// marker that is missing or not followed by four hexadecimal digits.
UsbDeviceIds UsbIdsFromDevicePath(const QString &path);

} // namespace zq

class UsbHotplugWatcher : public QObject
{
    Q_OBJECT
public:
    // The watcher for this platform, not yet started.
    static std::unique_ptr<UsbHotplugWatcher> Create(quint16 vendorId, quint16 productId);

    UsbHotplugWatcher(quint16 vendorId, quint16 productId, QObject *parent = nullptr);

    // False (and logged) when the platform cannot report this device's
    // comings and goings; starting a started watcher changes nothing.
    virtual bool Start() = 0;
    // Harmless when not started.
    virtual void Stop() = 0;

    quint16 VendorId() const { return vendorId_; }
    quint16 ProductId() const { return productId_; }

signals:
    void deviceArrived(quint16 vendorId, quint16 productId);
    void deviceLeft(quint16 vendorId, quint16 productId);

protected:
    // Safe from any thread: the signal is emitted later on the watcher's
    // thread. A watcher must stop the threads that call this before it goes.
    void PostDeviceEvent(bool arrived);

private:
    // Run on the watcher's thread by the call PostDeviceEvent posts.
    void EmitArrived();
    void EmitLeft();

    const quint16 vendorId_;
    const quint16 productId_;
};
