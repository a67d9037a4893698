#include "ApiRequests.h"

#include "ApiEvents.h"
#include "Core.h"
#include "MachineDataJson.h"
#include "MiddleHandler.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsSystem.h"
#include "TypedSends.h"

#include <QBuffer>
#include <QJsonArray>
#include <QTimer>

namespace zq::api {

namespace {

Problem Refuse(Status status, const QString &comment)
{
    return Problem{status, comment};
}

RequestResult Ok(const QJsonObject &data = {})
{
    return RequestResult{Problem{}, data};
}

RequestResult Answer(SendResult r, const QJsonObject &data = {})
{
    return RequestResult{FromSendResult(r), Sent(r) ? data : QJsonObject()};
}

int Int(const QJsonObject &d, const char *name, int fallback = 0)
{
    return d.value(QLatin1String(name)).toInt(fallback);
}

QString MacText(const quint8 *mac)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

quint8 *DurationOf(MachineData &d, int mode)
{
    switch (mode) {
    case WORKMODE_MOSAIC:
        return &d.MosaicLayer.DurationTime;
    case WORKMODE_SWITCH:
        return &d.SwitchLayer.DurationTime;
    case WORKMODE_BACKUP:
        return &d.BackupLayer.DurationTime;
    default:
        return nullptr;
    }
}

} // namespace

Problem FromSendResult(SendResult result)
{
    switch (result) {
    case SendResult::Queued:
        return {};
    case SendResult::NoProcessor:
        return Refuse(Status::NoProcessor, QStringLiteral("no processor is chosen"));
    default:
        return Refuse(Status::NotSent, QStringLiteral("not sent: %1").arg(SendResultText(result)));
    }
}

SendResult DirectRoute::Change(const QString &, const std::function<void(MachineData &)> &apply,
                               const std::function<void(MachineData &)> &revert,
                               const std::function<SendResult(Core &)> &send, int)
{
    apply(core_.Data());
    const SendResult r = send(core_);
    if (!Sent(r))
        revert(core_.Data());
    return r;
}

SendResult DirectRoute::Act(const QString &, const std::function<SendResult()> &send,
                            const std::function<void()> &onSent, bool)
{
    const SendResult r = send();
    if (Sent(r) && onSent)
        onSent();
    return r;
}

ApiRequests::ApiRequests(Core &core, ChangeRoute &route, ApiEvents &events, const QString &serverName,
                         QObject *parent)
    : QObject(parent), core_(core), route_(route), events_(events), serverName_(serverName)
{
}

RequestResult ApiRequests::Run(const RequestMessage &request)
{
    const QString &type = request.type;
    const QJsonObject &d = request.data;
    const RequestSpec *spec = FindRequest(type);
    if (!spec)
        return {Refuse(Status::UnknownRequest, QStringLiteral("no request named \"%1\"").arg(type)), {}};

    if (type == QLatin1String("GetApiInfo")) {
        QJsonArray names;
        for (const RequestSpec &s : RequestCatalogue())
            names.append(QLatin1String(s.type));
        return Ok({{QStringLiteral("api"), kApiVersion},
                   {QStringLiteral("server"), serverName_},
                   {QStringLiteral("requests"), names}});
    }
    if (type == QLatin1String("GetProcessorList"))
        return ProcessorList();
    if (type == QLatin1String("SetCurrentProcessor"))
        return SetCurrent(d.value(QStringLiteral("address")).toString());

    if (type == QLatin1String("GroupTake") || type == QLatin1String("GroupLoadPreset"))
        return Group(type == QLatin1String("GroupTake"), Int(d, "group"), Int(d, "slot") - 1);
    if (spec->changesProcessor || type == QLatin1String("ReadBack") || type == QLatin1String("GetState")) {
        if (core_.CurrentIp().isEmpty())
            return {Refuse(Status::NoProcessor, QStringLiteral("no processor is chosen")), {}};
    }
    if (type == QLatin1String("ReadBack"))
        return Answer(SendReadBack(core_));
    if (type == QLatin1String("GetState"))
        return Ok({{QStringLiteral("address"), core_.CurrentIp()},
                   {QStringLiteral("record"), MachineDataToJson(core_.Data())}});
    if (type.startsWith(QLatin1String("SetLayer")) && type != QLatin1String("SetLayerPicture"))
        return Layer(type, d);
    if (type == QLatin1String("Take") || type == QLatin1String("CutTake"))
        return Take(type == QLatin1String("CutTake"));
    if (type == QLatin1String("FadeLayer"))
        return Fade(Int(d, "layer") - 1, d.value(QStringLiteral("in")).toBool());
    if (type == QLatin1String("SetFreeze")) {
        const bool frozen = d.value(QStringLiteral("frozen")).toBool();
        if (bool(core_.Data().Freeze) == frozen)
            return {Problem{Status::Success,
                            frozen ? QStringLiteral("already frozen") : QStringLiteral("already running")},
                    {}};
        // The processor toggles; its report brings the new state.
        return Answer(route_.Act(
            tr("Freeze"), [this] { return SendFreeze(core_); }, {}, false));
    }
    if (type == QLatin1String("LoadPreset") || type == QLatin1String("SavePreset"))
        return Preset(type == QLatin1String("LoadPreset"), Int(d, "slot") - 1);
    if (type == QLatin1String("SetOutputWindow"))
        return OutputWindow(d);
    if (type == QLatin1String("SetLayerPicture"))
        return Picture(d);
    if (type == QLatin1String("TestPatternOff"))
        return Answer(route_.Act(
            tr("Test Pattern"), [this] { return SendTestPattern(core_, 0); }, {}, false));
    if (type == QLatin1String("SendProject"))
        return Project(d);
    return {Refuse(Status::UnknownRequest, QStringLiteral("no request named \"%1\"").arg(type)), {}};
}

RequestResult ApiRequests::ProcessorList()
{
    MiddleHandler &h = core_.Handler();
    QJsonArray list;
    for (int i = 0; i < h.GetMachineCount(); ++i) {
        const MachineEntry *e = h.MachineAt(i);
        if (!e || e->IsEthBoard)
            continue;
        QString board;
        for (int j = 0; j < h.GetMachineCount(); ++j) {
            const MachineEntry *b = h.MachineAt(j);
            if (b->IsEthBoard && std::equal(b->MacAddr, b->MacAddr + 6, e->MacAddr))
                board = b->IpAddr;
        }
        const ApiEvents::Health health = events_.HealthOf(e->IpAddr);
        const int preset = events_.LivePreset(e->IpAddr);
        list.append(QJsonObject{
            {QStringLiteral("address"), e->IpAddr},
            {QStringLiteral("mac"), MacText(e->MacAddr)},
            {QStringLiteral("board"), board},
            {QStringLiteral("name"), e->Data.Version[0].Text.trimmed()},
            {QStringLiteral("current"), bool(e->IsCurrent)},
            {QStringLiteral("onLine"), health.onLine},
            {QStringLiteral("workingMode"), e->Data.SystemWork},
            {QStringLiteral("frozen"), bool(e->Data.Freeze)},
            {QStringLiteral("preset"), preset < 0 ? QJsonValue() : QJsonValue(preset + 1)},
            {QStringLiteral("health"), QJsonObject{{QStringLiteral("roundTripMs"), health.roundTripMs},
                                                   {QStringLiteral("resends"), health.resends},
                                                   {QStringLiteral("timeouts"), health.timeouts}}}});
    }
    return Ok({{QStringLiteral("processors"), list}});
}

RequestResult ApiRequests::SetCurrent(const QString &address)
{
    const MachineEntry *e = core_.Handler().FindMachine(address);
    if (!e || e->IsEthBoard)
        return {Refuse(Status::NotFound, QStringLiteral("no processor at %1").arg(address)), {}};
    if (!e->IsCurrent)
        core_.Handler().SetCurrentMachine(address);
    // Choosing a processor reads it back, as the destination browser does.
    return Answer(SendReadBack(core_), {{QStringLiteral("address"), address}});
}

RequestResult ApiRequests::Layer(const QString &type, const QJsonObject &d)
{
    MachineData &data = core_.Data();
    if (data.SystemWork != WORKMODE_MOSAIC)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("layers are set in the mosaic working mode")),
                {}};
    const int layer = Int(d, "layer") - 1;
    const LayerCfg before = data.MosaicLayer.Layer[layer];
    LayerCfg after = before;
    LayerSetSubCommand sub = LAYERSET_ONOFF;
    QString text;
    if (type == QLatin1String("SetLayerEnabled")) {
        after.OnOff = d.value(QStringLiteral("enabled")).toBool() ? 1 : 0;
        text = tr("Layer On/Off");
    } else if (type == QLatin1String("SetLayerGeometry")) {
        after.HS = quint32(Int(d, "x"));
        after.VS = quint32(Int(d, "y"));
        after.HAct = quint32(Int(d, "width"));
        after.VAct = quint32(Int(d, "height"));
        sub = LAYERSET_GEOMETRY;
        text = tr("Layer Position");
    } else {
        after.TileEnable = 0;
        after.GId = quint8(Int(d, "port") - 1);
        after.AId = quint8(Int(d, "channel", 1) - 1);
        sub = LAYERSET_SOURCE;
        text = tr("Layer Input");
    }
    auto write = [layer](const LayerCfg &value) {
        return [layer, value](MachineData &m) { m.MosaicLayer.Layer[layer] = value; };
    };
    auto send = [sub, layer](Core &core) {
        return SendLayerSet(core, sub, layer, core.Data().MosaicLayer.Layer[layer]);
    };
    return Answer(route_.Change(text, write(after), write(before), send, WORKMODE_MOSAIC));
}

