#pragma once

// The USB control keyboard as the main window sees it: its plugging and
// unplugging, and its key reports turned into lamp changes, commands and
// requests to the pages. No widgets: the window shows what the signals say
// and forwards the requests to its pages.

#include "SendResult.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace zq {

// Keys with a meaning of their own (besides the lock and freeze keys of
// KeyboardState.h).
constexpr int kShiftKey = 75;     // held with the lock, freeze or take key
constexpr int kTakeGuardKey = 74; // with the shift key, it vetoes the take pair
constexpr int kTakeKeyA = 77;     // keys 77 and 78 together: take
constexpr int kTakeKeyB = 78;
constexpr int kTimedTakeKey = 76;  // the layer panel's timed take
constexpr int kFirstSourceKey = 0; // keys 0-9: one lit at a time
constexpr int kLastSourceKey = 9;
constexpr int kFirstPresetKey = 13; // keys 13-32: the 20 preset keys, one lit at a time
constexpr int kLastPresetKey = 32;
constexpr int kKeyReportSize = 10; // bytes of a key bitmap

class Core;

} // namespace zq

class UsbKeyHandler : public QObject
{
    Q_OBJECT
public:
    // How the keyboard is opened and closed. By default through MiddleHandler
    // (OpenUsb / CloseUsb); tests, having no USB bus, give their own.
    struct Link {
        std::function<bool(quint16 vendorId, quint16 productId)> open;
        std::function<void()> close;
    };

    explicit UsbKeyHandler(zq::Core &core, QObject *parent = nullptr);
    UsbKeyHandler(zq::Core &core, Link link, QObject *parent = nullptr);

    // How a key's act (freeze, take) is carried out: `send` queues its
    // frames and `sent` (lamps, flags) runs only when they were queued. By
    // default that is all; the window hands its edit path's act, which also
    // tells the operator what became of it.
    using Actor = std::function<zq::SendResult(
        const QString &text, const std::function<zq::SendResult()> &send, const std::function<void()> &sent)>;
    void SetActor(Actor actor);
    // How the take keys take. By default the take frame through the actor;
    // the window hands the show layer's take, so that the keys take as the
    // panel's button does (a destination group's take, one take at a time).
    void SetTaker(std::function<void()> taker) { take_ = std::move(taker); }

    // The keyboard's arrival or removal. False at once for any other device,
    // and for an arrival whose open fails; on an open it greets the keyboard
    // and resets its lamps.
    bool HandleUsbDevice(quint16 vendorId, quint16 productId, bool removed);

    // Plug notifications. The first arrival after start-up or after a removal
    // only reopens the keyboard; a second arrival in a row also asks for the
    // processor's configuration to be read back (SigReadBackRequested).
    void OnDeviceArrived(quint16 vendorId, quint16 productId);
    void OnDeviceLeft(quint16 vendorId, quint16 productId);

    // How many arrival notifications one plug brings: Windows reports two,
    // Linux one. With one, every arrival of the keyboard asks for a read-back.
#ifdef Q_OS_WIN
    static constexpr int kPlatformArrivalsPerPlug = 2;
#else
    static constexpr int kPlatformArrivalsPerPlug = 1;
#endif
    void SetArrivalsPerPlug(int arrivals)
    {
        arrivalsPerPlug_ = arrivals;
    }

    bool IsOpen() const
    {
        return open_;
    }
    bool ArrivalFlag() const
    {
        return arrivalFlag_;
    }

    // One key report: the 10-byte key bitmap (key k is bit k mod 8 of byte
    // k div 8; set = down). While the keyboard is locked only a report with
    // the lock and shift keys down is taken.
    void HandleKeyReport(const QByteArray &bitmap);

    static bool IsKeyDown(const QByteArray &bitmap, int key);

signals:
    // The keyboard was opened (true) or closed (false): the title bar's icon.
    void SigKeyboardOpen(bool open);
    void SigReadBackRequested();
    // A preset key: the save/load page clicks and checks load button
    // `button` (1-20) and refreshes its preset lamps.
    void SigPresetKey(int button);
    // Key 76: the layer settings panel's timed take.
    void SigTimedTake();

private:
    void HandleCombination(const QByteArray &bitmap);
    bool HandleKey(int key);

    zq::Core &core_;
    Link link_;
    Actor act_;
    std::function<void()> take_;
    int arrivalsPerPlug_ = kPlatformArrivalsPerPlug;
    bool open_ = false;
    bool arrivalFlag_ = true;
};
