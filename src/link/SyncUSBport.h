#pragma once

#include "UsbBackend.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The link to the USB control keyboard: claims its first interface, writes
// whatever it is given in 64-byte bulk OUT transfers, and hands every bulk IN
// transfer on as sigUsbReadData. It does not look inside the bytes.
//
// While a device is open two threads run: a reader that performs the IN
// transfers into a ring of 200 slots, and a dispatcher that empties the ring
// in order and emits each transfer. Neither spins: the reader waits while the
// ring is full, the dispatcher while it is empty.
class SyncUSBport : public QObject
{
    Q_OBJECT
public:
    static constexpr int kInterfaceNumber = 0;
    static constexpr quint8 kInEndpoint = 0x81;
    static constexpr quint8 kOutEndpoint = 0x01;
    static constexpr int kTransferSize = 64;
    static constexpr unsigned int kTransferTimeoutMs = 10;
    static constexpr int kRingSlots = 200;
    // Fills an OUT transfer after the frame; the device ignores these bytes.
    static constexpr quint8 kPadByte = 0x00;

    explicit SyncUSBport(QObject *parent = nullptr);
    explicit SyncUSBport(std::unique_ptr<zq::UsbBackend> backend, QObject *parent = nullptr);
    ~SyncUSBport() override;

    // Receivers of sigUsbReadData must not open or close the link from the
    // dispatcher thread (a direct connection): closing joins that thread.
    bool OpenDevice(quint16 vendorId, quint16 productId);
    void CloseDevice();
    bool WriteFrame(const char *frame, int length);
    bool IsOpen() const { return open_; }

signals:
    void sigUsbReadData(QByteArray data);

private:
    struct Slot {
        std::array<quint8, kTransferSize> data{};
        int length = 0;
        bool full = false;
    };

    void CloseLocked();
    void StartThreads();
    void StopThreads();
    void ReadLoop();
    void DispatchLoop();

    std::unique_ptr<zq::UsbBackend> backend_;

    // Serialises OpenDevice and CloseDevice.
    std::mutex lifecycleMutex_;
    // Held for every OUT transfer and while the handle is released, so that no
    // write is in flight on a closed handle.
    std::mutex writeMutex_;
    std::atomic<bool> open_{false};

    // The ring, the running flags and both indices. The transfer itself runs
    // outside this lock; each index is moved by one thread only.
    std::mutex ringMutex_;
    std::condition_variable slotFilled_;
    std::condition_variable readerWake_;
    bool readerRunning_ = false;
    bool dispatcherRunning_ = false;
    std::array<Slot, kRingSlots> ring_{};
    int writeIndex_ = 0;
    int readIndex_ = 0;

    std::unique_ptr<std::thread> reader_;
    std::unique_ptr<std::thread> dispatcher_;
};
