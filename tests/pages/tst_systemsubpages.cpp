// The logo and status sub-pages: the texts they make of the reports (with the
// spacing and number formats the operator reads) and what the logo page sends.

#include "SystemPageFixture.h"

#include "LogoSettingDlg.h"
#include "Opcodes.h"
#include "StatusInfoDlg.h"
#include "SystemTexts.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using namespace system_test;

class TestSystemSubPages : public QObject
{
    Q_OBJECT

private slots:
    // A fresh fixture is built for every test function and every data row, so machine data and
    // recorded frames never carry over from one row to the next.
    void init();
    void cleanup();

    void logoStatusText_data();
    void logoStatusText();
    void logoCommandCarriesLayerViewAndOperation_data();
    void logoCommandCarriesLayerViewAndOperation();
    void rotatedLayerBlocksSavingTheLogo();
    void logoProgressFollowsTheReports();
    void previewAndProgramOnlyInSwitcherMode();

    void versionLines_data();
    void versionLines();
    void voltageRows();

private:
    std::unique_ptr<Fixture> f;
};

void TestSystemSubPages::init()
{
    f = std::make_unique<Fixture>();
    f->MakeCurrent();
}

void TestSystemSubPages::cleanup()
{
    // Dropping the fixture here ends what init built, before the next row makes its own.
    f.reset();
}

// Each row pairs a reported state byte and mode with the status line expected for a 1920 x 1080
// logo. The two rows named for saving and loading expect the line already shown ("previous") to
// stay. State 9 expects an empty line. Mode 1 expects an empty mode word after the size.
void TestSystemSubPages::logoStatusText_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // The expected "None" text keeps its trailing spaces, so any trimming of the line fails this
    // row.
    QTest::newRow("none") << 0 << 2 << "LOGO  None  ";
    QTest::newRow("saved, switcher") << 3 << 2 << "LOGO  Saved    1920 x 1080  HDMI Switcher";
    QTest::newRow("loaded, mosaic") << 6 << 0 << "LOGO  Loaded    1920 x 1080  Mosaic Mode";
    QTest::newRow("saved, unknown mode") << 3 << 1 << "LOGO  Saved    1920 x 1080  ";
    QTest::newRow("saving keeps the line") << 2 << 4 << "previous";
    QTest::newRow("loading keeps the line") << 5 << 4 << "previous";
    QTest::newRow("unknown state") << 9 << 0 << "";
}

// The same text is checked twice. The first check calls zq::LogoStatusText directly with
// "previous" as the old line. The second goes through the page after a refresh signal, where the
// old line is whatever lineEdit holds. Both must agree. pushButton must be enabled for every state
// but 0.
void TestSystemSubPages::logoStatusText()
{
    QFETCH(int, state);
    QFETCH(int, mode);
    QFETCH(QString, text);
    LogoCfgRecord logo;
    logo.ByteA = quint8(state);
    logo.Mode = mode;
    logo.Width = 1920;
    logo.Height = 1080;
    QCOMPARE(zq::LogoStatusText(logo, QStringLiteral("previous")), text);

    LogoSettingDlg page(f->core, f->edits);
    // The field is seeded before the report, so the rows that keep the line have "previous" to
    // keep.
    page.findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral("previous"));
    // The record is written into the core first; the page is expected to read it when the refresh
    // signal arrives.
    f->core.Data().LogoCfg = logo;
    emit f->core.Handler().SigUIRefreshLogoData(0);
    QCOMPARE(page.StatusText(), text);
    QCOMPARE(page.findChild<QPushButton *>("pushButton")->isEnabled(), state != 0);
}

// Each row names the layer and view buttons to click, an empty name meaning no click, and then the
// action button. It also gives the layer, view and operation bytes the single Logo frame must
// carry. In "save layer 3, preview", pushButton_4 yields layer byte 2, so the layer bytes count
// from 0. With nothing checked, both bytes are expected to be 0.
void TestSystemSubPages::logoCommandCarriesLayerViewAndOperation_data()
{
    QTest::addColumn<QString>("layerButton"); // empty: none checked
    QTest::addColumn<QString>("viewButton");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("operation");
    QTest::newRow("save layer 3, preview") << "pushButton_4"
                                           << "pushButton_7"
                                           << "pushButton_6" << 2 << 1 << 1;
    QTest::newRow("load, program") << "pushButton_2"
                                   << "pushButton_8"
                                   << "pushButton" << 0 << 0 << 4;
    QTest::newRow("delete, nothing checked") << ""
                                             << ""
                                             << "pushButton_9" << 0 << 0 << 7;
}

