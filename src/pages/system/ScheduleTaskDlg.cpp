/*
 * Runs a frameless window for the processor's scheduled tasks. Choosing a task button fills the
 * editor (date and time, frequency, period, preset) from that task's record, and Set writes the
 * editor back through ActSetTask for the selected task. Run and Stop send the schedule state, and
 * Clear Tasks clears every task after a question. The record's PresetsChanged and TasksChanged
 * events, and each showing, refresh the choosable presets, the run state, the editor and the
 * per-task indicators. selected_ links the task buttons, the editor and Set.
 */
#include "ScheduleTaskDlg.h"
#include "PageStyle.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "PresetRules.h"
#include "ResourcePaths.h"
#include "SendsInput.h"
#include "StyleLoader.h"
#include "SystemEdits.h"
#include "TitleBar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace zq;

namespace {

constexpr int kPerRow = 5;

// Labelled i + 1 but named i, because OnClickedTaskBtn parses the name back: the button labelled 3
// is index 2.
QPushButton *NumberButton(int i, QWidget *parent)
{
    auto *b = new QPushButton(QString::number(i + 1), parent);
    b->setObjectName(QString::number(i));
    b->setCheckable(true);
    b->setFixedSize(48, 32);
    return b;
}

} // namespace

ScheduleTaskDlg::ScheduleTaskDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("ScheduleTaskDlg"));
    zq::LoadPageStyles(this, ":/res/qss/presets.qss");
    // Its own top-level window without a system frame; the TitleBar below takes the frame's place.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("subDialog", true);
    setFixedSize(900, 560);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    title_ = new TitleBar(this);
    title_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    title_->setFixedHeight(TitleBar::kBarHeight);

    auto *body = new QGridLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->setSpacing(12);

    taskGroup_ = new QGroupBox(this);
    auto *taskGrid = new QGridLayout(taskGroup_);
    taskGrid->setContentsMargins(12, 24, 12, 12);
    taskButtons_ = new QButtonGroup(this);
    taskButtons_->setExclusive(true);
    // Example: with kPerRow tasks per row, task 7 sits at row 1, column 2.
    for (int i = 0; i < kTaskCount; ++i) {
        tasks_[i] = NumberButton(i, taskGroup_);
        taskButtons_->addButton(tasks_[i], i);
        indicators_[i] = new QPushButton(taskGroup_);
        indicators_[i]->setObjectName(QStringLiteral("TaskIndicator%1").arg(i));
        indicators_[i]->setCheckable(true);
        indicators_[i]->setFixedSize(14, 14);
        indicators_[i]->setProperty("indicator", true);
        // Indicators only show state: mouse events pass through them and they take no focus, so
        // only refreshIndicators and the Set callback change them.
        indicators_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        indicators_[i]->setFocusPolicy(Qt::NoFocus);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(indicators_[i]);
        cell->addWidget(tasks_[i]);
        taskGrid->addLayout(cell, i / kPerRow, i % kPerRow);
        connect(tasks_[i], &QPushButton::clicked, this, &ScheduleTaskDlg::OnClickedTaskBtn);
    }
    // The editor itself is filled for selected_ by RefreshAll at the end of the constructor.
    tasks_[0]->setChecked(true);
    body->addWidget(taskGroup_, 0, 0);

    statusGroup_ = new QGroupBox(this);
    auto *statusColumn = new QVBoxLayout(statusGroup_);
    statusColumn->setContentsMargins(12, 24, 12, 12);
    run_ = new QPushButton(statusGroup_);
    run_->setObjectName(QStringLiteral("RunBtn"));
    stop_ = new QPushButton(statusGroup_);
    stop_->setObjectName(QStringLiteral("StopBtn"));
    auto *runGroup = new QButtonGroup(this);
    for (QPushButton *b : {run_, stop_}) {
        b->setCheckable(true);
        b->setMinimumSize(120, 34);
        runGroup->addButton(b);
        statusColumn->addWidget(b);
    }
    // Stop stays checked until On_SigUIRefreshTaskData reads TaskStatus. runGroup is exclusive by
    // default, so exactly one of the two stays checked.
    stop_->setChecked(true);
    clear_ = new QPushButton(statusGroup_);
    clear_->setObjectName(QStringLiteral("ClearTasksBtn"));
    clear_->setMinimumSize(120, 34);
    statusColumn->addWidget(clear_);
    statusColumn->addStretch(1);
    body->addWidget(statusGroup_, 0, 1);

    configGroup_ = new QGroupBox(this);
    auto *configColumn = new QVBoxLayout(configGroup_);
    configColumn->setContentsMargins(12, 24, 12, 12);
    when_ = new QDateTimeEdit(configGroup_);
    when_->setObjectName(QStringLiteral("dateTimeEdit"));
    when_->setCalendarPopup(true);
    when_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    when_->setMinimumHeight(32);
    const QDate today = QDate::currentDate();
    // The editor accepts dates from a year before today to 36500 days after, and starts at today's
    // midnight.
    when_->setDateTimeRange(QDateTime(today.addDays(-365), QTime(0, 0)),
                            QDateTime(today.addDays(36500), QTime(23, 59, 59)));
    when_->setDateTime(QDateTime(today, QTime(0, 0)));
    configColumn->addWidget(when_);
    frequencyGroup_ = new QGroupBox(configGroup_);
    auto *freqRow = new QHBoxLayout(frequencyGroup_);
    freqRow->setContentsMargins(10, 24, 10, 8);
    frequency_ = new QButtonGroup(this);
    for (int i = 0; i < kFrequencyCount; ++i) {
        options_[i] = new QRadioButton(frequencyGroup_);
        options_[i]->setObjectName(QString::number(i));
        frequency_->addButton(options_[i], i);
        freqRow->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, &ScheduleTaskDlg::OnClickedFrequencyBtn);
    }
    period_ = new QSpinBox(frequencyGroup_);
    period_->setObjectName(QStringLiteral("PeriodSpin"));
    // Shown only while the TaskPeriod option is chosen.
    period_->setRange(0, 65535);
    period_->setMinimumSize(90, 30);
    period_->hide();
    freqRow->addWidget(period_);
    options_[TaskSkip]->setChecked(true);
    configColumn->addWidget(frequencyGroup_);
    set_ = new QPushButton(configGroup_);
    set_->setObjectName(QStringLiteral("SetBtn"));
    set_->setMinimumSize(120, 34);
    configColumn->addWidget(set_, 0, Qt::AlignRight);
    body->addWidget(configGroup_, 1, 0);

    presetGroup_ = new QGroupBox(this);
    auto *presetGrid = new QGridLayout(presetGroup_);
    presetGrid->setContentsMargins(12, 24, 12, 12);
    presetButtons_ = new QButtonGroup(this);
    presetButtons_->setExclusive(true);
    for (int i = 0; i < kPresetCount; ++i) {
        presets_[i] = NumberButton(i, presetGroup_);
        // Presets start disabled until On_SigUiRefreshPresetValid enables those in use.
        presets_[i]->setEnabled(false);
        presetButtons_->addButton(presets_[i], i);
        presetGrid->addWidget(presets_[i], i / kPerRow, i % kPerRow);
        connect(presets_[i], &QPushButton::clicked, this, &ScheduleTaskDlg::OnClickedPresetBtn);
    }
    body->addWidget(presetGroup_, 1, 1);
    outer->addLayout(body, 1);

    connect(set_, &QPushButton::clicked, this, &ScheduleTaskDlg::on_SetBtn_clicked);
    connect(clear_, &QPushButton::clicked, this, &ScheduleTaskDlg::on_ClearTasksBtn_clicked);
    connect(run_, &QPushButton::clicked, this, &ScheduleTaskDlg::on_RunBtn_clicked);
    connect(stop_, &QPushButton::clicked, this, &ScheduleTaskDlg::on_StopBtn_clicked);
    connect(&Events(), &zq::RecordEvents::PresetsChanged, this, &ScheduleTaskDlg::On_SigUiRefreshPresetValid);
    connect(&Events(), &zq::RecordEvents::TasksChanged, this, &ScheduleTaskDlg::On_SigUIRefreshTaskData);
    Retranslate();
    // Needs every widget built above, since RefreshAll writes to the preset buttons, the editor
    // and the indicators.
    RefreshAll();
}

