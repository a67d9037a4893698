// The system page's " Send Data To Destination" against a simulated processor:
// the comparison shows exactly what the project changes, cancelling sends
// nothing at all (the simulator's record of received frames does not grow),
// and a confirmed send leaves the processor holding the project.

#include "Lab.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "MiscDlg.h"
#include "ProjectDiff.h"
#include "ProjectDiffDlg.h"
#include "ReadBackInto.h"
#include "SendsInput.h"
#include "SendsLayout.h"
#include "TypedSends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim = QStringLiteral("192.168.1.5");
constexpr int kAnswerMs = 10000;

template <class Box> Box *Open()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<Box *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class TestLabSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sendDataToDestination();
    void offlineEditsSendNothingUntilGoingOnLine();

private:
    // Presses " Send Data To Destination", confirms the question, waits for the
    // comparison and answers it; returns the comparison's text.
    QString SendWithAnswer(QMessageBox::StandardButton answer);
    MachineData ReadBack();
    int Received() const { return ReadLines(record).size(); }

    Lab lab;
    QTemporaryDir dir;
    QString record;
    std::unique_ptr<zq::Core> core;
    std::unique_ptr<zq::EditPath> edits;
    std::unique_ptr<MiscDlg> page;
    int receivedBeforeAnswer = 0;
};

void TestLabSystem::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    record = dir.filePath("sim1.record");
    QProcess *sim = lab.Start("sim1", BuiltProgram("ZQ_SIM"),
                              {"--ip", kSim, "--mac", "02:00:00:00:00:15", "--record", record});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(sim->state(), QProcess::Running);

    core = std::make_unique<zq::Core>();
    edits = std::make_unique<zq::EditPath>(*core);
    QVERIFY(core->Handler().AttachMachine(kSim, kPc));
    page = std::make_unique<MiscDlg>(*core, *edits);
    page->show();

    QSignalSpy ended(&core->Handler(), &MiddleHandler::SigUIRefreshRequstCmdEnd);
    page->InquireMachineData();
    QVERIFY(ended.wait(kAnswerMs));
}

void TestLabSystem::cleanupTestCase()
{
    page.reset();
    edits.reset();
    core.reset();
}

QString TestLabSystem::SendWithAnswer(QMessageBox::StandardButton answer)
{
    QString shown;
    bool answered = false;
    QTimer hand;
    int step = 0;
    connect(&hand, &QTimer::timeout, [&] {
        if (step == 0) {
            if (CustomMsgBox *question = Open<CustomMsgBox>()) {
                step = 1;
                question->Button(QMessageBox::Ok)->click(); // "Send To Destination Data?"
            }
            return;
        }
        ProjectDiffDlg *box = Open<ProjectDiffDlg>();
        if (!box)
            return;
        shown = box->Text();
        receivedBeforeAnswer = Received();
        box->Button(answer)->click();
        answered = true;
        hand.stop();
    });
    hand.start(20);
    page->findChild<QPushButton *>("pushButton_17")->click();
    QElapsedTimer clock;
    clock.start();
    while (!answered && clock.elapsed() < kAnswerMs)
        QTest::qWait(20);
    return answered ? shown : QStringLiteral("(no comparison shown)");
}

MachineData TestLabSystem::ReadBack()
{
    zq::ReadBackInto reader(*core);
    QSignalSpy done(&reader, &zq::ReadBackInto::SigDone);
    if (!zq::Sent(reader.Start(kAnswerMs)) || !done.wait(kAnswerMs + 1000) || !done.first().first().toBool())
        return {};
    return reader.Result();
}

void TestLabSystem::sendDataToDestination()
{
    const MachineData processor = core->Data();
    // The operator's project: the processor's state with layer 2 moved and a
    // few other values changed that a project sends.
    MachineData project = processor;
    project.MosaicLayer.Layer[1].HS += 240;
    project.GenLock = (processor.GenLock + 1) % 3;
    project.Task[4].Hour = quint8((processor.Task[4].Hour + 3) % 24);
    // As a project file leaves them: a task's Id byte is not kept, yet each
    // task must reach the processor under its own place.
    for (TaskRecord &t : project.Task)
        t.Id = 0;
    core->Data() = project;

    // Cancelled: the comparison names the changes, and nothing more is sent.
    const QString shown = SendWithAnswer(QMessageBox::Cancel);
    const ProjectDiff expected = CompareProjects(processor, project, DiffScope::Sent);
    QCOMPARE(expected.Total(), 3);
    QVERIFY2(shown.contains(QStringLiteral("Layers: 1 change\n    Layer 2 Hpos %1 \u2192 %2")
                                .arg(processor.MosaicLayer.Layer[1].HS)
                                .arg(project.MosaicLayer.Layer[1].HS)),
             qPrintable(shown));
    for (const QString &line : DiffReport(expected))
        QVERIFY2(shown.contains(line), qPrintable(line));
    QTest::qWait(1500);
    QCOMPARE(Received(), receivedBeforeAnswer);
    QCOMPARE(core->Data().MosaicLayer.Layer[1].HS, project.MosaicLayer.Layer[1].HS);

    // Confirmed: the processor reads back as the project.
    SendWithAnswer(QMessageBox::Ok);
    QTRY_VERIFY_WITH_TIMEOUT(!core->Handler().HasPendingFrames(), kAnswerMs);
    QVERIFY(Received() > receivedBeforeAnswer);
    const MachineData after = ReadBack();
    const ProjectDiff left = CompareProjects(after, project, DiffScope::Sent);
    QVERIFY2(left.IsEmpty(), qPrintable(DiffReport(left).join('\n')));
    QCOMPARE(core->Data().MosaicLayer.Layer[1].HS, project.MosaicLayer.Layer[1].HS);

    // Now equal: the comparison says so.
    QCOMPARE(
        SendWithAnswer(QMessageBox::Cancel),
        QStringLiteral("Send this project to the processor?\n\nNo change: the processor already holds this "
                       "project."));
}

