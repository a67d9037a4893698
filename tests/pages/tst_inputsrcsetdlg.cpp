// The input page with its crop, EDID and colour range dialogs, driven as the
// reply decoding and the operator would: refreshes, port selection, channel
// choice, renaming, tile composition (buttons and drops), crop and EDID
// edits, and undo of each through the edit path.

#include "EdidDlg.h"
#include "HDMIRGBColorDlg.h"
#include "ImageCrop.h"
#include "InputRules.h"
#include "InputSrcCell.h"
#include "InputSrcSetDlg.h"
#include "PageFixture.h"
#include "ResizeShowComponent.h"
#include "SendRings.h"
#include "SendsLayers.h"
#include "TitleBar.h"
#include "TypedSends.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zq;

namespace {

// Writes one port's record: the channel count in PortNum, the active channel in ActId (channel 0
// unless given), and the listed input type codes into InputType from slot 0 on. Slots past the
// list keep what they held.
void SetPort(MachineData &d, int p, int portNum, std::initializer_list<int> types, int act = 0)
{
    PortCfgRecord &port = d.PortCfg[p];
    port.PortNum = quint8(portNum);
    port.ActId = quint8(act);
    // s is not bounded here, so a caller passes no more type codes than InputType holds.
    int s = 0;
    for (int t : types)
        port.InputType[s++] = t;
}

// Sets the width, height and interlace flag that one channel of a port reports, on row 0 unless
// told otherwise. Passing 0 for both sizes takes the signal away, as
// aTileStepIsNotReplayedInAnotherMode does for port 2.
void SetSignal(MachineData &d, int p, int ch, int w, int h, bool interlaced = false, int row = 0)
{
    d.InputSignal[p].SigHAct[row][ch] = quint16(w);
    d.InputSignal[p].SigVAct[row][ch] = quint16(h);
    d.InputSignal[p].Interlaced[row][ch] = interlaced ? 1 : 0;
}

// Six ports as a processor reports them: DP/SDI/HDMI, DVI/DP/HDMI,
// HDMI/DP/DVI, DVI/HDMI, a two-half DP 1.2 and VGA/SDI; 1080p on the
// channels in use.
void FillPorts(MachineData &d)
{
    // PortNum is the channel count: ports 0 to 2 get three channels and ports 3 to 5 get two,
    // which is why port 3's third form buttons read as off.
    SetPort(d, 0, 3, {4, 3, 2});
    SetPort(d, 1, 3, {1, 4, 2});
    SetPort(d, 2, 3, {2, 4, 1});
    SetPort(d, 3, 2, {1, 2});
    // Port 4 is the only port whose active channel starts at 1, so its signal is read from channel
    // 1. That is the channel the two half-width rows below fill.
    SetPort(d, 4, 2, {1, 4}, 1);
    d.PortCfg[4].ChnlId[1] = 2;
    SetPort(d, 5, 2, {0, 3});
    // Only channel 0 of ports 0 to 3 carries a signal. Port 5 has none and reads "NO SIGNAL", and
    // channel 1 of port 1 has none, which the Match tests rely on.
    for (int p = 0; p < 4; ++p)
        SetSignal(d, p, 0, 1920, 1080);
    // Both rows of port 4's channel 1 are 960 wide. The page shows the pair as one 1920 x 1080
    // signal split into halves.
    SetSignal(d, 4, 1, 960, 1080);
    SetSignal(d, 4, 1, 960, 1080, false, 1);
    // Every crop of every port, row and channel starts as a full 1920 x 1080 frame. Crop tests
    // therefore begin from a known full-size crop. HS and OnOff are not touched here.
    for (int p = 0; p < kPortCount; ++p) {
        for (int h = 0; h < kRowCount; ++h) {
            for (int s = 0; s < kChannelCount; ++s) {
                d.InputCrop[p].CropE[h][s] = 1920;
                d.InputCrop[p].CropF[h][s] = 1080;
                d.InputCrop[p].HAct[h][s] = 1920;
                d.InputCrop[p].VAct[h][s] = 1080;
            }
        }
    }
}

// Fills the short send ring, so that the next frame cannot be queued while
// the record stays the current processor's.
void FillRing(PageFixture &f)
{
    // last starts as Queued so the loop is entered. It stops at the first result that Sent()
    // rejects. Taking one more than kShortRingSlots makes sure a ring of that size overflows.
    SendResult last = SendResult::Queued;
    for (int i = 0; i < kShortRingSlots + 1 && Sent(last); ++i)
        last = zq::SendTake(f.core);
    QCOMPARE(last, SendResult::RingFull);
}

// Tags each disabled form button with " (off)", so one QStringList comparison checks every label
// and its enabled state together.
QStringList ButtonTexts(const InputSrcSetDlg &page)
{
    QStringList out;
    for (int i = 0; i < InputSrcSetDlg::kFormButtonCount; ++i)
        out << page.FormButton(i)->text() + (page.FormButton(i)->isEnabled() ? "" : " (off)");
    return out;
}

// geometry() is given in the parent's coordinates, so the centre lands on the sub frame only while
// the cell is its parent. The page must be shown and laid out first, as every caller does.
void ClickSubCell(InputSrcCell *cell, int sub)
{
    QFrame *f = cell->SubFrame(sub);
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, f->geometry().center());
}

