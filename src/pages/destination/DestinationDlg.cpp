#include "DestinationDlg.h"

#include "ui_DestinationDlg.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "DestinationGroups.h"
#include "Ipv4Text.h"
#include "MachineData.h"
#include "MachinePageDlg.h"
#include "MiddleHandler.h"
#include "PageStyle.h"
#include "ProgressWithTimeout.h"
#include "SendsLink.h"

DestinationDlg::DestinationDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent), ui(new Ui::DestinationDlg)
{
    ui->setupUi(this);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &DestinationDlg::on_pushButton_clicked);
    zq::SetUpFrameless(this);

    hooks_.localAddresses = [] { return zq::Core::LocalAddresses(); };
    hooks_.bindBroadcast = [&core](const QString &address) { return core.BindBroadcast(address); };
    hooks_.sendDiscovery = [&core](quint8 *octets) { zq::SendDiscovery(core, octets); };

    zq::RecordEvents *events = &core.Events();
    connect(events, &zq::RecordEvents::ProcessorFound, this, &DestinationDlg::On_MachineIpEvent);
    connect(events, &zq::RecordEvents::SubnetFull, this, &DestinationDlg::On_SigSubnetFull);
    // Asked once the datagram that raised it has been handled, not inside it.
    connect(events, &zq::RecordEvents::AddressConflict, this, &DestinationDlg::On_AddressConflict,
            Qt::QueuedConnection);
    for (int i = 0; i < kPageCount; ++i) {
        auto *page = new MachinePageDlg(core, edits, i, zq::TabPageParent(ui->tabWidget));
        pages_.append(page);
        ui->tabWidget->addTab(page, QString());
        connect(events, &zq::RecordEvents::ProcessorAnnounced, page, &MachinePageDlg::On_sigHpsEvent);
        connect(events, &zq::RecordEvents::ReadBackEnded, page, &MachinePageDlg::On_SigUIRefreshRequstCmdEnd);
        connect(this, &DestinationDlg::SigSearchMachine, page, &MachinePageDlg::On_SigSearchMachine);
        connect(page, &MachinePageDlg::sigMachineOnOffLine, this, &DestinationDlg::On_sigMachineOnOffLine);
        connect(page, &MachinePageDlg::sigInquireMachineData, this,
                &DestinationDlg::On_sigInquireMachineData);
        connect(page, &MachinePageDlg::SigMachineChosen, this, &DestinationDlg::SigMachineChosen);
        connect(page, &MachinePageDlg::sigGroupCheckMachineIp, this,
                &DestinationDlg::On_sigGroupCheckMachineIp);
        connect(page, &MachinePageDlg::sigConnectEthBoard, this, &DestinationDlg::On_sigConnectEthBoard);
        // The group pages open once a search has found more than one processor.
        ui->tabWidget->setTabEnabled(i, i == 0);
    }
    // The all-destinations page hears of an answer last: when it makes a
    // processor current, the other pages select its tiles by address, so they
    // must already know the address the processor answered from.
    for (int i = kPageCount - 1; i >= 0; --i)
        connect(events, &zq::RecordEvents::ProcessorFound, pages_[i], &MachinePageDlg::On_MachineIpEvent);
    RetranslatePages();
    ui->tabWidget->setCurrentIndex(0);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &DestinationDlg::On_tabWidgetChanged);
    On_tabWidgetChanged(ui->tabWidget->currentIndex());

    searchProgress_ = new ProgressWithTimeout(this);
    // The search ends quietly when no processor answers.
    searchProgress_->SetTimeoutBoxEnabled(false);

    searchTimer_.setInterval(kSearchPeriodMs);
    connect(&searchTimer_, &QTimer::timeout, this, &DestinationDlg::On_SearchTimeOut);
    inquireTimer_.setSingleShot(true);
    inquireTimer_.setInterval(kDiscoveryDelayMs);
    connect(&inquireTimer_, &QTimer::timeout, this, &DestinationDlg::On_InquireTimer);
}

DestinationDlg::~DestinationDlg()
{
    delete ui;
}

MachinePageDlg *DestinationDlg::Page(int index) const
{
    return pages_.value(index);
}

void DestinationDlg::RetranslatePages()
{
    ui->tabWidget->setTabText(0, tr("All Destinations"));
    for (int i = 1; i < kPageCount; ++i)
        ui->tabWidget->setTabText(i, tr("MACHINEPAGE-%1").arg(i));
}

void DestinationDlg::Retranslate()
{
    ui->retranslateUi(this);
    RetranslatePages();
}

void DestinationDlg::on_pushButton_clicked()
{
    StartSearch();
}

void DestinationDlg::StartSearch()
{
    searchTimer_.stop();
    inquireTimer_.stop();
    index_ = -1;
    addresses_ = hooks_.localAddresses ? hooks_.localAddresses() : QStringList();
    if (addresses_.isEmpty()) {
        qDebug("No local IPv4 address to search from");
        return;
    }
    SearchOn(0);
}