RequestResult ApiRequests::Fade(int layer, bool fadeIn)
{
    MachineData &data = core_.Data();
    if (data.SystemWork != WORKMODE_MOSAIC)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("layers fade in the mosaic working mode")),
                {}};
    // Over the take's fade time, as the layer panel's buttons do; an act, not
    // an undo step.
    const QByteArray bytes = LayerFadeBytes(layer, fadeIn, data.MosaicLayer.DurationTime);
    return Answer(route_.Act(
        fadeIn ? tr("Fade In") : tr("Fade Out"), [this, bytes] { return SendLayerRawBytes(core_, bytes); },
        [this, layer, fadeIn] {
            core_.Data().MosaicLayer.Layer[layer].Alpha = fadeIn ? kLayerAlphaShown : 0;
        },
        false));
}

RequestResult ApiRequests::Take(bool cut)
{
    if (cutPending_)
        return {
            Refuse(Status::Busy, QStringLiteral("the frames of the cut take before are still on their way")),
            {}};
    MachineData &data = core_.Data();
    const int mode = data.SystemWork;
    const QString processor = core_.CurrentIp();
    const quint8 *duration = DurationOf(data, mode);
    const int fade = duration ? *duration : 0;
    auto send = [this, cut, mode, processor, fade]() {
        if (cut) {
            const SendResult r = SendTakeTime(core_, mode, 0, processor);
            if (!Sent(r))
                return r;
        }
        const SendResult r = SendTake(core_);
        if (!Sent(r) && cut)
            SendTakeTime(core_, mode, fade, processor);
        return r;
    };
    auto sent = [this, cut, mode, processor, fade]() {
        if (!cut)
            return;
        // The fade time comes back once the take has begun.
        cutPending_ = true;
        QTimer::singleShot(kCutRestoreMs, this, [this, mode, processor, fade] {
            cutPending_ = false;
            route_.Act(
                tr("Fade Duration"),
                [this, mode, processor, fade] { return SendTakeTime(core_, mode, fade, processor); }, {},
                false);
        });
    };
    return Answer(route_.Act(cut ? tr("Cut Take") : tr("Take"), send, sent, false));
}

