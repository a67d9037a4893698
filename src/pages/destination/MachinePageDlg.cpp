/*
 * Runs one page of processor tiles. Each announcement is matched to a tile by its MAC text: a
 * known processor is marked on line at its new addresses, and an unknown one is appended. Until
 * the page is first shown, tiles are PendingTile records that share one heartbeat timer, driven by
 * clock_. After that, BuildSlice turns them into MachineCell widgets a slice at a time, so Tiles()
 * always lists built tiles first, then pending ones. Choosing a processor binds the unicast link,
 * sends inquiries and runs the read-back progress until On_SigUIRefreshRequstCmdEnd.
 */
#include "MachinePageDlg.h"

#include "ui_MachinePageDlg.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "MachineCell.h"
#include "ProgressWithTimeout.h"
#include "SendsLink.h"
#include "StyleLoader.h"
#include "TypedSends.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

const QColor kPageColor(16, 16, 16);

QString MacText(const BYTE *mac)
{
    // Six bytes as upper-case hex pairs joined by dashes. This text is what identifies a tile from
    // one announcement to the next.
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
    ui->tileRowLayout->setSpacing(kCellSpacing);
    inquireProgress_ = new ProgressWithTimeout(this);

    // clock_ is the time line that the heartbeat windows of pending tiles are measured on.
    clock_.start();
    pendingHeartbeat_.setSingleShot(true);
    connect(&pendingHeartbeat_, &QTimer::timeout, this, &MachinePageDlg::On_PendingHeartbeat);
    // With a zero interval, the timer fires each time the event loop comes round, and each firing
    // builds one slice.
    buildTimer_.setInterval(0);
    connect(&buildTimer_, &QTimer::timeout, this, &MachinePageDlg::BuildSlice);
}

MachinePageDlg::~MachinePageDlg()
{
    delete ui;
}

QWidget *MachinePageDlg::Content() const
{
    return ui->TileRow;
}

void MachinePageDlg::On_MachineIpEvent(QString ip, BYTE *macAddr, QString EthIp)
{
    // The end of a listing pass comes with an empty address.
    if (ip.isEmpty() || !macAddr)
        return;
    qDebug("IPAddr:%s,MACAddr:%2X-%2X-%2X-%2X-%2X-%2X,EthIP:%s", qPrintable(ip), macAddr[0], macAddr[1],
           macAddr[2], macAddr[3], macAddr[4], macAddr[5], qPrintable(EthIp));
    const QString mac = MacText(macAddr);

    // The first processor heard of becomes the selected tile.
    if (TileCount() == 0) {
        AddTile(ip, mac, EthIp, true);
    } else {
        bool known = false;
        // The loop runs over a copy, so a slot reached through the signals below that changes
        // cells_ does not disturb it.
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
                // The group gets the old address unchecked and the new one checked.
                emit sigGroupCheckMachineIp(oldIp, false);
                emit sigGroupCheckMachineIp(ip, true);
            }
        }
        // A tile without its widget has no check button to be on.
        for (PendingTile &pending : pending_) {
            if (pending.tile.mac != mac)
                continue;
            known = true;
            SetPendingOnline(pending, true);
            pending.tile.ip = ip;
            pending.tile.ethIp = EthIp;
        }
        if (!known)
            AddTile(ip, mac, EthIp, false);
    }

    // While page 0 holds exactly one tile, every announcement makes that processor current.
    if (TileCount() == 1 && allDestinations_)
        MakeCurrent(ip, EthIp);
    ResizeContent();
}

void MachinePageDlg::AddTile(const QString &ip, const QString &mac, const QString &ethIp, bool selected)
{
    PendingTile pending;
    // Names count tiles, not positions: a page holding two tiles names the next one "ZQ770-3".
    pending.tile.name = QString::asprintf("%s-%d", kModelName, TileCount() + 1);
    pending.tile.ip = ip;
    pending.tile.ethIp = ethIp;
    pending.tile.mac = mac;
    pending.tile.selected = selected;
    // A page on screen shows a new tile at once, unless older ones still
    // wait for their widgets: the row keeps its order.
    if (shownOnce_ && pending_.isEmpty()) {
        MachineCell *cell = BuildCell(pending);
        // Building gives a full first window, since the pending record's window start was never
        // set.
        cell->SetOnline(true);
        return;
    }
    pending_.append(pending);
    // Marking the pending tile on line stamps its window start and arms the shared timer.
    SetPendingOnline(pending_.last(), true);
}

