#pragma once

// Typed requests of the layer panel and its sub-dialogs: zoom window, chroma
// key, raw fade bytes, take, take time, freeze, automatic backup and the two
// frames of a group take. Each says whether the frame was queued.

#include "CommandCatalogue.h"
#include "SendResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zq {

class Core;

// The zoom window of layer `layer` of working mode `mode`; `group` is 1 in the
// switcher and the layer's BMain flag otherwise.
SendResult SendLayerZoom(Core &core, int mode, int group, int layer, const ZoomCfg &zoom);
// The chroma key of a layer, addressed as the zoom window is.
SendResult SendLayerChroma(Core &core, int mode, int group, int layer, const ChromaCfg &chroma);
// SEND_LAYERSETCMD sub-command 10: `bytes` (10, 0x55, then the fade triples) as
// they stand; at most the 32 bytes of a frame.
SendResult SendLayerRawBytes(Core &core, const QByteArray &bytes);
// The raw bytes of one layer's fade in or out over the take's fade time code
// `duration`: 10, 0x55, then the layer's triple.
QByteArray LayerFadeBytes(int layer, bool fadeIn, quint8 duration);
// A layer's alpha in the record once it has faded in.
constexpr quint8 kLayerAlphaShown = 64;
// A take by `address` (empty: the current processor).
SendResult SendTake(Core &core, const QString &address = QString());
// A take by every processor at `members` (addresses), their frames built
// first and sent back to back.
SendResult SendGroupTake(Core &core, const QStringList &members);
// The fade time of working mode `mode`'s layer set, to `address` (empty: the
// current processor).
SendResult SendTakeTime(Core &core, int mode, int duration, const QString &address = {});
// Asks the processor at `address` (empty: the current one) to toggle its
// freeze; the new state comes back in a report.
SendResult SendFreeze(Core &core, const QString &address = QString());
SendResult SendAutoBackup(Core &core, bool on);
// The first (1) or second (2) frame of a take by the current destination group.
SendResult SendMultiTake(Core &core, int step);
// The same for the processors numbered `members` (last address octets), the
// group as it was when the take was asked for.
SendResult SendMultiTake(Core &core, int step, const QVector<quint8> &members);

} // namespace zq
