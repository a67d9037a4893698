#pragma once

// What a processor tile knows, apart from its widget: its name and addresses,
// whether it is chosen, and its on-line state kept by heartbeat windows. The
// rules live here so that a tile widget and a page holding tiles it has not
// built yet apply the same ones.

#include <QString>

namespace zq {

struct MachineTile {
    // A tile goes off line after more than this many heartbeat windows in a
    // row without a sign of life.
    static constexpr int kMissedWindowsAllowed = 1;

    QString name;
    QString ip;
    QString ethIp;
    QString mac;
    bool selected = false;
    bool online = false;
    bool shownOnline = false;
    int missCount = 0;
};

// Stores `online`; any sign of life starts the count of silent windows
// afresh. Returns true when the shown state changed, which a selected tile
// reports to its page.
inline bool SetTileOnline(MachineTile &tile, bool online)
{
    tile.online = online;
    if (online)
        tile.missCount = 0;
    if (tile.shownOnline == online)
        return false;
    tile.shownOnline = online;
    return true;
}

// One heartbeat window passed without a restart. Returns true when the tile
// went off line (its shown state changed).
inline bool PassTileWindow(MachineTile &tile)
{
    if (++tile.missCount <= MachineTile::kMissedWindowsAllowed)
        return false;
    tile.missCount = 0;
    return SetTileOnline(tile, false);
}

} // namespace zq
