#include "ORQ_OpSetDlg.h"

#include "InputSrcSetDlg.h"
#include "LayerSettingDlg.h"

#include "LayoutRules.h"
#include "OpParamSet.h"
#include "OutputResoDlg.h"
#include "OutputRules.h"
#include "PaintCellCtrl.h"
#include "StyleLoader.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace zq::layout;

namespace {

constexpr char kInfoFormat[] = "INFO";
constexpr char kLayoutStyleSheet[] = ":/res/qss/layout.qss";
constexpr int kTopStretch = 4;
constexpr int kPanelStretch = 1;
constexpr int kCanvasStretch = 10;
constexpr int kInputListStretch = 1;

const QRect kInitialOutputs[kCanvasOutputs] = {
    QRect(QPoint(0, 0), QPoint(1919, 1079)),
    QRect(QPoint(1920, 0), QPoint(3839, 1079)),
    QRect(QPoint(0, 1080), QPoint(1919, 2159)),
    QRect(QPoint(1920, 1080), QPoint(3839, 2159)),
};

} // namespace

ORQ_OpSetDlg::ORQ_OpSetDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent), zoom_(kInitialZoom)
{
    setObjectName(QStringLiteral("ORQ_OpSetDlg"));
    zq::SetUpFrameless(this);
    setAttribute(Qt::WA_StyledBackground);
    zq::LoadWidgetStyle(this, QString::fromLatin1(kLayoutStyleSheet));
    setAcceptDrops(true);

    // Every part is made inside the parent it keeps, after the page's style
    // sheet: a part made without a parent and put into a layout afterwards
    // would work through the style sheets a second time, all its widgets.
    auto *canvasArea = new QWidget(this);
    scroll_ = new QScrollArea(canvasArea);
    scroll_->setObjectName(QStringLiteral("LayoutScrollArea"));
    canvas_ = new PaintCellCtrl(scroll_->viewport(), kInitialZoom);
    canvas_->setFixedSize(kCanvasSize, kCanvasSize);
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);

    // The buttons float over the scroll area's bottom-right corner.
    auto *buttonBar = new QWidget(canvasArea);
    buttonBar->setObjectName(QStringLiteral("LayoutButtonBar"));
    auto *bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(0, 0, 15, 12);
    bar->setSpacing(4);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(buttonBar);
        b->setObjectName(QString::number(i));
        b->setProperty("zoomButton", i == 0 ? QStringLiteral("in") : QStringLiteral("out"));
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, &ORQ_OpSetDlg::OnClickedZoomBtn);
        zoomButtons_ << b;
        bar->addWidget(b);
    }
    for (int i = 0; i < kCanvasOutputs; ++i) {
        auto *b = new QPushButton(QString::number(i + 1), buttonBar);
        b->setObjectName(QString::number(i));
        b->setProperty("cellButton", true);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, &ORQ_OpSetDlg::OnClickedCellBtn);
        cellButtons_ << b;
        bar->addWidget(b);
    }
    cellButtons_[0]->setChecked(true);
    auto *overlay = new QGridLayout(canvasArea);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(scroll_, 0, 0);
    overlay->addWidget(buttonBar, 0, 0, Qt::AlignRight | Qt::AlignBottom);

    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("LayoutPanelStack"));
    outputPanel_ = new OpParamSet(core, edits, stack_);
    layerPanel_ = new LayerSettingDlg(core, edits, stack_);
    stack_->addWidget(outputPanel_);
    stack_->addWidget(layerPanel_);
    stack_->setCurrentWidget(outputPanel_);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    inputListRow_ = new QHBoxLayout;
    inputListRow_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(inputListRow_, kTopStretch);
    inputListRow_->addWidget(canvasArea, kCanvasStretch);
    outer->addWidget(stack_, kPanelStretch);

    for (int i = 0; i < kCanvasOutputs; ++i)
        canvas_->SetOutputRect(i, kInitialOutputs[i]);

    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::OutputWindowChanged, this, &ORQ_OpSetDlg::On_SigUIRefreshOutputWindow);
    connect(&h, &zq::RecordEvents::OutputResolutionChanged, this, &ORQ_OpSetDlg::On_SigUIRefreshOutputReso);
    connect(&h, &zq::RecordEvents::LayerChanged, this, &ORQ_OpSetDlg::On_SigUIRefreshLayerData);
    connect(&h, &zq::RecordEvents::OutputsChanged, outputPanel_, &OpParamSet::On_SigUIRefreshOutputCfg);

    connect(canvas_, &PaintCellCtrl::SigClickOutputCell, outputPanel_, &OpParamSet::On_SigClickOutputCell);
    connect(canvas_, &PaintCellCtrl::SigClickOutputCell, this, &ORQ_OpSetDlg::On_SigClickOutputCell);
    connect(canvas_, &PaintCellCtrl::SigMouseMoveOPCell, outputPanel_, &OpParamSet::On_SigMouseMoveOPCell);
    connect(canvas_, &PaintCellCtrl::SigOutputCellOnOff, outputPanel_, &OpParamSet::On_SigOutputCellOnOff);
    connect(canvas_, &PaintCellCtrl::SigClickLayerCell, this, &ORQ_OpSetDlg::On_SigClickLayerCell);
    connect(outputPanel_, &OpParamSet::sigOPPosChange, this, &ORQ_OpSetDlg::On_sigOPPosChange);
    connect(outputPanel_, &OpParamSet::sigOPOnoff, this, &ORQ_OpSetDlg::On_sigOPOnoff);
    connect(outputPanel_, &OpParamSet::SigOuputMode, this, &ORQ_OpSetDlg::On_SigOuputMode);
    connect(this, &ORQ_OpSetDlg::SigSelectOpCell, canvas_, &PaintCellCtrl::On_SigSelectOpCell);
    connect(this, &ORQ_OpSetDlg::SigSelectOpCell, outputPanel_, &OpParamSet::On_SigClickOutputCell);
    connect(this, &ORQ_OpSetDlg::SigSelectLayerCell, canvas_, &PaintCellCtrl::On_SigSelectLayerCell);
    ConnectPanels();
    Retranslate();
}

