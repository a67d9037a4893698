/*
 * Builds the history dialog: a caption, a two-column table of kept versions, a read-only text of
 * changes, and Restore and Close buttons under a frameless title bar. Fill lists the project's
 * versions once, at construction. Selecting a row runs ShowChanges, which loads that version into
 * a copy of the current record and reports how it differs from the state now. Restore loads the
 * chosen version, keeps the current state as a version, asks the operator, and then either sends
 * the core offline with the restored record or records the restore through RestoreRecord. refresh_
 * redraws the pages afterwards.
 */
#include "HistoryDlg.h"

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "PageBase.h"
#include "ProjectDiff.h"
#include "ProjectDiffDlg.h"
#include "ProjectFile.h"
#include "StyleLoader.h"
#include "SystemEdits.h"
#include "SystemTexts.h"
#include "TitleBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The minimum size of both buttons.
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;

} // namespace

HistoryDlg::HistoryDlg(QWidget *parent, zq::EditPath &edits, const QString &projectPath,
                       std::function<void()> refresh)
    : QDialog(parent), edits_(edits), projectPath_(projectPath), refresh_(std::move(refresh)),
      caption_(new QLabel(this)), table_(new QTableWidget(this)), changes_(new QPlainTextEdit(this)),
      restore_(new QPushButton(tr("Restore"), this)), close_(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("HistoryDlg"));
    zq::SetUpFrameless(this);
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/system.qss"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);

    caption_->setWordWrap(true);
    // An empty path means there is no project, and Fill then lists no versions.
    caption_->setText(
        projectPath_.isEmpty()
            ? tr("No project has been opened or saved yet.")
            : tr("Versions of %1 kept before each save:").arg(QFileInfo(projectPath_).fileName()));
    table_->setColumnCount(2);
    table_->setHorizontalHeaderLabels({tr("Saved"), tr("Changes")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    changes_->setReadOnly(true);
    for (QPushButton *b : {restore_, close_})
        b->setMinimumSize(kButtonWidth, kButtonHeight);
    // Enter triggers Close, not Restore.
    restore_->setAutoDefault(false);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore_, &QPushButton::clicked, this, [this] {
        // The dialog closes only when Restore returns true; a failure or a cancel leaves it open.
        if (Restore(table_->currentRow()))
            accept();
    });
    connect(table_, &QTableWidget::itemSelectionChanged, this, &HistoryDlg::ShowChanges);

    QVBoxLayout *inner = AddDialogContent(this);
    inner->addWidget(caption_);
    inner->addWidget(table_, 1);
    inner->addWidget(changes_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restore_);
    buttons->addWidget(close_);
    inner->addLayout(buttons);
    titleBar_ = new TitleBar(this);
    titleBar_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    titleBar_->SetTitleText(0, tr("History"));
    connect(titleBar_->CloseButton(), &QAbstractButton::clicked, this, &QDialog::reject);

    Fill();
}

void HistoryDlg::Fill()
{
    // versions_ keeps the table's row order, so ShowChanges and Restore can use a row number as an
    // index into it.
    versions_ = projectPath_.isEmpty() ? QVector<HistoryVersion>()
                                       : ListHistory(projectPath_, edits_.GetCore().Data());
    table_->setRowCount(versions_.size());
    for (int row = 0; row < versions_.size(); ++row) {
        const HistoryVersion &v = versions_[row];
        table_->setItem(row, 0, new QTableWidgetItem(zq::SavedTimeText(v.saved)));
        // There are three cases: an unreadable version shows its error, a negative count shows
        // "unknown", and any other count is shown as a plural.
        const QString what = !v.readable     ? tr("unreadable: %1").arg(v.error)
                             : v.changes < 0 ? tr("unknown")
                                             : tr("%n change(s)", nullptr, v.changes);
        auto *item = new QTableWidgetItem(what);
        item->setToolTip(what);
        table_->setItem(row, 1, item);
    }
    // Restore stays disabled until ShowChanges sees a readable row; selecting row 0 runs it
    // through itemSelectionChanged.
    restore_->setEnabled(false);
    if (versions_.isEmpty())
        changes_->setPlainText(tr("No versions are kept yet: each save keeps the one it replaces."));
    else
        table_->selectRow(0);
}

void HistoryDlg::ShowChanges()
{
    const int row = table_->currentRow();
    if (row < 0 || row >= versions_.size())
        return;
    const HistoryVersion &v = versions_[row];
    restore_->setEnabled(v.readable);
    if (!v.readable) {
        changes_->setPlainText(tr("This version cannot be read: %1").arg(v.error));
        return;
    }
    // The version is loaded into a copy of the current record, and the copy is compared against
    // the record itself.
    MachineData version = edits_.GetCore().Data();
    LoadProject(v.path, version);
    // From the version to the state now: what was changed since it was saved.
    const ProjectDiff diff = CompareProjects(version, edits_.GetCore().Data(), DiffScope::Carried);
    changes_->setPlainText(DiffReport(diff).join(QLatin1Char('\n')));
}

QString HistoryDlg::ChangesText() const
{
    return changes_->toPlainText();
}

bool HistoryDlg::Restore(int row)
{
    if (row < 0 || row >= versions_.size())
        return false;
    const HistoryVersion &v = versions_[row];
    const MachineData &before = edits_.GetCore().Data();
    // The restored record is a shared copy of the current one, filled by LoadProject and later
    // handed to RestoreRecord.
    auto restored = std::make_shared<MachineData>(before);
    QString error;
    if (!LoadProject(v.path, *restored, &error)) {
        CustomMsgBox::ShowNotice(this, tr("Tips"), tr("This version cannot be read: %1").arg(error));
        return false;
    }
    // An empty path from KeepAsVersion means the keep failed, and in that case nothing is changed.
    if (KeepAsVersion(projectPath_, before, &error).isEmpty()) {
        CustomMsgBox::ShowNotice(this, tr("Tips"),
                                 tr("The state now could not be kept as a version, so nothing was "
                                    "restored.\n%1")
                                     .arg(error));
        return false;
    }
    zq::Core &core = edits_.GetCore();
    // Working over a processor means the core is online and has a known IP.
    const bool overProcessor = !core.IsOffline() && !core.CurrentIp().isEmpty();
    const QString question =
        overProcessor
            ? tr("Restore the version of %1?\nIt is restored offline: nothing is sent to the processor "
                 "until \"Send Data To Destination\".")
                  .arg(zq::SavedTimeText(v.saved))
            : tr("Restore the version of %1?").arg(zq::SavedTimeText(v.saved));
    if (CustomMsgBox::Ask(this, tr("Tips"), question, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return false;
    if (overProcessor) {
        // Like opening a project: the screen never shows a state the
        // processor does not have without saying so.
        const MachineData processor = core.Data();
        // The undo steps are cleared before the core works offline on the restored record, with
        // the processor's state copied above passed alongside it.
        edits_.ClearHistory();
        core.WorkOffline(QFileInfo(projectPath_).fileName(), *restored, processor);
        if (refresh_)
            refresh_();
        return true;
    }
    const QString text = tr("Restore the version of %1").arg(zq::SavedTimeText(v.saved));
    // Otherwise the restore goes through RestoreRecord under a label naming the saved time, and
    // its result decides whether the dialog closes.
    return zq::RestoreRecord(edits_, text, restored, refresh_);
}
