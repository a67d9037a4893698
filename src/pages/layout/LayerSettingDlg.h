#pragma once

// The layer settings panel: the lower half of the layout page in layer mode.
// It edits the current layer of the working mode's layer set (on/off, place
// and size, input, logo, rotation, alpha), carries the actions on the whole
// picture (take with its fade time, fade in and out, freeze, automatic
// backup) and shows the zoom, colour keyer and layer group dialogs in its own
// place. It enforces the processor's resource rules before a layer is
// switched on or given an input. The canvas's and the output panel's signals
// reach it as plain slot calls.

#include "LayerEdits.h"
#include "LayerRules.h"
#include "PageBase.h"

#include <QRect>
#include <QString>
#include <QVector>

class ChromaKeyDlg;
class LayerZoomDlg;
class NeoSliderComb;
class ORQ_LayerGroupDlg;
class ProgressWithTimeout;
class QButtonGroup;
class QComboBox;
class QPushButton;

namespace Ui {
class LayerSettingDlg;
}

class LayerSettingDlg : public zq::PageBase
{
    Q_OBJECT
public:
    // The pause between the two frames of a group take and of a cut take.
    static constexpr int kSecondFrameDelayMs = zq::TakeSequencer::kFollowUpMs;
    static constexpr int kTakeProgressPeriodMs = 50;
    static constexpr int kFieldMax = 99999;

    LayerSettingDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~LayerSettingDlg() override;

    // The timed take of the keyboard's key 76: one take without fading. Like
    // the Take button, it does nothing in the mosaic mode.
    void CutTake();
    // The frames of a take are still on their way (from any door).
    bool TakePending() { return zq::TakeSequencer::Of(Edits()).Pending(); }

    int CurrentLayer() const { return currentLayer_; }
    NeoSliderComb *AlphaSlider() const { return alpha_; }
    NeoSliderComb *DurationSlider() const { return duration_; }
    QComboBox *InputSelector() const;
    ProgressWithTimeout *TakeProgress() const { return takeProgress_; }
    LayerZoomDlg *ZoomDlg() const { return zoomDlg_; }
    ChromaKeyDlg *ChromaDlg() const { return chromaDlg_; }
    ORQ_LayerGroupDlg *GroupDlg() const { return groupDlg_; }
    QPushButton *RotationButton(int value) const;

signals:
    // The layer's record changed: receivers read it from the record.
    void sigLayerPosChange(int idx);
    void sigLayerOnoff(int idx);
    void sigLayerLogoOnOff(int idx);
    void sigChangeInputSrcEvent(int idx, int id, int AreadId, bool bLR, QString TypeStr, bool SendCmd = true);
    void sigChangeInputSrc(int Gid, int AreaId);
    void sigLayerRotationSet(int idx, RoationType Rtype);

public slots:
    // From the record events.
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshFreeze();
    void On_SigUIRefreshTakeData();
    void On_SigUIRefreshLayerData(int idx);
    void On_SigUIRefreshTakeStatus(int TStatus);
    void On_SigUIRefreshInputCfg();
    void On_SigUIRefreshInputSignal(int GId, int PId);

    // From the canvas, the layout page and the output panel.
    void On_SigClickLayerCell(int idx);
    void On_SigMouseMoveLayerCell(QRect realRc);
    void On_SigLayerCellOnOff(int idx, bool IsOnOff);
    void On_SigLayerInputSrcChange(int idx, int Gid, int AreadId);
    void SetInputEnable(int idx, bool bEnable);
    void On_SigOuputLayout();

    // Own controls and sub-dialogs.
    void SetSliderValueChange(float value);
    void SetComboxIndexChange(int index);
    void On_ZoomSetDlgCLose();
    void On_ChromaKeyDlgClose();
    void On_LayerGroupDlgCLose();
    void On_SigChromakeyOnOff(bool on);

    void on_LayerOnOffBtn_clicked(bool checked);
    void on_pushButton_9_clicked();
    void on_LOGOOnOffBtn_clicked(bool checked);
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_lineEdit_3_editingFinished();
    void on_lineEdit_4_editingFinished();
    void on_TakeBtn_clicked();
    void on_FadeInBtn_clicked();
    void on_FadeOutBtn_clicked();
    void on_Freeze_Btn_clicked();
    void on_AutoBackupBtn_clicked(bool checked);
    void on_ZoomSetBtn_clicked();
    void on_ColorKeyerBtn_clicked();
    void on_LayerGroupBtn_clicked();
    void OnClickedRotationBtn(int value);

protected:
    void Retranslate() override;
    void RefreshAll() override;

private:
    LayerCfg *Current();
    void RefreshLayerPanel();
    void SetPanelHidden(bool hidden);
    void ShowSubDialog(QWidget *dlg);
    void Notice(const char *title, const char *text);

    // The layers' changes as one undo step (zq::ApplyLayerEdits), announced
    // by this panel.
    bool ApplyLayers(const QString &text, const QVector<zq::LayerEdit> &edits);
    void AnnounceLayer(int idx, unsigned what);
    // Calls AnnounceLayer while the panel exists.
    zq::LayerAnnouncer Announcer();
    // Rule 2 was exceeded for layer idx: it goes below the outputs.
    void ParkLayer(int idx, LayerCfg after, QVector<zq::LayerEdit> more = {});
    void EditField(int field);
    // Places layer idx at rect by the layer rules (a drag, the fields, Reset);
    // false when it was parked or nothing was sent. `announce`: the canvas is
    // told the new place (not when the drag came from it).
    bool PlaceLayer(int idx, const QRect &rect, bool announce);
    void SetLogo(bool checked);
    void SetLayerOn(int idx, bool on, bool fromCanvas);
    void Fade(bool fadeIn);
    // Take (cut: without fading, the set's fade time put back after the take).
    void Take(bool cut);
    // The selector's entry texts from the record, in the current language.
    void RetextSelector();
    QString EntryText(int value) const;
    void EmitInputOf(int idx, int gid, int area, bool sendCmd);

    Ui::LayerSettingDlg *ui;
    NeoSliderComb *alpha_ = nullptr;
    NeoSliderComb *duration_ = nullptr;
    QButtonGroup *rotation_;
    ProgressWithTimeout *takeProgress_;
    LayerZoomDlg *zoomDlg_;
    ChromaKeyDlg *chromaDlg_;
    ORQ_LayerGroupDlg *groupDlg_;
    int currentLayer_ = 0;
    // A group take or cut take whose later frames are still to go.
    // The input captions are known once the inputs were read.
    bool captionsKnown_ = false;
};
