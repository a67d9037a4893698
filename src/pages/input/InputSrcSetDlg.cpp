/*
 * The input page: a grid of cells for six ports and two tiles, two hidden rows of tile-select
 * buttons, and seven form buttons that open crop, EDID and colour range dialogs. Record events,
 * and undo or redo on the edit stack, redraw cells from Data(); operator actions go through edit
 * helpers such as ChangeInputChannel, RenameInput and ChangeTile. A tile is built by clicking a
 * slot, which remembers editCell_ and editSlot_ and shows that tile's button row, then choosing a
 * button or dropping an input; both paths end in putMember, and Apply turns the slots into a tile
 * record. selectedPort_ and selectedArea_ say which port the dialogs edit, and openDialog_ keeps
 * that target fixed while a dialog is shown in place of body_.
 */
#include "InputSrcSetDlg.h"
#include "PageStyle.h"

#include "Core.h"
#include "EdidDlg.h"
#include "EditPath.h"
#include "HDMIRGBColorDlg.h"
#include "ImageCrop.h"
#include "InputEdits.h"
#include "InputRules.h"
#include "InputSrcCell.h"
#include "ResourcePaths.h"
#include "SendsInput.h"
#include "StyleLoader.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

namespace {

// Tile cells follow the port cells, so tile t is cell kTileCellBase + t and ValidPort fails for
// it.
constexpr int kTileCellBase = kPortCount; // cells 6 and 7
constexpr int kTileButtonHeight = 36;

// Default channel names until the first refresh.
const char *const kDefaultChannels[kPortCount][kChannelCount] = {
    {"DVI", "DP", "SDI"},  {"DVI", "DP", "HDMI"},  {"HDMI", "DP", "DVI"},
    {"HDMI", "DP", "DVI"}, {"DVI", "DP", nullptr}, {"DVI", "DP", nullptr},
};

// For example, with three channels an ActId of 3 is shown as channel 0.
int ChannelInUse(const PortCfgRecord &port)
{
    // A report may carry any number here; it indexes three-entry arrays.
    return port.ActId < kChannelCount ? port.ActId : 0;
}

// The input caption of the record with its word "Input" in the operator's language.
QString Caption(int port, int type, int capability)
{
    // Only the text after the first colon of InputCaption is kept, behind a translated "Input N:"
    // prefix; e.g. for port 2 with DVI after the colon the result is "Input 3:DVI".
    return QCoreApplication::translate("InputSrcSetDlg", "Input %1:%2")
        .arg(port + 1)
        .arg(InputCaption(port, type, capability).section(QLatin1Char(':'), 1));
}

// Port indexes double as cell indexes 0..kPortCount-1; tile cell indexes fail this test.
bool ValidPort(int p)
{
    return p >= 0 && p < kPortCount;
}

} // namespace

InputSrcSetDlg::InputSrcSetDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("InputSrcSetDlg"));
    // Lets the stylesheet paint this plain QWidget subclass's background.
    setAttribute(Qt::WA_StyledBackground);
    zq::LoadPageStyles(this, ":/res/qss/input.qss");
    // The cells and buttons exist before any record event is connected, so no slot can reach a
    // null cell.
    buildForm();

    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::InputsChanged, this, &InputSrcSetDlg::On_SigUIRefreshInputCfg);
    connect(&h, &zq::RecordEvents::InputSignalChanged, this, &InputSrcSetDlg::On_SigUIRefreshInputSignal);
    connect(&h, &zq::RecordEvents::InputCropChanged, this, &InputSrcSetDlg::On_SigUIRefreshInputCrop);
    connect(&h, &zq::RecordEvents::InputEdidChanged, this, &InputSrcSetDlg::On_SigUIRefreshInputEdid);
    connect(&h, &zq::RecordEvents::InputTilesChanged, this, &InputSrcSetDlg::On_SigUIRefreshInputTile);
    // Undo and redo change the record without a report: show what it holds.
    connect(&Edits().Stack(), &zq::EditHistory::indexChanged, this, [this] {
        refreshPorts(false);
        On_SigUIRefreshInputTile();
        if (!openDialog_)
            return;
        if (openDialog_ == crop_)
            crop_->Refresh(true);
        else if (openDialog_ == edid_)
            edid_->FollowRecord();
    });
}