void DropOnSlot(InputSrcCell *cell, int slot, const InputDragInfo &info)
{
    // The mime data is on the stack and lives through both sendEvent calls, which are delivered
    // synchronously before the function returns.
    QMimeData mime;
    mime.setData(QString::fromLatin1(kInputDragMime), EncodeInputDrag(info));
    const QPoint at = cell->SubFrame(slot)->geometry().center();
    // The application hands a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    // Enter and drop both offer Move and Link, so the drop is offered whichever of the two actions
    // the cell took at entry.
    QDropEvent drop(at, Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &drop);
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestInputSrcSetDlg : public QObject
{
    Q_OBJECT

private slots:
    void refreshSelectsPortZeroAgain();
    void formButtonsFollowThePort();
    void signalTexts();
    void channelChoiceIsOneUndoableStep();
    void renamingSendsNothing();
    void tileCompositionAndClear();
    void dropOnATileSlotRecordsTheMember();
    void cropEditUndoesInOneStep();
    void cropPreviewClickChangesNothing();
    void edidCorrectionAcceptAndReset();
    void colourRangeSendsNothing();
    void aReportLeavesAnOpenDialogOnItsPort_data();
    void aReportLeavesAnOpenDialogOnItsPort();
    void resetAndMatchAlwaysSendACrop_data();
    void resetAndMatchAlwaysSendACrop();
    void matchWithoutASignalIsReportedNotSent();
    void emptiedEdidFieldsAreCorrectedAtAccept();
    void fpsIsReadAsTheOperatorTypedIt_data();
    void fpsIsReadAsTheOperatorTypedIt();
    void edidResetIsAnAct_data();
    void edidResetIsAnAct();
    void aTileStepIsNotReplayedInAnotherMode();
    void aTileNotSentIsNotAnnounced();
    void aCropNotSentLeavesTheDialogOnTheRecord_data();
    void aCropNotSentLeavesTheDialogOnTheRecord();
    void edidFieldsFollowOnlyTheirOwnRecord();
};

void TestInputSrcSetDlg::refreshSelectsPortZeroAgain()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    // A fixed size and show() give the cells real geometry, so the mouse click at (40, 20) falls
    // inside cell 3.
    page.resize(1180, 690);
    page.show();
    // The spy is attached before the first refresh, so it sees every ChangeInputSrcEvent the page
    // raises.
    QSignalSpy changed(&page, &InputSrcSetDlg::ChangeInputSrcEvent);
    emit f.Handler().SigUIRefreshInputCfg();
    QCOMPARE(page.SelectedPort(), 0);

    // Clicking cell 3 selects port 3 and moves the crop dialog onto it. ChangeInputSrcEvent
    // carries the port as its first argument.
    QTest::mouseClick(page.Cell(3), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QCOMPARE(page.SelectedPort(), 3);
    QVERIFY(page.Cell(3)->IsSelected());
    QVERIFY(!page.Cell(0)->IsSelected());
    QCOMPARE(page.CropDialog()->Port(), 3);
    QCOMPARE(changed.last().at(0).toInt(), 3);

    // The spy is cleared so that the count below covers the second refresh alone.
    changed.clear();
    // A new input configuration puts the selection back on port 0 even after the operator chose
    // port 3, and all three dialogs follow it.
    emit f.Handler().SigUIRefreshInputCfg();
    QCOMPARE(page.SelectedPort(), 0);
    QVERIFY(page.Cell(0)->IsSelected());
    QVERIFY(!page.Cell(3)->IsSelected());
    QCOMPARE(page.CropDialog()->Port(), 0);
    QCOMPARE(page.EdidDialog()->Port(), 0);
    QCOMPARE(page.ColorRangeDialog()->Port(), 0);
    // Port 0 is DP/SDI/HDMI, so it gets three crop buttons, with its SDI EDID button disabled and
    // the colour range button enabled.
    QCOMPARE(ButtonTexts(page), (QStringList{"DP Image Crop", "SDI Image Crop", "HDMI Image Crop", "DP EDID",
                                             "SDI EDID (off)", "HDMI EDID", "HDMI RGB Color Range"}));
    // The refresh raises the event exactly once, with port 0 as the first argument and the type
    // name "DP" as the fourth.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(changed.at(0).at(3).toString(), QStringLiteral("DP"));
    // Neither selecting nor refreshing sends a frame to the processor.
    QVERIFY(f.Frames().isEmpty());

    // The palette of the layout page keeps its selection.
    InputSrcSetDlg palette(f.core, f.edits);
    // A second page on the same core and edit path is put in source-list mode, with port 2 picked
    // before any report arrives.
    palette.EnterSourceListMode();
    palette.OnClickInputSrc(2, 0);
    // The layout page takes the palette's ChangeInputSrcEvent as the
    // operator's choice of a layer's input: no report may raise it.
    QSignalSpy chosen(&palette, &InputSrcSetDlg::ChangeInputSrcEvent);
    emit f.Handler().SigUIRefreshInputCfg();
    // Each port gets a signal report, followed by a tile refresh and a whole-record refresh. None
    // of them may move the palette's selection.
    for (int p = 0; p < kPortCount; ++p)
        emit f.Handler().SigUIRefreshInputSignal(p, 0);
    emit f.Handler().SigUIRefreshInputTile();
    emit f.Handler().SigUIRefreshAllCfg();
    QCOMPARE(palette.SelectedPort(), 2);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(f.Frames().isEmpty());
}

void TestInputSrcSetDlg::formButtonsFollowThePort()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    emit f.Handler().SigUIRefreshInputCfg();

    // Each row pairs a port with the seven form button texts it should produce, each tagged when
    // the button is disabled.
    const struct {
        int port;
        QStringList texts;
    } rows[] = {
        {3,
         {"DVI Image Crop", "HDMI Image Crop", " Image Crop (off)", "DVI EDID", "HDMI EDID", " EDID (off)",
          "HDMI RGB Color Range"}},
        {5,
         {"VGA Image Crop", "SDI Image Crop", "VGA Image Crop (off)", "VGA EDID (off)", "SDI EDID (off)",
          "VGA EDID (off)", "HDMI RGB Color Range (off)"}},
    };
    // Port 3 has two channels; its third entry holds a code without a name.
    f.Data().PortCfg[3].InputType[2] = 9;
    // Port 5's slot 2 is never set, so it keeps type code 0, the same code as its VGA slot. That
    // is why it reads "VGA" but is off.
    for (const auto &r : rows) {
        page.OnClickInputSrc(r.port, 0);
        QCOMPARE(ButtonTexts(page), r.texts);
    }
    // A tile cell has no port: nothing of a port changes.
    page.OnClickInputSrc(6, 0);
    // Cell 6 is the first tile cell after the six ports. It shows as selected, but the selected
    // port stays 5, the last port clicked.
    QCOMPARE(page.SelectedPort(), 5);
    QVERIFY(page.Cell(6)->IsSelected());
}

