// The stall meter's histogram: its percentiles agree with the sorted delays
// they stand for, and delays past its last bucket keep their exact maximum.

#include "StallMeter.h"

#include <QtTest>

#include <algorithm>
#include <vector>

class TestStallMeter : public QObject
{
    Q_OBJECT
private slots:
    void percentilesMatchTheSortedDelays_data();
    void percentilesMatchTheSortedDelays();
    void clearForgetsEverything();
};

void TestStallMeter::percentilesMatchTheSortedDelays_data()
{
    QTest::addColumn<QVector<qint64>>("delays");
    QTest::addColumn<double>("percentile");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("max");

    QVector<qint64> hundred;
    for (int i = 0; i < 100; ++i)
        hundred << i;
    QTest::newRow("nothing counted") << QVector<qint64>{} << 99.0 << qint64(0) << qint64(0);
    QTest::newRow("one delay") << QVector<qint64>{7} << 99.0 << qint64(7) << qint64(7);
    QTest::newRow("0..99, p50") << hundred << 50.0 << qint64(50) << qint64(99);
    QTest::newRow("0..99, p99") << hundred << 99.0 << qint64(99) << qint64(99);
    QTest::newRow("0..99, p0") << hundred << 0.0 << qint64(0) << qint64(99);
    QTest::newRow("one stall among quiet ticks") << (QVector<qint64>(999, 1) << 300) << 99.0 << qint64(1)
                                                 << qint64(300);
    QTest::newRow("past the last bucket") << QVector<qint64>{2, 5000, 9000} << 99.0 << qint64(9000) << qint64(9000);
    QTest::newRow("negative is counted as on time") << QVector<qint64>{-3, -1} << 50.0 << qint64(0) << qint64(0);
}

void TestStallMeter::percentilesMatchTheSortedDelays()
{
    QFETCH(QVector<qint64>, delays);
    QFETCH(double, percentile);
    QFETCH(qint64, expected);
    QFETCH(qint64, max);

    zq::DelayHistogram histogram;
    for (qint64 d : delays)
        histogram.Add(d);
    QCOMPARE(histogram.Count(), qint64(delays.size()));
    QCOMPARE(histogram.Max(), max);
    QCOMPARE(histogram.Percentile(percentile), expected);
}

void TestStallMeter::clearForgetsEverything()
{
    zq::DelayHistogram histogram;
    histogram.Add(40);
    histogram.Add(2000);
    histogram.Clear();
    QCOMPARE(histogram.Count(), qint64(0));
    QCOMPARE(histogram.Max(), qint64(0));
    QCOMPARE(histogram.Percentile(99.0), qint64(0));
    histogram.Add(3);
    QCOMPARE(histogram.Percentile(99.0), qint64(3));
}

QTEST_GUILESS_MAIN(TestStallMeter)
#include "tst_stallmeter.moc"
