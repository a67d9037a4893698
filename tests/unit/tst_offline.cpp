// Offline mode as a state of the core: edits made through the edit path are
// steps on the offline record and queue nothing; requests only a processor can
// answer are not made; nothing a processor does touches the offline record or
// its history; going on line hands the record to the processor. Frames are
// read from the rings of a core whose sender is stopped.

#include "EditPath.h"
#include "MiddleHandler.h"
#include "ProjectDiff.h"
#include "QueuedFrames.h"
#include "ReadBackInto.h"
#include "SendsInput.h"
#include "SendsLayers.h"
#include "SendsLayout.h"
#include "SendsSystem.h"
#include "TypedSends.h"

#include <QSignalSpy>
#include <QtTest>

#include <iterator>

namespace {

const QString kProcessor = QStringLiteral("192.168.1.20");
const QString kOther = QStringLiteral("192.168.1.21");

int Unsent(zq::Core &core)
{
    return CompareProjects(core.OfflineStart(), core.Data(), DiffScope::Sent).Total();
}

} // namespace

class TestOffline : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editsAreStepsOnTheOfflineRecordAndQueueNothing();
    void whatARequestBecomesOffline_data();
    void whatARequestBecomesOffline();
    void processorsComingAndReportingLeaveTheOfflineRecordAndHistory();
    void goingOnLineHandsTheRecordToTheProcessor();

private:
    void AddProcessor(const QString &ip);
    bool MoveLayer0To(quint32 hs, int mergeKey = zq::EditPath::kNoMerge);

    std::unique_ptr<zq::Core> core_;
    std::unique_ptr<zq::EditPath> edits_;
};

void TestOffline::init()
{
    core_ = zq::MakeTestCore();
    AddProcessor(kProcessor);
    AddProcessor(kOther);
    core_->Handler().SetCurrentMachine(kProcessor);
    edits_ = std::make_unique<zq::EditPath>(*core_);
}

void TestOffline::cleanup()
{
    edits_.reset();
    core_.reset();
}

void TestOffline::AddProcessor(const QString &ip)
{
    MachineEntry entry;
    entry.IpAddr = ip;
    zq::CoreTestAccess::Machines(*core_).Append(entry);
}

bool TestOffline::MoveLayer0To(quint32 hs, int mergeKey)
{
    LayerCfg moved = core_->Data().MosaicLayer.Layer[0];
    moved.HS = hs;
    return edits_->Change<LayerCfg>(
        QStringLiteral("Move layer 1"), [](MachineData &d) -> LayerCfg & { return d.MosaicLayer.Layer[0]; },
        moved,
        [](zq::Core &core, const MachineData &d) {
            return zq::SendLayerGeometry(core, 0, d.MosaicLayer.Layer[0]);
        },
        mergeKey);
}

void TestOffline::editsAreStepsOnTheOfflineRecordAndQueueNothing()
{
    core_->ProcessorData().MosaicLayer.Layer[0].HS = 10;
    QSignalSpy changed(core_.get(), &zq::Core::SigOfflineChanged);
    core_->WorkOffline(QStringLiteral("show.OPrj"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(core_->IsOffline());
    QCOMPARE(core_->OfflineProject(), QStringLiteral("show.OPrj"));
    // The offline record starts as the record that was shown.
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 10u);
    QCOMPARE(Unsent(*core_), 0);

    // A drag of three moves: one step, three held requests, one change.
    QVERIFY(MoveLayer0To(100, 7));
    QVERIFY(MoveLayer0To(200, 7));
    QVERIFY(MoveLayer0To(300, 7));
    edits_->EndGesture();
    QCOMPARE(edits_->Stack().count(), 1);
    QCOMPARE(core_->HeldRequests(), 3);
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 300u);
    QCOMPARE(core_->ProcessorData().MosaicLayer.Layer[0].HS, 10u);
    QCOMPARE(Unsent(*core_), 1);

    // A picture value: a second step, a second change.
    QVERIFY(edits_->Change<quint8>(
        QStringLiteral("Brightness"),
        [](MachineData &d) -> quint8 & { return d.MosaicLayer.Picture[1].Brightness; }, quint8(80),
        [](zq::Core &core, const MachineData &d) {
            return zq::SendLayerPicture(core, d, WORKMODE_MOSAIC, 1);
        }));
    QCOMPARE(Unsent(*core_), 2);

    // Undo and redo work on the offline record and still send nothing.
    QVERIFY(edits_->Undo());
    QVERIFY(edits_->Undo());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 10u);
    QCOMPARE(Unsent(*core_), 0);
    QVERIFY(edits_->Redo());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 300u);
    QCOMPARE(Unsent(*core_), 1);

    const QStringList queued = zq::FrameTexts(zq::TakeQueuedFrames(*core_));
    QVERIFY2(queued.isEmpty(), qPrintable(queued.join(' ')));
}

