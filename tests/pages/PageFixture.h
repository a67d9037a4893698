#pragma once

// A core with its sender stopped, one current processor and an edit path:
// what a page of the input, picture and preset families is built on in a
// test. Message boxes are answered by a timer.

#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace zq {

const QString kProcessor = QStringLiteral("192.168.1.20");

struct PageFixture {
    Core core{Core::Options{false}};
    EditPath edits{core};

    PageFixture()
    {
        MachineEntry entry;
        entry.IpAddr = kProcessor;
        MachineList &machines = CoreTestAccess::Machines(core);
        machines.Append(entry);
        machines.SetCurrentMachine(kProcessor);
    }
    MachineData &Data() { return core.Data(); }
    MiddleHandler &Handler() { return core.Handler(); }
    QVector<QueuedFrame> Frames() { return TakeQueuedFrames(core); }
};

// Answers the next message box with `button` as soon as it shows; `text`
// receives its text.
inline void AnswerNextBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, button, text] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<CustomMsgBox *>(w);
            if (!box || !box->isVisible())
                continue;
            if (text)
                *text = box->Text();
            if (QAbstractButton *b = box->Button(button))
                b->click();
            timer->stop();
            timer->deleteLater();
            return;
        }
    });
    timer->start();
}

inline quint8 Byte(const QueuedFrame &f, int i)
{
    return quint8(f.params.at(i));
}

inline quint16 Le16(const QueuedFrame &f, int i)
{
    return quint16(Byte(f, i) | (Byte(f, i + 1) << 8));
}

} // namespace zq