void TestInputSrcSetDlg::signalTexts()
{
    PageFixture f;
    FillPorts(f.Data());
    // Port 1's channel 0 is made interlaced. Its only difference from port 0 is then the interlace
    // flag, so its text becomes "1080 i" instead of W x H.
    SetSignal(f.Data(), 1, 0, 1920, 1080, true);
    InputSrcSetDlg page(f.core, f.edits);
    emit f.Handler().SigUIRefreshInputCfg();
    // Each port reports on its own active channel, so port 4 reports channel 1, the channel that
    // holds its two halves.
    for (int p = 0; p < kPortCount; ++p)
        emit f.Handler().SigUIRefreshInputSignal(p, f.Data().PortCfg[p].ActId);

    QCOMPARE(page.Cell(0)->SignalText(), QStringLiteral("1920 x 1080"));
    QCOMPARE(page.Cell(1)->SignalText(), QStringLiteral("1080 i"));
    // The interlaced input 2 loses its tile-select buttons, while input 1's progressive 1080p
    // keeps one.
    QVERIFY(!page.TileSelectButton(0, 1)->isEnabled());
    QVERIFY(!page.TileSelectButton(1, 1)->isEnabled());
    QVERIFY(page.TileSelectButton(0, 0)->isEnabled());
    // Two halves of 960 on the DP 1.2 channel in use.
    QCOMPARE(page.Cell(4)->SignalText(), QStringLiteral("1920 x 1080"));
    QVERIFY(page.Cell(4)->TwoHalves());
    QVERIFY(page.Cell(4)->Caption().endsWith("-L"));
    QCOMPARE(page.Cell(5)->SignalText(), QStringLiteral("NO SIGNAL"));

    // A report of a channel that is not in use does not overwrite the text.
    SetSignal(f.Data(), 0, 1, 720, 576, true);
    // Channel 1 is not port 0's active channel, so its 576i report must not replace the 1080p
    // text.
    emit f.Handler().SigUIRefreshInputSignal(0, 1);
    QCOMPARE(page.Cell(0)->SignalText(), QStringLiteral("1920 x 1080"));

    // A port without a board.
    f.Data().PortCfg[2].PortNum = 0;
    // PortNum 0 makes the port read as having no board. Its caption and signal text change, and
    // its tile button turns off, although its signal data is still set.
    emit f.Handler().SigUIRefreshInputCfg();
    QCOMPARE(page.Cell(2)->Caption(), QStringLiteral("None"));
    QCOMPARE(page.Cell(2)->SignalText(), QStringLiteral("NO SIGNAL"));
    QVERIFY(!page.TileSelectButton(0, 2)->isEnabled());
}

void TestInputSrcSetDlg::channelChoiceIsOneUndoableStep()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    QSignalSpy sub(&page, &InputSrcSetDlg::SigChangeInputSubSrc);

    // Clicking sub cell 1 of port 2's cell makes channel 1 active. This sends one frame, raises
    // SigChangeInputSubSrc once and pushes one undo step.
    ClickSubCell(page.Cell(2), 1);
    QCOMPARE(int(f.Data().PortCfg[2].ActId), 1);
    // Frames() hands back what was queued since the last call and empties the queue. That is why
    // the undo below finds exactly one frame.
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0611@192.168.1.20"});
    QCOMPARE(frames[0].params.left(2), QByteArray::fromHex("0201"));
    // The caption names the newly active channel's type. Slot 1 of port 2 holds code 4, which is
    // shown as DP.
    QCOMPARE(page.Cell(2)->Caption(), QStringLiteral("Input 3:DP "));
    QCOMPARE(sub.count(), 1);
    QCOMPARE(f.edits.Stack().count(), 1);

    // Undo sends one frame that puts ActId back to 0, and the cell's selected sub cell follows the
    // record.
    f.edits.Stack().undo();
    QCOMPARE(int(f.Data().PortCfg[2].ActId), 0);
    const QVector<QueuedFrame> back = f.Frames();
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].params.left(2), QByteArray::fromHex("0200"));
    QCOMPARE(page.Cell(2)->SelectedSubCell(), 0);
}

void TestInputSrcSetDlg::renamingSendsNothing()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    emit f.Handler().SigUIRefreshInputTile();
    // Cell 7 is the second tile. With an empty name in the record it shows the default "Tile 2".
    QCOMPARE(page.Cell(7)->Name(), QStringLiteral("Tile 2"));
    QSignalSpy renamed(&page, &InputSrcSetDlg::SigRenameInputSrc);

    InputSrcCell *cell = page.Cell(7);
    // A double click on the name label opens the rename editor with the whole current name
    // selected.
    QTest::mouseDClick(cell->NameLabel(), Qt::LeftButton, Qt::NoModifier);
    QLineEdit *edit = cell->RenameEdit();
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(edit->selectedText(), QStringLiteral("Tile 2"));
    edit->setText(QStringLiteral("Wall"));
    // Emitting editingFinished commits the text the way Return or a focus change would.
    emit edit->editingFinished();

    // Cell 7's name lands in InputTile[1], since tile cells start at index 6. Renaming stays
    // local: no frame is sent, yet SigRenameInputSrc reports cell 7.
    QCOMPARE(f.Data().InputTile[1].Name, QStringLiteral("Wall"));
    QCOMPARE(cell->Name(), QStringLiteral("Wall"));
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).toInt(), 7);

    // The rename is a step like any other, and its undo sends nothing either.
    f.edits.Stack().undo();
    // After the undo the record's name is empty again, and the cell falls back to its default.
    QCOMPARE(f.Data().InputTile[1].Name, QString());
    QCOMPARE(cell->Name(), QStringLiteral("Tile 2"));
    QVERIFY(f.Frames().isEmpty());

    // A port's name.
    page.Cell(1)->BeginRename();
    page.Cell(1)->RenameEdit()->setText(QStringLiteral("Camera"));
    emit page.Cell(1)->RenameEdit()->editingFinished();
    QCOMPARE(f.Data().PortCfg[1].Name, QStringLiteral("Camera"));
    QVERIFY(f.Frames().isEmpty());
}

