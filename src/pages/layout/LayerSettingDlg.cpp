/*
 * Panel for the current layer: position and size fields, on/off, logo, rotation, alpha, input
 * selector, plus the take, fade, freeze and auto-backup actions, and three sub-dialogs that take
 * the panel's place in its layout. An edit builds a changed copy of the LayerCfg and usually asks
 * a zq decision function whether it applies, is refused or must be parked. It is then applied
 * through the edit path with an announcer, which emits the panel's layer signals and redraws the
 * panel when the current layer was touched. Record events redraw only the parts they concern.
 * On_SigClickLayerCell sets currentLayer_ and points the zoom and chroma dialogs at it.
 */
#include "LayerSettingDlg.h"
#include "ui_LayerSettingDlg.h"

#include "ChromaKeyDlg.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "KeyboardState.h"
#include "LayerEdits.h"
#include "LayerZoomDlg.h"
#include "NeoSliderComb.h"
#include "ORQ_LayerGroupDlg.h"
#include "ProgressWithTimeout.h"
#include "StyleLoader.h"

#include <QButtonGroup>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace zq::layers;
using zq::AnnounceInput;
using zq::AnnounceLogo;
using zq::AnnounceOnOff;
using zq::AnnouncePos;
using zq::AnnounceRotation;
using zq::LayerEdit;

namespace {

constexpr int kSelectorEntries = 8;
constexpr int kAlphaInitial = 10;
// Flags of a selector entry, kept by the combo box's model in this role.
constexpr int kItemFlagsRole = Qt::UserRole - 1;

const char *const kTitleResource = QT_TRANSLATE_NOOP("LayerSettingDlg", "Resource Constraints");
const char *const kTextInputRefused =
    QT_TRANSLATE_NOOP("LayerSettingDlg", "Layer Input Srouce Settings Cannot Be Applied.");
const char *const kTextWindows =
    QT_TRANSLATE_NOOP("LayerSettingDlg", "Layer Can't Be Applied To Output Windows");
const char *const kTitleTips = QT_TRANSLATE_NOOP("LayerSettingDlg", "Tips");
const char *const kTitleLogo = QT_TRANSLATE_NOOP("LayerSettingDlg", "Cannot Open Logo");

} // namespace

