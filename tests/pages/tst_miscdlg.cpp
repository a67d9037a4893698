// The system page on the offscreen platform: what each control sends (read
// from the send rings), what the edit path records, the project files through
// the page's own file dialogs, and the comparison shown before a project
// replaces what the processor or the record holds.

#include "SystemPageFixture.h"

#include "LogoSettingDlg.h"
#include "MiscDlg.h"
#include "NeoSliderComb.h"
#include "Opcodes.h"
#include "ProgramDirectory.h"
#include "ProgressWithTimeout.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ReadBackInto.h"
#include "SendRings.h"
#include "StatusInfoDlg.h"
#include "TypedSends.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace system_test;

// Lets QVariant hold SystemWorkingMode, so spied signal arguments can be read back with
// value<SystemWorkingMode>(). init() also registers the type at run time.
Q_DECLARE_METATYPE(SystemWorkingMode)

namespace {

// The page's own buttons (its sub-pages have buttons of the same names).
QPushButton *Button(MiscDlg &page, const char *name)
{
    // topButtons is searched before groups, so a name found in both resolves to the button in
    // topButtons. findChild looks through every descendant of each container.
    for (const char *area : {"topButtons", "groups"})
        if (auto *b =
                page.findChild<QWidget *>(QLatin1String(area))->findChild<QPushButton *>(QLatin1String(name)))
            return b;
    return nullptr;
}

// The parameter bytes of the system-settings frame: selector, mode, brightness,
// gamma mode, gamma, sync lock.
QByteArray AllCfg(const zq::QueuedFrame &f)
{
    // Byte 1 holds the working mode and byte 5 the sync lock, as the tests below read them. Any
    // other opcode gives an empty array.
    return f.opcode == zq::op::AllCfg ? f.params.left(6) : QByteArray();
}

} // namespace

class TestMiscDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workingModeUnchangedSendsNothing();
    void workingModeChangeIsAnActNotAStep();
    void syncLockSendsEveryPress();
    void testPatternSendsTheNumberAndUndoNeverPutsItBack();
    void actsWithoutAProcessorChangeNothing_data();
    void actsWithoutAProcessorChangeNothing();
    void testPatternSliderIsUsableAfterAReadBack();
    void ethOutputAppearsWhenTheAddressArrivesOffScreen();
    void enterOnAQuestionSendsNothing_data();
    void enterOnAQuestionSendsNothing();
    void enterOnTheComparisonSendsNothing();
    void factoryResetAsksSendsAndEndsSilently();
    void factoryResetNeverReportedDoneSaysSo();
    void projectFilesThroughTheFileDialogs();
    void projectThatCannotBeSavedSaysWhy();
    void openingOverACurrentProcessorShowsTheChangesFirst();
    void sendDataToDestinationComparesThenSendsOnlyOnConfirmation();
    void readBackThatDoesNotEndPutsTheRecordBack();
    void comparisonWhoseReadBackFailedOffersToTryAgain();
    void projectSendThatStopsPartWaySaysHowFarItGot();
    void openingAProjectWithNoProcessorCurrentWorksOffline();
    void goingOnLineShowsTheOfflineChangesAndSendsOnlyOnConfirmation();
    void statusInfoAsksForTheVoltagesAndComesBack();
    void switcherLabelFollowsTheBoard_data();
    void switcherLabelFollowsTheBoard();

private:
    // page is built on f's core and edit path, so cleanup() destroys page before f.
    std::unique_ptr<Fixture> f;
    std::unique_ptr<MiscDlg> page;
    std::unique_ptr<QTemporaryDir> temp;
    QDir dir;
};

void TestMiscDlg::init()
{
    qRegisterMetaType<SystemWorkingMode>("SystemWorkingMode");
    // Each test function gets a fresh program directory, so no settings file (and no last-project
    // path) is carried over from an earlier test.
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
    dir = QDir(temp->path());
    SetProgramDirectory(dir.path());
    f = std::make_unique<Fixture>();
    f->MakeCurrent();
    page = std::make_unique<MiscDlg>(f->core, f->edits);
    page->resize(1200, 700);
    page->show();
    // Frames() takes what has been queued so far; this call discards the frames from building and
    // showing the page, so each test counts only its own.
    f->Frames();
}

void TestMiscDlg::cleanup()
{
    // The page goes first because it refers to the fixture's core and edits. The program directory
    // is cleared before the temporary folder is deleted.
    page.reset();
    f.reset();
    SetProgramDirectory(QString());
    temp.reset();
}

void TestMiscDlg::workingModeUnchangedSendsNothing()
{
    QSignalSpy modes(page.get(), &MiscDlg::sigSysWorkModeChange);
    // The record is already in mosaic mode, so pressing the mosaic button only announces the mode:
    // no frame, no wait and no step.
    f->core.Data().SystemWork = WORKMODE_MOSAIC;
    Button(*page, "pushButton_5")->click();
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.first().first().value<SystemWorkingMode>(), WORKMODE_MOSAIC);
    QCOMPARE(f->Frames().size(), 0);
    QVERIFY(!page->Progress()->IsRunning());
    QCOMPARE(f->edits.Stack().count(), 0);
}

