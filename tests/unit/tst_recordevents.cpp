// The record events: every report MiddleHandler raises arrives, once and with
// its arguments, as the one event of the same meaning that pages listen to.

#include "Core.h"
#include "MiddleHandler.h"
#include "RecordEvents.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace zq;

namespace {

// Starting at methodOffset skips the signals inherited from QObject. Dropping Cloned entries
// removes the extra overloads moc adds for default arguments, so each declared signal is counted
// once.
std::vector<QMetaMethod> OwnSignals(const QMetaObject &mo)
{
    std::vector<QMetaMethod> out;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Signal && !(m.attributes() & QMetaMethod::Cloned))
            out.push_back(m);
    }
    return out;
}

// A value of `type` that differs per signal, so that arguments passed on are
// told apart from defaults.
QVariant Sample(int type, int seed)
{
    // Types not handled here get a default-constructed QVariant. The argument comparison later
    // skips user types and void pointers.
    switch (type) {
    case QMetaType::Int:
        // Adding the seed makes each report's integer differ from the others and from 0, so an
        // argument dropped or defaulted on the way is noticed.
        return seed + 100;
    case QMetaType::Bool:
        return true;
    case QMetaType::QString:
        return QStringLiteral("10.0.0.%1").arg(seed);
    case QMetaType::QByteArray:
        return QByteArray(3, char(seed));
    default:
        return QVariant(type, nullptr);
    }
}

} // namespace

class TestRecordEvents : public QObject
{
    Q_OBJECT
private slots:
    void everyReportIsOneEventWithItsArguments();
    void namedEvents_data();
    void namedEvents();
};

void TestRecordEvents::everyReportIsOneEventWithItsArguments()
{
    Core core(Core::Options{false});
    MiddleHandler &h = core.Handler();
    const auto reports = OwnSignals(MiddleHandler::staticMetaObject);
    const auto events = OwnSignals(RecordEvents::staticMetaObject);
    // Equal counts, together with the `heard` check, mean each report reaches a different event
    // and every event is reached by some report.
    QCOMPARE(events.size(), reports.size());
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QMetaMethod &e : events)
        spies.push_back(std::make_unique<QSignalSpy>(&core.Events(), e));
    QSet<int> heard;
    for (std::size_t r = 0; r < reports.size(); ++r) {
        const QMetaMethod &report = reports[r];
        QVariantList args;
        // Four argument slots are filled and the rest stay empty, so this test assumes no report
        // takes more than four parameters.
        QGenericArgument a[4];
        for (int p = 0; p < report.parameterCount(); ++p)
            args << Sample(report.parameterType(p), int(r));
        void *noPointer = nullptr; // for the search reports' MAC address pointer
        for (int p = 0; p < args.size(); ++p) {
            // A parameter whose sample could not be built gets the address of a null pointer, so
            // the report is invoked with a null value of pointer size.
            const void *data = args[p].isValid() ? args[p].constData() : &noPointer;
            a[p] = QGenericArgument(report.parameterTypes().at(p).constData(), data);
        }
        // A direct invocation makes the handler emit synchronously, so the spies hold the event
        // before they are inspected.
        QVERIFY(report.invoke(&h, Qt::DirectConnection, a[0], a[1], a[2], a[3]));
        int fired = -1;
        // Exactly one spy may hold a call. takeFirst below empties it, so the next report starts
        // with every spy empty.
        for (std::size_t e = 0; e < spies.size(); ++e) {
            if (spies[e]->isEmpty())
                continue;
            QVERIFY2(fired < 0, report.methodSignature().constData());
            fired = int(e);
        }
        QVERIFY2(fired >= 0, report.methodSignature().constData());
        QVERIFY2(!heard.contains(fired), events[std::size_t(fired)].methodSignature().constData());
        heard.insert(fired);
        const QList<QVariant> got = spies[std::size_t(fired)]->takeFirst();
        QCOMPARE(got.size(), args.size());
        for (int p = 0; p < args.size(); ++p) {
            // Only built-in, non-pointer arguments are compared, because the user-type and pointer
            // samples carry no value to match.
            if (args[p].userType() < QMetaType::User && args[p].userType() != QMetaType::VoidStar)
                QCOMPARE(got[p], args[p]);
        }
    }
}

// The events the pages redraw from, by the reports that raise them.
void TestRecordEvents::namedEvents_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("event");
    QTest::newRow("read-back ended") << QByteArray("SigUIRefreshRequstCmdEnd()")
                                     << QByteArray("ReadBackEnded()");
    QTest::newRow("all settings") << QByteArray("SigUIRefreshAllCfg()") << QByteArray("AllSettingsChanged()");
    QTest::newRow("current processor")
        << QByteArray("SigCurrentMachineChanged()") << QByteArray("CurrentProcessorChanged()");
    QTest::newRow("layer") << QByteArray("SigUIRefreshLayerData(int)") << QByteArray("LayerChanged(int)");
    QTest::newRow("picture") << QByteArray("SigUIRefreshPictureData(int)")
                             << QByteArray("PictureChanged(int)");
    QTest::newRow("output window") << QByteArray("SigUIRefreshOutputWindow(int)")
                                   << QByteArray("OutputWindowChanged(int)");
    QTest::newRow("input signal") << QByteArray("SigUIRefreshInputSignal(int,int)")
                                  << QByteArray("InputSignalChanged(int,int)");
    QTest::newRow("zoom") << QByteArray("SigUIRefreshLayerZoomData(int)")
                          << QByteArray("LayerZoomChanged(int)");
    QTest::newRow("chroma key") << QByteArray("SigUIRefreshLayerChromaKey(int)")
                                << QByteArray("ChromaKeyChanged(int)");
}

void TestRecordEvents::namedEvents()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, event);
    Core core(Core::Options{false});
    const QMetaObject &rmo = MiddleHandler::staticMetaObject;
    const QMetaObject &emo = RecordEvents::staticMetaObject;
    // indexOfSignal returns -1 for a signature that does not exist, and method(-1) yields an
    // invalid QMetaMethod. The isValid checks turn a misspelt row into a failure.
    const QMetaMethod r = rmo.method(rmo.indexOfSignal(report.constData()));
    const QMetaMethod e = emo.method(emo.indexOfSignal(event.constData()));
    QVERIFY(r.isValid());
    QVERIFY(e.isValid());
    QSignalSpy spy(&core.Events(), e);
    // Two different values let the test detect arguments passed in swapped order.
    const int a = 3, b = 5;
    if (r.parameterCount() == 0)
        QVERIFY(r.invoke(&core.Handler(), Qt::DirectConnection));
    else if (r.parameterCount() == 1)
        QVERIFY(r.invoke(&core.Handler(), Qt::DirectConnection, Q_ARG(int, a)));
    else
        QVERIFY(r.invoke(&core.Handler(), Qt::DirectConnection, Q_ARG(int, a), Q_ARG(int, b)));
    QCOMPARE(spy.count(), 1);
    if (r.parameterCount() >= 1)
        QCOMPARE(spy.first().at(0).toInt(), a);
    if (r.parameterCount() == 2)
        QCOMPARE(spy.first().at(1).toInt(), b);
}

QTEST_GUILESS_MAIN(TestRecordEvents)
#include "tst_recordevents.moc"
