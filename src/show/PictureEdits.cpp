/*
 * Builds the picture page's undo steps: the brightness level, each layer's picture sliders and
 * colour temperature, resets, and gamma. Layer steps find their target through PictureTargetOf,
 * using the working mode captured when the step was made. The target is found once to check it
 * exists and again inside every accessor or writer, so a replay works on the record as it is then.
 * Layer steps carry EditPath::InWorkingMode for that captured mode. Brightness level and gamma
 * steps send the whole settings through SendAllConfig. Resets are Do steps whose do and undo share
 * one writer, given either the reset values or the values captured before.
 */
#include "PictureEdits.h"

#include "Core.h"
#include "PictureRules.h"
#include "SendsInput.h"
#include "TypedSends.h"

#include <vector>

namespace zq {

namespace {

// What a reset writes into a layer's picture.
struct PictureValues {
    // Holds only the fields a reset touches, so a reset's undo restores exactly these and nothing
    // else.
    quint8 brightness, contrast, saturation;
    qint32 mode;
};

PictureValues ValuesOf(const PictureCfg &p)
{
    return {p.Brightness, p.Contrast, p.Saturation, p.ColorTempMode};
}

void Store(PictureCfg &p, const PictureValues &v)
{
    p.Brightness = v.brightness;
    p.Contrast = v.contrast;
    p.Saturation = v.saturation;
    p.ColorTempMode = v.mode;
}

// Brightness, contrast and saturation all take the same reset level; the colour temperature takes
// its default mode.
const PictureValues kResetValues{kPictureResetLevel, kPictureResetLevel, kPictureResetLevel,
                                 kColorTempDefault};

SendResult SendSettings(Core &core, const MachineData &d)
{
    return SendAllConfig(core, d);
}

} // namespace

bool ChangeBrightLevel(EditPath &edits, const QString &text, int level)
{
    // All moves of the level slider within one gesture share one merge key, so they merge into one
    // step.
    return edits.Change<qint32>(
        text, [](MachineData &d) -> qint32 & { return d.BrightLevel; }, qint32(level), SendSettings,
        MergeKeyOf(MergeKey::BrightLevel));
}

bool ChangeLayerPicture(EditPath &edits, const QString &text, int tab, int slider, int value)
{
    MachineData &data = edits.GetCore().Data();
    const int mode = data.SystemWork;
    const PictureTarget target = PictureTargetOf(data, tab, mode);
    // A tab with no target record in this mode, or a slider number that PictureField doesn't know,
    // makes no step.
    if (!target.record || !PictureField(*target.record, slider))
        return false;
    return edits.Change<quint8>(
        text,
        [tab, slider, mode](MachineData &d) -> quint8 & {
            // Found again on `d`, so the step writes the record as it stands at each do or undo.
            return *PictureField(*PictureTargetOf(d, tab, mode).record, slider);
        },
        quint8(qint16(value)),
        [tab, mode](Core &core, const MachineData &d) { return SendLayerPicture(core, d, mode, tab); },
        MergeKeyOf(MergeKey::PictureSlider, 10 * tab + slider), EditPath::InWorkingMode(mode));
}

bool ChangeColorTemperature(EditPath &edits, const QString &text, int tab, int preset)
{
    MachineData &data = edits.GetCore().Data();
    const int mode = data.SystemWork;
    if (!PictureTargetOf(data, tab, mode).record)
        return false;
    // Without a merge key, each preset choice is an undo step of its own.
    return edits.Change<qint32>(
        text,
        [tab, mode](MachineData &d) -> qint32 & {
            return PictureTargetOf(d, tab, mode).record->ColorTempMode;
        },
        preset,
        [tab, mode](Core &core, const MachineData &d) { return SendLayerPicture(core, d, mode, tab); },
        EditPath::kNoMerge, EditPath::InWorkingMode(mode));
}

bool ResetLayerPicture(EditPath &edits, const QString &text, int tab)
{
    Core &core = edits.GetCore();
    const int mode = core.Data().SystemWork;
    const PictureCfg *pic = PictureTargetOf(core.Data(), tab, mode).record;
    if (!pic)
        return false;
    // Captured before the reset, so the undo restores this layer's own previous values.
    const PictureValues before = ValuesOf(*pic);
    const auto write = [&core, tab, mode](const PictureValues &v) {
        MachineData &d = core.Data();
        Store(*PictureTargetOf(d, tab, mode).record, v);
        return SendLayerPicture(core, d, mode, tab);
    };
    return edits.Do(
        text, [write] { return write(kResetValues); }, [write, before] { return write(before); },
        EditPath::kNoMerge, EditPath::InWorkingMode(mode));
}

bool ResetAllPictures(EditPath &edits, const QString &text)
{
    Core &core = edits.GetCore();
    const int mode = core.Data().SystemWork;
    // Only tabs with a target in the current mode are reset. `layers` and `before` share indices
    // and are filled in the same order.
    std::vector<int> layers;
    std::vector<PictureValues> before;
    for (int tab = 0; tab < kPictureTabCount; ++tab) {
        if (const PictureCfg *pic = PictureTargetOf(core.Data(), tab, mode).record) {
            layers.push_back(tab);
            before.push_back(ValuesOf(*pic));
        }
    }
    const qint32 levelBefore = core.Data().BrightLevel;
    const auto write = [&core, mode, layers](const std::vector<PictureValues> &values, qint32 level) {
        MachineData &d = core.Data();
        bool all = true;
        for (std::size_t n = 0; n < layers.size(); ++n) {
            Store(*PictureTargetOf(d, layers[n], mode).record, values[n]);
            // The send comes before `&& all`, so every layer is still sent after an earlier send
            // fails.
            all = Sent(SendLayerPicture(core, d, mode, layers[n])) && all;
        }
        d.BrightLevel = level;
        all = Sent(SendAllConfig(core, d)) && all;
        // Queued only when every send went out, Refused as soon as any one did not.
        return all ? SendResult::Queued : SendResult::Refused;
    };
    const std::vector<PictureValues> after(layers.size(), kResetValues);
    return edits.Do(
        text, [write, after] { return write(after, kBrightLevelMax); },
        [write, before, levelBefore] { return write(before, levelBefore); }, EditPath::kNoMerge,
        EditPath::InWorkingMode(mode));
}

bool ChangeGammaMode(EditPath &edits, const QString &text, int gammaMode)
{
    return edits.Change<qint32>(
        text, [](MachineData &d) -> qint32 & { return d.GammaMode; }, qint32(gammaMode), SendSettings);
}

bool ChangeGammaValue(EditPath &edits, const QString &text, quint8 value)
{
    // The gamma slider's moves within one gesture merge under one key.
    return edits.Change<quint8>(
        text, [](MachineData &d) -> quint8 & { return d.GammaValue; }, value, SendSettings,
        MergeKeyOf(MergeKey::Gamma));
}

} // namespace zq
