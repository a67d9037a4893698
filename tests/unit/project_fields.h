/*
 * Walks every field of MachineData in one fixed order, calling a visitor with the field's name and
 * a reference to it. The name type is either Path, which builds dotted, indexed strings such as
 * "PortCfg[2].ChnlId[0]", or NoPath, which swallows every concatenation so that walks comparing
 * only values build no strings. Snapshots keyed by name (Take), unnamed value lists (Values) that
 * line up with FieldNames by position, name tests (IsCarried, IsFlag, PortOf) and fillers that
 * write test values (FillDistinct, FillLoadable) all build on ForEachField. Values and FieldNames
 * line up only because both come from this same walk.
 */
#pragma once

// Every field of MachineData under a readable name, so that project tests can
// say exactly which fields a load must change and which it must leave alone.
// The list is written from the record's own layout, independently of the
// project code, which walks the file's elements instead.

#include "MachineData.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace project_fields {

// A field's name, built only when the visitor wants it: `Path` spells it out,
// `NoPath` costs nothing (for walks that only compare values).
struct Index {
    // Wrapped in its own type so that Path's operator+ can tell an index from text.
    int i;
};

inline Index Idx(int i)
{
    return {i};
}

struct Path {
    QString s;
    // Implicit, so that P("...") and at + ".x" read the same for Path and NoPath.
    Path(const char *text) : s(QLatin1String(text)) {}
    explicit Path(QString text) : s(std::move(text)) {}
    // Path("Task") + Idx(3) + ".Id" gives "Task[3].Id".
    Path operator+(const char *text) const { return Path(s + QLatin1String(text)); }
    Path operator+(Index index) const
    {
        return Path(s + QLatin1Char('[') + QString::number(index.i) + QLatin1Char(']'));
    }
    // Lets a visitor take the name as const QString &.
    operator const QString &() const { return s; }
};

struct NoPath {
    NoPath(const char *) {}
    // Returns itself whatever is added, so the walking code compiles unchanged for both name types
    // and does nothing for NoPath.
    template <class T> NoPath operator+(const T &) const { return *this; }
};

// Row-major: a 2 by 3 grid visits [0][0], [0][1], [0][2], [1][0] and so on; the extents come from
// the array type, so the walk follows the record's declared sizes.
template <class P, class F, class T, int R, int C> void Grid(F &f, const P &name, T (&grid)[R][C])
{
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            f(name + Idx(r) + Idx(c), grid[r][c]);
}

template <class P, class F, class T, int N> void Row(F &f, const P &name, T (&row)[N])
{
    for (int i = 0; i < N; ++i)
        f(name + Idx(i), row[i]);
}

// The four parts are passed separately because each layer group keeps them in parallel arrays; the
// names come out as, say, "SwitchLayer[1][0].Zoom.HS".
template <class P, class F, class L, class Z, class C, class Pic>
void LayerFields(F &f, const P &at, L &l, Z &z, C &c, Pic &p)
{
    const P ly = at + ".Layer";
    f(ly + ".OnOff", l.OnOff);
    f(ly + ".HS", l.HS);
    f(ly + ".VS", l.VS);
    f(ly + ".HAct", l.HAct);
    f(ly + ".VAct", l.VAct);
    f(ly + ".LogoWidth", l.LogoWidth);
    f(ly + ".LogoHeight", l.LogoHeight);
    f(ly + ".GId", l.GId);
    f(ly + ".AId", l.AId);
    f(ly + ".Rotation", l.Rotation);
    f(ly + ".Alpha", l.Alpha);
    f(ly + ".TileEnable", l.TileEnable);
    f(ly + ".TId", l.TId);
    f(ly + ".LogoOnOff", l.LogoOnOff);
    f(ly + ".BMain", l.BMain);
    const P zo = at + ".Zoom";
    f(zo + ".HS", z.HS);
    f(zo + ".HAct", z.HAct);
    f(zo + ".VS", z.VS);
    f(zo + ".VAct", z.VAct);
    f(zo + ".HRang", z.HRang);
    f(zo + ".VRang", z.VRang);
    f(zo + ".OnOff", z.OnOff);
    const P ch = at + ".Chroma";
    f(ch + ".MinR", c.MinR);
    f(ch + ".MaxR", c.MaxR);
    f(ch + ".MinG", c.MinG);
    f(ch + ".MaxG", c.MaxG);
    f(ch + ".MinB", c.MinB);
    f(ch + ".MaxB", c.MaxB);
    f(ch + ".OnOff", c.OnOff);
    f(ch + ".Mode", c.Mode);
    const P pi = at + ".Picture";
    f(pi + ".Brightness", p.Brightness);
    f(pi + ".Contrast", p.Contrast);
    f(pi + ".Saturation", p.Saturation);
    f(pi + ".ColorTempMode", p.ColorTempMode);
    f(pi + ".ColorTempR", p.ColorTempR);
    f(pi + ".ColorTempG", p.ColorTempG);
    f(pi + ".ColorTempB", p.ColorTempB);
}

