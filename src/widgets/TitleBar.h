/*
 * Declares TitleBar, which is built with the window it controls; that window also becomes its
 * parent. Its captions, icons and buttons are reached through setters that check the index, or
 * through the accessors.
 */
#pragma once

// The title bar of a frameless window: icon, four captions, three status
// icons and the minimise, maximise and close buttons. Dragging the bar drags
// its window.

#include <QColor>
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    // These counts fix the lengths of textLabels_ and statusLabels_ and the index ranges the
    // setters accept.
    static constexpr int kTextLabelCount = 4;
    static constexpr int kStatusIconCount = 3;
    static constexpr int kBarHeight = 32;
    // kIconSize (30) fits inside kBarHeight (32), which the constructor sets as the bar's fixed
    // height.
    static constexpr int kIconSize = 30;

    // SetButtonMode values: which buttons to remove.
    enum ButtonMode {
        RemoveMaximize = 0,
        RemoveMinimize = 1,
        RemoveClose = 2,
        RemoveMinimizeAndMaximize = 3,
    };

    explicit TitleBar(QWidget *window);

    void SetTitleText(int index, const QString &text);
    QString TitleText(int index) const;
    void SetTitleIcon(const QString &path);
    // An empty path clears the icon.
    void SetStatusIcon(int index, const QString &path);
    // Takes a ButtonMode value, and other values change nothing. A removed button is deleted, not
    // hidden, so it cannot be brought back.
    void SetButtonMode(int mode);
    void SetBarColor(const QColor &color);

    void SetMovable(bool movable) { movable_ = movable; }
    bool IsMovable() const { return movable_; }
    // Becomes true on the first drag move and is never reset.
    bool HasMoved() const { return moved_; }

    QWidget *Window() const { return window_; }
    QPushButton *MinimizeButton() const { return minButton_; }
    QPushButton *MaximizeButton() const { return maxButton_; }
    QPushButton *CloseButton() const { return closeButton_; }
    QLabel *IconLabel() const { return iconLabel_; }
    QLabel *StatusLabel(int index) const;

public slots:
    void showMin();
    void showMax();
    void showClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restoreForDrag();
    void attachToWindow();

    // May be null; each handler that acts on the window checks it first.
    QWidget *window_;
    bool movable_ = true;
    bool pressed_ = false;
    bool moved_ = false;
    // The pointer's global position minus the window's position at the press; restoreForDrag
    // rescales it.
    QPoint dragOffset_;
    QColor barColor_;

    QLabel *iconLabel_ = nullptr;
    QLabel *textLabels_[kTextLabelCount] = {};
    QLabel *statusLabels_[kStatusIconCount] = {};
    QPushButton *minButton_ = nullptr;
    QPushButton *maxButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};
