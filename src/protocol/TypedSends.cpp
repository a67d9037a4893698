#include "TypedSends.h"

#include "CommandGate.h"
#include "Core.h"

namespace zq {

SendResult SendLayerSet(Core &core, LayerSetSubCommand sub, int layer, const LayerCfg &cfg,
                        const QString &address)
{
    if (layer < 0 || layer >= kMosaicLayerCount)
        return SendResult::Refused;
    const quint8 x[2] = {quint8(sub), quint8(layer)};
    return CommandGate::Send(core, SEND_LAYERSETCMD, &cfg, x, address);
}

SendResult SendLayerGeometry(Core &core, int layer, const LayerCfg &cfg)
{
    return SendLayerSet(core, LAYERSET_GEOMETRY, layer, cfg);
}

SendResult SendOutputWindow(Core &core, int index, const OutputWindowCfg &window)
{
    if (index < 0 || index >= kOutputWindowCount)
        return SendResult::Refused;
    OutputWindowCfg addressed = window;
    addressed.Id = quint8(index);
    return CommandGate::Send(core, SEND_OUTPUTWINCMD, &addressed);
}

SendResult SendAllConfig(Core &core, const MachineData &data, const QString &address)
{
    return CommandGate::Send(core, SEND_ALLCFGCMD, &data, nullptr, address);
}

SendResult SendInquire(Core &core, const QString &address)
{
    return CommandGate::Send(core, SEND_INQUIRECMD, nullptr, nullptr, address);
}

} // namespace zq
