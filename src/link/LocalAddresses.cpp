/*
 * Reads the host's network setup through Qt: the non-loopback IPv4 addresses, and a map from each
 * interface address to its netmask.
 */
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
        // Loopback and IPv6 addresses are dropped, leaving only addresses a remote device could
        // reach.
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

QMap<QString, QString> LocalNetmasks()
{
    QMap<QString, QString> netmasks;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // Keys include IPv6 addresses too; for IPv4 they are the same strings
            // LocalIpv4Addresses returns, so its results can be looked up here.
            const QString address = entry.ip().toString();
            if (!netmasks.contains(address)) // the first entry holding it, as the system lists them
                netmasks.insert(address, entry.netmask().toString());
        }
    }
    return netmasks;
}

} // namespace zq
