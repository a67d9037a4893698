/*
 * Builds a JSON object from MachineData through one ToJson overload per record type. Generic
 * helpers compose those overloads over one- and two-dimensional C arrays. Array turns numeric
 * arrays into arrays of integers, and Each maps an array of records through a converter. Both
 * recurse once for a second dimension. The file only writes JSON and holds no reader.
 */
#include "MachineDataJson.h"

#include <QJsonArray>

namespace {

// Each element is widened to qint64 so every integer type picks the same QJsonValue constructor
// and a quint32 above 2^31 keeps its value.
template <typename T, std::size_t N> QJsonArray Array(const T (&values)[N])
{
    QJsonArray out;
    for (const T &v : values)
        out.append(qint64(v));
    return out;
}

// A [R][C] array becomes R nested arrays of C numbers; for example, a [2][3] SigHAct gives
// [[a,b,c],[d,e,f]].
template <typename T, std::size_t R, std::size_t C> QJsonArray Array(const T (&values)[R][C])
{
    QJsonArray out;
    for (const auto &row : values)
        out.append(Array(row));
    return out;
}

// Applies toJson to each record in order. The call sites wrap ToJson in lambdas because an
// overload set cannot be passed as the deduced F.
template <typename T, std::size_t N, typename F> QJsonArray Each(const T (&records)[N], F toJson)
{
    QJsonArray out;
    for (const T &r : records)
        out.append(toJson(r));
    return out;
}

// Two-dimensional records, such as the switcher's [group][layer] arrays, give one inner array per
// group.
template <typename T, std::size_t R, std::size_t C, typename F>
QJsonArray Each(const T (&records)[R][C], F toJson)
{
    QJsonArray out;
    for (const auto &row : records)
        out.append(Each(row, toJson));
    return out;
}

// Fields narrower than int go in through QJsonValue's int constructor; the four unsigned 32-bit
// Mosaic fields are cast to qint64 first.
QJsonObject ToJson(const OutputWindowCfg &w)
{
    return {{"OnOff", w.OnOff},
            {"Id", w.Id},
            {"HS", w.HS},
            {"VS", w.VS},
            {"HAct", w.HAct},
            {"VAct", w.VAct},
            {"MosaicHS", qint64(w.MosaicHS)},
            {"MosaicVS", qint64(w.MosaicVS)},
            {"MosaicHAct", qint64(w.MosaicHAct)},
            {"MosaicVAct", qint64(w.MosaicVAct)}};
}

QJsonObject ToJson(const ResolutionCfg &r)
{
    return {{"ResoId", r.ResoId}, {"HAct", r.HAct},   {"VAct", r.VAct}, {"Fps", r.Fps},
            {"HTotal", r.HTotal}, {"HSync", r.HSync}, {"HBp", r.HBp},   {"VTotal", r.VTotal},
            {"VSync", r.VSync},   {"VBp", r.VBp}};
}

QJsonObject ToJson(const HdmiCfgRecord &h)
{
    return {{"ColorSpace", h.ColorSpace}, {"RgbRange", h.RgbRange},     {"ColorDepth", h.ColorDepth},
            {"HdrOnOff", h.HdrOnOff},     {"SignalType", h.SignalType}, {"OutputPort", h.OutputPort}};
}

QJsonObject ToJson(const OutputData &o)
{
    return {{"M_OPDisplayCfg", Each(o.M_OPDisplayCfg, [](const OutputWindowCfg &w) { return ToJson(w); })},
            {"ResoCfg", ToJson(o.ResoCfg)},
            {"OutputMode", o.OutputMode},
            {"HdmiCfg", ToJson(o.HdmiCfg)}};
}

// The unsigned 32-bit position, size and logo fields are widened to qint64; Rotation is a signed
// 32-bit value and passes as int.
QJsonObject ToJson(const LayerCfg &l)
{
    return {{"OnOff", l.OnOff},
            {"HS", qint64(l.HS)},
            {"VS", qint64(l.VS)},
            {"HAct", qint64(l.HAct)},
            {"VAct", qint64(l.VAct)},
            {"LogoWidth", qint64(l.LogoWidth)},
            {"LogoHeight", qint64(l.LogoHeight)},
            {"GId", l.GId},
            {"AId", l.AId},
            {"Rotation", l.Rotation},
            {"Alpha", l.Alpha},
            {"TileEnable", l.TileEnable},
            {"TId", l.TId},
            {"LogoOnOff", l.LogoOnOff},
            {"BMain", l.BMain}};
}

QJsonObject ToJson(const ZoomCfg &z)
{
    return {{"HS", z.HS},       {"HAct", z.HAct},   {"VS", z.VS},      {"VAct", z.VAct},
            {"HRang", z.HRang}, {"VRang", z.VRang}, {"OnOff", z.OnOff}};
}

QJsonObject ToJson(const ChromaCfg &c)
{
    return {{"MinR", c.MinR}, {"MaxR", c.MaxR}, {"MinG", c.MinG},   {"MaxG", c.MaxG},
            {"MinB", c.MinB}, {"MaxB", c.MaxB}, {"OnOff", c.OnOff}, {"Mode", c.Mode}};
}

QJsonObject ToJson(const PictureCfg &p)
{
    return {{"Brightness", p.Brightness},       {"Contrast", p.Contrast},     {"Saturation", p.Saturation},
            {"ColorTempMode", p.ColorTempMode}, {"ColorTempR", p.ColorTempR}, {"ColorTempG", p.ColorTempG},
            {"ColorTempB", p.ColorTempB}};
}

// The three layer sets share their shape; only the index depth differs.
template <typename Set> QJsonObject LayerSetToJson(const Set &s)
{
    // For the mosaic and backup sets, Each takes its one-dimensional overload; for the switcher's
    // [2][3] arrays it takes the two-dimensional one, which nests the arrays by group.
    return {{"Layer", Each(s.Layer, [](const LayerCfg &l) { return ToJson(l); })},
            {"Zoom", Each(s.Zoom, [](const ZoomCfg &z) { return ToJson(z); })},
            {"Chroma", Each(s.Chroma, [](const ChromaCfg &c) { return ToJson(c); })},
            {"Picture", Each(s.Picture, [](const PictureCfg &p) { return ToJson(p); })},
            {"DurationTime", s.DurationTime}};
}

// Name stays a string, while ChnlId and InputType become three-element number arrays.
QJsonObject ToJson(const PortCfgRecord &p)
{
    return {{"PortNum", p.PortNum},
            {"ActId", p.ActId},
            {"ChnlId", Array(p.ChnlId)},
            {"InputType", Array(p.InputType)},
            {"Name", p.Name}};
}

QJsonObject ToJson(const InputSignalRecord &s)
{
    return {{"SigHAct", Array(s.SigHAct)},
            {"SigVAct", Array(s.SigVAct)},
            {"SigC", Array(s.SigC)},
            {"SigD", Array(s.SigD)},
            {"Interlaced", Array(s.Interlaced)}};
}

QJsonObject ToJson(const InputCropRecord &c)
{
    return {{"HS", Array(c.HS)},      {"HAct", Array(c.HAct)},   {"VS", Array(c.VS)},
            {"VAct", Array(c.VAct)},  {"CropE", Array(c.CropE)}, {"CropF", Array(c.CropF)},
            {"OnOff", Array(c.OnOff)}};
}

QJsonObject ToJson(const InputTileRecord &t)
{
    return {{"Enable", t.Enable}, {"SrcA", Array(t.SrcA)}, {"SrcB", Array(t.SrcB)}, {"Name", t.Name}};
}

QJsonObject ToJson(const InputEdidRecord &e)
{
    return {{"EdidHAct", Array(e.EdidHAct)},
            {"EdidVAct", Array(e.EdidVAct)},
            {"EdidFps", Array(e.EdidFps)},
            {"EdidHBlank", Array(e.EdidHBlank)},
            {"EdidVBlank", Array(e.EdidVBlank)}};
}

QJsonObject ToJson(const VersionRecord &v)
{
    return {{"VerA", v.VerA}, {"VerB", v.VerB}, {"Text", v.Text}};
}

QJsonObject ToJson(const LogoCfgRecord &l)
{
    return {{"Index", l.Index}, {"Mode", l.Mode}, {"ByteA", l.ByteA}, {"ByteB", l.ByteB},
            {"PosX", l.PosX},   {"PosY", l.PosY}, {"Width", l.Width}, {"Height", l.Height}};
}

QJsonObject ToJson(const TaskRecord &t)
{
    return {{"Id", t.Id},
            {"Year", t.Year},
            {"Month", t.Month},
            {"Day", t.Day},
            {"Hour", t.Hour},
            {"Min", t.Min},
            {"Sec", t.Sec},
            {"TaskOption", t.TaskOption},
            {"TaskPried", t.TaskPried},
            {"TaskByte10", t.TaskByte10},
            {"TaskPresetId", t.TaskPresetId}};
}

// PresetName needs its own loop because Array converts through qint64 and cannot take strings; the
// result is 5 arrays of 20 strings.
QJsonArray Strings(const QString (&names)[kPresetModeCount][kPresetCount])
{
    QJsonArray out;
    for (const auto &row : names) {
        QJsonArray r;
        for (const QString &name : row)
            r.append(name);
        out.append(r);
    }
    return out;
}

} // namespace

