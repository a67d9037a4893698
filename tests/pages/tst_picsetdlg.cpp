// The picture page: the record each tab edits per working mode and the bytes
// its frame carries, colour temperature presets, resets, scenes and gamma,
// and slider drags that are one undoable step each.

#include "ColorManagementDlg.h"
#include "LayerPicSetTabDlg.h"
#include "NeoSliderComb.h"
#include "ORQ_PicSetDlg.h"
#include "PageFixture.h"
#include "SendRings.h"
#include "SendsLayers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

using namespace zq;

namespace {

// A drag of a slider from where it is to `to`, released there.
void Drag(NeoSliderComb *comb, int to)
{
    // Pressing the slider first makes every position change below happen inside one press, so the
    // page can keep a single undo step until the release.
    QSlider *s = comb->Slider();
    s->setSliderDown(true);
    // The halfway stop, by integer division, makes the drag pass a middle value first; from 50 to
    // 70 it moves to 60 and then 70, so the page sees more than one value change within one press.
    s->setSliderPosition((s->value() + to) / 2);
    s->setSliderPosition(to);
    s->setSliderDown(false);
}

// Acts as typing and pressing Enter: setText alone does not emit editingFinished, so the signal is
// emitted by hand to make the field commit its text.
void Type(NeoSliderComb *comb, const QString &text)
{
    comb->Field()->setText(text);
    emit comb->Field()->editingFinished();
}

// Fills the short send ring, so that the next frame cannot be queued while
// the record stays the current processor's.
void FillRing(PageFixture &f)
{
    // Starting from Queued lets the first take run; the loop stops at the first result that is not
    // sent, after at most one take past the slot count, so a ring that never fills fails the
    // comparison below.
    SendResult last = SendResult::Queued;
    for (int i = 0; i < kShortRingSlots + 1 && Sent(last); ++i)
        last = zq::SendTake(f.core);
    QCOMPARE(last, SendResult::RingFull);
}

// Gives each kind of layer record its own values, in the 40s for mosaic, the 30s for switch groups
// and the 20s for backup, so a slider shows which record its tab reads; as the tests read them,
// the fields run brightness, contrast, saturation, colour temperature mode, then the red, green
// and blue gains.
void FillPictures(MachineData &d)
{
    for (int k = 0; k < kMosaicLayerCount; ++k)
        d.MosaicLayer.Picture[k] = PictureCfg{40, 41, 42, 2, 128, 128, 128};
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int k = 0; k < kSwitchLayerCount; ++k)
            d.SwitchLayer.Picture[g][k] = PictureCfg{30, 31, 32, 2, 128, 128, 128};
    // The backup records use mode 8 with gains 90 to 92, which backupTabTitles expects to show as
    // custom gains that can still be moved.
    for (int k = 0; k < kBackupLayerCount; ++k)
        d.BackupLayer.Picture[k] = PictureCfg{20, 21, 22, 8, 90, 91, 92};
    // The two backup layers get different BMain values, and backupTabTitles expects tab 0 titled
    // as the backup layer and tab 1 as the main one.
    d.BackupLayer.Layer[0].BMain = 1;
    d.BackupLayer.Layer[1].BMain = 0;
}

} // namespace

class TestPicSetDlg : public QObject
{
    Q_OBJECT

private slots:
    void switcherTabEditsTheSecondGroup();
    void backupTabTitles();
    void colorTemperaturePreset();
    void layerResetAndResetAll();
    void sliderDragIsOneStep();
    void gammaAndScenes();
    void pictureRefreshTouchesOnlyItsTab();
    void aStepOfAnotherModeIsNotReplayed_data();
    void aStepOfAnotherModeIsNotReplayed();
    void aChangeNotSentShowsTheRecord_data();
    void aChangeNotSentShowsTheRecord();
    void gammaTakesADecimalComma();
};

