// Slots named after a form's widget and signal (on_<widget>_<signal>) are
// connected in code, not by name when the form is set up: every such slot of
// every page and dialog must be connected to that widget's signal, or the
// button or field it answers would do nothing.

#include "ChromaKeyDlg.h"
#include "DestinationDlg.h"
#include "EdidDlg.h"
#include "ImageCrop.h"
#include "InputSrcSetDlg.h"
#include "LayerPicSetTabDlg.h"
#include "LayerSettingDlg.h"
#include "LayerZoomDlg.h"
#include "LogoSettingDlg.h"
#include "MiscDlg.h"
#include "ORQ_PicSetDlg.h"
#include "OutputResoDlg.h"
#include "PageFixture.h"
#include "PresetDlg.h"
#include "ScheduleTaskDlg.h"

#include <QHash>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

using Factory = std::function<QWidget *(Core &, EditPath &)>;
// Slots that keep a form's name but answer widgets named otherwise: slot name
// to the name of one of those widgets.
using StandIns = QHash<QString, QString>;

template <typename Page> Factory Make()
{
    return [](Core &core, EditPath &edits) -> QWidget * { return new Page(core, edits); };
}

// Whether one of `page`'s descendants named `widget` has its signal `signal`
// connected to the page. Disconnecting answers the question (a connection
// made with a member-function pointer is found by its receiver, not by its
// slot's index); the page is thrown away afterwards.
bool Connected(QWidget *page, const QString &widget, const QByteArray &signal)
{
    for (QObject *child : page->findChildren<QObject *>(widget)) {
        const QMetaObject *mo = child->metaObject();
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.name() == signal &&
                QObject::disconnect(child, m, page, QMetaMethod()))
                return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(StandIns)

class TestFormSlots : public QObject
{
    Q_OBJECT
private slots:
    void everyFormSlotIsConnected_data();
    void everyFormSlotIsConnected();
};

void TestFormSlots::everyFormSlotIsConnected_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("formSlots");
    QTest::addColumn<StandIns>("standIns");
    QTest::newRow("LayerSettingDlg") << Make<LayerSettingDlg>() << 15 << StandIns();
    QTest::newRow("LayerZoomDlg") << Make<LayerZoomDlg>() << 10 << StandIns();
    QTest::newRow("ChromaKeyDlg") << Make<ChromaKeyDlg>() << 1 << StandIns();
    QTest::newRow("MiscDlg") << Make<MiscDlg>() << 11 << StandIns();
    QTest::newRow("LogoSettingDlg") << Make<LogoSettingDlg>() << 3 << StandIns();
    QTest::newRow("DestinationDlg") << Make<DestinationDlg>() << 1 << StandIns();
    QTest::newRow("InputSrcSetDlg") << Make<InputSrcSetDlg>() << -1 << StandIns();
    QTest::newRow("EdidDlg") << Make<EdidDlg>() << -1 << StandIns();
    QTest::newRow("ImageCrop") << Make<ImageCrop>() << -1 << StandIns();
    QTest::newRow("PresetDlg") << Make<PresetDlg>() << -1
                               << StandIns{{"on_lineEdit_editingFinished", "0"}}; // the 20 name fields
    QTest::newRow("ScheduleTaskDlg") << Make<ScheduleTaskDlg>() << -1 << StandIns();
    QTest::newRow("ORQ_PicSetDlg") << Make<ORQ_PicSetDlg>() << -1 << StandIns();
    QTest::newRow("OutputResoDlg") << Make<OutputResoDlg>() << -1 << StandIns();
    QTest::newRow("LayerPicSetTabDlg") << Factory([](Core &core, EditPath &edits) -> QWidget * {
        return new LayerPicSetTabDlg(0, core, edits);
    }) << -1 << StandIns();
}

void TestFormSlots::everyFormSlotIsConnected()
{
    QFETCH(Factory, make);
    QFETCH(int, formSlots);
    QFETCH(StandIns, standIns);
    PageFixture f;
    std::unique_ptr<QWidget> page(make(f.core, f.edits));
    static const QRegularExpression formSlot(QStringLiteral("^on_(.+)_([A-Za-z]+)$"));
    const QMetaObject *mo = page->metaObject();
    int found = 0;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QRegularExpressionMatch m = formSlot.match(QString::fromLatin1(slot.name()));
        if (slot.methodType() != QMetaMethod::Slot || !m.hasMatch())
            continue;
        ++found;
        const QString widget = standIns.value(QString::fromLatin1(slot.name()), m.captured(1));
        QVERIFY2(Connected(page.get(), widget, m.captured(2).toLatin1()),
                 qPrintable(
                     QStringLiteral("%1 is not connected").arg(QString::fromLatin1(slot.methodSignature()))));
    }
    // The forms whose slots used to be connected by name: all of them seen.
    if (formSlots >= 0)
        QCOMPARE(found, formSlots);
    else
        QVERIFY(found > 0);
}

QTEST_MAIN(TestFormSlots)
#include "tst_formslots.moc"