RequestResult ApiRequests::Preset(bool load, int slot)
{
    const int mode = core_.Data().SystemWork;
    if (mode < 0 || mode >= kPresetModeCount)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("unknown working mode %1").arg(mode)), {}};
    if (load) {
        // Only slots in use can be loaded, as on the preset page.
        if (!core_.Data().PresetValid[mode][slot])
            return {Refuse(Status::NotFound, QStringLiteral("preset %1 is empty").arg(slot + 1)), {}};
        return Answer(route_.Act(
                          tr("Load Preset"), [this, slot] { return SendPresetLoad(core_, slot); },
                          [this, slot] { events_.ExpectPresetLoad(slot); }, false),
                      {{QStringLiteral("slot"), slot + 1}});
    }
    return Answer(route_.Act(
                      tr("Save Preset"), [this, slot] { return SendPresetSave(core_, slot); },
                      [this, mode, slot] { core_.Data().PresetValid[mode][slot] = 1; }, false),
                  {{QStringLiteral("slot"), slot + 1}});
}

RequestResult ApiRequests::Group(bool take, int group, int slot)
{
    const QStringList members = core_.GroupAddresses(group);
    if (members.isEmpty())
        return {Refuse(Status::NotFound, QStringLiteral("destination group %1 has no processor checked").arg(group)),
                {}};
    QJsonObject data{{QStringLiteral("group"), group},
                     {QStringLiteral("members"), QJsonArray::fromStringList(members)}};
    if (take)
        return Answer(route_.Act(
                          tr("Group Take"), [this, members] { return SendGroupTake(core_, members); }, {}, false),
                      data);
    data.insert(QStringLiteral("slot"), slot + 1);
    return Answer(route_.Act(
                      tr("Group Load Preset"),
                      [this, slot, members] { return SendGroupPresetLoad(core_, slot, members); }, {}, false),
                  data);
}