LayerSettingDlg::LayerSettingDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::LayerSettingDlg), rotation_(new QButtonGroup(this)),
      takeProgress_(new ProgressWithTimeout(this)), zoomDlg_(nullptr), chromaDlg_(nullptr), groupDlg_(nullptr)
{
    // Registering the type by name lets sigLayerRotationSet carry a RoationType through queued
    // connections.
    qRegisterMetaType<RoationType>("RoationType");
    ui->setupUi(this);
    connect(ui->LayerOnOffBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_LayerOnOffBtn_clicked);
    connect(ui->pushButton_9, &QAbstractButton::clicked, this, &LayerSettingDlg::on_pushButton_9_clicked);
    connect(ui->LOGOOnOffBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_LOGOOnOffBtn_clicked);
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &LayerSettingDlg::on_lineEdit_editingFinished);
    connect(ui->lineEdit_2, &QLineEdit::editingFinished, this,
            &LayerSettingDlg::on_lineEdit_2_editingFinished);
    connect(ui->lineEdit_3, &QLineEdit::editingFinished, this,
            &LayerSettingDlg::on_lineEdit_3_editingFinished);
    connect(ui->lineEdit_4, &QLineEdit::editingFinished, this,
            &LayerSettingDlg::on_lineEdit_4_editingFinished);
    connect(ui->TakeBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_TakeBtn_clicked);
    connect(ui->FadeInBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_FadeInBtn_clicked);
    connect(ui->FadeOutBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_FadeOutBtn_clicked);
    connect(ui->Freeze_Btn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_Freeze_Btn_clicked);
    connect(ui->AutoBackupBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_AutoBackupBtn_clicked);
    connect(ui->ZoomSetBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_ZoomSetBtn_clicked);
    connect(ui->ColorKeyerBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_ColorKeyerBtn_clicked);
    connect(ui->LayerGroupBtn, &QAbstractButton::clicked, this, &LayerSettingDlg::on_LayerGroupBtn_clicked);
    // The style sheet's ground is painted only for widgets that ask for it.
    setAttribute(Qt::WA_StyledBackground);
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/layers.qss"));

    // The validators hold typing to 0 … kFieldMax. EditField clamps again, because the text can
    // still be out of range or empty when editing ends.
    for (QLineEdit *field : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4})
        field->setValidator(new QIntValidator(0, kFieldMax, field));

    // The sliders are made where the form places them: a widget moved after
    // it is made takes the style sheets again.
    alpha_ = new NeoSliderComb(ui->alphaLayout->parentWidget());
    duration_ = new NeoSliderComb(ui->durationLayout->parentWidget());
    // SetSliderValueChange tells the two sliders apart by these names, "0" for alpha and "1" for
    // duration.
    alpha_->setObjectName(QStringLiteral("0"));
    alpha_->SetRange(0, kAlphaMax);
    alpha_->SetValue(kAlphaInitial);
    alpha_->SetLabelSize(50, 28);
    alpha_->SetSliderSize(100, 28);
    alpha_->SetFieldSize(38, 28);
    ui->alphaLayout->addWidget(alpha_);

    duration_->setObjectName(QStringLiteral("1"));
    // 0 … 3 holds only until On_SigUIRefreshAllCfg sets the work mode's durationMax.
    duration_->SetRange(0, 3);
    duration_->SetValue(0);
    duration_->SetLabelSize(80, 28);
    // As short as Alpha's: the panel shares the start size's width with the
    // canvas column and the navigation.
    duration_->SetSliderSize(100, 28);
    duration_->SetFieldSize(80, 28);
    ui->durationLayout->addWidget(duration_);
    for (NeoSliderComb *slider : {alpha_, duration_}) {
        connect(slider, &NeoSliderComb::SliderValueChange, this, &LayerSettingDlg::SetSliderValueChange);
        connect(slider->Slider(), &QSlider::sliderReleased, this, [this] { Edits().EndGesture(); });
    }

    // Each button's id in the group is its RoationType value, which lets RefreshLayerPanel find a
    // layer's button with rotation_->button(l->Rotation). The buttons are listed by value, not in
    // form order.
    const struct {
        QPushButton *button;
        RoationType value;
    } rotations[] = {{ui->pushButton, ROATION_0},
                     {ui->pushButton_2, ROATION_90},
                     {ui->pushButton_4, ROATION_270},
                     {ui->pushButton_5, ROATION_MIRROR},
                     {ui->pushButton_7, ROATION_MIRROR_180},
                     {ui->pushButton_3, ROATION_180},
                     {ui->pushButton_8, ROATION_MIRROR_270},
                     {ui->pushButton_6, ROATION_MIRROR_90}};
    rotation_->setExclusive(true);
    for (const auto &r : rotations)
        rotation_->addButton(r.button, r.value);
    // idClicked passes the button's id, which is the rotation value itself.
    connect(rotation_, &QButtonGroup::idClicked, this, &LayerSettingDlg::OnClickedRotationBtn);

    // There is one entry per selector value, from 0 to kTileInputBase + kTileCount - 1, with empty
    // texts that RetextSelector fills. Second-area entries are inserted later, by
    // On_SigUIRefreshInputSignal.
    for (int value = 0; value < kTileInputBase + kTileCount; ++value)
        ui->InputCombo->addItem(QString(), value);
    // The index is set before the connection below exists, so this choice sends nothing.
    ui->InputCombo->setCurrentIndex(0);
    connect(ui->InputCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LayerSettingDlg::SetComboxIndexChange);

    zoomDlg_ = new LayerZoomDlg(core, edits, this);
    chromaDlg_ = new ChromaKeyDlg(core, edits, this);
    groupDlg_ = new ORQ_LayerGroupDlg(core, edits, this);
    for (QWidget *dlg : {static_cast<QWidget *>(zoomDlg_), static_cast<QWidget *>(chromaDlg_),
                         static_cast<QWidget *>(groupDlg_)}) {
        dlg->hide();
        // Each dialog goes in before the layout's last item and stays hidden until ShowSubDialog
        // shows it in place of the panel's groups.
        ui->mainLayout->insertWidget(ui->mainLayout->count() - 1, dlg);
    }
    connect(zoomDlg_, &LayerZoomDlg::DlgClose, this, &LayerSettingDlg::On_ZoomSetDlgCLose);
    connect(chromaDlg_, &ChromaKeyDlg::DlgClose, this, &LayerSettingDlg::On_ChromaKeyDlgClose);
    connect(groupDlg_, &ORQ_LayerGroupDlg::DlgClose, this, &LayerSettingDlg::On_LayerGroupDlgCLose);
    connect(chromaDlg_, &ChromaKeyDlg::SigChromakeyOnOff, this, &LayerSettingDlg::On_SigChromakeyOnOff);

    // The take ends on the processor's report or by itself, without a message.
    takeProgress_->SetTimeoutBoxEnabled(false);

    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::FreezeChanged, this, &LayerSettingDlg::On_SigUIRefreshFreeze);
    // The panel redraws when it is shown; the keyboard's freeze lamp follows
    // a replaced record at once, on screen or not.
    connect(&h, &zq::RecordEvents::AllSettingsChanged, this, &LayerSettingDlg::On_SigUIRefreshFreeze);
    connect(&h, &zq::RecordEvents::ReadBackEnded, this, &LayerSettingDlg::On_SigUIRefreshFreeze);
    connect(&h, &zq::RecordEvents::CurrentProcessorChanged, this, &LayerSettingDlg::On_SigUIRefreshFreeze);
    connect(&h, &zq::RecordEvents::TakeSettingsChanged, this, &LayerSettingDlg::On_SigUIRefreshTakeData);
    connect(&h, &zq::RecordEvents::LayerChanged, this, &LayerSettingDlg::On_SigUIRefreshLayerData);
    connect(&h, &zq::RecordEvents::TakeStatusReported, this, &LayerSettingDlg::On_SigUIRefreshTakeStatus);
    connect(&h, &zq::RecordEvents::InputsChanged, this, &LayerSettingDlg::On_SigUIRefreshInputCfg);
    connect(&h, &zq::RecordEvents::InputSignalChanged, this, &LayerSettingDlg::On_SigUIRefreshInputSignal);
    // Called last because it labels alpha_, duration_ and the progress, and texts the selector's
    // entries, all made above.
    Retranslate();
}

LayerSettingDlg::~LayerSettingDlg()
{
    delete ui;
}

QComboBox *LayerSettingDlg::InputSelector() const
{
    return ui->InputCombo;
}

QPushButton *LayerSettingDlg::RotationButton(int value) const
{
    // A value with no button gives null.
    return qobject_cast<QPushButton *>(rotation_->button(value));
}

LayerCfg *LayerSettingDlg::Current()
{
    // Null when currentLayer_ names no layer; every editor below checks for this before using it.
    return LayerOf(Data(), currentLayer_);
}

void LayerSettingDlg::Notice(const char *title, const char *text)
{
    // title and text are untranslated source strings marked with QT_TRANSLATE_NOOP and translated
    // here in this class's context.
    CustomMsgBox::ShowNotice(this, tr(title), tr(text));
}

