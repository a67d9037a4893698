<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>LogoSettingDlg</name>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>載入</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO 設定</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>主輸出</translation>
    </message>
    <message>
        <source>Layer 1</source>
        <translation>圖層 1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>圖層 2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>圖層 3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>圖層 4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>圖層旋轉已開啟，無法儲存 LOGO。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save Logo</source>
        <translation>保存LOGO</translation>
    </message>
    <message>
        <source>Load Logo</source>
        <translation>載入LOGO</translation>
    </message>
    <message>
        <source>Delete Logo</source>
        <translation>刪除LOGO</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Work Offline</source>
        <translation>離線工作</translation>
    </message>
    <message>
        <source>Go on line and send this project to the processor?</source>
        <translation>上線並將此工程傳送到設備？</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>歷史版本...</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2
Nothing already saved was changed.</source>
        <translation>無法儲存工程到 %1：%2
已儲存的內容未被變更。</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>Status Info</source>
        <translation>狀態資訊</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>定時任務</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢復出廠設定</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切換</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>同步鎖定設定</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>自由運行</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>鎖定圖層 1</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>外同步</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>測試圖</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>重建測試圖</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>檔案設定</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>開啟工程</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>儲存工程</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation>傳送資料到設備</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>讀取設備資料</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>網路輸出</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切換工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切換工作模式逾時</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>正在重建測試圖資料...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>恢復出廠設定？</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>正在恢復出廠設定...</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在讀取設備資料...</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout</source>
        <translation>讀取設備資料逾時</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>讀取設備資料？</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>傳送資料到設備？</translation>
    </message>
    <message>
        <source>The processor did not answer the read-back. Nothing was sent.</source>
        <translation>設備沒有回應讀取，未傳送任何資料。</translation>
    </message>
    <message>
        <source>Send this project to the processor?</source>
        <translation>將此工程傳送到設備？</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>The project could not be opened: %1</source>
        <translation>無法開啟工程：%1</translation>
    </message>
    <message>
        <source>Open this project over the processor&apos;s settings?</source>
        <translation>用此工程取代設備的設定？</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>另存為</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2</source>
        <translation>無法儲存工程到 %1：%2</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>升級檔案 (*.gz)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未傳送：%1</translation>
    </message>
    <message>
        <source>Test Pattern OFF</source>
        <translation>測試圖 關</translation>
    </message>
    <message>
        <source>Test Pattern %1</source>
        <translation>測試圖 %1</translation>
    </message>
    <message>
        <source>The processor did not report the factory reset done: it may not have completed. Check the processor, then restart it.</source>
        <translation>設備未報告恢復原廠設定已完成：可能沒有完成。請檢查設備，然後重新啟動。</translation>
    </message>
    <message>
        <source>Go On Line</source>
        <translation>上線</translation>
    </message>
    <message>
        <source>Go back on line without sending?
%1 changes made offline are not on the processor. Save them as a project first, or discard them.</source>
        <translation>不發送就回到在線？
離線時做的 %1 處改動不在設備上。請先將其保存為工程，或放棄它們。</translation>
    </message>
    <message>
        <source>%1 is open offline: nothing was sent to the processor.
&quot;Send Data To Destination&quot; shows what it changes and sends it.</source>
        <translation>%1 已離線打開：沒有向設備發送任何內容。
「發送數據到設備」會顯示它的改動並發送。</translation>
    </message>