void DestinationDlg::SearchOn(int index)
{
    index_ = index;
    const QString address = addresses_.at(index);
    qDebug("Search machines from %s", qPrintable(address));
    if (!hooks_.bindBroadcast || !hooks_.bindBroadcast(address))
        qDebug("Cannot bind the broadcast link to %s", qPrintable(address));
    emit SigSearchMachine();
    // The tiles whose check buttons made the groups are gone.
    GetCore().Groups().ClearGroups();
    inquireTimer_.start();
    searchTimer_.start();
    searchProgress_->start(tr("Search Machine..."), true, kSearchProgressPeriodMs);
}

void DestinationDlg::On_InquireTimer()
{
    if (index_ < 0 || index_ >= addresses_.size())
        return;
    const QString address = addresses_.at(index_);
    quint8 octets[4];
    if (!zq::Ipv4Octets(address, octets)) {
        qDebug("Cannot search from %s: no IPv4 address", qPrintable(address));
        return;
    }
    if (hooks_.sendDiscovery)
        hooks_.sendDiscovery(octets);
    GetCore().Context().SetDiscoveryLocalAddress(address);
}

void DestinationDlg::On_SearchTimeOut()
{
    if (index_ + 1 >= addresses_.size()) {
        searchTimer_.stop();
        searchProgress_->Finish();
        return;
    }
    SearchOn(index_ + 1);
}

void DestinationDlg::updateProgressDialog()
{
    searchProgress_->updateProgressDialog();
}

int DestinationDlg::ProcessorCount() const
{
    // Video boards have entries of their own; the groups are for processors.
    const zq::Core &core = GetCore();
    int count = 0;
    for (int i = 0; i < core.MachineCount(); ++i)
        count += core.MachineAt(i)->IsEthBoard ? 0 : 1;
    return count;
}

void DestinationDlg::On_MachineIpEvent(QString ip, BYTE *macAddr, QString EthIp)
{
    Q_UNUSED(macAddr);
    Q_UNUSED(EthIp);
    if (ip.isEmpty())
        return;
    searchTimer_.stop();
    searchProgress_->Finish();
    const bool several = ProcessorCount() > 1;
    for (int i = 1; i < kPageCount; ++i)
        ui->tabWidget->setTabEnabled(i, several);
}

void DestinationDlg::On_sigMachineOnOffLine(bool bOnLine)
{
    emit sigMachineOnOffLine(bOnLine);
}

void DestinationDlg::On_sigInquireMachineData(QString mIpaddr)
{
    emit sigInquireMachineData();
    QWidget *shown = ui->tabWidget->currentWidget();
    for (MachinePageDlg *page : qAsConst(pages_)) {
        if (page != shown)
            page->SelectOnly(mIpaddr);
    }
}

void DestinationDlg::On_sigGroupCheckMachineIp(QString mIpAddr, bool bChecked)
{
    auto *page = qobject_cast<MachinePageDlg *>(sender());
    if (!page)
        return;
    quint8 octets[4];
    if (!zq::Ipv4Octets(mIpAddr, octets)) {
        qDebug("Group %d: %s is no IPv4 address", page->Number(), qPrintable(mIpAddr));
        return;
    }
    // By its MAC: two processors on two subnets may share the last number.
    QString mac;
    for (int i = 0; i < GetCore().MachineCount(); ++i) {
        const MachineEntry *e = GetCore().MachineAt(i);
        if (e && !e->IsEthBoard && e->IpAddr == mIpAddr)
            mac = zq::Core::MacText(e->MacAddr);
    }
    GetCore().Groups().Check(page->Number(), octets[3], bChecked, mac);
}

void DestinationDlg::On_sigConnectEthBoard(QString EthIpaddr)
{
    emit sigConnectEthBoard(EthIpaddr);
}

void DestinationDlg::On_tabWidgetChanged(int indx)
{
    GetCore().Groups().SetCurrentGroup(indx >= 1 && indx < kPageCount ? indx
                                                                      : zq::DestinationGroups::kNoGroup);
}

void DestinationDlg::On_SigSubnetFull(QString subnet, int unplaced)
{
    // Every address check of the search says it again: one notice is enough.
    if (subnetFullBox_)
        return;
    subnetFullBox_ = CustomMsgBox::ShowNotice(
        this, tr("Tips"),
        tr("The subnet %1 has no free address left for %2 of the devices found.").arg(subnet).arg(unplaced));
}

void DestinationDlg::On_AddressConflict(QString knownAt, QString mac, QString claimedAt)
{
    // One question per processor; the same announcement again is not reported.
    if (conflictBoxes_.value(mac))
        return;
    // Nothing was changed; the box says what applying it would do.
    const QString text =
        knownAt.isEmpty() || knownAt == claimedAt
            ? tr("An announcement puts %1 at %2, where another processor is on line. Apply it?")
                  .arg(mac, claimedAt)
            : tr("%1 is on line at %2; an announcement moves it to %3. Apply it?")
                  .arg(mac, knownAt, claimedAt);
    auto *box =
        new CustomMsgBox(this, tr("Tips"), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    conflictBoxes_.insert(mac, box);
    connect(box, &QDialog::finished, this, [this, mac](int answer) {
        conflictBoxes_.remove(mac);
        MiddleHandler &handler = GetCore().Handler();
        if (answer == QMessageBox::Ok)
            handler.AcceptAnnouncedAddress(mac);
        else
            handler.DismissAnnouncedAddress(mac);
    });
}
