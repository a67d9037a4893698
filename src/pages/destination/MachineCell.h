#pragma once

// One processor on a page of the destination browser: its name and addresses,
// whether it is the processor the application drives (selected), whether it is
// heard from (on line, kept by heartbeats), and on the group pages a check
// button that puts it into the page's destination group.

#include "MachineTile.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Ui {
class MachineCell;
}

class MachineCell : public QWidget
{
    Q_OBJECT
public:
    // The sheet that styles the tiles, set on the widget that holds them.
    static constexpr char kStyleSheet[] = ":/res/qss/destination.qss";
    // A heartbeat window; the tile goes off line after more than
    // kMissedWindowsAllowed windows in a row without a sign of life.
    static constexpr int kHeartbeatMs = 6000;
    static constexpr int kMissedWindowsAllowed = zq::MachineTile::kMissedWindowsAllowed;
    static constexpr int kMinWidth = 220;
    static constexpr int kMinHeight = 124;
    static constexpr int kMaxWidth = 240;
    static constexpr int kMaxHeight = 135;
    static constexpr int kCheckButtonSize = 36;
    static constexpr int kLabelPointSize = 9;
    static constexpr int kLabelWeight = 80;

    explicit MachineCell(QWidget *parent = nullptr);
    ~MachineCell() override;

    void SetName(const QString &name);
    void SetIp(const QString &ip);
    void SetEthIp(const QString &ethIp);
    void SetMac(const QString &mac);
    void SetSelected(bool selected);
    void SetOnline(bool online);
    bool IsOnline() const { return tile_.online; }
    void ShowCheckButton(bool show);
    // Takes over a tile kept without a widget so far, whose current heartbeat
    // window ends in `windowLeftMs`.
    void Adopt(const zq::MachineTile &tile, int windowLeftMs);

    QString Name() const { return tile_.name; }
    QString Ip() const { return tile_.ip; }
    QString EthIp() const { return tile_.ethIp; }
    QString Mac() const { return tile_.mac; }
    bool IsSelected() const { return tile_.selected; }
    bool IsShownOnline() const { return tile_.shownOnline; }
    bool IsChecked() const;
    int MissCount() const { return tile_.missCount; }
    const zq::MachineTile &State() const { return tile_; }
    QPushButton *CheckButton() const;
    const QTimer &HeartbeatTimer() const { return heartbeat_; }

signals:
    void sigClickMachineCell(MachineCell *MCell);
    void sigMachineOnOffLine(bool bOnline);
    void sigMachineCheck(MachineCell *MCell, bool bChecked);

public slots:
    void On_HeartBeatOnLine();
    void OnClickedCheckBtn(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ApplyStyle();
    QList<QLabel *> Labels() const;

    Ui::MachineCell *ui;
    zq::MachineTile tile_;
    QTimer heartbeat_;
};