// Calls f(name, field) for every number and string of the record; `D` is
// MachineData or const MachineData, the name is a Path or a NoPath.
template <class P = Path, class D, class F> void ForEachField(D &d, F &&f)
{
    f(P("SystemWork"), d.SystemWork);
    f(P("BrightLevel"), d.BrightLevel);
    f(P("GammaMode"), d.GammaMode);
    f(P("GammaValue"), d.GammaValue);
    f(P("GenLock"), d.GenLock);
    f(P("Freeze"), d.Freeze);
    f(P("AutoBackup"), d.AutoBackup);

    auto &out = d.M_OutputData;
    for (int n = 0; n < kOutputWindowCount; ++n) {
        auto &w = out.M_OPDisplayCfg[n];
        const P at = P("M_OutputData.M_OPDisplayCfg") + Idx(n);
        f(at + ".OnOff", w.OnOff);
        f(at + ".Id", w.Id);
        f(at + ".HS", w.HS);
        f(at + ".VS", w.VS);
        f(at + ".HAct", w.HAct);
        f(at + ".VAct", w.VAct);
        f(at + ".MosaicHS", w.MosaicHS);
        f(at + ".MosaicVS", w.MosaicVS);
        f(at + ".MosaicHAct", w.MosaicHAct);
        f(at + ".MosaicVAct", w.MosaicVAct);
    }
    auto &r = out.ResoCfg;
    f(P("M_OutputData.ResoCfg.ResoId"), r.ResoId);
    f(P("M_OutputData.ResoCfg.HAct"), r.HAct);
    f(P("M_OutputData.ResoCfg.VAct"), r.VAct);
    f(P("M_OutputData.ResoCfg.Fps"), r.Fps);
    f(P("M_OutputData.ResoCfg.HTotal"), r.HTotal);
    f(P("M_OutputData.ResoCfg.HSync"), r.HSync);
    f(P("M_OutputData.ResoCfg.HBp"), r.HBp);
    f(P("M_OutputData.ResoCfg.VTotal"), r.VTotal);
    f(P("M_OutputData.ResoCfg.VSync"), r.VSync);
    f(P("M_OutputData.ResoCfg.VBp"), r.VBp);
    f(P("M_OutputData.OutputMode"), out.OutputMode);
    f(P("M_OutputData.HdmiCfg.ColorSpace"), out.HdmiCfg.ColorSpace);
    f(P("M_OutputData.HdmiCfg.RgbRange"), out.HdmiCfg.RgbRange);
    f(P("M_OutputData.HdmiCfg.ColorDepth"), out.HdmiCfg.ColorDepth);
    f(P("M_OutputData.HdmiCfg.HdrOnOff"), out.HdmiCfg.HdrOnOff);
    f(P("M_OutputData.HdmiCfg.SignalType"), out.HdmiCfg.SignalType);
    f(P("M_OutputData.HdmiCfg.OutputPort"), out.HdmiCfg.OutputPort);

    auto &mo = d.MosaicLayer;
    for (int n = 0; n < kMosaicLayerCount; ++n)
        LayerFields(f, P("MosaicLayer") + Idx(n), mo.Layer[n], mo.Zoom[n], mo.Chroma[n], mo.Picture[n]);
    f(P("MosaicLayer.DurationTime"), mo.DurationTime);
    auto &sw = d.SwitchLayer;
    for (int m = 0; m < kSwitchGroupCount; ++m)
        for (int k = 0; k < kSwitchLayerCount; ++k)
            LayerFields(f, P("SwitchLayer") + Idx(m) + Idx(k), sw.Layer[m][k], sw.Zoom[m][k], sw.Chroma[m][k],
                        sw.Picture[m][k]);
    f(P("SwitchLayer.DurationTime"), sw.DurationTime);
    auto &bk = d.BackupLayer;
    for (int n = 0; n < kBackupLayerCount; ++n)
        LayerFields(f, P("BackupLayer") + Idx(n), bk.Layer[n], bk.Zoom[n], bk.Chroma[n], bk.Picture[n]);
    f(P("BackupLayer.DurationTime"), bk.DurationTime);

    Grid(f, P("PresetValid"), d.PresetValid);

    // One loop covers the per-port parts of four arrays, so in walking order all of port 0's
    // fields, across PortCfg, InputSignal, InputCrop and InputEdid, come before any of port 1's.
    for (int p = 0; p < kPortCount; ++p) {
        const P port = P("PortCfg") + Idx(p);
        f(port + ".PortNum", d.PortCfg[p].PortNum);
        f(port + ".ActId", d.PortCfg[p].ActId);
        Row(f, port + ".ChnlId", d.PortCfg[p].ChnlId);
        Row(f, port + ".InputType", d.PortCfg[p].InputType);
        f(port + ".Name", d.PortCfg[p].Name);

        const P sig = P("InputSignal") + Idx(p);
        Grid(f, sig + ".SigHAct", d.InputSignal[p].SigHAct);
        Grid(f, sig + ".SigVAct", d.InputSignal[p].SigVAct);
        Grid(f, sig + ".SigC", d.InputSignal[p].SigC);
        Grid(f, sig + ".SigD", d.InputSignal[p].SigD);
        Grid(f, sig + ".Interlaced", d.InputSignal[p].Interlaced);

        const P crop = P("InputCrop") + Idx(p);
        Grid(f, crop + ".HS", d.InputCrop[p].HS);
        Grid(f, crop + ".HAct", d.InputCrop[p].HAct);
        Grid(f, crop + ".VS", d.InputCrop[p].VS);
        Grid(f, crop + ".VAct", d.InputCrop[p].VAct);
        Grid(f, crop + ".CropE", d.InputCrop[p].CropE);
        Grid(f, crop + ".CropF", d.InputCrop[p].CropF);
        Grid(f, crop + ".OnOff", d.InputCrop[p].OnOff);

        const P edid = P("InputEdid") + Idx(p);
        Row(f, edid + ".EdidHAct", d.InputEdid[p].EdidHAct);
        Row(f, edid + ".EdidVAct", d.InputEdid[p].EdidVAct);
        Row(f, edid + ".EdidFps", d.InputEdid[p].EdidFps);
        Row(f, edid + ".EdidHBlank", d.InputEdid[p].EdidHBlank);
        Row(f, edid + ".EdidVBlank", d.InputEdid[p].EdidVBlank);
    }
    for (int t = 0; t < kTileCount; ++t) {
        const P tile = P("InputTile") + Idx(t);
        f(tile + ".Enable", d.InputTile[t].Enable);
        Row(f, tile + ".SrcA", d.InputTile[t].SrcA);
        Row(f, tile + ".SrcB", d.InputTile[t].SrcB);
        f(tile + ".Name", d.InputTile[t].Name);
    }
    Row(f, P("StdVoltage"), d.StdVoltage);
    Row(f, P("Voltage"), d.Voltage);
    for (int v = 0; v < kVersionCount; ++v) {
        f(P("Version") + Idx(v) + ".VerA", d.Version[v].VerA);
        f(P("Version") + Idx(v) + ".VerB", d.Version[v].VerB);
        f(P("Version") + Idx(v) + ".Text", d.Version[v].Text);
    }
    f(P("Version3"), d.Version3);
    f(P("LogoCfg.Index"), d.LogoCfg.Index);
    f(P("LogoCfg.Mode"), d.LogoCfg.Mode);
    f(P("LogoCfg.ByteA"), d.LogoCfg.ByteA);
    f(P("LogoCfg.ByteB"), d.LogoCfg.ByteB);
    f(P("LogoCfg.PosX"), d.LogoCfg.PosX);
    f(P("LogoCfg.PosY"), d.LogoCfg.PosY);
    f(P("LogoCfg.Width"), d.LogoCfg.Width);
    f(P("LogoCfg.Height"), d.LogoCfg.Height);
    for (int j = 0; j < kTaskCount; ++j) {
        const P task = P("Task") + Idx(j);
        auto &t = d.Task[j];
        f(task + ".Id", t.Id);
        f(task + ".Year", t.Year);
        f(task + ".Month", t.Month);
        f(task + ".Day", t.Day);
        f(task + ".Hour", t.Hour);
        f(task + ".Min", t.Min);
        f(task + ".Sec", t.Sec);
        f(task + ".TaskOption", t.TaskOption);
        f(task + ".TaskPried", t.TaskPried);
        f(task + ".TaskByte10", t.TaskByte10);
        f(task + ".TaskPresetId", t.TaskPresetId);
    }
    f(P("TaskStatus"), d.TaskStatus);
    f(P("BoardFlag"), d.BoardFlag);
    Grid(f, P("PresetName"), d.PresetName);
}