void InputSrcSetDlg::buildForm()
{
    // The dialogs are later added to this same layout under body_; makeDialogs casts layout() to
    // QVBoxLayout and relies on it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("InputBody"));
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < kCellCount; ++i) {
        const bool tile = i >= kTileCellBase;
        auto *cell = new InputSrcCell(i, tile, body_);
        cells_[i] = cell;
        // Cell i sits at row i / 4, column i % 4; e.g. cell 6, the first tile, lands at row 1,
        // column 2.
        grid->addWidget(cell, i / 4, i % 4);
        if (!tile) {
            cell->SetCaption(tr("Input %1:%2").arg(i + 1).arg(QStringLiteral("DVI")));
            // Ports 0..3 get three channels and ports 4 and 5 two, so the null third entries of
            // kDefaultChannels are never read.
            const int count = i < 4 ? 3 : 2;
            cell->SetSubCellCount(count);
            for (int s = 0; s < count; ++s)
                cell->SetSubCellText(s, QString::fromLatin1(kDefaultChannels[i][s]));
            cell->SetName(tr("Input %1").arg(i + 1));
        } else {
            cell->SetCaption(tr("Tile %1").arg(i - kTileCellBase + 1));
            cell->SetName(tr("Tile %1").arg(i - kTileCellBase + 1));
            // Only the first slot starts enabled; putMember enables each next slot as one is
            // filled, so a tile fills in order.
            for (int s = 0; s < InputSrcCell::kSubCellCount; ++s) {
                cell->SetSubCellText(s, tr("NONE"));
                cell->SetSubCellEnabled(s, s == 0);
            }
        }
        connect(cell, &InputSrcCell::ClickInputSrcEvent, this, &InputSrcSetDlg::OnClickInputSrc);
        connect(cell, &InputSrcCell::SigClickInputSubSrc, this, &InputSrcSetDlg::On_SigClickInputSubSrc);
        connect(cell, &InputSrcCell::SigRenameInputSrc, this, &InputSrcSetDlg::On_SigRenameInputSrc);
        connect(cell, &InputSrcCell::SigInputClearBtn, this, &InputSrcSetDlg::On_SigClearBtn);
        connect(cell, &InputSrcCell::SigInputApplyBtn, this, &InputSrcSetDlg::On_SigConfirmBtn);
        connect(cell, &InputSrcCell::SigDropInputOnSlot, this, &InputSrcSetDlg::On_SigDropInputOnSlot);
    }
    // The cells keep their size: on a wide page they stay together in the
    // middle rather than spreading over the width.
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    column->addLayout(gridRow);

    for (int t = 0; t < 2; ++t) {
        tileRows_[t] = new QWidget(body_);
        tileRows_[t]->setObjectName(QStringLiteral("TileSelectRow%1").arg(t));
        auto *row = new QHBoxLayout(tileRows_[t]);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        for (int c = 0; c < kCellCount; ++c) {
            auto *b = new QPushButton(tileRows_[t]);
            // The name encodes tile and input as 8 * t + c; OnClickedTileSelectBtn decodes it with
            // / 8 and % 8.
            b->setObjectName(QString::number(8 * t + c));
            b->setCheckable(true);
            // Checkable buttons with one parent are exclusive, so at most one input is checked per
            // tile row.
            b->setAutoExclusive(true);
            b->setFixedHeight(kTileButtonHeight);
            b->setProperty("tileSelect", true);
            tileButtons_[t][c] = b;
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedTileSelectBtn);
        }
        // A row appears only when a slot of its tile is clicked.
        tileRows_[t]->hide();
        column->addWidget(tileRows_[t]);
    }
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    const QString names[kFormButtonCount] = {QStringLiteral("pushButton"),   QStringLiteral("pushButton_2"),
                                             QStringLiteral("pushButton_3"), QStringLiteral("pushButton_4"),
                                             QStringLiteral("pushButton_5"), QStringLiteral("pushButton_6"),
                                             QStringLiteral("pushButton_7")};
    for (int i = 0; i < kFormButtonCount; ++i) {
        formButtons_[i] = new QPushButton(body_);
        formButtons_[i]->setObjectName(names[i]);
        formButtons_[i]->setMinimumHeight(40);
        formButtons_[i]->setProperty("formButton", true);
        buttons->addWidget(formButtons_[i]);
    }
    // Buttons 0..2 open crop for channels 0..2, buttons 3..5 open EDID for channels 0..2, and
    // button 6 opens colour range.
    connect(formButtons_[0], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel0CropBtn);
    connect(formButtons_[1], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel1CropBtn);
    connect(formButtons_[2], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel2CropBtn);
    connect(formButtons_[3], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel0EdidBtn);
    connect(formButtons_[4], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel1EdidBtn);
    connect(formButtons_[5], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedChannel2EdidBtn);
    connect(formButtons_[6], &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedColorRangeBtn);
    column->addLayout(buttons);
    outer->addWidget(body_);

    // The crop, EDID and colour range dialogs are made when one is first
    // opened: most sessions never open them, and the layout page's source
    // list never does.
    setFormTexts();
    // Retranslate fills the tile buttons, tile captions and names that buildForm left empty or
    // generic.
    Retranslate();
}

