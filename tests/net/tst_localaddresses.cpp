/*
 * Checks how LocalIpv4Addresses and LocalNetmasks see this machine's interfaces. On a machine with
 * only loopback, the address list is just 127.0.0.1. Otherwise, every listed address is a
 * non-loopback IPv4 address that LocalNetmasks maps to a mask. hasNonLoopbackIpv4 decides whether
 * the loopback-only case can be tested here at all, and the data-driven test checks the mask
 * lookup for loopback, for unknown text and for empty text.
 */
#include "LocalAddresses.h"

#include <QNetworkInterface>
#include <QtTest>

namespace {

// Scans every interface address and stops at the first IPv4 one that is not loopback.
bool hasNonLoopbackIpv4()
{
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : all) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestLocalAddresses : public QObject
{
    Q_OBJECT

private slots:
    void loopbackOnlyMachineSearchesOnLocalHost();
    void listHoldsOnlyUsableIpv4Addresses();
    void netmaskOfAddress_data();
    void netmaskOfAddress();
};

void TestLocalAddresses::loopbackOnlyMachineSearchesOnLocalHost()
{
    if (hasNonLoopbackIpv4()) {
        QSKIP("this machine has a non-loopback IPv4 address; run under unshare --net");
    }
    QCOMPARE(zq::LocalIpv4Addresses(), QStringList{QStringLiteral("127.0.0.1")});
}

// Holds wherever the test runs: the list is never empty, and unless it is the
// fallback it carries neither loopback nor IPv6 addresses.
void TestLocalAddresses::listHoldsOnlyUsableIpv4Addresses()
{
    const QStringList addresses = zq::LocalIpv4Addresses();
    QVERIFY(!addresses.isEmpty());
    // The fallback list is exactly loopback, so the loop below would fail on it; the test returns
    // early instead.
    if (addresses == QStringList{QStringLiteral("127.0.0.1")}) {
        return;
    }
    for (const QString &text : addresses) {
        const QHostAddress address(text);
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY(!address.isLoopback());
        // Every real address in the list must also have a netmask entry.
        QVERIFY(!zq::LocalNetmasks().value(text).isEmpty());
    }
}

void TestLocalAddresses::netmaskOfAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("netmask");

    QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << QStringLiteral("255.0.0.0");
    // A documentation address that no interface here carries.
    QTest::newRow("not local") << QStringLiteral("192.0.2.1") << QString();
    // Empty text, an unknown address and a host name all have no entry, so the lookup is expected
    // to give an empty string.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not an address") << QStringLiteral("localhost") << QString();
}

void TestLocalAddresses::netmaskOfAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, netmask);
    QCOMPARE(zq::LocalNetmasks().value(address), netmask);
}

QTEST_GUILESS_MAIN(TestLocalAddresses)
#include "tst_localaddresses.moc"
