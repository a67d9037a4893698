/*
 * Turns the MiddleHandler's report signals into API events. Each processor address has a Processor
 * record in a hash, updated by heartbeat, acknowledgement and resend signals. One timer takes
 * silent processors off line and another publishes the health records marked dirty. The current
 * processor's record is kept as a snapshot, and refresh signals that arrive together are coalesced
 * into one comparison with the live record, whose differences go out area by area.
 */
#include "ApiEvents.h"

#include "ApiProtocol.h"
#include "Core.h"
#include "MiddleHandler.h"
#include "ProjectDiff.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>

namespace zq::api {

namespace {

// With kSilentMs at 6000, a processor last seen at time t is taken off line by a check between
// 6000 and about 6500 ms after t.
constexpr int kSilenceCheckMs = 500;

// The subscription bit of each area of the comparison, in DiffArea order.
constexpr quint32 kAreaBits[] = {EventRecordSystem,  EventRecordOutputs, EventRecordLayers, EventRecordInputs,
                                 EventRecordPicture, EventRecordPresets, EventRecordTasks};

QString AreaKey(DiffArea area)
{
    switch (area) {
    case DiffArea::System:
        return QStringLiteral("system");
    case DiffArea::Outputs:
        return QStringLiteral("outputs");
    case DiffArea::Layers:
        return QStringLiteral("layers");
    case DiffArea::Inputs:
        return QStringLiteral("inputs");
    case DiffArea::Picture:
        return QStringLiteral("picture");
    case DiffArea::Presets:
        return QStringLiteral("presets");
    case DiffArea::Tasks:
        return QStringLiteral("tasks");
    }
    return QString();
}

// The slots in use travel in no project file, so the comparison does not see
// them; a client showing preset buttons needs them.
QStringList PresetSlotChanges(const MachineData &before, const MachineData &after)
{
    // Each of the three working modes has kPresetCount slots. A flip of one slot's valid flag
    // yields a line such as "Mosaic preset 3 in use 0 → 1", with the slot counted from 1.
    static const struct {
        int mode;
        const char *name;
    } modes[] = {{WORKMODE_MOSAIC, "Mosaic"}, {WORKMODE_SWITCH, "Switch"}, {WORKMODE_BACKUP, "Backup"}};
    QStringList out;
    for (const auto &m : modes)
        for (int i = 0; i < kPresetCount; ++i) {
            const int a = before.PresetValid[m.mode][i] ? 1 : 0;
            const int b = after.PresetValid[m.mode][i] ? 1 : 0;
            if (a != b)
                out << QStringLiteral("%1 preset %2 in use %3 \u2192 %4")
                           .arg(QLatin1String(m.name))
                           .arg(i + 1)
                           .arg(a)
                           .arg(b);
        }
    return out;
}

} // namespace

ApiEvents::ApiEvents(Core &core, QObject *parent) : QObject(parent), core_(core)
{
    // The clock starts first, so every elapsed time the handlers record is measured from
    // construction.
    clock_.start();
    MiddleHandler &h = core.Handler();
    snapshot_ = core.Data();
    snapshotOf_ = core.CurrentIp();

    connect(&h, &MiddleHandler::SigHpsEvent, this, [this](const QString &ip) { SeenAlive(ip); });
    // A round-trip time is stored at once, but it reaches clients only at the health timer's next
    // tick, through the dirty flag.
    connect(&h, &MiddleHandler::SigAcknowledged, this, [this](const QString &ip, int roundTripMs) {
        Processor &p = At(ip);
        p.health.Acknowledged(roundTripMs);
        p.healthDirty = true;
        SeenAlive(ip);
    });
    // A flushed resend takes the processor off line at once, with reason time-out, without waiting
    // for the silence check.
    connect(&h, &MiddleHandler::SigResent, this, [this](const QString &ip, bool flushed) {
        Processor &p = At(ip);
        p.health.Resent(flushed, clock_.elapsed());
        p.healthDirty = true;
        if (flushed)
            GoOffLine(ip, QStringLiteral("time-out"));
    });
    // Switching processors replaces the snapshot instead of comparing, so the other machine's
    // record is not reported as changes. It also forgets a preset load awaited from the old
    // processor.
    connect(&h, &MiddleHandler::SigCurrentMachineChanged, this, [this] {
        snapshot_ = core_.Data();
        snapshotOf_ = core_.CurrentIp();
        expectedLoad_ = -1;
        emit SigEvent(EventProcessors, QStringLiteral("CurrentProcessorChanged"),
                      QJsonObject{{QStringLiteral("address"), snapshotOf_}});
    });
    connect(&h, &MiddleHandler::SigReadBackStarted, this, [this](const QString &ip) {
        readBackStartMs_ = clock_.elapsed();
        emit SigEvent(EventReadBack, QStringLiteral("ReadBackStarted"),
                      QJsonObject{{QStringLiteral("address"), ip}});
    });
    // Compare is called directly rather than scheduled. The ms of ReadBackEnded is the time since
    // the last ReadBackStarted.
    connect(&h, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, [this] {
        // The areas the read-back changed go out before its end.
        Compare();
        emit SigEvent(EventReadBack, QStringLiteral("ReadBackEnded"),
                      QJsonObject{{QStringLiteral("address"), core_.CurrentIp()},
                                  {QStringLiteral("ms"), clock_.elapsed() - readBackStartMs_}});
    });
    // Only the slot named by ExpectPresetLoad counts as loaded, and only once: the expectation is
    // cleared, so a later report of the same slot is ignored. Slots arrive 0-based and are
    // published 1-based, so slot 4 goes out as 5.
    connect(&h, &MiddleHandler::SigUiRefreshPresetOPResult, this, [this](int slot) {
        if (slot != expectedLoad_)
            return;
        expectedLoad_ = -1;
        const QString ip = core_.CurrentIp();
        At(ip).livePreset = slot;
        emit SigEvent(EventPresets, QStringLiteral("PresetLoaded"),
                      QJsonObject{{QStringLiteral("address"), ip}, {QStringLiteral("slot"), slot + 1}});
    });
    connect(&h, &MiddleHandler::SigUiRefreshTakeStatus, this, [this](int status) {
        if (status == 0)
            emit SigEvent(EventTake, QStringLiteral("TakeDone"),
                          QJsonObject{{QStringLiteral("address"), core_.CurrentIp()}});
    });

    // Every refresh of the current record: the comparison runs once the
    // reports that arrived together are all in.
    auto compare = [this] { ScheduleCompare(TouchedOther); };
    // Layer reports carry their own flag, so a pass that holds only layer reports takes the faster
    // layer-only comparison.
    connect(&h, &MiddleHandler::SigUIRefreshLayerData, this, [this] { ScheduleCompare(TouchedLayers); });
    connect(&h, &MiddleHandler::SigUIRefreshAllCfg, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshFreeze, this, compare);
    connect(&h, &MiddleHandler::SigUiRefreshPresetValid, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshInputCfg, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshInputCrop, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshInputTile, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshInputEdid, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshOutputReso, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshOutputWindow, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshOutputHdmiSetting, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshPictureData, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshLayerZoomData, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshLayerChromaKey, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshTakeData, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshLogoData, this, compare);
    connect(&h, &MiddleHandler::SigUIRefreshTaskData, this, compare);

    silenceTimer_.setInterval(kSilenceCheckMs);
    connect(&silenceTimer_, &QTimer::timeout, this, [this] { CheckSilence(); });
    silenceTimer_.start();
    healthTimer_.setInterval(kHealthPeriodMs);
    connect(&healthTimer_, &QTimer::timeout, this, [this] { PublishHealth(); });
    healthTimer_.start();
}

ApiEvents::Processor &ApiEvents::At(const QString &address)
{
    // QHash's operator[] inserts a default Processor (lastSeenMs -1, livePreset -1, not dirty) for
    // an address not yet known, so every caller gets a record to update.
    return processors_[address];
}

ApiEvents::Health ApiEvents::HealthOf(const QString &address) const
{
    Health h;
    // constFind never inserts, so asking about an unknown address returns the default Health (off
    // line, round trip -1) without creating a record.
    const auto it = processors_.constFind(address);
    if (it == processors_.constEnd())
        return h;
    const qint64 now = clock_.elapsed();
    h.onLine = it->health.OnLine();
    h.roundTripMs = it->health.LastRoundTripMs();
    h.resends = it->health.ResendsInLastMinute(now);
    h.timeouts = it->health.TimeoutsInLastMinute(now);
    return h;
}

int ApiEvents::LivePreset(const QString &address) const
{
    const auto it = processors_.constFind(address);
    return it == processors_.constEnd() ? -1 : it->livePreset;
}

void ApiEvents::ExpectPresetLoad(int slot)
{
    expectedLoad_ = slot;
}

QJsonObject ApiEvents::HealthJson(const QString &address, Processor &p) const
{
    const qint64 now = clock_.elapsed();
    return QJsonObject{{QStringLiteral("address"), address},
                       {QStringLiteral("onLine"), p.health.OnLine()},
                       {QStringLiteral("roundTripMs"), p.health.LastRoundTripMs()},
                       {QStringLiteral("resends"), p.health.ResendsInLastMinute(now)},
                       {QStringLiteral("timeouts"), p.health.TimeoutsInLastMinute(now)}};
}

void ApiEvents::SeenAlive(const QString &address)
{
    Processor &p = At(address);
    // The last-seen time is refreshed on every sign of life, but ProcessorOnLine goes out only on
    // the change from off line.
    p.lastSeenMs = clock_.elapsed();
    if (p.health.OnLine())
        return;
    p.health.SetOnLine(true);
    p.healthDirty = true;
    emit SigEvent(EventProcessors, QStringLiteral("ProcessorOnLine"),
                  QJsonObject{{QStringLiteral("address"), address}});
}

void ApiEvents::GoOffLine(const QString &address, const QString &reason)
{
    Processor &p = At(address);
    if (!p.health.OnLine())
        return;
    p.health.SetOnLine(false);
    p.healthDirty = true;
    // The live preset is forgotten only when the lost processor is the current one.
    if (address == core_.CurrentIp())
        p.livePreset = -1;
    emit SigEvent(EventProcessors, QStringLiteral("ProcessorOffLine"),
                  QJsonObject{{QStringLiteral("address"), address}, {QStringLiteral("reason"), reason}});
    // Publishing now, instead of at the next health tick, lets clients see the off-line health
    // right after ProcessorOffLine. It also flushes every other dirty record.
    PublishHealth();
}

void ApiEvents::CheckSilence()
{
    const qint64 now = clock_.elapsed();
    QStringList silent;
    // A processor never seen (lastSeenMs -1) is never called silent. Addresses are gathered first,
    // so GoOffLine, which emits events and publishes health, runs after the walk over the hash.
    for (auto it = processors_.begin(); it != processors_.end(); ++it)
        if (it->health.OnLine() && it->lastSeenMs >= 0 && now - it->lastSeenMs > kSilentMs)
            silent << it.key();
    for (const QString &address : silent)
        GoOffLine(address, QStringLiteral("silent"));
}

void ApiEvents::PublishHealth()
{
    for (auto it = processors_.begin(); it != processors_.end(); ++it) {
        if (!it->healthDirty)
            continue;
        it->healthDirty = false;
        emit SigEvent(EventHealth, QStringLiteral("HealthChanged"), HealthJson(it.key(), *it));
    }
}

void ApiEvents::ScheduleCompare(int touched)
{
    // Flags accumulate until the comparison runs. A layer report and an input report in the same
    // pass give touched_ = 3, which is not TouchedLayers alone, so the full comparison runs.
    touched_ |= touched;
    if (comparePending_)
        return;
    comparePending_ = true;
    // A zero timer runs the comparison after the event loop has delivered the reports queued with
    // this one. The pending flag keeps it to one comparison per batch.
    QTimer::singleShot(0, this, [this] { Compare(); });
}

void ApiEvents::Compare()
{
    comparePending_ = false;
    const int touched = touched_;
    touched_ = 0;
    const MachineData &now = core_.Data();
    const QString address = core_.CurrentIp();
    // A changed current address means the snapshot belongs to another processor; it is replaced,
    // and nothing is reported for this pass.
    if (address != snapshotOf_) {
        snapshot_ = now;
        snapshotOf_ = address;
        return;
    }
    if (touched == TouchedLayers) {
        CompareLayers();
        return;
    }
    ProjectDiff diff = CompareProjects(snapshot_, now, DiffScope::Carried, kChangesListed);
    const QStringList slotChanges = PresetSlotChanges(snapshot_, now);
    snapshot_ = now;
    AreaDiff &presets = diff.areas[int(DiffArea::Presets)];
    // Preset slot changes are folded into the Presets area. All of them add to its count, but only
    // as many are listed as the list has room for: with 18 listed and 5 slot changes, the count
    // grows by 5 and 2 lines are added.
    presets.count += slotChanges.size();
    presets.first += slotChanges.mid(0, kChangesListed - presets.first.size());
    for (const AreaDiff &a : qAsConst(diff.areas)) {
        if (a.count == 0)
            continue;
        emit SigEvent(kAreaBits[int(a.area)], QStringLiteral("RecordChanged"),
                      QJsonObject{{QStringLiteral("address"), address},
                                  {QStringLiteral("area"), AreaKey(a.area)},
                                  {QStringLiteral("count"), a.count},
                                  {QStringLiteral("changes"), QJsonArray::fromStringList(a.first)}});
    }
}

void ApiEvents::CompareLayers()
{
    MachineData &now = core_.Data();
    const QStringList changes = LayerRecordChanges(snapshot_, now);
    // Only the layer records move into the snapshot: whatever else changed
    // meanwhile is for the next full comparison to tell.
    std::copy(std::begin(now.MosaicLayer.Layer), std::end(now.MosaicLayer.Layer),
              std::begin(snapshot_.MosaicLayer.Layer));
    for (int g = 0; g < kSwitchGroupCount; ++g)
        std::copy(std::begin(now.SwitchLayer.Layer[g]), std::end(now.SwitchLayer.Layer[g]),
                  std::begin(snapshot_.SwitchLayer.Layer[g]));
    std::copy(std::begin(now.BackupLayer.Layer), std::end(now.BackupLayer.Layer),
              std::begin(snapshot_.BackupLayer.Layer));
    if (changes.isEmpty())
        return;
    // count is the number of changed fields across all layers, while the list is cut to the first
    // kChangesListed.
    emit SigEvent(
        EventRecordLayers, QStringLiteral("RecordChanged"),
        QJsonObject{{QStringLiteral("address"), snapshotOf_},
                    {QStringLiteral("area"), AreaKey(DiffArea::Layers)},
                    {QStringLiteral("count"), changes.size()},
                    {QStringLiteral("changes"), QJsonArray::fromStringList(changes.mid(0, kChangesListed))}});
}

QStringList LayerRecordChanges(const MachineData &before, const MachineData &after)
{
    // Labels are marked with QT_TRANSLATE_NOOP under the ProjectDiff context and translated
    // through tr when a line is built, so they share the project comparison's translation context.
    auto tr = [](const char *text) { return QCoreApplication::translate("ProjectDiff", text); };
    QStringList out;
    auto compare = [&](const QString &place, const LayerCfg &a, const LayerCfg &b) {
        // In the order the project file lists a layer's fields.
        const struct {
            const char *label;
            qint64 a, b;
        } fields[] = {
            {QT_TRANSLATE_NOOP("ProjectDiff", "On"), a.OnOff, b.OnOff},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Logo"), a.LogoOnOff, b.LogoOnOff},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Input"), a.GId, b.GId},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Channel"), a.AId, b.AId},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Tile"), a.TileEnable, b.TileEnable},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Tile Number"), a.TId, b.TId},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Rotation"), a.Rotation, b.Rotation},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Alpha"), a.Alpha, b.Alpha},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Main"), a.BMain, b.BMain},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Hpos"), a.HS, b.HS},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Vpos"), a.VS, b.VS},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Width"), a.HAct, b.HAct},
            {QT_TRANSLATE_NOOP("ProjectDiff", "Height"), a.VAct, b.VAct},
        };
        for (const auto &f : fields)
            if (f.a != f.b)
                out << QStringLiteral("%1 %2 %3 \u2192 %4").arg(place, tr(f.label)).arg(f.a).arg(f.b);
    };
    // Layers and groups are numbered from 1 in the text. Mosaic layers come first, then every
    // switch group in order, then the backup layers.
    for (int i = 0; i < kMosaicLayerCount; ++i)
        compare(tr(QT_TRANSLATE_NOOP("ProjectDiff", "Layer %1")).arg(i + 1), before.MosaicLayer.Layer[i],
                after.MosaicLayer.Layer[i]);
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int i = 0; i < kSwitchLayerCount; ++i)
            compare(tr(QT_TRANSLATE_NOOP("ProjectDiff", "Switch Group %1 Layer %2")).arg(g + 1).arg(i + 1),
                    before.SwitchLayer.Layer[g][i], after.SwitchLayer.Layer[g][i]);
    for (int i = 0; i < kBackupLayerCount; ++i)
        compare(tr(QT_TRANSLATE_NOOP("ProjectDiff", "Backup Layer %1")).arg(i + 1),
                before.BackupLayer.Layer[i], after.BackupLayer.Layer[i]);
    return out;
}

} // namespace zq::api
