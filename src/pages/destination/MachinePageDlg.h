#pragma once

// One page of the destination browser: a row of tiles, one per processor that
// answered the latest search. Page 0 shows all destinations and is where the
// processor the application drives is chosen and read back; pages 1-4 add a
// check button to each tile for the destination groups. A page builds the
// widgets of its tiles once it has been shown, a slice at a time; until then
// it keeps them as records that follow the same rules.

#include "MachineTile.h"
#include "PageBase.h"
#include "RecordEvents.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

class MachineCell;
class ProgressWithTimeout;

namespace Ui {
class MachinePageDlg;
}

class MachinePageDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr char kModelName[] = "ZQ770";
    // Read-back progress: one step a second, so it gives up after 100 seconds.
    static constexpr int kInquirePeriodMs = 1000;
    static constexpr int kCellSpacing = 20;
    // Tile widgets built per turn of the event loop once the page was shown.
    static constexpr int kBuildSlice = 12;

    // Page `number` 0-4; its object name is the number as text, and page 0
    // is the all-destinations page.
    MachinePageDlg(zq::Core &core, zq::EditPath &edits, int number, QWidget *parent = nullptr);
    ~MachinePageDlg() override;

    int Number() const { return number_; }
    bool IsAllDestinations() const { return allDestinations_; }
    // The tiles whose widgets are built: the first ones of Tiles().
    const QList<MachineCell *> &Cells() const { return cells_; }
    int TileCount() const { return cells_.size() + pending_.size(); }
    // Builds the widget of every tile that has none yet.
    void BuildTiles();
    ProgressWithTimeout *InquireProgress() const { return inquireProgress_; }
    QWidget *Content() const;

    // Every tile of the page in its order, whether its widget is built or not.
    QVector<zq::MachineTile> Tiles() const;

    // Selects exactly the tiles whose address is `ip`.
    void SelectOnly(const QString &ip);
    // A heartbeat window of the tiles at `ip` passed without a sign of life.
    void HeartbeatWindowPassed(const QString &ip);

signals:
    void sigMachineOnOffLine(bool bOnLine);
    void sigConnectEthBoard(QString EthIp);
    void sigInquireMachineData(QString mIpaddr);
    void sigGroupCheckMachineIp(QString mIpaddr, bool bChecked);
    // The operator chose this processor (not the first one a search found).
    void SigMachineChosen(QString ip);

public slots:
    void On_MachineIpEvent(QString ip, BYTE *macAddr, QString EthIp);
    void On_sigClickMachineCell(MachineCell *cell);
    void On_sigMachineCheck(MachineCell *cell, bool bChecked);
    void On_sigMachineOnOffLine(bool bOnLine);
    void On_sigHpsEvent(QString ip);
    void On_SigSearchMachine();
    void updateProgressDialog();
    void On_SigUIRefreshRequstCmdEnd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A tile whose widget is not built yet, and when its heartbeat window began.
    struct PendingTile {
        zq::MachineTile tile;
        qint64 windowStartMs = 0;
    };

    void AddTile(const QString &ip, const QString &mac, const QString &ethIp, bool selected);
    MachineCell *BuildCell(const PendingTile &pending);
    void BuildSlice();
    void SetPendingOnline(PendingTile &pending, bool online);
    void ScheduleHeartbeat();
    void On_PendingHeartbeat();
    void MakeCurrent(const QString &ip, const QString &ethIp);
    void StartReadback();
    void ResizeContent();

    Ui::MachinePageDlg *ui;
    int number_;
    bool allDestinations_;
    QList<MachineCell *> cells_;
    QVector<PendingTile> pending_;
    bool shownOnce_ = false;
    QElapsedTimer clock_;
    QTimer pendingHeartbeat_;
    QTimer buildTimer_;
    ProgressWithTimeout *inquireProgress_;
};