// ---------------------------------------------------------------------------
// Refresh

void LayerSettingDlg::RefreshAll()
{
    // The mode's controls come first: RefreshLayerPanel, called last, narrows the rotation group
    // per layer in mosaic mode after the mode has enabled it.
    On_SigUIRefreshAllCfg();
    On_SigUIRefreshTakeData();
    On_SigUIRefreshInputCfg();
    RefreshLayerPanel();
}

void LayerSettingDlg::RefreshLayerPanel()
{
    const MachineData &data = Data();
    const LayerCfg *l = LayerOf(data, currentLayer_);
    if (!l)
        return;
    // With the logo on, the size fields show the logo's size, and they and the reset button are
    // disabled.
    const bool logo = l->LogoOnOff != 0;
    ui->lineEdit->setText(QString::number(l->HS));
    ui->lineEdit_2->setText(QString::number(l->VS));
    ui->lineEdit_3->setText(QString::number(logo ? l->LogoWidth : l->HAct));
    ui->lineEdit_4->setText(QString::number(logo ? l->LogoHeight : l->VAct));

    ui->LayerOnOffBtn->setChecked(l->OnOff != 0);
    ui->LOGOOnOffBtn->setChecked(logo);
    ui->lineEdit_3->setEnabled(!logo);
    ui->lineEdit_4->setEnabled(!logo);
    ui->pushButton_9->setEnabled(!logo);

    alpha_->SetValue(l->Alpha);
    // A rotation value with no button leaves the previously checked button as it is.
    if (QAbstractButton *b = rotation_->button(l->Rotation))
        b->setChecked(true);

    if (data.SystemWork == WORKMODE_MOSAIC)
        ui->groupBox_3->setEnabled(RotationAllowed(data, currentLayer_));
    if (data.SystemWork == WORKMODE_BACKUP) {
        // A backup layer with BMain == 1 gets its logo, reset and size controls all disabled.
        // Otherwise the loop has just enabled them all, so the logo rule above is applied again.
        const bool follower = l->BMain == 1;
        for (QWidget *w : {static_cast<QWidget *>(ui->LOGOOnOffBtn), static_cast<QWidget *>(ui->pushButton_9),
                           static_cast<QWidget *>(ui->lineEdit), static_cast<QWidget *>(ui->lineEdit_2),
                           static_cast<QWidget *>(ui->lineEdit_3), static_cast<QWidget *>(ui->lineEdit_4)})
            w->setEnabled(!follower);
        if (!follower) {
            ui->lineEdit_3->setEnabled(!logo);
            ui->lineEdit_4->setEnabled(!logo);
            ui->pushButton_9->setEnabled(!logo);
        }
    }

    // When the layer's input has no entry, for example a second area not yet inserted, the
    // selector keeps its index. The blocker keeps the layer's own input from going back out as a
    // new choice.
    const int index = ui->InputCombo->findData(SelectorValue(*l));
    if (index >= 0) {
        const QSignalBlocker quiet(ui->InputCombo);
        ui->InputCombo->setCurrentIndex(index);
    }
}

void LayerSettingDlg::On_SigUIRefreshAllCfg()
{
    const MachineData &data = Data();
    const ModeControls c = ControlsFor(data.SystemWork);
    duration_->SetRange(0, c.durationMax);
    ui->groupBox_3->setEnabled(c.rotation);
    ui->FadeInBtn->setEnabled(c.fades);
    ui->FadeOutBtn->setEnabled(c.fades);
    ui->TakeBtn->setEnabled(c.take);
    ui->groupBox_2->setEnabled(c.chromaGroup);
    ui->LayerOnOffBtn->setEnabled(c.layerOnOff);
    // isVisibleTo is false while a sub-dialog has hidden the settings group, so the box stays
    // hidden until the panel comes back.
    ui->AutoBackGBox->setVisible(c.autoBackupShown && ui->LayerSettingGBox->isVisibleTo(this));
    ui->LayerGroupBtn->setVisible(c.layerGroupShown);
    ui->AutoBackupBtn->setChecked(data.AutoBackup != 0);
    ui->Freeze_Btn->setChecked(data.Freeze != 0);
    // The keyboard's freeze lamp follows the record together with the button.
    SetFreezeKey(GetCore(), data.Freeze != 0, false);
}

void LayerSettingDlg::On_SigUIRefreshFreeze()
{
    const bool frozen = Data().Freeze != 0;
    ui->Freeze_Btn->setChecked(frozen);
    SetFreezeKey(GetCore(), frozen, false);
}

void LayerSettingDlg::On_SigUIRefreshTakeData()
{
    // With no duration in the record, the slider keeps its value.
    if (const quint8 *d = DurationOf(Data()))
        duration_->SetValue(*d);
}

void LayerSettingDlg::On_SigUIRefreshLayerData(int idx)
{
    if (idx == currentLayer_)
        RefreshLayerPanel();
}

void LayerSettingDlg::On_SigUIRefreshTakeStatus(int TStatus)
{
    // Status 1 starts the progress for kTakeProgressPeriodMs, status 0 ends it only if it is
    // running, and any other value is ignored.
    if (TStatus == 1)
        takeProgress_->start(tr("Take Action..."), true, kTakeProgressPeriodMs);
    else if (TStatus == 0 && takeProgress_->IsRunning())
        takeProgress_->Finish();
}

