#pragma once

// Offered at start-up for each earlier session that ended without saving its
// changes: what the recovery holds (the project, when it was written, how many
// changes), its comparison with the project as saved on request, and the
// choice. "Not Now" keeps the recovery for the next start; "Discard" removes
// it.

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

    // exec()'s result for "Discard" (Accepted: "Recover", Rejected: "Not Now").
    static constexpr int kDiscarded = 2;

    // `diff`: from the project as saved to the recovered state; `position`
    // of `count` recoveries offered at this start.
    RecoveryDlg(QWidget *parent, const RecoveryRecord &record, const ProjectDiff &diff, int position = 1,
                int count = 1);

    QString Text() const;
    QString ChangesText() const;
    bool ChangesShown() const;
    QPushButton *RecoverButton() const { return recover_; }
    QPushButton *ShowChangesButton() const { return showChanges_; }
    QPushButton *NotNowButton() const { return notNow_; }
    QPushButton *DiscardButton() const { return discard_; }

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
    QPushButton *discard_;
};
