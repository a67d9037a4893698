// The undo path: what a change, its undo and its redo send, how a gesture
// merges into one step, and what clears the history. Frames are read from the
// core's rings (its sender is stopped).

#include "EditPath.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"
#include "TypedSends.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kProcessor = QStringLiteral("192.168.1.20");

quint32 HsOf(const zq::QueuedFrame &f)
{
    // The geometry sub-command carries HS, VS, HAct and VAct from byte 4.
    const auto *p = reinterpret_cast<const quint8 *>(f.params.constData());
    return zq::ReadLe32(p + 4);
}

} // namespace

class TestEditPath : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void changeUndoRedoSendTheirFrames();
    void aGestureIsOneStep();
    void historyIsClearedWhenTheRecordIsReplaced_data();
    void historyIsClearedWhenTheRecordIsReplaced();
    void aChangeThatIsNotQueuedIsTakenBack_data();
    void aChangeThatIsNotQueuedIsTakenBack();
    void anActChangesNothingUnlessQueued_data();
    void anActChangesNothingUnlessQueued();
    void aStepItsGuardRefusesIsNotReplayed();
    void aReplayThatIsNotQueuedLeavesRecordAndHistory_data();
    void aReplayThatIsNotQueuedLeavesRecordAndHistory();

private:
    bool MoveLayer0To(quint32 hs, int mergeKey = zq::EditPath::kNoMerge, zq::StepGuard guard = {});

    std::unique_ptr<zq::Core> core_;
    std::unique_ptr<zq::EditPath> edits_;
};

void TestEditPath::init()
{
    core_ = zq::MakeTestCore();
    MachineEntry entry;
    entry.IpAddr = kProcessor;
    zq::CoreTestAccess::Machines(*core_).Append(entry);
    core_->Handler().SetCurrentMachine(kProcessor);
    edits_ = std::make_unique<zq::EditPath>(*core_);
}

void TestEditPath::cleanup()
{
    edits_.reset();
    core_.reset();
}

bool TestEditPath::MoveLayer0To(quint32 hs, int mergeKey, zq::StepGuard guard)
{
    return edits_->Change<LayerCfg>(
        QStringLiteral("Move layer 1"), [](MachineData &d) -> LayerCfg & { return d.MosaicLayer.Layer[0]; },
        [&] {
            LayerCfg moved = core_->Data().MosaicLayer.Layer[0];
            moved.HS = hs;
            return moved;
        }(),
        [](zq::Core &core, const MachineData &d) {
            return zq::SendLayerGeometry(core, 0, d.MosaicLayer.Layer[0]);
        },
        mergeKey, std::move(guard));
}

void TestEditPath::changeUndoRedoSendTheirFrames()
{
    core_->Data().MosaicLayer.Layer[0].HS = 100;
    QVERIFY(MoveLayer0To(1920));
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 1920u);
    edits_->Stack().undo();
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 100u);
    edits_->Stack().redo();

    const QVector<zq::QueuedFrame> frames = zq::TakeQueuedFrames(*core_);
    QCOMPARE(frames.size(), 3);
    const quint32 expected[] = {1920, 100, 1920};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(frames[i].Text(), QStringLiteral("0650@") + kProcessor);
        QCOMPARE(HsOf(frames[i]), expected[i]);
    }
    QCOMPARE(edits_->Stack().count(), 1);
}

void TestEditPath::aGestureIsOneStep()
{
    constexpr int kDragKey = 7;
    core_->Data().MosaicLayer.Layer[0].HS = 0;
    for (quint32 hs : {10u, 20u, 30u})
        QVERIFY(MoveLayer0To(hs, kDragKey));
    edits_->EndGesture();
    QCOMPARE(edits_->Stack().count(), 1);
    // The next drag of the same cell is a step of its own.
    QVERIFY(MoveLayer0To(40, kDragKey));
    edits_->EndGesture();
    QCOMPARE(edits_->Stack().count(), 2);
    zq::TakeQueuedFrames(*core_);

    edits_->Stack().undo();
    edits_->Stack().undo();
    const QVector<zq::QueuedFrame> frames = zq::TakeQueuedFrames(*core_);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(HsOf(frames[0]), 30u);
    QCOMPARE(HsOf(frames[1]), 0u);
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 0u);
}

void TestEditPath::historyIsClearedWhenTheRecordIsReplaced_data()
{
    QTest::addColumn<int>("event");
    QTest::newRow("read-back asked for") << 0;
    QTest::newRow("read-back ended") << 1;
    QTest::newRow("another processor current") << 2;
    QTest::newRow("irreversible action") << 3;
}

void TestEditPath::historyIsClearedWhenTheRecordIsReplaced()
{
    QFETCH(int, event);
    QVERIFY(MoveLayer0To(50));
    QCOMPARE(edits_->Stack().count(), 1);
    switch (event) {
    case 0:
        QVERIFY(zq::Sent(zq::SendInquire(*core_)));
        break;
    case 1:
        emit core_->Handler().SigUIRefreshRequstCmdEnd();
        break;
    case 2: {
        MachineEntry other;
        other.IpAddr = QStringLiteral("192.168.1.30");
        zq::CoreTestAccess::Machines(*core_).Append(other);
        core_->Handler().SetCurrentMachine(other.IpAddr);
        break;
    }
    case 3:
        edits_->ClearHistory();
        break;
    }
    QCOMPARE(edits_->Stack().count(), 0);
    QVERIFY(!edits_->Stack().canUndo());
}

