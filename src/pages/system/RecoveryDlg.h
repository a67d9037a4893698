#pragma once

// Offered at start-up when an earlier session ended without saving its
// changes: what the recovery holds (the project, when it was written, how many
// changes), its comparison with the project as saved on request, and the
// choice. "Not Now" keeps the recovery until the next save.

#include "ProjectDiff.h"
#include "ProjectKeeper.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TitleBar;

class RecoveryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kCollapsedHeight = 220;
    static constexpr int kExpandedHeight = 460;

    // `diff`: from the project as saved to the recovered state.
    RecoveryDlg(QWidget *parent, const RecoveryRecord &record, const ProjectDiff &diff);

    QString Text() const;
    QString ChangesText() const;
    bool ChangesShown() const;
    QPushButton *RecoverButton() const { return recover_; }
    QPushButton *ShowChangesButton() const { return showChanges_; }
    QPushButton *NotNowButton() const { return notNow_; }

    // The summary line: "show.OPrj, 14/12/2026 05:18, 4 changes".
    static QString Summary(const RecoveryRecord &record);

private:
    void ToggleChanges();

    TitleBar *titleBar_ = nullptr;
    QLabel *text_;
    QPlainTextEdit *changes_;
    QPushButton *recover_;
    QPushButton *showChanges_;
    QPushButton *notNow_;
};
