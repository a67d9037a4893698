/*
 * A scripted USB backend for unit tests: the test picks the outcome of each setup call through
 * Setup at construction, feeds IN packets, read failures and hotplug events while code runs, and
 * reads counters back through getters that copy under the lock. One mutex guards all mutable
 * state, and the condition variable changed_ wakes both reads blocked in BulkTransfer and waits in
 * HandleEvents whenever packets, hotplug events or an interrupt arrive. A transfer succeeds only
 * between a successful Open and Close. HandleEvents drains queued hotplug events and hands them to
 * the registered callback after dropping the lock.
 */
#pragma once

// A stand-in for libusb with one bus of devices, for the machines that have no
// USB bus. IN transfers take the packets a test queued (waiting for one up to
// the transfer's time-out, as a real bus does); OUT transfers are recorded.
// It counts what a faulty link would get wrong: reads issued and outstanding,
// transfers on a closed handle, contexts and handles left behind.

#include "UsbBackend.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

class FakeUsbBackend : public zq::UsbBackend
{
public:
    // A vendor/product pair, used both for the devices on the bus and to record the ids passed to
    // RegisterHotplug.
    struct Device {
        quint16 vendorId;
        quint16 productId;
    };

    // Fixed before the fake is handed to the code under test.
    struct Setup {
        // The default bus holds one device; Open finds a device only when both of its ids equal
        // the requested pair.
        std::vector<Device> devices{{0x080A, 0x96FF}};
        // Init, Open, ClaimInterface and RegisterHotplug fail with the matching value when it is
        // negative; ReadConfiguration returns configResult as it stands.
        int initResult = zq::kUsbSuccess;
        int deviceListResult = zq::kUsbSuccess;
        int descriptorResult = zq::kUsbSuccess;
        int openResult = zq::kUsbSuccess;
        // DetachKernelDriver returns this and records it as DriverDetached().
        bool kernelDriverActive = false;
        int claimResult = zq::kUsbSuccess;
        int configResult = zq::kUsbSuccess;
        bool hotplug = true;
        int registerResult = zq::kUsbSuccess;
    };

    // Recorded for every OUT transfer on an open handle, in call order, including those that fail
    // through SetOutResult.
    struct OutTransfer {
        quint8 endpoint;
        QByteArray bytes;
        unsigned int timeoutMs;
    };

    // Stored before the read-failure check, so it reflects the latest IN transfer even when that
    // transfer failed; all zero before the first read.
    struct InParameters {
        quint8 endpoint = 0;
        int length = 0;
        unsigned int timeoutMs = 0;
    };

    FakeUsbBackend() : setup_(Setup()) {}
    explicit FakeUsbBackend(Setup setup) : setup_(std::move(setup)) {}

    // ---- driven by the test ----

    void QueuePackets(const QList<QByteArray> &packets)
    {
        {
            // The packets are appended under the lock and the waiters are woken only after it is
            // released, so a woken read can take the lock at once.
            std::lock_guard<std::mutex> lock(mutex_);
            for (const QByteArray &packet : packets) {
                packets_.push_back(packet);
            }
        }
        // Each waiting read rechecks the queue after waking, so when fewer packets than waiting
        // reads arrive, the reads that find the queue empty go back to waiting until their
        // time-out.
        changed_.notify_all();
    }

