#pragma once

#include "UsbHotplug.h"

// Hot-plug on Windows device notifications. A message-only window of the
// watcher's own receives WM_DEVICECHANGE through the event loop of the thread
// that started it, so the signals come straight on that thread. Start and Stop
// belong on that thread too.
class WinUsbHotplugWatcher : public UsbHotplugWatcher
{
public:
    WinUsbHotplugWatcher(quint16 vendorId, quint16 productId, QObject *parent = nullptr);
    ~WinUsbHotplugWatcher() override;

    bool Start() override;
    void Stop() override;

    // The window procedure's way in: the message's WPARAM and LPARAM.
    void OnDeviceChange(quintptr event, qintptr data);

private:
    // HWND and HDEVNOTIFY, kept opaque so that this header needs no windows.h.
    void *window_ = nullptr;
    void *notification_ = nullptr;
};
