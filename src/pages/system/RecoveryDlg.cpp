/*
 * Asks at start-up what to do with one unsaved recovery. It shows a summary, a comparison list
 * hidden until asked for, and four buttons whose choice comes back through exec as Accepted,
 * Rejected or kDiscarded. Showing the changes grows the fixed height, and hiding them shrinks it
 * back.
 */
#include "RecoveryDlg.h"

#include "PageBase.h"
#include "ProjectDiffDlg.h"
#include "StyleLoader.h"
#include "SystemTexts.h"
#include "TitleBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

} // namespace

RecoveryDlg::RecoveryDlg(QWidget *parent, const RecoveryRecord &record, const ProjectDiff &diff, int position,
                         int count)
    : QDialog(parent), text_(new QLabel(this)), changes_(new QPlainTextEdit(this)),
      recover_(new QPushButton(tr("Recover"), this)), showChanges_(new QPushButton(tr("Show Changes"), this)),
      notNow_(new QPushButton(tr("Not Now"), this)), discard_(new QPushButton(tr("Discard"), this))
{
    setObjectName(QStringLiteral("RecoveryDlg"));
    zq::SetUpFrameless(this);
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/system.qss"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kCollapsedHeight);

    text_->setWordWrap(true);
    // Summary(record) fills the %1 in the question.
    QString text = tr("An earlier session ended without saving these changes:\n%1\n\nRecover them? \"Not "
                      "Now\" keeps them for the next start, \"Discard\" removes them.")
                       .arg(Summary(record));
    // Only when several recoveries are offered: position 2 of count 3 adds the line "Unsaved
    // changes 2 of 3" above the question.
    if (count > 1)
        text = tr("Unsaved changes %1 of %2").arg(position).arg(count) + QLatin1Char('\n') + text;
    text_->setText(text);
    changes_->setReadOnly(true);
    changes_->setPlainText(DiffReport(diff).join(QLatin1Char('\n')));
    // Hidden at first; ToggleChanges shows it.
    changes_->hide();
    for (QPushButton *b : {recover_, showChanges_, notNow_, discard_})
        b->setMinimumSize(kButtonWidth, kButtonHeight);
    // Enter recovers: nothing is lost by it, and the recovery is the reason
    // the question is asked.
    recover_->setDefault(true);
    showChanges_->setAutoDefault(false);
    notNow_->setAutoDefault(false);
    discard_->setAutoDefault(false);
    connect(recover_, &QPushButton::clicked, this, &QDialog::accept);
    // done with kDiscarded ends exec with 2, a result distinct from Accepted and Rejected.
    connect(discard_, &QPushButton::clicked, this, [this] { done(kDiscarded); });
    connect(notNow_, &QPushButton::clicked, this, &QDialog::reject);
    connect(showChanges_, &QPushButton::clicked, this, &RecoveryDlg::ToggleChanges);

    QVBoxLayout *inner = AddDialogContent(this);
    inner->addWidget(text_);
    inner->addWidget(changes_, 1);
    inner->addStretch(0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(showChanges_);
    buttons->addStretch(1);
    buttons->addWidget(recover_);
    buttons->addWidget(notNow_);
    buttons->addWidget(discard_);
    inner->addLayout(buttons);
    titleBar_ = new TitleBar(this);
    titleBar_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    titleBar_->SetTitleText(0, tr("Tips"));
    // Closing from the title bar answers "Not Now", so the recovery is kept.
    connect(titleBar_->CloseButton(), &QAbstractButton::clicked, this, &QDialog::reject);
    recover_->setFocus();
}

QString RecoveryDlg::Summary(const RecoveryRecord &record)
{
    // An empty path reads "no project"; otherwise only the file name is shown, without its folder.
    const QString project =
        record.projectPath.isEmpty() ? tr("no project") : QFileInfo(record.projectPath).fileName();
    // %n picks the plural form from record.changes.
    return tr("%1, %2, %n change(s)", nullptr, record.changes)
        .arg(project, zq::SavedTimeText(record.written));
}

QString RecoveryDlg::Text() const
{
    return text_->text();
}

QString RecoveryDlg::ChangesText() const
{
    return changes_->toPlainText();
}

bool RecoveryDlg::ChangesShown() const
{
    // Uses isVisibleTo rather than isVisible, so the answer holds even before the dialog itself is
    // shown.
    return changes_->isVisibleTo(this);
}

void RecoveryDlg::ToggleChanges()
{
    // Uses the same test as ChangesShown; the height switches between kCollapsedHeight and
    // kExpandedHeight along with the list.
    const bool show = !changes_->isVisibleTo(this);
    changes_->setVisible(show);
    showChanges_->setText(show ? tr("Hide Changes") : tr("Show Changes"));
    setFixedSize(kWidth, show ? kExpandedHeight : kCollapsedHeight);
}