    // IN transfers fail at once with this result (a device that is gone)
    // instead of waiting out their time-out; kUsbSuccess restores the bus.
    void FailReadsWith(int result)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The failure is checked before a read is counted as outstanding, so failing reads show in
        // ReadsIssued but never in MaxOutstandingReads, and queued packets stay queued.
        readFailure_ = result;
    }

    // Only kUsbSuccess reports the whole length as transferred; any other value leaves
    // *transferred at 0, though the transfer is still recorded.
    void SetOutResult(int result)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outResult_ = result;
    }

    // Held until the next HandleEvents, which passes it to the registered callback; when no
    // callback is registered at that moment the event is consumed without effect.
    void InjectHotplug(HotplugEvent event, quint16 vendorId, quint16 productId)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hotplugEvents_.push_back({event, vendorId, productId});
        }
        changed_.notify_all();
    }

    // ---- observed by the test ----

    template <typename F> auto Locked(F f) const -> decltype(f())
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return f();
    }

    int ReadsIssued() const
    {
        return Locked([this] { return readsIssued_; });
    }
    // The largest number of IN transfers waiting for a packet at one time, for example 2 when two
    // threads read at once.
    int MaxOutstandingReads() const
    {
        return Locked([this] { return maxOutstanding_; });
    }
    int PacketsTaken() const
    {
        return Locked([this] { return packetsTaken_; });
    }
    int PacketsWaiting() const
    {
        return Locked([this] { return static_cast<int>(packets_.size()); });
    }
    int TransfersOnClosedHandle() const
    {
        return Locked([this] { return transfersOnClosedHandle_; });
    }
    // Successful Init calls minus Exit calls; Exit decrements whatever Init returned, so an Exit
    // after a failed Init makes it negative.
    int ContextsAlive() const
    {
        return Locked([this] { return contextsAlive_; });
    }
    int InitCalls() const
    {
        return Locked([this] { return initCalls_; });
    }
    bool HandleOpen() const
    {
        return Locked([this] { return handleOpen_; });
    }
    int HandleCloses() const
    {
        return Locked([this] { return handleCloses_; });
    }
    // -1 until a claim succeeds, and again after a release of the same interface number.
    int ClaimedInterface() const
    {
        return Locked([this] { return claimedInterface_; });
    }
    int ReleaseCalls() const
    {
        return Locked([this] { return releaseCalls_; });
    }
    bool DriverDetached() const
    {
        return Locked([this] { return driverDetached_; });
    }
    InParameters LastRead() const
    {
        return Locked([this] { return lastRead_; });
    }
    std::vector<OutTransfer> OutTransfers() const
    {
        return Locked([this] { return outTransfers_; });
    }
    bool HotplugRegistered() const
    {
        return Locked([this] { return static_cast<bool>(hotplugCallback_); });
    }
    Device HotplugIds() const
    {
        return Locked([this] { return hotplugIds_; });
    }
    int HandleEventsCalls() const
    {
        return Locked([this] { return handleEventsCalls_; });
    }

    // ---- UsbBackend ----

    int Init() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++initCalls_;
        if (setup_.initResult < 0) {
            return setup_.initResult;
        }
        ++contextsAlive_;
        return zq::kUsbSuccess;
    }

    void Exit() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --contextsAlive_;
    }

    // With a negative deviceListResult the call fails before the devices are looked at.
    // descriptorResult is checked inside the loop, before the ids are compared, so it fails the
    // call on the first device even when that device matches, and never with an empty device list,
    // which ends in NoMatchingDevice.
    OpenResult Open(quint16 vendorId, quint16 productId) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (setup_.deviceListResult < 0) {
            return {OpenStep::DeviceList, setup_.deviceListResult};
        }
        for (const Device &device : setup_.devices) {
            if (setup_.descriptorResult < 0) {
                return {OpenStep::DeviceDescriptor, setup_.descriptorResult};
            }
            if (device.vendorId == vendorId && device.productId == productId) {
                if (setup_.openResult < 0) {
                    return {OpenStep::OpenHandle, setup_.openResult};
                }
                handleOpen_ = true;
                return {};
            }
        }
        return {OpenStep::NoMatchingDevice, -5};
    }

    bool DetachKernelDriver(int) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        driverDetached_ = setup_.kernelDriverActive;
        return setup_.kernelDriverActive;
    }

    int ClaimInterface(int interfaceNumber) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (setup_.claimResult < 0) {
            return setup_.claimResult;
        }
        claimedInterface_ = interfaceNumber;
        return zq::kUsbSuccess;
    }

    // Counts every call and always succeeds; the claim is cleared only when the numbers match.
    int ReleaseInterface(int interfaceNumber) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releaseCalls_;
        if (claimedInterface_ == interfaceNumber) {
            claimedInterface_ = -1;
        }
        return zq::kUsbSuccess;
    }

    int ReadConfiguration() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return setup_.configResult;
    }

    // The closed-handle check comes before the direction check, so IN and OUT transfers on a
    // closed handle are both counted and no OUT data is recorded; *transferred is zeroed first so
    // every failure reports 0 bytes.
    int BulkTransfer(quint8 endpoint, quint8 *data, int length, int *transferred,
                     unsigned int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        *transferred = 0;
        if (!handleOpen_) {
            ++transfersOnClosedHandle_;
            return zq::kUsbErrorNoDevice;
        }
        // Bit 0x80 of a USB endpoint address marks the IN direction; without it the transfer is an
        // OUT.
        if ((endpoint & 0x80) == 0) {
            outTransfers_.push_back(
                {endpoint, QByteArray(reinterpret_cast<const char *>(data), length), timeoutMs});
            if (outResult_ == zq::kUsbSuccess) {
                *transferred = length;
            }
            return outResult_;
        }

        ++readsIssued_;
        lastRead_ = {endpoint, length, timeoutMs};
        if (readFailure_ != zq::kUsbSuccess) {
            return readFailure_;
        }
        ++outstanding_;
        maxOutstanding_ = std::max(maxOutstanding_, outstanding_);
        // wait_for releases the mutex while blocked, so other reads, QueuePackets and Close can
        // run meanwhile; a Close during the wait does not end it.
        const bool arrived = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                               [this] { return !packets_.empty(); });
        --outstanding_;
        if (!arrived) {
            return zq::kUsbErrorTimeout;
        }
        // A packet longer than the buffer is cut to length and the rest of it is lost: a 64-byte
        // packet read with length 16 gives 16 bytes and the other 48 are dropped with the packet.
        const QByteArray packet = packets_.front();
        packets_.pop_front();
        ++packetsTaken_;
        *transferred = std::min(length, static_cast<int>(packet.size()));
        std::memcpy(data, packet.constData(), static_cast<std::size_t>(*transferred));
        return zq::kUsbSuccess;
    }

    // Closing twice is harmless; HandleCloses counts only closes of an open handle.
    void Close() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (handleOpen_) {
            handleOpen_ = false;
            ++handleCloses_;
        }
    }

    // setup_ is const after construction, so it is read without the lock.
    bool HasHotplug() override { return setup_.hotplug; }

    int RegisterHotplug(quint16 vendorId, quint16 productId, HotplugCallback callback) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (setup_.registerResult < 0) {
            return setup_.registerResult;
        }
        hotplugIds_ = {vendorId, productId};
        // Replaces any callback registered before.
        hotplugCallback_ = std::move(callback);
        return zq::kUsbSuccess;
    }

    void DeregisterHotplug() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hotplugCallback_ = nullptr;
    }

    // Returns kUsbSuccess whether an event arrived or the time-out passed.
    int HandleEvents(int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++handleEventsCalls_;
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return interrupted_ || !hotplugEvents_.empty(); });
        // Cleared so that one InterruptEvents ends one wait; an interrupt sent while no wait is
        // running makes the next call return at once.
        interrupted_ = false;
        std::deque<PendingHotplug> events;
        events.swap(hotplugEvents_);
        // The queue is swapped out and the callback copied under the lock, then the callbacks run
        // unlocked, so a callback may call back into the fake without deadlock and a
        // DeregisterHotplug during delivery leaves this batch's callback in use.
        const HotplugCallback callback = hotplugCallback_;
        lock.unlock();
        for (const PendingHotplug &event : events) {
            if (callback) {
                callback(event.event, event.vendorId, event.productId);
            }
        }
        return zq::kUsbSuccess;
    }

    void InterruptEvents() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            interrupted_ = true;
        }
        changed_.notify_all();
    }

