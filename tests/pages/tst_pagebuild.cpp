// Pages are built in place: a widget that already holds other widgets is
// never moved to another parent while its page is built. Such a move makes
// every widget below it take the style sheets again, which on the pages with
// many sliders or cells cost as much as building them (tabs made beside
// their tab widget and then added, a dialog made in one page and embedded in
// another).

#include "DestinationDlg.h"
#include "InputSrcSetDlg.h"
#include "MiscDlg.h"
#include "ORQ_OpSetDlg.h"
#include "ORQ_PicSetDlg.h"
#include "PageFixture.h"
#include "PresetDlg.h"

#include <QtTest>

#include <functional>

using namespace zq;

namespace {

using Build = std::function<void(PageFixture &, QWidget *holder)>;

// Counts moves of widgets that have widgets of their own.
class MoveCounter : public QObject
{
public:
    QStringList moved;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt's own parts (a combo box's list, made at its first item) are
        // Qt's business.
        if (event->type() == QEvent::ParentChange && watched->isWidgetType() &&
            !watched->inherits("QComboBoxPrivateContainer") && !watched->inherits("QComboBoxListView") &&
            !watched->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            moved << QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                         watched->objectName();
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Build)

class TestPageBuild : public QObject
{
    Q_OBJECT
private slots:
    void noBuiltWidgetIsMovedWhileAPageIsBuilt_data();
    void noBuiltWidgetIsMovedWhileAPageIsBuilt();
};

void TestPageBuild::noBuiltWidgetIsMovedWhileAPageIsBuilt_data()
{
    QTest::addColumn<Build>("build");
    QTest::newRow("layout page and its source list") << Build([](PageFixture &f, QWidget *holder) {
        auto *page = new ORQ_OpSetDlg(f.core, f.edits, holder);
        page->EnsureInputList();
    });
    QTest::newRow("destination page's tabs") << Build([](PageFixture &f, QWidget *holder) {
        new DestinationDlg(f.core, f.edits, holder);
    });
    QTest::newRow("picture page's tabs") << Build([](PageFixture &f, QWidget *holder) {
        new ORQ_PicSetDlg(f.core, f.edits, holder);
    });
    QTest::newRow("input page, its dialogs opened") << Build([](PageFixture &f, QWidget *holder) {
        auto *page = new InputSrcSetDlg(f.core, f.edits, holder);
        page->CropDialog();
    });
    QTest::newRow("system page with the presets page's schedule") << Build([](PageFixture &f, QWidget *holder) {
        auto *presets = new PresetDlg(f.core, f.edits, holder);
        auto *system = new MiscDlg(f.core, f.edits, holder);
        system->SetSchedulePage(presets->TaskDialog(system->SchedulePageHolder()));
    });
}

void TestPageBuild::noBuiltWidgetIsMovedWhileAPageIsBuilt()
{
    QFETCH(Build, build);
    PageFixture f;
    // The pages are built into a window on screen, as the main window does.
    QWidget window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MoveCounter counter;
    qApp->installEventFilter(&counter);
    build(f, &window);
    qApp->removeEventFilter(&counter);
    QVERIFY2(counter.moved.isEmpty(), qPrintable(counter.moved.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestPageBuild)
#include "tst_pagebuild.moc"