</context>
<context>
    <name>ProjectDiff</name>
    <message>
        <source>Brightness Level</source>
        <translation>亮度等級</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Sync Lock</source>
        <translation>同步鎖定</translation>
    </message>
    <message>
        <source>Gamma Mode</source>
        <translation>伽馬模式</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽馬</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Crop Hpos</source>
        <translation>裁剪水平位置</translation>
    </message>
    <message>
        <source>Crop Vpos</source>
        <translation>裁剪垂直位置</translation>
    </message>
    <message>
        <source>Crop Width</source>
        <translation>裁剪寬度</translation>
    </message>
    <message>
        <source>Crop Height</source>
        <translation>裁剪高度</translation>
    </message>
    <message>
        <source>Take Time</source>
        <translation>切換時間</translation>
    </message>
    <message>
        <source>On</source>
        <translation>開關</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>拼接源</translation>
    </message>
    <message>
        <source>Tile Number</source>
        <translation>拼接源編號</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>主</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Zoom Hpos</source>
        <translation>縮放水平位置</translation>
    </message>
    <message>
        <source>Zoom Vpos</source>
        <translation>縮放垂直位置</translation>
    </message>
    <message>
        <source>Zoom Width</source>
        <translation>縮放寬度</translation>
    </message>
    <message>
        <source>Zoom Height</source>
        <translation>縮放高度</translation>
    </message>
    <message>
        <source>Zoom H Range</source>
        <translation>縮放水平範圍</translation>
    </message>
    <message>
        <source>Zoom V Range</source>
        <translation>縮放垂直範圍</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>摳像</translation>
    </message>
    <message>
        <source>Chroma Key Mode</source>
        <translation>摳像模式</translation>
    </message>
    <message>
        <source>Chroma Key Min R</source>
        <translation>摳像 R 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max R</source>
        <translation>摳像 R 上限</translation>
    </message>
    <message>
        <source>Chroma Key Min G</source>
        <translation>摳像 G 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max G</source>
        <translation>摳像 G 上限</translation>
    </message>
    <message>
        <source>Chroma Key Min B</source>
        <translation>摳像 B 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max B</source>
        <translation>摳像 B 上限</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Colour Temperature</source>
        <translation>色溫</translation>
    </message>
    <message>
        <source>Colour Temperature R</source>
        <translation>色溫 R</translation>
    </message>
    <message>
        <source>Colour Temperature G</source>
        <translation>色溫 G</translation>
    </message>
    <message>
        <source>Colour Temperature B</source>
        <translation>色溫 B</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Mosaic Hpos</source>
        <translation>拼接水平位置</translation>
    </message>
    <message>
        <source>Mosaic Width</source>
        <translation>拼接寬度</translation>
    </message>
    <message>
        <source>Mosaic Vpos</source>
        <translation>拼接垂直位置</translation>
    </message>
    <message>
        <source>Mosaic Height</source>
        <translation>拼接高度</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>幀率</translation>
    </message>
    <message>
        <source>H Total</source>
        <translation>行總數</translation>
    </message>
    <message>
        <source>V Total</source>
        <translation>場總數</translation>
    </message>
    <message>
        <source>H Sync</source>
        <translation>行同步</translation>
    </message>
    <message>
        <source>V Sync</source>
        <translation>場同步</translation>
    </message>
    <message>
        <source>H Back Porch</source>
        <translation>行後肩</translation>
    </message>
    <message>
        <source>V Back Porch</source>
        <translation>場後肩</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>輸出模式</translation>
    </message>
    <message>
        <source>Colour Space</source>
        <translation>色彩空間</translation>
    </message>
    <message>
        <source>Colour Depth</source>
        <translation>色深</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB 範圍</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>時</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>預案</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>週期</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>圖層 %1</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Switch Group %1 Layer %2</source>
        <translation>切換組 %1 圖層 %2</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切換模式</translation>
    </message>
    <message>
        <source>Backup Layer %1</source>
        <translation>備份圖層 %1</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>輸入 %1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>Input %1 Channel %2</source>
        <translation>輸入 %1 通道 %2</translation>
    </message>
    <message>
        <source>%1 Right</source>
        <translation>%1 右半</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>輸出 %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>任務 %1</translation>
    </message>
    <message>
        <source>Preset %1-%2</source>
        <translation>預案 %1-%2</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>圖層</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>畫面</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>預案</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>No change: the processor already holds this project.</source>
        <translation>無改動：設備已是此工程的設定。</translation>
    </message>
    <message>
        <source>%1: 1 change</source>
        <translation>%1：1 處改動</translation>
    </message>
    <message>
        <source>%1: %2 changes</source>
        <translation>%1：%2 處改動</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 處</translation>
    </message>
</context>
<context>
    <name>ProjectDiffDlg</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>StatusInfoDlg</name>
    <message>
        <source>Status Info</source>
        <translation>狀態資訊</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>電壓狀態</translation>
    </message>
</context>
<context>
    <name>SystemActs</name>
    <message>
        <source>Working Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Sync Lock</source>
        <translation>同步鎖定</translation>
    </message>
</context>
<context>
    <name>SystemTexts</name>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切換</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切換模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切換模式</translation>
    </message>
    <message>
        <source>LOGO  None  </source>
        <translation>LOGO  無  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  已儲存  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  已載入  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>正在儲存 LOGO</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>正在載入 LOGO</translation>
    </message>
    <message>
        <source>Voltage,</source>
        <translation>電壓,</translation>
    </message>
    <message>
        <source>system settings</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>input crops</source>
        <translation>輸入裁剪</translation>
    </message>
    <message>
        <source>outputs</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>layers</source>
        <translation>圖層</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 — %2 went out, %3 did not</source>
        <translation>%1 — 已傳送%2，未傳送%3</translation>
    </message>
    <message>
        <source>Main Board: B%1 A%2 </source>
        <translation>主板: B%1 A%2 </translation>
    </message>
    <message>
        <source>UI Board: B%1 A%2 </source>
        <translation>UI板: B%1 A%2 </translation>
    </message>
    <message>
        <source>Eth Board: V%1</source>
        <translation>網路板: V%1</translation>
    </message>
