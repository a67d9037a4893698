#pragma once

// The C library's local time zone, fixed for the life of the process.

namespace zq {

// Reading a file's time as local time asks the C library for the zone each
// time, and with TZ unset glibc looks at the zone file again at every call
// (one fstatat per pixmap loaded from the resources at start-up). Naming the
// zone file in TZ before the first conversion makes it read once; a zone
// changed while the program runs is seen at its next start. Does nothing
// where TZ is set already or the platform has no such cost.
void PinLocalTimeZone();

} // namespace zq