void TestMiscDlg::workingModeChangeIsAnActNotAStep()
{
    // Whoever follows the announcement finds the record in the new mode.
    int announcedWith = -1;
    // The lambda reads the record while the signal is emitted, which proves the record is switched
    // before the announcement goes out.
    connect(page.get(), &MiscDlg::sigSysWorkModeChange, this,
            [&](SystemWorkingMode) { announcedWith = f->core.Data().SystemWork; });
    QSignalSpy acted(&f->edits, &zq::EditPath::SigActed);
    Button(*page, "pushButton_7")->click();
    QCOMPARE(announcedWith, int(WORKMODE_BACKUP));
    QCOMPARE(acted.count(), 1);
    QCOMPARE(f->core.Data().SystemWork, qint32(WORKMODE_BACKUP));
    QVector<zq::QueuedFrame> frames = f->Frames();
    QCOMPARE(frames.size(), 1);
    // One system-settings frame carries the new mode in byte 1.
    QCOMPARE(quint8(AllCfg(frames[0]).at(1)), quint8(WORKMODE_BACKUP));
    QVERIFY(page->Progress()->IsRunning());
    QCOMPARE(page->Progress()->Label(), QStringLiteral("Switch Work Mode..."));
    QCOMPARE(page->Progress()->PeriodMs(), MiscDlg::kWorkModePeriodMs);
    QCOMPARE(page->Progress()->TimeoutMessage(), QStringLiteral("Switch Work Mode Timeout"));

    // The processor reports the new mode: the wait is over.
    emit f->core.Handler().SigUIRefreshAllCfg();
    QVERIFY(!page->Progress()->IsRunning());

    // Undo never switches the show's mode back.
    QCOMPARE(f->edits.Stack().count(), 0);
    // Undo returns false when the stack is empty.
    QVERIFY(!f->edits.Undo());
    QCOMPARE(f->core.Data().SystemWork, qint32(WORKMODE_BACKUP));
    QCOMPARE(f->Frames().size(), 0);
}

void TestMiscDlg::syncLockSendsEveryPress()
{
    // Every press sends a frame, even a repeat: button 8 twice gives lock 0 twice, then button 10
    // gives 2 and button 9 gives 1. That is why the lock ends at 1.
    const struct {
        const char *button;
        int lock;
    } presses[] = {{"pushButton_8", 0}, {"pushButton_8", 0}, {"pushButton_10", 2}, {"pushButton_9", 1}};
    for (const auto &p : presses) {
        Button(*page, p.button)->click();
        const QVector<zq::QueuedFrame> frames = f->Frames();
        QVERIFY2(frames.size() == 1, p.button);
        QCOMPARE(int(AllCfg(frames[0]).at(5)), p.lock);
        QCOMPARE(f->core.Data().GenLock, p.lock);
    }
    // Acts, not steps: undo leaves the lock as it is.
    QCOMPARE(f->edits.Stack().count(), 0);
    QVERIFY(!f->edits.Undo());
    QCOMPARE(f->core.Data().GenLock, 1);
    QCOMPARE(f->Frames().size(), 0);
}

void TestMiscDlg::testPatternSendsTheNumberAndUndoNeverPutsItBack()
{
    NeoSliderComb *slider = page->TestPatternSlider();
    // The slider starts at 0, which shows as OFF, and reaches 111.
    QCOMPARE(slider->objectName(), QStringLiteral("0"));
    QCOMPARE(slider->Maximum(), 111);
    QCOMPARE(slider->FieldText(), QStringLiteral("OFF"));

    const struct {
        float value;
        int sent;
    } steps[] = {{5.0f, 5}, {42.7f, 42}, {0.0f, 0}};
    for (const auto &s : steps) {
        page->SetSliderValueChange(s.value);
        const QVector<zq::QueuedFrame> frames = f->Frames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].opcode, zq::op::AllCfg);
        QCOMPARE(int(quint8(frames[0].params.at(1))), s.sent);
    }
    // Ctrl+Z after "Test Pattern OFF" puts no pattern back on the wall, also
    // with an earlier step on the stack.
    QCOMPARE(f->edits.Stack().count(), 0);
    // An earlier step whose do and undo only report Queued; undoing it sends nothing itself. Since
    // the slider's 0 adds no step, Undo takes this one, and the single frame counted is the one
    // from the slider.
    QVERIFY(f->edits.Do(
        QStringLiteral("earlier step"), [] { return zq::SendResult::Queued; },
        [] { return zq::SendResult::Queued; }));
    page->SetSliderValueChange(0.0f);
    QVERIFY(f->edits.Undo());
    QCOMPARE(f->Frames().size(), 1); // the slider's own act only

    // The processor says whether patterns are ready or must be rebuilt.
    QPushButton *rebuild = Button(*page, "pushButton_18");
    // A first argument of 0 (patterns missing) enables Rebuild; 1 and 7 disable it.
    emit f->core.Handler().SigUIRefreshTestPattern(0, 0);
    QVERIFY(rebuild->isEnabled());
    emit f->core.Handler().SigUIRefreshTestPattern(1, 0);
    QVERIFY(!rebuild->isEnabled());
    emit f->core.Handler().SigUIRefreshTestPattern(7, 0);
    QVERIFY(!rebuild->isEnabled());
}

