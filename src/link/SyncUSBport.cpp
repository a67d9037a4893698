#include "SyncUSBport.h"

#include "LibUsbBackend.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <system_error>

using zq::UsbBackend;

SyncUSBport::SyncUSBport(QObject *parent) : SyncUSBport(std::make_unique<zq::LibUsbBackend>(), parent)
{
}

SyncUSBport::SyncUSBport(std::unique_ptr<UsbBackend> backend, QObject *parent)
    : QObject(parent), backend_(std::move(backend))
{
}

SyncUSBport::~SyncUSBport()
{
    CloseDevice();
}

bool SyncUSBport::OpenDevice(quint16 vendorId, quint16 productId)
{
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    CloseLocked();

    int rc = backend_->Init();
    if (rc < 0) {
        qDebug("init error:%d", rc);
        return false;
    }

    // Every failure below gives the context back, so that a keyboard that is
    // missing at each attempt does not cost a context per attempt.
    const UsbBackend::OpenResult opened = backend_->Open(vendorId, productId);
    switch (opened.failedStep) {
    case UsbBackend::OpenStep::Opened:
        break;
    case UsbBackend::OpenStep::DeviceList:
        qDebug("get device list error:%zd", static_cast<std::ptrdiff_t>(opened.code));
        backend_->Exit();
        return false;
    case UsbBackend::OpenStep::DeviceDescriptor:
        qDebug("get device descriptor error:%d", opened.code);
        backend_->Exit();
        return false;
    case UsbBackend::OpenStep::NoMatchingDevice:
        qDebug("find dev error");
        backend_->Exit();
        return false;
    case UsbBackend::OpenStep::OpenHandle:
        qDebug("open device error:%d", opened.code);
        backend_->Exit();
        return false;
    }

    if (backend_->DetachKernelDriver(kInterfaceNumber)) {
        qDebug("driver error");
    }
    rc = backend_->ClaimInterface(kInterfaceNumber);
    if (rc < 0) {
        qDebug("claim interface error:%d", rc);
        backend_->Close();
        backend_->Exit();
        return false;
    }
    rc = backend_->ReadConfiguration();
    if (rc < 0) {
        qDebug("get config descriptor error:%d", rc);
        backend_->ReleaseInterface(kInterfaceNumber);
        backend_->Close();
        backend_->Exit();
        return false;
    }

    open_ = true;
    try {
        StartThreads();
    } catch (const std::system_error &e) {
        qDebug("Exception: %s", e.what());
        CloseLocked();
        return false;
    }
    return true;
}

void SyncUSBport::CloseDevice()
{
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    CloseLocked();
}

void SyncUSBport::CloseLocked()
{
    StopThreads();
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!open_) {
        return;
    }
    open_ = false;
    backend_->ReleaseInterface(kInterfaceNumber);
    backend_->Close();
    backend_->Exit();
}

bool SyncUSBport::WriteFrame(const char *frame, int length)
{
    if (!open_) {
        return false;
    }
    // A frame that does not fit one transfer would go out cut short.
    if (length < 0 || length > kTransferSize || (!frame && length > 0)) {
        qDebug("usb frame length error:%d", length);
        return false;
    }
    std::array<quint8, kTransferSize> transfer;
    transfer.fill(kPadByte);
    if (length > 0) {
        std::memcpy(transfer.data(), frame, static_cast<std::size_t>(length));
    }

    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!open_) {
        return false;
    }
    int transferred = 0;
    const int rc = backend_->BulkTransfer(kOutEndpoint, transfer.data(), kTransferSize, &transferred,
                                          kTransferTimeoutMs);
    return rc == zq::kUsbSuccess;
}

void SyncUSBport::StartThreads()
{
    {
        std::lock_guard<std::mutex> lock(ringMutex_);
        readerRunning_ = true;
        dispatcherRunning_ = true;
    }
    if (!reader_) {
        reader_ = std::make_unique<std::thread>(&SyncUSBport::ReadLoop, this);
    }
    if (!dispatcher_) {
        dispatcher_ = std::make_unique<std::thread>(&SyncUSBport::DispatchLoop, this);
    }
}

void SyncUSBport::StopThreads()
{
    // The reader goes first, so that the dispatcher, told to stop afterwards,
    // finds a ring that no longer grows and can hand on what is left in it.
    {
        std::lock_guard<std::mutex> lock(ringMutex_);
        readerRunning_ = false;
    }
    readerWake_.notify_all();
    if (reader_ && reader_->joinable()) {
        reader_->join();
    }
    reader_.reset();

    {
        std::lock_guard<std::mutex> lock(ringMutex_);
        dispatcherRunning_ = false;
    }
    slotFilled_.notify_all();
    if (dispatcher_ && dispatcher_->joinable()) {
        dispatcher_->join();
    }
    dispatcher_.reset();
}

void SyncUSBport::ReadLoop()
{
    std::array<quint8, kTransferSize> buffer;
    std::unique_lock<std::mutex> lock(ringMutex_);
    while (readerRunning_) {
        if (ring_[writeIndex_].full) {
            // Nothing may be overwritten: no transfer until the dispatcher has
            // handed this slot on.
            readerWake_.wait(lock, [this] { return !readerRunning_ || !ring_[writeIndex_].full; });
            continue;
        }

        // Only this thread fills slots, so the slot stays free while unlocked.
        lock.unlock();
        buffer.fill(0);
        int transferred = 0;
        const int rc = backend_->BulkTransfer(kInEndpoint, buffer.data(), kTransferSize, &transferred,
                                              kTransferTimeoutMs);
        lock.lock();

        if (rc == zq::kUsbSuccess) {
            Slot &slot = ring_[writeIndex_];
            slot.length = std::clamp(transferred, 0, kTransferSize);
            std::copy_n(buffer.begin(), slot.length, slot.data.begin());
            slot.full = true;
            writeIndex_ = (writeIndex_ + 1) % kRingSlots;
            slotFilled_.notify_one();
        } else if (rc != zq::kUsbErrorTimeout) {
            // An unplugged device fails every transfer at once; wait as long as
            // a time-out would, rather than spin until the link is closed.
            readerWake_.wait_for(lock, std::chrono::milliseconds(kTransferTimeoutMs),
                                 [this] { return !readerRunning_; });
        }
    }
}

void SyncUSBport::DispatchLoop()
{
    std::unique_lock<std::mutex> lock(ringMutex_);
    for (;;) {
        slotFilled_.wait(lock, [this] { return !dispatcherRunning_ || ring_[readIndex_].full; });
        Slot &slot = ring_[readIndex_];
        if (!slot.full) {
            break;
        }
        // Each signal carries its own bytes; the slot is reused once freed.
        const QByteArray data(reinterpret_cast<const char *>(slot.data.data()), slot.length);
        lock.unlock();
        emit sigUsbReadData(data);
        lock.lock();
        slot.full = false;
        readIndex_ = (readIndex_ + 1) % kRingSlots;
        readerWake_.notify_one();
    }
}