void ScheduleTaskDlg::Retranslate()
{
    title_->SetTitleText(0, tr("Schedule Tasks"));
    taskGroup_->setTitle(tr("Task Select"));
    statusGroup_->setTitle(tr("Schedule Status"));
    configGroup_->setTitle(tr("Task Config"));
    presetGroup_->setTitle(tr("Preset Select"));
    frequencyGroup_->setTitle(tr("频率"));
    options_[TaskSkip]->setText(tr("Skip"));
    options_[TaskOnlyOnce]->setText(tr("Only Once"));
    options_[TaskEveryDay]->setText(tr("Every Day"));
    options_[TaskPeriod]->setText(tr("Period"));
    run_->setText(tr("Run"));
    stop_->setText(tr("Stop"));
    clear_->setText(tr("Clear Tasks"));
    set_->setText(tr("Set"));
}

void ScheduleTaskDlg::RefreshAll()
{
    On_SigUiRefreshPresetValid();
    On_SigUIRefreshTaskData();
}

void ScheduleTaskDlg::showEvent(QShowEvent *event)
{
    RefreshAll();
    PageBase::showEvent(event);
}

QPushButton *ScheduleTaskDlg::TaskButton(int i) const
{
    return i >= 0 && i < kTaskCount ? tasks_[i] : nullptr;
}

QPushButton *ScheduleTaskDlg::TaskIndicator(int i) const
{
    return i >= 0 && i < kTaskCount ? indicators_[i] : nullptr;
}

QPushButton *ScheduleTaskDlg::PresetButton(int i) const
{
    return i >= 0 && i < kPresetCount ? presets_[i] : nullptr;
}

