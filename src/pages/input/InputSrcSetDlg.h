#pragma once

// The input sources page: six ports and two tiles as eight cells, the tile
// composition, and the crop, EDID and colour range dialogs of the selected
// port. The layout page keeps a second instance in source-list mode as the
// palette from which inputs are dragged onto layers.

#include "PageBase.h"

class EdidDlg;
class HDMIRGBColorDlg;
class ImageCrop;
class InputSrcCell;
class QPushButton;
class QWidget;

class InputSrcSetDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kCellCount = 8;
    static constexpr int kFormButtonCount = 7;

    InputSrcSetDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    // The palette mode of the layout page.
    void EnterSourceListMode();
    bool InSourceListMode() const { return sourceList_; }

    int SelectedPort() const { return selectedPort_; }
    InputSrcCell *Cell(int idx) const;
    QPushButton *TileSelectButton(int tile, int input) const;
    QPushButton *FormButton(int i) const;
    // The crop, EDID and colour range dialogs, made at the first call.
    ImageCrop *CropDialog();
    EdidDlg *EdidDialog();
    HDMIRGBColorDlg *ColorRangeDialog();
    // The crop, EDID or colour range dialog shown in place of the cells, or null.
    QWidget *OpenDialog() const { return openDialog_; }

signals:
    void ChangeInputSrcEvent(int id, int AreadId, bool bLR, QString TypeStr);
    void SigRenameInputSrc(int idx, QString Str);
    void SigInputTileEnable(int idx, bool bEnable);
    void SigChangeInputSubSrc(int Gid, int Pid);

public slots:
    void OnClickCell(int IpSrc, int AreadId);
    void OnClickInputSrc(int id, int AreaId);
    void On_CropSetDlgCLose();
    void On_EdidDlgCLose();
    void On_RGBColorDlgCLose();
    void On_SigUIRefreshInputCfg();
    void On_SigUIRefreshInputTile();
    void On_SigClickInputSubSrc(int idx, int SubId);
    void On_SigRenameInputSrc(int idx, QString Str);
    void On_SigUIRefreshInputSignal(int GId, int PId);
    void On_SigUIRefreshInputCrop(int Gid, int Pid);
    void On_SigUIRefreshInputEdid(int Gid, int Pid);
    void On_SigClearBtn(int Gid);
    void On_SigConfirmBtn(int Gid);
    void On_SigRenameToInputSrc(int idx, QString Str);
    void OnClickedTileSelectBtn();
    void On_SigDropInputOnSlot(int idx, int slot, int input);

    // The form's buttons, pushButton ... pushButton_7 in this order.
    void OnClickedChannel0CropBtn();
    void OnClickedChannel1CropBtn();
    void OnClickedChannel2CropBtn();
    void OnClickedChannel0EdidBtn();
    void OnClickedChannel1EdidBtn();
    void OnClickedChannel2EdidBtn();
    void OnClickedColorRangeBtn();

protected:
    void Retranslate() override;
    void RefreshAll() override;

private:
    void buildForm();
    void makeDialogs();
    void refreshPorts(bool selectPortZero);
    void refreshNames();
    void drawSelection(int id, int area);
    void relabelFormButtons();
    void setFormTexts();
    void setTileButtonsEnabled(int port);
    void showDialog(QWidget *dialog);
    // The dialogs to the selected port and area (while none is open).
    void targetDialogs();
    void closeDialog();
    // Puts input `input` into slot `slot` of tile cell `cell` when the tile
    // check allows it; `text` is the slot's label.
    void putMember(int cell, int slot, int input, const QString &text);
    void setTileApplyState(InputSrcCell *cell);
    int memberCount(const InputSrcCell *cell) const;
    void applyTile(int cell);

    InputSrcCell *cells_[kCellCount] = {};
    QPushButton *tileButtons_[2][kCellCount] = {};
    QWidget *tileRows_[2] = {};
    QPushButton *formButtons_[kFormButtonCount] = {};
    QWidget *body_ = nullptr;
    ImageCrop *crop_ = nullptr;
    EdidDlg *edid_ = nullptr;
    HDMIRGBColorDlg *rgb_ = nullptr;
    QWidget *openDialog_ = nullptr;
    int selectedPort_ = -1;
    int selectedArea_ = 0;
    int editCell_ = -1;
    int editSlot_ = -1;
    bool sourceList_ = false;
};