void LayerSettingDlg::On_SigUIRefreshInputCfg()
{
    const MachineData &data = Data();
    auto *model = qobject_cast<QStandardItemModel *>(ui->InputCombo->model());
    // Set before retexting, so that port entries show the record's captions instead of "Input n"
    // placeholders.
    captionsKnown_ = true;
    RetextSelector();
    for (int port = 0; port < kPortCount; ++port) {
        // A port whose PortNum is 0 has both its entries disabled in the model. Tile entries are
        // not touched here.
        const bool present = data.PortCfg[port].PortNum != 0;
        for (int value : {port, port + kAreaStep}) {
            const int i = ui->InputCombo->findData(value);
            if (i >= 0 && model)
                model->item(i)->setEnabled(present);
        }
    }
}

QString LayerSettingDlg::EntryText(int value) const
{
    // A selector value keeps the input in its low byte and the area above it: 0x104 is input 4,
    // area 1.
    const int input = value & 0xFF;
    const int area = value >> 8;
    // Tiles are numbered from 1, so input kTileInputBase + 1 reads "Tile 2".
    if (input >= kTileInputBase)
        return tr("Tile %1").arg(input - kTileInputBase + 1);
    // Before the first input refresh, and for inputs past the ports, the entry is the placeholder
    // "Input n".
    if (!captionsKnown_ || input >= kPortCount)
        return tr("Input %1").arg(input + 1);
    const PortCfgRecord &p = Data().PortCfg[input];
    if (p.PortNum == 0)
        return tr("NONE");
    // An ActId outside the channel range falls back to channel 0.
    const int channel = p.ActId < kChannelCount ? p.ActId : 0;
    // The record's caption with its word "Input" in the operator's language.
    QString caption = tr("Input %1:%2")
                          .arg(input + 1)
                          .arg(InputCaption(input, p.InputType[channel], p.ChnlId[channel]).section(':', 1));
    // A port that delivers two halves has an entry for each.
    if (ui->InputCombo->findData(input + kAreaStep) >= 0)
        caption += area ? QStringLiteral("-R") : QStringLiteral("-L");
    return caption;
}

void LayerSettingDlg::RetextSelector()
{
    // Texts are found from each entry's value, not its row, so inserting or removing a second-area
    // entry does not shift labels.
    for (int i = 0; i < ui->InputCombo->count(); ++i)
        ui->InputCombo->setItemText(i, EntryText(ui->InputCombo->itemData(i).toInt()));
}

void LayerSettingDlg::SetInputEnable(int idx, bool bEnable)
{
    // Both the entry and its second-area entry get the flags, and 0 makes an entry neither
    // selectable nor enabled.
    const QVariant flags = bEnable ? QVariant(int(Qt::ItemIsSelectable | Qt::ItemIsEnabled)) : QVariant(0);
    for (int value : {idx, idx + kAreaStep}) {
        const int i = ui->InputCombo->findData(value);
        if (i >= 0)
            ui->InputCombo->setItemData(i, flags, kItemFlagsRole);
    }
}

void LayerSettingDlg::On_SigUIRefreshInputSignal(int GId, int PId)
{
    // Only ports 4 and 5 get a second-area entry added or removed here; signal reports for other
    // ports change nothing.
    if (GId != 4 && GId != 5)
        return;
    const MachineData &data = Data();
    const PortCfgRecord &p = data.PortCfg[GId];
    // Only a report for the port's active channel, when that channel's ChnlId is 2, can change the
    // entries.
    if (PId != p.ActId || PId >= kChannelCount || p.ChnlId[PId] != 2)
        return;
    const int first = ui->InputCombo->findData(GId);
    if (first < 0)
        return;
    const int second = ui->InputCombo->findData(GId + kAreaStep);
    {
        // Entries come and go under the operator's choice: the selector's own
        // index moves with them, and that is no choice of an input.
        const QSignalBlocker quiet(ui->InputCombo);
        if (!HasSecondArea(data, GId) && second >= 0) {
            // The current entry is moved to the first area before its row goes away, so the
            // selector never lands on an unrelated entry.
            if (second == ui->InputCombo->currentIndex())
                ui->InputCombo->setCurrentIndex(first);
            ui->InputCombo->removeItem(second);
        } else if (HasSecondArea(data, GId) && second < 0) {
            // The second area is placed right after the first, so the two stay together.
            ui->InputCombo->insertItem(first + 1, QString(), GId + kAreaStep);
        }
    }
    // Retexted because the "-L"/"-R" suffixes depend on whether the second entry exists.
    RetextSelector();
}

// ---------------------------------------------------------------------------
// Edits

void LayerSettingDlg::AnnounceLayer(int idx, unsigned what)
{
    MachineData &data = Data();
    // The bits of what choose which signals go out. Rotation is announced only in mosaic mode, and
    // the input with sendCmd false because the record already holds it.
    LayerCfg *l = LayerOf(data, idx);
    if (!l)
        return;
    if (what & AnnounceOnOff)
        emit sigLayerOnoff(idx);
    if (what & AnnounceLogo)
        emit sigLayerLogoOnOff(idx);
    if ((what & AnnounceRotation) && data.SystemWork == WORKMODE_MOSAIC)
        emit sigLayerRotationSet(idx, RoationType(l->Rotation));
    if (what & AnnouncePos)
        emit sigLayerPosChange(idx);
    if (what & AnnounceInput) {
        // A tile layer is announced as input kTileInputBase + TId with area 0. Any other layer is
        // announced with its GId and AId.
        const int gid = l->TileEnable ? kTileInputBase + l->TId : l->GId;
        EmitInputOf(idx, gid, l->TileEnable ? 0 : l->AId, false);
    }
    if (idx == currentLayer_)
        RefreshLayerPanel();
}

zq::LayerAnnouncer LayerSettingDlg::Announcer()
{
    // The QPointer makes an announcer called after the panel is destroyed do nothing.
    QPointer<LayerSettingDlg> self(this);
    return [self](int idx, unsigned what) {
        if (self)
            self->AnnounceLayer(idx, what);
    };
}

