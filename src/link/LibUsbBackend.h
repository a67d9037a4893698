/*
 * Declares the libusb-backed UsbBackend. It holds one libusb context and one device handle as raw
 * pointers that the destructor releases. Copying is deleted so the two are never freed twice. The
 * libusb types are only forward-declared, so code including this header does not pull in libusb.h.
 */
#pragma once

#include "UsbBackend.h"

#include <mutex>

struct libusb_context;
struct libusb_device_handle;

namespace zq {

class LibUsbBackend : public UsbBackend
{
public:
    LibUsbBackend() = default;
    ~LibUsbBackend() override;
    LibUsbBackend(const LibUsbBackend &) = delete;
    LibUsbBackend &operator=(const LibUsbBackend &) = delete;

    int Init() override;
    void Exit() override;

    OpenResult Open(quint16 vendorId, quint16 productId) override;
    bool DetachKernelDriver(int interfaceNumber) override;
    int ClaimInterface(int interfaceNumber) override;
    int ReleaseInterface(int interfaceNumber) override;
    int ReadConfiguration() override;
    int BulkTransfer(quint8 endpoint, quint8 *data, int length, int *transferred,
                     unsigned int timeoutMs) override;
    void Close() override;

    bool HasHotplug() override;
    int RegisterHotplug(quint16 vendorId, quint16 productId, HotplugCallback callback) override;
    void DeregisterHotplug() override;
    int HandleEvents(int timeoutMs) override;
    void InterruptEvents() override;

    // Entry point for libusb's hot-plug callback.
    void DeliverHotplug(HotplugEvent event, quint16 vendorId, quint16 productId);

private:
    libusb_context *context_ = nullptr;
    libusb_device_handle *handle_ = nullptr;

    // The callback is set on the caller's thread and run on the event thread.
    std::mutex hotplugMutex_;
    HotplugCallback hotplugCallback_;
    // Tells whether hotplugHandle_ is a live libusb registration; only RegisterHotplug and
    // DeregisterHotplug change it, outside the mutex.
    bool hotplugRegistered_ = false;
    int hotplugHandle_ = 0;
};

} // namespace zq