// All three dialogs are made together, so whenever crop_ is set edid_ and rgb_ are too;
// showDialog, closeDialog and targetDialogs test only crop_.
void InputSrcSetDlg::makeDialogs()
{
    if (crop_)
        return;
    crop_ = new ImageCrop(GetCore(), Edits(), this);
    edid_ = new EdidDlg(GetCore(), Edits(), this);
    rgb_ = new HDMIRGBColorDlg(GetCore(), Edits(), this);
    for (QWidget *d :
         {static_cast<QWidget *>(crop_), static_cast<QWidget *>(edid_), static_cast<QWidget *>(rgb_)}) {
        d->hide();
        // Each dialog sits centred under body_ and stays hidden until showDialog swaps it in for
        // body_.
        static_cast<QVBoxLayout *>(layout())->addWidget(d, 0, Qt::AlignCenter);
    }
    connect(crop_, &ImageCrop::DlgClose, this, &InputSrcSetDlg::On_CropSetDlgCLose);
    connect(edid_, &EdidDlg::DlgClose, this, &InputSrcSetDlg::On_EdidDlgCLose);
    connect(rgb_, &HDMIRGBColorDlg::DlgClose, this, &InputSrcSetDlg::On_RGBColorDlgCLose);
    // A new dialog starts on the currently selected port.
    targetDialogs();
}

// Each accessor makes the dialogs on first use, so callers never get a null dialog.
ImageCrop *InputSrcSetDlg::CropDialog()
{
    makeDialogs();
    return crop_;
}

EdidDlg *InputSrcSetDlg::EdidDialog()
{
    makeDialogs();
    return edid_;
}

HDMIRGBColorDlg *InputSrcSetDlg::ColorRangeDialog()
{
    makeDialogs();
    return rgb_;
}

// Returns null for any index outside the cells, including negatives.
InputSrcCell *InputSrcSetDlg::Cell(int idx) const
{
    return idx >= 0 && idx < kCellCount ? cells_[idx] : nullptr;
}

// Only two tile rows exist, so tile must be 0 or 1.
QPushButton *InputSrcSetDlg::TileSelectButton(int tile, int input) const
{
    if (tile < 0 || tile > 1 || input < 0 || input >= kCellCount)
        return nullptr;
    return tileButtons_[tile][input];
}

QPushButton *InputSrcSetDlg::FormButton(int i) const
{
    return i >= 0 && i < kFormButtonCount ? formButtons_[i] : nullptr;
}

// Fixed labels used until a port is selected; relabelFormButtons replaces them from the selected
// port's channel types.
void InputSrcSetDlg::setFormTexts()
{
    formButtons_[0]->setText(tr("DVI Image Crop"));
    formButtons_[1]->setText(tr("DP Image Crop"));
    formButtons_[2]->setText(tr("SDI Image Crop"));
    formButtons_[3]->setText(tr("DP EDID"));
    formButtons_[4]->setText(tr("DVI EDID"));
    formButtons_[5]->setText(tr("SDI EDID Not Support"));
    formButtons_[6]->setText(tr("HDMI RGB Color Range"));
}

void InputSrcSetDlg::Retranslate()
{
    for (int t = 0; t < 2; ++t) {
        for (int c = 0; c < kCellCount; ++c) {
            QString text;
            // Inputs 0..3 are whole ports; 4..7 are the left and right halves of ports 5 and 6,
            // e.g. c = 5 gives "Input 5-R " and c = 6 gives "Input 6-L ".
            if (c < 4)
                text = tr("Input %1").arg(c + 1);
            else
                text = (c % 2 == 0 ? tr("Input %1-L ") : tr("Input %1-R ")).arg(c < 6 ? 5 : 6);
            tileButtons_[t][c]->setText(text);
        }
    }
    for (int i = kTileCellBase; i < kCellCount; ++i)
        cells_[i]->SetCaption(tr("Tile %1").arg(i - kTileCellBase + 1));
    // Clear and Apply may not exist yet; the first tile cell is taken to stand for both.
    if (cells_[kTileCellBase]->ClearButton()) {
        for (int i = kTileCellBase; i < kCellCount; ++i) {
            cells_[i]->ClearButton()->setText(tr("Clear"));
            cells_[i]->ApplyButton()->setText(tr("Apply"));
        }
    }
    setFormTexts();
    // Does nothing before a port is selected, leaving the setFormTexts labels in place.
    relabelFormButtons();
    refreshNames();
}

