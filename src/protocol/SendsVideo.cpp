#include "SendsVideo.h"

#include "CommandCatalogue.h"
#include "CommandGate.h"
#include "Core.h"

namespace zq {

SendResult SendVideoFormat(Core &core, int format)
{
    if (format < 0 || format > 2)
        return SendResult::Refused;
    const quint8 value = quint8(format);
    return CommandGate::Send(core, SEND_VIDEOFORMATCMD, &value);
}

} // namespace zq