// The keys match the field names exactly, including the M_ prefixes. All three layer sets are
// written whatever SystemWork says, so the object has the same shape for every mode.
QJsonObject MachineDataToJson(const MachineData &d)
{
    return {{"SystemWork", d.SystemWork},
            {"BrightLevel", d.BrightLevel},
            {"GammaMode", d.GammaMode},
            {"GammaValue", d.GammaValue},
            {"GenLock", d.GenLock},
            {"Freeze", d.Freeze},
            {"AutoBackup", d.AutoBackup},
            {"M_OutputData", ToJson(d.M_OutputData)},
            {"MosaicLayer", LayerSetToJson(d.MosaicLayer)},
            {"SwitchLayer", LayerSetToJson(d.SwitchLayer)},
            {"BackupLayer", LayerSetToJson(d.BackupLayer)},
            {"PresetValid", Array(d.PresetValid)},
            {"PortCfg", Each(d.PortCfg, [](const PortCfgRecord &p) { return ToJson(p); })},
            {"InputSignal", Each(d.InputSignal, [](const InputSignalRecord &s) { return ToJson(s); })},
            {"InputCrop", Each(d.InputCrop, [](const InputCropRecord &c) { return ToJson(c); })},
            {"InputTile", Each(d.InputTile, [](const InputTileRecord &t) { return ToJson(t); })},
            {"InputEdid", Each(d.InputEdid, [](const InputEdidRecord &e) { return ToJson(e); })},
            {"StdVoltage", Array(d.StdVoltage)},
            {"Voltage", Array(d.Voltage)},
            {"Version", Each(d.Version, [](const VersionRecord &v) { return ToJson(v); })},
            {"Version3", d.Version3},
            {"LogoCfg", ToJson(d.LogoCfg)},
            {"Task", Each(d.Task, [](const TaskRecord &t) { return ToJson(t); })},
            {"TaskStatus", d.TaskStatus},
            {"BoardFlag", d.BoardFlag},
            {"PresetName", Strings(d.PresetName)}};
}