// Signals are redrawn for each port's channel in use, then the tiles, whose labels depend on those
// signals.
void InputSrcSetDlg::RefreshAll()
{
    // Every system settings report comes here too: only the input
    // configuration report moves the selection back to port 0.
    refreshPorts(false);
    for (int p = 0; p < kPortCount; ++p)
        On_SigUIRefreshInputSignal(p, ChannelInUse(Data().PortCfg[p]));
    On_SigUIRefreshInputTile();
}

void InputSrcSetDlg::On_SigUIRefreshInputCfg()
{
    // In source-list mode a configuration report leaves the selection where it is.
    refreshPorts(!sourceList_);
}

void InputSrcSetDlg::refreshPorts(bool selectPortZero)
{
    const MachineData &d = Data();
    for (int p = 0; p < kPortCount; ++p) {
        InputSrcCell *cell = cells_[p];
        const PortCfgRecord &port = d.PortCfg[p];
        // PortNum 0 marks an absent port; it then has no sub-cells and is shown as "None".
        cell->SetSubCellCount(port.PortNum);
        if (port.PortNum != 0) {
            const int ch = ChannelInUse(port);
            cell->SetPresent(true);
            cell->SetType(port.InputType[ch]);
            cell->SetCaption(Caption(p, port.InputType[ch], port.ChnlId[ch]));
            cell->SetCurrentChannel(ch);
            cell->SetName(port.Name.isEmpty() ? tr("Input %1").arg(p + 1) : port.Name);
            cell->SetSelectedSubCell(ch);
            // The loop stops at kChannelCount even if a report gives a larger PortNum, because
            // InputType has that many entries.
            for (int s = 0; s < port.PortNum && s < kChannelCount; ++s) {
                cell->SetSubCellText(s, InputTypeText(port.InputType[s]));
                cell->SetSubCellEnabled(s, true);
            }
            setTileButtonsEnabled(p);
        } else {
            cell->SetPresent(false);
            cell->SetCaption(tr("None"));
            cell->SetName(tr("None"));
            cell->SetSignalText(tr("NO SIGNAL"));
            cell->SetSignal(false);
            cell->SetTwoHalves(false);
            // An absent port's inputs can go into neither tile, so its buttons are disabled in
            // both rows.
            for (int r = 0; r < kRowCount; ++r) {
                const int input = InputOfPortRow(p, r);
                if (input == kNoInput)
                    continue;
                for (int t = 0; t < 2; ++t)
                    tileButtons_[t][input]->setEnabled(false);
            }
        }
    }
    // Selecting port 0 also relabels the form buttons; otherwise they are relabelled only if a
    // port is already selected.
    if (selectPortZero)
        OnClickInputSrc(0, 0);
    else if (selectedPort_ >= 0)
        relabelFormButtons();
}

void InputSrcSetDlg::refreshNames()
{
    const MachineData &d = Data();
    for (int p = 0; p < kPortCount; ++p) {
        // Absent ports keep the "None" name that refreshPorts gave them.
        if (d.PortCfg[p].PortNum == 0)
            continue;
        const QString &name = d.PortCfg[p].Name;
        cells_[p]->SetName(name.isEmpty() ? tr("Input %1").arg(p + 1) : name);
    }
    for (int t = 0; t < kTileCount; ++t) {
        const QString &name = d.InputTile[t].Name;
        cells_[kTileCellBase + t]->SetName(name.isEmpty() ? tr("Tile %1").arg(t + 1) : name);
    }
}

void InputSrcSetDlg::setTileButtonsEnabled(int p)
{
    const MachineData &d = Data();
    for (int r = 0; r < kRowCount; ++r) {
        const int input = InputOfPortRow(p, r);
        if (input == kNoInput)
            continue;
        // An input can join a tile only while its port is present and that row's signal is not
        // interlaced.
        const bool on = d.PortCfg[p].PortNum != 0 && !SignalOf(d, p, r).interlaced;
        for (int t = 0; t < 2; ++t)
            tileButtons_[t][input]->setEnabled(on);
    }
}

