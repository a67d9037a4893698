/*
 * Implements UsbBackend on libusb, holding one context and one device handle. A device is found by
 * vendor and product id, opened, and then used for interface claims and bulk transfers. Hot-plug
 * events arrive through a static libusb callback that forwards to DeliverHotplug, which runs the
 * stored callback on whatever thread is calling HandleEvents. Init must come before Open or
 * RegisterHotplug, and the destructor undoes things in reverse: hot-plug, handle, then context.
 */
#include "LibUsbBackend.h"

// libusb.h brings struct timeval on every platform.
#include <libusb.h>

namespace zq {

// These compile-time checks keep the backend's own result codes equal to libusb's, so libusb codes
// can be returned unchanged.
static_assert(kUsbSuccess == LIBUSB_SUCCESS, "libusb result codes");
static_assert(kUsbErrorIo == LIBUSB_ERROR_IO, "libusb result codes");
static_assert(kUsbErrorAccess == LIBUSB_ERROR_ACCESS, "libusb result codes");
static_assert(kUsbErrorNoDevice == LIBUSB_ERROR_NO_DEVICE, "libusb result codes");
static_assert(kUsbErrorBusy == LIBUSB_ERROR_BUSY, "libusb result codes");
static_assert(kUsbErrorTimeout == LIBUSB_ERROR_TIMEOUT, "libusb result codes");
static_assert(kUsbErrorNotSupported == LIBUSB_ERROR_NOT_SUPPORTED, "libusb result codes");
static_assert(kUsbErrorOther == LIBUSB_ERROR_OTHER, "libusb result codes");

namespace {

// Runs on the thread inside HandleEvents; userData is the LibUsbBackend given at registration. Any
// event other than an arrival is reported as Left.
int LIBUSB_CALL OnHotplug(libusb_context *, libusb_device *device, libusb_hotplug_event event, void *userData)
{
    libusb_device_descriptor descriptor{};
    // A device whose descriptor can't be read produces no event at all.
    if (libusb_get_device_descriptor(device, &descriptor) < 0) {
        return 0;
    }
    const auto kind = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? UsbBackend::HotplugEvent::Arrived
                                                                   : UsbBackend::HotplugEvent::Left;
    static_cast<LibUsbBackend *>(userData)->DeliverHotplug(kind, descriptor.idVendor, descriptor.idProduct);
    // Zero keeps the callback registered.
    return 0;
}

} // namespace

LibUsbBackend::~LibUsbBackend()
{
    // The hot-plug callback is deregistered while the context still exists, and the handle is
    // closed before libusb_exit frees the context.
    DeregisterHotplug();
    Close();
    Exit();
}

int LibUsbBackend::Init()
{
    // A second Init reuses the existing context instead of creating another.
    if (context_) {
        return LIBUSB_SUCCESS;
    }
    return libusb_init(&context_);
}

void LibUsbBackend::Exit()
{
    if (context_) {
        libusb_exit(context_);
        context_ = nullptr;
    }
}

UsbBackend::OpenResult LibUsbBackend::Open(quint16 vendorId, quint16 productId)
{
    libusb_device **list = nullptr;
    // A negative count is a libusb error code, returned along with the step that failed.
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        return {OpenStep::DeviceList, static_cast<int>(count)};
    }

    libusb_device *match = nullptr;
    // The first device matching both ids is taken; any later matches are ignored.
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        const int rc = libusb_get_device_descriptor(list[i], &descriptor);
        if (rc < 0) {
            // Passing 1 unreferences each listed device as the list is freed.
            libusb_free_device_list(list, 1);
            return {OpenStep::DeviceDescriptor, rc};
        }
        if (descriptor.idVendor == vendorId && descriptor.idProduct == productId) {
            match = list[i];
            break;
        }
    }
    if (!match) {
        libusb_free_device_list(list, 1);
        // No libusb call failed here, so LIBUSB_ERROR_NOT_FOUND is supplied as the code.
        return {OpenStep::NoMatchingDevice, LIBUSB_ERROR_NOT_FOUND};
    }

    // The handle keeps its own reference to the device, so the list can go.
    const int rc = libusb_open(match, &handle_);
    libusb_free_device_list(list, 1);
    // handle_ is reset so a failed open leaves no handle behind.
    if (rc < 0 || !handle_) {
        handle_ = nullptr;
        return {OpenStep::OpenHandle, rc};
    }
    return {};
}