// In switch mode, tab 2 is enabled and tab 3 is not, and tab 2 edits layer 2 of switch group 1: a
// typed contrast lands in group 1, group 0 keeps its filled 31, and one frame is sent.
void TestPicSetDlg::switcherTabEditsTheSecondGroup()
{
    PageFixture f;
    FillPictures(f.Data());
    f.Data().SystemWork = WORKMODE_SWITCH;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    QVERIFY(page.Tabs()->isTabEnabled(2));
    QVERIFY(!page.Tabs()->isTabEnabled(3));
    QCOMPARE(page.Tab(2)->Slider(0)->SliderValue(), 30);

    Type(page.Tab(2)->Slider(PICSLIDER_CONTRAST), QStringLiteral("77"));
    QCOMPARE(int(f.Data().SwitchLayer.Picture[1][2].Contrast), 77);
    QCOMPARE(int(f.Data().SwitchLayer.Picture[0][2].Contrast), 31);
    // Frames() hands over what was queued since its last call, which is why later checks in these
    // tests see only the newest action's frames.
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0651@192.168.1.20"});
    // Mode, group, layer, picture record, brightness, contrast, saturation.
    QCOMPARE(frames[0].params.left(7), QByteArray::fromHex("020102011e4d20"));
}

// Backup mode uses only the first two tabs and titles them by role; tab 1 shows backup record 1,
// whose mode 8 selects combo index 8 and leaves its gains, green 91 here, movable.
void TestPicSetDlg::backupTabTitles()
{
    PageFixture f;
    FillPictures(f.Data());
    f.Data().SystemWork = WORKMODE_BACKUP;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    QCOMPARE(page.Tabs()->tabText(0), QStringLiteral("Backup Layer"));
    QCOMPARE(page.Tabs()->tabText(1), QStringLiteral("Main Layer"));
    QVERIFY(!page.Tabs()->isTabEnabled(2));
    QVERIFY(!page.Tabs()->isTabEnabled(3));
    // Custom colour temperature: the gains come from the record and can be moved.
    QCOMPARE(page.Tab(1)->ColorTempCombo()->currentIndex(), 8);
    QCOMPARE(page.Tab(1)->Slider(PICSLIDER_GREEN)->SliderValue(), 91);
    QVERIFY(page.Tab(1)->Slider(PICSLIDER_GREEN)->Slider()->isEnabled());

    // The same page is refreshed after a mode change, so the titles and enabled tabs must follow
    // the record on every FullRefresh: tab 0 is renamed and tab 3 is enabled again.
    f.Data().SystemWork = WORKMODE_MOSAIC;
    page.FullRefresh();
    QCOMPARE(page.Tabs()->tabText(0), QStringLiteral("layer-1"));
    QVERIFY(page.Tabs()->isTabEnabled(3));
}

void TestPicSetDlg::colorTemperaturePreset()
{
    PageFixture f;
    FillPictures(f.Data());
    // A red gain of 5 differs from the preset's, so the check below shows that choosing a preset
    // leaves the stored gain alone.
    f.Data().MosaicLayer.Picture[1].ColorTempR = 5;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    LayerPicSetTabDlg *tab = page.Tab(1);
    // FullRefresh only fills the controls and queues no frame.
    QVERIFY(f.Frames().isEmpty());

    tab->ColorTempCombo()->setCurrentIndex(5); // "9300K"
    const PictureCfg &pic = f.Data().MosaicLayer.Picture[1];
    // Choosing the preset writes only the mode: the record keeps red 5, while the sliders show the
    // preset's 107, 112 and 128 and are locked.
    QCOMPARE(pic.ColorTempMode, 5);
    QCOMPARE(int(pic.ColorTempR), 5);
    QCOMPARE(tab->Slider(PICSLIDER_RED)->SliderValue(), 107);
    QCOMPARE(tab->Slider(PICSLIDER_GREEN)->SliderValue(), 112);
    QCOMPARE(tab->Slider(PICSLIDER_BLUE)->SliderValue(), 128);
    QVERIFY(!tab->Slider(PICSLIDER_RED)->Slider()->isEnabled());
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 2), quint8(1));
    QCOMPARE(Byte(frames[0], 9), quint8(5));

    // The colour temperature reset is 6500K, one step of its own.
    tab->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(pic.ColorTempMode, 2);
    QCOMPARE(tab->ColorTempCombo()->currentIndex(), 2);
    // The reset sends exactly one frame, and one undo takes the mode from 2 back to 5, so the
    // reset is a stack entry separate from the preset choice.
    QCOMPARE(f.Frames().size(), 1);
    f.edits.Stack().undo();
    QCOMPARE(pic.ColorTempMode, 5);
}

