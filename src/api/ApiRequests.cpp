/*
 * Turns each request a client sent into an answer, by dispatching on its type to a handler that
 * reads the core's record, refuses with a status, or sends frames through the change route's edit
 * path. Run is the single entry: it looks the type up in the catalogue and answers the requests
 * that need no processor. It then checks that a processor is current for those that touch one, and
 * hands the rest to one method per kind of request. Every handler returns a RequestResult pairing
 * a Problem with response data. ApiEvents supplies each processor's health and live preset and is
 * told which preset load to expect.
 */
#include "ApiRequests.h"

#include "ApiEvents.h"
#include "Core.h"
#include "EditPath.h"
#include "LayerEdits.h"
#include "MachineDataJson.h"
#include "MiddleHandler.h"
#include "OutputEdits.h"
#include "PictureRules.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsSystem.h"
#include "SystemEdits.h"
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

// Success with no comment; the data defaults to an empty object.
RequestResult Ok(const QJsonObject &data = {})
{
    return RequestResult{Problem{}, data};
}

// The data is kept only when Sent says the frames went out, so a failed send answers with its
// failure status and an empty object instead of values that never reached the processor.
RequestResult Answer(SendResult r, const QJsonObject &data = {})
{
    return RequestResult{FromSendResult(r), Sent(r) ? data : QJsonObject()};
}

// A field that is absent or not a whole number gives `fallback`; with fallback 1, a missing
// one-based field such as "channel" becomes index 0 after the caller subtracts 1.
int Int(const QJsonObject &d, const char *name, int fallback = 0)
{
    return d.value(QLatin1String(name)).toInt(fallback);
}

// What became of a layer request, for a response.
RequestResult LayerAnswer(const LayerDecision &decision, SendResult sent)
{
    // Unchanged answers Success with a comment and sends nothing useful to report; Refused carries
    // the rule's own reason text; Apply falls through to the plain send answer below.
    switch (decision.outcome) {
    case LayerDecision::NoLayer:
        return {Refuse(Status::OutOfRange, QStringLiteral("the working mode has no such layer")), {}};
    case LayerDecision::Unchanged:
        return {Problem{Status::Success, QStringLiteral("already so")}, {}};
    case LayerDecision::Refused:
        return {Refuse(Status::Refused, QString::fromLatin1(decision.reason)), {}};
    case LayerDecision::Parked:
        // A parked layer is still sent, so a failed send reports that failure rather than the
        // parked note, and the "parked" flag appears only when the frames were queued.
        if (!Sent(sent))
            return {FromSendResult(sent), {}};
        return {
            Problem{Status::Success,
                    QStringLiteral("parked below the outputs: %1").arg(QString::fromLatin1(decision.reason))},
            {{QStringLiteral("parked"), true}}};
    case LayerDecision::Apply:
        break;
    }
    return Answer(sent);
}

} // namespace

// Queued is the only success; NoProcessor keeps its own status, and every other result becomes
// NotSent with SendResultText naming it.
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

// The route owns its EditPath over the core; it is created here with the core it edits.
DirectRoute::DirectRoute(Core &core) : edits_(std::make_unique<EditPath>(core))
{
}

// Defined here, where EditPath.h is included, so the unique_ptr deletes a complete type.
DirectRoute::~DirectRoute() = default;

// The core, the route and the events are held by reference, so each must outlive this object.
ApiRequests::ApiRequests(Core &core, ChangeRoute &route, ApiEvents &events, const QString &serverName,
                         QObject *parent)
    : QObject(parent), core_(core), route_(route), events_(events), serverName_(serverName)
{
}