QRadioButton *ScheduleTaskDlg::FrequencyButton(int option) const
{
    return option >= 0 && option < kFrequencyCount ? options_[option] : nullptr;
}

void ScheduleTaskDlg::fillEditor(int task)
{
    // An index outside the tasks leaves the editor as it is.
    if (task < 0 || task >= kTaskCount)
        return;
    const TaskEditor e = TaskEditorOf(Data().Task[task]);
    // An invalid time keeps the date and time already shown.
    if (e.when.isValid())
        when_->setDateTime(e.when);
    // A preset of -1 means none. The checked preset button is released, which an exclusive group
    // allows only while exclusivity is briefly switched off.
    if (e.presetId >= 0) {
        presets_[e.presetId]->setChecked(true);
    } else if (QAbstractButton *b = presetButtons_->checkedButton()) {
        presetButtons_->setExclusive(false);
        b->setChecked(false);
        presetButtons_->setExclusive(true);
    }
    // Relies on TaskEditorOf giving an option in 0..kFrequencyCount-1, since it indexes options_
    // directly.
    options_[e.option]->setChecked(true);
    period_->setVisible(e.option == TaskPeriod);
    period_->setValue(e.period);
}

void ScheduleTaskDlg::refreshIndicators()
{
    for (int i = 0; i < kTaskCount; ++i)
        indicators_[i]->setChecked(Data().Task[i].TaskOption != 0);
}

void ScheduleTaskDlg::OnClickedTaskBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    // The object name is the task index set by NumberButton; toInt returns 0 for a name that is
    // not a number.
    const int i = b->objectName().toInt();
    if (i < 0 || i >= kTaskCount)
        return;
    selected_ = i;
    fillEditor(i);
}

void ScheduleTaskDlg::OnClickedPresetBtn()
{
    // The choice is read by "Set".
}

void ScheduleTaskDlg::OnClickedFrequencyBtn()
{
    // The period box appears only while TaskPeriod is checked.
    period_->setVisible(frequency_->checkedId() == TaskPeriod);
}

void ScheduleTaskDlg::on_SetBtn_clicked()
{
    TaskEditor e;
    e.when = when_->dateTime();
    // With no option checked, checkedId is -1, which becomes option 0. presetId stays -1 when no
    // preset is chosen.
    e.option = qMax(0, frequency_->checkedId());
    e.period = period_->value();
    e.presetId = presetButtons_->checkedId();
    const int index = selected_;
    // StoreTask writes the editor's values into a copy of the stored task, which ActSetTask then
    // sends under the history text.
    TaskRecord task = Data().Task[index];
    StoreTask(task, e);
    // The record and its indicator take the task once the processor has it
    // on its way; the editor keeps what the operator entered either way.
    ActSetTask(Edits(), tr("Set Task %1").arg(index + 1), index, task,
               [this, index] { indicators_[index]->setChecked(Data().Task[index].TaskOption != 0); });
}

void ScheduleTaskDlg::on_ClearTasksBtn_clicked()
{
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Clear Tasks?"), QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return;
    // Once the clear is taken, the editor and indicators are redrawn from the cleared record.
    ActClearTasks(Edits(), tr("Clear Tasks"), [this] {
        fillEditor(selected_);
        refreshIndicators();
    });
}

void ScheduleTaskDlg::setSchedule(bool run)
{
    // Running tasks load presets on their own from now on: the history no
    // longer describes the processor.
    const SendResult r =
        ActRunTasks(Edits(), run ? tr("Run Tasks") : tr("Stop Tasks"), run, [this, run] { running_ = run; });
    // running_ changes only when Sent accepts the send; otherwise the button for the previous
    // state is checked again, undoing the click in the exclusive run/stop group.
    if (!Sent(r))
        (running_ ? run_ : stop_)->setChecked(true);
}

void ScheduleTaskDlg::on_RunBtn_clicked()
{
    setSchedule(true);
}

void ScheduleTaskDlg::on_StopBtn_clicked()
{
    setSchedule(false);
}

void ScheduleTaskDlg::On_SigUIRefreshTaskData()
{
    // Only a status of 0 or 1 moves the buttons, with 1 taken as running; any other status leaves
    // running_ and the buttons as they were.
    if (Data().TaskStatus == 1 || Data().TaskStatus == 0) {
        running_ = Data().TaskStatus == 1;
        (running_ ? run_ : stop_)->setChecked(true);
    }
    // Refills the editor for the selected task, replacing any unsaved entries in it.
    fillEditor(selected_);
    refreshIndicators();
}

void ScheduleTaskDlg::On_SigUiRefreshPresetValid()
{
    const QVector<PresetSlotView> slotViews = PresetSlots(Data());
    // Uses the same slot views as the preset page, so a preset not in use cannot be chosen for a
    // task.
    for (int i = 0; i < kPresetCount; ++i)
        presets_[i]->setEnabled(slotViews[i].inUse);
}

void ScheduleTaskDlg::closeEvent(QCloseEvent *event)
{
    // The close is always allowed; DlgClose tells any listener that the window has gone.
    event->accept();
    emit DlgClose();
}