bool LayerSettingDlg::ApplyLayers(const QString &text, const QVector<LayerEdit> &edits)
{
    return zq::ApplyLayerEdits(Edits(), text, edits, Announcer());
}

void LayerSettingDlg::ParkLayer(int idx, LayerCfg after, QVector<LayerEdit> more)
{
    // Park changes after against the outputs' bounding rectangle, and its geometry joins more as
    // one "Layer Position" step before the operator is told why.
    Park(after, OutputsBoundingRect(Data()));
    more << LayerEdit{idx, after, {LAYERSET_GEOMETRY}, AnnouncePos};
    ApplyLayers(tr("Layer Position"), more);
    RefreshLayerPanel();
    Notice(kTitleResource, kTextWindows);
}

void LayerSettingDlg::SetLayerOn(int idx, bool on, bool fromCanvas)
{
    zq::LayerDecision decision = zq::DecideLayerOn(Data(), idx, on, !fromCanvas);
    // Outcome order: no layer or no change does nothing, refused resets the button, parked applies
    // the parking position with a notice, and only Apply goes on below.
    switch (decision.outcome) {
    case zq::LayerDecision::NoLayer:
    case zq::LayerDecision::Unchanged:
        return;
    case zq::LayerDecision::Refused:
        if (idx == currentLayer_)
            ui->LayerOnOffBtn->setChecked(false);
        // Requests from the canvas are refused without a message box.
        if (!fromCanvas)
            Notice(kTitleResource, decision.reason);
        return;
    case zq::LayerDecision::Parked:
        ui->LayerOnOffBtn->setChecked(false);
        zq::ApplyLayerDecision(Edits(), tr("Layer Position"), decision, Announcer());
        RefreshLayerPanel();
        Notice(kTitleResource, decision.reason);
        return;
    case zq::LayerDecision::Apply:
        break;
    }
    if (fromCanvas)
        decision.edits.first().announce = 0;
    zq::ApplyLayerDecision(Edits(), tr("Layer On/Off"), decision, Announcer());
    if (idx == currentLayer_)
        ui->LayerOnOffBtn->setChecked(LayerOf(Data(), idx) && LayerOf(Data(), idx)->OnOff);
}

void LayerSettingDlg::on_LayerOnOffBtn_clicked(bool checked)
{
    SetLayerOn(currentLayer_, checked, false);
}

void LayerSettingDlg::On_SigLayerCellOnOff(int idx, bool IsOnOff)
{
    SetLayerOn(idx, IsOnOff, true);
}

void LayerSettingDlg::On_SigMouseMoveLayerCell(QRect realRc)
{
    // A drag places the current layer without announcements, since the canvas already shows the
    // rectangle.
    PlaceLayer(currentLayer_, realRc, false);
}

bool LayerSettingDlg::PlaceLayer(int idx, const QRect &rect, bool announce)
{
    zq::LayerDecision decision = zq::DecideLayerGeometry(Data(), idx, rect);
    // A parked layer returns false after the notice, and any other outcome but Apply returns false
    // without one.
    if (decision.outcome == zq::LayerDecision::Parked) {
        zq::ApplyLayerDecision(Edits(), tr("Layer Position"), decision, Announcer());
        RefreshLayerPanel();
        Notice(kTitleResource, decision.reason);
        return false;
    }
    if (decision.outcome != zq::LayerDecision::Apply)
        return false;
    if (!announce) {
        // The canvas the drag came from shows the place already.
        for (LayerEdit &e : decision.edits)
            e.announce = 0;
    }
    zq::ApplyLayerDecision(Edits(), tr("Layer Position"), decision, Announcer());
    RefreshLayerPanel();
    return true;
}

void LayerSettingDlg::EditField(int field)
{
    LayerCfg *l = Current();
    QLineEdit *const fields[4] = {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4};
    if (!l)
        return;
    bool ok = false;
    // A number is clamped, so "-3" becomes 0; text that is no number gives ok = false and nothing
    // changes.
    const quint32 value = quint32(std::clamp(fields[field]->text().toInt(&ok), 0, kFieldMax));
    if (!ok)
        return;
    // field picks the record member: 0 HS, 1 VS, 2 HAct, 3 VAct.
    auto target = [field](LayerCfg &c) -> quint32 & {
        quint32 *const targets[4] = {&c.HS, &c.VS, &c.HAct, &c.VAct};
        return *targets[field];
    };
    // Leaving a field (a click elsewhere, a message box taking the focus)
    // ends its editing: a value left as it was is not sent again.
    if (target(*l) == value)
        return;
    LayerCfg after = *l;
    target(after) = value;
    // The new rectangle goes through PlaceLayer with announcements, so the canvas follows the
    // typed value.
    PlaceLayer(currentLayer_, LayerRect(after), true);
}

void LayerSettingDlg::on_lineEdit_editingFinished()
{
    EditField(0);
}

void LayerSettingDlg::on_lineEdit_2_editingFinished()
{
    EditField(1);
}

void LayerSettingDlg::on_lineEdit_3_editingFinished()
{
    EditField(2);
}

void LayerSettingDlg::on_lineEdit_4_editingFinished()
{
    EditField(3);
}