void TestPicSetDlg::layerResetAndResetAll()
{
    PageFixture f;
    FillPictures(f.Data());
    // Layer 0 starts in custom mode 8 and the level at 9, so both the reset and the reset of all
    // have something to change.
    f.Data().MosaicLayer.Picture[0].ColorTempMode = 8;
    f.Data().BrightLevel = 9;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();

    // The layer reset sets brightness, contrast and saturation to 50, the mode to 2 and the red
    // gain to 128, all in one frame, and the slider follows.
    page.Tab(0)->findChild<QPushButton *>(QStringLiteral("Reset_Btn"))->click();
    const PictureCfg &pic = f.Data().MosaicLayer.Picture[0];
    QCOMPARE(int(pic.Brightness), 50);
    QCOMPARE(int(pic.Contrast), 50);
    QCOMPARE(int(pic.Saturation), 50);
    QCOMPARE(pic.ColorTempMode, 2);
    QCOMPARE(int(pic.ColorTempR), 128);
    QCOMPARE(f.Frames().size(), 1);
    QCOMPARE(page.Tab(0)->Slider(0)->SliderValue(), 50);

    // Cancel leaves everything; OK resets the four layers and the level as one step.
    AnswerNextBox(QMessageBox::Cancel);
    page.ResetAllButton()->click();
    QVERIFY(f.Frames().isEmpty());
    QString asked;
    AnswerNextBox(QMessageBox::Ok, &asked);
    page.ResetAllButton()->click();
    QCOMPARE(asked, QStringLiteral("Reset All Layers Parameters?"));
    // Four frames carry the same text as a single-layer edit, one per layer, and one frame of
    // another text carries the brightness level.
    QStringList texts = FrameTexts(f.Frames());
    QCOMPARE(texts.count(QStringLiteral("0651@192.168.1.20")), 4);
    QCOMPARE(texts.count(QStringLiteral("0601@192.168.1.20")), 1);
    // The level resets to 17, which the level field shows as OFF.
    QCOMPARE(f.Data().BrightLevel, 17);
    QCOMPARE(int(f.Data().MosaicLayer.Picture[3].Saturation), 50);
    QCOMPARE(page.BrightLevelSlider()->FieldText(), QStringLiteral("OFF"));

    // A single undo restores both the level and layer 3's saturation and sends all five frames
    // again, so the whole reset is one step.
    f.edits.Stack().undo();
    QCOMPARE(f.Data().BrightLevel, 9);
    QCOMPARE(int(f.Data().MosaicLayer.Picture[3].Saturation), 42);
    QCOMPARE(f.Frames().size(), 5);
}

void TestPicSetDlg::sliderDragIsOneStep()
{
    PageFixture f;
    FillPictures(f.Data());
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    NeoSliderComb *brightness = page.Tab(0)->Slider(PICSLIDER_BRIGHTNESS);

    // Two separate drags, to 70 and then to 90, make two steps; undoing the second returns to 70
    // and sends only that one change.
    Drag(brightness, 70);
    Drag(brightness, 90);
    QCOMPARE(int(f.Data().MosaicLayer.Picture[0].Brightness), 90);
    QCOMPARE(f.edits.Stack().count(), 2);
    // Discards the drags' frames so the next call holds only the undo's frame.
    f.Frames();
    f.edits.Stack().undo();
    QCOMPARE(int(f.Data().MosaicLayer.Picture[0].Brightness), 70);
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 4), quint8(70));

    // Arrow keys without a release merge into one step.
    f.edits.Stack().clear();
    QSlider *level = page.BrightLevelSlider()->Slider();
    // setValue without setSliderDown behaves like arrow keys: three moves with no release merge
    // into one step, and its undo returns to the fixture's level, 17 here.
    level->setValue(10);
    level->setValue(11);
    level->setValue(12);
    QCOMPARE(f.Data().BrightLevel, 12);
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(f.Data().BrightLevel, 17);
}

