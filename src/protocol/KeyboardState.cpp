#include "KeyboardState.h"

#include "CommandCatalogue.h"
#include "KeyLamps.h"

namespace {

void ShowOnLamp(int key, bool lit)
{
    zq::KeyLamp *lamp = zq::KeyLampTable::Instance().Key(key);
    lamp->ColorA = lit ? zq::kLampOn : zq::kLampOff;
    lamp->ColorB = zq::kLampOff;
    lamp->State = zq::kLampStateNormal;
    lamp->Changed = true;
    RefreshKeyLamps();
}

} // namespace

void SetKeyboardLock(bool locked)
{
    zq::KeyLampTable::Instance().KeyboardLock = locked;
    ShowOnLamp(zq::kLockKey, locked);
}

void SetFreezeKey(bool frozen, bool send)
{
    zq::KeyLampTable::Instance().FreezeKey = frozen;
    ShowOnLamp(zq::kFreezeKey, frozen);
    if (send)
        SendCommand(nullptr, SEND_FREEZECMD, nullptr, QString());
}
