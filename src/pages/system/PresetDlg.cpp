/*
 * Builds the preset page: a grid of load buttons, each paired with a name field, a grid of save
 * buttons, and a row with the preview/program source choice and the clear and schedule actions. A
 * click maps back to its slot through the widget's object name. Each change goes through an Act
 * call on the edit path, and the callback passed to it updates the widgets. The record's
 * PresetsChanged and AllSettingsChanged events, and each showing of the page, rewrite the usable
 * slots, their names and the checked load button. The checked button and the slot states drive the
 * preset key lamps, which are refreshed after every change.
 */
#include "PresetDlg.h"
#include "PageStyle.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "KeyLamps.h"
#include "PresetRules.h"
#include "ResourcePaths.h"
#include "ScheduleTaskDlg.h"
#include "SendsInput.h"
#include "StyleLoader.h"
#include "SystemEdits.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

namespace {

// Load cells per grid row; the save grid uses twice as many per row. With this value, slot 7 sits
// at row 1, column 2 among the load cells and at row 0, column 7 among the save buttons.
constexpr int kPerRow = 5;

// True only when the operator picks Ok in the Ok/Cancel question; any other answer counts as a
// refusal.
bool Confirmed(QWidget *parent, const QString &text)
{
    return CustomMsgBox::Ask(parent, PresetDlg::tr("Tips"), text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

} // namespace

PresetDlg::PresetDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("PresetDlg"));
    setAttribute(Qt::WA_StyledBackground);
    zq::LoadPageStyles(this, ":/res/qss/presets.qss");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);

    loadGroup_ = new QGroupBox(this);
    loadGroup_->setObjectName(QStringLiteral("LoadGroup"));
    auto *loadGrid = new QGridLayout(loadGroup_);
    loadGrid->setContentsMargins(16, 24, 16, 12);
    loadGrid->setHorizontalSpacing(12);
    loadGrid->setVerticalSpacing(6);
    loadButtons_ = new QButtonGroup(this);
    loadButtons_->setExclusive(true);
    // Load buttons and name fields start disabled, and each name field holds its slot number,
    // until On_SigUiRefreshPresetValid writes each slot's use and name from the record. Object
    // names are the bare slot index, which slotOf parses back in the click and edit handlers.
    for (int i = 0; i < kPresetCount; ++i) {
        load_[i] = new QPushButton(QString::number(i + 1), loadGroup_);
        load_[i]->setObjectName(QString::number(i));
        load_[i]->setCheckable(true);
        load_[i]->setFixedSize(56, 36);
        load_[i]->setProperty("presetLoad", true);
        load_[i]->setEnabled(false);
        loadButtons_->addButton(load_[i], i);
        names_[i] = new QLineEdit(loadGroup_);
        names_[i]->setObjectName(QString::number(i));
        names_[i]->setFixedSize(130, 32);
        names_[i]->setEnabled(false);
        names_[i]->setText(QString::number(i + 1));
        auto *cell = new QHBoxLayout;
        cell->setSpacing(4);
        cell->addWidget(load_[i]);
        cell->addWidget(names_[i]);
        // Example: slot 12 goes to row 2, column 2 of the load grid.
        loadGrid->addLayout(cell, i / kPerRow, i % kPerRow);
        connect(load_[i], &QPushButton::clicked, this, &PresetDlg::OnClickedLoadPresetBtn);
        connect(names_[i], &QLineEdit::editingFinished, this, &PresetDlg::on_lineEdit_editingFinished);
    }
    column->addWidget(loadGroup_);

    saveGroup_ = new QGroupBox(this);
    saveGroup_->setObjectName(QStringLiteral("SaveGroup"));
    auto *saveGrid = new QGridLayout(saveGroup_);
    saveGrid->setContentsMargins(16, 24, 16, 12);
    saveGrid->setHorizontalSpacing(12);
    saveGrid->setVerticalSpacing(6);
    for (int i = 0; i < kPresetCount; ++i) {
        save_[i] = new QPushButton(QString::number(i + 1), saveGroup_);
        save_[i]->setObjectName(QString::number(i));
        save_[i]->setCheckable(true);
        save_[i]->setFixedSize(56, 36);
        save_[i]->setProperty("presetSave", true);
        // Example: slot 13 goes to row 1, column 3 of the save grid.
        saveGrid->addWidget(save_[i], i / (2 * kPerRow), i % (2 * kPerRow));
        connect(save_[i], &QPushButton::clicked, this, &PresetDlg::OnClickedSavePresetBtn);
    }
    column->addWidget(saveGroup_);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    sourceLabel_ = new QLabel(this);
    sourceLabel_->setObjectName(QStringLiteral("SourceLabel"));
    preview_ = new QPushButton(this);
    preview_->setObjectName(QStringLiteral("PreviewBtn"));
    program_ = new QPushButton(this);
    program_->setObjectName(QStringLiteral("ProgramBtn"));
    // A QButtonGroup is exclusive by default, so checking one of the two source buttons unchecks
    // the other. setPresetSource relies on this to put back the previous choice.
    auto *sourceGroup = new QButtonGroup(this);
    for (QPushButton *b : {preview_, program_}) {
        b->setCheckable(true);
        b->setMinimumSize(110, 36);
        sourceGroup->addButton(b);
    }
    // Matches previewSource_, which starts false, so the page first shows program as the source.
    program_->setChecked(true);
    clearAll_ = new QPushButton(this);
    clearAll_->setObjectName(QStringLiteral("ClearAllBtn"));
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("ClearBtn"));
    tasks_ = new QPushButton(this);
    tasks_->setObjectName(QStringLiteral("TasksBtn"));
    for (QPushButton *b : {clearAll_, clear_, tasks_})
        b->setMinimumSize(160, 36);
    actions->addWidget(sourceLabel_);
    actions->addWidget(preview_);
    actions->addWidget(program_);
    actions->addStretch(1);
    actions->addWidget(tasks_);
    actions->addWidget(clearAll_);
    actions->addWidget(clear_);
    column->addLayout(actions);
    column->addStretch(1);

    connect(preview_, &QPushButton::clicked, this, &PresetDlg::on_PreviewBtn_clicked);
    connect(program_, &QPushButton::clicked, this, &PresetDlg::on_ProgramBtn_clicked);
    connect(clearAll_, &QPushButton::clicked, this, &PresetDlg::on_ClearAllBtn_clicked);
    connect(clear_, &QPushButton::clicked, this, &PresetDlg::on_ClearBtn_clicked);
    connect(tasks_, &QPushButton::clicked, this, &PresetDlg::on_TasksBtn_clicked);
    // A full settings change redraws both the source row and the slots; a preset change redraws
    // only the slots.
    connect(&Events(), &zq::RecordEvents::AllSettingsChanged, this, &PresetDlg::On_SigUIRefreshAllCfg);
    connect(&Events(), &zq::RecordEvents::PresetsChanged, this, &PresetDlg::On_SigUiRefreshPresetValid);
    // Shows or hides the source row for the working mode held at construction. Later mode changes
    // arrive through On_SigUIRefreshAllCfg or On_sigSysWorkModeChange.
    showSource(Data().SystemWork);
    Retranslate();
}

