/*
 * Implements the processor tile: each setter writes both the zq::MachineTile record and its label,
 * and ApplyStyle turns the record's selected and shown-online flags into style states. A repeating
 * heartbeat timer counts windows without a sign of life. SetOnline restarts the window on every
 * report, while On_HeartBeatOnLine lets zq::PassTileWindow decide whether the tile drops off line.
 * Either change is passed upward only for the selected tile. Adopt takes over a record the page
 * kept without a widget and shortens the first window to what remained of it.
 */
#include "MachineCell.h"

#include "ui_MachineCell.h"

#include "PageBase.h"
#include "StyleLoader.h"

#include <QMouseEvent>

MachineCell::MachineCell(QWidget *parent) : QWidget(parent), ui(new Ui::MachineCell)
{
    zq::InitWidgetResources();
    ui->setupUi(this);
    // The look comes from the destination style sheet that the page holding
    // the tiles carries: one sheet parsed once, not once for every tile.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(kMaxWidth, kMaxHeight);
    ui->CheckBtn->setFixedSize(kCheckButtonSize, kCheckButtonSize);
    const QFont font = zq::UiFont(kLabelPointSize, kLabelWeight);
    for (QLabel *label : Labels())
        label->setFont(font);
    ApplyStyle();

    connect(ui->CheckBtn, &QPushButton::clicked, this, &MachineCell::OnClickedCheckBtn);
    connect(&heartbeat_, &QTimer::timeout, this, &MachineCell::On_HeartBeatOnLine);
    // A new tile starts with a full window; Adopt restarts the timer with the remainder taken over
    // from the page.
    heartbeat_.start(kHeartbeatMs);
}

MachineCell::~MachineCell()
{
    delete ui;
}

QList<QLabel *> MachineCell::Labels() const
{
    return {ui->NameLabel, ui->IpLabel, ui->EthIpLabel, ui->MacLabel};
}

void MachineCell::SetName(const QString &name)
{
    tile_.name = name;
    ui->NameLabel->setText(QStringLiteral("Name:%1").arg(name));
}

void MachineCell::SetIp(const QString &ip)
{
    tile_.ip = ip;
    ui->IpLabel->setText(QStringLiteral("IpAddr:%1").arg(ip));
}

void MachineCell::SetEthIp(const QString &ethIp)
{
    tile_.ethIp = ethIp;
    ui->EthIpLabel->setText(QStringLiteral("EthIpAddr:%1").arg(ethIp));
}

void MachineCell::SetMac(const QString &mac)
{
    tile_.mac = mac;
    ui->MacLabel->setText(QStringLiteral("MacAddr:%1").arg(mac));
}

void MachineCell::SetSelected(bool selected)
{
    tile_.selected = selected;
    ApplyStyle();
}

void MachineCell::SetOnline(bool online)
{
    // Any report, on or off line, restarts a full heartbeat window from now.
    heartbeat_.start(kHeartbeatMs);
    // When zq::SetTileOnline returns false, neither the style nor the signal follows.
    if (!zq::SetTileOnline(tile_, online))
        return;
    ApplyStyle();
    if (tile_.selected)
        emit sigMachineOnOffLine(online);
}

void MachineCell::Adopt(const zq::MachineTile &tile, int windowLeftMs)
{
    SetName(tile.name);
    SetIp(tile.ip);
    SetEthIp(tile.ethIp);
    SetMac(tile.mac);
    // The setters above fill the labels; the whole record is then copied so that the fields
    // without a setter (selected, on line, miss count) come over as well.
    tile_ = tile;
    ApplyStyle();
    // With 4500 ms of a 6000 ms window already gone, the first tick comes after 1500 ms, and
    // On_HeartBeatOnLine then sets the interval back to a full window.
    heartbeat_.start(windowLeftMs);
}

void MachineCell::ShowCheckButton(bool show)
{
    ui->CheckBtn->setVisible(show);
}

bool MachineCell::IsChecked() const
{
    return ui->CheckBtn->isChecked();
}

QPushButton *MachineCell::CheckButton() const
{
    return ui->CheckBtn;
}

void MachineCell::On_HeartBeatOnLine()
{
    // After the rest of a window taken over from the page, whole windows.
    if (heartbeat_.interval() != kHeartbeatMs)
        heartbeat_.setInterval(kHeartbeatMs);
    // Only a change reported by zq::PassTileWindow restyles the tile.
    if (!zq::PassTileWindow(tile_))
        return;
    ApplyStyle();
    if (tile_.selected)
        emit sigMachineOnOffLine(false);
}

void MachineCell::OnClickedCheckBtn(bool checked)
{
    emit sigMachineCheck(this, checked);
}

void MachineCell::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep the base behaviour; the left click is accepted so the parent page does
    // not also handle it.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The page may ask the operator and run a new search meanwhile, which
    // closes this tile: nothing of it is touched after the signal.
    emit sigClickMachineCell(this);
}

void MachineCell::ApplyStyle()
{
    // The destination sheet matches on these state properties; the frame and each label all carry
    // "selected".
    zq::SetStyleState(ui->TileFrame, "selected", tile_.selected);
    zq::SetStyleState(ui->TileFrame, "online", tile_.shownOnline);
    for (QLabel *label : Labels())
        zq::SetStyleState(label, "selected", tile_.selected);
}