void InputSrcSetDlg::On_SigUIRefreshInputSignal(int GId, int PId)
{
    if (!ValidPort(GId) || PId < 0 || PId >= kChannelCount)
        return;
    const MachineData &d = Data();
    const PortCfgRecord &port = d.PortCfg[GId];
    const InputSignalRecord &sig = d.InputSignal[GId];
    InputSrcCell *cell = cells_[GId];
    // A channel counts as having signal when both active sizes of its first half are non-zero.
    const bool has = sig.SigHAct[0][PId] != 0 && sig.SigVAct[0][PId] != 0;
    cell->SetSubCellSignal(PId, has);
    // The cell shows the channel in use; a report of another channel only
    // lights that channel's indicator.
    if (PId == ChannelInUse(port) && port.PortNum != 0) {
        const bool halves = ShowsTwoHalves(port, sig, PId);
        cell->SetTwoHalves(halves);
        const QString caption = Caption(GId, port.InputType[PId], port.ChnlId[PId]);
        // When two halves are shown, the left caption gets "-L" and the right one "-R".
        if (halves) {
            cell->SetCaption(caption + tr("-L"));
            cell->SetRightCaption(caption + tr("-R"));
        } else {
            cell->SetCaption(caption);
        }
        cell->SetSignalText(zq::SignalText(sig, PId));
        cell->SetSignal(has);
    }
    // Interlace and halves may have changed, so tile-button availability and tile labels are
    // redrawn.
    setTileButtonsEnabled(GId);
    On_SigUIRefreshInputTile();
}

// Exactly one cell is drawn selected, and only it receives the area; every other cell gets area 0.
void InputSrcSetDlg::drawSelection(int id, int area)
{
    for (int i = 0; i < kCellCount; ++i)
        cells_[i]->SetSelected(i == id, i == id ? area : 0);
}

// Draws the selection only: no port is chosen and no signal is emitted.
void InputSrcSetDlg::OnClickCell(int IpSrc, int AreadId)
{
    drawSelection(IpSrc, AreadId);
}

void InputSrcSetDlg::relabelFormButtons()
{
    if (!ValidPort(selectedPort_))
        return;
    const PortCfgRecord &port = Data().PortCfg[selectedPort_];
    bool hdmi = false;
    for (int s = 0; s < kChannelCount; ++s) {
        const int type = port.InputType[s];
        const QString name = InputTypeText(type);
        formButtons_[s]->setText(name + QStringLiteral(" ") + tr("Image Crop"));
        // The third crop button needs a third channel; e.g. port 5 with PortNum 2 enables buttons
        // 0 and 1 and disables 2.
        formButtons_[s]->setEnabled(s < 2 || port.PortNum > 2);
        formButtons_[3 + s]->setText(name + QStringLiteral(" ") + tr("EDID"));
        // EDID is offered only for channel types 1, 2 and 4.
        formButtons_[3 + s]->setEnabled(type == 1 || type == 2 || type == 4);
        hdmi = hdmi || type == 2;
    }
    // The colour range button is enabled when any channel of the port has type 2.
    formButtons_[6]->setEnabled(hdmi);
}

void InputSrcSetDlg::OnClickInputSrc(int id, int AreaId)
{
    if (id < 0 || id >= kCellCount)
        return;
    drawSelection(id, AreaId);
    // A tile is passed to the layout page with no halves and no type text.
    if (!ValidPort(id)) {
        // A tile: the layout page takes it as a source; there is no port to set.
        emit ChangeInputSrcEvent(id, AreaId, false, QString());
        return;
    }
    selectedPort_ = id;
    selectedArea_ = AreaId;
    // An open dialog stays on the port it was opened for: a report that moves
    // the selection must not move the operator's next edit to another port.
    if (!openDialog_)
        targetDialogs();
    relabelFormButtons();

    const MachineData &d = Data();
    const PortCfgRecord &port = d.PortCfg[id];
    const int ch = ChannelInUse(port);
    // The halves flag reports whether the second half of the channel in use has both active sizes
    // non-zero.
    const bool halves = d.InputSignal[id].SigHAct[1][ch] != 0 && d.InputSignal[id].SigVAct[1][ch] != 0;
    emit ChangeInputSrcEvent(id, AreaId, halves, InputTypeText(port.InputType[ch]));
}

