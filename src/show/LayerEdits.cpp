/*
 * Builds the layer panel's steps and acts on top of EditPath. Decide* functions read the record
 * and return a LayerDecision (an outcome, an untranslated reason and a list of LayerEdits) without
 * changing anything. ApplyLayerEdits turns such a list into one step whose redo and undo write
 * fields into the layer of the captured working mode and send one frame per sub-command, with a
 * guard that asks the mode and resource rules again on each replay. Change* functions wrap single
 * fields through EditPath::Change with per-item merge keys. Takes and fades are acts, and
 * TakeSequencer, one per EditPath, times the take's follow-up frames with single-shot timers.
 */
#include "LayerEdits.h"

#include "Core.h"
#include "KeyboardState.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zq {

using namespace layers;

namespace {

// The panel's texts keep the panel's translation context.
QString PanelTr(const char *text)
{
    // The context must match the one given to QT_TRANSLATE_NOOP below, or the marked texts are
    // never found.
    return QCoreApplication::translate("LayerSettingDlg", text);
}

// QT_TRANSLATE_NOOP only marks the text for extraction; PanelTr translates it when it is shown.
const char *const kTextInputRefused =
    QT_TRANSLATE_NOOP("LayerSettingDlg", "Layer Input Srouce Settings Cannot Be Applied.");
const char *const kTextWindows =
    QT_TRANSLATE_NOOP("LayerSettingDlg", "Layer Can't Be Applied To Output Windows");

// Writes `set` into the record of working mode `mode` and sends its frames.
SendResult WriteLayers(Core &core, int mode, const QVector<LayerEdit> &set, const LayerAnnouncer &announce)
{
    // Both folds each frame's result into one, starting from Queued.
    SendResult result = SendResult::Queued;
    for (const LayerEdit &e : set) {
        LayerCfg *l = LayerAt(core.Data(), mode, e.idx);
        // A missing layer stops with Refused; edits earlier in the set have already been written
        // and sent.
        if (!l)
            return SendResult::Refused;
        // recordOnly fields are copied without a frame. Each sub in subs is copied, then sent as
        // its own frame built from the updated layer.
        for (LayerSetSubCommand sub : e.recordOnly)
            CopyLayerFields(*l, e.after, sub);
        for (LayerSetSubCommand sub : e.subs) {
            CopyLayerFields(*l, e.after, sub);
            result = Both(result, SendLayerSet(core, sub, e.idx, *l));
        }
    }
    // The announcer is called only when the written mode is the record's mode now, so a replay
    // into another mode's layers announces nothing.
    if (announce && core.Data().SystemWork == mode) {
        for (const LayerEdit &e : set)
            announce(e.idx, e.announce);
    }
    return result;
}

} // namespace

bool ApplyLayerEdits(EditPath &edits, const QString &text, const QVector<LayerEdit> &set,
                     const LayerAnnouncer &announce, int mergeKey)
{
    Core &core = edits.GetCore();
    const MachineData &data = core.Data();
    // Read once: the guard and both closures keep this mode.
    const int mode = data.SystemWork;
    QVector<LayerEdit> befores;
    bool changed = false;
    for (const LayerEdit &e : set) {
        const LayerCfg *now = LayerAt(data, mode, e.idx);
        if (!now)
            return false;
        LayerEdit before = e;
        // `before` keeps the edit's idx, sub-command lists and announce flags, with the layer as
        // it is now, so undo sends the same frames carrying the old values.
        before.after = *now;
        befores << before;
        for (LayerSetSubCommand sub : e.subs + e.recordOnly)
            changed = changed || !SameLayerFields(*now, e.after, sub);
    }

    auto apply = [&core, mode, announce](const QVector<LayerEdit> &edit) {
        return WriteLayers(core, mode, edit, announce);
    };
    if (!changed) {
        // Nothing to undo: the frames go out again as they are.
        return Sent(edits.Act(text, [apply, set] { return apply(set); }));
    }
    // Undo and redo replay into the record as it is then: the working mode
    // and the resource rules are asked again, for the state the replay would
    // write (the step's record before it when it is done, after it otherwise).
    auto done = std::make_shared<bool>(true);
    StepGuard rules = [befores, set, done](const MachineData &record) {
        QVector<LayerWrite> writes;
        // done starts true because the step is done when it is made, so the next replay is an undo
        // and must check the before states. Redo and undo flip it as they run.
        for (const LayerEdit &e : *done ? befores : set)
            writes << LayerWrite{e.idx, e.after, e.subs + e.recordOnly};
        switch (LayerReplayRefusal(record, writes)) {
        case ReplayRefusal::Resources:
            return PanelTr(kTextInputRefused);
        case ReplayRefusal::Windows:
            return PanelTr(kTextWindows);
        case ReplayRefusal::None:
            break;
        }
        return QString();
    };
    return edits.Do(
        text,
        [apply, set, done] {
            *done = true;
            return apply(set);
        },
        [apply, befores, done] {
            *done = false;
            return apply(befores);
        },
        mergeKey, EditPath::AllOf(EditPath::InWorkingMode(mode), std::move(rules)));
}

