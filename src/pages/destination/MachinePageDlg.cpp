#include "MachinePageDlg.h"

#include "ui_MachinePageDlg.h"

#include "CommandCatalogue.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "MachineCell.h"
#include "ProgressWithTimeout.h"
#include "StyleLoader.h"

#include <QPainter>
#include <QPointer>

namespace {

const QColor kPageColor(16, 16, 16);

QString MacText(const BYTE *mac)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

} // namespace

MachinePageDlg::MachinePageDlg(zq::Core &core, zq::EditPath &edits, int number, QWidget *parent)
    : PageBase(core, edits, parent), ui(new Ui::MachinePageDlg), number_(number),
      allDestinations_(number == 0)
{
    ui->setupUi(this);
    setObjectName(QString::number(number));
    zq::LoadWidgetStyle(this, QString::fromLatin1(MachineCell::kStyleSheet));
    ui->horizontalLayout->setSpacing(kCellSpacing);
    inquireProgress_ = new ProgressWithTimeout(this);
}

MachinePageDlg::~MachinePageDlg()
{
    delete ui;
}

QWidget *MachinePageDlg::Content() const
{
    return ui->scrollAreaWidgetContents;
}

void MachinePageDlg::On_MachineIpEvent(QString ip, BYTE *macAddr, QString EthIp)
{
    // The end of a listing pass comes with an empty address.
    if (ip.isEmpty() || !macAddr)
        return;
    qDebug("IPAddr:%s,MACAddr:%2X-%2X-%2X-%2X-%2X-%2X,EthIP:%s", qPrintable(ip), macAddr[0], macAddr[1],
           macAddr[2], macAddr[3], macAddr[4], macAddr[5], qPrintable(EthIp));
    const QString mac = MacText(macAddr);

    if (cells_.isEmpty()) {
        AddCell(ip, mac, EthIp, true);
    } else {
        bool known = false;
        const QList<MachineCell *> cells = cells_;
        for (MachineCell *cell : cells) {
            if (cell->Mac() != mac)
                continue;
            known = true;
            const QString oldIp = cell->Ip();
            cell->SetOnline(true);
            cell->SetIp(ip);
            cell->SetEthIp(EthIp);
            // A checked processor that moved must be reached at its new
            // address by the group take.
            if (oldIp != ip && cell->IsChecked()) {
                emit sigGroupCheckMachineIp(oldIp, false);
                emit sigGroupCheckMachineIp(ip, true);
            }
        }
        if (!known)
            AddCell(ip, mac, EthIp, false);
    }

    if (cells_.size() == 1 && allDestinations_)
        MakeCurrent(ip, EthIp);
    ResizeContent();
}

MachineCell *MachinePageDlg::AddCell(const QString &ip, const QString &mac, const QString &ethIp,
                                     bool selected)
{
    auto *cell = new MachineCell(ui->scrollAreaWidgetContents);
    cell->SetSelected(selected);
    cell->ShowCheckButton(!allDestinations_);
    connect(cell, &MachineCell::sigClickMachineCell, this, &MachinePageDlg::On_sigClickMachineCell);
    connect(cell, &MachineCell::sigMachineOnOffLine, this, &MachinePageDlg::On_sigMachineOnOffLine);
    connect(cell, &MachineCell::sigMachineCheck, this, &MachinePageDlg::On_sigMachineCheck);
    const int before = cells_.size();
    ui->horizontalLayout->addWidget(cell);
    cells_.append(cell);
    cell->SetIp(ip);
    cell->SetEthIp(ethIp);
    cell->SetOnline(true);
    cell->SetMac(mac);
    cell->SetName(QString::asprintf("%s-%d", kModelName, before + 1));
    return cell;
}

void MachinePageDlg::MakeCurrent(const QString &ip, const QString &ethIp)
{
    emit sigInquireMachineData(ip);
    if (!Handler().AttachMachine(ip))
        qDebug("Cannot bind the unicast link for %s", qPrintable(ip));
    if (!ethIp.isEmpty())
        emit sigConnectEthBoard(ethIp);
    GetCore().Send(SEND_INQUIRECMD, nullptr, nullptr, ip);
    GetCore().Send(SEND_TIMESYNCCMD, nullptr, nullptr, ip);
    StartReadback();
}

