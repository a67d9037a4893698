#pragma once

// The layer panel's changes and acts: the panel (LayerSettingDlg) and its
// sub-dialogs (zoom, colour keyer, layer group) read their controls and call
// these with the layer and the values chosen. Here the steps and acts are
// built: what each writes into the record, the frames that carry it, the
// guard a replay must pass and the gesture's merge key. What the widgets show
// afterwards stays with them.
//
// Layer steps belong to the working mode they were made in: their guard
// refuses a replay in another mode.

#include "EditPath.h"
#include "LayerRules.h"
#include "MergeKey.h"
#include "SendResult.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zq {

// What a layer edit tells the layout page after writing the record.
enum LayerAnnounce : unsigned {
    AnnouncePos = 1,
    AnnounceOnOff = 2,
    AnnounceLogo = 4,
    AnnounceRotation = 8,
    AnnounceInput = 16,
};

// One layer's part of an edit: its record after the change, the
// sub-commands that carry it, what the page is told, and fields written
// into the record without a frame of their own (a backup layer that
// follows the main one).
struct LayerEdit {
    int idx = 0;
    LayerCfg after;
    QVector<LayerSetSubCommand> subs;
    unsigned announce = 0;
    QVector<LayerSetSubCommand> recordOnly = {};
};

// Told, after an edit or its undo or redo wrote layer `idx` in the working
// mode it was made in, what to announce (LayerAnnounce bits). May be empty.
using LayerAnnouncer = std::function<void(int idx, unsigned what)>;

// Records the layers' changes as one undo step and sends them; a change that
// alters nothing is sent again without a step (the canvas echoes what the
// panel told it). Undo and redo ask the working mode and the resource rules
// again, for the state the replay would write. False when a layer is not in
// the current working mode's set or nothing was queued.
bool ApplyLayerEdits(EditPath &edits, const QString &text, const QVector<LayerEdit> &set,
                     const LayerAnnouncer &announce, int mergeKey = EditPath::kNoMerge);

// An operator's request for a layer, decided by the processor's resource
// rules the same way for every door (the layer panel, the canvas, the API,
// zq770ctl): what goes out, or why nothing does.
struct LayerDecision {
    enum Outcome {
        Apply,     // `edits` carry the request
        Unchanged, // the layer is so already: nothing to send
        Refused,   // a rule refuses it: nothing is written or sent
        Parked,    // the window count would be exceeded: the layer is parked instead (`edits`)
        NoLayer,   // the working mode has no such layer
    };
    Outcome outcome = Apply;
    QVector<LayerEdit> edits;
    // Refused and Parked: the notice's source text, in the layer panel's
    // translation context.
    const char *reason = nullptr;
};
// Switching layer `idx` on or off. `checkWindows`: a switch-on in the mosaic
// mode also asks the window count (the canvas's own toggle does not).
LayerDecision DecideLayerOn(const MachineData &data, int idx, bool on, bool checkWindows = true);
// Giving layer `idx` input `gid` (a port 0-5, or 6 + a tile) and `area`. A
// layer whose input the resource rules refuse keeps the input it has.
LayerDecision DecideLayerInput(const MachineData &data, int idx, int gid, int area);
// Placing layer `idx` at `rect` (a layer with its logo on keeps its size); a
// backup layer that follows the main one follows it.
LayerDecision DecideLayerGeometry(const MachineData &data, int idx, const QRect &rect);
// Sends what `decision` carries (Apply, Parked) as one undo step; the result
// is Refused for the outcomes that send nothing.
SendResult ApplyLayerDecision(EditPath &edits, const QString &text, const LayerDecision &decision,
                              const LayerAnnouncer &announce);
// The decision's notice, translated; empty when it has none.
QString LayerDecisionText(const LayerDecision &decision);

// Layer `idx`'s transparency (0 .. kAlphaMax); one slider pull is one step.
bool ChangeLayerAlpha(EditPath &edits, const QString &text, int idx, int alpha,
                      const LayerAnnouncer &announce);

// The current working mode's fade time (0 .. 3); one slider pull is one step.
// False, sending nothing, in a mode without a fade time.
bool ChangeFadeDuration(EditPath &edits, const QString &text, int duration);

