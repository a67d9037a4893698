// How the main window looks in each language: the font that draws the texts
// has the Chinese glyphs, and every navigation text and caption fits its
// place, the status bar's offline notice included. With ZQ_SHOT_DIR set it
// also saves pictures of the window, of the offline notice and of the exit
// question per language (from the screen when run on a display, e.g.
// under Xvfb with QT_QPA_PLATFORM=xcb).

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "MainWindow.h"
#include "MiddleHandler.h"
#include "ProgramDirectory.h"
#include "QueuedFrames.h"
#include "SendsInput.h"
#include "TestCore.h"
#include "TitleBar.h"
#include "TypedSends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;

namespace {

// Saves a PNG named after `name` in the folder that ZQ_SHOT_DIR names, and does nothing when that
// variable is unset or empty. The folder is created first, so a path that does not exist yet still
// works.
void SaveShot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // On xcb, grabWindow(0) takes the whole screen, so the window manager's frame and any modal
    // box appear as they are shown. On other platforms, such as offscreen, only the widget's own
    // rendering is taken.
    QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                       ? QGuiApplication::primaryScreen()->grabWindow(0)
                       : window->grab();
    // QVERIFY in a void helper returns from this helper only; the failure is still recorded
    // against the calling test.
    QVERIFY(shot.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Every character of `text` is in the font itself, not left to a fall-back.
bool FontHasGlyphs(const QFont &font, const QString &text)
{
    // Metrics come from the font itself, so a character that only a fall-back font could draw
    // counts as missing. Spaces are skipped, so gaps between words never fail the check.
    const QFontMetrics metrics(font);
    for (const QChar c : text) {
        if (!c.isSpace() && !metrics.inFont(c))
            return false;
    }
    return true;
}

bool Fits(const QLabel *label)
{
    // Single-line check: the advance of the whole text is compared with the contents rectangle,
    // which leaves out the frame and margins. For example, a 120-pixel-wide text fails in a label
    // whose contents are 118 pixels wide.
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

} // namespace

class TestMainWindowLook : public QObject
{
    Q_OBJECT
public:
    // The core is held by reference, not owned, so it must outlive this test object.
    explicit TestMainWindowLook(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void look_data();
    void look();
    // Reuses the three language rows, so the offline notice is checked once per language, just as
    // the look is.
    void offlineStatus_data() { look_data(); }
    void offlineStatus();

private:
    // Holds the program directory with the copied translations; QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir programDir_;
};

void TestMainWindowLook::initTestCase()
{
    // Every USB write reports success without going anywhere, so windows built here never wait on
    // real hardware.
    MiddleHandler::GetInstance()->SetUsbWriter([](const QByteArray &) { return true; });
    QVERIFY(programDir_.isValid());
    QDir target(programDir_.path());
    QVERIFY(target.mkpath(QStringLiteral("Language")));
    // Only the file name of each translation is kept, and it is copied from ZQ_QM_DIR into the
    // temporary Language folder; a copy fails if that file is missing there.
    for (const char *file : {kEnglishTranslation, kChineseTranslation, kChineseTradTranslation}) {
        const QString name = QFileInfo(QString::fromLatin1(file)).fileName();
        QVERIFY(QFile::copy(QDir(QStringLiteral(ZQ_QM_DIR)).filePath(name),
                            target.filePath(QStringLiteral("Language/") + name)));
    }
    // Called after the copies, so the program directory already holds the three translations when
    // it is set.
    SetProgramDirectory(programDir_.path());
}

void TestMainWindowLook::look_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    // The int later indexes three-entry arrays (the exit buttons and the offline texts), so these
    // enum values must be 0, 1 and 2 in this order. The name only labels the saved pictures.
    QTest::newRow("English") << int(LANGUAGE_ENGLISH) << "en";
    QTest::newRow("simplified Chinese") << int(LANGUAGE_CHINESE) << "zh_CN";
    QTest::newRow("traditional Chinese") << int(LANGUAGE_CHINESE_TRAD) << "zh_TW";
}

void TestMainWindowLook::look()
{
    QFETCH(int, language);
    QFETCH(QString, name);

    MainWindowOptions options;
    // Processor search and the on-screen keyboard are turned off, so the window comes up without
    // either.
    options.searchProcessors = false;
    options.openKeyboard = false;
    MainWindow w(core_, options);
    // The language is set before showing, so the first layout is already in that language.
    w.On_sigLanguageChange(LANGUAGE_TYPE(language));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Runs the pending layout and font events, so each button's contentsRect and text are final
    // before they are measured.
    QCoreApplication::processEvents();

    for (QPushButton *button : w.NavigationButtons()) {
        QVERIFY2(FontHasGlyphs(button->font(), button->text()),
                 qPrintable(button->text() + QStringLiteral(" in ") + QFontInfo(button->font()).family()));
        // Keeps 8 pixels of slack: a button whose contents are 100 pixels wide accepts text up to
        // 92 pixels.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <=
                     button->contentsRect().width() - 8,
                 qPrintable(button->text()));
        // Every navigation button must use a 14-point font in every language.
        QCOMPARE(QFontInfo(button->font()).pointSize(), 14);
    }
    // The captions, the working mode and each page's caption, shown in turn.
    for (QPushButton *button : w.NavigationButtons()) {
        // Clicking shows that button's page, which changes the page caption, so all three title
        // texts are measured for each page.
        button->click();
        QCoreApplication::processEvents();
        for (int i : {kAppTitleText, kPageCaptionText, kWorkModeText}) {
            auto *label = w.GetTitleBar()->findChild<QLabel *>(QStringLiteral("TitleText%1").arg(i));
            QVERIFY2(FontHasGlyphs(label->font(), label->text()), qPrintable(label->text()));
            QVERIFY2(Fits(label), qPrintable(label->text()));
        }
    }
    // Shows the second navigation page for the saved picture.
    w.NavigationButtons()[1]->click();
    QCoreApplication::processEvents();
    SaveShot(&w, QStringLiteral("mainwindow-") + name);

    // The exit question, answered with Cancel.
    QStringList texts;
    // close() opens the exit question and waits in the box's own event loop, so this timer,
    // polling every 20 ms, is what answers it from inside that loop.
    QTimer responder;
    responder.setInterval(20);
    connect(&responder, &QTimer::timeout, [&] {
        auto *box = qobject_cast<CustomMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Lets the box finish painting before its button texts are read and its picture is taken.
        QTest::qWait(100);
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            texts << b->text();
        SaveShot(box, QStringLiteral("exit-") + name);
        // Cancel refuses the close, which is why close() must return false below.
        box->Button(QMessageBox::Cancel)->click();
    });
    responder.start();
    QVERIFY(!w.close());
    // Only the OK and Cancel texts must be among the box's buttons; other buttons may be present
    // too.
    const QStringList expected[] = {{"OK", "Cancel"}, {"确定", "取消"}, {"確定", "取消"}};
    for (const QString &t : expected[language])
        QVERIFY2(texts.contains(t), qPrintable(texts.join(QLatin1Char(','))));
}

// Offline, the status bar names the project and counts the changes not yet
// sent, in each language, beside the connection's health; on line it says
// nothing of it.
void TestMainWindowLook::offlineStatus()
{
    QFETCH(int, language);
    QFETCH(QString, name);

    MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    zq::Core &core = core_;
    MainWindow w(core, options);
    w.On_sigLanguageChange(LANGUAGE_TYPE(language));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel *status = w.OfflineStatus();
    QVERIFY(!status->isVisible());

    // From here on, edits are held against the project named show.OPrj instead of being sent, and
    // that name appears in the notice.
    core.WorkOffline(QStringLiteral("show.OPrj"));
    // Records one undoable step through the edit path: a label, the field it changes, the new
    // value, and a sender that rebuilds the layer-geometry frame from the record.
    const auto move = [&](quint32 hs) {
        return w.Edits().Change<quint32>(
            QStringLiteral("Move layer 1"),
            [](MachineData &d) -> quint32 & { return d.MosaicLayer.Layer[0].HS; }, hs,
            [](zq::Core &c, const MachineData &d) {
                return zq::SendLayerGeometry(c, 0, d.MosaicLayer.Layer[0]);
            });
    };
    // Each new value is the current value plus an offset, so it always differs. Two such steps
    // give the count of 2 in the expected texts.
    QVERIFY(move(core.Data().MosaicLayer.Layer[0].HS + 100));
    QVERIFY(w.Edits().Change<quint8>(
        QStringLiteral("Brightness"),
        [](MachineData &d) -> quint8 & { return d.MosaicLayer.Picture[0].Brightness; },
        quint8(core.Data().MosaicLayer.Picture[0].Brightness + 1),
        [](zq::Core &c, const MachineData &d) { return zq::SendLayerPicture(c, d, WORKMODE_MOSAIC, 0); }));
    // QTRY is used because the notice may be updated after these calls return.
    QTRY_VERIFY(status->isVisible());
    const QStringList expected = {QStringLiteral("Offline: show.OPrj, changes not sent: 2"),
                                  QStringLiteral("离线：show.OPrj，未发送的更改：2"),
                                  QStringLiteral("離線：show.OPrj，未傳送的變更：2")};
    QTRY_COMPARE(status->text(), expected[language]);
    QVERIFY2(FontHasGlyphs(status->font(), status->text()), qPrintable(status->text()));
    QVERIFY2(Fits(status), qPrintable(status->text()));
    // Offline edits queue no frames at all.
    QVERIFY(zq::TakeQueuedFrames(core).isEmpty());

    // An undo counts down; a passing message does not hide the notice.
    QVERIFY(w.Edits().Undo());
    // chopped(1) drops the trailing "2" and "1" is appended, so the English text becomes "Offline:
    // show.OPrj, changes not sent: 1".
    QTRY_COMPARE(status->text(), expected[language].chopped(1) + QLatin1Char('1'));
    // A one-second status message must not hide the notice, which stays visible beside it.
    w.statusBar()->showMessage(QStringLiteral("Not sent: Take"), 1000);
    QVERIFY(status->isVisible());
    SaveShot(&w, QStringLiteral("offline-") + name);

    core.GoOnline();
    // Going on line hides the notice at once, with no waiting.
    QVERIFY(!status->isVisible());
    // Leaves no step from this row in the edit history.
    w.Edits().ClearHistory();
}

ZQ_CORE_TEST_MAIN(TestMainWindowLook)
#include "tst_mainwindowlook.moc"
