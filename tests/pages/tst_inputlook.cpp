// How the input, picture and preset pages look in each language with a
// processor's own data (the simulator's starting state): every button, label
// and choice text fits its place. With ZQ_SHOT_DIR set it also saves a picture
// of each page and dialog per language.

#include "ColorManagementDlg.h"
#include "EdidDlg.h"
#include "HDMIRGBColorDlg.h"
#include "ImageCrop.h"
#include "InputSrcCell.h"
#include "InputSrcSetDlg.h"
#include "ORQ_PicSetDlg.h"
#include "PageFixture.h"
#include "PresetDlg.h"
#include "ScheduleTaskDlg.h"
#include "SimDefaults.h"
#include "StyleLoader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

using namespace zq;

namespace {

// The page area of the main window at 1366 x 768 and at 1920 x 1080.
constexpr QSize kSmallPage(1180, 690);
constexpr QSize kLargePage(1734, 1002);

void SaveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// The texts of visible buttons and labels that do not fit their widget.
QStringList CutOff(QWidget *root)
{
    QStringList out;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        const int room = b->width() - (qobject_cast<QRadioButton *>(b) ? 22 : 8);
        if (b->fontMetrics().horizontalAdvance(b->text()) > room)
            out << b->text();
    }
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(root) || l->text().isEmpty() || l->wordWrap())
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            out << l->text();
    }
    for (QTabBar *bar : root->findChildren<QTabBar *>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->fontMetrics().horizontalAdvance(bar->tabText(i)) > bar->tabRect(i).width() - 16)
                out << bar->tabText(i);
        }
    }
    for (QGroupBox *g : root->findChildren<QGroupBox *>()) {
        if (g->isVisibleTo(root) && g->fontMetrics().horizontalAdvance(g->title()) > g->width() - 20)
            out << g->title();
    }
    return out;
}

// Visible widgets that lie over a visible sibling or reach out of their
// parent: what a layout that does not fit leaves behind.
QStringList Overlaps(QWidget *root)
{
    QStringList out;
    const auto name = [](const QWidget *w) {
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()),
                                            w->objectName());
    };
    QList<QWidget *> parents{root};
    parents += root->findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (!parent->isVisibleTo(root) && parent != root)
            continue;
        QList<QWidget *> kids;
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && w->isVisibleTo(root))
                kids << w;
        }
        for (int i = 0; i < kids.size(); ++i) {
            if (!parent->rect().contains(kids[i]->geometry()))
                out << name(kids[i]) + QStringLiteral(" outside ") + name(parent) +
                           QStringLiteral(" %1,%2 %3x%4 in %5x%6")
                               .arg(kids[i]->x())
                               .arg(kids[i]->y())
                               .arg(kids[i]->width())
                               .arg(kids[i]->height())
                               .arg(parent->width())
                               .arg(parent->height());
            for (int j = i + 1; j < kids.size(); ++j) {
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    out << name(kids[i]) + QStringLiteral(" over ") + name(kids[j]);
            }
        }
    }
    return out;
}

void Show(QWidget *w, const QSize &size)
{
    w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
}

} // namespace

class TestInputLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void look_data();
    void look();
};

void TestInputLook::initTestCase()
{
    InitWidgetResources();
    LoadApplicationStyle(qApp);
}

void TestInputLook::look_data()
{
    QTest::addColumn<QString>("qm");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pageSize");
    const struct {
        const char *row, *qm, *name;
    } languages[] = {
        {"English", "ORQ_ZQ700_English.qm", "en"},
        {"simplified Chinese", "ORQ_ZQ700_Chinese.qm", "zh_CN"},
        {"traditional Chinese", "ORQ_ZQ700_ChineseTrad.qm", "zh_TW"},
    };
    for (const auto &l : languages) {
        QTest::newRow(qPrintable(QStringLiteral("%1, 1366x768").arg(QLatin1String(l.row))))
            << l.qm << QStringLiteral("%1_1366").arg(QLatin1String(l.name)) << kSmallPage;
        QTest::newRow(qPrintable(QStringLiteral("%1, 1920x1080").arg(QLatin1String(l.row))))
            << l.qm << QStringLiteral("%1_1920").arg(QLatin1String(l.name)) << kLargePage;
    }
}