void TestInputSrcSetDlg::tileCompositionAndClear()
{
    PageFixture f;
    FillPorts(f.Data());
    // Switcher mode lets a tile hold at most two members. The refused third member below depends
    // on this.
    f.Data().SystemWork = WORKMODE_SWITCH;
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    emit f.Handler().SigUIRefreshInputTile();
    InputSrcCell *tile = page.Cell(6);
    QSignalSpy enabled(&page, &InputSrcSetDlg::SigInputTileEnable);

    // Clicking a slot opens the input picker. Clicking one of its buttons fills the slot and hides
    // the picker again.
    const auto choose = [&](int slot, int input) {
        ClickSubCell(tile, slot);
        QVERIFY(page.TileSelectButton(0, input)->isVisible());
        page.TileSelectButton(0, input)->click();
        QVERIFY(!page.TileSelectButton(0, input)->isVisible());
    };
    choose(0, 0);
    QCOMPARE(tile->SubCellText(0), QStringLiteral("Input 1"));
    // A single member is not enough for a tile, so Apply stays disabled until a second member is
    // added.
    QVERIFY(!tile->ApplyEnabled());
    choose(1, 1);
    QVERIFY(tile->ApplyEnabled());
    // A third member is refused in switcher mode: the slot keeps nothing.
    choose(2, 2);
    QCOMPARE(tile->Member(2), kNoInput);
    QCOMPARE(tile->SubCellText(2), QStringLiteral("NONE"));
    QVERIFY(tile->ApplyEnabled());
    // Composing a tile only changes the cell. Nothing reaches the processor until Apply is
    // clicked.
    QVERIFY(f.Frames().isEmpty());

    // Apply writes the member count into Enable (2 here) and input 2 into slot 1 of SrcA, then
    // sends one tile frame.
    tile->ApplyButton()->click();
    QCOMPARE(f.Data().InputTile[0].Enable, 2);
    QCOMPARE(f.Data().InputTile[0].SrcA[1], 1);
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0616@192.168.1.20"});
    // Tile 1: Enable, then port and row of each member.
    QCOMPARE(frames[0].params.mid(4, 5), QByteArray::fromHex("0200000100"));
    // The page announces the enabled tile with true as the signal's second argument.
    QCOMPARE(enabled.first().at(1).toBool(), true);

    // Clear sends one frame whose Enable byte is 0 and empties the record. Afterwards only slot 0
    // is open for a new first member.
    tile->ClearButton()->click();
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 4), quint8(0));
    QCOMPARE(f.Data().InputTile[0].Enable, 0);
    for (int i = 0; i < InputSrcCell::kSubCellCount; ++i) {
        QCOMPARE(tile->SubCellText(i), QStringLiteral("NONE"));
        QCOMPARE(tile->SubCellEnabled(i), i == 0);
    }

    // Undo of the clear puts the two members back on the processor.
    f.edits.Stack().undo();
    // Undoing the clear sends Enable 2 again and shows input 2 back in slot 1.
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 4), quint8(2));
    QCOMPARE(tile->SubCellText(1), QStringLiteral("Input 2"));
}

void TestInputSrcSetDlg::dropOnATileSlotRecordsTheMember()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    emit f.Handler().SigUIRefreshInputTile();
    // Cell 7 is the second tile. The work mode is left as the fixture set it, so the switcher
    // limit does not apply.
    InputSrcCell *tile = page.Cell(7);

    InputDragInfo info;
    info.index = 0;
    // Dropping input index 0 fills slot 0 with input 1, which opens slot 1 for the next drop.
    DropOnSlot(tile, 0, info);
    QCOMPARE(tile->SubCellText(0), QStringLiteral("Input 1"));
    QCOMPARE(tile->Member(0), 0);
    info.index = 3;
    // Port 3 carries the same 1080p as port 0, so it is accepted. With two members, Apply becomes
    // available.
    DropOnSlot(tile, 1, info);
    QCOMPARE(tile->Member(1), 3);
    QVERIFY(tile->ApplyEnabled());
    // The right half of port 5 has no signal of the members' size: refused.
    info.index = 4;
    // area 1 picks the second half of the two-half port, which is 960 wide and so does not match
    // the 1920-wide members.
    info.area = 1;
    DropOnSlot(tile, 2, info);
    QCOMPARE(tile->Member(2), kNoInput);
    // A slot not yet open takes nothing.
    info.index = 1;
    info.area = 0;
    // Slot 2 stayed empty, so slot 3 is still closed and refuses the drop.
    DropOnSlot(tile, 3, info);
    QCOMPARE(tile->Member(3), kNoInput);
    QVERIFY(f.Frames().isEmpty());
}

void TestInputSrcSetDlg::cropEditUndoesInOneStep()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    // Port 1 is selected and its second crop button opens the dialog on channel 1 of that port.
    page.OnClickInputSrc(1, 0);
    page.FormButton(1)->click();
    ImageCrop *crop = page.CropDialog();
    QVERIFY(crop->isVisible());
    // While the crop dialog is open it takes the cells' place, so cell 0 is hidden.
    QVERIFY(!page.Cell(0)->isVisible());
    QCOMPARE(crop->Channel(), 1);

    crop->Field(0)->setText(QStringLiteral("1800"));
    emit crop->Field(0)->editingFinished();
    // Hpos 1800 with a full-width crop cannot move: it stays 0.
    QCOMPARE(int(f.Data().InputCrop[1].HS[0][1]), 0);
    QVERIFY(f.Frames().isEmpty());
    crop->Field(2)->setText(QStringLiteral("300"));
    emit crop->Field(2)->editingFinished();
    crop->Field(0)->setText(QStringLiteral("1800"));
    emit crop->Field(0)->editingFinished();
    QCOMPARE(int(f.Data().InputCrop[1].HAct[0][1]), 300);
    // Worked example: once HAct is 300, HS 1800 is held to 1920 - 300 = 1620. Each of the two
    // edits sends its own frame.
    QCOMPARE(int(f.Data().InputCrop[1].HS[0][1]), 1620);
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), (QStringList{"0614@192.168.1.20", "0614@192.168.1.20"}));
    // Port, record size, count, channel; then row 0: on/off, HS, VS, HAct.
    QCOMPARE(frames[1].params.left(4), QByteArray::fromHex("011a0101"));
    QCOMPARE(Le16(frames[1], 5), quint16(1620));
    QCOMPARE(Le16(frames[1], 9), quint16(300));
    // The field is rewritten to show the held value rather than what was typed.
    QCOMPARE(crop->Field(0)->text(), QStringLiteral("1620"));

    f.edits.Stack().undo();
    // Only the HS edit is undone. HAct stays 300, which shows that each field edit is a separate
    // step with its own single frame.
    QCOMPARE(int(f.Data().InputCrop[1].HS[0][1]), 0);
    QCOMPARE(int(f.Data().InputCrop[1].HAct[0][1]), 300);
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Le16(frames[0], 5), quint16(0));

    // "Match To Input" without a signal on the channel changes nothing.
    crop->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVERIFY(f.Frames().isEmpty());

    // pushButton_3 closes the dialog, and the cells come back into view.
    crop->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    QVERIFY(!crop->isVisible());
    QVERIFY(page.Cell(0)->isVisible());
}

