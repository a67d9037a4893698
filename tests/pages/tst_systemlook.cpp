// How the system page and its sub-pages look in each language, filled with a
// believable processor's data: every button text fits its button and every
// text is translated. With ZQ_SHOT_DIR set, pictures of the page, the logo and
// status pages and the comparison box are saved per language.

#include "SystemPageFixture.h"

#include "LogoSettingDlg.h"
#include "MiscDlg.h"
#include "ProjectDiff.h"
#include "SimDefaults.h"
#include "StatusInfoDlg.h"
#include "StyleLoader.h"

#include <QDir>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace system_test;

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Buttons whose text does not fit (only those shown).
QStringList Overflowing(QWidget *root)
{
    QStringList out;
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->contentsRect().width() - 4)
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return out;
}

} // namespace

class TestSystemLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void look_data();
    void look();
};

void TestSystemLook::initTestCase()
{
    zq::InitWidgetResources();
    QVERIFY(zq::LoadApplicationStyle(qApp));
}

void TestSystemLook::look_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("statusInfo"); // the "Status Info" button's translation
    QTest::newRow("English") << "English"
                             << "Status Info";
    QTest::newRow("simplified Chinese") << "Chinese"
                                        << "状态信息";
    QTest::newRow("traditional Chinese") << "ChineseTrad"
                                         << "狀態資訊";
}

void TestSystemLook::look()
{
    QFETCH(QString, language);
    QFETCH(QString, statusInfo);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(ZQ_QM_DIR "/ORQ_ZQ700_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);

    Fixture f;
    f.MakeCurrent();
    f.core.Data() = sim::BelievableMachineData();
    MachineData &d = f.core.Data();
    d.Version[0] = {0x0104, 0x0203, QStringLiteral("Oct 9 2024 10:12:00")};
    d.Version[1] = {0x0102, 0x0101, QStringLiteral("Sep 2 2024 16:40:31")};
    d.Version3 = 0x0107;
    d.LogoCfg = {0, WORKMODE_SWITCH, 3, 0, 0, 0, 1920, 1080};
    d.SystemWork = WORKMODE_SWITCH;

    MiscDlg page(f.core, f.edits);
    page.resize(1200, 680);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    emit f.core.Handler().SigUIRefreshAllCfg();
    page.EnableEthOutput(QStringLiteral("192.168.1.6"));
    QCoreApplication::processEvents();
    QCOMPARE(page.findChild<QWidget *>("topButtons")->findChild<QPushButton *>("pushButton")->text(),
             statusInfo);
    QVERIFY2(Overflowing(&page).isEmpty(), qPrintable(Overflowing(&page).join(", ")));
    SaveShot(&page, "misc-" + language);

    page.findChild<QWidget *>("topButtons")->findChild<QPushButton *>("pushButton_2")->click();
    emit f.core.Handler().SigUIRefreshLogoData(0);
    QCoreApplication::processEvents();
    QVERIFY2(Overflowing(page.LogoPage()).isEmpty(), qPrintable(Overflowing(page.LogoPage()).join(", ")));
    SaveShot(&page, "logo-" + language);
    emit page.LogoPage()->DlgClose();

    page.findChild<QWidget *>("topButtons")->findChild<QPushButton *>("pushButton")->click();
    for (VerInfo_Enum kind : {VERINFO_0, VERINFO_1, VERINFO_3})
        emit f.core.Handler().SigUIRefreshMachineVer(kind);
    emit f.core.Handler().SigUIRefreshMachineElectric();
    QCoreApplication::processEvents();
    SaveShot(&page, "status-" + language);
    emit page.StatusPage()->DlgClose();

    // The comparison shown before a project is sent.
    MachineData processor = d;
    processor.MosaicLayer.Layer[1].HS = 0;
    processor.GenLock = 2;
    for (int j = 0; j < 5; ++j)
        processor.Task[j].Hour = quint8(j);
    QString shown;
    QStringList overflowing;
    QTimer hand;
    connect(&hand, &QTimer::timeout, [&] {
        if (QDialog *box = OpenBox()) {
            hand.stop();
            QCoreApplication::processEvents();
            SaveShot(box, "comparison-" + language);
            shown = BoxText(box);
            overflowing = Overflowing(box);
            BoxButton(box, QMessageBox::Cancel)->click();
        }
    });
    hand.start(20);
    // As the page asks it (its own question text, translated by the page's context).
    ProjectDiffDlg::Confirm(&page,
                            QCoreApplication::translate("MiscDlg", "Send this project to the processor?"),
                            CompareProjects(processor, d, DiffScope::Sent));
    QVERIFY(!shown.isEmpty());
    QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join(", ")));
    if (language != QLatin1String("English"))
        QVERIFY2(!shown.contains(QLatin1String("Layers")), qPrintable(shown));

    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestSystemLook)
#include "tst_systemlook.moc"
