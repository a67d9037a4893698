#pragma once

// The one seam in front of libusb. SyncUSBport and the Linux hot-plug watcher
// talk only to this interface; LibUsbBackend is the real thing, and the tests
// put a double of their own behind it, since these machines have no USB bus.
//
// One backend object stands for one library context and at most one open
// device. Results are libusb's codes: 0 or a count on success, negative on
// failure (the constants below carry libusb's values, checked where the real
// backend is built).

#include <QtGlobal>

#include <functional>

namespace zq {

constexpr int kUsbSuccess = 0;
constexpr int kUsbErrorIo = -1;
constexpr int kUsbErrorAccess = -3;
constexpr int kUsbErrorNoDevice = -4;
constexpr int kUsbErrorBusy = -6;
constexpr int kUsbErrorTimeout = -7;
constexpr int kUsbErrorNotSupported = -12;
constexpr int kUsbErrorOther = -99;

class UsbBackend
{
public:
    // Which step of opening by vendor and product id failed, with the
    // library's result code of that step.
    enum class OpenStep { Opened, DeviceList, DeviceDescriptor, NoMatchingDevice, OpenHandle };
    struct OpenResult {
        OpenStep failedStep = OpenStep::Opened;
        int code = kUsbSuccess;
    };

    enum class HotplugEvent { Arrived, Left };
    // Called on the thread that runs HandleEvents.
    using HotplugCallback = std::function<void(HotplugEvent event, quint16 vendorId, quint16 productId)>;

    virtual ~UsbBackend() = default;

    virtual int Init() = 0;
    virtual void Exit() = 0;

    // Opens the first device, in bus order, with these ids.
    virtual OpenResult Open(quint16 vendorId, quint16 productId) = 0;
    // True when a kernel driver held the interface and was asked to let go.
    virtual bool DetachKernelDriver(int interfaceNumber) = 0;
    virtual int ClaimInterface(int interfaceNumber) = 0;
    virtual int ReleaseInterface(int interfaceNumber) = 0;
    // Reads the active configuration and configuration descriptor 0; negative
    // when the descriptor cannot be had.
    virtual int ReadConfiguration() = 0;
    // May be called from one thread per direction at the same time.
    virtual int BulkTransfer(quint8 endpoint, quint8 *data, int length, int *transferred,
                             unsigned int timeoutMs) = 0;
    virtual void Close() = 0;

    virtual bool HasHotplug() = 0;
    // Arrivals and departures of devices with these ids, from now on (devices
    // already present are not reported). One registration at a time.
    virtual int RegisterHotplug(quint16 vendorId, quint16 productId, HotplugCallback callback) = 0;
    virtual void DeregisterHotplug() = 0;
    // Blocks until events were handled, InterruptEvents was called or the time
    // is up.
    virtual int HandleEvents(int timeoutMs) = 0;
    virtual void InterruptEvents() = 0;
};

} // namespace zq