void LayerSettingDlg::on_pushButton_9_clicked()
{
    MachineData &data = Data();
    LayerCfg *l = Current();
    if (!l)
        return;
    // The reset rectangle comes from the layer's limit rectangle.
    const QRect r = ResetRect(LayerLimitRect(data, currentLayer_));
    if (l->LogoOnOff) {
        // Reset places the layer whole, its logo's size included.
        LayerCfg after = *l;
        after.HS = quint32(std::max(0, r.left()));
        after.VS = quint32(std::max(0, r.top()));
        after.HAct = quint32(r.width());
        after.VAct = quint32(r.height());
        if (data.SystemWork == WORKMODE_MOSAIC &&
            WindowLimitExceeded(data, currentLayer_, LayerRect(after))) {
            // The layer is parked from its unchanged record, not from the reset one.
            ParkLayer(currentLayer_, *l);
            return;
        }
        ApplyLayers(tr("Layer Position"),
                    {LayerEdit{currentLayer_, after, {LAYERSET_GEOMETRY}, AnnouncePos}});
    } else if (!PlaceLayer(currentLayer_, r, true)) {
        return;
    }
    // Selecting the layer again repoints the sub-dialogs and redraws the panel.
    On_SigClickLayerCell(currentLayer_);
}

// ---------------------------------------------------------------------------
// Input

void LayerSettingDlg::EmitInputOf(int idx, int gid, int area, bool sendCmd)
{
    const MachineData &data = Data();
    // Two signals go out: the full one with the second-area flag, type text and sendCmd, and a
    // short one with input and area only.
    emit sigChangeInputSrcEvent(idx, gid, area, HasSecondArea(data, gid), ActiveTypeText(data, gid), sendCmd);
    emit sigChangeInputSrc(gid, area);
}

void LayerSettingDlg::SetComboxIndexChange(int index)
{
    const LayerCfg *l = Current();
    if (index < 0 || !l)
        return;
    const int value = ui->InputCombo->itemData(index).toInt();
    // The input the layer shows already is no change.
    if (value == SelectorValue(*l))
        return;
    // The only place where an input choice goes out with sendCmd true; 0x104 sends input 4, area
    // 1.
    EmitInputOf(currentLayer_, value & 0xFF, value >> 8, true);
}

void LayerSettingDlg::On_SigLayerInputSrcChange(int idx, int Gid, int AreadId)
{
    const zq::LayerDecision decision = zq::DecideLayerInput(Data(), idx, Gid, AreadId);
    // The same outcomes as SetLayerOn, but here a refusal always brings a notice.
    switch (decision.outcome) {
    case zq::LayerDecision::NoLayer:
        return;
    case zq::LayerDecision::Unchanged:
        RefreshLayerPanel();
        return;
    case zq::LayerDecision::Refused: {
        // The canvas and the input list go back to the input the layer keeps.
        if (const LayerCfg *l = LayerOf(Data(), idx)) {
            const int gid = l->TileEnable ? kTileInputBase + l->TId : l->GId;
            EmitInputOf(idx, gid, l->TileEnable ? 0 : l->AId, false);
        }
        Notice(kTitleResource, decision.reason);
        RefreshLayerPanel();
        return;
    }
    case zq::LayerDecision::Parked:
        // A parked layer is applied with its parking position under the "Layer Input" step.
        zq::ApplyLayerDecision(Edits(), tr("Layer Input"), decision, Announcer());
        Notice(kTitleResource, decision.reason);
        return;
    case zq::LayerDecision::Apply:
        break;
    }
    zq::ApplyLayerDecision(Edits(), tr("Layer Input"), decision, Announcer());
    RefreshLayerPanel();
}

// ---------------------------------------------------------------------------
// Logo, rotation, alpha, duration

void LayerSettingDlg::on_LOGOOnOffBtn_clicked(bool checked)
{
    SetLogo(checked);
}

void LayerSettingDlg::SetLogo(bool checked)
{
    MachineData &data = Data();
    LayerCfg *l = Current();
    if (!l)
        return;
    const LogoCfgRecord &logo = data.LogoCfg;
    // A logo needs ByteA set and its Mode equal to the work mode. Otherwise the button is
    // unchecked and a tip explains why.
    if (checked && (!logo.ByteA || logo.Mode != data.SystemWork)) {
        ui->LOGOOnOffBtn->setChecked(false);
        Notice(kTitleTips, !logo.ByteA
                               ? QT_TRANSLATE_NOOP("LayerSettingDlg", "LOGO Is Not Exist")
                               : QT_TRANSLATE_NOOP("LayerSettingDlg", "Current Work Mode LOGO Is Not Exist"));
        return;
    }
    const int mode = data.SystemWork;
    LayerCfg after = *l;
    QVector<LayerSetSubCommand> subs;
    unsigned announce = AnnounceLogo | AnnouncePos;
    bool parked = false;
    // In switch mode the logo must fit both the output resolution and the layer's limit. Then the
    // layer's start is pulled back so the logo ends inside the output: HAct 1920, logo width 400
    // and HS 1700 give HS 1520.
    if (checked && mode == WORKMODE_SWITCH) {
        const ResolutionCfg &reso = data.M_OutputData.ResoCfg;
        const QRect limit = LayerLimitRect(data, currentLayer_);
        const char *refusal = nullptr;
        if (logo.Width > reso.HAct || logo.Height > reso.VAct)
            refusal = QT_TRANSLATE_NOOP("LayerSettingDlg", "Logo Size Exceed Output Resolution.");
        else if (logo.Width > limit.width() || logo.Height > limit.height())
            refusal = QT_TRANSLATE_NOOP("LayerSettingDlg", "Logo Size Exceed Layer Restrict Size.");
        if (refusal) {
            ui->LOGOOnOffBtn->setChecked(false);
            Notice(kTitleLogo, refusal);
            return;
        }
        bool moved = false;
        if (after.HS + logo.Width > reso.HAct) {
            after.HS = quint32(reso.HAct - logo.Width);
            moved = true;
        }
        if (after.VS + logo.Height > reso.VAct) {
            after.VS = quint32(reso.VAct - logo.Height);
            moved = true;
        }
        if (moved)
            subs << LAYERSET_GEOMETRY;
    }
    after.LogoOnOff = checked ? 1 : 0;
    after.LogoWidth = logo.Width;
    after.LogoHeight = logo.Height;

    if (mode == WORKMODE_MOSAIC) {
        // In mosaic mode the window limit is checked against the rectangle shown with the logo on,
        // or the plain one when it is off.
        const QRect shown = checked ? ShownLayerRect(after) : LayerRect(after);
        if (WindowLimitExceeded(data, currentLayer_, shown)) {
            Park(after, OutputsBoundingRect(data));
            if (!subs.contains(LAYERSET_GEOMETRY))
                subs << LAYERSET_GEOMETRY;
            parked = true;
        }
        if (checked) {
            // Switching the logo on in mosaic mode resets the rotation to 0 and announces it.
            after.Rotation = ROATION_0;
            subs << LAYERSET_ROTATION;
            announce |= AnnounceRotation;
        }
    }
    subs << LAYERSET_LOGO;
    QVector<LayerEdit> edits{LayerEdit{currentLayer_, after, subs, announce}};
    if (mode == WORKMODE_BACKUP) {
        // In backup mode each other layer with BMain 1 gets a copy of the logo settings in the
        // same step.
        for (int i = 0; i < kBackupLayerCount; ++i) {
            if (i == currentLayer_ || data.BackupLayer.Layer[i].BMain != 1)
                continue;
            LayerCfg follow = data.BackupLayer.Layer[i];
            follow.LogoOnOff = after.LogoOnOff;
            follow.LogoWidth = after.LogoWidth;
            follow.LogoHeight = after.LogoHeight;
            edits << LayerEdit{i, follow, {}, AnnouncePos, {LAYERSET_LOGO}};
        }
    }
    ApplyLayers(tr("Layer LOGO"), edits);
    // The notice comes after applying, so the record already holds the parked position when the
    // operator reads it.
    if (parked)
        Notice(kTitleResource, kTextWindows);
    RefreshLayerPanel();
}

