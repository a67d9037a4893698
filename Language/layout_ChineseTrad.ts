<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>LayoutCaption</name>
    <message>
        <source>Layer %1: </source>
        <translation>圖層 %1: </translation>
    </message>
    <message>
        <source>Input</source>
        <translation>輸入</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>拼接</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
    </message>
</context>
<context>
    <name>ORQ_OpSetDlg</name>
    <message>
        <source>MAIN Layer</source>
        <translation>主圖層</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
</context>
<context>
    <name>OpParamSet</name>
    <message>
        <source>Mosaic</source>
        <translation>拼接位置</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>輸出視窗</translation>
    </message>
    <message>
        <source>Work Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI 設定</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>輸出:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>水平排佈</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>垂直排佈</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>田字排佈</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>邊緣融合</translation>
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
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切換模式</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切換模式</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切換</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>輸出視窗超出輸出解析度。</translation>
    </message>
    <message>
        <source>Move Output</source>
        <translation>移動輸出</translation>
    </message>
    <message>
        <source>Output On/Off</source>
        <translation>輸出開關</translation>
    </message>
    <message>
        <source>Output Position</source>
        <translation>輸出位置</translation>
    </message>
    <message>
        <source>Reset Output</source>
        <translation>復位輸出</translation>
    </message>
    <message>
        <source>Arrange Outputs</source>
        <translation>排佈輸出</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>輸出模式</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>切換輸出模式逾時</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>正在切換輸出模式</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切換工作模式逾時</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切換工作模式...</translation>
    </message>
    <message>
        <source>HDMI Settings</source>
        <translation>HDMI 設定</translation>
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
        <source>Hact</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>色彩空間</translation>
    </message>
    <message>
        <source>Color Depth</source>
        <translation>色深</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB 範圍</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>訊號類型</translation>
    </message>
    <message>
        <source>Output Port</source>
        <translation>輸出介面</translation>
    </message>
    <message>
        <source>RGB444</source>
        <translation>RGB444</translation>
    </message>
    <message>
        <source>YUV444</source>
        <translation>YUV444</translation>
    </message>
    <message>
        <source>8 BIT</source>
        <translation>8 位元</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 位元</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全範圍</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>開</translation>
    </message>
    <message>
        <source>the working mode has changed since</source>
        <translation>工作模式已改變</translation>
    </message>
    <message>
        <source>the output mode has changed since</source>
        <translation>輸出模式已改變</translation>
    </message>
    <message>
        <source>the output window no longer fits the output resolution</source>
        <translation>輸出窗口已超出輸出解析度</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>自訂解析度</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Custom Resolution</source>
        <translation>自訂解析度</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>自訂解析度</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>幀率</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>行總數</translation>
    </message>
    <message>
        <source>V tot</source>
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
        <source>Hbp</source>
        <translation>行後肩</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>場後肩</translation>
    </message>
</context>
</TS>
