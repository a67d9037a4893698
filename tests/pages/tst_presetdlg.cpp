// The SAVE/LOAD page and the scheduled tasks window: slots per working mode,
// save and clear behind their questions, the preset keys and their lamps,
// and a task stored from the editor.

#include "MiscDlg.h"
#include "PageFixture.h"
#include "PresetDlg.h"
#include "PresetRules.h"
#include "ScheduleTaskDlg.h"
#include "SendsInput.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using namespace zq;

namespace {

// Lists, comma-separated, the slots whose load button is enabled, which the tests take as the used
// slots of the shown mode; an empty string means no slot is used.
QString UsedSlots(const PresetDlg &page)
{
    QStringList out;
    for (int i = 0; i < kPresetCount; ++i) {
        if (page.LoadButton(i)->isEnabled())
            out << QString::number(i);
    }
    return out.join(',');
}

// Lists the tasks whose indicator is checked, in the same way.
QString IndicatorsOn(const ScheduleTaskDlg &tasks)
{
    QStringList out;
    for (int i = 0; i < kTaskCount; ++i) {
        if (tasks.TaskIndicator(i)->isChecked())
            out << QString::number(i);
    }
    return out.join(',');
}

// Presses Enter on the next message box as it shows, where the operator's key
// would land; a box that takes no notice of it is closed without an answer.
struct EnterOnNextBox {
    // The text of the box that was answered.
    QString text;
    // Set once a visible box has been found and Return pressed on it.
    bool answered = false;
    // Set when the box was still visible after Return and so was rejected here.
    bool stayedOpen = false;
    QTimer timer;

    EnterOnNextBox()
    {
        // Polling every 10 ms lets the timer fire inside the box's own modal event loop, because
        // the click that opens the box does not return until the box closes.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<CustomMsgBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                // Stopping first means only one box is answered, even if another opens later.
                timer.stop();
                text = box->Text();
                answered = true;
                // Return goes to the widget with focus, or to the box itself when none has focus,
                // as a real key press would.
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                if (box->isVisible()) {
                    stayedOpen = true;
                    // Rejecting closes a box that ignored Return, so the click returns and the
                    // test can fail on stayedOpen.
                    box->reject();
                }
                return;
            }
        });
        timer.start();
    }
};

} // namespace

class TestPresetDlg : public QObject
{
    Q_OBJECT

private slots:
    void slotsFollowTheWorkingMode();
    void theChosenPresetBelongsToItsProcessor();
    void cancelledSaveChangesNothing();
    void saveAndClearEndTheHistory();
    void presetKeysLoadAndLight();
    void periodTask();
    void notSentLeavesThePageAsItWas_data();
    void notSentLeavesThePageAsItWas();
    void enterOnAQuestionChangesNothing_data();
    void enterOnAQuestionChangesNothing();
    void workingModeSwitchShowsTheNewModesSlots();
    void taskIsNamedByItsPlace();
};

void TestPresetDlg::slotsFollowTheWorkingMode()
{
    PageFixture f;
    // Slots are kept per working mode: row 0, the mosaic row, has slots 1 and 4 and the switch
    // mode's row has slot 7, and only the current mode's row shows.
    f.Data().PresetValid[0][1] = 1;
    f.Data().PresetValid[0][4] = 1;
    f.Data().PresetName[0][4] = QStringLiteral("Show");
    f.Data().PresetValid[2][7] = 1;
    PresetDlg page(f.core, f.edits);
    page.show();
    emit f.Handler().SigUIRefreshAllCfg();
    QCOMPARE(UsedSlots(page), QStringLiteral("1,4"));
    QVERIFY(!page.PreviewButton()->isVisible());
    QVERIFY(!page.ProgramButton()->isVisible());
    // A named slot shows its name, an unnamed used slot shows its one-based number (2 for index
    // 1), and an unused slot's field is disabled.
    QCOMPARE(page.NameField(4)->text(), QStringLiteral("Show"));
    QCOMPARE(page.NameField(1)->text(), QStringLiteral("2"));
    QVERIFY(!page.NameField(0)->isEnabled());

    // In switch mode the preview and program buttons appear, and preview sends one frame.
    f.Data().SystemWork = WORKMODE_SWITCH;
    emit f.Handler().SigUIRefreshAllCfg();
    QCOMPARE(UsedSlots(page), QStringLiteral("7"));
    QVERIFY(page.PreviewButton()->isVisible());
    page.PreviewButton()->click();
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0603@192.168.1.20"});
    QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("010401"));

    // The mode change signal on its own hides the preview button again, with no record refresh.
    page.On_sigSysWorkModeChange(WORKMODE_BACKUP);
    QVERIFY(!page.PreviewButton()->isVisible());
}