void TestInputSrcSetDlg::cropPreviewClickChangesNothing()
{
    PageFixture f;
    FillPorts(f.Data());
    // A crop off the preview's pixel grid.
    f.Data().InputCrop[0].HS[0][0] = 333;
    // The width stays inside 1920, since 333 + 1001 = 1334, so only the preview's rounding could
    // change these values.
    f.Data().InputCrop[0].HAct[0][0] = 1001;
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.FormButton(0)->click();
    ResizeShowComponent *preview = page.CropDialog()->Preview();
    QVERIFY(preview->isVisible());
    const QPoint inside = preview->rect().center();
    // A press and release at one point, with no drag in between, must leave the crop alone: no
    // frame, no changed value and no undo step.
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(int(f.Data().InputCrop[0].HS[0][0]), 333);
    QCOMPARE(int(f.Data().InputCrop[0].HAct[0][0]), 1001);
    QCOMPARE(f.edits.Stack().count(), 0);
}

void TestInputSrcSetDlg::edidCorrectionAcceptAndReset()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.OnClickInputSrc(3, 0);
    // The second EDID button opens the dialog on channel 1 of the selected port.
    page.FormButton(4)->click(); // HDMI EDID of port 4
    EdidDlg *edid = page.EdidDialog();
    QVERIFY(edid->isVisible());
    QCOMPARE(edid->Channel(), 1);

    // Sets a field, confirms it, and returns what the field shows after the dialog corrects it.
    const auto type = [&](int field, const QString &text) {
        edid->Field(field)->setText(text);
        emit edid->Field(field)->editingFinished();
        return edid->Field(field)->text();
    };
    type(0, QStringLiteral("1920"));
    type(2, QStringLiteral("60"));
    // With a width of 1920, 2300 is lowered to 2176 and 2160 is kept as typed.
    QCOMPARE(type(1, QStringLiteral("2300")), QStringLiteral("2176"));
    QCOMPARE(type(1, QStringLiteral("2160")), QStringLiteral("2160"));
    // An fps of 10 is raised to 23, and an emptied fps field shows 23 again instead of staying
    // blank.
    QCOMPARE(type(2, QStringLiteral("10")), QStringLiteral("23"));
    QCOMPARE(type(2, QStringLiteral("")), QStringLiteral("23"));
    type(1, QStringLiteral("1080"));
    // At 1920 x 1080 the dialog lowers 144 fps to 120.
    QCOMPARE(type(2, QStringLiteral("144")), QStringLiteral("120"));
    // Typing into the fields sends nothing. Only accept, pushButton_2, sends.
    QVERIFY(f.Frames().isEmpty());

    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0618@192.168.1.20"});
    QCOMPARE(frames[0].params.left(5), QByteArray::fromHex("0309010102"));
    QCOMPARE(Le16(frames[0], 5), quint16(1920));
    QCOMPARE(Le16(frames[0], 7), quint16(1080));
    // Fps goes out in hundredths: 120 becomes 12000, and the record takes the same value.
    QCOMPARE(Le16(frames[0], 9), quint16(12000));
    QCOMPARE(int(f.Data().InputEdid[3].EdidFps[1]), 12000);

    // Reset sends one frame with 0 at offset 4. The stack still holds one step, the accept's,
    // because edidResetIsAnAct shows that a reset pushes none.
    edid->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Byte(frames[0], 4), quint8(0));
    QCOMPARE(f.edits.Stack().count(), 1);

    // Undoing the accept puts the record's width back to 0 and sends one frame for it.
    f.edits.Stack().undo();
    QCOMPARE(int(f.Data().InputEdid[3].EdidHAct[1]), 0);
    QCOMPARE(f.Frames().size(), 1);
}

void TestInputSrcSetDlg::colourRangeSendsNothing()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.FormButton(6)->click();
    HDMIRGBColorDlg *rgb = page.ColorRangeDialog();
    QVERIFY(rgb->isVisible());
    // The colour range starts at 0. Choosing button 2 sets it to 2 without a frame, and its undo
    // is just as quiet.
    QCOMPARE(rgb->Range(), 0);
    rgb->RangeButton(2)->click();
    QCOMPARE(rgb->Range(), 2);
    QVERIFY(f.Frames().isEmpty());
    f.edits.Stack().undo();
    QCOMPARE(rgb->Range(), 0);
    QVERIFY(f.Frames().isEmpty());
}

namespace {

// The order must match the button and dialog arrays in OpenOnPort3, which use these values as
// indexes.
enum Dialog { CropDlg, EdidDialog, RangeDlg };
// Selects which handler signal the report test emits.
enum Report { ConfigReport, SignalReport, CropReport, EdidReport, WholeRecord };

// The page with port 3 (DVI / HDMI) selected and one of its dialogs open on
// channel 1.
QWidget *OpenOnPort3(InputSrcSetDlg &page, PageFixture &f, int dialog)
{
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.OnClickInputSrc(3, 0);
    // The second crop button, second EDID button and colour range button of port 3. The first two
    // open on channel 1.
    const int button[] = {1, 4, 6};
    page.FormButton(button[dialog])->click();
    QWidget *shown[] = {page.CropDialog(), page.EdidDialog(), page.ColorRangeDialog()};
    return shown[dialog];
}

QString TitleOf(QWidget *dialog)
{
    // Reads text 0 of the first TitleBar found under the dialog, or an empty string when there is
    // none.
    auto *bar = dialog->findChild<TitleBar *>();
    return bar ? bar->TitleText(0) : QString();
}

} // namespace

void TestInputSrcSetDlg::aReportLeavesAnOpenDialogOnItsPort_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("report");
    const char *dialogs[] = {"crop", "EDID", "colour range"};
    const char *reports[] = {"input configuration", "signal of port 1", "crop of port 1", "EDID of port 1",
                             "whole record"};
    // Three dialogs times five reports gives fifteen rows, each named "dialog, report".
    for (int d = CropDlg; d <= RangeDlg; ++d)
        for (int r = ConfigReport; r <= WholeRecord; ++r)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(dialogs[d], reports[r]))) << d << r;
}