void PresetDlg::Retranslate()
{
    loadGroup_->setTitle(tr("Load Preset"));
    saveGroup_->setTitle(tr("Save Preset"));
    sourceLabel_->setText(tr("Preset Srouce"));
    preview_->setText(tr("Preview"));
    program_->setText(tr("Program"));
    clearAll_->setText(tr("Clear All Presets"));
    clear_->setText(tr("Clear Preset"));
    tasks_->setText(tr("Schedule Tasks"));
}

void PresetDlg::RefreshAll()
{
    On_SigUIRefreshAllCfg();
    On_SigUiRefreshPresetValid();
}

QPushButton *PresetDlg::LoadButton(int slot) const
{
    return slot >= 0 && slot < kPresetCount ? load_[slot] : nullptr;
}

QPushButton *PresetDlg::SaveButton(int slot) const
{
    return slot >= 0 && slot < kPresetCount ? save_[slot] : nullptr;
}

QLineEdit *PresetDlg::NameField(int slot) const
{
    return slot >= 0 && slot < kPresetCount ? names_[slot] : nullptr;
}

// Reads the slot index from the sender's object name, as the constructor set it: "7" gives 7. A
// null sender, a name that is not a number, or a number outside 0..kPresetCount-1 gives -1, so a
// signal from any other object is ignored.
int PresetDlg::slotOf(const QObject *o) const
{
    if (!o)
        return -1;
    bool ok = false;
    const int slot = o->objectName().toInt(&ok);
    return ok && slot >= 0 && slot < kPresetCount ? slot : -1;
}

void PresetDlg::OnClickedLoadPresetBtn()
{
    const int slot = slotOf(sender());
    if (slot >= 0)
        loadPreset(slot);
}

// By the time this runs, the click has already checked the new button in the exclusive group.
// loaded_ changes only inside the callback given to ActLoadPreset. If Sent reports the load as not
// sent, the previous choice is checked again: with loaded_ at 3, a failed click on slot 7 puts the
// check back on the button labelled 4. Lamps are refreshed either way.
void PresetDlg::loadPreset(int slot)
{
    qDebug("index:%d", slot);
    // Loading replaces the layers on the wall: earlier steps no longer undo
    // what the operator sees.
    const SendResult r =
        ActLoadPreset(Edits(), tr("Load Preset %1").arg(slot + 1), slot, [this, slot] { loaded_ = slot; });
    // The checked button and its lamp show the preset last loaded.
    if (!Sent(r))
        checkLoadButton(loaded_);
    RefreshPresetLamps();
}