// With no processor to send to, nothing the page shows or holds changes and
// the operator is told.
void TestMiscDlg::actsWithoutAProcessorChangeNothing_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("notSent");
    QTest::newRow("working mode") << "mode"
                                  << "Working Mode";
    QTest::newRow("sync lock") << "lock"
                               << "Sync Lock";
    QTest::newRow("test pattern") << "pattern"
                                  << "Test Pattern 7";
    QTest::newRow("rebuild test pattern") << "rebuild"
                                          << "Rebuild Test Pattern";
    QTest::newRow("factory reset") << "reset"
                                   << "Factory Reset";
}

void TestMiscDlg::actsWithoutAProcessorChangeNothing()
{
    QFETCH(QString, act);
    QFETCH(QString, notSent);
    // The record is set before and after the current processor is cleared, because Data() may then
    // return another record. Both get mosaic mode and lock 0, and the page is refreshed from each.
    MachineData &d = f->core.Data();
    d.SystemWork = WORKMODE_MOSAIC;
    d.GenLock = 0;
    page->RefreshFromRecord();
    zq::CoreTestAccess::Machines(f->core).SetCurrentMachine(QString());
    MachineData &offline = f->core.Data();
    offline.SystemWork = WORKMODE_MOSAIC;
    offline.GenLock = 0;
    page->RefreshFromRecord();
    QSignalSpy modes(page.get(), &MiscDlg::sigSysWorkModeChange);
    QSignalSpy notSentSpy(&f->edits, &zq::EditPath::SigNotSent);
    QSignalSpy acted(&f->edits, &zq::EditPath::SigActed);

    // Each row performs exactly one act. Rebuild is first enabled by a "missing" report, and the
    // factory reset needs an OK to its question before it can try to send.
    if (act == "mode") {
        Button(*page, "pushButton_7")->click();
    } else if (act == "lock") {
        Button(*page, "pushButton_10")->click();
    } else if (act == "pattern") {
        page->TestPatternSlider()->SetValue(7.0f, true);
    } else if (act == "rebuild") {
        emit f->core.Handler().SigUIRefreshTestPattern(0, 0);
        Button(*page, "pushButton_18")->click();
    } else {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_4")->click();
        QVERIFY(ok.Answered());
    }
    // Each act is reported once as not sent, under its own label. No act is recorded, no frame is
    // queued, and the record and the checked buttons stay at mosaic and lock 0.
    QCOMPARE(notSentSpy.count(), 1);
    QCOMPARE(notSentSpy.first().first().toString(), notSent);
    QCOMPARE(acted.count(), 0);
    QCOMPARE(f->Frames().size(), 0);
    QCOMPARE(f->core.Data().SystemWork, qint32(WORKMODE_MOSAIC));
    QCOMPARE(f->core.Data().GenLock, 0);
    QVERIFY(Button(*page, "pushButton_5")->isChecked());
    QVERIFY(Button(*page, "pushButton_8")->isChecked());
    QCOMPARE(modes.count(), 0);
    QVERIFY(!page->Progress()->IsRunning());
    // QTRY is used because the slider may return to OFF only after these calls return.
    QTRY_COMPARE(page->TestPatternSlider()->FieldText(), QStringLiteral("OFF"));
}

void TestMiscDlg::testPatternSliderIsUsableAfterAReadBack()
{
    // A read-back that carries no test-pattern report leaves the slider usable;
    // only "Rebuild Test Pattern" waits for the processor to ask for it.
    QVERIFY(!Button(*page, "pushButton_18")->isEnabled());
    // Starts a read-back that SigUIRefreshRequstCmdEnd then ends, with no test-pattern report in
    // between.
    page->InquireMachineData();
    emit f->core.Handler().SigUIRefreshRequstCmdEnd();
    NeoSliderComb *slider = page->TestPatternSlider();
    QVERIFY(slider->findChild<QSlider *>()->isEnabled());
    f->Frames();
    // Frames left from the read-back were discarded above, so exactly one frame here comes from
    // the slider.
    slider->SetValue(3.0f, true);
    QCOMPARE(f->Frames().size(), 1);

    // Patterns missing: the slider waits for the rebuild.
    emit f->core.Handler().SigUIRefreshTestPattern(0, 0);
    QVERIFY(!slider->findChild<QSlider *>()->isEnabled());
    QVERIFY(Button(*page, "pushButton_18")->isEnabled());
    emit f->core.Handler().SigUIRefreshTestPattern(1, 0);
    QVERIFY(slider->findChild<QSlider *>()->isEnabled());
}

