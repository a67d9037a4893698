#pragma once

// "History…": the versions the project keeps, newest first, with when each
// was saved and how many values restoring it would change; what differs
// between the selected version and the state now; and the restore of one.
// A restore is one undo step and keeps the state it replaces as a version
// first, so neither the record nor the file's past is lost by it.

#include "ProjectHistory.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TitleBar;

namespace zq {
class EditPath;
}

class HistoryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // `refresh` redraws every page after the record changed.
    HistoryDlg(QWidget *parent, zq::EditPath &edits, const QString &projectPath,
               std::function<void()> refresh);

    const QVector<HistoryVersion> &Versions() const { return versions_; }
    QTableWidget *Table() const { return table_; }
    // The comparison shown for the selected version.
    QString ChangesText() const;
    QPushButton *RestoreButton() const { return restore_; }

    // Restores version `row` of the list; false (with the reason shown) when
    // it cannot be read or the state now cannot be kept as a version.
    bool Restore(int row);

private:
    void Fill();
    void ShowChanges();

    zq::EditPath &edits_;
    QString projectPath_;
    std::function<void()> refresh_;
    QVector<HistoryVersion> versions_;
    TitleBar *titleBar_ = nullptr;
    QLabel *caption_;
    QTableWidget *table_;
    QPlainTextEdit *changes_;
    QPushButton *restore_;
    QPushButton *close_;
};