namespace {

// The decision has no edits; reason stays an untranslated literal until LayerDecisionText.
LayerDecision Refusal(LayerDecision::Outcome outcome, const char *reason = nullptr)
{
    LayerDecision d;
    d.outcome = outcome;
    d.reason = reason;
    return d;
}

// Layer `idx` moved just below the outputs instead of where it was asked to go.
LayerDecision ParkedAt(const MachineData &data, int idx, LayerCfg layer, QVector<LayerSetSubCommand> subs,
                       unsigned announce)
{
    // Park moves the layer relative to the outputs' bounding rect. LAYERSET_GEOMETRY is put first
    // so the move is among the frames sent.
    Park(layer, OutputsBoundingRect(data));
    if (!subs.contains(LAYERSET_GEOMETRY))
        subs.prepend(LAYERSET_GEOMETRY);
    // Parked still applies, since ApplyLayerDecision accepts it, and it carries the reason to
    // show.
    LayerDecision d = Refusal(LayerDecision::Parked, kTextWindows);
    d.edits = {LayerEdit{idx, layer, subs, announce | AnnouncePos}};
    return d;
}

} // namespace

LayerDecision DecideLayerOn(const MachineData &data, int idx, bool on, bool checkWindows)
{
    const LayerCfg *l = LayerOf(data, idx);
    if (!l)
        return Refusal(LayerDecision::NoLayer);
    const int mode = data.SystemWork;
    // Switching off, or any switch in backup mode, skips both checks.
    if (on && mode != WORKMODE_BACKUP) {
        if (!CanSwitchOn(data, idx))
            return Refusal(LayerDecision::Refused, kTextInputRefused);
        // The layer is parked with its OnOff unchanged, because only LAYERSET_GEOMETRY is in its
        // subs: it moves but stays off.
        if (checkWindows && mode == WORKMODE_MOSAIC && WindowLimitExceeded(data, idx, ShownLayerRect(*l)))
            return ParkedAt(data, idx, *l, {LAYERSET_GEOMETRY}, 0);
    }
    LayerCfg after = *l;
    after.OnOff = on ? 1 : 0;
    LayerDecision d;
    d.edits = {LayerEdit{idx, after, {LAYERSET_ONOFF}, AnnounceOnOff}};
    return d;
}

LayerDecision DecideLayerInput(const MachineData &data, int idx, int gid, int area)
{
    const LayerCfg *l = LayerOf(data, idx);
    if (!l)
        return Refusal(LayerDecision::NoLayer);
    // gid covers the inputs and the tiles above kTileInputBase; area must be a row.
    if (gid < 0 || gid >= kTileInputBase + kTileCount || area < 0 || area >= kRowCount)
        return Refusal(LayerDecision::Refused, kTextInputRefused);
    LayerCfg after = *l;
    SetLayerInput(after, gid, area);
    // Same source already: Unchanged, and ApplyLayerDecision refuses it without a step.
    if (SameLayerFields(*l, after, LAYERSET_SOURCE))
        return Refusal(LayerDecision::Unchanged);
    const int mode = data.SystemWork;
    if (mode != WORKMODE_BACKUP) {
        // The rule is asked of the record as the new input would leave it.
        auto probe = std::make_unique<MachineData>(data);
        *LayerOf(*probe, idx) = after;
        if (!CanSwitchOn(*probe, idx))
            return Refusal(LayerDecision::Refused, kTextInputRefused);
    }
    QVector<LayerSetSubCommand> subs{LAYERSET_SOURCE};
    unsigned announce = AnnounceInput;
    if (l->LogoOnOff) {
        // A new input takes the logo off, as the LOGO button does.
        after.LogoOnOff = 0;
        subs << LAYERSET_LOGO;
        announce |= AnnounceLogo | AnnouncePos;
        // The window check uses LayerRect, since the logo is being switched off. A parked layer
        // keeps the new input and the logo-off frames.
        if (mode == WORKMODE_MOSAIC && WindowLimitExceeded(data, idx, LayerRect(after)))
            return ParkedAt(data, idx, after, subs, announce);
    }
    LayerDecision d;
    d.edits = {LayerEdit{idx, after, subs, announce}};
    return d;
}

