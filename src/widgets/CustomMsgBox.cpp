#include "CustomMsgBox.h"
#include "ui_CustomMsgBox.h"

#include "ResourcePaths.h"
#include "StyleLoader.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kTitlePointSize = 12;
constexpr int kTitleWeight = 80;
constexpr int kMessagePointSize = 14;
constexpr int kCloseIconSize = 16;
} // namespace

CustomMsgBox::CustomMsgBox(QWidget *parent, const QString &title, const QString &text,
                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
    : QDialog(parent), ui(new Ui::CustomMsgBox)
{
    zq::InitWidgetResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Modality is fixed when the window is first shown, so it is set before
    // the box shows itself; a later exec() then blocks as expected.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(title);

    ui->IconLabel->setPixmap(QPixmap(QString::fromLatin1(zq::res::kAppIcon)));
    ui->IconLabel->installEventFilter(this);
    ui->TitleLabel->setFont(zq::UiFont(kTitlePointSize, kTitleWeight));
    ui->TitleLabel->setText(title);
    ui->MessageLabel->setFont(zq::UiFont(kMessagePointSize));
    ui->MessageLabel->setText(text);
    ui->CloseButton->setIcon(QIcon(QString::fromLatin1(zq::res::kCloseWindow)));
    ui->CloseButton->setIconSize(QSize(kCloseIconSize, kCloseIconSize));

    ui->AnswerButtons->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));
    const bool asks = buttons.testFlag(QMessageBox::Cancel);
    for (QAbstractButton *button : ui->AnswerButtons->buttons()) {
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // A focused auto-default button would take Enter for itself (and
        // become the default on focus); in a question only Cancel may.
        if (auto *push = qobject_cast<QPushButton *>(button); push && asks)
            push->setAutoDefault(ui->AnswerButtons->standardButton(button) == QDialogButtonBox::Cancel);
    }
    retranslateButtons();

    connect(ui->AnswerButtons, &QDialogButtonBox::clicked, this, &CustomMsgBox::onButtonClicked);
    connect(ui->CloseButton, &QPushButton::clicked, this, &CustomMsgBox::sltOnBtnClose);

    if (asks)
        SetDefaultButton(QMessageBox::Cancel);
    else if (defaultButton != QMessageBox::NoButton)
        SetDefaultButton(defaultButton);
    show();
}

CustomMsgBox::~CustomMsgBox()
{
    delete ui;
}

void CustomMsgBox::SetDefaultButton(QMessageBox::StandardButton button)
{
    if (Button(QMessageBox::Cancel))
        button = QMessageBox::Cancel;
    auto *push = qobject_cast<QPushButton *>(Button(button));
    if (!push)
        return;
    push->setDefault(true);
    push->setFocus();
}

QString CustomMsgBox::Title() const
{
    return ui->TitleLabel->text();
}

QString CustomMsgBox::Text() const
{
    return ui->MessageLabel->text();
}

QAbstractButton *CustomMsgBox::Button(QMessageBox::StandardButton button) const
{
    return ui->AnswerButtons->button(QDialogButtonBox::StandardButton(int(button)));
}

CustomMsgBox *CustomMsgBox::ShowNotice(QWidget *parent, const QString &title, const QString &text)
{
    auto *box = new CustomMsgBox(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

int CustomMsgBox::Ask(QWidget *parent, const QString &title, const QString &text,
                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    CustomMsgBox box(parent, title, text, buttons, defaultButton);
    return box.exec();
}

void CustomMsgBox::onButtonClicked(QAbstractButton *button)
{
    done(int(ui->AnswerButtons->standardButton(button)));
}

void CustomMsgBox::sltOnBtnClose()
{
    close();
}

void CustomMsgBox::retranslateButtons()
{
    for (QAbstractButton *button : ui->AnswerButtons->buttons()) {
        switch (ui->AnswerButtons->standardButton(button)) {
        case QDialogButtonBox::Ok:
        case QDialogButtonBox::Yes:
            button->setText(tr("Ok"));
            break;
        case QDialogButtonBox::Cancel:
            button->setText(tr("Cancel"));
            break;
        case QDialogButtonBox::Retry:
            button->setText(tr("Retry"));
            break;
        case QDialogButtonBox::Save:
            button->setText(tr("Save"));
            break;
        case QDialogButtonBox::Discard:
            button->setText(tr("Discard"));
            break;
        default:
            break;
        }
    }
}

void CustomMsgBox::changeEvent(QEvent *event)
{
    // The button box resets its standard texts on the same event, possibly
    // after this handler: ours go on top once it is done.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &CustomMsgBox::retranslateButtons, Qt::QueuedConnection);
    QDialog::changeEvent(event);
}

bool CustomMsgBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->IconLabel && event->type() == QEvent::MouseButtonDblClick) {
        sltOnBtnClose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CustomMsgBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        dragOffset_ = event->globalPos() - pos();
    }
    QDialog::mousePressEvent(event);
}

void CustomMsgBox::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void CustomMsgBox::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    QDialog::mouseReleaseEvent(event);
}