InputSrcSetDlg *ORQ_OpSetDlg::InputList()
{
    EnsureInputList();
    return inputList_;
}

bool ORQ_OpSetDlg::EnsureInputList()
{
    if (inputList_)
        return false;
    CreateInputList();
    return true;
}

void ORQ_OpSetDlg::CreateInputList()
{
    // The layout page's own instance of the input page, as a source list
    // whose tiles are dragged onto the canvas.
    auto *list = new InputSrcSetDlg(GetCore(), Edits(), this);
    list->EnterSourceListMode();
    list->hide();
    // Made after a read-back, it shows the record as it is now.
    list->RefreshFromRecord();
    inputList_ = list;
    inputListRow_->addWidget(list, kInputListStretch);
    connect(list, &InputSrcSetDlg::ChangeInputSrcEvent, canvas_, &PaintCellCtrl::OnChangeCellInput);
    connect(list, &InputSrcSetDlg::SigRenameInputSrc, this, &ORQ_OpSetDlg::On_SigRenameToInputSrc);
    connect(list, &InputSrcSetDlg::SigInputTileEnable, this, &ORQ_OpSetDlg::On_SigInputTileEnable);
    connect(list, &InputSrcSetDlg::SigChangeInputSubSrc, this, &ORQ_OpSetDlg::On_SigChangeInputSubSrc);
}