LayerDecision DecideLayerGeometry(const MachineData &data, int idx, const QRect &rect)
{
    const LayerCfg *l = LayerOf(data, idx);
    if (!l)
        return Refusal(LayerDecision::NoLayer);
    const bool logo = l->LogoOnOff != 0;
    // Negative coordinates are floored to 0. A layer with a logo keeps its size and only moves.
    auto place = [&rect](LayerCfg &c) {
        c.HS = quint32(std::max(0, rect.left()));
        c.VS = quint32(std::max(0, rect.top()));
        if (!c.LogoOnOff) {
            c.HAct = quint32(std::max(0, rect.width()));
            c.VAct = quint32(std::max(0, rect.height()));
        }
    };
    LayerCfg after = *l;
    place(after);
    LayerDecision d;
    d.edits = {LayerEdit{idx, after, {LAYERSET_GEOMETRY}, AnnouncePos}};
    switch (data.SystemWork) {
    case WORKMODE_MOSAIC:
        // Parked from the layer as it was, so the requested rect is dropped.
        if (WindowLimitExceeded(data, idx, logo ? ShownLayerRect(after) : LayerRect(after)))
            return ParkedAt(data, idx, *l, {LAYERSET_GEOMETRY}, 0);
        break;
    case WORKMODE_BACKUP: {
        // The backup layer follows the main one on the processor by itself.
        const int partner = data.BackupLayer.Layer[1].BMain == 1 ? 1 : 0;
        if (partner != idx) {
            LayerCfg follow = data.BackupLayer.Layer[partner];
            place(follow);
            d.edits << LayerEdit{partner, follow, {}, AnnouncePos, {LAYERSET_GEOMETRY}};
        }
        break;
    }
    default:
        break;
    }
    return d;
}

SendResult ApplyLayerDecision(EditPath &edits, const QString &text, const LayerDecision &decision,
                              const LayerAnnouncer &announce)
{
    // NoLayer, Refused and Unchanged all end here as Refused, without a step.
    if (decision.outcome != LayerDecision::Apply && decision.outcome != LayerDecision::Parked)
        return SendResult::Refused;
    return ApplyLayerEdits(edits, text, decision.edits, announce) ? SendResult::Queued : SendResult::Refused;
}

QString LayerDecisionText(const LayerDecision &decision)
{
    return decision.reason ? PanelTr(decision.reason) : QString();
}

// Parented to the EditPath, so Of finds it as a child and it is destroyed with it.
TakeSequencer::TakeSequencer(EditPath &edits) : QObject(&edits), edits_(edits)
{
}