void LayerSettingDlg::OnClickedRotationBtn(int value)
{
    LayerCfg *l = Current();
    if (!l)
        return;
    LayerCfg after = *l;
    after.Rotation = value;
    unsigned announce = AnnounceRotation;
    // Rotation values from ROATION_270 up also announce the layer's on/off.
    if (value >= ROATION_270)
        announce |= AnnounceOnOff;
    ApplyLayers(tr("Layer Rotation"), {LayerEdit{currentLayer_, after, {LAYERSET_ROTATION}, announce}});
}

void LayerSettingDlg::SetSliderValueChange(float value)
{
    // The slider's name picks the edit; a direct call without a sender changes nothing.
    const QString name = sender() ? sender()->objectName() : QString();
    const int v = int(std::lround(value));
    if (name == QLatin1String("0"))
        zq::ChangeLayerAlpha(Edits(), tr("Layer Alpha"), currentLayer_, v, Announcer());
    else if (name == QLatin1String("1"))
        zq::ChangeFadeDuration(Edits(), tr("Fade Duration"), v);
}

void LayerSettingDlg::On_SigChromakeyOnOff(bool on)
{
    // The alpha slider is disabled while the layer's colour key is on.
    alpha_->setEnabled(!on);
}

// ---------------------------------------------------------------------------
// Actions

void LayerSettingDlg::on_TakeBtn_clicked()
{
    Take(false);
}

void LayerSettingDlg::CutTake()
{
    // The key does what the Take button does, and nothing while it is disabled.
    if (!ControlsFor(Data().SystemWork).take)
        return;
    Take(true);
}

void LayerSettingDlg::Take(bool cut)
{
    // The take order is read before the take, so group tells whether this take is a group take.
    const bool group = zq::TakeOrderNow(GetCore(), cut).group;
    zq::TakeSequencer::Of(Edits()).Take(cut ? tr("Cut Take") : tr("Take"), cut);
    if (group && Data().AutoBackup)
        Notice(kTitleTips,
               QT_TRANSLATE_NOOP("LayerSettingDlg", "Auto Backup Is On,Can't Do Multi-Take Action."));
}

void LayerSettingDlg::Fade(bool fadeIn)
{
    // Fades act only in mosaic mode with a current layer, and the callback redraws the panel.
    if (Data().SystemWork != WORKMODE_MOSAIC || !Current())
        return;
    zq::ActLayerFade(Edits(), fadeIn ? tr("Fade In") : tr("Fade Out"), currentLayer_, fadeIn,
                     [this] { RefreshLayerPanel(); });
}

void LayerSettingDlg::on_FadeInBtn_clicked()
{
    Fade(true);
}

void LayerSettingDlg::on_FadeOutBtn_clicked()
{
    Fade(false);
}

void LayerSettingDlg::on_Freeze_Btn_clicked()
{
    // The button shows the state asked for; the processor's report confirms it.
    const bool frozen = ui->Freeze_Btn->isChecked();
    if (!zq::Sent(zq::ActFreeze(Edits(), tr("Freeze"), frozen)))
        ui->Freeze_Btn->setChecked(!frozen);
}

void LayerSettingDlg::on_AutoBackupBtn_clicked(bool checked)
{
    if (!zq::ChangeAutoBackup(Edits(), tr("Auto Backup"), checked))
        ui->AutoBackupBtn->setChecked(!checked);
}