// The order of the checks below matters: requests that need no processor come first, then the
// current-processor check, then the per-kind handlers.
RequestResult ApiRequests::Run(const RequestMessage &request)
{
    const QString &type = request.type;
    const QJsonObject &d = request.data;
    const RequestSpec *spec = FindRequest(type);
    if (!spec)
        return {Refuse(Status::UnknownRequest, QStringLiteral("no request named \"%1\"").arg(type)), {}};

    // Answered with no processor chosen, so a client can learn the catalogue and the limits before
    // picking one.
    if (type == QLatin1String("GetApiInfo")) {
        QJsonArray names;
        for (const RequestSpec &s : RequestCatalogue())
            names.append(QLatin1String(s.type));
        // The limits a client sizes its controls by, said once, here.
        const QJsonObject limits{{QStringLiteral("presets"), kPresetCount},
                                 {QStringLiteral("layers"), kMosaicLayerCount},
                                 {QStringLiteral("ports"), kPortCount},
                                 {QStringLiteral("channels"), kChannelCount},
                                 {QStringLiteral("groups"), DestinationGroups::kGroupCount}};
        return Ok({{QStringLiteral("api"), kApiVersion},
                   {QStringLiteral("server"), serverName_},
                   {QStringLiteral("requests"), names},
                   {QStringLiteral("limits"), limits}});
    }
    if (type == QLatin1String("GetProcessorList"))
        return ProcessorList();
    if (type == QLatin1String("SetCurrentProcessor"))
        return SetCurrent(d.value(QStringLiteral("address")).toString());

    // Groups are tested before the current-processor check because they address their members by
    // list, not through the current processor. The group number is passed as sent, while the slot
    // is shifted to an index: slot 1 becomes 0.
    if (type == QLatin1String("GroupTake") || type == QLatin1String("GroupLoadPreset"))
        return Group(type == QLatin1String("GroupTake"), Int(d, "group"), Int(d, "slot") - 1);
    // Requests that send frames, and the two that read the current processor's record, are refused
    // with NoProcessor while no address is current.
    if (spec->changesProcessor || type == QLatin1String("ReadBack") || type == QLatin1String("GetState")) {
        if (core_.CurrentIp().isEmpty())
            return {Refuse(Status::NoProcessor, QStringLiteral("no processor is chosen")), {}};
    }
    if (type == QLatin1String("ReadBack"))
        return Answer(SendReadBack(core_));
    if (type == QLatin1String("GetState"))
        return Ok({{QStringLiteral("address"), core_.CurrentIp()},
                   {QStringLiteral("record"), MachineDataToJson(core_.Data())}});
    // Every SetLayer… type except SetLayerPicture goes to Layer, which works only in the mosaic
    // mode; SetLayerPicture goes to Picture, which also serves the switch and backup modes.
    if (type.startsWith(QLatin1String("SetLayer")) && type != QLatin1String("SetLayerPicture"))
        return Layer(type, d);
    if (type == QLatin1String("Take") || type == QLatin1String("CutTake"))
        return Take(type == QLatin1String("CutTake"));
    if (type == QLatin1String("FadeLayer"))
        return Fade(Int(d, "layer") - 1, d.value(QStringLiteral("in")).toBool());
    if (type == QLatin1String("SetFreeze")) {
        const bool frozen = d.value(QStringLiteral("frozen")).toBool();
        // The processor toggles freeze rather than setting it, so sending when the record already
        // matches would flip it to the wrong state; such a request is answered as Success and
        // sends nothing.
        if (bool(core_.Data().Freeze) == frozen)
            return {Problem{Status::Success,
                            frozen ? QStringLiteral("already frozen") : QStringLiteral("already running")},
                    {}};
        // The processor toggles; its report brings the new state.
        return Answer(ActFreeze(route_.Edits(), tr("Freeze"), frozen));
    }
    if (type == QLatin1String("LoadPreset") || type == QLatin1String("SavePreset"))
        return Preset(type == QLatin1String("LoadPreset"), Int(d, "slot") - 1);
    if (type == QLatin1String("SetOutputWindow"))
        return OutputWindow(d);
    if (type == QLatin1String("SetLayerPicture"))
        return Picture(d);
    if (type == QLatin1String("TestPatternOff"))
        return Answer(ActTestPattern(route_.Edits(), tr("Test Pattern"), 0));
    if (type == QLatin1String("SendProject"))
        return Project(d);
    // Reached only by a catalogue type that has no branch above.
    return {Refuse(Status::UnknownRequest, QStringLiteral("no request named \"%1\"").arg(type)), {}};
}

