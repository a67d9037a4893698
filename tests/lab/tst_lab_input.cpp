// The input, picture and preset pages in the PC host of a lab, driving a
// zq770-sim process: each operator change reaches the simulator as its frame,
// the simulator's report redraws the page, and an undo puts the simulator
// back in one step.

#include "Lab.h"
#include "PageFixture.h"

#include "EdidDlg.h"
#include "ImageCrop.h"
#include "InputSrcCell.h"
#include "InputSrcSetDlg.h"
#include "LayerPicSetTabDlg.h"
#include "NeoSliderComb.h"
#include "ORQ_PicSetDlg.h"
#include "PresetDlg.h"
#include "TypedSends.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zq;

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim = QStringLiteral("192.168.1.5");
constexpr int kReplyMs = 5000;

// The parameter bytes of the frames the simulator received with `opcode`.
QList<QByteArray> Received(const QString &path, quint16 opcode)
{
    QList<QByteArray> out;
    const QString prefix = QString::asprintf("%04x ", opcode);
    for (const QString &line : ReadLines(path)) {
        if (!line.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        out.append(QByteArray::fromHex(line.mid(5).remove(' ').toLatin1()));
    }
    return out;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}

quint16 Le16(const QByteArray &p, int at)
{
    return quint16(quint8(p[at]) | (quint8(p[at + 1]) << 8));
}

} // namespace

class TestLabInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void channelChoice();
    void cropAndItsUndo();
    void edid();
    void pictureDragAndItsUndo();
    void presetSaveAndLoad();

private:
    Lab lab;
    QTemporaryDir dir;
    QString record;
    std::unique_ptr<Core> core;
    std::unique_ptr<EditPath> edits;
};

void TestLabInput::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    record = dir.filePath("sim1.rec");
    lab.Start("sim1", BuiltProgram("ZQ_SIM"), {"--ip", kSim, "--record", record});
    QTest::qWait(500);
    core = std::make_unique<Core>();
    edits = std::make_unique<EditPath>(*core);
    QVERIFY(core->Handler().AttachMachine(kSim, kPc));
    QSignalSpy end(&core->Handler(), &MiddleHandler::SigUIRefreshRequstCmdEnd);
    QVERIFY(Sent(SendInquire(*core)));
    QTRY_VERIFY_WITH_TIMEOUT(end.count() >= 1, 15000);
    QVERIFY(core->Data().PortCfg[0].PortNum > 0);
}

void TestLabInput::cleanupTestCase()
{
    edits.reset();
    core.reset();
}

void TestLabInput::channelChoice()
{
    InputSrcSetDlg page(*core, *edits);
    page.resize(1180, 690);
    page.show();
    emit core->Handler().SigUIRefreshInputCfg();
    // A port other than 0 with two channels of different kinds.
    int port = -1;
    for (int p = 1; p < kPortCount && port < 0; ++p) {
        const PortCfgRecord &c = core->Data().PortCfg[p];
        if (c.PortNum >= 2 && c.ActId == 0 && c.InputType[1] != c.InputType[0])
            port = p;
    }
    QVERIFY(port > 0);
    page.OnClickInputSrc(port, 0);
    QCOMPARE(page.SelectedPort(), port);
    QSignalSpy reported(&core->Handler(), &MiddleHandler::SigUIRefreshInputCfg);

    InputSrcCell *cell = page.Cell(port);
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->SubFrame(1)->geometry().center());
    QTRY_VERIFY_WITH_TIMEOUT(!Received(record, 0x0611).isEmpty(), kReplyMs);
    QCOMPARE(Received(record, 0x0611).last().left(2), Bytes({port, 1}));
    // The processor's report redraws the page: the selection goes back to port 0.
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 1, kReplyMs);
    QCOMPARE(page.SelectedPort(), 0);
    QCOMPARE(int(core->Data().PortCfg[port].ActId), 1);
    const PortCfgRecord &c = core->Data().PortCfg[port];
    QCOMPARE(cell->Caption().left(9), InputCaption(port, c.InputType[1], c.ChnlId[1]).left(9));

    edits->Stack().undo();
    QTRY_COMPARE_WITH_TIMEOUT(Received(record, 0x0611).size(), 2, kReplyMs);
    QCOMPARE(Received(record, 0x0611).last().left(2), Bytes({port, 0}));
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 2, kReplyMs);
    QCOMPARE(int(core->Data().PortCfg[port].ActId), 0);
}

void TestLabInput::cropAndItsUndo()
{
    InputSrcSetDlg page(*core, *edits);
    page.resize(1180, 690);
    page.show();
    emit core->Handler().SigUIRefreshInputCfg();
    page.OnClickInputSrc(0, 0);
    page.FormButton(0)->click();
    ImageCrop *crop = page.CropDialog();
    QVERIFY(crop->isVisible());
    const InputCropRecord &rec = core->Data().InputCrop[0];
    const int width = rec.CropE[0][0];
    QVERIFY(width >= 640);
    QSignalSpy reported(&core->Handler(), &MiddleHandler::SigUIRefreshInputCrop);

    crop->Field(2)->setText(QString::number(width / 2));
    emit crop->Field(2)->editingFinished();
    QTRY_VERIFY_WITH_TIMEOUT(!Received(record, 0x0614).isEmpty(), kReplyMs);
    QCOMPARE(int(Le16(Received(record, 0x0614).last(), 9)), width / 2);
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 1, kReplyMs);
    QCOMPARE(crop->Field(2)->text(), QString::number(width / 2));

    // The operator undoes once: the simulator holds the whole width again.
    edits->Stack().undo();
    QTRY_COMPARE_WITH_TIMEOUT(Received(record, 0x0614).size(), 2, kReplyMs);
    QCOMPARE(int(Le16(Received(record, 0x0614).last(), 9)), width);
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 2, kReplyMs);
    QCOMPARE(int(rec.HAct[0][0]), width);
    QTRY_COMPARE_WITH_TIMEOUT(crop->Field(2)->text(), QString::number(width), kReplyMs);
}