void TestMiscDlg::ethOutputAppearsWhenTheAddressArrivesOffScreen()
{
    QWidget *group = page->findChild<QWidget *>("ethOutputGroup");
    // The address arrives while the page is hidden; the group must still appear once the page is
    // shown.
    page->hide();
    page->EnableEthOutput(QStringLiteral("192.168.1.6"));
    page->show();
    QVERIFY(group->isVisible());
    QVERIFY(group->isEnabled());

    // While a sub-page stands in the groups' place the group stays away, and
    // comes back with the groups.
    Button(*page, "pushButton")->click();
    page->hide();
    page->EnableEthOutput(QStringLiteral("192.168.1.6"));
    page->show();
    QVERIFY(!group->isVisible());
    emit page->StatusPage()->DlgClose();
    QVERIFY(group->isVisible());
    page->EnableEthOutput(QString());
    QVERIFY(!group->isVisible());
}

void TestMiscDlg::enterOnAQuestionSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("factory reset") << "pushButton_4"
                                   << "Factory Reset?";
    QTest::newRow("get destination data") << "pushButton_16"
                                          << "Get Destination Data?";
    QTest::newRow("send data to destination") << "pushButton_17"
                                              << "Send To Destination Data?";
}

void TestMiscDlg::enterOnAQuestionSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    // Each question must default to Cancel, so answering it with enter closes it and sends
    // nothing. The 30 ms wait gives any late frame time to be queued before counting.
    EnterAnswer enter;
    Button(*page, qPrintable(button))->click();
    QVERIFY(enter.Answered());
    QCOMPARE(enter.Text(), question);
    QCOMPARE(enter.DefaultButton(), QStringLiteral("Cancel"));
    QVERIFY(!enter.StayedOpen());
    QTest::qWait(30);
    QCOMPARE(f->Frames().size(), 0);
    QVERIFY(!page->Progress()->IsRunning());
    QVERIFY(!OpenBox());
}

void TestMiscDlg::enterOnTheComparisonSendsNothing()
{
    // The record holds layer 2 at 1920 when the send is asked for. Setting it to 0 afterwards
    // stands for the processor's reply, so the comparison reads "0 → 1920": the page compares
    // against the project it held before the read-back.
    f->core.Data().MosaicLayer.Layer[1].HS = 1920;
    {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_17")->click();
    }
    // Discards the read-back request before the comparison opens.
    f->Frames();
    f->core.Data().MosaicLayer.Layer[1].HS = 0; // the processor's report
    EnterAnswer enter;
    emit f->core.Handler().SigUIRefreshRequstCmdEnd();
    QTRY_VERIFY(enter.Answered());
    QVERIFY2(enter.Text().contains("Layer 2 Hpos 0 \u2192 1920"), qPrintable(enter.Text()));
    QCOMPARE(enter.DefaultButton(), QStringLiteral("Cancel"));
    QVERIFY(!enter.StayedOpen());
    QTest::qWait(30);
    QCOMPARE(f->Frames().size(), 0);
}

void TestMiscDlg::factoryResetAsksSendsAndEndsSilently()
{
    // A step that already exists must outlive a cancelled reset; only a confirmed reset empties
    // the stack.
    QVERIFY(f->edits.Do(
        QStringLiteral("earlier step"), [] { return zq::SendResult::Queued; },
        [] { return zq::SendResult::Queued; }));
    QCOMPARE(f->edits.Stack().count(), 1);
    {
        BoxAnswer cancel(QMessageBox::Cancel);
        Button(*page, "pushButton_4")->click();
        QVERIFY(cancel.Answered());
        QCOMPARE(cancel.Text(), QStringLiteral("Factory Reset?"));
    }
    QCOMPARE(f->Frames().size(), 0);
    QCOMPARE(f->edits.Stack().count(), 1);

    {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_4")->click();
        QVERIFY(ok.Answered());
    }
    const QVector<zq::QueuedFrame> frames = f->Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].opcode, zq::op::Factory);
    QCOMPARE(f->edits.Stack().count(), 0); // a reset cannot be undone
    // The wait starts with the request.
    QVERIFY(page->Progress()->IsRunning());

    // Status 0 keeps the wait running and 1 ends it, with no box left open afterwards.
    emit f->core.Handler().SigUIRefreshResetFactory(0);
    QVERIFY(page->Progress()->IsRunning());
    QCOMPARE(page->Progress()->PeriodMs(), MiscDlg::kFactoryResetPeriodMs);
    emit f->core.Handler().SigUIRefreshResetFactory(1);
    QVERIFY(!page->Progress()->IsRunning());
    QTest::qWait(50);
    QVERIFY(!OpenBox());
}

void TestMiscDlg::factoryResetNeverReportedDoneSaysSo()
{
    {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_4")->click();
    }
    QCOMPARE(f->Frames().size(), 1);
    // -1 means no report at all and 0 a report of not done. In both cases the wait goes on, and
    // its timeout text says the reset was not reported done rather than claiming completion.
    for (int status : {-1, 0}) {
        if (status >= 0)
            emit f->core.Handler().SigUIRefreshResetFactory(status);
        QVERIFY(page->Progress()->IsRunning());
        const QString message = page->Progress()->TimeoutMessage();
        QVERIFY2(message.contains("did not report the factory reset done"), qPrintable(message));
        QVERIFY2(!message.contains("Completed"), qPrintable(message));
    }
}

