#include "SendsLayers.h"

#include "CommandGate.h"
#include "Core.h"

namespace zq {

SendResult SendLayerZoom(Core &core, int mode, int group, int layer, const ZoomCfg &zoom)
{
    const quint8 X[3] = {quint8(mode), quint8(group), quint8(layer)};
    return CommandGate::Send(core, SEND_LAYERZOOMCMD, &zoom, X);
}

SendResult SendLayerChroma(Core &core, int mode, int group, int layer, const ChromaCfg &chroma)
{
    const quint8 X[3] = {quint8(mode), quint8(group), quint8(layer)};
    return CommandGate::Send(core, SEND_LAYERCHROMACMD, &chroma, X);
}

SendResult SendLayerRawBytes(Core &core, const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kParamSize || quint8(bytes[0]) != LAYERSET_RAW)
        return SendResult::Refused;
    const quint8 count = quint8(bytes.size());
    return CommandGate::Send(core, SEND_LAYERSETCMD, &count,
                             reinterpret_cast<const quint8 *>(bytes.constData()));
}

QByteArray LayerFadeBytes(int layer, bool fadeIn, quint8 duration)
{
    constexpr char kFill = char(0x55);
    QByteArray b;
    b.append(char(LAYERSET_RAW)).append(kFill);
    b.append(char(layer)).append(char(fadeIn ? 1 : 0)).append(char(duration));
    return b;
}

SendResult SendTake(Core &core, const QString &address)
{
    return CommandGate::Send(core, SEND_TAKECMD, nullptr, nullptr, address);
}

SendResult SendGroupTake(Core &core, const QStringList &members)
{
    return CommandGate::SendToGroup(core, SEND_TAKECMD, nullptr, nullptr, members);
}

SendResult SendTakeTime(Core &core, int mode, int duration, const QString &address)
{
    const quint8 pair[2] = {quint8(mode), quint8(duration)};
    return CommandGate::Send(core, SEND_TAKETIMECMD, pair, nullptr, address);
}

SendResult SendFreeze(Core &core, const QString &address)
{
    return CommandGate::Send(core, SEND_FREEZECMD, nullptr, nullptr, address);
}

SendResult SendAutoBackup(Core &core, bool on)
{
    const quint8 value = on ? 1 : 0;
    return CommandGate::Send(core, SEND_AUTOBACKUPCMD, &value);
}

SendResult SendMultiTake(Core &core, int step)
{
    return CommandGate::Send(core, step == 1 ? SEND_MULTITAKE1CMD : SEND_MULTITAKE2CMD, nullptr);
}

SendResult SendMultiTake(Core &core, int step, const QVector<quint8> &members)
{
    // The frame carries the group the command context holds: lend it these
    // members for this one frame.
    CommandContext &context = core.Context();
    const QVector<quint8> current = context.DestinationGroup();
    context.SetDestinationGroup(members);
    const SendResult result = SendMultiTake(core, step);
    context.SetDestinationGroup(current);
    return result;
}

} // namespace zq
