#pragma once

// The keyboard lock and the freeze key of the USB control keyboard. Their
// flags live with the lamp table (KeyLampTable::KeyboardLock / FreezeKey) and
// each is shown on the lamp of its own key. GUI thread only.

namespace zq {

// The key whose lamp shows the keyboard lock.
constexpr int kLockKey = 10;
// The key whose lamp shows the freeze-key state.
constexpr int kFreezeKey = 73;

class Core;

} // namespace zq

// Sets the lock flag, lights the lock key's lamp while locked and writes the
// changed lamps to the keyboard.
void SetKeyboardLock(zq::Core &core, bool locked);

// Sets the freeze-key state, lights the freeze key's lamp while set and
// writes the changed lamps; with `send`, then asks the current processor to
// toggle its freeze (SendFreeze), whose report brings the new state back.
void SetFreezeKey(zq::Core &core, bool frozen, bool send);