void TestMiscDlg::projectFilesThroughTheFileDialogs()
{
    // No processor current: opening replaces the record without a question.
    zq::CoreTestAccess::Machines(f->core).SetCurrentMachine(QString());
    MachineData &d = f->core.Data();
    d.MosaicLayer.Layer[1].HS = 1920;
    // A preset name with &, < and > must survive saving and opening unchanged.
    d.PresetName[0][3] = QStringLiteral("Show & <Tell>");
    const QString path = dir.filePath("show.OPrj");
    {
        // FileAnswer gives the page's file dialog this path and keeps the caption and filters it
        // was shown.
        FileAnswer save(path);
        Button(*page, "pushButton_15")->click();
        QCOMPARE(save.Caption(), QStringLiteral("save as"));
        QCOMPARE(save.Filters(), QStringList{"Config Files (*.OPrj)"});
    }
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(SettingsFilePath())); // saving records nothing

    // The record is changed after saving, so the values seen after opening can only come from the
    // file.
    d.MosaicLayer.Layer[1].HS = 0;
    d.PresetName[0][3].clear();
    QSignalSpy refreshed(page.get(), &MiscDlg::sigUIRefreshAll);
    {
        FileAnswer open(path);
        Button(*page, "pushButton_14")->click();
        QCOMPARE(open.Caption(), QStringLiteral("Open File"));
    }
    QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, 1920u);
    QCOMPARE(f->core.Data().PresetName[0][3], QStringLiteral("Show & <Tell>"));
    // Opening, unlike saving, stores the project's path in the settings file.
    QCOMPARE(ReadLastProjectPath(SettingsFilePath()), path);
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(!OpenBox());

    // A cancelled dialog changes nothing.
    {
        // An empty path stands for a cancelled dialog: no refresh, and the last-project path is
        // left as it was.
        FileAnswer cancel{QString()};
        Button(*page, "pushButton_14")->click();
    }
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(f->Frames().size(), 0); // files never talk to the processor
}

void TestMiscDlg::projectThatCannotBeSavedSaysWhy()
{
    // The folder does not exist, so saving fails. The message is the fixed prefix, the path, ": "
    // and a reason, and the size check below proves the reason is not empty.
    const QString path = dir.filePath("no-such-folder/show.OPrj");
    BoxAnswer ok(QMessageBox::Ok);
    QVERIFY(!page->SaveProjectFile(path));
    QVERIFY(ok.Answered());
    QVERIFY2(ok.Text().startsWith("The project could not be saved to " + path + ": "), qPrintable(ok.Text()));
    QVERIFY(ok.Text().size() > QStringLiteral("The project could not be saved to : ").size() + path.size());
}

void TestMiscDlg::openingOverACurrentProcessorShowsTheChangesFirst()
{
    // The project differs from the record in two carried fields, layer 2's position and port 1's
    // name, which gives the total of 2 below.
    MachineData project = f->core.Data();
    project.MosaicLayer.Layer[1].HS = 1920;
    project.PortCfg[0].Name = QStringLiteral("Camera");
    const QString path = dir.filePath("moved.OPrj");
    QVERIFY(SaveProject(path, project));

    // Opened over a current processor, the project is edited offline:
    // nothing reaches the processor and its record stays what it has, so no
    // later frame can carry the project's values unasked. The changes not
    // sent are counted from the processor's record.
    const MachineData processor = f->core.ProcessorData();
    {
        BoxAnswer notice(QMessageBox::Ok);
        QVERIFY(page->OpenProjectFile(path));
        QTRY_VERIFY(notice.Answered());
        QVERIFY2(notice.Text().contains("moved.OPrj is open offline"), qPrintable(notice.Text()));
    }
    QVERIFY(f->core.IsOffline());
    QCOMPARE(f->core.OfflineProject(), QStringLiteral("moved.OPrj"));
    QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, 1920u);
    QCOMPARE(f->core.ProcessorData().MosaicLayer.Layer[1].HS, processor.MosaicLayer.Layer[1].HS);
    QCOMPARE(CompareProjects(f->core.OfflineStart(), f->core.Data(), DiffScope::Carried).Total(), 2);
    QCOMPARE(ReadLastProjectPath(SettingsFilePath()), path);
    QCOMPARE(f->Frames().size(), 0);
    // A control that sends the whole system frame is held, not sent with the
    // project's values.
    Button(*page, "pushButton_7")->click(); // Backup Mode
    QCOMPARE(f->Frames().size(), 0);
    QCOMPARE(int(f->core.ProcessorData().SystemWork), int(processor.SystemWork));
}

