#pragma once

// What the system page tests share: a core with its sender stopped and one
// current processor, and a hand that answers the next message box or file
// dialog as the operator would.

#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "ProjectDiffDlg.h"
#include "QueuedFrames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace system_test {

const QString kProcessor = QStringLiteral("192.168.1.5");

struct Fixture {
    zq::Core core{zq::Core::Options{/*startSender=*/false}};
    zq::EditPath edits{core};

    void MakeCurrent(const QString &ip = kProcessor)
    {
        zq::MachineList &machines = zq::CoreTestAccess::Machines(core);
        if (!machines.Find(ip)) {
            MachineEntry entry;
            entry.IpAddr = ip;
            entry.Notified = 1;
            machines.Append(entry);
        }
        core.Handler().SetCurrentMachine(ip);
    }
    QVector<zq::QueuedFrame> Frames() { return zq::TakeQueuedFrames(core); }
};

// The message box or comparison that is open, if any.
inline QDialog *OpenBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((qobject_cast<CustomMsgBox *>(w) || qobject_cast<ProjectDiffDlg *>(w)) && w->isVisible())
            return static_cast<QDialog *>(w);
    return nullptr;
}

inline QString BoxText(QDialog *box)
{
    if (auto *m = qobject_cast<CustomMsgBox *>(box))
        return m->Text();
    if (auto *d = qobject_cast<ProjectDiffDlg *>(box))
        return d->Text();
    return QString();
}

inline QAbstractButton *BoxButton(QDialog *box, QMessageBox::StandardButton button)
{
    if (auto *m = qobject_cast<CustomMsgBox *>(box))
        return m->Button(button);
    if (auto *d = qobject_cast<ProjectDiffDlg *>(box))
        return d->Button(button);
    return nullptr;
}

// Answers the next message box that opens with `button` and keeps its text.
// Keep the returned object alive until the box has been answered.
class BoxAnswer
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton button) : button_(button)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QDialog *box = OpenBox()) {
                timer_.stop();
                text_ = BoxText(box);
                answered_ = true;
                if (QAbstractButton *b = BoxButton(box, button_))
                    b->click();
                else
                    box->reject();
            }
        });
        timer_.start();
    }
    bool Answered() const { return answered_; }
    QString Text() const { return text_; }

private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
    QString text_;
    bool answered_ = false;
};

// Presses Enter on the next message box or comparison that opens, where the
// operator's key would land, and keeps its text and the default button's text.
class EnterAnswer
{
public:
    EnterAnswer()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QDialog *box = OpenBox();
            if (!box)
                return;
            timer_.stop();
            text_ = BoxText(box);
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->isDefault())
                    default_ = b->text();
            answered_ = true;
            QWidget *target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key_Return);
            // A box that took no notice of the key is closed without an answer.
            if (box->isVisible()) {
                stayedOpen_ = true;
                box->reject();
            }
        });
        timer_.start();
    }
    bool Answered() const { return answered_; }
    QString Text() const { return text_; }
    QString DefaultButton() const { return default_; }
    bool StayedOpen() const { return stayedOpen_; }

private:
    QTimer timer_;
    QString text_;
    QString default_;
    bool answered_ = false;
    bool stayedOpen_ = false;
};

// Picks `path` in the file dialog that opens (or cancels it when empty). It
// keeps answering while the dialog stays open: the toolkit's dialog may still
// be reading the folder when first asked.
class FileAnswer
{
public:
    explicit FileAnswer(const QString &path) : path_(path)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                caption_ = dialog->windowTitle();
                filters_ = dialog->nameFilters();
                if (path_.isEmpty()) {
                    dialog->reject();
                } else {
                    // selectFile() leaves the name field alone while it has the
                    // focus, and whether it has depends on when the window
                    // became active; write the name the way an operator types it.
                    const QFileInfo info(path_);
                    dialog->setDirectory(info.absolutePath());
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    if (name)
                        name->setText(info.fileName());
                    else
                        dialog->selectFile(path_);
                    static_cast<QDialog *>(dialog)->accept();
                }
                return;
            }
        });
        timer_.start();
    }
    QString Caption() const { return caption_; }
    QStringList Filters() const { return filters_; }

private:
    QString path_;
    QTimer timer_;
    QString caption_;
    QStringList filters_;
};

} // namespace system_test
