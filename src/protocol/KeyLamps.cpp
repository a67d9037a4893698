/*
 * Turns the lamp table into the nine keyboard bitmaps and writes them over USB. A changed key in
 * the selected or alt state sets only that state's bit. Any other changed key sets one bit for
 * each colour with a known level, plus the blink bit when it blinks. Unchanged keys set no bit.
 * The reset fills both colour-off bitmaps with ones instead.
 */
#include "KeyLamps.h"

#include "Core.h"
#include "MiddleHandler.h"

namespace zq {

namespace {

// Position of `opcode` in the keyboard's order.
int SlotOf(quint16 opcode)
{
    // Linear search over the nine entries; returns -1 for an opcode not in the order.
    for (int i = 0; i < kLampBitmapCount; ++i)
        if (kLampOpcodeOrder[std::size_t(i)] == opcode)
            return i;
    return -1;
}

LampBitmaps EmptyBitmaps()
{
    // Every slot gets its opcode even with no bits set, so writing always sends nine bitmaps.
    LampBitmaps maps{};
    for (int i = 0; i < kLampBitmapCount; ++i)
        maps[std::size_t(i)].opcode = kLampOpcodeOrder[std::size_t(i)];
    return maps;
}

void SetBit(LampBitmaps &maps, quint16 opcode, int key)
{
    auto &bits = maps[std::size_t(SlotOf(opcode))].bits;
    // Example: key 10 sets byte 1 with mask 0x04; key 78, the last key, sets byte 9 with mask
    // 0x40.
    bits[std::size_t(key / 8)] |= quint8(1u << (key % 8));
}

// Opcode for a colour level, or 0 for a level the keyboard does not know.
quint16 LevelOpcode(quint8 level, quint16 off, quint16 on, quint16 highlight)
{
    switch (level) {
    case kLampOff:
        return off;
    case kLampOn:
        return on;
    case kLampHighlight:
        return highlight;
    default:
        return 0;
    }
}

bool WriteBitmaps(MiddleHandler &handler, const LampBitmaps &maps)
{
    bool allWritten = true;
    for (const LampBitmap &m : maps)
        allWritten = handler.SendUsbCommand(m.opcode, m.bits.data(), kLampBitmapSize) && allWritten;
    return allWritten;
}

} // namespace

KeyLamp *KeyLampTable::Key(int key)
{
    return key >= 0 && key < kKeyCount ? &keys_[std::size_t(key)] : nullptr;
}

const KeyLamp *KeyLampTable::Key(int key) const
{
    return key >= 0 && key < kKeyCount ? &keys_[std::size_t(key)] : nullptr;
}

LampBitmaps BuildLampBitmaps(std::array<KeyLamp, kKeyCount> &keys)
{
    LampBitmaps maps = EmptyBitmaps();
    for (int k = 0; k < kKeyCount; ++k) {
        KeyLamp &lamp = keys[std::size_t(k)];
        if (!lamp.Changed)
            continue;
        lamp.Changed = false;
        if (lamp.State == kLampStateSelected) {
            SetBit(maps, lampop::StateSelected, k);
            continue;
        }
        if (lamp.State == kLampStateAlt) {
            SetBit(maps, lampop::StateAlt, k);
            continue;
        }
        if (quint16 a =
                LevelOpcode(lamp.ColorA, lampop::ColorAOff, lampop::ColorAOn, lampop::ColorAHighlight))
            SetBit(maps, a, k);
        if (quint16 b =
                LevelOpcode(lamp.ColorB, lampop::ColorBOff, lampop::ColorBOn, lampop::ColorBHighlight))
            SetBit(maps, b, k);
        // Blink adds its bit on top of the colour bits, unlike selected and alt, which replace
        // them.
        if (lamp.State == kLampStateBlink)
            SetBit(maps, lampop::StateBlink, k);
    }
    return maps;
}

LampBitmaps ResetLampBitmaps()
{
    LampBitmaps maps = EmptyBitmaps();
    // The other seven bitmaps stay all zero.
    maps[std::size_t(SlotOf(lampop::ColorAOff))].bits.fill(0xFF);
    maps[std::size_t(SlotOf(lampop::ColorBOff))].bits.fill(0xFF);
    return maps;
}

bool RefreshKeyLamps(Core &core)
{
    return WriteBitmaps(core.Handler(), BuildLampBitmaps(core.KeyLamps().Keys()));
}

bool ResetKeyLamps(Core &core)
{
    return WriteBitmaps(core.Handler(), ResetLampBitmaps());
}

} // namespace zq
