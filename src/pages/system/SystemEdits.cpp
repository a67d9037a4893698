#include "SystemEdits.h"

#include "Core.h"
#include "MachineData.h"
#include "TypedSends.h"

#include <QCoreApplication>

namespace zq {

namespace {

// The acts' texts keep the context they are translated under.
QString Tr(const char *text)
{
    return QCoreApplication::translate("SystemActs", text);
}

// Sends the system settings as they would be with `field` set to `value`,
// leaving the record as it is: the act writes it once the frame is queued.
SendResult SendAllConfigWith(Core &core, qint32 MachineData::*field, qint32 value)
{
    MachineData &data = core.Data();
    const qint32 before = data.*field;
    data.*field = value;
    const SendResult result = SendAllConfig(core, data);
    data.*field = before;
    return result;
}

SendResult ActSystemSetting(EditPath &edits, const QString &text, qint32 MachineData::*field, qint32 value,
                            bool valid)
{
    Core &core = edits.GetCore();
    return edits.Act(
        text,
        [&core, field, value, valid] {
            return valid ? SendAllConfigWith(core, field, value) : SendResult::Refused;
        },
        [&core, field, value] { core.Data().*field = value; });
}

} // namespace

ModeSwitch SwitchWorkingMode(EditPath &edits, int mode)
{
    if (edits.GetCore().Data().SystemWork == mode)
        return ModeSwitch::Unchanged;
    const bool valid = mode == WORKMODE_MOSAIC || mode == WORKMODE_SWITCH || mode == WORKMODE_BACKUP;
    const SendResult r = ActSystemSetting(edits, Tr(QT_TRANSLATE_NOOP("SystemActs", "Working Mode")),
                                          &MachineData::SystemWork, mode, valid);
    return Sent(r) ? ModeSwitch::Sent : ModeSwitch::NotSent;
}

SendResult ActSyncLock(EditPath &edits, int lock)
{
    return ActSystemSetting(edits, Tr(QT_TRANSLATE_NOOP("SystemActs", "Sync Lock")), &MachineData::GenLock,
                            lock, lock >= 0 && lock <= 2);
}

} // namespace zq