MachineCell *MachinePageDlg::BuildCell(const PendingTile &pending)
{
    auto *cell = new MachineCell(ui->TileRow);
    cell->ShowCheckButton(!allDestinations_);
    connect(cell, &MachineCell::sigClickMachineCell, this, &MachinePageDlg::On_sigClickMachineCell);
    connect(cell, &MachineCell::sigMachineOnOffLine, this, &MachinePageDlg::On_sigMachineOnOffLine);
    connect(cell, &MachineCell::sigMachineCheck, this, &MachinePageDlg::On_sigMachineCheck);
    const int elapsed = int(clock_.elapsed() - pending.windowStartMs);
    // The remainder of the current window: 7500 ms since its start gives 7500 % 6000 = 1500, so
    // 4500 ms are left.
    cell->Adopt(pending.tile, std::max(0, MachineCell::kHeartbeatMs - elapsed % MachineCell::kHeartbeatMs));
    ui->tileRowLayout->addWidget(cell);
    cells_.append(cell);
    // A child added to a visible parent stays hidden until it is shown.
    if (isVisible())
        cell->show();
    return cell;
}

void MachinePageDlg::BuildTiles()
{
    while (!pending_.isEmpty())
        BuildSlice();
}

void MachinePageDlg::BuildSlice()
{
    // Thirty pending tiles are built as 12, 12 and 6 over three turns.
    const int n = std::min(int(pending_.size()), int(kBuildSlice));
    for (int i = 0; i < n; ++i)
        BuildCell(pending_.at(i));
    // Built entries are removed only afterwards, because BuildCell reads them by reference from
    // pending_.
    pending_.remove(0, n);
    if (pending_.isEmpty()) {
        buildTimer_.stop();
        pendingHeartbeat_.stop();
    }
}

void MachinePageDlg::showEvent(QShowEvent *event)
{
    PageBase::showEvent(event);
    // Later shows find the tiles already built or being built.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The first slice fills the view before it is painted; the rest follow
    // between other work.
    BuildSlice();
    if (!pending_.isEmpty())
        buildTimer_.start();
}

void MachinePageDlg::SetPendingOnline(PendingTile &pending, bool online)
{
    pending.windowStartMs = clock_.elapsed();
    // A running timer already aims at an earlier window end: this window starts now, so it ends
    // last.
    if (!pendingHeartbeat_.isActive())
        ScheduleHeartbeat();
    // The signal reaches the main window only for the selected tile, and only when
    // zq::SetTileOnline reports a change.
    if (zq::SetTileOnline(pending.tile, online) && pending.tile.selected)
        emit sigMachineOnOffLine(online);
}

void MachinePageDlg::ScheduleHeartbeat()
{
    if (pending_.isEmpty())
        return;
    // One timer for all the tiles without widgets, set to the end of the
    // earliest heartbeat window.
    qint64 earliest = pending_.first().windowStartMs;
    for (const PendingTile &pending : qAsConst(pending_))
        earliest = std::min(earliest, pending.windowStartMs);
    // With the earliest start at 1000 ms and now at 5000 ms, the timer fires in 2000 ms; a window
    // already over fires at once.
    const qint64 due = earliest + MachineCell::kHeartbeatMs - clock_.elapsed();
    pendingHeartbeat_.start(int(std::max<qint64>(0, due)));
}

void MachinePageDlg::On_PendingHeartbeat()
{
    const qint64 now = clock_.elapsed();
    for (PendingTile &pending : pending_) {
        // Windows still running are left to a later firing.
        if (now - pending.windowStartMs < MachineCell::kHeartbeatMs)
            continue;
        // The window passes as a tile's periodic timer would: the next one
        // begins where this one ended.
        pending.windowStartMs += MachineCell::kHeartbeatMs;
        if (zq::PassTileWindow(pending.tile) && pending.tile.selected)
            emit sigMachineOnOffLine(false);
    }
    // Rearms the timer for the next earliest end; with no pending tiles left, it stays stopped.
    ScheduleHeartbeat();
}

void MachinePageDlg::MakeCurrent(const QString &ip, const QString &ethIp)
{
    // A failed bind is only logged; the inquiry and time sync are still sent and the read-back
    // progress still starts.
    emit sigInquireMachineData(ip);
    if (!GetCore().AttachMachine(ip))
        qDebug("Cannot bind the unicast link for %s", qPrintable(ip));
    if (!ethIp.isEmpty())
        emit sigConnectEthBoard(ethIp);
    zq::SendInquire(GetCore(), ip);
    zq::SendTimeSync(GetCore(), ip);
    StartReadback();
}