void LayerSettingDlg::On_SigOuputLayout()
{
    MachineData &data = Data();
    // An invalid bounding rectangle leaves every layer's frame as it was.
    const QRect bounds = OutputsBoundingRect(data);
    // A negative port means no input has a signal, so no layer's input is changed.
    const int port = FirstPortWithSignal(data);
    auto fit = [&bounds](LayerCfg &l) {
        if (!bounds.isValid())
            return;
        l.HS = quint32(std::max(0, bounds.left()));
        l.VS = quint32(std::max(0, bounds.top()));
        l.HAct = quint32(bounds.width());
        l.VAct = quint32(bounds.height());
    };
    auto takeInput = [port](LayerCfg &l) {
        l.GId = quint8(port);
        l.AId = 0;
        l.TileEnable = 0;
    };
    // The layers follow the outputs' arrangement, which is the undo step:
    // their frames are part of that act, and the record (with the on/off
    // states the processor sets by itself) changes once they are queued.
    QVector<LayerEdit> edits;
    QVector<int> inputs;
    if (data.SystemWork == WORKMODE_MOSAIC) {
        // Mosaic: layers 1 onward that are on are switched off, and layer 0 is switched on, fitted
        // to the outputs and given the port's input.
        const LayerCfg *L = data.MosaicLayer.Layer;
        for (int i = 1; i < kMosaicLayerCount; ++i) {
            if (!L[i].OnOff)
                continue;
            LayerCfg off = L[i];
            off.OnOff = 0;
            edits << LayerEdit{i, off, {}, AnnounceOnOff, {LAYERSET_ONOFF}};
        }
        LayerCfg first = L[0];
        fit(first);
        first.OnOff = 1;
        QVector<LayerSetSubCommand> subs{LAYERSET_GEOMETRY};
        if (port >= 0) {
            takeInput(first);
            subs << LAYERSET_SOURCE;
            inputs << 0;
        }
        edits << LayerEdit{0, first, subs, AnnouncePos | AnnounceOnOff, {LAYERSET_ONOFF}};
    } else if (data.SystemWork == WORKMODE_BACKUP) {
        // Backup: each layer that is on is fitted, and only layers with BMain 0 take the port's
        // input.
        for (int i = 0; i < kBackupLayerCount; ++i) {
            LayerCfg l = data.BackupLayer.Layer[i];
            if (!l.OnOff)
                continue;
            fit(l);
            QVector<LayerSetSubCommand> subs{LAYERSET_GEOMETRY};
            if (l.BMain == 0 && port >= 0) {
                takeInput(l);
                subs << LAYERSET_SOURCE;
                inputs << i;
            }
            edits << LayerEdit{i, l, subs, AnnouncePos};
        }
    } else {
        // Other work modes leave the layers as they are.
        return;
    }
    const zq::SendResult sent = zq::ActLayersFollowOutputs(Edits(), tr("Layer Position"), edits, Announcer());
    if (!zq::Sent(sent))
        return;
    // Inputs are announced with sendCmd true only after the step was sent, one for each layer that
    // took the port.
    for (int idx : inputs)
        EmitInputOf(idx, port, 0, true);
    RefreshLayerPanel();
}

// ---------------------------------------------------------------------------
// Sub-dialogs

void LayerSettingDlg::SetPanelHidden(bool hidden)
{
    // A sub-dialog that is still open keeps the panel's place.
    if (!hidden && (zoomDlg_->isVisible() || chromaDlg_->isVisible() || groupDlg_->isVisible()))
        return;
    ui->LayerSettingGBox->setVisible(!hidden);
    duration_->setVisible(!hidden);
    ui->TakeBtn->setVisible(!hidden);
    ui->FreezeGBox->setVisible(!hidden);
    // The auto-backup box comes back only in backup mode.
    ui->AutoBackGBox->setVisible(!hidden && Data().SystemWork == WORKMODE_BACKUP);
}

void LayerSettingDlg::ShowSubDialog(QWidget *dlg)
{
    // The panel's groups go first, then every other sub-dialog, so at most one of the three is
    // shown.
    SetPanelHidden(true);
    for (QWidget *other : {static_cast<QWidget *>(zoomDlg_), static_cast<QWidget *>(chromaDlg_),
                           static_cast<QWidget *>(groupDlg_)}) {
        if (other != dlg)
            other->hide();
    }
    dlg->show();
}

void LayerSettingDlg::on_ZoomSetBtn_clicked()
{
    // The layer is set before showing, so the dialog opens on the current layer's values.
    zoomDlg_->SetLayerIndex(currentLayer_);
    ShowSubDialog(zoomDlg_);
}

void LayerSettingDlg::on_ColorKeyerBtn_clicked()
{
    chromaDlg_->SetLayerIndex(currentLayer_);
    ShowSubDialog(chromaDlg_);
}

void LayerSettingDlg::on_LayerGroupBtn_clicked()
{
    ShowSubDialog(groupDlg_);
}

void LayerSettingDlg::On_ZoomSetDlgCLose()
{
    // The closing dialog has hidden itself before emitting DlgClose, so only another open dialog
    // can keep the panel hidden.
    SetPanelHidden(false);
}

void LayerSettingDlg::On_ChromaKeyDlgClose()
{
    SetPanelHidden(false);
}

void LayerSettingDlg::On_LayerGroupDlgCLose()
{
    SetPanelHidden(false);
}

void LayerSettingDlg::On_SigClickLayerCell(int idx)
{
    currentLayer_ = idx;
    // Both dialogs follow the selection even while hidden, so they open on the right layer.
    zoomDlg_->SetLayerIndex(idx);
    chromaDlg_->SetLayerIndex(idx);
    RefreshLayerPanel();
}

void LayerSettingDlg::Retranslate()
{
    ui->retranslateUi(this);
    // Retexted after retranslateUi because the entries' texts come from tr and the form does not
    // hold them.
    RetextSelector();
    alpha_->SetLabelText(tr("Alpha"));
    duration_->SetLabelText(tr("Duration"));
    duration_->SetSpecialText(tr("CUT"));
    takeProgress_->SetCancelText(tr("Cancel"));
}
