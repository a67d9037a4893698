/*
 * Drives the logo sub-page: four exclusive layer buttons pick a layer, two exclusive view buttons
 * (shown only in switch mode) set a flag, and Save, Load and Delete each build a logo parameter
 * from these and hand it to the edit path under a translated label. Results come back through
 * record events. A logo change rewrites the status line, moves the progress dialog and enables
 * Load. A settings change shows or hides the view buttons. Closing emits DlgClose so the owning
 * page can take the sub-page down.
 */
#include "LogoSettingDlg.h"
#include "ui_LogoSettingDlg.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "ProgressWithTimeout.h"
#include "SystemEdits.h"
#include "TitleBar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>

LogoSettingDlg::LogoSettingDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::LogoSettingDlg), titleBar_(nullptr),
      layers_(new QButtonGroup(this)), views_(new QButtonGroup(this)), progress_(nullptr)
{
    ui->setupUi(this);
    connect(ui->pushButton_6, &QAbstractButton::clicked, this, &LogoSettingDlg::on_pushButton_6_clicked);
    connect(ui->pushButton_9, &QAbstractButton::clicked, this, &LogoSettingDlg::on_pushButton_9_clicked);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &LogoSettingDlg::on_pushButton_clicked);
    titleBar_ = new TitleBar(this);
    titleBar_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    zq::SetStyleState(ui->lineEdit, "role", QStringLiteral("readonly"));
    int id = 0;
    // Ids follow button order, so pushButton_2 is layer 0 and pushButton_5 is layer 3;
    // CheckedLayer returns these ids.
    for (QPushButton *b : {ui->pushButton_2, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5})
        layers_->addButton(b, id++);
    // Only pushButton_7's checked state reaches the logo parameter; the group's ids are not read
    // here.
    views_->addButton(ui->pushButton_7, 1);
    views_->addButton(ui->pushButton_8, 0);
    layers_->setExclusive(true);
    views_->setExclusive(true);

    // The window flags go to the constructor: set afterwards, they would move
    // the dialog to its parent a second time.
    progress_ = new QProgressDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    progress_->setRange(0, 100);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setFixedSize(ProgressWithTimeout::kDialogWidth, ProgressWithTimeout::kDialogHeight);
    // Value 100 leaves the dialog reset and hidden until a report runs it.
    progress_->setValue(100);

    // Retranslate dereferences titleBar_ and progress_, so it must run only after both exist.
    Retranslate();
    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::LogoChanged, this, &LogoSettingDlg::On_SigUIRefreshLogoData);
    connect(&h, &zq::RecordEvents::AllSettingsChanged, this, &LogoSettingDlg::On_SigUIRefreshAllCfg);
    // Sets the view buttons' visibility before the first settings report arrives.
    On_SigUIRefreshAllCfg();
}

LogoSettingDlg::~LogoSettingDlg()
{
    delete ui;
}

QString LogoSettingDlg::StatusText() const
{
    return ui->lineEdit->text();
}

int LogoSettingDlg::CheckedLayer() const
{
    // checkedId is -1 while no layer is checked; clamping turns that into layer 0, so the Save
    // check's index into Data() stays in range.
    return qMax(0, layers_->checkedId());
}

void LogoSettingDlg::SendOperation(zq::LogoOperation operation)
{
    // The logo record names the working mode the logo belongs to; it takes
    // the current one only once the request was queued.
    const zq::LogoParameter p =
        zq::MakeLogoParameter(CheckedLayer(), ui->pushButton_7->isChecked(), operation);
    QString text;
    switch (operation) {
    case zq::LogoOperation::Save:
        text = tr("Save Logo");
        break;
    case zq::LogoOperation::Load:
        text = tr("Load Logo");
        break;
    case zq::LogoOperation::Delete:
        text = tr("Delete Logo");
        break;
    }
    // An operation outside the three cases would reach here with an empty label.
    zq::ActLogo(Edits(), text, p);
}

void LogoSettingDlg::on_pushButton_6_clicked()
{
    // The processor cannot capture a rotated layer; the check uses the mosaic
    // set whatever the working mode, as the processor does.
    if (Data().MosaicLayer.Layer[CheckedLayer()].Rotation != 0) {
        CustomMsgBox::ShowNotice(this, tr("Tips"), tr("Layer Roation Is On,Can't Save Logo."));
        return;
    }
    SendOperation(zq::LogoOperation::Save);
}

void LogoSettingDlg::on_pushButton_clicked()
{
    SendOperation(zq::LogoOperation::Load);
}

void LogoSettingDlg::on_pushButton_9_clicked()
{
    SendOperation(zq::LogoOperation::Delete);
}

void LogoSettingDlg::On_SigUIRefreshLogoData(int)
{
    const LogoCfgRecord &logo = Data().LogoCfg;
    ui->lineEdit->setText(zq::LogoStatusText(logo, ui->lineEdit->text()));
    if (zq::LogoInProgress(logo)) {
        const QString label = zq::LogoProgressLabel(logo);
        if (!label.isEmpty())
            progress_->setLabelText(label);
        // ByteB is clamped to the dialog's 0..100 range, so a report of 130 shows 100; reaching
        // 100 resets and hides the dialog again, as at construction.
        progress_->setValue(qBound(0, int(logo.ByteB), 100));
    }
    ui->pushButton->setEnabled(logo.ByteA != 0);
}

void LogoSettingDlg::On_SigUIRefreshAllCfg()
{
    // The view buttons matter only in switch mode and are hidden in every other working mode.
    const bool switcher = Data().SystemWork == WORKMODE_SWITCH;
    ui->pushButton_7->setVisible(switcher);
    ui->pushButton_8->setVisible(switcher);
}

void LogoSettingDlg::RefreshAll()
{
    On_SigUIRefreshAllCfg();
    // The slot never reads its index, so any value serves.
    On_SigUIRefreshLogoData(0);
}

void LogoSettingDlg::Retranslate()
{
    // The status comes from reports, not from the form, so it is kept across retranslateUi and put
    // back.
    const QString status = ui->lineEdit->text();
    ui->retranslateUi(this);
    ui->lineEdit->setText(status);
    progress_->setCancelButtonText(tr("Cancel"));
    titleBar_->SetTitleText(0, tr("Logo"));
}

void LogoSettingDlg::closeEvent(QCloseEvent *event)
{
    // MiscDlg connects DlgClose to CloseSubPages, which hides this page and shows its own groups
    // again.
    emit DlgClose();
    event->accept();
}
