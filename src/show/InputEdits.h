#pragma once

// The input family's changes and acts: the input page (InputSrcSetDlg) and
// its dialogs (crop, EDID, colour range) read their controls and call these
// with the port, area, channel or tile and the values chosen. Here the steps
// and acts are built: what each writes into the record, the frames that
// carry it, and the guard of a tile, which holds only in the working mode it
// was composed in and while its members make a tile.

#include "EditPath.h"
#include "InputRules.h"
#include "SendResult.h"

#include <QString>

#include <functional>

namespace zq {

// The channel (0 .. kChannelCount - 1) port `port` shows.
bool ChangeInputChannel(EditPath &edits, const QString &text, int port, int channel);

// Names travel only with a project: the step records the name and sends
// nothing.
bool RenameInput(EditPath &edits, const QString &text, int port, const QString &name);
bool RenameTile(EditPath &edits, const QString &text, int tile, const QString &name);

// Tile `tile`'s members and count as `after` (its name is not part of the
// step), sent with every tile.
bool ChangeTile(EditPath &edits, const QString &text, int tile, const InputTileRecord &after);

// The crop of area `area`, channel `channel` of port `port` as `after`: one
// step. When it is the crop the record holds there is nothing to undo; with
// `resendWhenSame` ("Reset", "Match To Input") the record's crop goes out
// again without a step. Returns whether the frame was queued (true for a
// crop that is the same and not sent again).
bool ChangeCrop(EditPath &edits, const QString &text, int port, int area, int channel, const CropBox &after,
                bool resendWhenSame = false);
// The crop switched on or off.
bool ChangeCropOnOff(EditPath &edits, const QString &text, int port, int area, int channel, bool on);
// "Match To Input" without a signal to match: the operator is told nothing
// was sent.
SendResult RefuseCropMatch(EditPath &edits, const QString &text);

// The EDID of channel `channel` of port `port` as `fields` (corrected
// already): one step, sent as accepted.
bool ChangeEdid(EditPath &edits, const QString &text, int port, int channel, const EdidFields &fields);
// The port's own EDID back: an act on the processor, not a change of the record.
SendResult ActResetEdid(EditPath &edits, const QString &text, int port, int channel);

// The colour range of a port lives only in its dialog: the step sends
// nothing and calls `show` with the range to show.
bool RecordColourRange(EditPath &edits, const QString &text, int before, int after,
                       std::function<void(int)> show);

} // namespace zq