void TestMiscDlg::sendDataToDestinationComparesThenSendsOnlyOnConfirmation()
{
    // The record holds an opened project; the processor holds layer 2 elsewhere.
    MachineData &d = f->core.Data();
    d.MosaicLayer.Layer[1].HS = 1920;
    const MachineData project = d;

    // processorHs is what the read-back reports for layer 2, against the project's 1920. With 1920
    // the comparison shows "No change", and confirming still sends.
    const struct {
        const char *name;
        quint32 processorHs;
        QMessageBox::StandardButton answer;
        QString shown;
        bool sends;
    } cases[] = {
        {"one layer moved, cancelled", 0, QMessageBox::Cancel,
         "Layers: 1 change\n    Layer 2 Hpos 0 \u2192 1920", false},
        {"equal, confirmed", 1920, QMessageBox::Ok, "No change: the processor already holds this project.",
         true},
        {"one layer moved, confirmed", 640, QMessageBox::Ok, "Layer 2 Hpos 640 \u2192 1920", true},
    };
    for (const auto &c : cases) {
        {
            BoxAnswer ok(QMessageBox::Ok);
            // Confirming the question starts a read-back: an Inquire frame addressed "%04x@" plus
            // the processor's address.
            Button(*page, "pushButton_17")->click();
            QCOMPARE(ok.Text(), QStringLiteral("Send To Destination Data?"));
        }
        QStringList asked = zq::FrameTexts(f->Frames());
        QVERIFY2(asked.contains(QString::asprintf("%04x@", zq::op::Inquire) + kProcessor), c.name);

        // The processor's reports land in the record, then it ends its answer.
        // The comparison opens once that report has been handled.
        f->core.Data().MosaicLayer.Layer[1].HS = c.processorHs;
        BoxAnswer answer(c.answer);
        emit f->core.Handler().SigUIRefreshRequstCmdEnd();
        // The comparison does not open while the signal is emitted; it opens only once the event
        // loop runs, which is why the first check expects no answer and the QTRY expects one.
        QVERIFY2(!answer.Answered(), c.name);
        QTRY_VERIFY2(answer.Answered(), c.name);
        QVERIFY2(answer.Text().contains(c.shown), qPrintable(answer.Text()));

        // The record in memory still holds the project, whatever the answer.
        QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, project.MosaicLayer.Layer[1].HS);
        const QVector<zq::QueuedFrame> sent = f->Frames();
        if (!c.sends) {
            QVERIFY2(sent.isEmpty(), qPrintable(zq::FrameTexts(sent).join(' ')));
            continue;
        }
        // A confirmed send puts the system-settings frame first, followed by at least four long
        // frames, each exactly kLongDataSize bytes. Sending a project records no undo step.
        QVERIFY2(sent.size() >= 5, qPrintable(zq::FrameTexts(sent).join(' ')));
        QCOMPARE(sent[0].opcode, zq::op::AllCfg);
        for (int i = 1; i < sent.size(); ++i)
            QCOMPARE(sent[i].params.size(), zq::kLongDataSize);
        QCOMPARE(f->edits.Stack().count(), 0);
    }
}

// Reports that arrived before the processor went silent must not stay in the
// record that holds the project; another processor's record is never touched.
void TestMiscDlg::readBackThatDoesNotEndPutsTheRecordBack()
{
    f->core.Data().MosaicLayer.Layer[0].HS = 100;
    // A 50 ms timeout with no end report: SigDone(false), and the report that changed layer 1 to 7
    // is undone back to 100.
    zq::ReadBackInto reader(f->core);
    QSignalSpy done(&reader, &zq::ReadBackInto::SigDone);
    QVERIFY(zq::Sent(reader.Start(50)));
    f->core.Data().MosaicLayer.Layer[0].HS = 7; // a report
    QVERIFY(done.wait(1000));
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(f->core.Data().MosaicLayer.Layer[0].HS, 100u);

    done.clear();
    // The read-back ends as soon as another processor becomes current. That processor's record (9)
    // is left alone, and a late end report does not change it.
    QVERIFY(zq::Sent(reader.Start(5000)));
    f->MakeCurrent(QStringLiteral("192.168.1.6"));
    f->core.Data().MosaicLayer.Layer[0].HS = 9;
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(f->core.Data().MosaicLayer.Layer[0].HS, 9u);
    emit f->core.Handler().SigUIRefreshRequstCmdEnd();
    QCOMPARE(f->core.Data().MosaicLayer.Layer[0].HS, 9u);
}

void TestMiscDlg::comparisonWhoseReadBackFailedOffersToTryAgain()
{
    {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_17")->click();
    }
    QVERIFY(zq::FrameTexts(f->Frames()).contains(QString::asprintf("%04x@", zq::op::Inquire) + kProcessor));

    // Another processor becomes current: the read-back of this one is over.
    f->MakeCurrent(QStringLiteral("192.168.1.6"));
    f->MakeCurrent(kProcessor);
    f->Frames();
    {
        BoxAnswer retry(QMessageBox::Retry);
        QTRY_VERIFY(retry.Answered());
        QVERIFY2(retry.Text().contains("did not answer the read-back"), qPrintable(retry.Text()));
    }
    // Trying again reads the processor back again; nothing is sent yet.
    const QStringList again = zq::FrameTexts(f->Frames());
    QVERIFY2(again.contains(QString::asprintf("%04x@", zq::op::Inquire) + kProcessor),
             qPrintable(again.join(' ')));
    QVERIFY(page->Progress()->IsRunning());
    BoxAnswer ok(QMessageBox::Ok);
    emit f->core.Handler().SigUIRefreshRequstCmdEnd();
    QTRY_VERIFY(ok.Answered());
    QVERIFY2(ok.Text().contains("No change"), qPrintable(ok.Text()));
    QCOMPARE(f->Frames().first().opcode, zq::op::AllCfg);
}