using Snapshot = QMap<QString, QString>;

// Strings go in as they are and numbers as QString::number text; the map orders by name, so two
// snapshots can be compared key by key whatever the walking order.
inline Snapshot Take(const MachineData &d)
{
    Snapshot s;
    ForEachField(d, [&s](const QString &name, const auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString>)
            s.insert(name, field);
        else
            s.insert(name, QString::number(field));
    });
    return s;
}

// A record's values in walking order, without names: cheap enough to compare
// records many times over. FieldNames() gives the names in the same order.
struct Value {
    // A number field leaves text empty and a string field leaves number 0, so equality compares
    // the one part that was set.
    qint64 number = 0;
    QString text;
    bool operator==(const Value &other) const { return number == other.number && text == other.text; }
    bool operator!=(const Value &other) const { return !(*this == other); }
};

inline std::vector<Value> Values(const MachineData &d)
{
    std::vector<Value> values;
    // A capacity hint only; the vector grows if the walk yields more fields.
    values.reserve(2048);
    // NoPath keeps this walk free of string building for every field's name.
    ForEachField<NoPath>(d, [&values](const NoPath &, const auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString>)
            values.push_back({0, field});
        else
            values.push_back({qint64(field), QString()});
    });
    return values;
}

inline const QStringList &FieldNames()
{
    // Built once, on first use, from a default record: the names depend only on the record's
    // layout, not on its values.
    static const QStringList names = [] {
        QStringList list;
        const MachineData d;
        ForEachField(d, [&list](const QString &name, const auto &) { list << name; });
        return list;
    }();
    return names;
}

