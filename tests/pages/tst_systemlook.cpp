// How the system page and its sub-pages look in each language, filled with a
// believable processor's data: every button text fits its button and every
// text is translated. With ZQ_SHOT_DIR set, pictures of the page, the logo and
// status pages and the comparison box are saved per language.
//
// At the page area of a 1366 x 768 and a 1920 x 1080 window, the system, logo,
// status, preset and task pages and the questions they ask show no widget over
// another, no cut text and no untranslated text.

#include "SystemPageFixture.h"

#include "LogoSettingDlg.h"
#include "MiscDlg.h"
#include "PresetDlg.h"
#include "ProjectDiff.h"
#include "ScheduleTaskDlg.h"
#include "SimDefaults.h"
#include "StatusInfoDlg.h"
#include "StyleLoader.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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
        // As drawn: "&&" shows one ampersand, a single one marks a shortcut.
        QString shown = b->text();
        shown.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        // The frame images take 6 pixels a side and the text keeps 4 more.
        if (b->fontMetrics().horizontalAdvance(shown) > b->contentsRect().width() - 2 * (6 + 4))
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return out;
}

// The page area of the main window at a screen size: the window less the
// navigation column, the title bar and the status bar.
QSize PageArea(const QSize &window)
{
    return window - QSize(168, 32 + 24);
}

bool Shown(QWidget *w, QWidget *root)
{
    return w->isVisibleTo(root) && !w->isWindow() && w->width() > 0 && w->height() > 0;
}

// Visible widgets laid over a visible sibling (each pair once).
QStringList Overlapping(QWidget *root)
{
    QStringList out;
    QList<QWidget *> parents{root};
    parents += root->findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (!Shown(parent, root) && parent != root)
            continue;
        QList<QWidget *> kids;
        for (QObject *o : parent->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && Shown(w, root))
                kids << w;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    out << QStringLiteral("%1 over %2").arg(kids[i]->objectName(), kids[j]->objectName());
    }
    return out;
}

// Texts cut short: labels, group titles and check or radio texts wider than
// their widget.
QStringList Cut(QWidget *root)
{
    QStringList out = Overflowing(root);
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (!Shown(l, root) || l->wordWrap() || l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull())
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            out << QStringLiteral("%1 \"%2\"").arg(l->objectName(), l->text());
    }
    // A button's frame images take 6 pixels at the top and at the bottom, and
    // the text wants a pixel of air.
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        if (Shown(b, root) && !b->text().isEmpty() &&
            b->height() < b->fontMetrics().tightBoundingRect(b->text()).height() + 2 * 7)
            out << QStringLiteral("%1 \"%2\" %3 high").arg(b->objectName(), b->text()).arg(b->height());
    }
    for (QGroupBox *g : root->findChildren<QGroupBox *>()) {
        if (Shown(g, root) && g->fontMetrics().horizontalAdvance(g->title()) > g->width() - 16)
            out << QStringLiteral("%1 \"%2\"").arg(g->objectName(), g->title());
    }
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QPushButton *>(b) || !Shown(b, root) || b->text().isEmpty())
            continue;
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->width() - 20)
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return out;
}

// Texts left in English in a Chinese language: words of three or more Latin
// letters other than names the processor and the trade use as they are.
QStringList Untranslated(QWidget *root)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    // The build dates the boards report are the processor's own text.
    static const QStringList names{"LOGO", "HDMI", "OFF", "Ver", "SDI", "DVI", "VGA", "Jan", "Feb", "Mar",
                                   "Apr",  "May",  "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList texts;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (Shown(b, root))
            texts << b->text();
    for (QLabel *l : root->findChildren<QLabel *>())
        if (Shown(l, root))
            texts << l->text();
    for (QGroupBox *g : root->findChildren<QGroupBox *>())
        if (Shown(g, root))
            texts << g->title();
    QStringList out;
    for (const QString &text : texts) {
        auto it = word.globalMatch(text);
        while (it.hasNext()) {
            const QString w = it.next().captured();
            if (!names.contains(w) && !w.startsWith(QLatin1String("ZQ")))
                out << text;
        }
    }
    out.removeDuplicates();
    return out;
}

void CheckLook(QWidget *root, const QString &language, const QString &what)
{
    const QStringList over = Overlapping(root);
    QVERIFY2(over.isEmpty(), qPrintable(what + ": " + over.join(", ")));
    const QStringList cut = Cut(root);
    QVERIFY2(cut.isEmpty(), qPrintable(what + ": " + cut.join(", ")));
    if (language != QLatin1String("English")) {
        const QStringList english = Untranslated(root);
        QVERIFY2(english.isEmpty(), qPrintable(what + ": " + english.join(", ")));
    }
}

// Shows the question `open` asks, checks and pictures it with its default
// button, and answers Cancel.
void LookAtQuestion(const std::function<void()> &open, const QString &language, const QString &name,
                    const QString &expectedText)
{
    QString shown;
    QString defaultButton;
    QStringList problems;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        QDialog *box = OpenBox();
        if (!box)
            return;
        hand.stop();
        QCoreApplication::processEvents();
        shown = BoxText(box);
        for (QPushButton *b : box->findChildren<QPushButton *>())
            if (b->isDefault())
                defaultButton = b->text();
        problems = Overflowing(box) + Overlapping(box);
        if (language != QLatin1String("English"))
            problems += Untranslated(box);
        SaveShot(box, name);
        BoxButton(box, QMessageBox::Cancel)->click();
    });
    hand.start(20);
    open();
    QTRY_VERIFY2(!shown.isEmpty(), qPrintable(name));
    if (!expectedText.isEmpty())
        QVERIFY2(shown.contains(expectedText), qPrintable(shown));
    QCOMPARE(defaultButton, QCoreApplication::translate("CustomMsgBox", "Cancel"));
    QVERIFY2(problems.isEmpty(), qPrintable(name + ": " + problems.join(", ")));
}

} // namespace

class TestSystemLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void look_data();
    void look();
    void pagesAtScreenSizes_data();
    void pagesAtScreenSizes();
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

void TestSystemLook::pagesAtScreenSizes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const char *language : {"English", "Chinese", "ChineseTrad"})
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
            QTest::addRow("%s %dx%d", language, screen.width(), screen.height())
                << QString::fromLatin1(language) << screen;
}

void TestSystemLook::pagesAtScreenSizes()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(ZQ_QM_DIR "/ORQ_ZQ700_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
    const QString suffix = QStringLiteral("-%1-%2x%3").arg(language).arg(screen.width()).arg(screen.height());

    Fixture f;
    f.MakeCurrent();
    f.core.Data() = sim::BelievableMachineData();
    MachineData &d = f.core.Data();
    d.Version[0] = {0x0104, 0x0203, QStringLiteral("Oct 9 2024 10:12:00")};
    d.Version[1] = {0x0102, 0x0101, QStringLiteral("Sep 2 2024 16:40:31")};
    d.Version3 = 0x0107;
    d.LogoCfg = {0, WORKMODE_SWITCH, 3, 0, 0, 0, 1920, 1080};
    d.SystemWork = WORKMODE_SWITCH;
    for (int i : {0, 3, 4, 11})
        d.PresetValid[WORKMODE_SWITCH][i] = 1;
    d.PresetName[WORKMODE_SWITCH][3] = QStringLiteral("Keynote");
    d.Task[2].TaskOption = 2;
    d.TaskStatus = 1;

    MiscDlg page(f.core, f.edits);
    PresetDlg presets(f.core, f.edits);
    page.SetSchedulePage(presets.TaskDialog());
    page.resize(PageArea(screen));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    emit f.core.Handler().SigUIRefreshAllCfg();
    page.EnableEthOutput(QStringLiteral("192.168.1.6"));
    QCoreApplication::processEvents();
    CheckLook(&page, language, "system page");
    SaveShot(&page, "system" + suffix);

    // Standing alone here, the page may grow when a sub-page shows; in the
    // main window the page stack holds it to the page area.
    auto keepPageArea = [&] {
        page.resize(PageArea(screen));
        QCoreApplication::processEvents();
    };
    auto top = [&page](const char *name) {
        return page.findChild<QWidget *>("topButtons")->findChild<QPushButton *>(name);
    };
    top("pushButton_2")->click();
    emit f.core.Handler().SigUIRefreshLogoData(0);
    QCoreApplication::processEvents();
    keepPageArea();
    CheckLook(page.LogoPage(), language, "logo page");
    SaveShot(&page, "logo" + suffix);
    emit page.LogoPage()->DlgClose();

    top("pushButton")->click();
    for (VerInfo_Enum kind : {VERINFO_0, VERINFO_1, VERINFO_3})
        emit f.core.Handler().SigUIRefreshMachineVer(kind);
    emit f.core.Handler().SigUIRefreshMachineElectric();
    QCoreApplication::processEvents();
    keepPageArea();
    CheckLook(page.StatusPage(), language, "status page");
    SaveShot(&page, "status" + suffix);
    emit page.StatusPage()->DlgClose();

    top("pushButton_3")->click();
    QCoreApplication::processEvents();
    keepPageArea();
    CheckLook(presets.TaskDialog(), language, "task page");
    SaveShot(&page, "tasks" + suffix);
    emit presets.TaskDialog()->DlgClose();

    presets.resize(PageArea(screen));
    presets.show();
    QVERIFY(QTest::qWaitForWindowExposed(&presets));
    emit f.core.Handler().SigUiRefreshPresetValid();
    QCoreApplication::processEvents();
    CheckLook(&presets, language, "preset page");
    SaveShot(&presets, "presets" + suffix);

    // The questions, each with Cancel as its default button.
    auto tr = [](const char *context, const char *text) {
        return QCoreApplication::translate(context, text);
    };
    auto pageButton = [&page](const char *name) {
        for (const char *area : {"topButtons", "groups"})
            if (auto *b = page.findChild<QWidget *>(QLatin1String(area))->findChild<QPushButton *>(name))
                return b;
        return static_cast<QPushButton *>(nullptr);
    };
    LookAtQuestion([&] { pageButton("pushButton_4")->click(); }, language, "confirm-factory-reset" + suffix,
                   tr("MiscDlg", "Factory Reset?"));
    LookAtQuestion([&] { pageButton("pushButton_16")->click(); }, language,
                   "confirm-get-destination" + suffix, tr("MiscDlg", "Get Destination Data?"));
    LookAtQuestion([&] { presets.ClearAllButton()->click(); }, language, "confirm-clear-presets" + suffix,
                   tr("PresetDlg", "Clear All Presets?"));
    LookAtQuestion([&] { presets.TaskDialog()->ClearButton()->click(); }, language,
                   "confirm-clear-tasks" + suffix, tr("ScheduleTaskDlg", "Clear Tasks?"));
    // A comparison whose read-back went unanswered offers to try again.
    {
        BoxAnswer ok(QMessageBox::Ok);
        pageButton("pushButton_17")->click();
    }
    f.MakeCurrent(QStringLiteral("192.168.1.6"));
    LookAtQuestion([] {}, language, "confirm-read-back-retry" + suffix,
                   tr("MiscDlg", "The processor did not answer the read-back. Nothing was sent."));

    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestSystemLook)
#include "tst_systemlook.moc"
