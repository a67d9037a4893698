#pragma once

// The lamps of the USB control keyboard. The application keeps what each of
// the 79 lamps should show and writes only the lamps marked changed, as nine
// 32-byte bitmaps (key k is bit k mod 8 of byte k div 8), one per lamp opcode.

#include "FrameCodec.h"

#include <array>

namespace zq {

constexpr int kKeyCount = 79;
constexpr int kLampBitmapCount = 9;
constexpr int kLampBitmapSize = kParamSize;

// Colour levels of a lamp.
constexpr quint8 kLampOff = 0;
constexpr quint8 kLampOn = 1;
constexpr quint8 kLampHighlight = 2;

// Lamp states; any other state shows the two colour levels.
constexpr quint8 kLampStateNormal = 0;
constexpr quint8 kLampStateAlt = 3;
constexpr quint8 kLampStateSelected = 4;
constexpr quint8 kLampStateBlink = 5;

namespace lampop {
constexpr quint16 ColorAOn = 0x00B6;
constexpr quint16 ColorAOff = 0x00B7;
constexpr quint16 ColorAHighlight = 0x00B8;
constexpr quint16 ColorBOn = 0x00B9;
constexpr quint16 ColorBOff = 0x00BA;
constexpr quint16 ColorBHighlight = 0x00BB;
constexpr quint16 StateAlt = 0x00BC;
constexpr quint16 StateSelected = 0x00BD;
constexpr quint16 StateBlink = 0x00C0;
} // namespace lampop

// The order in which the keyboard expects the bitmaps.
constexpr std::array<quint16, kLampBitmapCount> kLampOpcodeOrder = {
    lampop::StateSelected,   lampop::StateBlink,      lampop::ColorAOff,
    lampop::ColorAOn,        lampop::ColorBOff,       lampop::ColorBOn,
    lampop::ColorAHighlight, lampop::ColorBHighlight, lampop::StateAlt};

struct KeyLamp {
    quint8 ColorA = kLampOff;
    quint8 ColorB = kLampOff;
    quint8 State = kLampStateNormal;
    bool Changed = false;
};

struct LampBitmap {
    quint16 opcode = 0;
    std::array<quint8, kLampBitmapSize> bits{};
};

using LampBitmaps = std::array<LampBitmap, kLampBitmapCount>;

// The lamp table, with the keyboard's lock and freeze-key state that the key
// handling keeps beside it. GUI thread only.
class KeyLampTable
{
public:
    // Null for a key outside 0-78.
    KeyLamp *Key(int key);
    const KeyLamp *Key(int key) const;

    std::array<KeyLamp, kKeyCount> &Keys() { return keys_; }

    bool KeyboardLock = false;
    bool FreezeKey = false;

private:
    std::array<KeyLamp, kKeyCount> keys_{};
};

// Builds the nine bitmaps, in the keyboard's order, from the keys marked
// changed and clears their changed flags. Unchanged keys are in no bitmap.
LampBitmaps BuildLampBitmaps(std::array<KeyLamp, kKeyCount> &keys);

// The bitmaps that switch both colours off on every key.
LampBitmaps ResetLampBitmaps();

} // namespace zq

namespace zq {
class Core;
// Write the changed lamps of `core`'s table / the all-off reset to its
// keyboard. True when all nine frames were written.
bool RefreshKeyLamps(Core &core);
bool ResetKeyLamps(Core &core);
} // namespace zq
