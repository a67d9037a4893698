#pragma once

// CPU time the calling thread has used, in microseconds: tells a loop that
// was busy from one that was waiting or was not given a processor.

#include <QtGlobal>

namespace zq {

qint64 ThreadCpuTimeUs();

} // namespace zq
