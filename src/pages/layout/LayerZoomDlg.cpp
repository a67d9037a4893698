/*
 * The zoom dialog of one layer shows the layer's zoom record (on/off, start, active size and
 * range) in six fields and in a preview window that can be dragged. Changes go to the record as
 * one undo step each through zq::ChangeZoom. SetLayerIndex picks the layer, and a LayerZoomChanged
 * event for that layer refreshes the fields and the preview. Every editing path first reads the
 * layer's current zoom record and does nothing when the layer has none. Closing hides the dialog
 * before it emits DlgClose.
 */
#include "LayerZoomDlg.h"
#include "ui_LayerZoomDlg.h"

#include "Core.h"
#include "LayerEdits.h"
#include "LayerRules.h"
#include "PanelTitleBar.h"
#include "ResizeShowComponent.h"
#include "TitleBar.h"

#include <QCloseEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using zq::layers::ZoomField;

namespace {
// kFields[k] is the zoom field that line edit k edits, so this order must match both Field and the
// values array in ShowFields.
constexpr int kFieldCount = 6;
constexpr ZoomField kFields[kFieldCount] = {ZoomField::Hpos, ZoomField::Vpos,   ZoomField::Hact,
                                            ZoomField::Vact, ZoomField::HRange, ZoomField::VRange};
} // namespace

LayerZoomDlg::LayerZoomDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::LayerZoomDlg), titleBar_(nullptr), preview_(nullptr)
{
    ui->setupUi(this);
    connect(ui->ZoomOnoffBtn, &QAbstractButton::clicked, this, &LayerZoomDlg::on_ZoomOnoffBtn_clicked);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &LayerZoomDlg::on_pushButton_clicked);
    connect(ui->pushButton_2, &QAbstractButton::clicked, this, &LayerZoomDlg::on_pushButton_2_clicked);
    connect(ui->pushButton_3, &QAbstractButton::clicked, this, &LayerZoomDlg::on_pushButton_3_clicked);
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_editingFinished);
    connect(ui->lineEdit_2, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_2_editingFinished);
    connect(ui->lineEdit_3, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_3_editingFinished);
    connect(ui->lineEdit_4, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_4_editingFinished);
    connect(ui->lineEdit_5, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_5_editingFinished);
    connect(ui->lineEdit_6, &QLineEdit::editingFinished, this, &LayerZoomDlg::on_lineEdit_6_editingFinished);
    titleBar_ = AddPanelTitleBar(this);

    // The validator accepts only whole numbers from 0 to kFieldMax. It is parented to its field,
    // so it is deleted along with the field.
    for (int k = 0; k < kFieldCount; ++k)
        Field(k)->setValidator(new QIntValidator(0, kFieldMax, Field(k)));
    ui->pushButton_3->hide();

    preview_ = new ResizeShowComponent(ui->PreviewArea);
    connect(preview_, &ResizeShowComponent::SigRealSize, this, &LayerZoomDlg::On_SigRealSize);
    connect(&Events(), &zq::RecordEvents::LayerZoomChanged, this,
            &LayerZoomDlg::On_SigUIRefreshLayerZoomData);
}

LayerZoomDlg::~LayerZoomDlg()
{
    delete ui;
}

// Maps 0..5 to lineEdit..lineEdit_6. Any other k gives nullptr, which the callers here never pass.
QLineEdit *LayerZoomDlg::Field(int k) const
{
    QLineEdit *const fields[kFieldCount] = {ui->lineEdit,   ui->lineEdit_2, ui->lineEdit_3,
                                            ui->lineEdit_4, ui->lineEdit_5, ui->lineEdit_6};
    return k >= 0 && k < kFieldCount ? fields[k] : nullptr;
}

void LayerZoomDlg::SetLayerIndex(int idx)
{
    layer_ = idx;
    Refresh(true);
}

void LayerZoomDlg::On_SigUIRefreshLayerZoomData(int idx)
{
    if (idx == layer_)
        Refresh(true);
}

void LayerZoomDlg::ShowFields(const ZoomCfg &z)
{
    const int values[kFieldCount] = {z.HS, z.VS, z.HAct, z.VAct, z.HRang, z.VRang};
    for (int k = 0; k < kFieldCount; ++k)
        Field(k)->setText(QString::number(values[k]));
}

// When the layer has no zoom record, the controls keep whatever they showed before.
void LayerZoomDlg::Refresh(bool withPreview)
{
    const ZoomCfg *z = zq::layers::ZoomOf(Data(), layer_);
    if (!z)
        return;
    ui->ZoomOnoffBtn->setChecked(z->OnOff != 0);
    ShowFields(*z);
    if (!withPreview)
        return;
    // An input of unknown size leaves no range to show a window in (and
    // nothing to scale the preview by).
    const bool range = z->HRang > 0 && z->VRang > 0;
    preview_->setVisible(range);
    if (!range)
        return;
    // The preview shows the window as ZoomWithinRange gives it, not the raw record. Its edges are
    // inclusive: HS 100 with HAct 200 gives a right edge of 299.
    const ZoomCfg shown = zq::layers::ZoomWithinRange(*z);
    preview_->SetRealRange(0, 0, shown.HRang - 1, shown.VRang - 1);
    preview_->SetRealRect(shown.HS, shown.VS, shown.HS + shown.HAct - 1, shown.VS + shown.VAct - 1);
    // The dragged window cannot be made smaller than kZoomMinSize on either side.
    preview_->SetMinRealSize(zq::layers::kZoomMinSize, zq::layers::kZoomMinSize);
}