// Lists every entry that is not an Ethernet board, with the board found by MAC, its health, and
// its live preset.
RequestResult ApiRequests::ProcessorList()
{
    MiddleHandler &h = core_.Handler();
    QJsonArray list;
    for (int i = 0; i < h.GetMachineCount(); ++i) {
        const MachineEntry *e = h.MachineAt(i);
        if (!e || e->IsEthBoard)
            continue;
        QString board;
        // A board belongs to a processor when its six MAC bytes equal the processor's; if several
        // match, the last one found wins.
        for (int j = 0; j < h.GetMachineCount(); ++j) {
            const MachineEntry *b = h.MachineAt(j);
            if (b->IsEthBoard && std::equal(b->MacAddr, b->MacAddr + 6, e->MacAddr))
                board = b->IpAddr;
        }
        const ApiEvents::Health health = events_.HealthOf(e->IpAddr);
        // A negative live preset means none is known and is written as null; otherwise it is made
        // one-based, so index 0 reads as preset 1.
        const int preset = events_.LivePreset(e->IpAddr);
        list.append(QJsonObject{
            {QStringLiteral("address"), e->IpAddr},
            {QStringLiteral("mac"), Core::MacText(e->MacAddr)},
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

// Ethernet boards are not processors, so their addresses answer NotFound just like unknown ones.
RequestResult ApiRequests::SetCurrent(const QString &address)
{
    const MachineEntry *e = core_.Handler().FindMachine(address);
    if (!e || e->IsEthBoard)
        return {Refuse(Status::NotFound, QStringLiteral("no processor at %1").arg(address)), {}};
    // The current machine is switched only when it is not already current, but the read-back is
    // sent either way, so asking again for the current processor refreshes its record.
    if (!e->IsCurrent)
        core_.Handler().SetCurrentMachine(address);
    // Choosing a processor reads it back, as the destination browser does.
    return Answer(SendReadBack(core_), {{QStringLiteral("address"), address}});
}

// Each variant builds a LayerDecision from the record first; ApplyLayerDecision then sends
// according to it, and LayerAnswer turns the same decision into the response.
RequestResult ApiRequests::Layer(const QString &type, const QJsonObject &d)
{
    const MachineData &data = core_.Data();
    if (data.SystemWork != WORKMODE_MOSAIC)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("layers are set in the mosaic working mode")),
                {}};
    const int layer = Int(d, "layer") - 1;
    LayerDecision decision;
    QString text;
    if (type == QLatin1String("SetLayerEnabled")) {
        decision = DecideLayerOn(data, layer, d.value(QStringLiteral("enabled")).toBool());
        text = tr("Layer On/Off");
    } else if (type == QLatin1String("SetLayerGeometry")) {
        decision = DecideLayerGeometry(data, layer,
                                       QRect(Int(d, "x"), Int(d, "y"), Int(d, "width"), Int(d, "height")));
        text = tr("Layer Position");
    } else {
        // Port and channel are one-based on the wire; a missing channel falls back to 1, which is
        // index 0.
        decision = DecideLayerInput(data, layer, Int(d, "port") - 1, Int(d, "channel", 1) - 1);
        text = tr("Layer Input");
    }
    const SendResult sent = ApplyLayerDecision(route_.Edits(), text, decision, {});
    return LayerAnswer(decision, sent);
}

// The layer arrives already zero-based from Run; only the mosaic mode has fading layers here.
RequestResult ApiRequests::Fade(int layer, bool fadeIn)
{
    if (core_.Data().SystemWork != WORKMODE_MOSAIC)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("layers fade in the mosaic working mode")),
                {}};
    // Over the take's fade time, as the layer panel's buttons do; an act, not
    // an undo step.
    return Answer(ActLayerFade(route_.Edits(), fadeIn ? tr("Fade In") : tr("Fade Out"), layer, fadeIn));
}