void ORQ_OpSetDlg::ConnectPanels()
{
    LayerSettingDlg *layers = layerPanel_;
    connect(layers, &LayerSettingDlg::sigChangeInputSrcEvent, canvas_,
            qOverload<int, int, int, bool, QString, bool>(&PaintCellCtrl::On_ChangeInputSrcEvent));
    // The source list follows the input chosen, built for it if need be.
    connect(layers, &LayerSettingDlg::sigChangeInputSrc, this,
            [this](int input, int area) { InputList()->OnClickCell(input, area); });
    connect(canvas_, &PaintCellCtrl::ClickCellEvent, this,
            [this](int input, int area) { InputList()->OnClickCell(input, area); });
    connect(canvas_, &PaintCellCtrl::SigClickLayerCell, layers, &LayerSettingDlg::On_SigClickLayerCell);
    connect(canvas_, &PaintCellCtrl::SigMouseMoveLayerCell, layers,
            &LayerSettingDlg::On_SigMouseMoveLayerCell);
    connect(canvas_, &PaintCellCtrl::SigLayerInputSrcChange, layers,
            &LayerSettingDlg::On_SigLayerInputSrcChange);
    connect(canvas_, &PaintCellCtrl::SigLayerCellOnOff, layers, &LayerSettingDlg::On_SigLayerCellOnOff);
    // After the layer panel has taken (or refused) the switch.
    connect(canvas_, &PaintCellCtrl::SigLayerCellOnOff, this, &ORQ_OpSetDlg::followLayerRecord);
    connect(outputPanel_, &OpParamSet::SigOuputLayout, layers, &LayerSettingDlg::On_SigOuputLayout);
    connect(layers, &LayerSettingDlg::sigLayerPosChange, this, &ORQ_OpSetDlg::On_sigLayerPosChange);
    connect(layers, &LayerSettingDlg::sigLayerOnoff, this, &ORQ_OpSetDlg::On_sigLayerOnoff);
    connect(layers, &LayerSettingDlg::sigLayerLogoOnOff, this, &ORQ_OpSetDlg::On_sigLayerLogoOnOff);
    connect(this, &ORQ_OpSetDlg::SigSelectLayerCell, layers, &LayerSettingDlg::On_SigClickLayerCell);
    connect(layers, &LayerSettingDlg::sigLayerRotationSet, this,
            [this](int idx, RoationType type) { On_sigLayerRotationSet(idx, int(type)); });
}

void ORQ_OpSetDlg::Retranslate()
{
    canvas_->RetranslateCaptions();
}

void ORQ_OpSetDlg::SetPageMode(int mode)
{
    const bool entering = pageMode_ != mode;
    pageMode_ = mode;
    if (mode == PageOutput) {
        stack_->setCurrentWidget(outputPanel_);
        if (inputList_)
            inputList_->hide();
        canvas_->HideLayerCells();
        canvas_->EnterOutputView();
        canvas_->EmitSelection();
    } else {
        outputPanel_->CloseResolutionDialog();
        stack_->setCurrentWidget(layerPanel_);
        InputList()->show();
        canvas_->ShowLayerCells();
        canvas_->EnterLayerView();
        canvas_->EmitSelection();
        // The list follows its own reports; coming to the layer page it is
        // brought up to date once (not on every report that re-applies the
        // page mode, which would disturb a name being typed).
        if (entering) {
            inputList_->On_SigUIRefreshInputCfg();
            inputList_->On_SigUIRefreshInputTile();
        }
    }

    const MachineData &d = Data();
    const ResolutionCfg &r = d.M_OutputData.ResoCfg;
    const PageModeRule rule = PageModeRuleFor(mode, d.SystemWork, d.M_OutputData.OutputMode, r.HAct, r.VAct);
    if (!rule.applies)
        return;
    if (mode == PageOutput && rule.layerView)
        canvas_->EnterLayerView();
    if (rule.maxLayerCount >= 0)
        canvas_->SetMaxLayerCount(rule.maxLayerCount);
    for (int i = 0; i < kCanvasLayers; ++i) {
        if (rule.hideLayers)
            canvas_->SetCellHidden(i, true, false);
        else if (rule.unhideLayers)
            canvas_->SetCellHidden(i, false, false);
    }
    for (int i = 0; i < cellButtons_.size(); ++i)
        cellButtons_[i]->setEnabled(i < rule.buttonsEnabled);
}

void ORQ_OpSetDlg::OnClickedCellBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    const int n = b->objectName().toInt();
    if (pageMode_ == PageOutput)
        emit SigSelectOpCell(n);
    else
        emit SigSelectLayerCell(n);
}

void ORQ_OpSetDlg::OnClickedZoomBtn()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    const int n = b->objectName().toInt();
    qDebug("index:%d", n);
    zoom_ = ZoomStep(zoom_, n);
    canvas_->SetScale(zoom_, zoom_);
}

void ORQ_OpSetDlg::On_SigClickOutputCell(int idx)
{
    if (QPushButton *b = cellButtons_.value(idx))
        b->setChecked(true);
}

void ORQ_OpSetDlg::On_SigClickLayerCell(int idx)
{
    if (QPushButton *b = cellButtons_.value(idx))
        b->setChecked(true);
}