bool LayerZoomDlg::ChangeZoom(const ZoomCfg &wanted)
{
    return zq::ChangeZoom(Edits(), tr("Layer Zoom"), layer_, wanted);
}

void LayerZoomDlg::EditField(int k)
{
    const ZoomCfg *z = zq::layers::ZoomOf(Data(), layer_);
    if (!z)
        return;
    bool ok = false;
    // The validator still lets empty text through, and toInt fails on it. In that case the fields
    // are reset to the record.
    const int value = Field(k)->text().toInt(&ok);
    if (!ok) {
        ShowFields(*z);
        return;
    }
    // ApplyZoomField may adjust the value or the other fields, so the comparison below is made on
    // its result.
    const ZoomCfg after = zq::layers::ApplyZoomField(*z, kFields[k], value);
    // Leaving a field ends its editing: a zoom left as it was is not sent again.
    const bool same = after.HS == z->HS && after.HAct == z->HAct && after.VS == z->VS &&
                      after.VAct == z->VAct && after.HRang == z->HRang && after.VRang == z->VRang &&
                      after.OnOff == z->OnOff;
    if (!same)
        ChangeZoom(after);
    // Shows the stored values, which may differ from what was typed if the change was adjusted or
    // refused.
    Refresh(true);
}

void LayerZoomDlg::on_lineEdit_editingFinished()
{
    EditField(0);
}

void LayerZoomDlg::on_lineEdit_2_editingFinished()
{
    EditField(1);
}

void LayerZoomDlg::on_lineEdit_3_editingFinished()
{
    EditField(2);
}

void LayerZoomDlg::on_lineEdit_4_editingFinished()
{
    EditField(3);
}

void LayerZoomDlg::on_lineEdit_5_editingFinished()
{
    EditField(4);
}

void LayerZoomDlg::on_lineEdit_6_editingFinished()
{
    EditField(5);
}

void LayerZoomDlg::on_ZoomOnoffBtn_clicked(bool checked)
{
    const ZoomCfg *z = zq::layers::ZoomOf(Data(), layer_);
    if (!z)
        return;
    ZoomCfg after = *z;
    after.OnOff = checked ? 1 : 0;
    // A refused change puts the button back to its state before the click.
    if (!ChangeZoom(after))
        ui->ZoomOnoffBtn->setChecked(!checked);
}

void LayerZoomDlg::on_pushButton_clicked()
{
    const ZoomCfg *z = zq::layers::ZoomOf(Data(), layer_);
    if (!z)
        return;
    // The reset values come from ResetZoom applied to the current record. The refresh then shows
    // what was actually stored.
    ChangeZoom(zq::layers::ResetZoom(*z));
    Refresh(true);
}

void LayerZoomDlg::on_pushButton_2_clicked()
{
    // The zoom is derived from the layer's input as one undo step. The refresh then shows the
    // result.
    zq::MatchZoomToLayerInput(Edits(), tr("Layer Zoom"), layer_);
    Refresh(true);
}

void LayerZoomDlg::on_pushButton_3_clicked()
{
}

void LayerZoomDlg::On_SigRealSize(QRect RealRc, bool bSendCMD)
{
    const ZoomCfg *z = zq::layers::ZoomOf(Data(), layer_);
    if (!z)
        return;
    // The fields show the same values, converted from preview coordinates by ZoomFromPreview, that
    // are later sent.
    const ZoomCfg after = zq::layers::ZoomFromPreview(*z, RealRc);
    // While the mouse is down the fields follow the window; the record and
    // the processor get the place where it is let go.
    if (bSendCMD)
        ChangeZoom(after);
    ShowFields(after);
}

void LayerZoomDlg::Retranslate()
{
    ui->retranslateUi(this);
}

void LayerZoomDlg::closeEvent(QCloseEvent *event)
{
    // The base class handles the event first. After that the dialog hides itself and tells its
    // owner.
    zq::PageBase::closeEvent(event);
    // Gone before the panel's own controls come back, so that the two never
    // claim the panel's width together.
    hide();
    emit DlgClose();
}

void LayerZoomDlg::resizeEvent(QResizeEvent *event)
{
    // The title bar spans the top strip at the dialog's full width. titleBar_ is null until the
    // constructor adds it.
    if (titleBar_)
        titleBar_->setGeometry(0, 0, width(), TitleBar::kBarHeight);
    zq::PageBase::resizeEvent(event);
}