// The automatic backup switch, a step of the working mode it was made in.
bool ChangeAutoBackup(EditPath &edits, const QString &text, bool on);

// The layers follow the outputs' arrangement: an act (the arrangement is
// the step), whose record changes, with the fields in `recordOnly`, once
// every frame was queued.
SendResult ActLayersFollowOutputs(EditPath &edits, const QString &text, const QVector<LayerEdit> &set,
                                  const LayerAnnouncer &announce);

// Everything a take's later frames need, taken at the click: another
// processor or destination group chosen in the pause must not receive them.
struct TakeOrder {
    bool cut = false;   // without fading: the fade time goes to 0, and back after
    int mode = 0;       // the working mode at the click
    int duration = 0;   // the mode's fade time at the click
    QString processor;  // the current processor at the click
    bool group = false; // a destination group is chosen (backup mode)
    bool multi = false; // the group takes together, frame 1 now and frame 2 later
    QVector<quint8> members;
};
TakeOrder TakeOrderNow(Core &core, bool cut);

// The take's first frames (the cut's fade time 0, then the take or the
// group's first frame). When the take was not queued, a cut's fade time
// goes back at once. `onSent` runs when it was queued.
SendResult ActTake(EditPath &edits, const QString &text, const TakeOrder &order,
                   const std::function<void()> &onSent);
// The group take's second frame.
SendResult ActTakeSecondFrame(EditPath &edits, const QString &text, const TakeOrder &order);
// The fade time as it was before a cut take, to the processor of the click.
SendResult ActRestoreTakeTime(EditPath &edits, const TakeOrder &order);
// A take asked for while the frames of the one before are still on their way.
SendResult RefuseTake(EditPath &edits, const QString &text);

// The take as every door makes it: one take at a time for each edit path
// (the panel's button, the keyboard, the API and zq770ctl share it). A cut
// take's fade time comes back, and a group take's second frame goes, after
// kFollowUpMs, to the processor or group of the click.
class TakeSequencer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFollowUpMs = 200;
    // The one sequencer of `edits`.
    static TakeSequencer &Of(EditPath &edits);
    // Refused (and SigNotSent) while the frames of the take before are still
    // on their way.
    SendResult Take(const QString &text, bool cut);
    bool Pending() const { return pending_; }

private:
    explicit TakeSequencer(EditPath &edits);
    EditPath &edits_;
    bool pending_ = false;
};

// A take by every processor of `members` (their addresses), the frames
// leaving back to back.
SendResult ActGroupTake(EditPath &edits, const QString &text, const QStringList &members);

// Fades mosaic layer `idx` in or out; its alpha follows once the frame was
// queued, then `onSent` runs.
SendResult ActLayerFade(EditPath &edits, const QString &text, int idx, bool fadeIn,
                        const std::function<void()> &onSent = {});
// Fades the layers in the `chosen` bit set (bit k: layer k) together.
SendResult ActGroupFade(EditPath &edits, const QString &text, unsigned chosen, bool fadeIn,
                        const std::function<void()> &onSent = {});

// Toggles the freeze; `frozen` is the state asked for, which the freeze key
// shows once the frame was queued.
SendResult ActFreeze(EditPath &edits, const QString &text, bool frozen);

// Layer `idx`'s colour keyer, merged with the open gesture when `mergeKey`
// is given.
bool ChangeChroma(EditPath &edits, const QString &text, int idx, const ChromaCfg &after,
                  int mergeKey = EditPath::kNoMerge);
// One byte of the keyer (layers::ChromaByte's numbering); one slider pull is
// one step.
bool ChangeChromaByte(EditPath &edits, const QString &text, int idx, int byte, int value);

// Layer `idx`'s zoom window matched to the size of the input it shows;
// refused, sending nothing, while that input has no signal (a 0 x 0 window).
bool MatchZoomToLayerInput(EditPath &edits, const QString &text, int idx);

// Layer `idx`'s zoom window, brought within its range first.
bool ChangeZoom(EditPath &edits, const QString &text, int idx, const ZoomCfg &wanted);

// A layer group's choice of layers lives only in its dialog: the step sends
// nothing and calls `show` with the state to show.
bool RecordLayerGroupChoice(EditPath &edits, const QString &text, bool after, std::function<void(bool)> show);

} // namespace zq