// Edits made offline, as the layout, input, picture and output pages make
// them, reach the simulator only when the operator goes on line, and then
// exactly as the comparison showed them.
void TestLabSystem::offlineEditsSendNothingUntilGoingOnLine()
{
    const MachineData processor = ReadBack();
    page->WorkOffline();
    QVERIFY(core->IsOffline());
    QTRY_VERIFY_WITH_TIMEOUT(!core->Handler().HasPendingFrames(), kAnswerMs);
    const int before = Received();

    int port = 0;
    while (port < kPortCount && core->Data().PortCfg[port].PortNum == 0)
        ++port;
    QVERIFY(port < kPortCount);
    const MachineData &d = core->Data();
    QVERIFY(edits->Change<quint32>(
        QStringLiteral("Move layer 2"), [](MachineData &m) -> quint32 & { return m.MosaicLayer.Layer[1].HS; },
        d.MosaicLayer.Layer[1].HS + 120,
        [](zq::Core &c, const MachineData &m) {
            return zq::SendLayerGeometry(c, 1, m.MosaicLayer.Layer[1]);
        }));
    QVERIFY(edits->Change<quint16>(
        QStringLiteral("Crop"), [port](MachineData &m) -> quint16 & { return m.InputCrop[port].HS[0][0]; },
        quint16(d.InputCrop[port].HS[0][0] + 8),
        [port](zq::Core &c, const MachineData &m) { return zq::SendInputCrop(c, m, port, 0); }));
    QVERIFY(edits->Change<quint8>(
        QStringLiteral("Brightness"),
        [](MachineData &m) -> quint8 & { return m.MosaicLayer.Picture[0].Brightness; },
        quint8((d.MosaicLayer.Picture[0].Brightness + 5) % 100),
        [](zq::Core &c, const MachineData &m) { return zq::SendLayerPicture(c, m, WORKMODE_MOSAIC, 0); }));
    QVERIFY(edits->Change<ResolutionCfg>(
        QStringLiteral("Output Resolution"),
        [](MachineData &m) -> ResolutionCfg & { return m.M_OutputData.ResoCfg; },
        ResolutionCfg{12, 1280, 720, 5000, 1650, 40, 220, 750, 6, 20},
        [](zq::Core &c, const MachineData &m) {
            return zq::SendOutputResolution(c, m.M_OutputData, zq::ResolutionFlag::Advanced);
        }));
    QCOMPARE(edits->Stack().count(), 4);
    QTest::qWait(1500);
    QCOMPARE(Received(), before);
    QVERIFY(!core->Handler().HasPendingFrames());

    // Going on line: the comparison with the simulator's read-back shows
    // exactly the offline changes.
    const MachineData project = core->Data();
    const ProjectDiff expected = CompareProjects(processor, project, DiffScope::Sent);
    QCOMPARE(expected.Total(), CompareProjects(core->OfflineStart(), project, DiffScope::Sent).Total());
    QVERIFY(expected.Of(DiffArea::Layers).count >= 1);
    QVERIFY(expected.Of(DiffArea::Inputs).count >= 1);
    QVERIFY(expected.Of(DiffArea::Picture).count >= 1);
    QVERIFY(expected.Of(DiffArea::Outputs).count >= 1);
    const QString shown = SendWithAnswer(QMessageBox::Ok);
    QVERIFY2(shown.startsWith(QStringLiteral("Go on line and send this project to the processor?")),
             qPrintable(shown));
    for (const QString &line : DiffReport(expected))
        QVERIFY2(shown.contains(line), qPrintable(line));
    QTRY_VERIFY_WITH_TIMEOUT(!core->Handler().HasPendingFrames(), kAnswerMs);
    QVERIFY(Received() > receivedBeforeAnswer);
    QVERIFY(!core->IsOffline());
    QCOMPARE(edits->Stack().count(), 4);

    const MachineData after = ReadBack();
    const ProjectDiff left = CompareProjects(after, project, DiffScope::Sent);
    QVERIFY2(left.IsEmpty(), qPrintable(DiffReport(left).join('\n')));
}

QTEST_MAIN(TestLabSystem)
#include "tst_lab_system.moc"