void TestPresetDlg::cancelledSaveChangesNothing()
{
    PageFixture f;
    PresetDlg page(f.core, f.edits);
    page.show();
    emit f.Handler().SigUiRefreshPresetValid();
    QString asked;
    // Cancelling the save question sends nothing and leaves slot 3 unused, with its load and name
    // controls disabled and the checkable save button unchecked again.
    AnswerNextBox(QMessageBox::Cancel, &asked);
    page.SaveButton(3)->click();
    QCOMPARE(asked, QStringLiteral("Save Preset?"));
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(int(f.Data().PresetValid[0][3]), 0);
    QVERIFY(!page.LoadButton(3)->isEnabled());
    QVERIFY(!page.NameField(3)->isEnabled());
    QVERIFY(!page.SaveButton(3)->isChecked());
}

void TestPresetDlg::saveAndClearEndTheHistory()
{
    PageFixture f;
    f.Data().PresetValid[0][0] = 1;
    PresetDlg page(f.core, f.edits);
    page.show();
    emit f.Handler().SigUiRefreshPresetValid();

    // A name is a step that sends nothing.
    page.NameField(0)->setText(QStringLiteral("Opening"));
    emit page.NameField(0)->editingFinished();
    // The name is kept in the record and makes one undo step.
    QCOMPARE(f.Data().PresetName[0][0], QStringLiteral("Opening"));
    QCOMPARE(f.edits.Stack().count(), 1);
    QVERIFY(f.Frames().isEmpty());

    // Saving slot 5 sends one frame, marks the slot used, enables its load button and empties the
    // undo stack.
    AnswerNextBox(QMessageBox::Ok);
    page.SaveButton(5)->click();
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("010005"));
    QCOMPARE(int(f.Data().PresetValid[0][5]), 1);
    QVERIFY(page.LoadButton(5)->isEnabled());
    QCOMPARE(f.edits.Stack().count(), 0);

    // "Clear Preset" with no load button checked asks for one and sends nothing.
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    page.ClearButton()->click();
    QCOMPARE(told, QStringLiteral("Choose the preset to clear first."));
    QVERIFY(f.Frames().isEmpty());

    // Loading slot 5 sends a frame and checks its load button, which is what Clear Preset acts on.
    page.LoadButton(5)->click();
    frames = f.Frames();
    QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("010105"));
    page.NameField(5)->setText(QStringLiteral("x"));
    emit page.NameField(5)->editingFinished();
    // A new step exists again, which the clear below must remove.
    QCOMPARE(f.edits.Stack().count(), 1);
    QString asked;
    AnswerNextBox(QMessageBox::Ok, &asked);
    page.ClearButton()->click();
    // The question names the slot and the processor it is cleared on.
    QCOMPARE(asked, QStringLiteral("Clear preset 6 on %1?").arg(f.core.CurrentIp()));
    // Clearing sends one frame, frees the slot, unchecks and disables its button, and empties the
    // stack.
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("010205"));
    QVERIFY(!page.LoadButton(5)->isEnabled());
    QVERIFY(!page.LoadButton(5)->isChecked());
    QCOMPARE(int(f.Data().PresetValid[0][5]), 0);
    QCOMPARE(f.edits.Stack().count(), 0);

    // Clear All asks first as well: Cancel sends nothing, while OK sends one frame and frees every
    // slot, slot 0 included.
    AnswerNextBox(QMessageBox::Cancel);
    page.ClearAllButton()->click();
    QVERIFY(f.Frames().isEmpty());
    AnswerNextBox(QMessageBox::Ok);
    page.ClearAllButton()->click();
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].params.left(2), QByteArray::fromHex("0103"));
    QCOMPARE(UsedSlots(page), QString());
    QCOMPARE(int(f.Data().PresetValid[0][0]), 0);
}