void TestSystemSubPages::logoCommandCarriesLayerViewAndOperation()
{
    QFETCH(QString, layerButton);
    QFETCH(QString, viewButton);
    QFETCH(QString, action);
    QFETCH(int, layer);
    QFETCH(int, view);
    QFETCH(int, operation);
    // Switcher mode is the one mode in which the preview and program buttons show, per
    // previewAndProgramOnlyInSwitcherMode.
    f->core.Data().SystemWork = WORKMODE_SWITCH;
    f->core.Data().LogoCfg.ByteA = 3; // Load is enabled
    LogoSettingDlg page(f->core, f->edits);
    emit f->core.Handler().SigUIRefreshLogoData(0);
    // The layer is clicked first and then the view, both before the action, so the action sees
    // both selections.
    for (const QString &name : {layerButton, viewButton})
        if (!name.isEmpty())
            page.findChild<QPushButton *>(name)->click();
    page.findChild<QPushButton *>(action)->click();

    const QVector<zq::QueuedFrame> frames = f->Frames();
    // Exactly one frame is allowed, so the selection clicks themselves must send nothing.
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].opcode, zq::op::Logo);
    // Index, mode, view, layer, operation.
    const QByteArray p = frames[0].params;
    // p.at(0), the index, is not checked. Bytes 1 to 4 follow the order named above.
    QCOMPARE(int(p.at(1)), int(WORKMODE_SWITCH));
    QCOMPARE(int(p.at(2)), view);
    QCOMPARE(int(p.at(3)), layer);
    QCOMPARE(int(p.at(4)), operation);
    // Sending also stores the work mode back into LogoCfg.Mode, the field logoStatusText reads to
    // choose the mode word.
    QCOMPARE(f->core.Data().LogoCfg.Mode, qint32(WORKMODE_SWITCH));
}

void TestSystemSubPages::rotatedLayerBlocksSavingTheLogo()
{
    // The check reads the mosaic set whatever the working mode.
    f->core.Data().SystemWork = WORKMODE_BACKUP;
    // Layer index 2 is the one pushButton_4 selects (layer byte 2 in the data rows), so saving
    // with that choice must be refused.
    f->core.Data().MosaicLayer.Layer[2].Rotation = 1;
    LogoSettingDlg page(f->core, f->edits);
    page.findChild<QPushButton *>("pushButton_4")->click();
    // The answerer is set up before the click that raises the box, so it is in place when the box
    // appears. It answers Ok and keeps the text.
    BoxAnswer ok(QMessageBox::Ok);
    page.findChild<QPushButton *>("pushButton_6")->click();
    // QTRY_VERIFY keeps processing events until the box has been answered.
    QTRY_VERIFY(ok.Answered());
    QCOMPARE(ok.Text(), QStringLiteral("Layer Roation Is On,Can't Save Logo."));
    QCOMPARE(f->Frames().size(), 0);

    page.findChild<QPushButton *>("pushButton_5")->click(); // layer 4 is not rotated
    page.findChild<QPushButton *>("pushButton_6")->click();
    QCOMPARE(f->Frames().size(), 1);
}

// Each report sets the state and the percent and then announces them. The dialog's label follows
// the state: Saving for 2, Loading for 5. Its value follows the percent.
void TestSystemSubPages::logoProgressFollowsTheReports()
{
    LogoSettingDlg page(f->core, f->edits);
    page.show();
    QVERIFY(!page.Progress()->isVisible());
    LogoCfgRecord &logo = f->core.Data().LogoCfg;
    const struct {
        int state;
        int percent;
        const char *label;
    } reports[] = {{2, 0, "Logo Saving"}, {2, 40, "Logo Saving"}, {2, 100, nullptr}, {5, 0, "Logo Loading"}};
    for (const auto &r : reports) {
        logo.ByteA = quint8(r.state);
        logo.ByteB = quint8(r.percent);
        emit f->core.Handler().SigUIRefreshLogoData(0);
        if (r.label) {
            QCOMPARE(page.Progress()->labelText(), QString::fromLatin1(r.label));
            QCOMPARE(page.Progress()->value(), r.percent);
        } else {
            QVERIFY(!page.Progress()->isVisible()); // 100: done, reset and hidden
        }
    }
}