RequestResult ApiRequests::Take(bool cut)
{
    // Only one take may be in flight: while the sequencer still has frames pending, another take
    // answers Busy instead of queuing behind it.
    TakeSequencer &takes = TakeSequencer::Of(route_.Edits());
    if (takes.Pending())
        return {Refuse(Status::Busy, QStringLiteral("the frames of the take before are still on their way")),
                {}};
    return Answer(takes.Take(cut ? tr("Cut Take") : tr("Take"), cut));
}

RequestResult ApiRequests::Preset(bool load, int slot)
{
    // The working mode must be within [0, kPresetModeCount); any other value answers
    // WrongWorkingMode before any frames are built.
    const int mode = core_.Data().SystemWork;
    if (mode < 0 || mode >= kPresetModeCount)
        return {Refuse(Status::WrongWorkingMode, QStringLiteral("unknown working mode %1").arg(mode)), {}};
    if (load) {
        // Only slots in use can be loaded: the show layer refuses the others.
        const SendResult r = ActLoadPreset(route_.Edits(), tr("Load Preset"), slot,
                                           [this, slot] { events_.ExpectPresetLoad(slot); });
        // Refused from the show layer means the slot is empty, reported as NotFound with the
        // one-based slot, e.g. index 4 reads as "preset 5".
        if (r == SendResult::Refused)
            return {Refuse(Status::NotFound, QStringLiteral("preset %1 is empty").arg(slot + 1)), {}};
        return Answer(r, {{QStringLiteral("slot"), slot + 1}});
    }
    return Answer(ActSavePreset(route_.Edits(), tr("Save Preset"), slot),
                  {{QStringLiteral("slot"), slot + 1}});
}

// The group's members come from the core as addresses; an empty list means no processor is checked
// for it.
RequestResult ApiRequests::Group(bool take, int group, int slot)
{
    const QStringList members = core_.GroupAddresses(group);
    if (members.isEmpty())
        return {Refuse(Status::NotFound,
                       QStringLiteral("destination group %1 has no processor checked").arg(group)),
                {}};
    QJsonObject data{{QStringLiteral("group"), group},
                     {QStringLiteral("members"), QJsonArray::fromStringList(members)}};
    if (take)
        return Answer(ActGroupTake(route_.Edits(), tr("Group Take"), members), data);
    data.insert(QStringLiteral("slot"), slot + 1);
    QString refusal;
    const SendResult r = ActGroupLoadPreset(route_.Edits(), tr("Group Load Preset"), slot, members, &refusal);
    // A refusal text from the group load wins over the send result and answers NotFound with that
    // text.
    if (!refusal.isEmpty())
        return {Refuse(Status::NotFound, refusal), {}};
    return Answer(r, data);
}

// Only the fields the request contains are set on the OutputWindowRequest; DecideOutputWindow
// decides the rest from the record and may cut the window to the output resolution.
RequestResult ApiRequests::OutputWindow(const QJsonObject &d)
{
    const int index = Int(d, "window") - 1;
    OutputWindowRequest request;
    if (d.contains(QStringLiteral("enabled")))
        request.on = d.value(QStringLiteral("enabled")).toBool();
    if (d.contains(QStringLiteral("x")))
        request.x = Int(d, "x");
    if (d.contains(QStringLiteral("y")))
        request.y = Int(d, "y");
    if (d.contains(QStringLiteral("width")))
        request.width = Int(d, "width");
    if (d.contains(QStringLiteral("height")))
        request.height = Int(d, "height");
    const OutputWindowDecision decision = DecideOutputWindow(core_.Data(), index, request);
    if (!decision.allowed)
        return {
            Refuse(Status::Refused, QStringLiteral("output window %1 is not used in the current working and "
                                                   "output modes")
                                        .arg(index + 1)),
            {}};
    if (!ChangeOutputWindow(route_.Edits(), tr("Output Window"), index, decision.after))
        return {Refuse(Status::NotSent, QStringLiteral("not sent")), {}};
    // A cut window is still a success, flagged with "cut" so the client knows its geometry was not
    // taken as sent.
    if (decision.cut)
        return {Problem{Status::Success, QStringLiteral("cut to the output resolution")},
                {{QStringLiteral("cut"), true}}};
    return Ok();
}