void TestMiscDlg::projectSendThatStopsPartWaySaysHowFarItGot()
{
    // Other frames wait in the long ring: room for the crops and the outputs,
    // not for the three frames of layers.
    {
        BoxAnswer ok(QMessageBox::Ok);
        Button(*page, "pushButton_17")->click();
    }
    f->Frames();
    const QByteArray filler(zq::kLongDataSize, '\x55');
    // Fills all but four slots of the long ring with frames for another address, so the project's
    // send runs out of room part way.
    for (int i = 0; i < zq::kLongRingSlots - 4; ++i)
        QVERIFY(f->core.Handler().PushLongCommand(zq::op::LongBatch,
                                                  reinterpret_cast<const quint8 *>(filler.constData()), 1,
                                                  QStringLiteral("192.168.1.9")));
    QSignalSpy notSent(&f->edits, &zq::EditPath::SigNotSent);
    {
        BoxAnswer confirm(QMessageBox::Ok);
        emit f->core.Handler().SigUIRefreshRequstCmdEnd();
        QTRY_VERIFY(confirm.Answered());
    }
    const QString expected = QStringLiteral(
        "project \u2014 system settings, input crops, outputs went out, layers, tasks did not");
    QTRY_COMPARE(notSent.count(), 1);
    QCOMPARE(notSent.first().first().toString(), expected);
    // The same text is shown in a box, with "Not sent: " in front.
    BoxAnswer notice(QMessageBox::Ok);
    QTRY_VERIFY(notice.Answered());
    QCOMPARE(notice.Text(), "Not sent: " + expected);
}

// With no processor current, an opened project is edited offline: every
// page's edits are held, the working mode needs no processor to switch, and a
// processor that becomes current later does not replace the project.
void TestMiscDlg::openingAProjectWithNoProcessorCurrentWorksOffline()
{
    MachineData project = f->core.Data();
    project.MosaicLayer.Layer[1].HS = 1920;
    const QString path = dir.filePath("show.OPrj");
    QVERIFY(SaveProject(path, project));
    // Clears the current processor through the handler, so opening the project needs no
    // comparison.
    f->core.Handler().SetCurrentMachine(QString());

    QVERIFY(page->OpenProjectFile(path));
    QVERIFY(!OpenBox()); // nothing on a processor is replaced: no comparison
    QVERIFY(f->core.IsOffline());
    QCOMPARE(f->core.OfflineProject(), QStringLiteral("show.OPrj"));
    QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, 1920u);
    // The offline button now goes back on line.
    QCOMPARE(page->WorkOfflineButton()->text(), QStringLiteral("Go On Line"));

    // Offline with no processor, the working mode switches in the record at once, with no wait and
    // no frame.
    Button(*page, "pushButton_7")->click(); // Backup Mode
    QCOMPARE(int(f->core.Data().SystemWork), int(WORKMODE_BACKUP));
    QVERIFY(!page->Progress()->IsRunning());
    QVERIFY(f->Frames().isEmpty());

    // The first processor a search finds becomes current and is read back.
    f->MakeCurrent();
    f->core.ProcessorData().MosaicLayer.Layer[1].HS = 0;
    emit f->core.Handler().SigUIRefreshRequstCmdEnd();
    QCoreApplication::processEvents();
    QVERIFY(f->core.IsOffline());
    QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, 1920u);
    QCOMPARE(int(f->core.Data().SystemWork), int(WORKMODE_BACKUP));
}