void TestPresetDlg::presetKeysLoadAndLight()
{
    PageFixture f;
    f.Data().PresetValid[0][2] = 1;
    PresetDlg page(f.core, f.edits);
    // Without show, the refresh signal still sets the key lamps: a used slot's key has ColorB on
    // and ColorA off, and an unused slot's key has the reverse.
    emit f.Handler().SigUiRefreshPresetValid();
    const KeyLamp *used = f.core.KeyLamps().Key(kFirstPresetKey + 2);
    const KeyLamp *unused = f.core.KeyLamps().Key(kFirstPresetKey + 3);
    QCOMPARE(used->ColorB, kLampOn);
    QCOMPARE(used->ColorA, kLampOff);
    QCOMPARE(unused->ColorA, kLampOn);
    QCOMPARE(unused->ColorB, kLampOff);

    // Pressing a used slot's key loads the slot, checks its load button and turns the key's ColorB
    // to the highlight.
    QVERIFY(page.PressPresetKey(kFirstPresetKey + 2));
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("010102"));
    QVERIFY(page.LoadButton(2)->isChecked());
    QCOMPARE(used->ColorB, kLampHighlight);

    // An empty slot's key loads nothing; other keys are not the page's.
    QVERIFY(page.PressPresetKey(kFirstPresetKey + 3));
    QVERIFY(f.Frames().isEmpty());
    // Keys just before and just after the preset range return false.
    QVERIFY(!page.PressPresetKey(kFirstPresetKey - 1));
    QVERIFY(!page.PressPresetKey(kFirstPresetKey + kPresetCount));
}

void TestPresetDlg::periodTask()
{
    PageFixture f;
    f.Data().PresetValid[0][4] = 1;
    PresetDlg page(f.core, f.edits);
    // Only used slots can be picked as a task's preset.
    ScheduleTaskDlg *tasks = page.TaskDialog();
    tasks->show();
    QVERIFY(tasks->PresetButton(4)->isEnabled());
    QVERIFY(!tasks->PresetButton(3)->isEnabled());

    // Task 6 is set to repeat by period, every 30, with preset 4; Set writes the record, checks
    // the task's indicator and sends one frame.
    tasks->TaskButton(6)->click();
    QCOMPARE(tasks->SelectedTask(), 6);
    tasks->DateTimeField()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0)));
    tasks->FrequencyButton(TaskPeriod)->click();
    QVERIFY(tasks->PeriodField()->isVisible());
    tasks->PeriodField()->setValue(30);
    tasks->PresetButton(4)->click();
    tasks->SetButton()->click();

    const TaskRecord &t = f.Data().Task[6];
    // The year is stored without its century and the other fields as picked, with TaskOption 3 for
    // the period choice and the period in TaskPried.
    QCOMPARE(int(t.Year), 26);
    QCOMPARE(int(t.Month), 3);
    QCOMPARE(int(t.Day), 1);
    QCOMPARE(int(t.Hour), 8);
    QCOMPARE(int(t.Min), 0);
    QCOMPARE(int(t.Sec), 0);
    QCOMPARE(int(t.TaskOption), 3);
    QCOMPARE(int(t.TaskPried), 30);
    QCOMPARE(int(t.TaskPresetId), 4);
    QVERIFY(tasks->TaskIndicator(6)->isChecked());
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0607@192.168.1.20"});
    // Set, record size, count; then the task named by its own number.
    QCOMPARE(frames[0].params.left(14), QByteArray::fromHex("000e0155"
                                                            "061a030108000003"
                                                            "1e00"));

    // Another task shows its own fields; back on task 6 the editor shows the stored ones.
    tasks->TaskButton(0)->click();
    QVERIFY(!tasks->PeriodField()->isVisible());
    tasks->TaskButton(6)->click();
    QVERIFY(tasks->FrequencyButton(TaskPeriod)->isChecked());
    QCOMPARE(tasks->PeriodField()->value(), 30);

    // Run sends a frame of its own.
    tasks->RunButton()->click();
    QCOMPARE(f.Frames()[0].params.left(2), QByteArray::fromHex("0201"));
    QString asked;
    AnswerNextBox(QMessageBox::Ok, &asked);
    // Clearing asks first; on OK one frame goes out, and task 6 is cleared to option 0 with its
    // indicator off.
    tasks->ClearButton()->click();
    QCOMPARE(asked, QStringLiteral("Clear Tasks?"));
    QCOMPARE(f.Frames().size(), 1);
    QCOMPARE(int(f.Data().Task[6].TaskOption), 0);
    QVERIFY(!tasks->TaskIndicator(6)->isChecked());
}

