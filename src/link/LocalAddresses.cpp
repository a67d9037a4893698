#include "LocalAddresses.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>

namespace zq {

QStringList LocalIpv4Addresses()
{
    QStringList addresses;
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : all) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol) {
            continue;
        }
        addresses.append(address.toString());
    }
    if (addresses.isEmpty()) {
        addresses.append(QHostAddress(QHostAddress::LocalHost).toString());
    }
    return addresses;
}

QString LocalNetmaskOf(const QString &address)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().toString() == address) {
                return entry.netmask().toString();
            }
        }
    }
    return QString();
}

} // namespace zq
