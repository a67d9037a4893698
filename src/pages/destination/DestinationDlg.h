#pragma once

// The "COMM." page: searches the local network for processors over every
// local IPv4 address in turn, shows them on five pages of tiles (all
// destinations, then destination groups 1-4), and passes the choice of the
// processor the application drives on to the main window.

#include "PageBase.h"
#include "RecordEvents.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class CustomMsgBox;
class MachinePageDlg;
class ProgressWithTimeout;

namespace Ui {
class DestinationDlg;
}

class DestinationDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    // How long each local address is given for an answer.
    static constexpr int kSearchPeriodMs = 4000;
    static constexpr int kSearchProgressPeriodMs = 50;
    // The broadcast link is bound this long before the request goes out.
    static constexpr int kDiscoveryDelayMs = 500;

    // Where a search reaches the network. The defaults use the local address
    // list, the core's broadcast link and SendDiscovery; tests put
    // recorders here so that nothing is broadcast.
    struct SearchHooks {
        std::function<QStringList()> localAddresses;
        std::function<bool(const QString &address)> bindBroadcast;
        std::function<void(quint8 *octets)> sendDiscovery; // the PC's four address numbers
    };

    DestinationDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~DestinationDlg() override;

    void SetSearchHooks(SearchHooks hooks) { hooks_ = std::move(hooks); }

    // The search button's action: a new search from the first local address.
    void StartSearch();

    MachinePageDlg *Page(int index) const;
    QStringList SearchAddresses() const { return addresses_; }
    // Position of the address being searched in SearchAddresses(), -1 before
    // the first search.
    int SearchIndex() const { return index_; }
    bool IsSearching() const { return searchTimer_.isActive() || inquireTimer_.isActive(); }
    ProgressWithTimeout *SearchProgress() const { return searchProgress_; }

signals:
    void SigSearchMachine();
    void sigMachineOnOffLine(bool bOnLine);
    void sigInquireMachineData();
    // The operator chose a processor on one of the pages.
    void SigMachineChosen(QString ip);
    void sigConnectEthBoard(QString EthIp);

public slots:
    void On_MachineIpEvent(QString ip, BYTE *macAddr, QString EthIp);
    void On_sigMachineOnOffLine(bool bOnLine);
    void On_sigGroupCheckMachineIp(QString mIpAddr, bool bChecked);
    void On_sigInquireMachineData(QString mIpaddr);
    void On_sigConnectEthBoard(QString EthIpaddr);
    void On_tabWidgetChanged(int indx);
    void On_SigSubnetFull(QString subnet, int unplaced);
    // An announcement would have moved a processor that is on line: the
    // operator applies it or keeps the addresses as they are.
    void On_AddressConflict(QString knownAt, QString mac, QString claimedAt);

private slots:
    void on_pushButton_clicked();
    void On_InquireTimer();
    void On_SearchTimeOut();
    void updateProgressDialog();

protected:
    void Retranslate() override;

private:
    void SearchOn(int index);
    void RetranslatePages();
    int ProcessorCount() const;

    Ui::DestinationDlg *ui;
    QList<MachinePageDlg *> pages_;
    ProgressWithTimeout *searchProgress_;
    QTimer searchTimer_;
    QTimer inquireTimer_;
    QStringList addresses_;
    int index_ = -1;
    SearchHooks hooks_;
    QPointer<CustomMsgBox> subnetFullBox_;
    // The open question of each processor in conflict, by MAC text.
    QMap<QString, QPointer<CustomMsgBox>> conflictBoxes_;
};