void InputSrcSetDlg::On_SigClickInputSubSrc(int idx, int SubId)
{
    if (idx < 0 || idx >= kCellCount || SubId < 0 || SubId >= InputSrcCell::kSubCellCount)
        return;
    // A tile slot click remembers which cell and slot the next tile-select button fills, and
    // toggles that tile's row.
    if (idx >= kTileCellBase) {
        editCell_ = idx;
        editSlot_ = SubId;
        QWidget *row = tileRows_[idx - kTileCellBase];
        row->setVisible(!row->isVisible());
        return;
    }
    // Sub-cells beyond the channel count, such as the fourth, do nothing on a port.
    if (SubId >= kChannelCount)
        return;
    // A refused change puts the highlight back on the channel in use, so the cell never shows a
    // channel the record lacks.
    if (!ChangeInputChannel(Edits(), tr("Input %1 channel").arg(idx + 1), idx, SubId)) {
        cells_[idx]->SetSelectedSubCell(ChannelInUse(Data().PortCfg[idx]));
        return;
    }
    const PortCfgRecord &port = Data().PortCfg[idx];
    InputSrcCell *cell = cells_[idx];
    cell->SetCaption(Caption(idx, port.InputType[SubId], port.ChnlId[SubId]));
    cell->SetType(port.InputType[SubId]);
    cell->SetCurrentChannel(SubId);
    // The new channel's caption, signal and halves are redrawn at once rather than on the next
    // report.
    On_SigUIRefreshInputSignal(idx, SubId);
    emit SigChangeInputSubSrc(idx, SubId);
}

void InputSrcSetDlg::On_SigRenameInputSrc(int idx, QString Str)
{
    if (idx < 0 || idx >= kCellCount)
        return;
    // Names travel only with a project: the step records the change and
    // sends nothing.
    if (idx < kTileCellBase) {
        RenameInput(Edits(), tr("Rename input %1").arg(idx + 1), idx, Str);
    } else {
        const int t = idx - kTileCellBase;
        RenameTile(Edits(), tr("Rename tile %1").arg(t + 1), t, Str);
    }
    // Other pages learn of the new name whatever the edit step returned.
    emit SigRenameInputSrc(idx, Str);
}

// Shows a name decided elsewhere; nothing is recorded here.
void InputSrcSetDlg::On_SigRenameToInputSrc(int idx, QString Str)
{
    if (idx >= 0 && idx < kCellCount)
        cells_[idx]->SetName(Str);
}

// Counts leading slots that hold a logical input and stops at the first empty one; e.g. members
// {2, 5, -1, 3} give 2.
int InputSrcSetDlg::memberCount(const InputSrcCell *cell) const
{
    int n = 0;
    while (n < InputSrcCell::kSubCellCount && cell->Member(n) >= 0 && cell->Member(n) < kLogicalInputCount)
        ++n;
    return n;
}

void InputSrcSetDlg::setTileApplyState(InputSrcCell *cell)
{
    cell->SetApplyEnabled(TileValid(Data(), memberCount(cell), cell->Members()));
}

// The new member is tried on a copy first, except for slot 0, which is always accepted.
void InputSrcSetDlg::putMember(int cellIdx, int slot, int input, const QString &text)
{
    InputSrcCell *cell = cells_[cellIdx];
    if (slot != 0) {
        int members[InputSrcCell::kSubCellCount];
        for (int i = 0; i < InputSrcCell::kSubCellCount; ++i)
            members[i] = cell->Member(i);
        members[slot] = input;
        int count = 0;
        while (count < InputSrcCell::kSubCellCount && members[count] >= 0 &&
               members[count] < kLogicalInputCount)
            ++count;
        const bool valid = TileValid(Data(), count, members);
        cell->SetApplyEnabled(valid);
        // With two or more members an invalid tile refuses the input: the slot keeps its old
        // member and Apply follows the members still held. Fewer than two members are stored
        // unchecked.
        if (count >= 2 && !valid) {
            setTileApplyState(cell);
            return;
        }
    }
    // Filling a slot opens the next one, so slots fill left to right.
    if (slot < InputSrcCell::kSubCellCount - 1)
        cell->SetSubCellEnabled(slot + 1, true);
    cell->SetMember(slot, input);
    cell->SetSubCellText(slot, text);
    setTileApplyState(cell);
}

void InputSrcSetDlg::OnClickedTileSelectBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    bool ok = false;
    const int n = b->objectName().toInt(&ok);
    // Names outside 0..2 * kCellCount - 1, or not numbers, are ignored; e.g. "11" gives tile 1 and
    // input 3.
    if (!ok || n < 0 || n >= 2 * kCellCount)
        return;
    const int t = n / 8;
    const int input = n % 8;
    // The row closes on any choice, even one that is then ignored.
    tileRows_[t]->hide();
    // The choice counts only for the tile whose slot was last clicked, and a negative slot records
    // nothing.
    if (editCell_ != kTileCellBase + t || editSlot_ < 0)
        return;
    // Trimmed because the half-port labels carry a trailing space.
    putMember(editCell_, editSlot_, input, b->text().trimmed());
}

