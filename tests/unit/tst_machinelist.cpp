// The machine list with its default record, and the input captions.

#include "MachineData.h"
#include "MachineList.h"

#include <QtTest>

#include <initializer_list>

using namespace zq;

namespace {

// The given bytes fill the front of MacAddr; the bytes after them keep the values MachineEntry
// starts with.
MachineEntry Entry(const char *ip, std::initializer_list<quint8> mac, bool ethBoard = false)
{
    MachineEntry e;
    e.IpAddr = QString::fromLatin1(ip);
    std::copy(mac.begin(), mac.end(), e.MacAddr);
    e.IsEthBoard = ethBoard ? 1 : 0;
    return e;
}

} // namespace

class TestMachineList : public QObject
{
    Q_OBJECT

private:
    // Two processors and an Ethernet board: the board of the first one listed
    // before it, the board of another device that shares the last MAC byte.
    void Fill(MachineList &list)
    {
        list.Append(Entry("10.0.0.6", {0, 1, 2, 3, 4, 5}, true));
        list.Append(Entry("10.0.0.5", {0, 1, 2, 3, 4, 5}));
        list.Append(Entry("10.0.0.7", {0, 1, 2, 3, 4, 6}));
        list.Append(Entry("10.0.0.8", {9, 1, 2, 3, 4, 6}, true));
    }

private slots:
    void emptyListUsesDefaultRecord();
    void currentMachine_data();
    void currentMachine();
    void findMachineData();
    void recordsStayPutAsListGrows();
    void inputCaption_data();
    void inputCaption();
};

void TestMachineList::emptyListUsesDefaultRecord()
{
    MachineList list;
    QCOMPARE(list.GetMachineCount(), 0);
    // With no entries, GetMachineData still returns a record: the list's own default one, never
    // null.
    MachineData *data = list.GetMachineData();
    QVERIFY(data);
    QCOMPARE(data, &list.DefaultData());
    QCOMPARE(list.GetCurrentIp(), QString());
    QCOMPARE(list.GetCurrentEthIp(), QString());

    // The default record's starting values; every new entry's record is checked against the same
    // brightness and gamma.
    QCOMPARE(data->SystemWork, 0);
    QCOMPARE(data->BrightLevel, 17);
    QCOMPARE(data->GammaMode, 8);
    QCOMPARE(data->GammaValue, quint8(0));
    QCOMPARE(data->GenLock, 0);
    QCOMPARE(data->Freeze, quint8(0));
    QCOMPARE(data->BoardFlag, quint8(0));
    for (const auto &mode : data->PresetName)
        for (const QString &name : mode)
            QVERIFY(name.isEmpty());
    for (const auto &port : data->PortCfg)
        QVERIFY(port.Name.isEmpty());

    // A record of a new entry starts out like the default one.
    MachineEntry *entry = list.Append(Entry("10.0.0.5", {1}));
    QCOMPARE(entry->Data.BrightLevel, 17);
    QCOMPARE(entry->Data.GammaMode, 8);
    QCOMPARE(entry->IsCurrent, quint8(0));
    QCOMPARE(list.GetMachineData(), &list.DefaultData());
}

void TestMachineList::currentMachine_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("currentIndex"); // -1: none
    QTest::addColumn<QString>("ethIp");

    QTest::newRow("processor with a board") << "10.0.0.5" << 1 << "10.0.0.6";
    QTest::newRow("processor without a board") << "10.0.0.7" << 2 << "";
    QTest::newRow("unknown address") << "10.9.9.9" << -1 << "";
    QTest::newRow("empty address") << "" << -1 << "";
}

void TestMachineList::currentMachine()
{
    QFETCH(QString, select);
    QFETCH(int, currentIndex);
    QFETCH(QString, ethIp);

    MachineList list;
    Fill(list);
    // Something else was current before: the selection must replace it.
    list.SetCurrentMachine(QStringLiteral("10.0.0.8"));
    QCOMPARE(list.GetCurrentIp(), QStringLiteral("10.0.0.8"));

    list.SetCurrentMachine(select);
    // At most one entry is current: only the selected index, or none at all.
    for (int i = 0; i < list.GetMachineCount(); ++i)
        QCOMPARE(bool(list.At(i)->IsCurrent), i == currentIndex);
    if (currentIndex < 0) {
        QCOMPARE(list.GetMachineData(), &list.DefaultData());
        QCOMPARE(list.GetCurrentIp(), QString());
    } else {
        QCOMPARE(list.GetMachineData(), &list.At(currentIndex)->Data);
        QCOMPARE(list.GetCurrentIp(), select);
    }
    QCOMPARE(list.GetCurrentEthIp(), ethIp);
}

