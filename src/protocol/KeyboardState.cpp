/*
 * Keeps the keyboard lock and freeze flags in the lamp table and mirrors each on its own key's
 * lamp; the freeze setter can also send the processor its toggle.
 */
#include "KeyboardState.h"

#include "Core.h"
#include "KeyLamps.h"
#include "SendsLayers.h"

namespace {

void ShowOnLamp(zq::Core &core, int key, bool lit)
{
    zq::KeyLamp *lamp = core.KeyLamps().Key(key);
    lamp->ColorA = lit ? zq::kLampOn : zq::kLampOff;
    lamp->ColorB = zq::kLampOff;
    lamp->State = zq::kLampStateNormal;
    // Flagged so that the refresh right after writes this lamp to the keyboard.
    lamp->Changed = true;
    zq::RefreshKeyLamps(core);
}

} // namespace

void SetKeyboardLock(zq::Core &core, bool locked)
{
    core.KeyLamps().KeyboardLock = locked;
    ShowOnLamp(core, zq::kLockKey, locked);
}

void SetFreezeKey(zq::Core &core, bool frozen, bool send)
{
    core.KeyLamps().FreezeKey = frozen;
    ShowOnLamp(core, zq::kFreezeKey, frozen);
    if (send)
        zq::SendFreeze(core);
}
