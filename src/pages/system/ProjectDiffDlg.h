#pragma once

// The question asked before a project replaces what the processor or the
// record holds: what would change, area by area, with Ok and Cancel. The list
// can be long, so it scrolls instead of growing the box.

#include "ProjectDiff.h"

#include <QDialog>
#include <QMessageBox>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
class TitleBar;

// The body of this family's framed dialogs: a column filled by the content
// frame ("diffContent" in system.qss), whose layout is returned for the
// dialog's own widgets. The title bar puts itself above it.
QVBoxLayout *AddDialogContent(QDialog *dialog);

class ProjectDiffDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 420;
    static constexpr int kButtonWidth = 84;
    static constexpr int kButtonHeight = 30;

    ProjectDiffDlg(QWidget *parent, const QString &question, const ProjectDiff &diff);

    // The question, a blank line, then the comparison's lines.
    QString Text() const;
    QAbstractButton *Button(QMessageBox::StandardButton button) const;

    // Asks and waits; true on Ok.
    static bool Confirm(QWidget *parent, const QString &question, const ProjectDiff &diff);

private:
    TitleBar *titleBar_;
    QLabel *question_;
    QPlainTextEdit *changes_;
    QDialogButtonBox *buttons_;
};