void TestInputSrcSetDlg::aReportLeavesAnOpenDialogOnItsPort()
{
    QFETCH(int, dialog);
    QFETCH(int, report);
    PageFixture f;
    FillPorts(f.Data());
    // Port 3 channel 1 gets a width of 1280, so the open dialog shows a value that port 0's 640
    // cannot be mistaken for.
    f.Data().InputCrop[3].HAct[0][1] = 1280;
    f.Data().InputEdid[3].EdidHAct[1] = 1280;
    InputSrcSetDlg page(f.core, f.edits);
    QWidget *open = OpenOnPort3(page, f, dialog);
    QVERIFY(open->isVisible());
    const QString title = TitleOf(open);
    // The title counts inputs from 1, so port 3 appears as "Input 4".
    QVERIFY2(title.contains(QStringLiteral("Input 4")), qPrintable(title));
    if (dialog == CropDlg)
        QCOMPARE(page.CropDialog()->Field(2)->text(), QStringLiteral("1280"));
    if (dialog == EdidDialog)
        QCOMPARE(page.EdidDialog()->Field(0)->text(), QStringLiteral("1280"));

    // A report about port 1 (and a new input configuration, which selects
    // port 1 on the page again) arrives while the operator works on port 4.
    f.Data().InputCrop[0].HAct[0][0] = 640;
    // Port 0's records change before the report. If a dialog slid over to port 0, it would show
    // 640.
    f.Data().InputEdid[0].EdidHAct[0] = 640;
    switch (report) {
    case ConfigReport:
        emit f.Handler().SigUIRefreshInputCfg();
        break;
    case SignalReport:
        emit f.Handler().SigUIRefreshInputSignal(0, 0);
        break;
    case CropReport:
        emit f.Handler().SigUIRefreshInputCrop(0, 1);
        break;
    case EdidReport:
        emit f.Handler().SigUIRefreshInputEdid(0, 1);
        break;
    case WholeRecord:
        emit f.Handler().SigUIRefreshAllCfg();
        break;
    }
    // Whatever the report, the open dialog stays open on port 3, channel 1, with the same title
    // and field text, and nothing is sent.
    QVERIFY(open->isVisible());
    QCOMPARE(page.OpenDialog(), open);
    const int port = dialog == CropDlg      ? page.CropDialog()->Port()
                     : dialog == EdidDialog ? page.EdidDialog()->Port()
                                            : page.ColorRangeDialog()->Port();
    QCOMPARE(port, 3);
    QCOMPARE(TitleOf(open), title);
    if (dialog == CropDlg) {
        QCOMPARE(page.CropDialog()->Channel(), 1);
        QCOMPARE(page.CropDialog()->Field(2)->text(), QStringLiteral("1280"));
    } else if (dialog == EdidDialog) {
        QCOMPARE(page.EdidDialog()->Channel(), 1);
        QCOMPARE(page.EdidDialog()->Field(0)->text(), QStringLiteral("1280"));
    }
    QVERIFY(f.Frames().isEmpty());

    // The operator's next edit still goes to port 4.
    if (dialog == CropDlg) {
        // A width edit in the crop dialog, the crop dialog's own send.
        page.CropDialog()->Field(2)->setText(QStringLiteral("1000"));
        emit page.CropDialog()->Field(2)->editingFinished();
    } else if (dialog == EdidDialog) {
        // Accepting the EDID sends its current entries for port 3.
        page.EdidDialog()->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    }
    // The colour range dialog sends nothing, so it has no frame to check.
    if (dialog != RangeDlg) {
        const QVector<QueuedFrame> frames = f.Frames();
        QCOMPARE(frames.size(), 1);
        // The first byte of the frame is the port, 3, and port 0's records keep the 640 set above.
        QCOMPARE(Byte(frames[0], 0), quint8(3));
        QCOMPARE(int(f.Data().InputCrop[0].HAct[0][0]), 640);
        QCOMPARE(int(f.Data().InputEdid[0].EdidHAct[0]), 640);
    }
    // Closed, the dialogs follow the page's selection again.
    open->close();
    QVERIFY(!open->isVisible());
    QVERIFY(!page.OpenDialog());
    // After closing, each dialog goes back to the page's selected port. After a configuration
    // report, that port is 0.
    QCOMPARE(page.CropDialog()->Port(), page.SelectedPort());
    QCOMPARE(page.EdidDialog()->Port(), page.SelectedPort());
    QCOMPARE(page.ColorRangeDialog()->Port(), page.SelectedPort());
}

void TestInputSrcSetDlg::resetAndMatchAlwaysSendACrop_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("alreadySo");
    // Four rows: Reset or Match, each with the crop either already in the target state or not.
    QTest::newRow("Reset, crop already full") << "pushButton" << true;
    QTest::newRow("Reset, crop smaller") << "pushButton" << false;
    QTest::newRow("Match, crop already matched") << "pushButton_2" << true;
    QTest::newRow("Match, range of another size") << "pushButton_2" << false;
}

void TestInputSrcSetDlg::resetAndMatchAlwaysSendACrop()
{
    QFETCH(QString, button);
    QFETCH(bool, alreadySo);
    PageFixture f;
    FillPorts(f.Data()); // full 1920 x 1080 crops, 1080p on channel 0
    if (!alreadySo) {
        // HAct 960 makes the crop smaller than full. For Match, a CropE of 3840 gives a range of
        // another size than the signal.
        f.Data().InputCrop[0].HAct[0][0] = 960;
        f.Data().InputCrop[0].CropE[0][0] = button == QLatin1String("pushButton") ? 1920 : 3840;
    }
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    // The first crop button opens port 0's channel 0, the one with 1080p.
    page.FormButton(0)->click();
    QSignalSpy acted(&f.edits, &EditPath::SigActed);
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);

    // Either button sends exactly one crop frame for port 0 with HS 0. HAct is 1920 except when
    // Match meets the other-sized range, where it is 480.
    page.CropDialog()->findChild<QPushButton *>(button)->click();
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(FrameTexts(frames), QStringList{"0614@192.168.1.20"});
    QCOMPARE(Byte(frames[0], 0), quint8(0));
    QCOMPARE(Le16(frames[0], 5), quint16(0));
    QCOMPARE(Le16(frames[0], 9), quint16(alreadySo || button == QLatin1String("pushButton") ? 1920 : 480));
    QCOMPARE(Le16(frames[0], 13), quint16(1920));
    QCOMPARE(notSent.count(), 0);
    // A crop that changed is a step to undo; one sent again is not.
    QCOMPARE(f.edits.Stack().count(), alreadySo ? 0 : 1);
    // A resend that changes nothing pushes no step; the edit path emits SigActed once instead.
    QCOMPARE(acted.count(), alreadySo ? 1 : 0);
}

void TestInputSrcSetDlg::matchWithoutASignalIsReportedNotSent()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.FormButton(1)->click(); // channel 1 of port 1 has no signal
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);
    // With no signal to match, the edit path emits SigNotSent once and records no step and no
    // frame.
    page.CropDialog()->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(f.edits.Stack().count(), 0);
}

