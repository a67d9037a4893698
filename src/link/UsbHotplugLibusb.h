#pragma once

#include "UsbBackend.h"
#include "UsbHotplug.h"

#include <atomic>
#include <memory>
#include <thread>

// Hot-plug on libusb's callbacks: an event thread of its own blocks in the
// library's event handling, which runs the callbacks; they only post the news
// to the watcher's thread.
class LibUsbHotplugWatcher : public UsbHotplugWatcher
{
public:
    // Longest time the event thread sleeps without looking at its flag; Stop
    // wakes it at once, so this only bounds a wake-up that went astray.
    static constexpr int kEventWaitMs = 500;

    LibUsbHotplugWatcher(std::unique_ptr<zq::UsbBackend> backend, quint16 vendorId, quint16 productId,
                         QObject *parent = nullptr);
    ~LibUsbHotplugWatcher() override;

    bool Start() override;
    void Stop() override;
    bool IsRunning() const { return thread_ != nullptr; }

private:
    void EventLoop();

    std::unique_ptr<zq::UsbBackend> backend_;
    std::atomic<bool> running_{false};
    std::unique_ptr<std::thread> thread_;
};