void TestEditPath::aChangeThatIsNotQueuedIsTakenBack_data()
{
    QTest::addColumn<bool>("ringFull");
    QTest::newRow("no processor") << false;
    QTest::newRow("ring full") << true;
}

void TestEditPath::aChangeThatIsNotQueuedIsTakenBack()
{
    QFETCH(bool, ringFull);
    if (ringFull) {
        zq::SendResult last = zq::SendResult::Queued;
        for (int i = 0; i < zq::kShortRingSlots + 1; ++i)
            last = zq::SendTake(*core_);
        QCOMPARE(last, zq::SendResult::RingFull);
    } else {
        zq::CoreTestAccess::Machines(*core_).Clear();
    }
    core_->Data().MosaicLayer.Layer[0].HS = 5;
    QSignalSpy notSent(edits_.get(), &zq::EditPath::SigNotSent);
    QVERIFY(!MoveLayer0To(600));
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 5u);
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(edits_->Stack().count(), 0);
}

void TestEditPath::anActChangesNothingUnlessQueued_data()
{
    QTest::addColumn<bool>("processor");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("historyAfter");
    QTest::newRow("queued, keeps history") << true << int(zq::ActKind::KeepsHistory) << true;
    QTest::newRow("queued, irreversible") << true << int(zq::ActKind::Irreversible) << false;
    QTest::newRow("no processor") << false << int(zq::ActKind::Irreversible) << true;
}

void TestEditPath::anActChangesNothingUnlessQueued()
{
    QFETCH(bool, processor);
    QFETCH(int, kind);
    QFETCH(bool, historyAfter);
    QVERIFY(MoveLayer0To(50));
    zq::TakeQueuedFrames(*core_);
    if (!processor)
        zq::CoreTestAccess::Machines(*core_).Clear();
    core_->Data().Freeze = 0;

    QSignalSpy acted(edits_.get(), &zq::EditPath::SigActed);
    QSignalSpy notSent(edits_.get(), &zq::EditPath::SigNotSent);
    const zq::SendResult result = edits_->Act(
        QStringLiteral("Freeze"), [this] { return zq::SendFreeze(*core_); },
        [this] { core_->Data().Freeze = 1; }, zq::ActKind(kind));

    QCOMPARE(zq::Sent(result), processor);
    QCOMPARE(core_->Data().Freeze, quint8(processor ? 1 : 0));
    QCOMPARE(acted.count(), processor ? 1 : 0);
    QCOMPARE(notSent.count(), processor ? 0 : 1);
    QCOMPARE(edits_->Stack().canUndo(), historyAfter);
    QCOMPARE(zq::TakeQueuedFrames(*core_).size(), processor ? 1 : 0);
}

void TestEditPath::aReplayThatIsNotQueuedLeavesRecordAndHistory_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("undo") << true;
    QTest::newRow("redo") << false;
}

void TestEditPath::aReplayThatIsNotQueuedLeavesRecordAndHistory()
{
    // A change and, for a redo, its undo, queued; then the ring fills (a link
    // outage) and the replay's frame is not queued: the screen must keep
    // showing what the processor was last sent, and the step stays to retry.
    QFETCH(bool, undo);
    core_->Data().MosaicLayer.Layer[0].HS = 100;
    QVERIFY(MoveLayer0To(1920));
    if (!undo)
        QVERIFY(edits_->Undo());
    zq::TakeQueuedFrames(*core_);
    const quint32 shown = core_->Data().MosaicLayer.Layer[0].HS;
    const int index = edits_->Stack().index();
    while (zq::SendTake(*core_) != zq::SendResult::RingFull) {
    }
    QSignalSpy notSent(edits_.get(), &zq::EditPath::SigNotSent);
    QSignalSpy moved(&edits_->Stack(), &zq::EditHistory::indexChanged);
    QVERIFY(!(undo ? edits_->Undo() : edits_->Redo()));
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, shown);
    QCOMPARE(edits_->Stack().index(), index);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(notSent.count(), 1);
    // Once the frames can go again, the same step replays.
    zq::TakeQueuedFrames(*core_);
    QVERIFY(undo ? edits_->Undo() : edits_->Redo());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, undo ? 100u : 1920u);
}

void TestEditPath::aStepItsGuardRefusesIsNotReplayed()
{
    core_->Data().SystemWork = 0;
    core_->Data().MosaicLayer.Layer[0].HS = 5;
    QVERIFY(MoveLayer0To(600, zq::EditPath::kNoMerge, zq::EditPath::InWorkingMode(0)));
    zq::TakeQueuedFrames(*core_);

    // The processor went to switcher mode: the step would aim at another
    // layer set, so neither undo nor the stack's own undo sends anything.
    core_->Data().SystemWork = 2;
    QSignalSpy refused(edits_.get(), &zq::EditPath::SigRefused);
    QVERIFY(!edits_->Undo());
    QCOMPARE(edits_->Stack().index(), 1);
    edits_->Stack().undo();
    QCOMPARE(refused.count(), 2);
    QVERIFY(zq::TakeQueuedFrames(*core_).isEmpty());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 600u);

    // The refused step stayed where it was: back in mosaic mode it replays.
    QCOMPARE(edits_->Stack().index(), 1);
    core_->Data().SystemWork = 0;
    QVERIFY(edits_->Undo());
    QCOMPARE(zq::TakeQueuedFrames(*core_).size(), 1);
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 5u);
    QVERIFY(edits_->Redo());
    QCOMPARE(core_->Data().MosaicLayer.Layer[0].HS, 600u);
}

QTEST_GUILESS_MAIN(TestEditPath)
#include "tst_editpath.moc"