void TestInputSrcSetDlg::emptiedEdidFieldsAreCorrectedAtAccept()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    // The cast holds because OpenOnPort3 returns EdidDialog() for the EdidDialog index.
    EdidDlg *edid = static_cast<EdidDlg *>(OpenOnPort3(page, f, EdidDialog));
    edid->AdvanceButton()->click();
    // Emptied and never confirmed: a field without text never finishes editing.
    for (int i = 0; i < EdidDlg::kFieldCount; ++i)
        edid->Field(i)->clear();
    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    // At accept, each empty field gets a value: 320, 320, 2300 (23 fps in hundredths), 32 and 8.
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(Le16(frames[0], 5), quint16(320));
    QCOMPARE(Le16(frames[0], 7), quint16(320));
    QCOMPARE(Le16(frames[0], 9), quint16(2300));
    QCOMPARE(Le16(frames[0], 11), quint16(32));
    QCOMPARE(Le16(frames[0], 13), quint16(8));
    // The fields show what was sent.
    QCOMPARE(edid->Field(2)->text(), QStringLiteral("23"));
    QCOMPARE(edid->Field(4)->text(), QStringLiteral("8"));

    // Blanking beyond its limits goes out at the limits.
    edid->Field(3)->setText(QStringLiteral("5000"));
    // Neither field is confirmed, so accept itself holds the values: 5000 becomes 960 and 3
    // becomes 8.
    edid->Field(4)->setText(QStringLiteral("3"));
    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    const QVector<QueuedFrame> again = f.Frames();
    QCOMPARE(again.size(), 1);
    QCOMPARE(Le16(again[0], 11), quint16(960));
    QCOMPARE(Le16(again[0], 13), quint16(8));
}

void TestInputSrcSetDlg::fpsIsReadAsTheOperatorTypedIt_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sent");
    const QLocale de(QLocale::German, QLocale::Germany), fr(QLocale::French, QLocale::France);
    // Each row gives the default locale, the keys typed, the text the field should show and the
    // value sent in hundredths.
    QTest::newRow("de, comma") << de << "59,94"
                               << "59.94" << 5994;
    QTest::newRow("de, point") << de << "59.94"
                               << "59.94" << 5994;
    QTest::newRow("fr, comma") << fr << "29,97"
                               << "29.97" << 2997;
    QTest::newRow("fr, whole") << fr << "50"
                               << "50" << 5000;
    QTest::newRow("C, point") << QLocale::c() << "23.98"
                              << "23.98" << 2398;
    // A third decimal never gets in; the field keeps two.
    QTest::newRow("de, three decimals") << de << "59,945"
                                        << "59.94" << 5994;
}

void TestInputSrcSetDlg::fpsIsReadAsTheOperatorTypedIt()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, sent);
    // A default-constructed QLocale captures the current default. It is put back before any
    // QCOMPARE can return early and leave the locale changed for later tests.
    const QLocale before;
    QLocale::setDefault(locale);
    PageFixture f;
    FillPorts(f.Data());
    // The record starts at 1920 x 1080 at 60.00 fps, so the typed rate is the only change and
    // stays within the EDID limits.
    f.Data().InputEdid[3].EdidHAct[1] = 1920;
    f.Data().InputEdid[3].EdidVAct[1] = 1080;
    f.Data().InputEdid[3].EdidFps[1] = 6000;
    InputSrcSetDlg page(f.core, f.edits);
    EdidDlg *edid = static_cast<EdidDlg *>(OpenOnPort3(page, f, EdidDialog));
    QLineEdit *fps = edid->Field(2);
    fps->setFocus();
    fps->selectAll();
    // keyClicks goes through the field's input handling one keystroke at a time, which setText
    // would bypass. Both the comma handling and the two-decimal limit depend on this.
    QTest::keyClicks(fps, typed);
    // Return confirms the field the way the operator would.
    QTest::keyClick(fps, Qt::Key_Return);
    const QString after = fps->text();
    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    const QVector<QueuedFrame> frames = f.Frames();
    QLocale::setDefault(before);
    QCOMPARE(after, shown);
    QCOMPARE(frames.size(), 1);
    // The fps is sent in hundredths at offset 9: 59.94 becomes 5994 and 50 becomes 5000.
    QCOMPARE(int(Le16(frames[0], 9)), sent);
}

void TestInputSrcSetDlg::edidResetIsAnAct_data()
{
    QTest::addColumn<bool>("processor");
    QTest::newRow("queued") << true;
    QTest::newRow("no processor") << false;
}

void TestInputSrcSetDlg::edidResetIsAnAct()
{
    QFETCH(bool, processor);
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    EdidDlg *edid = static_cast<EdidDlg *>(OpenOnPort3(page, f, EdidDialog));
    if (!processor)
        CoreTestAccess::Machines(f.core).Clear();
    QSignalSpy acted(&f.edits, &EditPath::SigActed);
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);
    // Reset never pushes a step. With a processor it sends one frame and emits SigActed; without
    // one it emits SigNotSent only.
    edid->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    const QVector<QueuedFrame> frames = f.Frames();
    QCOMPARE(frames.size(), processor ? 1 : 0);
    if (processor)
        QCOMPARE(frames[0].params.left(3), QByteArray::fromHex("030901"));
    QCOMPARE(acted.count(), processor ? 1 : 0);
    QCOMPARE(notSent.count(), processor ? 0 : 1);
    QCOMPARE(f.edits.Stack().count(), 0);
}

void TestInputSrcSetDlg::aTileStepIsNotReplayedInAnotherMode()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    emit f.Handler().SigUIRefreshInputTile();
    InputSrcCell *tile = page.Cell(6);
    // Slot n gets input n + 1. Three members are allowed because the work mode is not switcher.
    for (int slot = 0; slot < 3; ++slot) {
        ClickSubCell(tile, slot);
        page.TileSelectButton(0, slot)->click();
    }
    tile->ApplyButton()->click();
    // Enable holds the member count, here 3, and one frame is sent.
    QCOMPARE(f.Data().InputTile[0].Enable, 3);
    QCOMPARE(f.Frames().size(), 1);

    // In switcher mode a three-member tile is not one, and the step was made
    // in mosaic mode: neither undo nor redo sends.
    f.Data().SystemWork = WORKMODE_SWITCH;
    // Undo() returns false and emits SigRefused once. The record keeps Enable 3 and nothing is
    // sent.
    QSignalSpy refused(&f.edits, &EditPath::SigRefused);
    QVERIFY(!f.edits.Undo());
    QCOMPARE(refused.count(), 1);
    QVERIFY(f.Frames().isEmpty());
    QCOMPARE(f.Data().InputTile[0].Enable, 3);

    // A member that lost its signal: the tile may not be written back either.
    f.Data().SystemWork = WORKMODE_MOSAIC;
    // Back in mosaic mode the undo goes through: Enable becomes 0 and one frame is sent.
    QVERIFY(f.edits.Undo());
    QCOMPARE(f.Data().InputTile[0].Enable, 0);
    QCOMPARE(f.Frames().size(), 1);
    // Taking away port 2's signal removes input 3, a member of the step, so Redo() fails and
    // leaves Enable at 0.
    SetSignal(f.Data(), 2, 0, 0, 0);
    QVERIFY(!f.edits.Redo());
    QCOMPARE(f.Data().InputTile[0].Enable, 0);
    QVERIFY(f.Frames().isEmpty());
}

