/*
 * Turns the control keyboard's plugging and key reports into actions on Core. HandleUsbDevice
 * opens or closes the keyboard through a Link, which by default goes through MiddleHandler; on
 * opening it greets the keyboard and resets its lamps. OnDeviceArrived and OnDeviceLeft wrap it
 * and decide when to ask for a read-back. HandleKeyReport reads a bitmap of pressed keys, handles
 * key pairs first and then each single key, and writes the lamps at most once per report.
 */
#include "UsbKeyHandler.h"

#include "Core.h"
#include "KeyLamps.h"
#include "KeyboardState.h"
#include "MiddleHandler.h"
#include "SendsLayers.h"
#include "SendsLink.h"
#include "UsbHotplug.h"

#include <QDebug>

using namespace zq;

namespace {

// Keys that only ask for the lamps to be written.
constexpr int kRefreshOnlyKeys[] = {kLockKey, 11, 12, kFreezeKey, kTakeGuardKey};

// Lights `key` as the selected one of keys first..last and puts out the
// others of the group that were selected. The pressed key's lamp is written
// even when it was selected already, so that a keyboard that lost its lamps
// shows the selection again.
void SelectInGroup(KeyLampTable &table, int key, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        KeyLamp *lamp = table.Key(k);
        if (k == key) {
            lamp->State = kLampStateSelected;
            lamp->Changed = true;
        } else if (lamp->State == kLampStateSelected) {
            lamp->State = kLampStateNormal;
            lamp->Changed = true;
        }
    }
}

} // namespace

UsbKeyHandler::UsbKeyHandler(Core &core, QObject *parent)
    : UsbKeyHandler(core,
                    Link{[&core](quint16 vendorId, quint16 productId) {
                             return core.Handler().OpenUsb(vendorId, productId);
                         },
                         [&core] { core.Handler().CloseUsb(); }},
                    parent)
{
}

UsbKeyHandler::UsbKeyHandler(Core &core, Link link, QObject *parent)
    : QObject(parent), core_(core), link_(std::move(link))
{
    // An empty actor installs the default one, so act_ is never empty.
    SetActor({});
}

void UsbKeyHandler::SetActor(Actor actor)
{
    if (!actor) {
        // The default actor ignores the caption, sends at once and runs `sent` only when Sent()
        // accepts the result, which it returns either way.
        actor = [](const QString &, const std::function<SendResult()> &send,
                   const std::function<void()> &sent) {
            const SendResult result = send();
            if (Sent(result) && sent)
                sent();
            return result;
        };
    }
    act_ = std::move(actor);
}

bool UsbKeyHandler::HandleUsbDevice(quint16 vendorId, quint16 productId, bool removed)
{
    if (vendorId != kKeyboardVendorId || productId != kKeyboardProductId)
        return false;
    if (removed) {
        link_.close();
        open_ = false;
        emit SigKeyboardOpen(false);
        return true;
    }
    // A failed open returns false, leaves open_ unchanged and emits nothing.
    if (!link_.open(vendorId, productId))
        return false;
    open_ = true;
    zq::SendUsbHello(core_);
    zq::ResetKeyLamps(core_);
    emit SigKeyboardOpen(true);
    return true;
}

void UsbKeyHandler::OnDeviceArrived(quint16 vendorId, quint16 productId)
{
    if (HandleUsbDevice(vendorId, productId, false)) {
        // With one arrival per plug, every arrival asks for a read-back. Otherwise a removal sets
        // arrivalFlag_, the next arrival only clears it, and the arrival after that emits the
        // request and sets the flag again.
        if (arrivalsPerPlug_ == 1) {
            emit SigReadBackRequested();
        } else if (arrivalFlag_) {
            arrivalFlag_ = false;
        } else {
            emit SigReadBackRequested();
            arrivalFlag_ = true;
        }
    }
    qDebug("设备插入");
    qDebug("DBT_DEVICEARRIVAL");
}

void UsbKeyHandler::OnDeviceLeft(quint16 vendorId, quint16 productId)
{
    if (HandleUsbDevice(vendorId, productId, true))
        arrivalFlag_ = true;
    qDebug("设备插入");
    qDebug("DBT_DEVICEREMOVECOMPLETE");
}

bool UsbKeyHandler::IsKeyDown(const QByteArray &bitmap, int key)
{
    // Bit key%8 of byte key/8, lowest bit first: key 10 is bit 2 of byte 1. A key out of range, or
    // one beyond a short report, reads as up.
    if (key < 0 || key >= kKeyCount || key / 8 >= bitmap.size())
        return false;
    return (quint8(bitmap.at(key / 8)) >> (key % 8)) & 1u;
}

void UsbKeyHandler::HandleKeyReport(const QByteArray &bitmap)
{
    const bool unlockPair = IsKeyDown(bitmap, kLockKey) && IsKeyDown(bitmap, kShiftKey);
    // While the keyboard is locked, only reports holding Lock and Shift together get through, so
    // that same pair unlocks it.
    if (core_.KeyLamps().KeyboardLock && !unlockPair)
        return;
    qDebug("On_SigUsbNormalToPc");

    HandleCombination(bitmap);

    bool refresh = false;
    for (int key = 0; key < kKeyCount; ++key) {
        if (IsKeyDown(bitmap, key))
            refresh = HandleKey(key) || refresh;
    }
    if (refresh)
        zq::RefreshKeyLamps(core_);
}

void UsbKeyHandler::HandleCombination(const QByteArray &bitmap)
{
    auto down = [&bitmap](int key) { return IsKeyDown(bitmap, key); };
    KeyLampTable &table = core_.KeyLamps();
    // Lock+Shift toggles the lock and skips the other pairs, but the loop in HandleKeyReport still
    // handles the single keys.
    if (down(kLockKey) && down(kShiftKey)) {
        SetKeyboardLock(core_, !table.KeyboardLock);
        return;
    }
    if (down(kFreezeKey) && down(kShiftKey)) {
        // The lamp shows the state asked for once the request is on its way.
        const bool frozen = !table.FreezeKey;
        act_(
            tr("Freeze"), [this] { return SendFreeze(core_); },
            [this, frozen] { SetFreezeKey(core_, frozen, false); });
        return;
    }
    // Take needs both take keys and is held back only while the guard key and Shift are also down;
    // a set take_ replaces the default send.
    if (down(kTakeKeyA) && down(kTakeKeyB) && !(down(kTakeGuardKey) && down(kShiftKey))) {
        qDebug("HandlerKeyCombination");
        qDebug("CK_USBKEYTAKE SendTake before");
        if (take_)
            take_();
        else
            act_(tr("Take"), [this] { return SendTake(core_); }, {});
        qDebug("CK_USBKEYTAKE SendTake after");
    }
}

// True when the key asks for a lamp refresh.
bool UsbKeyHandler::HandleKey(int key)
{
    if (key >= kFirstSourceKey && key <= kLastSourceKey) {
        SelectInGroup(core_.KeyLamps(), key, kFirstSourceKey, kLastSourceKey);
        return true;
    }
    if (key >= kFirstPresetKey && key <= kLastPresetKey) {
        SelectInGroup(core_.KeyLamps(), key, kFirstPresetKey, kLastPresetKey);
        // Presets are numbered from 1: the first preset key emits 1.
        emit SigPresetKey(key - kFirstPresetKey + 1);
        return true;
    }
    for (int k : kRefreshOnlyKeys) {
        if (key == k)
            return true;
    }
    // The timed take key only signals and asks for no lamp refresh.
    if (key == kTimedTakeKey)
        emit SigTimedTake();
    return false;
}