// Example: -1 with button 5 checked leaves no load button checked. A slot in range checks that
// button, and the exclusive group unchecks the rest.
void PresetDlg::checkLoadButton(int slot)
{
    if (slot >= 0 && slot < kPresetCount) {
        load_[slot]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked unless it lets go.
    if (QAbstractButton *b = loadButtons_->checkedButton()) {
        loadButtons_->setExclusive(false);
        b->setChecked(false);
        loadButtons_->setExclusive(true);
    }
}

void PresetDlg::OnClickedSavePresetBtn()
{
    const int slot = slotOf(sender());
    if (slot < 0)
        return;
    // Saving needs a preset row for the current working mode. If PresetRow is below 0, or the
    // operator refuses the question, nothing is saved, and the save button that the click checked
    // is unchecked again.
    const int row = PresetRow(Data().SystemWork);
    if (row < 0 || !Confirmed(this, tr("Save Preset?"))) {
        save_[slot]->setChecked(false);
        return;
    }
    // The processor's layers now live in a preset too: earlier steps no
    // longer undo what the operator sees.
    ActSavePreset(Edits(), tr("Save Preset %1").arg(slot + 1), slot, [this, slot] {
        // Run once the save is taken: the saved slot becomes loadable and nameable, and its lamp
        // shows it in use.
        load_[slot]->setEnabled(true);
        names_[slot]->setEnabled(true);
        RefreshPresetLamps();
    });
    // An act, not a state: the button never stays checked.
    save_[slot]->setChecked(false);
}

void PresetDlg::on_lineEdit_editingFinished()
{
    const int slot = slotOf(sender());
    const int row = PresetRow(Data().SystemWork);
    // Without a preset row for the working mode, there is no stored name to compare with or
    // change.
    if (slot < 0 || row < 0)
        return;
    qDebug("EditObj index:%d", slot);
    const QString text = names_[slot]->text();
    // editingFinished also fires when focus leaves the field, so unchanged text is not recorded as
    // an edit. The text counts as unchanged if it equals the stored name, or if the stored name is
    // empty and the text equals what PresetNameText shows for an unnamed slot.
    if (text == Data().PresetName[row][slot] ||
        (Data().PresetName[row][slot].isEmpty() && text == PresetNameText(QString(), slot)))
        return;
    // Names live in the application and the project only: nothing is sent.
    RenamePreset(Edits(), tr("Preset name %1").arg(slot + 1), slot, text);
}

void PresetDlg::On_SigUiRefreshPresetValid()
{
    // Relies on PresetSlots returning at least kPresetCount entries, indexed by slot. Each slot's
    // load button and name field follow whether that slot is in use.
    const QVector<PresetSlotView> slotViews = PresetSlots(Data());
    for (int i = 0; i < kPresetCount; ++i) {
        load_[i]->setEnabled(slotViews[i].inUse);
        names_[i]->setEnabled(slotViews[i].inUse);
        names_[i]->setText(slotViews[i].name);
    }
    // Another processor or working mode: its own choice comes back. With
    // no processor current the choice stays as it was.
    const QString key = selectionKey();
    // When the key moves from A to B, A's checked slot is stored in chosenBy_. B's stored choice,
    // or -1 if B was never shown, becomes loaded_ and is checked. shownKey_ is empty before the
    // first processor, so nothing is stored on that first switch.
    if (!GetCore().CurrentIp().isEmpty() && key != shownKey_) {
        if (!shownKey_.isEmpty())
            chosenBy_.insert(shownKey_, checkedSlot());
        shownKey_ = key;
        loaded_ = chosenBy_.value(key, -1);
        checkLoadButton(loaded_);
    }
    RefreshPresetLamps();
}

void PresetDlg::showSource(int mode)
{
    // ShowsPresetSource decides from the working mode whether the preview/program choice applies.
    const bool on = ShowsPresetSource(mode);
    sourceLabel_->setVisible(on);
    preview_->setVisible(on);
    program_->setVisible(on);
}

void PresetDlg::On_SigUIRefreshAllCfg()
{
    showSource(Data().SystemWork);
    On_SigUiRefreshPresetValid();
}

void PresetDlg::On_sigSysWorkModeChange(SystemWorkingMode Mode)
{
    // Announced once the record holds the mode switched to.
    showSource(Mode);
    On_SigUiRefreshPresetValid();
}

void PresetDlg::showEvent(QShowEvent *event)
{
    // Whichever page switched the working mode, the slots shown are the
    // record's mode's.
    RefreshAll();
    PageBase::showEvent(event);
}

void PresetDlg::setPresetSource(bool preview)
{
    // The click has already checked the new source button. previewSource_ changes only when Sent
    // accepts the send; otherwise the button for the previous value is checked again, which
    // unchecks the clicked one in the exclusive source group.
    const SendResult r = ActPresetSource(
        Edits(), preview ? tr("Preset Source Preview") : tr("Preset Source Program"), preview);
    if (Sent(r))
        previewSource_ = preview;
    else
        (previewSource_ ? preview_ : program_)->setChecked(true);
}

void PresetDlg::on_PreviewBtn_clicked()
{
    setPresetSource(true);
}

void PresetDlg::on_ProgramBtn_clicked()
{
    setPresetSource(false);
}

void PresetDlg::on_ClearAllBtn_clicked()
{
    if (!Confirmed(this, tr("Clear All Presets?")))
        return;
    // Run once the clear is taken: every slot becomes unloadable and unnamable, loaded_ goes to -1
    // and no load button stays checked.
    ActClearAllPresets(Edits(), tr("Clear All Presets"), [this] {
        for (int i = 0; i < kPresetCount; ++i) {
            load_[i]->setEnabled(false);
            names_[i]->setEnabled(false);
        }
        loaded_ = -1;
        checkLoadButton(-1);
        RefreshPresetLamps();
    });
}

void PresetDlg::on_ClearBtn_clicked()
{
    // The preset chosen on this processor in this working mode, named in the
    // question with the processor it is cleared on.
    const int slot = checkedSlot();
    // Without a checked load button there is nothing to clear, so only a notice is shown.
    if (slot < 0) {
        CustomMsgBox::Ask(this, tr("Tips"), tr("Choose the preset to clear first."), QMessageBox::Ok);
        return;
    }
    // Offline, the question names the offline project; online, it names the current processor's
    // address.
    const QString where = GetCore().IsOffline() ? tr("the offline project") : GetCore().CurrentIp();
    if (!Confirmed(this, tr("Clear preset %1 on %2?").arg(slot + 1).arg(where)))
        return;
    ActClearPreset(Edits(), tr("Clear Preset %1").arg(slot + 1), slot, [this, slot] {
        // The cleared slot's load button loses its check only if that slot was the one last
        // loaded; otherwise the check returns to loaded_.
        if (loaded_ == slot)
            loaded_ = -1;
        checkLoadButton(loaded_);
        load_[slot]->setEnabled(false);
        names_[slot]->setEnabled(false);
        RefreshPresetLamps();
    });
}

QString PresetDlg::selectionKey()
{
    // The current processor's address, a slash and the working mode number. The same processor in
    // two modes therefore keeps two separate choices.
    return GetCore().CurrentIp() + QLatin1Char('/') + QString::number(Data().SystemWork);
}

int PresetDlg::checkedSlot() const
{
    // Returns the first checked load button; the exclusive group keeps at most one checked.
    for (int i = 0; i < kPresetCount; ++i) {
        if (load_[i]->isChecked())
            return i;
    }
    return -1;
}

void PresetDlg::on_TasksBtn_clicked()
{
    // The dialog is created once; later clicks show and raise the same instance.
    ScheduleTaskDlg *dlg = TaskDialog();
    dlg->show();
    dlg->raise();
}

ScheduleTaskDlg *PresetDlg::TaskDialog(QWidget *holder)
{
    // Made where it stays: moved into another page later, every widget of it
    // would take the style sheets a second time.
    if (!taskDlg_)
        taskDlg_ = new ScheduleTaskDlg(GetCore(), Edits(), holder ? holder : this);
    return taskDlg_;
}

bool PresetDlg::PressPresetKey(int key)
{
    // Example: key kFirstPresetKey + 4 maps to slot 4, the button labelled 5. Keys outside the
    // range return false, so the caller can handle them elsewhere.
    const int slot = key - kFirstPresetKey;
    if (slot < 0 || slot >= kPresetCount)
        return false;
    // A key of an empty slot loads nothing, as its disabled button would.
    if (!load_[slot]->isEnabled())
        return true;
    // Checks the button first, as a click would, so that loadPreset can restore loaded_'s button
    // if the load is not sent.
    load_[slot]->setChecked(true);
    loadPreset(slot);
    return true;
}

void PresetDlg::RefreshPresetLamps()
{
    const QVector<PresetSlotView> slotViews = PresetSlots(Data());
    for (int i = 0; i < kPresetCount; ++i) {
        // Key returns null for a key without a lamp, and that slot is skipped. Each lamp gets "in
        // use" from the slot view and "chosen" from the checked load button.
        if (KeyLamp *lamp = GetCore().KeyLamps().Key(kFirstPresetKey + i))
            SetPresetLamp(*lamp, slotViews[i].inUse, load_[i]->isChecked());
    }
    // After all lamps are written, RefreshKeyLamps and the signal pass the new state on.
    RefreshKeyLamps(GetCore());
    emit SigPresetLampsChanged();
}