void ORQ_OpSetDlg::On_sigOPPosChange(int idx, QRect rect)
{
    canvas_->SetOutputRect(idx, rect);
}

void ORQ_OpSetDlg::On_sigOPOnoff(int idx, QRect rect, bool on)
{
    canvas_->SetOutputCell(rect, idx, on);
}

void ORQ_OpSetDlg::On_sigLayerPosChange(int idx)
{
    if (const LayerCfg *l = zq::layers::LayerOf(Data(), idx))
        canvas_->SetLayerRect(idx, LayerCanvasRect(*l));
}

void ORQ_OpSetDlg::On_sigLayerOnoff(int idx)
{
    const LayerCfg *l = zq::layers::LayerOf(Data(), idx);
    if (!l)
        return;
    const LayerInput in = LayerInputOf(Data(), *l);
    canvas_->SetLayerCell(LayerCanvasRect(*l), idx, l->OnOff != 0, in.inputId, l->AId, in.bLR, in.type, true);
    if (pageMode_ == PageOutput)
        canvas_->HideLayerCells();
}

QString ORQ_OpSetDlg::layerNote(const LayerCfg &l) const
{
    if (Data().SystemWork == WORKMODE_BACKUP)
        return l.LogoOnOff ? QString() : tr("MAIN Layer");
    return l.LogoOnOff ? tr("LOGO") : QString();
}

void ORQ_OpSetDlg::refreshLayerDecor(int idx)
{
    const LayerCfg *l = LayerRecord(Data(), Data().SystemWork, idx);
    if (!l)
        return;
    canvas_->SetLayerNote(idx, layerNote(*l));
    canvas_->SetLayerSizeLocked(idx, l->LogoOnOff != 0);
    canvas_->SetLayerLimitRect(idx, LayerLimitRect(Data(), idx));
}

void ORQ_OpSetDlg::On_sigLayerLogoOnOff(int idx)
{
    refreshLayerDecor(idx);
}

void ORQ_OpSetDlg::On_sigLayerRotationSet(int idx, int)
{
    canvas_->SetLayerLimitRect(idx, LayerLimitRect(Data(), idx));
}

int ORQ_OpSetDlg::selectedOutput() const
{
    for (int i = 0; i < canvas_->OutputCount(); ++i) {
        if (canvas_->OutputCell(i)->IsSelected())
            return i;
    }
    return 0;
}

void ORQ_OpSetDlg::On_SigOuputMode(OutputMode_Enum mode)
{
    // Each output's on/off comes from its record: a switched-off output
    // stays off whatever report brought the mode.
    const int selected = selectedOutput();
    for (int i = 0; i < kCanvasOutputs; ++i)
        applyOutput(i);
    for (int i = 0; i < kCanvasOutputs; ++i)
        cellButtons_[i]->setEnabled(mode == OUTPUTMODE_FOUR || i < 2);
    // The operator's selection stays where it was while that output is on.
    if (const PicVideoCell *cell = canvas_->OutputCell(selected); cell && cell->IsOn()) {
        emit SigSelectOpCell(selected);
        On_SigClickOutputCell(selected);
    }
}

void ORQ_OpSetDlg::applyOutput(int idx)
{
    const MachineData &d = Data();
    // The switcher shows one output, made from record 0 and the resolution.
    const int rec = d.SystemWork == WORKMODE_SWITCH
                        ? (idx == 0 ? 0 : -1)
                        : OutputRecordFor(idx, d.SystemWork, d.M_OutputData.OutputMode);
    if (rec < 0)
        canvas_->SetOutputCell(QRect(), idx, false);
    else
        On_SigUIRefreshOutputWindow(rec);
}

