/*
 * Shows a modal, frameless Ok/Cancel dialog with a question above a read-only, scrolling list of
 * DiffReport's lines for a project comparison. Confirm builds one on the stack and blocks in exec
 * until the operator answers. AddDialogContent gives this dialog, and any other dialog that calls
 * it, a zero-margin column holding one styled frame, whose inner layout receives the content.
 */
#include "ProjectDiffDlg.h"

#include "PageBase.h"
#include "StyleLoader.h"
#include "TitleBar.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout *AddDialogContent(QDialog *dialog)
{
    // The outer column has no margins or spacing, so the styled frame fills the dialog; its
    // stretch of 1 gives it all spare height.
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *content = new QFrame(dialog);
    content->setObjectName(QStringLiteral("diffContent"));
    column->addWidget(content, 1);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 12, 16, 16);
    return inner;
}

ProjectDiffDlg::ProjectDiffDlg(QWidget *parent, const QString &question, const ProjectDiff &diff)
    : QDialog(parent), titleBar_(nullptr), question_(new QLabel(question, this)),
      changes_(new QPlainTextEdit(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ProjectDiffDlg"));
    zq::SetUpFrameless(this);
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/system.qss"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);

    question_->setWordWrap(true);
    changes_->setReadOnly(true);
    // One comparison line per text line.
    changes_->setPlainText(DiffReport(diff).join(QLatin1Char('\n')));
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    for (QAbstractButton *b : buttons_->buttons())
        b->setMinimumSize(kButtonWidth, kButtonHeight);
    // Enter never confirms: only Cancel takes it, wherever the focus is.
    buttons_->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons_->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QVBoxLayout *inner = AddDialogContent(this);
    inner->addWidget(question_);
    inner->addWidget(changes_, 1);
    inner->addWidget(buttons_);
    // The bar puts itself at the top of the dialog.
    titleBar_ = new TitleBar(this);
    titleBar_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    titleBar_->SetTitleText(0, tr("Tips"));
    // Closing from the title bar rejects, the same answer as Cancel.
    connect(titleBar_->CloseButton(), &QAbstractButton::clicked, this, &QDialog::reject);
    buttons_->button(QDialogButtonBox::Cancel)->setFocus();
}

QString ProjectDiffDlg::Text() const
{
    return question_->text() + QStringLiteral("\n\n") + changes_->toPlainText();
}

QAbstractButton *ProjectDiffDlg::Button(QMessageBox::StandardButton button) const
{
    // The two Qt enums share their values, so a QMessageBox button maps to the same
    // QDialogButtonBox button. A button not in the box gives null.
    return buttons_->button(QDialogButtonBox::StandardButton(int(button)));
}

bool ProjectDiffDlg::Confirm(QWidget *parent, const QString &question, const ProjectDiff &diff)
{
    ProjectDiffDlg dialog(parent, question, diff);
    // Ok gives true; Cancel, the close button or Escape give false.
    return dialog.exec() == QDialog::Accepted;
}
