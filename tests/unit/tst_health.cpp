// The connection health the status bar shows: a minute of resends and
// time-outs, the last round trip and the automatic read-back, on a clock the
// test gives.

#include "ConnectionHealth.h"

#include <QtTest>

class TestHealth : public QObject
{
    Q_OBJECT
private slots:
    void countsAgeOutAfterAMinute();
    void describesEachState_data();
    void describesEachState();
};

void TestHealth::countsAgeOutAfterAMinute()
{
    zq::ConnectionHealth h;
    h.Resent(false, 1000);
    h.Resent(false, 4000);
    h.Resent(true, 7000);
    QCOMPARE(h.ResendsInLastMinute(7000), 2);
    QCOMPARE(h.TimeoutsInLastMinute(7000), 1);
    // 60 s after the first resend it still counts; a moment later it is gone.
    QCOMPARE(h.ResendsInLastMinute(61000), 2);
    QCOMPARE(h.ResendsInLastMinute(61001), 1);
    QCOMPARE(h.TimeoutsInLastMinute(67001), 0);
    h.Reset();
    QCOMPARE(h.ResendsInLastMinute(7000), 0);
}

void TestHealth::describesEachState_data()
{
    QTest::addColumn<bool>("onLine");
    QTest::addColumn<int>("roundTrip");
    QTest::addColumn<int>("readBack"); // 0 none, 1 running, 2 done after 2.5 s
    QTest::addColumn<QString>("text");
    QTest::newRow("silent from the start") << false << -1 << 0 << "off  ·  none  ·  0/0";
    QTest::newRow("answering") << true << 4 << 0 << "on  ·  4 ms  ·  0/0";
    QTest::newRow("reading back") << true << 4 << 1 << "on  ·  4 ms  ·  0/0  ·  reading";
    QTest::newRow("read back") << true << 4 << 2 << "on  ·  4 ms  ·  0/0  ·  took 2.5";
}

void TestHealth::describesEachState()
{
    QFETCH(bool, onLine);
    QFETCH(int, roundTrip);
    QFETCH(int, readBack);
    QFETCH(QString, text);
    zq::ConnectionHealth h;
    h.SetOnLine(onLine);
    if (roundTrip >= 0)
        h.Acknowledged(roundTrip);
    if (readBack >= 1)
        h.ReadBackStarted(10000);
    if (readBack == 2)
        h.ReadBackEnded(12500);
    // A read-back that never started cannot end.
    zq::ConnectionHealth idle;
    idle.ReadBackEnded(5000);
    QCOMPARE(idle.ReadBackState(), zq::ConnectionHealth::ReadBack::None);

    zq::ConnectionHealth::Texts t{
        QStringLiteral("on"),    QStringLiteral("off"),     QStringLiteral("%1 ms"),  QStringLiteral("none"),
        QStringLiteral("%1/%2"), QStringLiteral("reading"), QStringLiteral("took %1")};
    QCOMPARE(h.Describe(t, 13000), text);
}

QTEST_GUILESS_MAIN(TestHealth)
#include "tst_health.moc"
