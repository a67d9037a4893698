<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放棄</translation>
    </message>
</context>
<context>
    <name>DestinationDlg</name>
    <message>
        <source>Search Destinations</source>
        <translation>搜尋裝置</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>全部裝置</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>裝置頁-%1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>正在搜尋裝置...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The subnet %1 has no free address left for %2 of the devices found.</source>
        <translation>子網 %1 已沒有空閒位址，找到的裝置中有 %2 台未分配位址。</translation>
    </message>
    <message>
        <source>%1 is on line at %2; an announcement moves it to %3. Apply it?</source>
        <translation>%1 在線於 %2；一條通告要把它移到 %3。是否套用？</translation>
    </message>
    <message>
        <source>An announcement puts %1 at %2, where another processor is on line. Apply it?</source>
        <translation>一條通告把 %1 放到 %2，而那裡已有另一台設備在線。是否套用？</translation>
    </message>
</context>
<context>
    <name>MachinePageDlg</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Inquire The Machine Data?</source>
        <translation>是否讀取裝置資料？</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>讀取裝置資料逾時。</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在讀取裝置資料...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Offline: %1, changes not sent: %2</source>
        <translation>離線：%1，未傳送的變更：%2</translation>
    </message>
    <message>
        <source>untitled project</source>
        <translation>未命名工程</translation>
    </message>
    <message>
        <source>Kept offline: %1</source>
        <translation>已離線保留：%1</translation>
    </message>
    <message>
        <source>The changes could not be recovered: %1</source>
        <translation>無法恢復變更：%1</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2
The changes are kept and offered at the next start.</source>
        <translation>配置無法儲存到 %1。
%2
變更已保留，將在下次啟動時提供恢復。</translation>
    </message>
    <message>
        <source>图像设置</source>
        <translation>影像設定</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>輸出設定</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>輸入設定</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>通訊設定</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>影像設定</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>輸出設定</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>輸入設定</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>圖層模式</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>儲存/調用</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>通訊設定</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>輸出預覽</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI切換模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP切換模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切換模式</translation>
    </message>
    <message>
        <source>: HDMI</source>
        <translation>: HDMI</translation>
    </message>
    <message>
        <source>: DP</source>
        <translation>: DP</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Exit System?</source>
        <translation>確定退出系統？</translation>
    </message>
    <message>
        <source>The video board is being upgraded. Exit System and break the upgrade off?</source>
        <translation>視訊板正在升級。退出系統並中斷升級嗎？</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2</source>
        <translation>設定無法儲存至 %1。
%2</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未傳送：%1</translation>
    </message>
    <message>
        <source>The project %1 could not be loaded and will not be written over.
%2</source>
        <translation>專案 %1 無法載入，結束時不會覆寫它。
%2</translation>
    </message>
    <message>
        <source>A change did not reach %1: reading it back to compare</source>
        <translation>有改動未送達 %1：正在回讀以比較</translation>
    </message>
    <message>
        <source>Changed on the processor: %1</source>
        <translation>設備上已更改：%1</translation>
    </message>
    <message>
        <source>A change did not reach the processor %1. The screen now shows what it has:</source>
        <translation>有改動未送達設備 %1。螢幕現在顯示設備上的實際設置：</translation>
    </message>
    <message>
        <source>Changed on the processor %1 (another PC, its front panel or a lost frame). The screen now shows what it has:</source>
        <translation>設備 %1 上的設置已被更改（其他電腦、前面板或遺失的幀）。螢幕現在顯示設備上的實際設置：</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切換</translation>
    </message>
</context>
<context>
    <name>ProgressWithTimeout</name>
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
    <name>zq::HealthBar</name>
    <message>
        <source>No processor</source>
        <translation>無處理器</translation>
    </message>
    <message>
        <source>%1 on line</source>
        <translation>%1 連線中</translation>
    </message>
    <message>
        <source>%1 off line</source>
        <translation>%1 離線</translation>
    </message>
    <message>
        <source>round trip %1 ms</source>
        <translation>往返 %1 毫秒</translation>
    </message>
    <message>
        <source>no round trip yet</source>
        <translation>尚無往返時間</translation>
    </message>
    <message>
        <source>%1 resends, %2 time-outs in the last minute</source>
        <translation>最近一分鐘重送 %1 次，逾時 %2 次</translation>
    </message>
    <message>
        <source>reading back…</source>
        <translation>正在回讀…</translation>
    </message>
    <message>
        <source>read back in %1 s</source>
        <translation>回讀用時 %1 秒</translation>
    </message>
</context>
</TS>
