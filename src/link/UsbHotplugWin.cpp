#include "UsbHotplugWin.h"

#include <QDebug>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <dbt.h>

namespace {

const wchar_t kWindowClass[] = L"ZqUsbHotplugWatcher";

// The class put in the notification filter; with
// DEVICE_NOTIFY_ALL_INTERFACE_CLASSES every interface class is reported.
const GUID kInterfaceClass = {0x745A17A0, 0x74D3, 0x11D0, {0xB6, 0xFE, 0x00, 0xA0, 0xC9, 0x0F, 0x57, 0xDA}};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DEVICECHANGE) {
        auto *watcher = reinterpret_cast<WinUsbHotplugWatcher *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (watcher) {
            watcher->OnDeviceChange(wParam, lParam);
        }
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The ids of a device-interface notification; none for other kinds.
bool InterfaceIds(const DEV_BROADCAST_HDR *header, zq::UsbDeviceIds *ids)
{
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        return false;
    }
    const auto *deviceInterface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
    *ids = zq::UsbIdsFromDevicePath(QString::fromWCharArray(deviceInterface->dbcc_name));
    return true;
}

} // namespace

WinUsbHotplugWatcher::WinUsbHotplugWatcher(quint16 vendorId, quint16 productId, QObject *parent)
    : UsbHotplugWatcher(vendorId, productId, parent)
{
}

WinUsbHotplugWatcher::~WinUsbHotplugWatcher()
{
    Stop();
}

bool WinUsbHotplugWatcher::Start()
{
    if (window_) {
        return true;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // A second watcher in the process finds the class already there.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        qDebug("RegisterClass failed!!");
        return false;
    }
    const HWND window =
        CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window) {
        qDebug("CreateWindow failed!!");
        return false;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kInterfaceClass;
    const HDEVNOTIFY notification = RegisterDeviceNotificationW(
        window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
    if (!notification) {
        qDebug("RegisterDeviceNotification failed!!");
        DestroyWindow(window);
        return false;
    }
    window_ = window;
    notification_ = notification;
    return true;
}

void WinUsbHotplugWatcher::Stop()
{
    if (notification_) {
        UnregisterDeviceNotification(static_cast<HDEVNOTIFY>(notification_));
        notification_ = nullptr;
    }
    if (window_) {
        DestroyWindow(static_cast<HWND>(window_));
        window_ = nullptr;
    }
}

void WinUsbHotplugWatcher::OnDeviceChange(quintptr event, qintptr data)
{
    qDebug("Recv Event ");
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(data);
    zq::UsbDeviceIds ids;
    switch (event) {
    case DBT_DEVICEARRIVAL:
        if (InterfaceIds(header, &ids) && ids.vendorId == VendorId() && ids.productId == ProductId()) {
            emit deviceArrived(ids.vendorId, ids.productId);
        }
        qDebug("DBT_DEVICEARRIVAL");
        break;
    case DBT_DEVICEREMOVECOMPLETE:
        if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME &&
            reinterpret_cast<const DEV_BROADCAST_VOLUME *>(header)->dbcv_flags == 0) {
            qDebug("USB_delete");
        }
        if (InterfaceIds(header, &ids) && ids.vendorId == VendorId() && ids.productId == ProductId()) {
            emit deviceLeft(ids.vendorId, ids.productId);
        }
        qDebug("DBT_DEVICEREMOVECOMPLETE");
        break;
    case DBT_DEVICETYPESPECIFIC:
        qDebug("DBT_DEVICETYPESPECIFIC ");
        break;
    default:
        break;
    }
}