void TestPicSetDlg::gammaAndScenes()
{
    PageFixture f;
    // Gamma mode 2 checks scene button 3 and locks the gamma slider; the value is kept in tenths,
    // so 10 shows as 1.
    f.Data().GammaMode = 2;
    f.Data().GammaValue = 10;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    ColorManagementDlg *panel = page.ColorPanel();
    QVERIFY(panel->SceneButton(3)->isChecked());
    QVERIFY(!panel->GammaSlider()->Slider()->isEnabled());
    QCOMPARE(panel->GammaSlider()->FieldText(), QStringLiteral("1"));

    // Scene 0 sets mode 8, which unlocks the slider, and sends one frame.
    panel->SceneButton(0)->click();
    QCOMPARE(f.Data().GammaMode, 8);
    QVERIFY(panel->GammaSlider()->Slider()->isEnabled());
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 3), quint8(8));

    // A typed 2.3 is stored as 23 tenths and shown again as 2.3.
    Type(panel->GammaSlider(), QStringLiteral("2.3"));
    QCOMPARE(int(f.Data().GammaValue), 23);
    QCOMPARE(panel->GammaSlider()->FieldText(), QStringLiteral("2.3"));
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 4), quint8(23));
    // A drag released on 2.3 stays 2.3.
    Drag(panel->GammaSlider(), 40);
    Drag(panel->GammaSlider(), 23);
    QCOMPARE(int(f.Data().GammaValue), 23);
    // Zero is shown as OFF rather than 0.
    Type(panel->GammaSlider(), QStringLiteral("0"));
    QCOMPARE(panel->GammaSlider()->FieldText(), QStringLiteral("OFF"));
    QCOMPARE(int(f.Data().GammaValue), 0);

    // The brightness level at the fixture's starting value also reads OFF.
    QCOMPARE(page.BrightLevelSlider()->FieldText(), QStringLiteral("OFF"));
}

void TestPicSetDlg::pictureRefreshTouchesOnlyItsTab()
{
    PageFixture f;
    FillPictures(f.Data());
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    // The record's brightness changes on every layer, but the refresh names layer 1, so only tab 1
    // shows 99, the others keep 40, and nothing is sent.
    for (int k = 0; k < 4; ++k)
        f.Data().MosaicLayer.Picture[k].Brightness = 99;
    emit f.Handler().SigUIRefreshPictureData(1);
    QCOMPARE(page.Tab(1)->Slider(0)->SliderValue(), 99);
    for (int k : {0, 2, 3})
        QCOMPARE(page.Tab(k)->Slider(0)->SliderValue(), 40);
    QVERIFY(f.Frames().isEmpty());
}

namespace {

// The data table passes these as int, so each row's value is the position of its name here.
enum PictureAction { TypeContrast, ChoosePreset, ColorTempReset, LayerReset, ResetAll };

// Every action works on tab 1; the reset of all layers answers its question with OK.
void Perform(ORQ_PicSetDlg &page, int action)
{
    LayerPicSetTabDlg *tab = page.Tab(1);
    switch (action) {
    case TypeContrast:
        Type(tab->Slider(PICSLIDER_CONTRAST), QStringLiteral("77"));
        break;
    case ChoosePreset:
        tab->ColorTempCombo()->setCurrentIndex(6);
        break;
    case ColorTempReset:
        tab->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        break;
    case LayerReset:
        tab->findChild<QPushButton *>(QStringLiteral("Reset_Btn"))->click();
        break;
    case ResetAll:
        AnswerNextBox(QMessageBox::Ok);
        page.ResetAllButton()->click();
        break;
    }
}

// Compares five fields; the green and blue gains are not compared.
bool SamePicture(const PictureCfg &a, const PictureCfg &b)
{
    return a.Brightness == b.Brightness && a.Contrast == b.Contrast && a.Saturation == b.Saturation &&
           a.ColorTempMode == b.ColorTempMode && a.ColorTempR == b.ColorTempR;
}

} // namespace

void TestPicSetDlg::aStepOfAnotherModeIsNotReplayed_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("typed contrast") << int(TypeContrast);
    QTest::newRow("colour temperature preset") << int(ChoosePreset);
    QTest::newRow("colour temperature reset") << int(ColorTempReset);
    QTest::newRow("layer reset") << int(LayerReset);
    QTest::newRow("reset of all layers") << int(ResetAll);
}