// Fields that a project file never carries, and the port fields a load keeps.
inline bool IsCarried(const QString &name)
{
    // The alternatives without a trailing $ match by prefix, so "Version" also covers
    // "Version[0].VerA" and "Version3", and "PortCfg[0].ChnlId" covers every
    // "PortCfg[0].ChnlId[i]"; the Layer alternative has no leading ^ and so applies under the
    // mosaic, switch and backup groups alike.
    static const QRegularExpression notCarried(
        QStringLiteral("^(AutoBackup|PresetValid|InputSignal|InputEdid|StdVoltage|Voltage|Version|LogoCfg|"
                       "TaskStatus|BoardFlag)"
                       "|^InputTile\\[\\d\\]\\.(Enable|SrcA|SrcB)"
                       "|\\.Layer\\.(LogoWidth|LogoHeight)$"
                       "|^M_OutputData\\.HdmiCfg\\.(HdrOnOff|SignalType|OutputPort)$"
                       "|^InputCrop\\[\\d\\]\\.(CropE|CropF)"
                       "|^Task\\[\\d+\\]\\.(Id|TaskByte10)$"
                       "|^PortCfg\\[\\d\\]\\.(PortNum|ActId|ChnlId|InputType)"));
    return !notCarried.match(name).hasMatch();
}

// Fields that a load stores as 0 or 1 whatever number the file holds.
inline bool IsFlag(const QString &name)
{
    // Zoom.OnOff under any layer group, and every cell of an input crop's OnOff grid, such as
    // "InputCrop[2].OnOff[0][1]".
    static const QRegularExpression flag(QStringLiteral("\\.Zoom\\.OnOff$|^InputCrop\\[\\d\\]\\.OnOff"));
    return flag.match(name).hasMatch();
}