private:
    // An event queued by InjectHotplug, waiting for the next HandleEvents.
    struct PendingHotplug {
        HotplugEvent event;
        quint16 vendorId;
        quint16 productId;
    };

    const Setup setup_;

    // mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    // Signalled on new packets, hotplug events and interrupts.
    std::condition_variable changed_;
    std::deque<QByteArray> packets_;
    int readFailure_ = zq::kUsbSuccess;
    int outResult_ = zq::kUsbSuccess;

    int readsIssued_ = 0;
    // Reads blocked in the wait right now; it feeds maxOutstanding_.
    int outstanding_ = 0;
    int maxOutstanding_ = 0;
    int packetsTaken_ = 0;
    int transfersOnClosedHandle_ = 0;
    InParameters lastRead_;
    std::vector<OutTransfer> outTransfers_;

    int initCalls_ = 0;
    int contextsAlive_ = 0;
    bool handleOpen_ = false;
    int handleCloses_ = 0;
    int claimedInterface_ = -1;
    int releaseCalls_ = 0;
    bool driverDetached_ = false;

    HotplugCallback hotplugCallback_;
    Device hotplugIds_{0, 0};
    std::deque<PendingHotplug> hotplugEvents_;
    bool interrupted_ = false;
    int handleEventsCalls_ = 0;
};
