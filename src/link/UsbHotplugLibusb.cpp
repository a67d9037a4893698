#include "UsbHotplugLibusb.h"

#include <QDebug>

#include <system_error>

using zq::UsbBackend;

LibUsbHotplugWatcher::LibUsbHotplugWatcher(std::unique_ptr<UsbBackend> backend, quint16 vendorId,
                                           quint16 productId, QObject *parent)
    : UsbHotplugWatcher(vendorId, productId, parent), backend_(std::move(backend))
{
}

LibUsbHotplugWatcher::~LibUsbHotplugWatcher()
{
    Stop();
}

bool LibUsbHotplugWatcher::Start()
{
    if (thread_) {
        return true;
    }
    if (!backend_->HasHotplug()) {
        qDebug("usb hotplug not supported");
        return false;
    }
    int rc = backend_->Init();
    if (rc < 0) {
        qDebug("init error:%d", rc);
        return false;
    }
    rc = backend_->RegisterHotplug(
        VendorId(), ProductId(), [this](UsbBackend::HotplugEvent event, quint16 vendorId, quint16 productId) {
            if (vendorId == VendorId() && productId == ProductId()) {
                PostDeviceEvent(event == UsbBackend::HotplugEvent::Arrived);
            }
        });
    if (rc < 0) {
        qDebug("hotplug register error:%d", rc);
        backend_->Exit();
        return false;
    }
    running_ = true;
    try {
        thread_ = std::make_unique<std::thread>(&LibUsbHotplugWatcher::EventLoop, this);
    } catch (const std::system_error &e) {
        qDebug("Exception: %s", e.what());
        running_ = false;
        backend_->DeregisterHotplug();
        backend_->Exit();
        return false;
    }
    return true;
}

void LibUsbHotplugWatcher::Stop()
{
    if (!thread_) {
        return;
    }
    running_ = false;
    backend_->InterruptEvents();
    thread_->join();
    thread_.reset();
    backend_->DeregisterHotplug();
    backend_->Exit();
}

void LibUsbHotplugWatcher::EventLoop()
{
    while (running_) {
        backend_->HandleEvents(kEventWaitMs);
    }
}
