#pragma once

// The simulated video board stamps the wall-clock time into each frame it
// encodes, as a row of black and white blocks in the picture's top-left
// corner, so that a receiver that decodes the frame can tell how old it is.
// Blocks are 16 pixels square (one H.264 macroblock each) so that the
// encoder keeps them apart.

#include <QtGlobal>

namespace sim {

constexpr int kStampBlock = 16;
constexpr int kStampValueBits = 32;
constexpr int kStampCheckBits = 8;
constexpr int kStampBits = kStampValueBits + kStampCheckBits;
constexpr int kStampWidth = kStampBits * kStampBlock;

// Low 8 bits inverted: a black or white strip never reads as a stamp.
inline quint32 StampCheck(quint32 value)
{
    return ~value & 0xFF;
}

inline bool StampBit(quint32 value, int bit)
{
    return bit < kStampValueBits ? ((value >> bit) & 1)
                                 : ((StampCheck(value) >> (bit - kStampValueBits)) & 1);
}

// Paints `value` into an 8-bit luma plane (studio range: 16 black, 235 white).
inline void PaintStamp(quint8 *luma, int stride, int width, int height, quint32 value)
{
    if (width < kStampWidth || height < kStampBlock)
        return;
    for (int y = 0; y < kStampBlock; ++y) {
        quint8 *row = luma + y * stride;
        for (int bit = 0; bit < kStampBits; ++bit) {
            const quint8 level = StampBit(value, bit) ? 235 : 16;
            for (int x = 0; x < kStampBlock; ++x)
                row[bit * kStampBlock + x] = level;
        }
    }
}

// Reads a stamp back from any picture through `lumaAt(x, y)` (0-255). False
// when the strip is not a stamp (a frame from elsewhere, or mangled).
template <typename LumaAt> bool ReadStamp(LumaAt lumaAt, int width, int height, quint32 &value)
{
    if (width < kStampWidth || height < kStampBlock)
        return false;
    quint32 v = 0, check = 0;
    for (int bit = 0; bit < kStampBits; ++bit) {
        // The middle of the block, away from the edges the encoder smears.
        int sum = 0;
        for (int dy = 5; dy <= 10; ++dy) {
            for (int dx = 5; dx <= 10; ++dx)
                sum += lumaAt(bit * kStampBlock + dx, dy);
        }
        const int mean = sum / 36;
        const bool one = mean > 128;
        if (mean > 70 && mean < 180)
            return false; // neither black nor white
        if (bit < kStampValueBits)
            v |= quint32(one) << bit;
        else
            check |= quint32(one) << (bit - kStampValueBits);
    }
    if (check != StampCheck(v))
        return false;
    value = v;
    return true;
}

// Milliseconds from a stamp's time to `nowMs` (both the low 32 bits of the
// wall clock in milliseconds), across the wrap.
inline qint64 StampAgeMs(quint32 stamp, qint64 nowMs)
{
    return qint64(qint32(quint32(nowMs) - stamp));
}

} // namespace sim
