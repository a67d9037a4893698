#pragma once

// The video board's upgrade as the operator sees it: the system page's
// Upgrade button hands the chosen archive here; a worker thread writes it to
// the board while a progress dialog of the upgrade's own shows the bytes
// written, and the result comes in a message box no earlier than ten seconds
// after the start, so that the advice to restart never comes before the
// board had time to take the firmware. A second click while an upgrade runs
// says so, and leaving the application breaks a running upgrade off without
// waiting for the board.

#include "CustomMsgBox.h"
#include "UpgradeWorker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class MiscDlg;
class QWidget;

namespace zq {

class EthBoardUpgrade : public QObject
{
    Q_OBJECT
public:
    static constexpr int kResultDelayMs = 10000; // from the start to the result at the earliest
    static constexpr int kProgressPeriodMs = 200;

    // The dialogs are window-modal over owner's window.
    EthBoardUpgrade(std::unique_ptr<UpgradeLink> link, QWidget *owner,
                    int writeDeadlineMs = kUpgradeWriteDeadlineMs);
    // Breaks a running attempt off; returns once its thread has ended.
    ~EthBoardUpgrade() override;

    // The system page's Upgrade button: says so while an upgrade runs (before
    // any file dialog), else upgrades the board at boardAddress() with the
    // archive chosen.
    void Attach(MiscDlg *page, std::function<QString()> boardAddress);

    // Starts an upgrade. While one runs, says so and returns false.
    bool Start(const QString &path, const QString &boardAddress);
    // From the start until the result is shown.
    bool IsRunning() const { return running_; }
    // Breaks the running attempt off (leaving the application); at once.
    void Abort();

    QProgressDialog *Dialog() const { return dialog_; }
    QString ProgressText() const;
    // The last box shown (the result, or that an upgrade runs) while it is open.
    CustomMsgBox *MessageBox() const { return box_; }
    UpgradeWorker &Worker() { return *worker_; }

signals:
    void SigResultShown(bool succeeded, const QString &message);

private:
    void Tick();
    void OnFinished(bool succeeded, const QString &message);
    void ShowResult();
    void SayRunning();

    QWidget *owner_;
    std::unique_ptr<UpgradeWorker> worker_;
    QPointer<QProgressDialog> dialog_;
    QPointer<CustomMsgBox> box_;
    QTimer ticks_;
    QTimer resultTimer_;
    QElapsedTimer sinceStart_;
    bool running_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
    QString message_;
};

} // namespace zq
