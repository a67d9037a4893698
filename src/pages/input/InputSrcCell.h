#pragma once

// One cell of the input page: a port (index 0..5) with its channels, or a
// tile (6, 7) with its four member slots. It shows what the page tells it and
// reports clicks, renames, drops and the tile buttons; it keeps no record.

#include <QFrame>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

class InputSrcCell : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kSubCellCount = 4;
    static constexpr int kCellWidth = 282;
    static constexpr int kCellHeight = 176;

    InputSrcCell(int index, bool tileCell, QWidget *parent = nullptr);

    int Index() const { return index_; }
    bool IsTileCell() const { return tileCell_; }

    void SetCaption(const QString &text);
    void SetRightCaption(const QString &text);
    QString Caption() const;
    void SetName(const QString &text);
    QString Name() const;
    void SetSignalText(const QString &text);
    QString SignalText() const;
    void SetSignal(bool on);

    // Sub-cells: channels of a port, member slots of a tile.
    void SetSubCellCount(int count);
    int SubCellCount() const { return subCount_; }
    void SetSubCellText(int sub, const QString &text);
    QString SubCellText(int sub) const;
    void SetSubCellEnabled(int sub, bool enabled);
    bool SubCellEnabled(int sub) const;
    void SetSubCellSignal(int sub, bool on);
    void SetSelectedSubCell(int sub);
    int SelectedSubCell() const { return selectedSub_; }

    void SetSelected(bool selected, int area = 0);
    bool IsSelected() const { return selected_; }
    void SetTwoHalves(bool on);
    bool TwoHalves() const { return twoHalves_; }
    void SetPresent(bool present);
    bool IsPresent() const { return present_; }

    void SetCurrentChannel(int channel) { channel_ = channel; }
    int CurrentChannel() const { return channel_; }
    void SetType(int type) { type_ = type; }
    int Type() const { return type_; }

    // Tile cells.
    void SetMember(int slot, int input);
    int Member(int slot) const;
    const int *Members() const { return members_; }
    void SetApplied(bool applied) { applied_ = applied; }
    bool IsApplied() const { return applied_; }
    void SetApplyEnabled(bool enabled);
    bool ApplyEnabled() const;
    QPushButton *ClearButton() const { return clearBtn_; }
    QPushButton *ApplyButton() const { return applyBtn_; }

    // Source-list mode: only the palette from which inputs are dragged.
    void EnterSourceListMode();
    bool InSourceListMode() const { return sourceList_; }

    QLabel *NameLabel() const { return nameLabel_; }
    QLineEdit *RenameEdit() const { return renameEdit_; }
    QFrame *SubFrame(int sub) const;
    QFrame *RightFrame() const { return rightFrame_; }
    // Starts renaming as a double-click on the name does.
    void BeginRename();

signals:
    void ClickInputSrcEvent(int id, int AreaId);
    void SigClickInputSubSrc(int idx, int SubId);
    void SigRenameInputSrc(int idx, QString Str);
    void SigInputClearBtn(int idx);
    void SigInputApplyBtn(int idx);
    // An "INFO" drag of input `input` dropped on slot `slot` of this tile cell.
    void SigDropInputOnSlot(int idx, int slot, int input);

public slots:
    void OnClickClearBtn();
    void OnClickConfirmBtn();
    void RenameEditFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int subCellAt(const QPoint &pos) const;
    bool inRightArea(const QPoint &pos) const;
    bool canDrag() const;
    void startDrag();
    void restyle();

    int index_;
    bool tileCell_;
    QFrame *mainFrame_;
    QLabel *captionLabel_;
    QLabel *nameLabel_;
    QLabel *signalLabel_;
    QPushButton *signalBtn_;
    QFrame *rightFrame_;
    QLabel *rightLabel_;
    QFrame *subFrames_[kSubCellCount] = {};
    QLabel *subLabels_[kSubCellCount] = {};
    QPushButton *subSignalBtns_[kSubCellCount] = {};
    QPushButton *clearBtn_ = nullptr;
    QPushButton *applyBtn_ = nullptr;
    QLineEdit *renameEdit_ = nullptr;

    int subCount_ = 0;
    int selectedSub_ = -1;
    int members_[kSubCellCount];
    bool selected_ = false;
    int selectedArea_ = 0;
    bool twoHalves_ = false;
    bool present_ = true;
    int channel_ = 0;
    int type_ = 1;
    bool applied_ = false;
    bool sourceList_ = false;

    bool pressed_ = false;
    bool dragStarted_ = false;
    int pressArea_ = 0;
    QPoint pressPos_;
};