namespace {

// A request made from the record shown, to `address` (empty: the current
// processor) where the request takes one.
using Request = zq::SendResult (*)(zq::Core &core, const QString &address);

zq::SendResult LayerGeometry(zq::Core &core, const QString &address)
{
    return zq::SendLayerSet(core, LAYERSET_GEOMETRY, 0, core.Data().MosaicLayer.Layer[0], address);
}

zq::SendResult ReadBack(zq::Core &core, const QString &address)
{
    return zq::SendInquire(core, address);
}

const struct {
    const char *name;
    Request send;
    const QString *address; // null: the current processor
    zq::SendResult result;
    bool queued;
} kOfflineCases[] = {
    // What describes the record is held for going on line.
    {"layer geometry", LayerGeometry, nullptr, zq::SendResult::Held, false},
    {"output resolution",
     [](zq::Core &core, const QString &) {
         return zq::SendOutputResolution(core, core.Data().M_OutputData, zq::ResolutionFlag::Preset);
     },
     nullptr, zq::SendResult::Held, false},
    {"input crop", [](zq::Core &core, const QString &) { return zq::SendInputCrop(core, core.Data(), 0, 0); },
     nullptr, zq::SendResult::Held, false},
    {"whole configuration",
     [](zq::Core &core, const QString &) { return zq::SendAllConfig(core, core.Data()); }, nullptr,
     zq::SendResult::Held, false},
    // What only a processor can do is not made: there is no record to keep it in.
    {"take", [](zq::Core &core, const QString &) { return zq::SendTake(core); }, nullptr,
     zq::SendResult::Offline, false},
    {"factory reset", [](zq::Core &core, const QString &) { return zq::SendFactoryReset(core); }, nullptr,
     zq::SendResult::Offline, false},
    {"test pattern", [](zq::Core &core, const QString &) { return zq::SendTestPattern(core, 0); }, nullptr,
     zq::SendResult::Offline, false},
    {"preset load", [](zq::Core &core, const QString &) { return zq::SendPresetLoad(core, 0); }, nullptr,
     zq::SendResult::Offline, false},
    {"read-back", ReadBack, nullptr, zq::SendResult::Offline, false},
    // Aimed at a processor by address: goes out, so that one can be chosen and
    // read back for the comparison while the offline record stays.
    {"read-back by address", ReadBack, &kProcessor, zq::SendResult::Queued, true},
    // Nothing that changes a processor leaves the PC offline, whatever its
    // route: not by address, not to a group, not as a broadcast.
    {"layer geometry by address", LayerGeometry, &kOther, zq::SendResult::Offline, false},
    {"take by address", [](zq::Core &core, const QString &a) { return zq::SendTake(core, a); }, &kOther,
     zq::SendResult::Offline, false},
    {"fade time by address",
     [](zq::Core &core, const QString &a) { return zq::SendTakeTime(core, WORKMODE_BACKUP, 0, a); }, &kOther,
     zq::SendResult::Offline, false},
    {"whole project by address",
     [](zq::Core &core, const QString &a) { return zq::SendProject(core, core.Data(), a).result; }, &kOther,
     zq::SendResult::Offline, false},
    {"group take",
     [](zq::Core &core, const QString &) {
         return zq::SendGroupTake(core, {kProcessor, kOther});
     },
     nullptr, zq::SendResult::Offline, false},
    {"backup group take (a broadcast)",
     [](zq::Core &core, const QString &) {
         return zq::SendMultiTake(core, 1, {20, 21});
     },
     nullptr, zq::SendResult::Offline, false},
};

} // namespace

void TestOffline::whatARequestBecomesOffline_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kOfflineCases)); ++i)
        QTest::newRow(kOfflineCases[i].name) << i;
}