void MachinePageDlg::On_sigClickMachineCell(MachineCell *cell)
{
    if (!cell)
        return;
    // The modal box runs an event loop, so the tile may be deleted before it returns; the QPointer
    // tells.
    QPointer<MachineCell> clicked(cell);
    // The address is read while the tile is known to exist.
    const QString ip = cell->Ip();
    const int answer = CustomMsgBox::Ask(this, tr("Tips"), tr("Inquire The Machine Data?"),
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // A search that ran while the box was open took the tile away with the
    // processor list: there is nothing left to choose.
    if (answer != QMessageBox::Ok || !clicked || !cells_.contains(clicked.data()))
        return;

    emit sigInquireMachineData(ip);
    if (!GetCore().AttachMachine(ip))
        qDebug("Cannot bind the unicast link for %s", qPrintable(ip));
    zq::SendHostIp(GetCore(), ip);
    zq::SendInquire(GetCore(), ip);
    StartReadback();
    // Every tile with that address is selected, and each other tile is cleared.
    SelectOnly(ip);
    emit SigMachineChosen(ip);
}

void MachinePageDlg::SelectOnly(const QString &ip)
{
    for (MachineCell *cell : qAsConst(cells_))
        cell->SetSelected(cell->Ip() == ip);
    for (PendingTile &pending : pending_)
        pending.tile.selected = pending.tile.ip == ip;
}

QVector<zq::MachineTile> MachinePageDlg::Tiles() const
{
    QVector<zq::MachineTile> tiles;
    tiles.reserve(TileCount());
    // Built tiles come first, then pending ones, matching their order in the row.
    for (const MachineCell *cell : cells_)
        tiles.append(cell->State());
    for (const PendingTile &pending : pending_)
        tiles.append(pending.tile);
    return tiles;
}

void MachinePageDlg::HeartbeatWindowPassed(const QString &ip)
{
    const QList<MachineCell *> cells = cells_;
    for (MachineCell *cell : cells) {
        if (cell->Ip() == ip)
            cell->On_HeartBeatOnLine();
    }
    for (PendingTile &pending : pending_) {
        // Pending tiles pass a window in the same way as a widget's timer.
        if (pending.tile.ip == ip && zq::PassTileWindow(pending.tile) && pending.tile.selected)
            emit sigMachineOnOffLine(false);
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
            zq::SendInquire(GetCore(), ip);
            StartReadback();
        }
        // The state is set after the check above, since the check needs the state from before the
        // return.
        cell->SetOnline(true);
    }
    for (int i = 0; i < pending_.size(); ++i) {
        if (pending_[i].tile.ip != ip)
            continue;
        const zq::MachineTile &tile = pending_[i].tile;
        if (tile.selected && !tile.shownOnline && allDestinations_) {
            if (!tile.ethIp.isEmpty())
                emit sigConnectEthBoard(tile.ethIp);
            zq::SendInquire(GetCore(), ip);
            StartReadback();
        }
        SetPendingOnline(pending_[i], true);
    }
}

void MachinePageDlg::On_SigSearchMachine()
{
    // A new search empties the page; closing a tile deletes it, and cells_ is cleared first so
    // nothing refers to a closed tile.
    pending_.clear();
    buildTimer_.stop();
    pendingHeartbeat_.stop();
    const QList<MachineCell *> cells = cells_;
    cells_.clear();
    for (MachineCell *cell : cells)
        cell->close();
    ResizeContent();
}

void MachinePageDlg::StartReadback()
{
    inquireProgress_->SetTimeoutMessage(tr("Inquire Machine Data Timeout."));
    // kInquirePeriodMs is passed as the step period of the read-back progress.
    inquireProgress_->start(tr("Inquire Machine Data."), true, kInquirePeriodMs);
}

void MachinePageDlg::updateProgressDialog()
{
    inquireProgress_->updateProgressDialog();
}

void MachinePageDlg::On_SigUIRefreshRequstCmdEnd()
{
    // The end of the refresh command closes the read-back progress.
    inquireProgress_->Finish();
}

void MachinePageDlg::ResizeContent()
{
    // Room for every tile at its full width with the gaps between them, so
    // that none is squeezed below its minimum.
    const QMargins m = ui->tileRowLayout->contentsMargins();
    const int n = TileCount();
    // With margins of 10 and 10 and three tiles, the width is 20 + 3 × 240 + 2 × 20 = 780.
    const int width = n == 0 ? 0 : m.left() + m.right() + n * MachineCell::kMaxWidth + (n - 1) * kCellSpacing;
    // The row takes the upper half of the page's height.
    ui->TileRow->setGeometry(0, 0, width, height() / 2);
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
    // The scroll area fills the whole page, and the row is then sized again inside it.
    ui->TileScrollArea->setGeometry(rect());
    ResizeContent();
}