void ORQ_OpSetDlg::On_SigUIRefreshOutputWindow(int id)
{
    const MachineData &d = Data();
    if (id < 0 || id >= kOutputWindowCount)
        return;
    const OutputWindowCfg &w = d.M_OutputData.M_OPDisplayCfg[id];
    if (d.SystemWork == WORKMODE_SWITCH) {
        const ResolutionCfg &r = d.M_OutputData.ResoCfg;
        if (id == 0)
            canvas_->SetOutputCell(QRect(0, 0, r.HAct, r.VAct), 0, true);
        else if (id >= 1 && id <= 3)
            canvas_->SetOutputCell(QRect(), id, false);
        else if (id == 5)
            canvas_->SetOutputCell(QRect(), 1, false);
        return;
    }
    if (d.M_OutputData.OutputMode == OUTPUTMODE_TWO) {
        if (id < 4)
            return;
        canvas_->SetOutputCell(MosaicRect(w), id - 4, w.OnOff != 0);
        if (id == 5) {
            canvas_->SetOutputCell(QRect(), 2, false);
            canvas_->SetOutputCell(QRect(), 3, false);
        }
        return;
    }
    if (id < kCanvasOutputs)
        canvas_->SetOutputCell(MosaicRect(w), id, w.OnOff != 0);
}

void ORQ_OpSetDlg::On_SigUIRefreshOutputReso()
{
    SetPageMode(pageMode_);
}

void ORQ_OpSetDlg::applyLayerMode(int idx, const LayerCfg &l, const QString &note)
{
    const LayerInput in = LayerInputOf(Data(), l);
    canvas_->SetLayerCell(LayerCanvasRect(l), idx, l.OnOff != 0, in.inputId, in.areaId, in.bLR, in.type,
                          false);
    canvas_->SetLayerLimitRect(idx, LayerLimitRect(Data(), idx));
    canvas_->SetLayerNote(idx, note);
    canvas_->SetLayerSizeLocked(idx, l.LogoOnOff != 0);
}

void ORQ_OpSetDlg::followLayerRecord(int idx, bool on)
{
    const LayerCfg *l = LayerRecord(Data(), Data().SystemWork, idx);
    const PicVideoCell *cell = canvas_->LayerCell(idx);
    if (!on || !cell || !cell->IsOn())
        return;
    if (!l || l->OnOff == 0) {
        // Refused: the canvas shows what the record holds.
        canvas_->SetLayerCell(QRect(), idx, false, 0, 0, false, -1, false);
        if (l)
            canvas_->SetLayerRect(idx, LayerCanvasRect(*l));
    }
}

void ORQ_OpSetDlg::On_SigUIRefreshLayerData(int idx)
{
    const MachineData &d = Data();
    if (idx < 0 || idx >= kCanvasLayers)
        return;
    const LayerCfg *l = LayerRecord(d, d.SystemWork, idx);
    const bool backup = d.SystemWork == WORKMODE_BACKUP;
    if (!l || (backup && l->BMain)) {
        canvas_->SetLayerCell(QRect(), idx, false, 0, 0, false, -1, false);
    } else {
        applyLayerMode(idx, *l, layerNote(*l));
    }
    SetPageMode(pageMode_);
}

void ORQ_OpSetDlg::RefreshAllLayout()
{
    for (int i = 0; i < kOutputWindowCount; ++i)
        On_SigUIRefreshOutputWindow(i);
    SetPageMode(pageMode_);
    for (int i = 0; i < kCanvasLayers; ++i)
        On_SigUIRefreshLayerData(i);
    outputPanel_->On_SigUIRefreshAllCfg();
}

void ORQ_OpSetDlg::ResetCells()
{
    for (int i = 0; i < kCanvasOutputs; ++i) {
        canvas_->SetOutputCell(QRect(), i, false);
        canvas_->SetLayerCell(QRect(), i, false, 0, 0, false, -1, false);
    }
}

void ORQ_OpSetDlg::On_SigRenameInputSrc(int idx, QString name)
{
    // A name given on the other input page: shown here, not renamed again
    // (which would record a second step and announce it back).
    InputList()->On_SigRenameToInputSrc(idx, name);
}

void ORQ_OpSetDlg::On_SigRenameToInputSrc(int idx, QString name)
{
    emit SigRenameToInputSrc(idx, name);
}

void ORQ_OpSetDlg::On_SigInputTileEnable(int idx, bool bEnable)
{
    layerPanel_->SetInputEnable(idx, bEnable);
}

void ORQ_OpSetDlg::On_SigChangeInputSubSrc(int, int)
{
    layerPanel_->On_SigUIRefreshInputCfg();
}

void ORQ_OpSetDlg::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kInfoFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ORQ_OpSetDlg::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kInfoFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ORQ_OpSetDlg::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kInfoFormat)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ORQ_OpSetDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the page.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    PageBase::keyPressEvent(event);
}
