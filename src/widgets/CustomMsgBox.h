#pragma once

// The frameless message box of the application ("Tips"). It shows itself as
// soon as it is built; exec() waits for the answer, whose result is the
// chosen standard button (0 when the box was closed without one).
//
// A box with a Cancel button asks before something that cannot be taken back
// (a factory reset, clearing presets, replacing a processor's settings):
// Cancel is its default button whatever the caller asks for, and Enter or
// Return answers Cancel even while another button has the focus. The operator
// confirms with the mouse or with Space on the focused button.

#include <QDialog>
#include <QMessageBox>
#include <QPoint>

class QAbstractButton;

namespace Ui {
class CustomMsgBox;
}

class CustomMsgBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 84;
    static constexpr int kButtonHeight = 30;

    CustomMsgBox(QWidget *parent, const QString &title, const QString &text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    ~CustomMsgBox() override;

    // In a box with Cancel, Cancel stays the default.
    void SetDefaultButton(QMessageBox::StandardButton button);

    QString Title() const;
    QString Text() const;
    QAbstractButton *Button(QMessageBox::StandardButton button) const;

    // A notice with an Ok button that does not wait and deletes itself when
    // closed.
    static CustomMsgBox *ShowNotice(QWidget *parent, const QString &title, const QString &text);
    // Asks and waits; returns the chosen standard button, or 0 when closed.
    // With Cancel among the buttons, Cancel is the default (see above).
    static int Ask(QWidget *parent, const QString &title, const QString &text,
                   QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

public slots:
    void onButtonClicked(QAbstractButton *button);
    void sltOnBtnClose();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void retranslateButtons();

    Ui::CustomMsgBox *ui;
    bool pressed_ = false;
    QPoint dragOffset_;
};