bool LibUsbBackend::DetachKernelDriver(int interfaceNumber)
{
    // Returns true only when a kernel driver was attached; an error from the check counts as no
    // driver. The detach result is not checked.
    if (libusb_kernel_driver_active(handle_, interfaceNumber) != 1) {
        return false;
    }
    libusb_detach_kernel_driver(handle_, interfaceNumber);
    return true;
}

int LibUsbBackend::ClaimInterface(int interfaceNumber)
{
    return libusb_claim_interface(handle_, interfaceNumber);
}

int LibUsbBackend::ReleaseInterface(int interfaceNumber)
{
    return libusb_release_interface(handle_, interfaceNumber);
}

int LibUsbBackend::ReadConfiguration()
{
    int value = 0;
    libusb_get_configuration(handle_, &value);
    libusb_config_descriptor *descriptor = nullptr;
    // Only the result of fetching configuration index 0's descriptor is returned, and the
    // descriptor is freed at once.
    const int rc = libusb_get_config_descriptor(libusb_get_device(handle_), 0, &descriptor);
    if (descriptor) {
        libusb_free_config_descriptor(descriptor);
    }
    return rc;
}

int LibUsbBackend::BulkTransfer(quint8 endpoint, quint8 *data, int length, int *transferred,
                                unsigned int timeoutMs)
{
    // Returns libusb's code; transferred gets the bytes moved even when the call times out.
    return libusb_bulk_transfer(handle_, endpoint, data, length, transferred, timeoutMs);
}

void LibUsbBackend::Close()
{
    if (handle_) {
        libusb_close(handle_);
        handle_ = nullptr;
    }
}

bool LibUsbBackend::HasHotplug()
{
    return libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
}

int LibUsbBackend::RegisterHotplug(quint16 vendorId, quint16 productId, HotplugCallback callback)
{
    // Any earlier registration is dropped first, so at most one callback is live.
    DeregisterHotplug();
    {
        // The lock guards the callback against DeliverHotplug reading it on the event thread.
        std::lock_guard<std::mutex> lock(hotplugMutex_);
        hotplugCallback_ = std::move(callback);
    }
    const auto events = static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
    libusb_hotplug_callback_handle handle = 0;
    const int rc =
        libusb_hotplug_register_callback(context_, events, static_cast<libusb_hotplug_flag>(0), vendorId,
                                         productId, LIBUSB_HOTPLUG_MATCH_ANY, &OnHotplug, this, &handle);
    // On failure hotplugRegistered_ stays false and the stored callback is never called.
    if (rc == LIBUSB_SUCCESS) {
        hotplugRegistered_ = true;
        hotplugHandle_ = handle;
    }
    return rc;
}

void LibUsbBackend::DeregisterHotplug()
{
    if (hotplugRegistered_) {
        libusb_hotplug_deregister_callback(context_, hotplugHandle_);
        hotplugRegistered_ = false;
    }
    // The callback is cleared even when nothing was registered, so a failed RegisterHotplug leaves
    // none behind.
    std::lock_guard<std::mutex> lock(hotplugMutex_);
    hotplugCallback_ = nullptr;
}

int LibUsbBackend::HandleEvents(int timeoutMs)
{
    timeval timeout{};
    // Splits milliseconds into a timeval: 1500 gives 1 s and 500000 µs.
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = (timeoutMs % 1000) * 1000;
    return libusb_handle_events_timeout_completed(context_, &timeout, nullptr);
}

void LibUsbBackend::InterruptEvents()
{
    // Wakes a thread blocked in HandleEvents so it returns before its timeout.
    libusb_interrupt_event_handler(context_);
}

void LibUsbBackend::DeliverHotplug(HotplugEvent event, quint16 vendorId, quint16 productId)
{
    // The callback is copied under the lock and run outside it, so a callback that re-registers or
    // deregisters does not block on hotplugMutex_.
    HotplugCallback callback;
    {
        std::lock_guard<std::mutex> lock(hotplugMutex_);
        callback = hotplugCallback_;
    }
    if (callback) {
        callback(event, vendorId, productId);
    }
}

} // namespace zq
