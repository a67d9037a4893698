// Slots named after a form's widget and signal (on_<widget>_<signal>) are
// connected in code, not by name when the form is set up: every such slot of
// every page and dialog must be connected to that widget's signal, or the
// button or field it answers would do nothing. So must the slots named by
// their role that answer a form's buttons.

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
#include <QMap>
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
// Slots named by their role: slot name to the name of the button whose click
// it answers.
using RoleSlots = QMap<QString, QString>;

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
Q_DECLARE_METATYPE(RoleSlots)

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
    QTest::addColumn<RoleSlots>("roleSlots");
    QTest::newRow("LayerSettingDlg") << Make<LayerSettingDlg>() << 15 << StandIns() << RoleSlots();
    QTest::newRow("LayerZoomDlg") << Make<LayerZoomDlg>() << 10 << StandIns() << RoleSlots();
    QTest::newRow("ChromaKeyDlg") << Make<ChromaKeyDlg>() << 1 << StandIns() << RoleSlots();
    QTest::newRow("MiscDlg") << Make<MiscDlg>() << 11 << StandIns()
                             << RoleSlots{{"OnClickedStatusInfoBtn", "pushButton"},
                                          {"OnClickedLogoBtn", "pushButton_2"},
                                          {"OnClickedScheduleBtn", "pushButton_3"},
                                          {"OnClickedFactoryResetBtn", "pushButton_4"},
                                          {"OnClickedOpenProjectBtn", "pushButton_14"},
                                          {"OnClickedSaveProjectBtn", "pushButton_15"},
                                          {"OnClickedGetDestinationDataBtn", "pushButton_16"},
                                          {"OnClickedSendToDestinationBtn", "pushButton_17"},
                                          {"OnClickedRebuildPatternBtn", "pushButton_18"},
                                          {"OnClickedEthOutputBtn", "pushButton_19"}};
    QTest::newRow("LogoSettingDlg") << Make<LogoSettingDlg>() << 3 << StandIns() << RoleSlots();
    QTest::newRow("DestinationDlg") << Make<DestinationDlg>() << 1 << StandIns() << RoleSlots();
    QTest::newRow("InputSrcSetDlg") << Make<InputSrcSetDlg>() << -1 << StandIns()
                                    << RoleSlots{{"OnClickedChannel0CropBtn", "pushButton"},
                                                 {"OnClickedChannel1CropBtn", "pushButton_2"},
                                                 {"OnClickedChannel2CropBtn", "pushButton_3"},
                                                 {"OnClickedChannel0EdidBtn", "pushButton_4"},
                                                 {"OnClickedChannel1EdidBtn", "pushButton_5"},
                                                 {"OnClickedChannel2EdidBtn", "pushButton_6"},
                                                 {"OnClickedColorRangeBtn", "pushButton_7"}};
    QTest::newRow("EdidDlg") << Make<EdidDlg>() << -1 << StandIns() << RoleSlots();
    QTest::newRow("ImageCrop") << Make<ImageCrop>() << -1 << StandIns() << RoleSlots();
    QTest::newRow("PresetDlg") << Make<PresetDlg>() << -1
                               << StandIns{{"on_lineEdit_editingFinished", "0"}} // the 20 name fields
                               << RoleSlots();
    QTest::newRow("ScheduleTaskDlg") << Make<ScheduleTaskDlg>() << -1 << StandIns() << RoleSlots();
    QTest::newRow("ORQ_PicSetDlg") << Make<ORQ_PicSetDlg>() << -1 << StandIns() << RoleSlots();
    QTest::newRow("OutputResoDlg") << Make<OutputResoDlg>() << -1 << StandIns() << RoleSlots();
    QTest::newRow("LayerPicSetTabDlg") << Factory([](Core &core, EditPath &edits) -> QWidget * {
        return new LayerPicSetTabDlg(0, core, edits);
    }) << -1 << StandIns() << RoleSlots();
}

void TestFormSlots::everyFormSlotIsConnected()
{
    QFETCH(Factory, make);
    QFETCH(int, formSlots);
    QFETCH(StandIns, standIns);
    QFETCH(RoleSlots, roleSlots);
    PageFixture f;
    std::unique_ptr<QWidget> page(make(f.core, f.edits));
    static const QRegularExpression formSlot(QStringLiteral("^on_(.+)_([A-Za-z]+)$"));
    const QMetaObject *mo = page->metaObject();
    int found = 0;
    int roleFound = 0;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QString name = QString::fromLatin1(slot.name());
        const QRegularExpressionMatch m = formSlot.match(name);
        if (slot.methodType() != QMetaMethod::Slot || (!m.hasMatch() && !roleSlots.contains(name)))
            continue;
        ++found;
        if (!m.hasMatch())
            ++roleFound;
        const QString widget = m.hasMatch() ? standIns.value(name, m.captured(1)) : roleSlots.value(name);
        const QByteArray signal = m.hasMatch() ? m.captured(2).toLatin1() : QByteArrayLiteral("clicked");
        QVERIFY2(Connected(page.get(), widget, signal),
                 qPrintable(
                     QStringLiteral("%1 is not connected").arg(QString::fromLatin1(slot.methodSignature()))));
    }
    QCOMPARE(roleFound, roleSlots.size());
    // The forms whose slots used to be connected by name: all of them seen.
    if (formSlots >= 0)
        QCOMPARE(found, formSlots);
    else
        QVERIFY(found > 0);
}

QTEST_MAIN(TestFormSlots)
#include "tst_formslots.moc"