void TestMachineList::findMachineData()
{
    MachineList list;
    Fill(list);
    list.SetCurrentMachine(QStringLiteral("10.0.0.7"));

    bool isCurrent = false;
    // On a hit the entry's record comes back, and isCurrent tells whether that entry is the
    // current one.
    QCOMPARE(list.FindMachineData(QStringLiteral("10.0.0.7"), &isCurrent), &list.At(2)->Data);
    QVERIFY(isCurrent);

    isCurrent = true;
    QCOMPARE(list.FindMachineData(QStringLiteral("10.0.0.5"), &isCurrent), &list.At(1)->Data);
    QVERIFY(!isCurrent);

    isCurrent = true;
    // On a miss the result is null, and isCurrent is still reset to false, not left as it was.
    QCOMPARE(list.FindMachineData(QStringLiteral("10.9.9.9"), &isCurrent), nullptr);
    QVERIFY(!isCurrent);

    // The isCurrent pointer is optional.
    QCOMPARE(list.FindMachineData(QStringLiteral("10.0.0.5")), &list.At(1)->Data);
}

void TestMachineList::recordsStayPutAsListGrows()
{
    // Pages and decoders hold a record pointer while discovery adds entries.
    MachineList list;
    list.Append(Entry("10.0.0.5", {1}));
    list.SetCurrentMachine(QStringLiteral("10.0.0.5"));
    MachineData *held = list.GetMachineData();
    for (int i = 0; i < 64; ++i)
        list.Append(Entry(qPrintable(QStringLiteral("10.0.1.%1").arg(i)), {2, quint8(i)}));

    // A write through the held pointer shows in both lookups, while the default record keeps 17.
    held->BrightLevel = 42;
    QCOMPARE(list.GetMachineData(), held);
    QCOMPARE(list.FindMachineData(QStringLiteral("10.0.0.5"))->BrightLevel, 42);
    QCOMPARE(list.DefaultData().BrightLevel, 17);
}

void TestMachineList::inputCaption_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("capability");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("caption");

    // The caption is "Input " + (index + 1) + ":" + the type text + " " + a suffix. HDMI (type 2)
    // gets "2.0" and DP (type 4) gets "1.2", each only with capability 2.
    QTest::newRow("HDMI 2.0") << 0 << 2 << 2 << "HDMI"
                              << "Input 1:HDMI 2.0";
    QTest::newRow("HDMI without capability") << 0 << 2 << 1 << "HDMI"
                                             << "Input 1:HDMI ";
    QTest::newRow("DP 1.2") << 3 << 4 << 2 << "DP"
                            << "Input 4:DP 1.2";
    QTest::newRow("DP without capability") << 3 << 4 << 0 << "DP"
                                           << "Input 4:DP ";
    // VGA, DVI and SDI never get a suffix, but the space before it is still there.
    QTest::newRow("VGA never has a suffix") << 1 << 0 << 2 << "VGA"
                                            << "Input 2:VGA ";
    QTest::newRow("DVI") << 5 << 1 << 2 << "DVI"
                         << "Input 6:DVI ";
    QTest::newRow("SDI") << 2 << 3 << 2 << "SDI"
                         << "Input 3:SDI ";
    // An unknown or negative type has empty text, so the caption is "Input 1: ".
    QTest::newRow("unknown type") << 0 << 5 << 2 << ""
                                  << "Input 1: ";
    QTest::newRow("negative type") << 0 << -1 << 2 << ""
                                   << "Input 1: ";
}

void TestMachineList::inputCaption()
{
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(int, capability);
    QFETCH(QString, typeText);
    QFETCH(QString, caption);

    QCOMPARE(InputTypeText(type), typeText);
    QCOMPARE(InputCaption(index, type, capability), caption);
}

QTEST_GUILESS_MAIN(TestMachineList)
#include "tst_machinelist.moc"