void TestOffline::whatARequestBecomesOffline()
{
    QFETCH(int, index);
    const auto &c = kOfflineCases[index];
    const QString address = c.address ? *c.address : QString();

    core_->WorkOffline(QStringLiteral("show.OPrj"));
    QSignalSpy held(core_.get(), &zq::Core::SigHeld);
    const zq::SendResult r = c.send(*core_, address);
    QCOMPARE(r, c.result);
    QCOMPARE(held.count(), r == zq::SendResult::Held ? 1 : 0);
    QCOMPARE(zq::Sent(r), r != zq::SendResult::Offline);
    const QVector<zq::QueuedFrame> frames = zq::TakeQueuedFrames(*core_);
    QCOMPARE(!frames.isEmpty(), c.queued);
    for (const zq::QueuedFrame &f : frames)
        QCOMPARE(f.address, address);

    // The whole project in batches is held too.
    QCOMPARE(zq::SendProjectPart(*core_, zq::ProjectPart::Layers, core_->Data()), zq::SendResult::Held);
    QVERIFY(zq::TakeQueuedFrames(*core_).isEmpty());
}

void TestOffline::processorsComingAndReportingLeaveTheOfflineRecordAndHistory()
{
    core_->WorkOffline(QStringLiteral("show.OPrj"));
    QVERIFY(MoveLayer0To(1920));
    MachineData &processor = core_->ProcessorData();

    // A read-back of the chosen processor, as the comparison makes it.
    zq::ReadBackInto reader(*core_);
    QSignalSpy done(&reader, &zq::ReadBackInto::SigDone);
    QCOMPARE(reader.Start(), zq::SendResult::Queued);
    const QStringList asked = zq::FrameTexts(zq::TakeQueuedFrames(*core_));
    QVERIFY2(asked.contains(QString::asprintf("%04x@", zq::op::Inquire) + kProcessor),
             qPrintable(asked.join(' ')));
    processor.MosaicLayer.Layer[0].HS = 640; // a report
    emit core_->Handler().SigReadBackStarted(kProcessor);
    emit core_->Handler().SigUIRefreshRequstCmdEnd();
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(reader.Result().MosaicLayer.Layer[0].HS, 640u);

    // Another processor becomes current, as the first one a search finds does.
    core_->Handler().SetCurrentMachine(kOther);
    core_->ProcessorData().MosaicLayer.Layer[0].HS = 7; // its reports

    QVERIFY(core_->IsOffline());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 1920u);
    QCOMPARE(edits_->Stack().count(), 1);
    QCOMPARE(Unsent(*core_), 1);
    QVERIFY(edits_->Undo());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 0u);
    QVERIFY(zq::TakeQueuedFrames(*core_).isEmpty());

    // Opening another project offline starts the count again.
    MachineData opened = core_->Data();
    opened.MosaicLayer.Layer[1].HS = 3840;
    core_->WorkOffline(QStringLiteral("other.OPrj"), opened);
    QCOMPARE(core_->OfflineProject(), QStringLiteral("other.OPrj"));
    QCOMPARE(core_->Data().MosaicLayer.Layer[1].HS, 3840u);
    QCOMPARE(Unsent(*core_), 0);
    QCOMPARE(core_->HeldRequests(), 0);
}

void TestOffline::goingOnLineHandsTheRecordToTheProcessor()
{
    core_->WorkOffline(QStringLiteral("show.OPrj"));
    QVERIFY(MoveLayer0To(1920));
    QVERIFY(MoveLayer0To(2000));
    QSignalSpy changed(core_.get(), &zq::Core::SigOfflineChanged);
    core_->GoOnline();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toBool(), false);
    QVERIFY(!core_->IsOffline());
    QCOMPARE(core_->ProcessorData().MosaicLayer.Layer[0].HS, 2000u);
    QCOMPARE(&core_->Data(), &core_->ProcessorData());

    // The offline steps stay and now undo on the processor.
    QCOMPARE(edits_->Stack().count(), 2);
    QVERIFY(edits_->Undo());
    const QVector<zq::QueuedFrame> sent = zq::TakeQueuedFrames(*core_);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].address, kProcessor);
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 1920u);

    // On line, a processor becoming current clears the history again.
    core_->Handler().SetCurrentMachine(kOther);
    QCOMPARE(edits_->Stack().count(), 0);
}

QTEST_GUILESS_MAIN(TestOffline)
#include "tst_offline.moc"