void TestMiscDlg::goingOnLineShowsTheOfflineChangesAndSendsOnlyOnConfirmation()
{
    page->WorkOfflineButton()->click();
    QVERIFY(f->core.IsOffline());
    // Offline, this change is recorded as a step but queues no frame.
    QVERIFY(f->edits.Change<quint32>(
        QStringLiteral("Move layer 2"), [](MachineData &d) -> quint32 & { return d.MosaicLayer.Layer[1].HS; },
        1920u,
        [](zq::Core &core, const MachineData &d) {
            return zq::SendLayerGeometry(core, 1, d.MosaicLayer.Layer[1]);
        }));
    QVERIFY(f->Frames().isEmpty());

    // Cancel is answered first, then OK. Each round re-reads the processor and shows the held
    // changes against its report.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        {
            BoxAnswer ok(QMessageBox::Ok);
            Button(*page, "pushButton_17")->click();
            QCOMPARE(ok.Text(), QStringLiteral("Send To Destination Data?"));
        }
        // Only the read-back goes out, by the processor's address.
        const QString inquire = QString::asprintf("%04x@", zq::op::Inquire) + kProcessor;
        const QString hostIp = QString::asprintf("%04x@", zq::op::HostIp) + kProcessor;
        const QStringList asked = zq::FrameTexts(f->Frames());
        QVERIFY2(asked.contains(inquire), qPrintable(asked.join(' ')));
        for (const QString &frame : asked)
            QVERIFY2(frame == inquire || frame == hostIp, qPrintable(frame));
        // The processor answers with layer 2 where the project had it before.
        f->core.ProcessorData().MosaicLayer.Layer[1].HS = 0;
        BoxAnswer confirm(answer);
        emit f->core.Handler().SigUIRefreshRequstCmdEnd();
        QTRY_VERIFY(confirm.Answered());
        QVERIFY2(confirm.Text().startsWith("Go on line and send this project to the processor?"),
                 qPrintable(confirm.Text()));
        QVERIFY2(confirm.Text().contains("Layers: 1 change\n    Layer 2 Hpos 0 \u2192 1920"),
                 qPrintable(confirm.Text()));
        QCOMPARE(f->core.Data().MosaicLayer.Layer[1].HS, 1920u);
        // After Cancel the session stays offline with nothing sent, and the step stays on the
        // stack.
        if (answer == QMessageBox::Cancel) {
            QVERIFY(f->core.IsOffline());
            QVERIFY(f->Frames().isEmpty());
            QCOMPARE(f->edits.Stack().count(), 1);
        }
    }
    const QVector<zq::QueuedFrame> sent = f->Frames();
    QVERIFY2(sent.size() >= 5, qPrintable(zq::FrameTexts(sent).join(' ')));
    QCOMPARE(sent[0].opcode, zq::op::AllCfg);
    for (const zq::QueuedFrame &frame : sent)
        QCOMPARE(frame.address, kProcessor);
    QVERIFY(!f->core.IsOffline());
    QCOMPARE(f->core.ProcessorData().MosaicLayer.Layer[1].HS, 1920u);
    QVERIFY(page->WorkOfflineButton()->isEnabled());
    // The offline step stays, now undoing on the processor.
    QCOMPARE(f->edits.Stack().count(), 1);
    QVERIFY(f->edits.Undo());
    QCOMPARE(zq::FrameTexts(f->Frames()),
             QStringList{QString::asprintf("%04x@", zq::op::LayerSet) + kProcessor});
}

void TestMiscDlg::statusInfoAsksForTheVoltagesAndComesBack()
{
    QWidget *groups = page->findChild<QWidget *>("groups");
    Button(*page, "pushButton")->click();
    QVERIFY(page->StatusPage()->isVisible());
    QVERIFY(!groups->isVisible());
    const QVector<zq::QueuedFrame> frames = f->Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].opcode, zq::op::VersionInquire);
    // Opening the status sub-page asks once for versions, with 2 as its first parameter byte.
    QCOMPARE(int(frames[0].params.at(0)), 2);

    emit page->StatusPage()->DlgClose();
    QVERIFY(!page->StatusPage()->isVisible());
    QVERIFY(groups->isVisible());

    // The logo page sends nothing on showing; the video group stays hidden
    // until a board is known.
    Button(*page, "pushButton_2")->click();
    QVERIFY(page->LogoPage()->isVisible());
    QCOMPARE(f->Frames().size(), 0);
    emit page->LogoPage()->DlgClose();
    QVERIFY(!page->findChild<QWidget *>("ethOutputGroup")->isVisible());
    page->EnableEthOutput(QStringLiteral("192.168.1.6"));
    QVERIFY(page->findChild<QWidget *>("ethOutputGroup")->isVisible());
    QSignalSpy video(page.get(), &MiscDlg::sigVideoShow);
    Button(*page, "pushButton_19")->click();
    QCOMPARE(video.count(), 1);
}

void TestMiscDlg::switcherLabelFollowsTheBoard_data()
{
    QTest::addColumn<int>("boardFlag");
    QTest::addColumn<QString>("label");
    // Board flags 0, 1 and 4 give their own labels; flag 3 leaves the button without text.
    QTest::newRow("HDMI") << 0 << "HDMI Switcher";
    QTest::newRow("DP") << 1 << "DP Switcher Mode";
    QTest::newRow("generic") << 4 << "Switcher Mode";
    QTest::newRow("unknown") << 3 << "";
}

void TestMiscDlg::switcherLabelFollowsTheBoard()
{
    QFETCH(int, boardFlag);
    QFETCH(QString, label);
    f->core.Data().BoardFlag = quint8(boardFlag);
    // After VERINFO_1 the button reads "HDMI Switcher" whatever the flag; only VERINFO_0 applies
    // the flag, so flag 1 gives "DP Switcher Mode" and flag 3 an empty text.
    emit f->core.Handler().SigUIRefreshMachineVer(VERINFO_1);
    QCOMPARE(Button(*page, "pushButton_6")->text(), QStringLiteral("HDMI Switcher"));
    emit f->core.Handler().SigUIRefreshMachineVer(VERINFO_0);
    QCOMPARE(Button(*page, "pushButton_6")->text(), label);
}

QTEST_MAIN(TestMiscDlg)
#include "tst_miscdlg.moc"