// "InputCrop[3].HS[0][0]" gives 3; any name outside InputCrop gives -1.
inline int PortOf(const QString &name)
{
    static const QRegularExpression crop(QStringLiteral("^InputCrop\\[(\\d)\\]"));
    const auto m = crop.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Gives every field a value that differs from the one the same call with
// another `seed` gives, and from its neighbours. Numbers use the whole width
// of their field, signed fields go negative and unsigned 32-bit fields go past
// 2^31; strings carry characters that XML must escape.
inline void FillDistinct(MachineData &d, int seed)
{
    // Counts from 1 across all fields in walking order, so neighbouring fields get different
    // inputs.
    int index = 0;
    ForEachField(d, [&](const QString &name, auto &field) {
        using T = std::decay_t<decltype(field)>;
        ++index;
        if constexpr (std::is_same_v<T, QString>) {
            // The name makes each string differ from every other field's; with seed 2 the 57th
            // field "PortCfg[0].Name" becomes PortCfg[0].Name <2> & "57".
            field = QStringLiteral("%1 <%2> & \"%3\"").arg(name).arg(seed).arg(index);
        } else if constexpr (std::is_signed_v<T>) {
            const qint64 span = qint64(std::numeric_limits<T>::max()) - 2;
            // The result lies between -1 and -(max - 2); for a qint8 field, span is 125, and index
            // 1 with seed 0 gives 7919 % 125 = 44, so -45.
            field = static_cast<T>(-1 - (qint64(index) * 7919 + qint64(seed) * 104729) % span);
        } else if constexpr (sizeof(T) == 4) {
            // Arithmetic wraps modulo 2^32 and starts from 2^31; index 1 with seed 0 gives
            // 0x80010001.
            field = static_cast<T>(0x80000000u + quint32(index) * 65537u + quint32(seed) * 7919u);
        } else {
            const quint64 span = quint64(std::numeric_limits<T>::max()) - 1;
            // The result lies between 1 and max - 1, so it is never 0; for a quint8 field, index 2
            // with seed 1 gives 1 + 127 % 254 = 128.
            field = static_cast<T>(1 + (quint64(index) * 13 + quint64(seed) * 101) % span);
        }
    });
}

// The values a processor takes for the record's 32-bit signed fields, which
// travel as one byte each (see RecordRanges.h): `n` brought into them.
inline qint32 SignedInRange(const QString &name, int n)
{
    // n must not be negative, since n % 3 indexes this array; n = 5 gives modes[2], which is 4.
    static const qint32 modes[] = {0, 2, 4};
    if (name.endsWith(QLatin1String("SystemWork")))
        return modes[n % 3];
    if (name.endsWith(QLatin1String("GenLock")))
        return n % 3;
    if (name.endsWith(QLatin1String("Rotation")))
        return n % 8;
    if (name.endsWith(QLatin1String("OutputMode")))
        return n % 2;
    // Any other field is brought into 0..255; n = 300 gives 44.
    return n % 256;
}

// FillDistinct, with the switches that a load keeps to 0 and 1 already so and
// the signed fields within the values a load accepts: a record that a save
// and a load bring back unchanged.
inline void FillLoadable(MachineData &d, int seed)
{
    // Starts from distinct values, so strings and unsigned fields keep FillDistinct's values; the
    // walk below overwrites only flags and signed fields.
    FillDistinct(d, seed);
    int index = 0;
    int signedIndex = 0;
    // index counts only flags and signedIndex only the other signed fields, so with seed 0 the
    // flags alternate 1, 0, 1 in walking order and the first signed field gets SignedInRange(name,
    // 7).
    ForEachField(d, [&index, &signedIndex, seed](const QString &name, auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_integral_v<T>) {
            // The flag test comes first, so a signed flag gets 0 or 1 rather than a value from
            // SignedInRange; strings are left alone because they are not integral.
            if (IsFlag(name))
                field = (++index + seed) % 2;
            else if constexpr (std::is_signed_v<T>)
                field = SignedInRange(name, ++signedIndex * 7 + seed);
        }
    });
}

} // namespace project_fields
