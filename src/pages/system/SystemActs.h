#pragma once

// Acts that change the whole show and so are never undo steps: undoing one
// would switch the wall back behind the operator's back. Any page that offers
// them (the system page, the layout family's output panel) calls these, so the
// record changes the same way everywhere: only when the frame was queued.

#include "EditPath.h"
#include "SendResult.h"

namespace zq {

// Switches the current processor to working mode `mode` (0, 2 or 4; any other
// value is refused and sends nothing). The record's SystemWork changes only
// when the frame was queued; the edit path says "Sent" or "Not sent" either way.
SendResult ActWorkingMode(EditPath &edits, int mode);

// Sets the sync lock (0 free run, 1 lock to layer 1, 2 genlock) the same way.
SendResult ActSyncLock(EditPath &edits, int lock);

} // namespace zq