void MachinePageDlg::On_sigClickMachineCell(MachineCell *cell)
{
    if (!cell)
        return;
    QPointer<MachineCell> clicked(cell);
    const QString ip = cell->Ip();
    const int answer = CustomMsgBox::Ask(this, tr("Tips"), tr("Inquire The Machine Data?"),
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // A search that ran while the box was open took the tile away with the
    // processor list: there is nothing left to choose.
    if (answer != QMessageBox::Ok || !clicked || !cells_.contains(clicked.data()))
        return;

    emit sigInquireMachineData(ip);
    if (!Handler().AttachMachine(ip))
        qDebug("Cannot bind the unicast link for %s", qPrintable(ip));
    GetCore().Send(SEND_HOSTIPCMD, nullptr, nullptr, ip);
    GetCore().Send(SEND_INQUIRECMD, nullptr, nullptr, ip);
    StartReadback();
    SelectOnly(ip);
}

void MachinePageDlg::SelectOnly(const QString &ip)
{
    for (MachineCell *cell : qAsConst(cells_))
        cell->SetSelected(cell->Ip() == ip);
}

QVector<zq::MachineTile> MachinePageDlg::Tiles() const
{
    QVector<zq::MachineTile> tiles;
    tiles.reserve(cells_.size());
    for (const MachineCell *cell : cells_)
        tiles.append(cell->State());
    return tiles;
}

void MachinePageDlg::HeartbeatWindowPassed(const QString &ip)
{
    const QList<MachineCell *> cells = cells_;
    for (MachineCell *cell : cells) {
        if (cell->Ip() == ip)
            cell->On_HeartBeatOnLine();
    }
}

void MachinePageDlg::On_sigMachineCheck(MachineCell *cell, bool bChecked)
{
    if (cell)
        emit sigGroupCheckMachineIp(cell->Ip(), bChecked);
}

void MachinePageDlg::On_sigMachineOnOffLine(bool bOnLine)
{
    emit sigMachineOnOffLine(bOnLine);
}

void MachinePageDlg::On_sigHpsEvent(QString ip)
{
    const QList<MachineCell *> cells = cells_;
    for (MachineCell *cell : cells) {
        if (cell->Ip() != ip)
            continue;
        // The chosen processor is back after a silence: its state may have
        // changed meanwhile, so it is read again.
        if (cell->IsSelected() && !cell->IsShownOnline() && allDestinations_) {
            if (!cell->EthIp().isEmpty())
                emit sigConnectEthBoard(cell->EthIp());
            GetCore().Send(SEND_INQUIRECMD, nullptr, nullptr, ip);
            StartReadback();
        }
        cell->SetOnline(true);
    }
}

void MachinePageDlg::On_SigSearchMachine()
{
    const QList<MachineCell *> cells = cells_;
    cells_.clear();
    for (MachineCell *cell : cells)
        cell->close();
    ResizeContent();
}

void MachinePageDlg::StartReadback()
{
    inquireProgress_->SetTimeoutMessage(tr("Inquire Machine Data Timeout."));
    inquireProgress_->start(tr("Inquire Machine Data."), true, kInquirePeriodMs);
}

void MachinePageDlg::updateProgressDialog()
{
    inquireProgress_->updateProgressDialog();
}

void MachinePageDlg::On_SigUIRefreshRequstCmdEnd()
{
    inquireProgress_->Finish();
}

void MachinePageDlg::ResizeContent()
{
    // Room for every tile at its full width with the gaps between them, so
    // that none is squeezed below its minimum.
    const QMargins m = ui->horizontalLayout->contentsMargins();
    const int n = cells_.size();
    const int width = n == 0 ? 0 : m.left() + m.right() + n * MachineCell::kMaxWidth + (n - 1) * kCellSpacing;
    ui->scrollAreaWidgetContents->setGeometry(0, 0, width, height() / 2);
}

void MachinePageDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), kPageColor);
}

void MachinePageDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->scrollArea->setGeometry(rect());
    ResizeContent();
}