void InputSrcSetDlg::On_SigDropInputOnSlot(int idx, int slot, int input)
{
    // A drop records the member exactly as the tile-select button would, so
    // that the slot never shows an input the tile does not hold.
    if (idx < kTileCellBase || idx >= kCellCount)
        return;
    putMember(idx, slot, input, InputSlotText(input));
}

// Starts from the stored tile record so fields not set here keep their values; each slot holding a
// valid input writes its port to SrcA and its row to SrcB.
void InputSrcSetDlg::applyTile(int cellIdx)
{
    const int t = cellIdx - kTileCellBase;
    InputSrcCell *cell = cells_[cellIdx];
    InputTileRecord after = Data().InputTile[t];
    int count = 0;
    for (int i = 0; i < InputSrcCell::kSubCellCount; ++i) {
        const PortRow pr = PortRowOfInput(cell->Member(i));
        if (!pr.valid())
            continue;
        after.SrcA[i] = pr.port;
        after.SrcB[i] = pr.row;
        ++count;
    }
    // Enable holds the member count; a cleared tile gets 0.
    after.Enable = count;
    // The tile is reported enabled only with more than one member, and only if the edit was
    // accepted.
    if (ChangeTile(Edits(), tr("Tile %1").arg(t + 1), t, after))
        emit SigInputTileEnable(cellIdx, count > 1);
    // The cell is redrawn from the record, so a refused change shows the tile as it stands.
    On_SigUIRefreshInputTile();
}

void InputSrcSetDlg::On_SigConfirmBtn(int Gid)
{
    if (Gid < kTileCellBase || Gid >= kCellCount)
        return;
    applyTile(Gid);
}

void InputSrcSetDlg::On_SigClearBtn(int Gid)
{
    if (Gid < kTileCellBase || Gid >= kCellCount)
        return;
    InputSrcCell *cell = cells_[Gid];
    for (int i = 0; i < InputSrcCell::kSubCellCount; ++i) {
        cell->SetSubCellText(i, tr("NONE"));
        cell->SetMember(i, kNoInput);
        cell->SetSubCellEnabled(i, i == 0);
    }
    // Clearing takes effect at once through applyTile, with no members, so the record's Enable
    // becomes 0.
    cell->SetApplied(false);
    applyTile(Gid);
}

void InputSrcSetDlg::On_SigUIRefreshInputTile()
{
    const MachineData &d = Data();
    for (int t = 0; t < kTileCount; ++t) {
        InputSrcCell *cell = cells_[kTileCellBase + t];
        const InputTileRecord &tile = d.InputTile[t];
        cell->SetName(tile.Name.isEmpty() ? tr("Tile %1").arg(t + 1) : tile.Name);
        // A tile with fewer than two members, or more than kTileMembers, is drawn empty with only
        // slot 0 open.
        if (tile.Enable >= 2 && tile.Enable <= kTileMembers) {
            QString text = tr("Input:");
            for (int i = 0; i < kTileMembers; ++i) {
                if (i >= tile.Enable) {
                    cell->SetSubCellText(i, tr("NONE"));
                    cell->SetMember(i, kNoInput);
                    // The first free slot after the members stays open; e.g. Enable 2 leaves slot
                    // 2 enabled and slot 3 disabled.
                    cell->SetSubCellEnabled(i, i == tile.Enable);
                    continue;
                }
                const int p = tile.SrcA[i];
                // A stored port and row are turned back into a logical input; an invalid port
                // gives no input.
                const int input = ValidPort(p) ? InputOfPortRow(p, tile.SrcB[i]) : kNoInput;
                if (input == kNoInput) {
                    cell->SetSubCellText(i, tr("NONE"));
                    cell->SetMember(i, kNoInput);
                    continue;
                }
                QString label;
                const int ch = ChannelInUse(d.PortCfg[p]);
                // Row 1 is always the right half; row 0 is called the left half only while its
                // port shows two halves.
                if (tile.SrcB[i] == 1)
                    label = tr("Input %1 -R").arg(p + 1);
                else if (ShowsTwoHalves(d.PortCfg[p], d.InputSignal[p], ch))
                    label = tr("Input %1 -L").arg(p + 1);
                else
                    label = tr("Input %1").arg(p + 1);
                cell->SetMember(i, input);
                cell->SetSubCellText(i, label);
                cell->SetSubCellEnabled(i, true);
                // The signal text lists every member, e.g. "Input:Input 1,Input 2 -R," with a
                // trailing comma.
                text += label + QStringLiteral(",");
            }
            cell->SetSignalText(text);
        } else {
            for (int i = 0; i < kTileMembers; ++i) {
                cell->SetSubCellText(i, tr("NONE"));
                cell->SetMember(i, kNoInput);
                cell->SetSubCellEnabled(i, i == 0);
            }
            cell->SetSignalText(QString());
        }
        // Apply and the applied mark both follow whether the shown members make a valid tile, and
        // the layout page is told each time.
        const bool valid = TileValid(d, memberCount(cell), cell->Members());
        cell->SetApplyEnabled(valid);
        cell->SetApplied(valid);
        emit SigInputTileEnable(kTileCellBase + t, valid);
    }
}