// No processor to send to: the record, the buttons, the lamps and the task
// indicators stay as they were, and the operator is told.
void TestPresetDlg::notSentLeavesThePageAsItWas_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("notSent");
    // The second column is the text SigNotSent carries, with one-based numbers: save on index 3
    // reads Preset 4, clear of the loaded index 5 reads Preset 6, index 0 and the first preset key
    // read Preset 1, and task button 2 reads Task 3.
    QTest::newRow("save") << "save"
                          << "Save Preset 4";
    QTest::newRow("clear") << "clear"
                           << "Clear Preset 6";
    QTest::newRow("clear all") << "clearAll"
                               << "Clear All Presets";
    QTest::newRow("load") << "load"
                          << "Load Preset 1";
    QTest::newRow("preset key") << "key"
                                << "Load Preset 1";
    QTest::newRow("preset source") << "preview"
                                   << "Preset Source Preview";
    QTest::newRow("task set") << "taskSet"
                              << "Set Task 3";
    QTest::newRow("task clear") << "taskClear"
                                << "Clear Tasks";
    QTest::newRow("task run") << "taskRun"
                              << "Run Tasks";
}

void TestPresetDlg::notSentLeavesThePageAsItWas()
{
    QFETCH(QString, act);
    QFETCH(QString, notSent);
    PageFixture f;
    // Sets switch mode, marks slots 0 and 5 used and makes task 1 run every day; it is applied
    // again below to the record that is left once the processor goes.
    auto fill = [](MachineData &d) {
        d.SystemWork = WORKMODE_SWITCH;
        d.PresetValid[WORKMODE_SWITCH][0] = 1;
        d.PresetValid[WORKMODE_SWITCH][5] = 1;
        d.Task[1].TaskOption = TaskEveryDay;
    };
    fill(f.Data());
    PresetDlg page(f.core, f.edits);
    page.show();
    ScheduleTaskDlg *tasks = page.TaskDialog();
    tasks->show();
    page.RefreshFromRecord();
    // Loading slot 5 while the processor is there leaves its load button checked, and every row
    // checks that it is still checked after the refusal.
    page.LoadButton(5)->click();
    QCOMPARE(f.Frames().size(), 1);
    // The processor goes away; the page shows the record that is left.
    CoreTestAccess::Machines(f.core).SetCurrentMachine(QString());
    MachineData &d = f.Data();
    // The record that is left gets the same content, so the buttons and indicators expected below
    // match the first state.
    fill(d);
    page.RefreshFromRecord();
    tasks->RefreshFromRecord();
    // Snapshot for the slot and task comparisons after the action.
    const MachineData before = d;
    QSignalSpy notSentSpy(&f.edits, &EditPath::SigNotSent);
    QSignalSpy lamps(&page, &PresetDlg::SigPresetLampsChanged);
    // The lamp of slot 5's key before the action, compared with the lamp after it.
    const KeyLamp lampBefore = *f.core.KeyLamps().Key(kFirstPresetKey + 5);

    if (act == "save") {
        AnswerNextBox(QMessageBox::Ok);
        page.SaveButton(3)->click();
    } else if (act == "clear") {
        AnswerNextBox(QMessageBox::Ok);
        page.ClearButton()->click();
    } else if (act == "clearAll") {
        AnswerNextBox(QMessageBox::Ok);
        page.ClearAllButton()->click();
    } else if (act == "load") {
        page.LoadButton(0)->click();
    } else if (act == "key") {
        QVERIFY(page.PressPresetKey(kFirstPresetKey));
    } else if (act == "preview") {
        page.PreviewButton()->click();
    } else if (act == "taskSet") {
        tasks->TaskButton(2)->click();
        tasks->FrequencyButton(TaskOnlyOnce)->click();
        tasks->SetButton()->click();
    } else if (act == "taskClear") {
        AnswerNextBox(QMessageBox::Ok);
        tasks->ClearButton()->click();
    } else {
        tasks->RunButton()->click();
    }

    // Every row expects one notice with its own text, no frame, unchanged slots and tasks, and the
    // buttons, indicators and lamp as they were.
    QCOMPARE(notSentSpy.count(), 1);
    QCOMPARE(notSentSpy.first().first().toString(), notSent);
    QVERIFY(f.Frames().isEmpty());
    for (int i = 0; i < kPresetCount; ++i)
        QCOMPARE(int(d.PresetValid[WORKMODE_SWITCH][i]), int(before.PresetValid[WORKMODE_SWITCH][i]));
    for (int i = 0; i < kTaskCount; ++i) {
        QCOMPARE(int(d.Task[i].TaskOption), int(before.Task[i].TaskOption));
        QCOMPARE(int(d.Task[i].Year), int(before.Task[i].Year));
    }
    QCOMPARE(UsedSlots(page), QStringLiteral("0,5"));
    QVERIFY(page.LoadButton(5)->isChecked());
    QVERIFY(!page.LoadButton(0)->isChecked());
    QVERIFY(!page.SaveButton(3)->isChecked());
    QVERIFY(page.ProgramButton()->isChecked());
    QCOMPARE(IndicatorsOn(*tasks), QStringLiteral("1"));
    QVERIFY(tasks->StopButton()->isChecked());
    const KeyLamp *lamp = f.core.KeyLamps().Key(kFirstPresetKey + 5);
    QCOMPARE(lamp->ColorA, lampBefore.ColorA);
    QCOMPARE(lamp->ColorB, lampBefore.ColorB);
}

