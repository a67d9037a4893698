#include "SendsInput.h"

#include "CommandCatalogue.h"
#include "CommandGate.h"
#include "Core.h"

namespace zq {

namespace {

bool InRange(int port, int channel)
{
    return port >= 0 && port < kPortCount && channel >= 0 && channel < kChannelCount;
}

SendResult SendByte(Core &core, int type, int value, const QString &address = QString())
{
    const quint8 b = quint8(value);
    return CommandGate::Send(core, type, &b, nullptr, address);
}

} // namespace

SendResult SendInputChannel(Core &core, int port, int channel)
{
    if (!InRange(port, channel))
        return SendResult::Refused;
    const quint8 bytes[2] = {quint8(port), quint8(channel)};
    return CommandGate::Send(core, SEND_INPUTACTCMD, bytes);
}

SendResult SendInputCrop(Core &core, const MachineData &data, int port, int channel)
{
    if (!InRange(port, channel))
        return SendResult::Refused;
    const quint8 x[2] = {quint8(port), quint8(channel)};
    return CommandGate::Send(core, SEND_INPUTCROPCMD, &data.InputCrop[port], x);
}

SendResult SendInputTiles(Core &core, const MachineData &data)
{
    return CommandGate::Send(core, SEND_INPUTTILECMD, data.InputTile);
}

SendResult SendInputEdid(Core &core, const MachineData &data, int port, int channel, int mode)
{
    if (!InRange(port, channel))
        return SendResult::Refused;
    const quint8 x[3] = {quint8(port), quint8(channel), quint8(mode)};
    return CommandGate::Send(core, SEND_INPUTEDIDCMD, &data.InputEdid[port], x);
}

SendResult SendLayerPicture(Core &core, const MachineData &data, int mode, int tab)
{
    const PictureCfg *pic = nullptr;
    quint8 group = 0;
    switch (mode) {
    case WORKMODE_MOSAIC:
        if (tab >= 0 && tab < kMosaicLayerCount) {
            pic = &data.MosaicLayer.Picture[tab];
            group = data.MosaicLayer.Layer[tab].BMain;
        }
        break;
    case WORKMODE_SWITCH:
        if (tab >= 0 && tab < kSwitchLayerCount) {
            pic = &data.SwitchLayer.Picture[1][tab];
            group = 1;
        }
        break;
    case WORKMODE_BACKUP:
        if (tab >= 0 && tab < kBackupLayerCount) {
            pic = &data.BackupLayer.Picture[tab];
            group = data.BackupLayer.Layer[tab].BMain;
        }
        break;
    default:
        break;
    }
    if (!pic)
        return SendResult::Refused;
    const quint8 x[3] = {quint8(mode), quint8(tab), group};
    return CommandGate::Send(core, SEND_LAYERPICCMD, pic, x);
}

SendResult SendPresetLoad(Core &core, int slot, const QString &address)
{
    return SendByte(core, SEND_PRESETLOADCMD, slot, address);
}

SendResult SendGroupPresetLoad(Core &core, int slot, const QStringList &members)
{
    const quint8 b = quint8(slot);
    return CommandGate::SendToGroup(core, SEND_PRESETLOADCMD, &b, nullptr, members);
}

SendResult SendPresetSave(Core &core, int slot, const QString &address)
{
    return SendByte(core, SEND_PRESETSAVECMD, slot, address);
}

SendResult SendPresetClear(Core &core, int slot)
{
    return SendByte(core, SEND_PRESETCLEARCMD, slot);
}

SendResult SendPresetClearAll(Core &core)
{
    return CommandGate::Send(core, SEND_PRESETCLEARALLCMD, nullptr);
}

SendResult SendPresetSource(Core &core, int preview)
{
    return SendByte(core, SEND_PRESETSOURCECMD, preview);
}

SendResult SendTask(Core &core, int index, const TaskRecord &task)
{
    if (index < 0 || index >= kTaskCount)
        return SendResult::Refused;
    TaskRecord named = task;
    named.Id = quint8(index);
    return CommandGate::Send(core, SEND_TASKSETCMD, &named);
}

SendResult SendTaskRun(Core &core, bool run)
{
    return SendByte(core, SEND_TASKRUNCMD, run ? 1 : 0);
}

SendResult SendTaskClear(Core &core)
{
    return CommandGate::Send(core, SEND_TASKCLEARCMD, nullptr);
}

} // namespace zq
