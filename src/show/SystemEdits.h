#pragma once

// The system family's acts and changes, built here and called by its pages
// (the system page MiscDlg, presets, schedule, logo, history) with the values
// the operator chose. Most change the whole show and so are never undo
// steps: undoing one would switch the wall back behind the operator's back.
// The working mode is switched from two places (the system page and the
// layout family's output panel); both call SwitchWorkingMode, so the record
// changes the same way everywhere: only when the frame was queued.

#include "EditPath.h"
#include "MachineData.h"
#include "SendResult.h"
#include "SendsSystem.h"
#include "SystemTexts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zq {

enum class ModeSwitch {
    Unchanged, // the processor is in that mode already: nothing was sent
    Sent,      // the frame was queued and the record holds the new mode
    NotSent,   // refused or not queued: the record keeps its mode
};

// Switches the current processor to working mode `mode` (0, 2 or 4; any other
// value is refused and sends nothing). The record's SystemWork changes only
// when the frame was queued; the edit path says "Sent" or "Not sent" either way.
ModeSwitch SwitchWorkingMode(EditPath &edits, int mode);

// Sets the sync lock (0 free run, 1 lock to layer 1, 2 genlock) the same way,
// also when unchanged: the operator may be re-locking a processor that lost
// its reference.
SendResult ActSyncLock(EditPath &edits, int lock);

// The test pattern `number` (0: off). An act, never an undo step, so that
// undo cannot put a pattern back on after it was switched off.
SendResult ActTestPattern(EditPath &edits, const QString &text, int number,
                          const std::function<void()> &onSent = {});
SendResult ActRebuildTestPattern(EditPath &edits, const QString &text);
// The factory reset clears the history once it is on its way.
SendResult ActFactoryReset(EditPath &edits, const QString &text, const std::function<void()> &onSent = {});

// The record as the whole project, to `address` (empty: the current
// processor). Going on line, the offline steps stay undoable, now against the
// processor; otherwise the history no longer describes it. `report` says how
// far a send that stopped part-way got; the act is named by it once the send
// has returned.
SendResult ActSendProject(EditPath &edits, const QString &address, bool goingOnline,
                          ProjectSendReport *report);

// The presets of the current working mode's row. Loading, saving and
// clearing change what earlier steps would undo: they clear the history.
// The record's flags change once the frame was queued, then `onSent` runs.
// Loading a slot that holds no preset is refused.
SendResult ActLoadPreset(EditPath &edits, const QString &text, int slot,
                         const std::function<void()> &onSent = {});
// The load of preset `slot` by every processor of `members` (their addresses),
// their frames leaving back to back. Refused, with the processor named in
// `refusal`, when one of them is not listed or has no preset in that slot of
// its working mode.
SendResult ActGroupLoadPreset(EditPath &edits, const QString &text, int slot, const QStringList &members,
                              QString *refusal = nullptr);
SendResult ActSavePreset(EditPath &edits, const QString &text, int slot,
                         const std::function<void()> &onSent = {});
SendResult ActClearPreset(EditPath &edits, const QString &text, int slot,
                          const std::function<void()> &onSent = {});
SendResult ActClearAllPresets(EditPath &edits, const QString &text, const std::function<void()> &onSent = {});
// A preset's name lives in the application and the project only: a step
// that sends nothing. False outside a mode with presets.
bool RenamePreset(EditPath &edits, const QString &text, int slot, const QString &name);
// Preview (true) or program as the source presets are loaded to.
SendResult ActPresetSource(EditPath &edits, const QString &text, bool preview);

// Task `index` as `task`; the record takes it once it is on its way. A
// periodic task with a period of 0 is refused.
SendResult ActSetTask(EditPath &edits, const QString &text, int index, const TaskRecord &task,
                      const std::function<void()> &onSent = {});
// Every task switched off.
SendResult ActClearTasks(EditPath &edits, const QString &text, const std::function<void()> &onSent = {});
// Runs or stops the schedule. Running tasks load presets on their own from
// then on: the history no longer describes the processor.
SendResult ActRunTasks(EditPath &edits, const QString &text, bool run,
                       const std::function<void()> &onSent = {});

// A logo request (save, load, delete) for the current working mode: the
// logo record names that mode once the request was queued.
SendResult ActLogo(EditPath &edits, const QString &text, const LogoParameter &parameter);

// The record as `restored` (a version from the history): one step whose undo
// puts back the record as it was. Sends nothing; `refresh` redraws.
bool RestoreRecord(EditPath &edits, const QString &text, std::shared_ptr<const MachineData> restored,
                   std::function<void()> refresh);

} // namespace zq