RequestResult ApiRequests::Picture(const QJsonObject &d)
{
    MachineData &data = core_.Data();
    const int mode = data.SystemWork;
    // Only the upper bound of the layer index is tested per mode; the switch mode edits picture
    // set 1 of its layers.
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
    // The change starts from the layer's current picture, so only brightness, contrast or
    // saturation named in the request change, each truncated to a byte.
    PictureCfg after = *pic;
    if (d.contains(QStringLiteral("brightness")))
        after.Brightness = quint8(Int(d, "brightness"));
    if (d.contains(QStringLiteral("contrast")))
        after.Contrast = quint8(Int(d, "contrast"));
    if (d.contains(QStringLiteral("saturation")))
        after.Saturation = quint8(Int(d, "saturation"));
    // One step, as the picture page's sliders make one each, of the working
    // mode it was made in.
    std::function<PictureCfg &(MachineData &)> field = [mode, tab](MachineData &m) -> PictureCfg & {
        if (mode == WORKMODE_MOSAIC)
            return m.MosaicLayer.Picture[tab];
        if (mode == WORKMODE_SWITCH)
            return m.SwitchLayer.Picture[1][tab];
        return m.BackupLayer.Picture[tab];
    };
    std::function<SendResult(Core &, const MachineData &)> send =
        [mode, tab](Core &core, const MachineData &m) { return SendLayerPicture(core, m, mode, tab); };
    if (!route_.Edits().Change(tr("Layer Picture"), field, after, send, EditPath::kNoMerge,
                               EditPath::InWorkingMode(mode)))
        return {Refuse(Status::NotSent, QStringLiteral("not sent")), {}};
    return Ok();
}

// Loads the project text over a copy of the current record, compares the two, and either reports
// the differences (dryRun) or sends the whole project.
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
    // Only the differences in the sent scope are counted and listed; the same report is returned
    // by a dry run and by a real send.
    const ProjectDiff diff = CompareProjects(core_.Data(), project, DiffScope::Sent);
    const QJsonObject what{{QStringLiteral("count"), diff.Total()},
                           {QStringLiteral("changes"), QJsonArray::fromStringList(DiffReport(diff))}};
    if (d.value(QStringLiteral("dryRun")).toBool(false))
        return Ok(what);
    int partsSent = 0;
    // The first function sends the project and records how many parts went out; the second puts
    // the project into the record. The act is marked irreversible, so it is no undo step.
    const SendResult r = route_.Edits().Act(
        tr("Send Data To Destination"),
        [this, &project, &partsSent] {
            const ProjectSendReport report = SendProject(core_, project);
            partsSent = report.partsSent;
            return report.result;
        },
        [this, &project] { core_.Data() = project; }, ActKind::Irreversible);
    // A send that failed after some parts went out is reported with the counts, e.g. "only 3 of N
    // parts were sent"; a failure before any part left takes the usual answer below.
    if (!Sent(r) && partsSent > 0)
        return {Refuse(Status::NotSent, QStringLiteral("only %1 of %2 parts were sent: %3")
                                            .arg(partsSent)
                                            .arg(kProjectPartCount)
                                            .arg(SendResultText(r))),
                {}};
    return Answer(r, what);
}

} // namespace zq::api