void InputSrcSetDlg::On_SigUIRefreshInputCrop(int Gid, int Pid)
{
    // Only a visible crop dialog on the reported port and channel reloads.
    if (crop_ && crop_->isVisible() && crop_->Port() == Gid && crop_->Channel() == Pid)
        crop_->Refresh(true);
}

void InputSrcSetDlg::On_SigUIRefreshInputEdid(int Gid, int Pid)
{
    // Same rule as for crop: only the visible EDID dialog on that port and channel reloads.
    if (edid_ && edid_->isVisible() && edid_->Port() == Gid && edid_->Channel() == Pid)
        edid_->Refresh();
}

void InputSrcSetDlg::targetDialogs()
{
    // Does nothing before the dialogs exist or while no port is selected; the colour range dialog
    // takes only a port.
    if (!crop_ || !ValidPort(selectedPort_))
        return;
    crop_->SetPort(selectedPort_);
    crop_->SetArea(selectedArea_);
    edid_->SetPort(selectedPort_);
    rgb_->SetPort(selectedPort_);
}

// Callers must have made the dialogs; every caller gets them through an accessor, which does.
void InputSrcSetDlg::showDialog(QWidget *dialog)
{
    openDialog_ = dialog;
    body_->hide();
    crop_->setVisible(dialog == crop_);
    edid_->setVisible(dialog == edid_);
    rgb_->setVisible(dialog == rgb_);
}

// Also called from EnterSourceListMode, possibly before any dialog exists, hence the crop_ test.
void InputSrcSetDlg::closeDialog()
{
    openDialog_ = nullptr;
    // The selection may have moved while the dialog was open.
    targetDialogs();
    if (crop_) {
        crop_->hide();
        edid_->hide();
        rgb_->hide();
    }
    // Shown only when a dialog stood in its place: showing it when it was
    // never hidden would style every cell before the page is ever shown.
    if (body_->isHidden())
        body_->show();
}

void InputSrcSetDlg::On_CropSetDlgCLose()
{
    closeDialog();
}

void InputSrcSetDlg::On_EdidDlgCLose()
{
    closeDialog();
}

void InputSrcSetDlg::On_RGBColorDlgCLose()
{
    closeDialog();
}

// The channel is set before the dialog is shown, so it opens on that channel; the port comes from
// targetDialogs.
void InputSrcSetDlg::OnClickedChannel0CropBtn()
{
    CropDialog()->SetChannel(0);
    showDialog(CropDialog());
}

void InputSrcSetDlg::OnClickedChannel1CropBtn()
{
    CropDialog()->SetChannel(1);
    showDialog(CropDialog());
}

void InputSrcSetDlg::OnClickedChannel2CropBtn()
{
    CropDialog()->SetChannel(2);
    showDialog(CropDialog());
}

void InputSrcSetDlg::OnClickedChannel0EdidBtn()
{
    EdidDialog()->SetChannel(0);
    showDialog(EdidDialog());
}

void InputSrcSetDlg::OnClickedChannel1EdidBtn()
{
    EdidDialog()->SetChannel(1);
    showDialog(EdidDialog());
}

void InputSrcSetDlg::OnClickedChannel2EdidBtn()
{
    EdidDialog()->SetChannel(2);
    showDialog(EdidDialog());
}

// The colour range dialog has no channel; it uses the port set by targetDialogs.
void InputSrcSetDlg::OnClickedColorRangeBtn()
{
    showDialog(ColorRangeDialog());
}

// The page becomes a source palette: form buttons, tile rows and any dialog go away for good, and
// configuration reports stop selecting port 0.
void InputSrcSetDlg::EnterSourceListMode()
{
    sourceList_ = true;
    for (QPushButton *b : formButtons_)
        b->hide();
    for (QWidget *row : tileRows_)
        row->hide();
    closeDialog();
    for (InputSrcCell *cell : cells_)
        cell->EnterSourceListMode();
}