void TestInputLook::look()
{
    QFETCH(QString, qm);
    QFETCH(QString, name);
    QFETCH(QSize, pageSize);
    QTranslator translator;
    QVERIFY(translator.load(QDir(QStringLiteral(ZQ_QM_DIR)).filePath(qm)));
    QCoreApplication::installTranslator(&translator);

    PageFixture f;
    f.Data() = sim::BelievableMachineData();
    f.Data().InputTile[0].Name = QString();

    // The input page: port 1 selected, the first tile made of two inputs.
    InputSrcSetDlg input(f.core, f.edits);
    Show(&input, pageSize);
    emit f.Handler().SigUIRefreshInputCfg();
    for (int p = 0; p < kPortCount; ++p)
        emit f.Handler().SigUIRefreshInputSignal(p, f.Data().PortCfg[p].ActId);
    emit f.Handler().SigUIRefreshInputTile();
    input.OnClickInputSrc(1, 0);
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(&input).isEmpty(), qPrintable(CutOff(&input).join(" | ")));
    QVERIFY2(Overlaps(&input).isEmpty(), qPrintable(Overlaps(&input).join(" | ")));
    SaveShot(&input, QStringLiteral("input_%1").arg(name));

    // The tile-select buttons of the first tile.
    input.On_SigClickInputSubSrc(6, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QVERIFY(input.TileSelectButton(0, 0)->isVisible());
    SaveShot(&input, QStringLiteral("input_tileselect_%1").arg(name));
    QVERIFY2(CutOff(&input).isEmpty(), qPrintable(CutOff(&input).join(" | ")));
    QVERIFY2(Overlaps(&input).isEmpty(), qPrintable(Overlaps(&input).join(" | ")));
    SaveShot(&input, QStringLiteral("input_tileselect_%1").arg(name));
    input.On_SigClickInputSubSrc(6, 0);

    // A crop inside the picture, so that the preview shows its rectangle.
    InputCropRecord &crop = f.Data().InputCrop[1];
    crop.HS[0][0] = quint16(crop.CropE[0][0] / 8);
    crop.VS[0][0] = quint16(crop.CropF[0][0] / 8);
    crop.HAct[0][0] = quint16(crop.CropE[0][0] * 3 / 4);
    crop.VAct[0][0] = quint16(crop.CropF[0][0] * 3 / 4);
    crop.OnOff[0][0] = 1;
    input.FormButton(0)->click();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(input.CropDialog()).isEmpty(), qPrintable(CutOff(input.CropDialog()).join(" | ")));
    QVERIFY2(Overlaps(&input).isEmpty(), qPrintable(Overlaps(&input).join(" | ")));
    SaveShot(&input, QStringLiteral("input_crop_%1").arg(name));
    input.CropDialog()->close();

    input.FormButton(3)->click();
    input.EdidDialog()->AdvanceButton()->click();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(input.EdidDialog()).isEmpty(), qPrintable(CutOff(input.EdidDialog()).join(" | ")));
    QVERIFY2(Overlaps(&input).isEmpty(), qPrintable(Overlaps(&input).join(" | ")));
    SaveShot(&input, QStringLiteral("input_edid_%1").arg(name));
    input.EdidDialog()->close();

    input.FormButton(6)->click();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(input.ColorRangeDialog()).isEmpty(),
             qPrintable(CutOff(input.ColorRangeDialog()).join(" | ")));
    QVERIFY2(Overlaps(&input).isEmpty(), qPrintable(Overlaps(&input).join(" | ")));
    SaveShot(&input, QStringLiteral("input_colourrange_%1").arg(name));
    input.ColorRangeDialog()->close();

    // The picture page in mosaic mode, then in backup mode with a custom
    // colour temperature.
    ORQ_PicSetDlg picture(f.core, f.edits);
    Show(&picture, pageSize);
    picture.FullRefresh();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(&picture).isEmpty(), qPrintable(CutOff(&picture).join(" | ")));
    QVERIFY2(Overlaps(&picture).isEmpty(), qPrintable(Overlaps(&picture).join(" | ")));
    SaveShot(&picture, QStringLiteral("picture_%1").arg(name));
    f.Data().SystemWork = WORKMODE_BACKUP;
    f.Data().BackupLayer.Picture[0].ColorTempMode = 8;
    f.Data().GammaMode = 8;
    f.Data().GammaValue = 23;
    picture.FullRefresh();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(&picture).isEmpty(), qPrintable(CutOff(&picture).join(" | ")));
    QVERIFY2(Overlaps(&picture).isEmpty(), qPrintable(Overlaps(&picture).join(" | ")));
    SaveShot(&picture, QStringLiteral("picture_backup_colourmanagement_%1").arg(name));

    // Presets in switcher mode (with the preset source) and the tasks.
    f.Data().SystemWork = WORKMODE_SWITCH;
    f.Data().PresetValid[WORKMODE_SWITCH][3] = 1;
    f.Data().PresetName[WORKMODE_SWITCH][3] = QStringLiteral("Stage");
    PresetDlg presets(f.core, f.edits);
    Show(&presets, pageSize);
    emit f.Handler().SigUIRefreshAllCfg();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(&presets).isEmpty(), qPrintable(CutOff(&presets).join(" | ")));
    SaveShot(&presets, QStringLiteral("presets_%1").arg(name));

    f.Data().SystemWork = WORKMODE_MOSAIC;
    ScheduleTaskDlg *tasks = presets.TaskDialog();
    tasks->show();
    QVERIFY(QTest::qWaitForWindowExposed(tasks));
    tasks->TaskButton(1)->click();
    QCoreApplication::processEvents();
    QVERIFY2(CutOff(tasks).isEmpty(), qPrintable(CutOff(tasks).join(" | ")));
    SaveShot(tasks, QStringLiteral("tasks_%1").arg(name));
    tasks->close();

    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestInputLook)
#include "tst_inputlook.moc"
