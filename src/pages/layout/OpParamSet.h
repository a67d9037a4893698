#pragma once

// The output parameter panel: where the selected output sits in the mosaic
// and which window of the output raster it shows, its on/off state, the
// three arrangements, and the output-wide settings (output mode, resolution,
// HDMI, working mode). Every change is an undoable edit; the panel redraws
// from the processor's reports.

#include "MachineData.h"
#include "PageBase.h"

#include <QRect>

class OutputResoDlg;
class ProgressWithTimeout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OpParamSet : public zq::PageBase
{
    Q_OBJECT
public:
    OpParamSet(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    int CurrentOutput() const { return current_; }
    int CurrentCanvasOutput() const { return canvasOutput_; }
    OutputResoDlg *ResolutionDialog() const { return resoDlg_; }
    // Leaves the resolution dialog for the parameter controls (the page does
    // so when it changes to the layer page).
    void CloseResolutionDialog() { showParameters(); }
    ProgressWithTimeout *Progress() const { return progress_; }
    // Every control by its object name (tests and screenshots find them so).
    template <typename T> T *Control(const char *name) const { return findChild<T *>(QLatin1String(name)); }

signals:
    // Canvas output `idx` is now at `rect` (device pixels), or switched on/off.
    void sigOPPosChange(int idx, QRect rect);
    void sigOPOnoff(int idx, QRect rect, bool on);
    void SigOuputMode(OutputMode_Enum OPMode);
    void SigOuputLayout();

public slots:
    void On_SigClickOutputCell(int id);
    void On_SigMouseMoveOPCell(int idx, QRect realRc);
    void On_SigOutputCellOnOff(int idx, bool IsOnOff);
    void On_SigUIRefreshOutputReso();
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshOutputWindow(int idx);
    void On_SigUIRefreshOutputHdmiSetting(int idx);
    void On_SigUIRefreshHDRStatus(int Status);
    void On_SigUIRefreshMachineVer(VerInfo_Enum VerType);
    void On_SigUIRefreshOutputCfg();
    void On_SigUIRefreshRequstCmdEnd();

protected:
    void Retranslate() override;
    void RefreshAll() override { On_SigUIRefreshAllCfg(); }

private:
    enum class ArrangeKind { Horizontal, Vertical, Grid };

    QWidget *buildMosaicGroup();
    QWidget *buildWindowGroup();
    QWidget *buildHdmiGroup();
    QWidget *buildModeRow();
    QLineEdit *field(const char *name, bool readOnly = false);
    QPushButton *button(const char *name, bool checkable = false);

    // Record `rec` of the current group; null when it is outside it.
    OutputWindowCfg *recordAt(int rec);
    // The record canvas output `idx` edits now; -1 outside the group.
    int recordOf(int idx);
    // The canvas shows what record `rec` holds.
    void showOnCanvas(int rec, bool onOff);
    void refreshFields();
    void refreshHdmiButtons();
    void applyVariantLabels();
    void arrange(ArrangeKind kind);
    void resetOutput();
    void outputOnOff(bool on);
    void mosaicFieldEdited(bool x);
    void windowFieldEdited(int which);
    void changeOutputMode(int mode);
    void changeWorkMode(int mode);
    void hdmiClicked(QPushButton *b);
    void showResolution();
    void showParameters();
    void tellCut();

    // The mode a running progress waits for the processor to report (-1: none).
    int awaitedOutputMode_ = -1;
    int awaitedWorkMode_ = -1;
    int current_ = 0;
    int canvasOutput_ = 0;
    QWidget *params_;
    OutputResoDlg *resoDlg_;
    ProgressWithTimeout *progress_;
    QGroupBox *mosaicGroup_ = nullptr;
    QGroupBox *windowGroup_ = nullptr;
    QGroupBox *hdmiGroup_ = nullptr;
    QGroupBox *workGroup_ = nullptr;
    QGroupBox *outputModeGroup_ = nullptr; // its title is the output-mode label
    QList<QLabel *> fieldLabels_;
    QList<QLabel *> hdmiLabels_;
};