void TestInputSrcSetDlg::aTileNotSentIsNotAnnounced()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    emit f.Handler().SigUIRefreshInputTile();
    InputSrcCell *tile = page.Cell(6);
    for (int slot = 0; slot < 2; ++slot) {
        ClickSubCell(tile, slot);
        page.TileSelectButton(0, slot)->click();
    }
    // Filling the ring before Apply means the tile frame cannot be queued.
    FillRing(f);
    QSignalSpy enabled(&page, &InputSrcSetDlg::SigInputTileEnable);
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);
    tile->ApplyButton()->click();
    // The refused send is reported once, and the record's Enable stays 0.
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(f.Data().InputTile[0].Enable, 0);
    // Only the refresh from the record speaks: tile 1 is not a tile.
    for (const QList<QVariant> &e : enabled) {
        // Any announcement about cell 6 may only say the tile is off.
        if (e.at(0).toInt() == 6)
            QCOMPARE(e.at(1).toBool(), false);
    }
}

void TestInputSrcSetDlg::aCropNotSentLeavesTheDialogOnTheRecord_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("typed Hact") << 0;
    QTest::newRow("crop switched on") << 1;
    QTest::newRow("preview dragged") << 2;
    QTest::newRow("reset") << 3;
}

void TestInputSrcSetDlg::aCropNotSentLeavesTheDialogOnTheRecord()
{
    QFETCH(int, action);
    PageFixture f;
    FillPorts(f.Data());
    // Worked example: HS 100 and HAct 1280 span x 100 to 1379 inclusive, and the full 1080 height
    // spans y 0 to 1079.
    f.Data().InputCrop[0].HS[0][0] = 100;
    f.Data().InputCrop[0].HAct[0][0] = 1280;
    InputSrcSetDlg page(f.core, f.edits);
    page.resize(1180, 690);
    page.show();
    emit f.Handler().SigUIRefreshInputCfg();
    page.FormButton(0)->click();
    ImageCrop *crop = page.CropDialog();
    const QRect shown = crop->Preview()->RealRect();
    QCOMPARE(shown, QRect(QPoint(100, 0), QPoint(1379, 1079)));
    // With the ring full, every action's frame is refused.
    FillRing(f);
    QSignalSpy notSent(&f.edits, &EditPath::SigNotSent);
    switch (action) {
    case 0:
        crop->Field(2)->setText(QStringLiteral("1000"));
        emit crop->Field(2)->editingFinished();
        break;
    case 1:
        crop->OnOffButton()->click();
        break;
    case 2:
        // The operator let go of the rectangle somewhere else.
        crop->Preview()->SetRealRect(300, 200, 999, 799);
        // SetRealRect moves the shown rectangle. On_SigRealSize with true then reports it as a
        // finished drag.
        crop->On_SigRealSize(QRect(QPoint(300, 200), QPoint(999, 799)), true);
        break;
    case 3:
        crop->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        break;
    }
    // Each action is reported as not sent once, leaves no step and no change in the record, and
    // the dialog goes back to the record's values.
    QCOMPARE(notSent.count(), 1);
    QCOMPARE(f.edits.Stack().count(), 0);
    QCOMPARE(int(f.Data().InputCrop[0].HS[0][0]), 100);
    QCOMPARE(int(f.Data().InputCrop[0].HAct[0][0]), 1280);
    QCOMPARE(int(f.Data().InputCrop[0].OnOff[0][0]), 0);
    // The dialog shows the record, not what was not sent.
    QCOMPARE(crop->Field(0)->text(), QStringLiteral("100"));
    QCOMPARE(crop->Field(2)->text(), QStringLiteral("1280"));
    QVERIFY(!crop->OnOffButton()->isChecked());
    QCOMPARE(crop->Preview()->RealRect(), shown);
}

void TestInputSrcSetDlg::edidFieldsFollowOnlyTheirOwnRecord()
{
    PageFixture f;
    FillPorts(f.Data());
    InputSrcSetDlg page(f.core, f.edits);
    EdidDlg *edid = static_cast<EdidDlg *>(OpenOnPort3(page, f, EdidDialog));
    // Set but not confirmed or accepted, this is text the operator has only typed.
    edid->Field(0)->setText(QStringLiteral("1280"));
    // A step elsewhere (the keyboard's, another page's) leaves what the
    // operator typed and has not accepted yet.
    QVERIFY(f.edits.Change<qint32>(
        QStringLiteral("Brightness level"), [](MachineData &d) -> qint32 & { return d.BrightLevel; }, 5,
        [](Core &core, const MachineData &d) { return SendAllConfig(core, d); }));
    // The brightness step went through the same edit path, yet the typed 1280 is still there.
    QCOMPARE(edid->Field(0)->text(), QStringLiteral("1280"));

    // Undoing the accepted EDID shows the record's entry again.
    edid->Field(1)->setText(QStringLiteral("720"));
    // With width 1280, height 720 and 50 fps, accept stores 1280 in port 3's channel 1 record.
    edid->Field(2)->setText(QStringLiteral("50"));
    edid->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QCOMPARE(int(f.Data().InputEdid[3].EdidHAct[1]), 1280);
    // Empties the queue, so the count below covers only the undo's frame.
    f.Frames();
    // The accept is the newest step, so undo restores width 0, the field shows "0" and one frame
    // is sent.
    QVERIFY(f.edits.Undo());
    QCOMPARE(int(f.Data().InputEdid[3].EdidHAct[1]), 0);
    QCOMPARE(edid->Field(0)->text(), QStringLiteral("0"));
    QCOMPARE(f.Frames().size(), 1);
}

// QTEST_MAIN builds the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestInputSrcSetDlg)
#include "tst_inputsrcsetdlg.moc"