void TestPresetDlg::enterOnAQuestionChangesNothing_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("question");
    QTest::newRow("save") << "save"
                          << "Save Preset?";
    QTest::newRow("clear") << "clear"
                           << "Clear preset 6 on 192.168.1.20?";
    QTest::newRow("clear all") << "clearAll"
                               << "Clear All Presets?";
    QTest::newRow("clear tasks") << "taskClear"
                                 << "Clear Tasks?";
}

void TestPresetDlg::enterOnAQuestionChangesNothing()
{
    QFETCH(QString, act);
    QFETCH(QString, question);
    PageFixture f;
    f.Data().PresetValid[0][5] = 1;
    f.Data().Task[1].TaskOption = TaskEveryDay;
    PresetDlg page(f.core, f.edits);
    page.show();
    ScheduleTaskDlg *tasks = page.TaskDialog();
    // Checking load 5 directly sends no load frame, so any frame seen later could only come from
    // answering the question.
    page.LoadButton(5)->setChecked(true);

    // Started before the click so that its timer runs inside the box's modal loop.
    EnterOnNextBox enter;
    if (act == "save")
        page.SaveButton(3)->click();
    else if (act == "clear")
        page.ClearButton()->click();
    else if (act == "clearAll")
        page.ClearAllButton()->click();
    else
        tasks->ClearButton()->click();
    // Return closed the box without confirming it: the text matches, nothing is sent, slot 5 stays
    // used and task 1 keeps its option.
    QVERIFY(enter.answered);
    QVERIFY(!enter.stayedOpen);
    QCOMPARE(enter.text, question);
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(UsedSlots(page), QStringLiteral("5"));
    QCOMPARE(int(f.Data().Task[1].TaskOption), int(TaskEveryDay));
}

