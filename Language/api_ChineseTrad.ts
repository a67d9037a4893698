<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>zq::ApiSwitch</name>
    <message>
        <source>Automation API</source>
        <translation>自動化介面</translation>
    </message>
    <message>
        <source>Lets button panels and show control drive the processor (on this PC only)</source>
        <translation>允許按鍵面板和演出控制系統操控處理器（僅限本機）</translation>
    </message>
    <message>
        <source>Not serving: %1</source>
        <translation>未提供服務：%1</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s)</source>
        <translation>
            <numerusform>%1 · %n 個用戶端</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Copy token</source>
        <translation>複製令牌</translation>
    </message>
    <message>
        <source>Copies the token that button panels and scripts need to connect (kept in %1)</source>
        <translation>複製按鍵面板和腳本連接時需要的令牌（保存在 %1）</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s) · no token: any program or user of this PC may drive the processors</source>
        <translation>
            <numerusform>%1 · %n 個用戶端 · 無令牌：本機任何程式或使用者都可控制設備</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zq::api::ApiRequests</name>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>測試圖</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>圖層開關</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>圖層位置</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>圖層輸入</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>淡入淡出時間</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>直切切換</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>調用預設</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>儲存預設</translation>
    </message>
    <message>
        <source>Group Take</source>
        <translation>分組切換</translation>
    </message>
    <message>
        <source>Group Load Preset</source>
        <translation>分組調用預設</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>輸出視窗</translation>
    </message>
    <message>
        <source>Layer Picture</source>
        <translation>圖層畫面</translation>
    </message>
    <message>
        <source>Send Data To Destination</source>
        <translation>傳送資料到設備</translation>
    </message>
</context>
</TS>