TakeSequencer &TakeSequencer::Of(EditPath &edits)
{
    // Direct children only; the first call creates the single sequencer.
    if (auto *existing = edits.findChild<TakeSequencer *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TakeSequencer(edits);
}

SendResult TakeSequencer::Take(const QString &text, bool cut)
{
    // While follow-up frames are pending, the new take becomes a refused act.
    if (pending_)
        return RefuseTake(edits_, text);
    // The order is fixed at the press: later frames use this mode, duration, processor and group
    // even if the record changes.
    const TakeOrder order = TakeOrderNow(edits_.GetCore(), cut);
    auto sent = [this, order]() {
        // A single take without cut needs no follow-up, and pending_ stays false.
        if (!order.multi && !order.cut)
            return;
        pending_ = true;
        // The sequencer is the timer's context, so the follow-up is dropped if it is destroyed
        // first.
        QTimer::singleShot(kFollowUpMs, this, [this, order] {
            if (order.multi)
                ActTakeSecondFrame(edits_, PanelTr(QT_TRANSLATE_NOOP("LayerSettingDlg", "Take")), order);
            if (!order.cut) {
                pending_ = false;
                return;
            }
            // The fade time comes back once the take has begun, after its last frame.
            auto restore = [this, order] {
                pending_ = false;
                ActRestoreTakeTime(edits_, order);
            };
            // In a multi-take the fade time comes back one more delay later, after the second
            // frame.
            if (order.multi)
                QTimer::singleShot(kFollowUpMs, this, restore);
            else
                restore();
        });
    };
    // `sent` is handed to Act as its callback, so the timing starts only from ActTake's act.
    return ActTake(edits_, text, order, sent);
}

bool ChangeLayerAlpha(EditPath &edits, const QString &text, int idx, int alpha,
                      const LayerAnnouncer &announce)
{
    const LayerCfg *l = LayerOf(edits.GetCore().Data(), idx);
    if (!l)
        return false;
    LayerCfg after = *l;
    // Clamped to 0..kAlphaMax. The merge key is per layer, so alpha steps of different layers stay
    // apart.
    after.Alpha = quint8(std::clamp(alpha, 0, kAlphaMax));
    return ApplyLayerEdits(edits, text, {LayerEdit{idx, after, {LAYERSET_ALPHA}, 0}}, announce,
                           MergeKeyOf(MergeKey::LayerAlpha, idx));
}

bool ChangeFadeDuration(EditPath &edits, const QString &text, int duration)
{
    MachineData &data = edits.GetCore().Data();
    const int mode = data.SystemWork;
    // A mode without a fade duration field builds no step.
    if (!DurationOf(data))
        return false;
    // The field is looked up again for the captured mode each time, not held as a pointer.
    std::function<quint8 &(MachineData &)> field = [mode](MachineData &d) -> quint8 & {
        return *DurationAt(d, mode);
    };
    std::function<SendResult(Core &, const MachineData &)> send = [mode, field](Core &core,
                                                                                const MachineData &) {
        return SendTakeTime(core, mode, field(core.Data()));
    };
    // Duration is clamped to 0..3 with one merge key per mode, and guarded to the mode it was set
    // in.
    return edits.Change(text, field, quint8(std::clamp(duration, 0, 3)), send,
                        MergeKeyOf(MergeKey::FadeDuration, mode), EditPath::InWorkingMode(mode));
}

bool ChangeAutoBackup(EditPath &edits, const QString &text, bool on)
{
    std::function<quint8 &(MachineData &)> field = [](MachineData &d) -> quint8 & { return d.AutoBackup; };
    std::function<SendResult(Core &, const MachineData &)> send = [](Core &core, const MachineData &d) {
        return SendAutoBackup(core, d.AutoBackup != 0);
    };
    // Guarded by the working mode at the time of the change.
    return edits.Change(text, field, quint8(on ? 1 : 0), send, EditPath::kNoMerge,
                        EditPath::InWorkingMode(edits.GetCore().Data().SystemWork));
}

SendResult ActLayersFollowOutputs(EditPath &edits, const QString &text, const QVector<LayerEdit> &set,
                                  const LayerAnnouncer &announce)
{
    Core &core = edits.GetCore();
    const int mode = core.Data().SystemWork;
    // The frames carry e.after directly, not the record. The second callback then copies the
    // fields into the record and announces each edit whatever the mode.
    return edits.Act(
        text,
        [&core, set] {
            SendResult result = SendResult::Queued;
            for (const LayerEdit &e : set) {
                for (LayerSetSubCommand sub : e.subs)
                    result = Both(result, SendLayerSet(core, sub, e.idx, e.after));
            }
            return result;
        },
        [&core, set, mode, announce] {
            for (const LayerEdit &e : set) {
                LayerCfg *l = LayerAt(core.Data(), mode, e.idx);
                if (!l)
                    continue;
                for (LayerSetSubCommand sub : e.subs + e.recordOnly)
                    CopyLayerFields(*l, e.after, sub);
                if (announce)
                    announce(e.idx, e.announce);
            }
        });
}

TakeOrder TakeOrderNow(Core &core, bool cut)
{
    TakeOrder order;
    const MachineData &data = core.Data();
    order.cut = cut;
    order.mode = data.SystemWork;
    // Captured so the restored fade time goes to the processor that took, not whichever one is
    // current later.
    order.processor = core.CurrentIp();
    const quint8 *setDuration = DurationAt(core.Data(), order.mode);
    order.duration = setDuration ? *setDuration : 0;
    const DestinationGroups &groups = core.Groups();
    // Group only in backup mode with a current group; two frames only when auto backup is off.
    order.group = order.mode == WORKMODE_BACKUP && groups.CurrentGroup() != DestinationGroups::kNoGroup;
    order.multi = order.group && !data.AutoBackup;
    order.members = groups.Group(groups.CurrentGroup());
    return order;
}

SendResult ActTake(EditPath &edits, const QString &text, const TakeOrder &order,
                   const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    auto send = [&]() {
        if (order.cut) {
            // For a cut the fade time is set to 0 first; if that frame fails, no take is sent.
            const SendResult r = SendTakeTime(core, order.mode, 0, order.processor);
            if (!Sent(r))
                return r;
        }
        // A multi-take sends frame 1 here; ActTakeSecondFrame sends frame 2.
        const SendResult r = order.multi ? SendMultiTake(core, 1, order.members) : SendTake(core);
        if (!Sent(r) && order.cut) {
            // No take: the fade time goes back at once.
            ActRestoreTakeTime(edits, order);
        }
        return r;
    };
    return edits.Act(text, send, onSent);
}

SendResult ActTakeSecondFrame(EditPath &edits, const QString &text, const TakeOrder &order)
{
    Core &core = edits.GetCore();
    // A copy of the member list goes into the act, so the order itself need not outlive this call.
    const QVector<quint8> members = order.members;
    return edits.Act(text, [&core, members] { return SendMultiTake(core, 2, members); });
}

SendResult ActRestoreTakeTime(EditPath &edits, const TakeOrder &order)
{
    Core &core = edits.GetCore();
    // The values are copied so the act restores the duration captured at the press to that
    // processor.
    const int mode = order.mode, duration = order.duration;
    const QString processor = order.processor;
    return edits.Act(
        PanelTr(QT_TRANSLATE_NOOP("LayerSettingDlg", "Fade Duration")),
        [&core, mode, duration, processor] { return SendTakeTime(core, mode, duration, processor); });
}

SendResult RefuseTake(EditPath &edits, const QString &text)
{
    return edits.Act(text, [] { return SendResult::Refused; });
}

SendResult ActGroupTake(EditPath &edits, const QString &text, const QStringList &members)
{
    Core &core = edits.GetCore();
    return edits.Act(text, [&core, members] { return SendGroupTake(core, members); });
}

SendResult ActLayerFade(EditPath &edits, const QString &text, int idx, bool fadeIn,
                        const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    // The bytes are built now, with the fade duration the record holds at the press.
    const QByteArray bytes = FadeBytes(idx, fadeIn, core.Data().MosaicLayer.DurationTime);
    return edits.Act(
        text, [&core, bytes] { return SendLayerRawBytes(core, bytes); },
        [&core, idx, fadeIn, onSent] {
            if (LayerCfg *l = LayerAt(core.Data(), WORKMODE_MOSAIC, idx))
                l->Alpha = fadeIn ? kAlphaOpaque : 0;
            if (onSent)
                onSent();
        });
}

SendResult ActGroupFade(EditPath &edits, const QString &text, unsigned chosen, bool fadeIn,
                        const std::function<void()> &onSent)
{
    Core &core = edits.GetCore();
    const QByteArray bytes = GroupFadeBytes(chosen, fadeIn, core.Data().MosaicLayer.DurationTime);
    // The layers' transparency is what the fade leaves them with, once it is on its way.
    return edits.Act(
        text, [&core, bytes] { return SendLayerRawBytes(core, bytes); },
        [&core, chosen, fadeIn, onSent] {
            for (int k = 0; k < kMosaicLayerCount; ++k) {
                // chosen is a bit mask over the mosaic layers, bit k for layer k: 0b101 fades
                // layers 0 and 2.
                if (chosen & (1u << k))
                    core.Data().MosaicLayer.Layer[k].Alpha = fadeIn ? kAlphaOpaque : 0;
            }
            if (onSent)
                onSent();
        });
}

SendResult ActFreeze(EditPath &edits, const QString &text, bool frozen)
{
    Core &core = edits.GetCore();
    // The freeze key state is set only in the callback after the send.
    return edits.Act(
        text, [&core] { return SendFreeze(core); }, [&core, frozen] { SetFreezeKey(core, frozen, false); });
}

bool ChangeChroma(EditPath &edits, const QString &text, int idx, const ChromaCfg &after, int mergeKey)
{
    MachineData &data = edits.GetCore().Data();
    const int mode = data.SystemWork;
    if (!ChromaAt(data, mode, idx))
        return false;
    // The parameter group is read at build time and used by every replay's send.
    const int group = ParamGroup(data, idx);
    std::function<ChromaCfg &(MachineData &)> field = [mode, idx](MachineData &d) -> ChromaCfg & {
        return *ChromaAt(d, mode, idx);
    };
    std::function<SendResult(Core &, const MachineData &)> send = [mode, group, idx](Core &core,
                                                                                     const MachineData &d) {
        return SendLayerChroma(core, mode, group, idx, *ChromaAt(d, mode, idx));
    };
    return edits.Change(text, field, after, send, mergeKey, EditPath::InWorkingMode(mode));
}

bool ChangeChromaByte(EditPath &edits, const QString &text, int idx, int byte, int value)
{
    const ChromaCfg *c = ChromaOf(edits.GetCore().Data(), idx);
    if (!c)
        return false;
    ChromaCfg after = *c;
    quint8 *target = ChromaByte(after, byte);
    if (!target)
        return false;
    *target = quint8(std::clamp(value, 0, 255));
    // One merge key per layer and byte: layer 2, byte 3 gives 19.
    return ChangeChroma(edits, text, idx, after, MergeKeyOf(MergeKey::ChromaByte, idx * 8 + byte));
}

bool ChangeZoom(EditPath &edits, const QString &text, int idx, const ZoomCfg &wanted)
{
    // No frame carries a window larger than its range.
    const ZoomCfg after = ZoomWithinRange(wanted);
    // The range-limited zoom is what gets recorded and sent.
    MachineData &data = edits.GetCore().Data();
    const int mode = data.SystemWork;
    if (!ZoomAt(data, mode, idx))
        return false;
    const int group = ParamGroup(data, idx);
    std::function<ZoomCfg &(MachineData &)> field = [mode, idx](MachineData &d) -> ZoomCfg & {
        return *ZoomAt(d, mode, idx);
    };
    std::function<SendResult(Core &, const MachineData &)> send = [mode, group, idx](Core &core,
                                                                                     const MachineData &d) {
        return SendLayerZoom(core, mode, group, idx, *ZoomAt(d, mode, idx));
    };
    return edits.Change(text, field, after, send, EditPath::kNoMerge, EditPath::InWorkingMode(mode));
}

bool MatchZoomToLayerInput(EditPath &edits, const QString &text, int idx)
{
    const MachineData &data = edits.GetCore().Data();
    const ZoomCfg *z = ZoomAt(data, data.SystemWork, idx);
    const LayerCfg *l = LayerOf(data, idx);
    if (!z || !l)
        return false;
    const QSize input = LayerInputSize(data, *l);
    // No signal: a refused act tells the operator and no step is made.
    if (input.isEmpty()) {
        // No signal to match: the operator is told nothing was sent.
        edits.Act(text, [] { return SendResult::Refused; });
        return false;
    }
    // The matched zoom goes through ChangeZoom, so ZoomWithinRange is applied to it too.
    return ChangeZoom(edits, text, idx, MatchZoomToInput(*z, input));
}

bool RecordLayerGroupChoice(EditPath &edits, const QString &text, bool after, std::function<void(bool)> show)
{
    auto set = [show](bool checked) {
        if (show)
            show(checked);
        return SendResult::Queued;
    };
    // Undo shows the opposite state, `!after`; nothing is sent either way.
    return edits.Do(
        text, [set, after] { return set(after); }, [set, after] { return set(!after); });
}

} // namespace zq