</context>
<context>
    <name>HistoryDlg</name>
    <message>
        <source>Restore</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>No project has been opened or saved yet.</source>
        <translation>尚未開啟或儲存工程。</translation>
    </message>
    <message>
        <source>Versions of %1 kept before each save:</source>
        <translation>每次儲存前保留的 %1 版本：</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>儲存時間</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>變更</translation>
    </message>
    <message>
        <source>History</source>
        <translation>歷史版本</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>無法讀取：%1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s)</source>
        <translation>
            <numerusform>%n 處改動</numerusform>
        </translation>
    </message>
    <message>
        <source>No versions are kept yet: each save keeps the one it replaces.</source>
        <translation>尚無保留的版本：每次儲存都會保留被取代的版本。</translation>
    </message>
    <message>
        <source>This version cannot be read: %1</source>
        <translation>無法讀取此版本：%1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The state now could not be kept as a version, so nothing was restored.
%1</source>
        <translation>目前狀態無法保留為版本，因此未恢復任何內容。
%1</translation>
    </message>
    <message>
        <source>Restore the version of %1</source>
        <translation>恢復 %1 的版本</translation>
    </message>
    <message>
        <source>Restore the version of %1?
It is restored offline: nothing is sent to the processor until &quot;Send Data To Destination&quot;.</source>
        <translation>恢復 %1 的版本？
它將離線恢復：在「發送數據到設備」之前不會向設備發送任何內容。</translation>
    </message>
    <message>
        <source>Restore the version of %1?</source>
        <translation>恢復 %1 的版本？</translation>
    </message>
</context>
<context>
    <name>RecoveryDlg</name>
    <message>
        <source>Recover</source>
        <translation>恢復變更</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>顯示變更</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>隱藏變更</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>暫不</translation>
    </message>
    <message>
        <source>An earlier session ended without saving these changes:
%1

Recover them? &quot;Not Now&quot; keeps them for the next start, &quot;Discard&quot; removes them.</source>
        <translation>上次執行結束時有未儲存的變更：
%1

是否恢復？選擇「暫不」將保留這些變更到下次啟動，選擇「捨棄」將刪除它們。</translation>
    </message>
    <message>
        <source>no project</source>
        <translation>無工程</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2, %n change(s)</source>
        <translation>
            <numerusform>%1，%2，%n 處改動</numerusform>
        </translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>捨棄</translation>
    </message>
    <message>
        <source>Unsaved changes %1 of %2</source>
        <translation>未儲存的變更 %1/%2</translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message>
        <source>The history folder %1 cannot be made.</source>
        <translation>無法建立歷史資料夾 %1。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>The file %1 cannot be read to keep it: %2</source>
        <translation>無法讀取檔案 %1 以保留它：%2</translation>
    </message>
    <message>
        <source>The version it replaces could not be kept, so nothing was saved. %1</source>
        <translation>無法保留被取代的版本，因此未儲存任何內容。%1</translation>
    </message>
    <message>
        <source>The history folder %1 is a symbolic link; it is not used.</source>
        <translation>歷史資料夾 %1 是符號連結，不予使用。</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>符號連結，未讀取</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a symbolic link</source>
        <translation>無法寫入 %1：它是符號連結</translation>
    </message>
</context>
<context>
    <name>ProjectKeeper</name>
    <message>
        <source>not a recovery file</source>
        <translation>不是恢復檔案</translation>
    </message>
    <message>
        <source>The recovery folder %1 cannot be made.</source>
        <translation>無法建立恢復資料夾 %1。</translation>
    </message>
    <message>
        <source>The recovery file %1 cannot be locked.</source>
        <translation>無法鎖定恢復檔案 %1。</translation>
    </message>
    <message>
        <source>The recovery folder %1 is a symbolic link; it is not used.</source>
        <translation>恢復資料夾 %1 是符號連結，不予使用。</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>符號連結，未讀取</translation>
    </message>
    <message>
        <source>The session that wrote %1 is still running.</source>
        <translation>寫入 %1 的程式仍在執行。</translation>
    </message>
    <message>
        <source>%1 cannot be removed.</source>
        <translation>無法刪除 %1。</translation>
    </message>
</context>
</TS>