void TestLabInput::edid()
{
    InputSrcSetDlg page(*core, *edits);
    page.resize(1180, 690);
    page.show();
    emit core->Handler().SigUIRefreshInputCfg();
    int port = -1, channel = -1;
    for (int p = 0; p < kPortCount && port < 0; ++p) {
        for (int s = 0; s < core->Data().PortCfg[p].PortNum && s < kChannelCount; ++s) {
            const int type = core->Data().PortCfg[p].InputType[s];
            if ((type == 1 || type == 2) && core->Data().PortCfg[p].ChnlId[s] != 2) {
                port = p;
                channel = s;
                break;
            }
        }
    }
    QVERIFY(port >= 0);
    page.OnClickInputSrc(port, 0);
    page.FormButton(3 + channel)->click();
    EdidDlg *edid = page.EdidDialog();
    QVERIFY(edid->isVisible());
    QSignalSpy reported(&core->Handler(), &MiddleHandler::SigUIRefreshInputEdid);

    edid->Field(0)->setText(QStringLiteral("1280"));
    emit edid->Field(0)->editingFinished();
    edid->Field(1)->setText(QStringLiteral("720"));
    emit edid->Field(1)->editingFinished();
    edid->Field(2)->setText(QStringLiteral("50"));
    emit edid->Field(2)->editingFinished();
    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();

    QTRY_VERIFY_WITH_TIMEOUT(!Received(record, 0x0618).isEmpty(), kReplyMs);
    const QByteArray p = Received(record, 0x0618).last();
    QCOMPARE(p.left(5), Bytes({port, 9, 1, channel, 2}));
    QCOMPARE(int(Le16(p, 5)), 1280);
    QCOMPARE(int(Le16(p, 7)), 720);
    QCOMPARE(int(Le16(p, 9)), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 1, kReplyMs);
    QCOMPARE(int(core->Data().InputEdid[port].EdidFps[channel]), 5000);
    QCOMPARE(edid->Field(2)->text(), QStringLiteral("50"));
}

void TestLabInput::pictureDragAndItsUndo()
{
    core->Data().SystemWork = WORKMODE_MOSAIC;
    ORQ_PicSetDlg page(*core, *edits);
    page.show();
    page.FullRefresh();
    const int before = core->Data().MosaicLayer.Picture[0].Brightness;
    const int target = before == 70 ? 60 : 70;
    QSignalSpy reported(&core->Handler(), &MiddleHandler::SigUIRefreshPictureData);
    NeoSliderComb *comb = page.Tab(0)->Slider(PICSLIDER_BRIGHTNESS);
    QSlider *slider = comb->Slider();
    slider->setSliderDown(true);
    slider->setSliderPosition((before + target) / 2);
    slider->setSliderPosition(target);
    slider->setSliderDown(false);

    QTRY_VERIFY_WITH_TIMEOUT(!Received(record, 0x0651).isEmpty(), kReplyMs);
    const QByteArray p = Received(record, 0x0651).last();
    QCOMPARE(int(quint8(p[0])), 0); // mosaic
    QCOMPARE(int(quint8(p[2])), 0); // layer 1
    QCOMPARE(int(quint8(p[3])), 1); // the picture record
    QCOMPARE(int(quint8(p[4])), target);
    QCOMPARE(Received(record, 0x0651).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 1, kReplyMs);
    QCOMPARE(comb->SliderValue(), target);

    // One undo for the whole drag.
    edits->Stack().undo();
    QTRY_COMPARE_WITH_TIMEOUT(Received(record, 0x0651).size(), 2, kReplyMs);
    QCOMPARE(int(quint8(Received(record, 0x0651).last()[4])), before);
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 2, kReplyMs);
    QTRY_COMPARE_WITH_TIMEOUT(comb->SliderValue(), before, kReplyMs);
}

void TestLabInput::presetSaveAndLoad()
{
    core->Data().SystemWork = WORKMODE_MOSAIC;
    PresetDlg page(*core, *edits);
    page.show();
    emit core->Handler().SigUiRefreshPresetValid();
    QVERIFY(!page.LoadButton(5)->isEnabled());
    QSignalSpy reported(&core->Handler(), &MiddleHandler::SigUiRefreshPresetValid);

    AnswerNextBox(QMessageBox::Ok);
    page.SaveButton(5)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Received(record, 0x0603).isEmpty(), kReplyMs);
    QCOMPARE(Received(record, 0x0603).last().left(3), QByteArray::fromHex("010005"));
    QTRY_VERIFY_WITH_TIMEOUT(reported.count() >= 1, kReplyMs);
    // The page stands on the processor's own flags now.
    QVERIFY(page.LoadButton(5)->isEnabled());
    QCOMPARE(int(core->Data().PresetValid[0][5]), 1);

    page.LoadButton(5)->click();
    QTRY_COMPARE_WITH_TIMEOUT(Received(record, 0x0603).size(), 2, kReplyMs);
    QCOMPARE(Received(record, 0x0603).last().left(3), QByteArray::fromHex("010105"));
}

QTEST_MAIN(TestLabInput)
#include "tst_lab_input.moc"
