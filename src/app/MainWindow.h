#pragma once

// The frameless main window: title bar with captions and status icons, the
// navigation column, the stacked pages and the separate network video window.
// It loads the last project at start and saves it at exit, switches the
// interface language and turns the USB control keyboard's plugging and key
// reports into actions.

#include "MachineData.h"
#include "UsbKeyHandler.h"

#include <QByteArray>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class DestinationDlg;
class ORQ_OpSetDlg;
class ORQ_ShowVideoDlg;
class PresetDlg;
class ProjectKeeper;
struct ProjectDiff;
namespace zq {
class DriftWatch;
}
class MiscDlg;
class TitleBar;
class UsbHotplugWatcher;

namespace Ui {
class MainWindow;
}

namespace zq {

class ApiHost;
class Core;
class EditPath;
class HealthBar;
class EthBoardUpgrade;

// Title-bar items set by the main window.
constexpr int kAppTitleText = 0;
constexpr int kPageCaptionText = 1;
constexpr int kWorkModeText = 3;
constexpr int kKeyboardIcon = 0;
constexpr int kSyncLockIcon = 1;
constexpr int kNetworkIcon = 2;

constexpr int kStatusTickMs = 800;
constexpr int kWindowWidth = 1366;
constexpr int kWindowHeight = 768;

constexpr char kAppTitle[] = "LED-ZQ770";

// Translation files below the program's directory, by LANGUAGE_TYPE.
constexpr char kEnglishTranslation[] = "/Language/ORQ_ZQ700_English.qm";
constexpr char kChineseTranslation[] = "/Language/ORQ_ZQ700_Chinese.qm";
constexpr char kChineseTradTranslation[] = "/Language/ORQ_ZQ700_ChineseTrad.qm";

// Stacked pages, in the stacked widget's order.
enum PageIndex { PicturePage = 0, LayoutPage, InputPage, PresetPage, DestinationPage, SystemPage, PageCount };

// What the window starts besides itself. Tests build it with both off, so
// that nothing is sent and no device is touched.
struct MainWindowOptions {
    bool searchProcessors = true; // the destination browser's search at start-up
    bool openKeyboard = true;     // open the USB keyboard and follow its plugging
    // How the keyboard is opened and closed; empty: through MiddleHandler.
    UsbKeyHandler::Link keyboardLink;
};

} // namespace zq

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What the drift watch found: a notice with the comparison (the newest
    // replaces the one before) and the status bar's line.
    void ShowDrift(const QString &ip, const ProjectDiff &diff, bool givenUp);
    explicit MainWindow(zq::Core &core, const zq::MainWindowOptions &options = zq::MainWindowOptions(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // The keyboard's arrival or removal (see UsbKeyHandler); updates icon 0.
    bool HandleUsbDevice(quint16 vendorId, quint16 productId, bool removed);

    // Title-bar text 3 for a processor's working mode, board and output mode;
    // empty for a mode or board this application does not know.
    static QString WorkModeCaption(const MachineData &data);

    TitleBar *GetTitleBar() const { return titleBar_; }
    UsbKeyHandler *KeyHandler() const { return keyHandler_; }
    // Builds the page first when it is not built yet.
    QWidget *Page(zq::PageIndex index);
    bool IsPageBuilt(zq::PageIndex index) const { return pages_[index] != nullptr; }
    QWidget *VideoWindow() const { return videoWindow_; }
    // In the column's order: picture, output, input, layers, save/load,
    // communication, misc.
    const std::vector<QPushButton *> &NavigationButtons() const { return navButtons_; }
    // The layout page's mode: 0 outputs, 1 layers.
    int LayoutPageMode() const { return layoutPageMode_; }
    // The image last set on status icon 0-2; empty while it shows nothing.
    QString StatusIconPath(int index) const;
    bool IsOnLine() const { return onLine_; }
    QTimer &StatusTimer() { return statusTimer_; }
    // Every operator change of every page, undone with Ctrl+Z and redone with
    // Ctrl+Shift+Z or Ctrl+Y.
    zq::EditPath &Edits() const { return *edits_; }
    // The automation API, served while the status bar's switch is on.
    zq::ApiHost &Api() const { return *apiHost_; }
    // Where the configuration is saved at exit; empty when the start-up
    // project could not be loaded (its file is never written over).
    QString ExitSavePath() const;
    // Unsaved changes, written for recovery and offered at the next start
    // after a session that ended without saving them.
    ProjectKeeper &Keeper() const { return *keeper_; }
    // Offers each recovery left by earlier sessions in turn, newest first,
    // until one is recovered: the program calls it once the window is shown.
    void OfferRecovery();
    // The status bar's offline notice ("Offline: NAME.OPrj" and the changes
    // not yet sent); hidden while on line.
    QLabel *OfflineStatus() const { return offlineStatus_; }
    // The notice's text for project `name` with `unsent` changes not yet sent.
    static QString OfflineStatusText(const QString &name, int unsent);

public slots:
    void On_sigVideoShow();
    void On_sigLanguageChange(LANGUAGE_TYPE LanguageType);
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshOutputReso();
    void On_sigMachineOnOffLine(bool bOnLine);
    void On_sigInquireMachineData();
    void On_sigConnectEthBoard(QString EthIp);
    void On_StatusOnLine();
    void UiRefreshAll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void On_SigUIRefreshSyncLock(int Status);
    void On_SigUsbNormalToPc(QByteArray Qdata);

private:
    void BuildPages();
    void AddPage(zq::PageIndex index, QWidget *page);
    void BuildPage(zq::PageIndex index);
    void BuildNextPage();
    void BuildUndoActions();
    void LoadStartupProject();
    void StartKeyboard();
    void ShowNavigationPage(int button);
    void SetLayoutPageMode(int mode);
    void RefreshPageCaption();
    void RefreshWorkModeCaption();
    void SetStatusIcon(int index, const QString &path);
    void BuildHealthBar();
    void RefreshOfflineStatus();
    void StartKeeper();
    // The drift watch, at the interval of the settings, and what it tells.
    void StartDriftWatch();

    zq::Core &core_;
    zq::EditPath *edits_ = nullptr;
    zq::ApiHost *apiHost_ = nullptr;
    Ui::MainWindow *ui;
    QButtonGroup *navigation_ = nullptr;
    TitleBar *titleBar_ = nullptr;
    QWidget *pages_[zq::PageCount] = {};
    DestinationDlg *destination_ = nullptr;
    ORQ_OpSetDlg *layout_ = nullptr;
    PresetDlg *presets_ = nullptr;
    ORQ_ShowVideoDlg *video_ = nullptr;
    MiscDlg *misc_ = nullptr;
    zq::EthBoardUpgrade *upgrade_ = nullptr;
    QWidget *videoWindow_ = nullptr;
    std::vector<QPushButton *> navButtons_;
    int layoutPageMode_ = 0;
    QTimer statusTimer_;
    bool onLine_ = false;

    bool lastOnLine_ = false;
    bool blinkPhase_ = false;
    bool syncLockFirstCall_ = true;
    bool syncLockShown_ = false;
    QString statusIcons_[3];

    zq::HealthBar *healthBar_ = nullptr;
    QLabel *offlineStatus_ = nullptr;
    // Counting the changes compares two whole records: a drag's stream of
    // held requests recounts a few times a second, not for every frame.
    QTimer offlineRecount_;
    QString damagedProjectPath_;
    ProjectKeeper *keeper_ = nullptr;
    zq::DriftWatch *drift_ = nullptr;
    QPointer<QDialog> driftNotice_;
    QString ethBoard_;
    bool pagesAfterShow_ = false;
    // Builds the next page, one a turn. A timer of no interval times out
    // once the window system's waiting events are processed; a queued call
    // ran in the same turn as the paint that queued it.
    QTimer pageBuilder_;

    UsbKeyHandler *keyHandler_ = nullptr;
    std::unique_ptr<UsbHotplugWatcher> hotplug_;
    zq::MainWindowOptions options_;
};
