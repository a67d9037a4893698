#pragma once

// The system family's acts and changes, built here and called by its pages
// with the values the operator chose. Most change the whole show and so are never undo
// steps: undoing one would switch the wall back behind the operator's back.
// The working mode is switched from two places (the system page and the
// layout family's output panel); both call SwitchWorkingMode, so the record
// changes the same way everywhere: only when the frame was queued.

#include "EditPath.h"
#include "SendResult.h"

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

} // namespace zq