void TestSystemSubPages::previewAndProgramOnlyInSwitcherMode()
{
    LogoSettingDlg page(f->core, f->edits);
    // The page is shown first, because a child's isVisible is true only when all its ancestors are
    // visible too.
    page.show();
    // Each mode is followed by a full refresh; only WORKMODE_SWITCH may show the preview and
    // program buttons.
    for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP}) {
        f->core.Data().SystemWork = mode;
        emit f->core.Handler().SigUIRefreshAllCfg();
        QCOMPARE(page.findChild<QPushButton *>("pushButton_7")->isVisible(), mode == WORKMODE_SWITCH);
        QCOMPARE(page.findChild<QPushButton *>("pushButton_8")->isVisible(), mode == WORKMODE_SWITCH);
    }
}

// kind picks which record the report refreshes. main0 and ui0 are the lines expected for the
// boards that were not refreshed. ver is the last line, which no kind changes.
void TestSystemSubPages::versionLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // label, label_2, label_4, label_3 after the report
    const QString main0 = "Main Board: B0000 A0001 Jan 7 2019 15:00:25";
    const QString ui0 = "UI Board: B0002 A0002 Mar 1 2019 10:26:25";
    const QString ver = "ZQ770 Ver:1.04";
    QTest::newRow("main board with text")
        << 0 << "Oct 9 2024" << QStringList{"Main Board: B0012 A00AB Oct 9 2024", ui0, "", ver};
    QTest::newRow("main board without text")
        << 0 << "" << QStringList{"Main Board: B0012 A00AB ", ui0, "", ver};
    QTest::newRow("UI board") << 1 << "x" << QStringList{main0, "UI Board: B0034 A0056 x", "", ver};
    // The Ethernet line uses Version3 only, printed as V and four hex digits: 0x0A0B gives V0A0B.
    // The text is not used.
    QTest::newRow("Ethernet board") << 3 << "" << QStringList{main0, ui0, "Eth Board: V0A0B", ver};
    QTest::newRow("kind 2 changes nothing") << 2 << "x" << QStringList{main0, ui0, "", ver};
}

void TestSystemSubPages::versionLines()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    MachineData &d = f->core.Data();
    // Both boards get the same text; only the refreshed kind's line may show it.
    d.Version[0] = {0x12, 0xAB, text};
    d.Version[1] = {0x34, 0x56, text};
    d.Version3 = 0x0A0B;
    StatusInfoDlg page(f->core, f->edits);
    emit f->core.Handler().SigUIRefreshMachineVer(VerInfo_Enum(kind));
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << page.LineText(i);
    QCOMPARE(shown, lines);
}

void TestSystemSubPages::voltageRows()
{
    MachineData &d = f->core.Data();
    // Both arrays hold kVoltageCount entries, and each must fit the matching MachineData array for
    // std::copy below.
    const qint16 standard[kVoltageCount] = {5000, 3300, 1800, 1200, 1000, 2500, -1};
    const qint16 measured[kVoltageCount] = {4980, 3310, 1795, 1210, 990, 2490, -1};
    std::copy(std::begin(standard), std::end(standard), std::begin(d.StdVoltage));
    std::copy(std::begin(measured), std::end(measured), std::begin(d.Voltage));
    StatusInfoDlg page(f->core, f->edits);
    // The column title is checked before any report arrives.
    QCOMPARE(page.ColumnTitle(), QStringLiteral("Electrical state"));
    emit f->core.Handler().SigUIRefreshMachineElectric();
    // Rows read "Voltage,(STD: s mv),m mv". Index 6 holds -1 and is expected as 65535, so the
    // values are read as unsigned 16-bit.
    QCOMPARE(page.VoltageRow(0), QStringLiteral("Voltage,(STD: 5000 mv),4980 mv"));
    QCOMPARE(page.VoltageRow(4), QStringLiteral("Voltage,(STD: 1000 mv),990 mv"));
    QCOMPARE(page.VoltageRow(6), QStringLiteral("Voltage,(STD: 65535 mv),65535 mv"));

    // Every row is rewritten on each report.
    d.Voltage[0] = 5010;
    // Only Voltage[0] changed, yet a second report must refresh the row.
    emit f->core.Handler().SigUIRefreshMachineElectric();
    QCOMPARE(page.VoltageRow(0), QStringLiteral("Voltage,(STD: 5000 mv),5010 mv"));
}

QTEST_MAIN(TestSystemSubPages)
#include "tst_systemsubpages.moc"
