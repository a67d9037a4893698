/*
 * Checks values headed for the processor record against a fixed table of inclusive ranges, one
 * entry per settable field. RangeOf strips a trailing index with FieldOf and then searches kFields
 * by name in order. CheckValue combines that lookup with ValueRange::Contains and, when asked,
 * writes a message that uses ValueRange::Text. A field missing from the table fails the same way
 * as a value out of range.
 */
#include "RecordRanges.h"

#include "MachineData.h"

#include <iterator>
#include <limits>

namespace zq {

namespace {

// Held as qint64 so that the full unsigned 32-bit maximum fits and compares without overflow.
constexpr qint64 kU8 = std::numeric_limits<quint8>::max();
constexpr qint64 kU16 = std::numeric_limits<quint16>::max();
constexpr qint64 kU32 = std::numeric_limits<quint32>::max();

// SYSTEMWORK uses the first and last of these as its bounds; Contains tests the bounds before the
// list, so a listed value outside them would never pass.
constexpr qint64 kWorkingModes[] = {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP};
// Sync lock: free run, lock to layer 1, genlock.
constexpr qint64 kLastSyncLock = 2;
// 0°, 90°, 180°, 270° and their mirrored forms.
constexpr qint64 kLastRotation = 7;

// One table row. `field` points to a literal and is compared as Latin-1, without its index.
struct FieldRange {
    const char *field;
    ValueRange range;
};

// Unsigned widths with no allowed list: Byte accepts 0 to 255, and 256 is refused.
constexpr ValueRange Byte{0, kU8};
constexpr ValueRange Word{0, kU16};
constexpr ValueRange Long{0, kU32};

// The record's 32-bit signed fields are sent as one byte each (working mode,
// brightness, gamma mode, sync lock, rotation, colour temperature mode,
// resolution id, output mode, HDMI settings); the others go in their own width.
const FieldRange kFields[] = {
    // System
    {"BRIGHTLEVEL", Byte},
    {"SYSTEMWORK", {WORKMODE_MOSAIC, WORKMODE_BACKUP, kWorkingModes, int(std::size(kWorkingModes))}},
    {"GENLOCK", {0, kLastSyncLock}},
    {"GAMMAMODE", Byte},
    {"GAMMAVALUE", Byte},
    {"FREEZE", Byte},
    // Inputs
    {"PORTNUM", Byte},
    {"INPTUCROPONOFF", Byte},
    {"CROPHS", Word},
    {"CROPVS", Word},
    {"CROPHACT", Word},
    {"CROPVACT", Word},
    // Layers
    {"DURATIONTIME", Byte},
    {"LAYERONOFF", Byte},
    {"LAYERLOGOONOFF", Byte},
    {"LAYERGID", Byte},
    {"LAYERAID", Byte},
    {"LAYERTILEENABLE", Byte},
    {"LAYERTID", Byte},
    {"LAYERROTATION", {0, kLastRotation}},
    {"LAYERALPHA", Byte},
    {"LAYERBMAIN", Byte},
    {"LAYERHS", Long},
    {"LAYERVS", Long},
    {"LAYERHACT", Long},
    {"LAYERVACT", Long},
    {"ZOOMONOFF", Byte},
    {"ZOOMHS", Word},
    {"ZOOMVS", Word},
    {"ZOOMHACT", Word},
    {"ZOOMVACT", Word},
    {"ZOOMHRANG", Word},
    {"ZOOMVRANG", Word},
    {"CHROMAONOFF", Byte},
    {"CHROMAMODE", Byte},
    {"CHROMAMINR", Byte},
    {"CHROMAMAXR", Byte},
    {"CHROMAMING", Byte},
    {"CHROMAMAXG", Byte},
    {"CHROMAMINB", Byte},
    {"CHROMAMAXB", Byte},
    {"BRIGHTNESS", Byte},
    {"CONTRAST", Byte},
    {"SATURATION", Byte},
    {"COLORTEMPMODE", Byte},
    {"COLORTEMPR", Byte},
    {"COLORTEMPG", Byte},
    {"COLORTEMPB", Byte},
    // Outputs
    {"OUTPUTONOFF", Byte},
    {"OUTPUTID", Byte},
    {"OUTPUTMOSAICHS", Long},
    {"OUTPUTMOSAICVS", Long},
    {"OUTPUTMOSAICHACT", Long},
    {"OUTPUTMOSAICVACT", Long},
    {"OUTPUTHS", Word},
    {"OUTPUTVS", Word},
    {"OUTPUTHACT", Word},
    {"OUTPUTVACT", Word},
    {"RESOID", Byte},
    {"HACT", Word},
    {"VACT", Word},
    {"FPS", Word},
    {"HTOTL", Word},
    {"VTOTL", Word},
    {"HSYNC", Word},
    {"VSYNC", Word},
    {"HBP", Word},
    {"VBP", Word},
    {"OUTPUTMODE", {OUTPUTMODE_FOUR, OUTPUTMODE_TWO}},
    {"COLORSPACE", Byte},
    {"COLORDEPTH", Byte},
    {"RGBRANGE", Byte},
    // Tasks
    {"YEAR", Byte},
    {"MONTH", Byte},
    {"DAY", Byte},
    {"HOUR", Byte},
    {"MIN", Byte},
    {"SEC", Byte},
    {"TASKOPTION", Byte},
    {"TASKPRESETID", Byte},
    {"TASKPRIED", Word},
};

} // namespace

// A value must pass the inclusive bounds and then, when a list is set, match one of its entries.
// The list only narrows the range.
bool ValueRange::Contains(qint64 value) const
{
    if (value < min || value > max)
        return false;
    if (!allowed)
        return true;
    for (int i = 0; i < allowedCount; ++i) {
        if (allowed[i] == value)
            return true;
    }
    return false;
}

// Puts " or " before the last entry and ", " before the others: {0, 2, 4} gives "0, 2 or 4", and a
// single entry gives just that number.
QString ValueRange::Text() const
{
    if (!allowed)
        return QStringLiteral("%1 to %2").arg(min).arg(max);
    QString text;
    for (int i = 0; i < allowedCount; ++i) {
        if (i > 0)
            text += i + 1 == allowedCount ? QStringLiteral(" or ") : QStringLiteral(", ");
        text += QString::number(allowed[i]);
    }
    return text;
}

// Drops the whole trailing run of digits: "LAYERGID2" gives "LAYERGID" and "CROPHS12" gives
// "CROPHS". A table name ending in a digit could therefore never be matched.
QString FieldOf(const QString &name)
{
    int end = name.size();
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    return name.left(end);
}

// Linear search, first match wins. The pointer refers to the static table and stays valid for the
// whole run.
const ValueRange *RangeOf(const QString &field)
{
    const QString base = FieldOf(field);
    for (const FieldRange &f : kFields) {
        if (base == QLatin1String(f.field))
            return &f.range;
    }
    return nullptr;
}

// `error` may be null when only the verdict is wanted. It is left untouched when the value passes.
bool CheckValue(const QString &field, qint64 value, QString *error, const QString &where)
{
    const ValueRange *range = RangeOf(field);
    if (range && range->Contains(value))
        return true;
    if (error) {
        // The field is reported as given, index included, for example "where/LAYERGID2".
        const QString name = where.isEmpty() ? field : where + QLatin1Char('/') + field;
        *error = range ? QStringLiteral("%1: %2 is out of range (%3)").arg(name).arg(value).arg(range->Text())
                       : QStringLiteral("%1: not a field that can be set").arg(name);
    }
    return false;
}

// Names come without an index and in table order.
QStringList KnownFields()
{
    QStringList out;
    for (const FieldRange &f : kFields)
        out << QLatin1String(f.field);
    return out;
}

} // namespace zq
