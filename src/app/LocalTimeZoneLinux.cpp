#include "LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

namespace zq {

void PinLocalTimeZone()
{
    // The leading ':' names a zone file; glibc skips its reload while TZ
    // stays the same text.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace zq
