// The system family's acts without a widget: the working mode (one act for
// the system page and the output panel) and the sync lock change the record
// only when their frame was queued, are never undo steps, and leave the
// steps before them in place.

#include "EditsFixture.h"
#include "SystemEdits.h"

#include <QtTest>

using namespace zq;

namespace {

// The all-configuration frame carries the working mode in byte 1 and the
// sync lock in byte 5.
int ByteOf(const QueuedFrame &f, int i)
{
    return quint8(f.params[i]);
}

} // namespace

class TestSystemEdits : public QObject
{
    Q_OBJECT
private slots:
    void workingMode_data();
    void workingMode();
    void syncLock_data();
    void syncLock();
};

void TestSystemEdits::workingMode_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("ringFull");
    QTest::addColumn<int>("result");
    const int sent = int(ModeSwitch::Sent), notSent = int(ModeSwitch::NotSent);
    QTest::newRow("mosaic to switcher") << int(WORKMODE_MOSAIC) << int(WORKMODE_SWITCH) << false << sent;
    QTest::newRow("switcher to backup") << int(WORKMODE_SWITCH) << int(WORKMODE_BACKUP) << false << sent;
    QTest::newRow("backup to mosaic") << int(WORKMODE_BACKUP) << int(WORKMODE_MOSAIC) << false << sent;
    QTest::newRow("the mode it is in")
        << int(WORKMODE_SWITCH) << int(WORKMODE_SWITCH) << false << int(ModeSwitch::Unchanged);
    QTest::newRow("no such mode") << int(WORKMODE_MOSAIC) << 3 << false << notSent;
    QTest::newRow("a negative mode") << int(WORKMODE_MOSAIC) << -1 << false << notSent;
    QTest::newRow("ring full") << int(WORKMODE_MOSAIC) << int(WORKMODE_BACKUP) << true << notSent;
}

void TestSystemEdits::workingMode()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, ringFull);
    QFETCH(int, result);
    EditsFixture f(from);
    // A step made before: the act keeps it.
    QVERIFY(f.edits.Do(
        "earlier", [] { return SendResult::Queued; }, [] { return SendResult::Queued; }));
    if (ringFull)
        f.FillRing();
    f.Data().GenLock = 2;

    QCOMPARE(int(SwitchWorkingMode(f.edits, to)), result);
    const bool sent = result == int(ModeSwitch::Sent);
    QCOMPARE(f.Data().SystemWork, sent ? to : from);
    QCOMPARE(f.Steps(), 1);
    QCOMPARE(f.acted.count(), sent ? 1 : 0);
    QCOMPARE(f.notSent.count(), result == int(ModeSwitch::NotSent) ? 1 : 0);
    if (ringFull)
        return;
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(frames[0].Text(), "0601@" + EditsFixture::kProcessor);
        QCOMPARE(ByteOf(frames[0], 1), to);
        QCOMPARE(ByteOf(frames[0], 5), 2); // the rest of the settings as the record has them
    }
}

void TestSystemEdits::syncLock_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("sent");
    QTest::newRow("free run") << 0 << true;
    QTest::newRow("lock to layer 1") << 1 << true;
    QTest::newRow("genlock") << 2 << true;
    QTest::newRow("no such lock") << 3 << false;
}

void TestSystemEdits::syncLock()
{
    QFETCH(int, lock);
    QFETCH(bool, sent);
    EditsFixture f(WORKMODE_BACKUP);
    f.Data().GenLock = 0;
    QCOMPARE(Sent(ActSyncLock(f.edits, lock)), sent);
    QCOMPARE(f.Data().GenLock, sent ? lock : 0);
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(ByteOf(frames[0], 5), lock);
        QCOMPARE(ByteOf(frames[0], 1), int(WORKMODE_BACKUP));
    }
    QCOMPARE(f.Steps(), 0);

    // Sent again when unchanged: a processor may have lost its reference.
    if (sent) {
        QVERIFY(Sent(ActSyncLock(f.edits, lock)));
        QCOMPARE(f.Frames().size(), 1);
    }
}

QTEST_GUILESS_MAIN(TestSystemEdits)
#include "tst_systemedits.moc"
