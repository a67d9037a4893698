#include "ImageCrop.h"

#include "Core.h"
#include "EditPath.h"
#include "InputEdits.h"
#include "ResizeShowComponent.h"
#include "TitleBar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

namespace {

constexpr int kPreviewWidth = 384;
constexpr int kPreviewHeight = 216;

const char *const kFieldNames[ImageCrop::kFieldCount] = {"lineEdit",   "lineEdit_2", "lineEdit_3",
                                                         "lineEdit_4", "lineEdit_5", "lineEdit_6"};

} // namespace

ImageCrop::ImageCrop(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("ImageCrop"));
    setProperty("subDialog", true);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(640, 460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    title_ = new TitleBar(this);
    title_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    title_->SetMovable(false);
    title_->setFixedHeight(TitleBar::kBarHeight);

    auto *content = new QHBoxLayout;
    content->setContentsMargins(16, 10, 16, 0);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    for (int i = 0; i < kFieldCount; ++i) {
        labels_[i] = new QLabel(this);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(kFieldNames[i]));
        fields_[i]->setValidator(new QIntValidator(0, 9999, fields_[i]));
        fields_[i]->setFixedSize(90, 30);
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    onOffLabel_ = new QLabel(this);
    onOff_ = new QPushButton(this);
    onOff_->setObjectName(QStringLiteral("CropOnoffBtn"));
    onOff_->setCheckable(true);
    onOff_->setFixedSize(70, 32);
    grid->addWidget(onOffLabel_, kFieldCount, 0);
    grid->addWidget(onOff_, kFieldCount, 1);
    content->addLayout(grid);

    previewArea_ = new QWidget(this);
    previewArea_->setObjectName(QStringLiteral("CropPreviewArea"));
    previewArea_->setAttribute(Qt::WA_StyledBackground);
    previewArea_->setFixedSize(kPreviewWidth, kPreviewHeight);
    preview_ = new ResizeShowComponent(previewArea_);
    content->addWidget(previewArea_, 0, Qt::AlignTop);
    column->addLayout(content, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    reset_ = new QPushButton(this);
    reset_->setObjectName(QStringLiteral("pushButton"));
    match_ = new QPushButton(this);
    match_->setObjectName(QStringLiteral("pushButton_2"));
    exit_ = new QPushButton(this);
    exit_->setObjectName(QStringLiteral("pushButton_3"));
    for (QPushButton *b : {reset_, match_, exit_}) {
        b->setMinimumSize(140, 36);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    connect(fields_[0], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_editingFinished);
    connect(fields_[1], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_2_editingFinished);
    connect(fields_[2], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_3_editingFinished);
    connect(fields_[3], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_4_editingFinished);
    connect(fields_[4], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_5_editingFinished);
    connect(fields_[5], &QLineEdit::editingFinished, this, &ImageCrop::on_lineEdit_6_editingFinished);
    connect(onOff_, &QPushButton::clicked, this, &ImageCrop::on_CropOnoffBtn_clicked);
    connect(reset_, &QPushButton::clicked, this, &ImageCrop::on_pushButton_clicked);
    connect(match_, &QPushButton::clicked, this, &ImageCrop::on_pushButton_2_clicked);
    connect(exit_, &QPushButton::clicked, this, &ImageCrop::on_pushButton_3_clicked);
    connect(preview_, &ResizeShowComponent::SigRealSize, this, &ImageCrop::On_SigRealSize);
    Retranslate();
}

void ImageCrop::Retranslate()
{
    updateTitle();
    const QString texts[kFieldCount] = {tr("Hpos"), tr("Vpos"),   tr("Hact"),
                                        tr("Vact"), tr("HRange"), tr("VRange")};
    for (int i = 0; i < kFieldCount; ++i)
        labels_[i]->setText(texts[i]);
    onOffLabel_->setText(tr("Crop"));
    reset_->setText(tr("Reset"));
    match_->setText(tr("Match To Input"));
    exit_->setText(tr("Exit"));
}

QLineEdit *ImageCrop::Field(int i) const
{
    return i >= 0 && i < kFieldCount ? fields_[i] : nullptr;
}

void ImageCrop::updateTitle()
{
    // The title names the port (and channel and half) every edit goes to.
    const MachineData &d = Data();
    const PortCfgRecord &port = d.PortCfg[port_];
    QString target = tr("Input %1 %2").arg(port_ + 1).arg(InputTypeText(port.InputType[channel_])).trimmed();
    if (ShowsTwoHalves(port, d.InputSignal[port_], channel_))
        target += area_ == 1 ? tr("-R") : tr("-L");
    title_->SetTitleText(0, tr("Image Crop - %1").arg(target));
}

void ImageCrop::SetPort(int port)
{
    if (port < 0 || port >= kPortCount)
        return;
    port_ = port;
    Refresh(true);
}

void ImageCrop::SetArea(int area)
{
    if (area < 0 || area >= kRowCount)
        return;
    area_ = area;
    Refresh(true);
}

void ImageCrop::SetChannel(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    channel_ = channel;
    Refresh(true);
}

CropBox ImageCrop::current() const
{
    return CropOf(Data().InputCrop[port_], area_, channel_);
}

void ImageCrop::showFields(const CropBox &b)
{
    const int values[kFieldCount] = {b.hs, b.vs, b.hact, b.vact, b.rangeW, b.rangeH};
    for (int i = 0; i < kFieldCount; ++i)
        fields_[i]->setText(QString::number(values[i]));
}

void ImageCrop::Refresh(bool preview)
{
    updateTitle();
    const CropBox b = current();
    onOff_->setChecked(Data().InputCrop[port_].OnOff[area_][channel_] != 0);
    showFields(b);
    if (!preview)
        return;
    // The preview only draws: a range a report left below the lower limit is
    // drawn at that limit rather than as an empty area.
    const CropBox shown = EditCrop(b, CropField::Hpos, b.hs);
    preview_->SetRealRange(0, 0, shown.rangeW - 1, shown.rangeH - 1);
    preview_->SetMinRealSize(kCropMinSize, kCropMinSize);
    preview_->SetRealRect(shown.hs, shown.vs, shown.hs + shown.hact - 1, shown.vs + shown.vact - 1);
}

void ImageCrop::applyBox(const CropBox &after, const QString &text, bool always)
{
    ChangeCrop(Edits(), text, port_, area_, channel_, after, always);
    Refresh(true);
}

void ImageCrop::editField(CropField field, int fieldIndex)
{
    // Text that is not a number counts as 0 and is then corrected.
    const int v = fields_[fieldIndex]->text().toInt();
    applyBox(EditCrop(current(), field, v), tr("Crop of input %1").arg(port_ + 1));
}

void ImageCrop::on_lineEdit_editingFinished()
{
    editField(CropField::Hpos, 0);
}

void ImageCrop::on_lineEdit_2_editingFinished()
{
    editField(CropField::Vpos, 1);
}

void ImageCrop::on_lineEdit_3_editingFinished()
{
    editField(CropField::Hact, 2);
}

void ImageCrop::on_lineEdit_4_editingFinished()
{
    editField(CropField::Vact, 3);
}

void ImageCrop::on_lineEdit_5_editingFinished()
{
    editField(CropField::HRange, 4);
}

void ImageCrop::on_lineEdit_6_editingFinished()
{
    editField(CropField::VRange, 5);
}

void ImageCrop::on_CropOnoffBtn_clicked(bool checked)
{
    ChangeCropOnOff(Edits(), tr("Crop of input %1").arg(port_ + 1), port_, area_, channel_, checked);
    Refresh(false);
}

void ImageCrop::on_pushButton_clicked()
{
    applyBox(ResetCrop(current()), tr("Crop of input %1").arg(port_ + 1), true);
}

void ImageCrop::on_pushButton_2_clicked()
{
    const InputSignalRecord &sig = Data().InputSignal[port_];
    const QString text = tr("Crop of input %1").arg(port_ + 1);
    CropBox matched;
    if (!MatchCropToInput(current(), sig.SigHAct[area_][channel_], sig.SigVAct[area_][channel_], &matched)) {
        // No signal to match: the operator is told nothing was sent.
        RefuseCropMatch(Edits(), text);
        return;
    }
    applyBox(matched, text, true);
}

void ImageCrop::On_SigRealSize(QRect RealRc, bool bSendCMD)
{
    CropBox box = current();
    box.hs = RealRc.left();
    box.vs = RealRc.top();
    box.hact = RealRc.width();
    box.vact = RealRc.height();
    if (!bSendCMD) {
        // While dragging the fields follow; the record changes at the release.
        showFields(box);
        return;
    }
    if (box == current()) {
        showFields(box);
        return;
    }
    const bool sent = ChangeCrop(Edits(), tr("Crop of input %1").arg(port_ + 1), port_, area_, channel_, box);
    // Not sent: the preview goes back to the record's crop too.
    Refresh(!sent);
}

void ImageCrop::on_pushButton_3_clicked()
{
    close();
}

void ImageCrop::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit DlgClose();
}