void TestPicSetDlg::aStepOfAnotherModeIsNotReplayed()
{
    QFETCH(int, action);
    PageFixture f;
    FillPictures(f.Data());
    // Mode 5 on layer 1 means the preset (index 6), the colour temperature reset (mode 2) and the
    // layer reset each change the record.
    f.Data().MosaicLayer.Picture[1].ColorTempMode = 5;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    Perform(page, action);
    // Each action is one step and sends at least one frame; Frames() here also empties the queue
    // for the checks after the undo.
    QCOMPARE(f.edits.Stack().count(), 1);
    QVERIFY(!f.Frames().isEmpty());
    const PictureCfg mosaic = f.Data().MosaicLayer.Picture[1];
    const PictureCfg backup = f.Data().BackupLayer.Picture[1];

    // The processor went to backup mode: the step's layer is another layer now.
    f.Data().SystemWork = WORKMODE_BACKUP;
    QSignalSpy refused(&f.edits, &EditPath::SigRefused);
    // With the record in backup mode, Undo returns false, emits SigRefused once, sends nothing and
    // leaves both the mosaic and the backup record for layer 1 as they were.
    QVERIFY(!f.edits.Undo());
    QCOMPARE(refused.count(), 1);
    QVERIFY(f.Frames().isEmpty());
    QVERIFY(SamePicture(f.Data().MosaicLayer.Picture[1], mosaic));
    QVERIFY(SamePicture(f.Data().BackupLayer.Picture[1], backup));

    f.Data().SystemWork = WORKMODE_MOSAIC;
    // Back in mosaic mode the same step is still on the stack and undoes: it sends frames and
    // moves layer 1 away from its snapshot taken after the action.
    QVERIFY(f.edits.Undo());
    QVERIFY(!f.Frames().isEmpty());
    QVERIFY(!SamePicture(f.Data().MosaicLayer.Picture[1], mosaic));
}

void TestPicSetDlg::aChangeNotSentShowsTheRecord_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("tab slider") << 0;
    QTest::newRow("colour temperature preset") << 1;
    QTest::newRow("brightness level") << 2;
    QTest::newRow("gamma") << 3;
}

void TestPicSetDlg::aChangeNotSentShowsTheRecord()
{
    QFETCH(int, control);
    PageFixture f;
    FillPictures(f.Data());
    f.Data().BrightLevel = 9;
    f.Data().GammaMode = 8;
    f.Data().GammaValue = 20;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    // With the ring full no frame can be queued, so each change below must be refused.
    FillRing(f);
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);
    LayerPicSetTabDlg *tab = page.Tab(1);
    switch (control) {
    // After the refusal each control must show the record's value again: contrast 41 instead of
    // 77, combo index 2 with green 128 instead of preset 5, level 9 instead of 3, and gamma 20
    // tenths, shown as 2, instead of 4.5.
    case 0:
        Type(tab->Slider(PICSLIDER_CONTRAST), QStringLiteral("77"));
        QCOMPARE(tab->Slider(PICSLIDER_CONTRAST)->SliderValue(), 41);
        QCOMPARE(tab->Slider(PICSLIDER_CONTRAST)->FieldText(), QStringLiteral("41"));
        break;
    case 1:
        tab->ColorTempCombo()->setCurrentIndex(5);
        QCOMPARE(tab->ColorTempCombo()->currentIndex(), 2);
        QCOMPARE(tab->Slider(PICSLIDER_GREEN)->SliderValue(), 128);
        break;
    case 2:
        Type(page.BrightLevelSlider(), QStringLiteral("3"));
        QCOMPARE(page.BrightLevelSlider()->SliderValue(), 9);
        break;
    case 3:
        Type(page.ColorPanel()->GammaSlider(), QStringLiteral("4.5"));
        QCOMPARE(page.ColorPanel()->GammaSlider()->SliderValue(), 20);
        QCOMPARE(page.ColorPanel()->GammaSlider()->FieldText(), QStringLiteral("2"));
        break;
    }
    // Whichever control was used, there is exactly one SigNotSent and no field of the record has
    // moved.
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(int(f.Data().MosaicLayer.Picture[1].Contrast), 41);
    QCOMPARE(f.Data().MosaicLayer.Picture[1].ColorTempMode, 2);
    QCOMPARE(f.Data().BrightLevel, 9);
    QCOMPARE(int(f.Data().GammaValue), 20);
}

void TestPicSetDlg::gammaTakesADecimalComma()
{
    // The default locale is kept so it can be restored before any comparison, because a failing
    // QCOMPARE returns from the function and would leave German as the default for the tests that
    // follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    PageFixture f;
    f.Data().GammaMode = 8;
    ORQ_PicSetDlg page(f.core, f.edits);
    page.FullRefresh();
    // Under a German default locale the comma is read as the decimal separator: 2,3 becomes 23
    // tenths, the field shows it with a point, and one frame is sent.
    Type(page.ColorPanel()->GammaSlider(), QStringLiteral("2,3"));
    QLocale::setDefault(before);
    QCOMPARE(int(f.Data().GammaValue), 23);
    QCOMPARE(page.ColorPanel()->GammaSlider()->FieldText(), QStringLiteral("2.3"));
    QCOMPARE(f.Frames().size(), 1);
}

QTEST_MAIN(TestPicSetDlg)
#include "tst_picsetdlg.moc"
