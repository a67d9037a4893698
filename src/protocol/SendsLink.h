#pragma once

// Typed requests that find processors and introduce the PC to one: the
// search, the PC's address, the clock, and the keyboard's hello. Each
// returns whether the frame went out or was queued.

#include "SendResult.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zq {
class Core;

// The search's request for the four address bytes `octets`, broadcast.
SendResult SendDiscovery(Core &core, const quint8 *octets);
// The PC's own address, as the last search found it, to `address` (empty:
// the current processor). Refused while no search has found one.
SendResult SendHostIp(Core &core, const QString &address = QString());
// The PC's own address to every processor at `members` (addresses) in one
// group change: a processor beats for the PC that told it where it is.
SendResult SendGroupHostIp(Core &core, const QStringList &members);
// The PC's date and time, to `address` (empty: the current processor).
SendResult SendTimeSync(Core &core, const QString &address = QString());
// The hello that tells the USB keyboard a PC is there.
SendResult SendUsbHello(Core &core);

} // namespace zq