// The system page announces a switch once the record holds the new mode: the
// preset page, following it as the main window wires it, shows that mode's
// slots straight away.
void TestPresetDlg::workingModeSwitchShowsTheNewModesSlots()
{
    PageFixture f;
    f.Data().PresetValid[0][1] = 1;
    f.Data().PresetValid[WORKMODE_SWITCH][7] = 1;
    PresetDlg presets(f.core, f.edits);
    MiscDlg misc(f.core, f.edits);
    QObject::connect(&misc, &MiscDlg::sigSysWorkModeChange, &presets, &PresetDlg::On_sigSysWorkModeChange);
    presets.show();
    // Showing the page refreshes it from the record, so the mosaic slot 1 appears before any
    // switch.
    QCOMPARE(UsedSlots(presets), QStringLiteral("1"));
    // This button in the system page's groups switches the record to switch mode, and the
    // connected page shows slot 7 and the preview button at once.
    misc.findChild<QWidget *>("groups")->findChild<QPushButton *>("pushButton_6")->click();
    QCOMPARE(UsedSlots(presets), QStringLiteral("7"));
    QVERIFY(presets.PreviewButton()->isVisible());

    // A switch made elsewhere shows when the page comes back on screen.
    presets.hide();
    f.Data().SystemWork = WORKMODE_MOSAIC;
    // Showing the page again refreshes it from the record, so a mode changed while it was hidden
    // appears.
    presets.show();
    QCOMPARE(UsedSlots(presets), QStringLiteral("1"));
}

// A task loaded from a project (its Id byte 0) goes out under its own place.
void TestPresetDlg::taskIsNamedByItsPlace()
{
    PageFixture f;
    TaskRecord task;
    task.Id = 0;
    task.TaskOption = TaskEveryDay;
    // The frame carries the place, 13, at offset 4 rather than the record's Id; value(0) yields an
    // empty frame instead of failing if nothing was queued.
    QVERIFY(Sent(SendTask(f.core, 13, task)));
    QCOMPARE(Byte(f.Frames().value(0), 4), quint8(13));
    // A place equal to kTaskCount is past the last task and is refused without a frame.
    QCOMPARE(SendTask(f.core, kTaskCount, task), SendResult::Refused);
    QVERIFY(f.Frames().isEmpty());
}

// Preset 3 chosen on processor A is not what "Clear Preset" clears on B.
void TestPresetDlg::theChosenPresetBelongsToItsProcessor()
{
    PageFixture f;
    const QString other = QStringLiteral("192.168.1.77");
    MachineEntry b;
    b.IpAddr = other;
    b.Data.PresetValid[0][2] = 1;
    // The second processor's record also has slot 2 used, so the two processors differ only in
    // which slot was chosen.
    CoreTestAccess::Machines(f.core).Append(b);
    f.Data().PresetValid[0][2] = 1;
    PresetDlg page(f.core, f.edits);
    page.show();
    page.RefreshFromRecord();
    page.LoadButton(2)->click();
    QCOMPARE(f.Frames().size(), 1);

    // On the other processor slot 2 is not shown as chosen, so Clear Preset asks for a choice and
    // sends nothing.
    CoreTestAccess::Machines(f.core).SetCurrentMachine(other);
    page.RefreshFromRecord();
    QVERIFY(!page.LoadButton(2)->isChecked());
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    page.ClearButton()->click();
    QCOMPARE(told, QStringLiteral("Choose the preset to clear first."));
    QVERIFY(f.Frames().isEmpty());

    // Back on kProcessor, its choice of slot 2 shows again.
    CoreTestAccess::Machines(f.core).SetCurrentMachine(kProcessor);
    page.RefreshFromRecord();
    QVERIFY(page.LoadButton(2)->isChecked());
}

QTEST_MAIN(TestPresetDlg)
#include "tst_presetdlg.moc"