RequestResult ApiRequests::OutputWindow(const QJsonObject &d)
{
    const int index = Int(d, "window") - 1;
    const OutputWindowCfg before = core_.Data().M_OutputData.M_OPDisplayCfg[index];
    OutputWindowCfg after = before;
    if (d.contains(QStringLiteral("enabled")))
        after.OnOff = d.value(QStringLiteral("enabled")).toBool() ? 1 : 0;
    if (d.contains(QStringLiteral("x")))
        after.HS = quint16(Int(d, "x"));
    if (d.contains(QStringLiteral("y")))
        after.VS = quint16(Int(d, "y"));
    if (d.contains(QStringLiteral("width")))
        after.HAct = quint16(Int(d, "width"));
    if (d.contains(QStringLiteral("height")))
        after.VAct = quint16(Int(d, "height"));
    auto write = [index](const OutputWindowCfg &value) {
        return [index, value](MachineData &m) { m.M_OutputData.M_OPDisplayCfg[index] = value; };
    };
    auto send = [index](Core &core) {
        return SendOutputWindow(core, index, core.Data().M_OutputData.M_OPDisplayCfg[index]);
    };
    return Answer(route_.Change(tr("Output Window"), write(after), write(before), send, -1));
}

RequestResult ApiRequests::Picture(const QJsonObject &d)
{
    MachineData &data = core_.Data();
    const int mode = data.SystemWork;
    const int tab = Int(d, "layer") - 1;
    PictureCfg *pic = nullptr;
    if (mode == WORKMODE_MOSAIC && tab < kMosaicLayerCount)
        pic = &data.MosaicLayer.Picture[tab];
    else if (mode == WORKMODE_SWITCH && tab < kSwitchLayerCount)
        pic = &data.SwitchLayer.Picture[1][tab];
    else if (mode == WORKMODE_BACKUP && tab < kBackupLayerCount)
        pic = &data.BackupLayer.Picture[tab];
    if (!pic)
        return {Refuse(Status::OutOfRange,
                       QStringLiteral("working mode %1 has no layer %2").arg(mode).arg(tab + 1)),
                {}};
    const PictureCfg before = *pic;
    PictureCfg after = before;
    if (d.contains(QStringLiteral("brightness")))
        after.Brightness = quint8(Int(d, "brightness"));
    if (d.contains(QStringLiteral("contrast")))
        after.Contrast = quint8(Int(d, "contrast"));
    if (d.contains(QStringLiteral("saturation")))
        after.Saturation = quint8(Int(d, "saturation"));
    auto write = [mode, tab](const PictureCfg &value) {
        return [mode, tab, value](MachineData &m) {
            if (mode == WORKMODE_MOSAIC)
                m.MosaicLayer.Picture[tab] = value;
            else if (mode == WORKMODE_SWITCH)
                m.SwitchLayer.Picture[1][tab] = value;
            else
                m.BackupLayer.Picture[tab] = value;
        };
    };
    auto send = [mode, tab](Core &core) { return SendLayerPicture(core, core.Data(), mode, tab); };
    return Answer(route_.Change(tr("Layer Picture"), write(after), write(before), send, mode));
}

RequestResult ApiRequests::Project(const QJsonObject &d)
{
    // The project goes over the record as it stands, as opening a project and
    // then sending it does.
    MachineData project = core_.Data();
    QByteArray text = d.value(QStringLiteral("project")).toString().toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (!LoadProject(&buffer, project, &error))
        return {Refuse(Status::InvalidProject, QStringLiteral("cannot read the project: %1").arg(error)), {}};
    const ProjectDiff diff = CompareProjects(core_.Data(), project, DiffScope::Sent);
    const QJsonObject what{{QStringLiteral("count"), diff.Total()},
                           {QStringLiteral("changes"), QJsonArray::fromStringList(DiffReport(diff))}};
    if (d.value(QStringLiteral("dryRun")).toBool(false))
        return Ok(what);
    int partsSent = 0;
    const SendResult r = route_.Act(
        tr("Send Data To Destination"),
        [this, &project, &partsSent] {
            const ProjectSendReport report = SendProject(core_, project);
            partsSent = report.partsSent;
            return report.result;
        },
        [this, &project] { core_.Data() = project; }, true);
    if (!Sent(r) && partsSent > 0)
        return {Refuse(Status::NotSent, QStringLiteral("only %1 of %2 parts were sent: %3")
                                            .arg(partsSent)
                                            .arg(kProjectPartCount)
                                            .arg(SendResultText(r))),
                {}};
    return Answer(r, what);
}

} // namespace zq::api
