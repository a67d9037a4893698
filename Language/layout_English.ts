<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>LayoutCaption</name>
    <message>
        <source>Layer %1: </source>
        <translation>Layer %1: </translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>ORQ_OpSetDlg</name>
    <message>
        <source>MAIN Layer</source>
        <translation>MAIN Layer</translation>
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
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>Output Window</translation>
    </message>
    <message>
        <source>Work Mode</source>
        <translation>Work Mode</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI Settings</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Output:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>2 x 2 Grid</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Output Resolution</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>Edge Blending</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP Switcher Mode</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>Switcher Mode</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>The output window exceeds the output resolution.</translation>
    </message>
    <message>
        <source>Move Output</source>
        <translation>Move Output</translation>
    </message>
    <message>
        <source>Output On/Off</source>
        <translation>Output On/Off</translation>
    </message>
    <message>
        <source>Output Position</source>
        <translation>Output Position</translation>
    </message>
    <message>
        <source>Reset Output</source>
        <translation>Reset Output</translation>
    </message>
    <message>
        <source>Arrange Outputs</source>
        <translation>Arrange Outputs</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>Output Mode</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>Switching the output mode timed out</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>Switching Output Mode</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>Switching the work mode timed out</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>Switching Work Mode...</translation>
    </message>
    <message>
        <source>HDMI Settings</source>
        <translation>HDMI Settings</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>Hpos</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>Vpos</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>Color Depth</source>
        <translation>Color Depth</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB Range</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>Signal Type</translation>
    </message>
    <message>
        <source>Output Port</source>
        <translation>Output Port</translation>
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
        <translation>8 BIT</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 BIT</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>Limited</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>the working mode has changed since</source>
        <translation>the working mode has changed since</translation>
    </message>
    <message>
        <source>the output mode has changed since</source>
        <translation>the output mode has changed since</translation>
    </message>
    <message>
        <source>the output window no longer fits the output resolution</source>
        <translation>the output window no longer fits the output resolution</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>Output Resolution</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>Custom Resolution</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Custom Resolution</source>
        <translation>Custom Resolution</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>Custom Reso.</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>H tot</translation>
    </message>
    <message>
        <source>V tot</source>
        <translation>V tot</translation>
    </message>
    <message>
        <source>H Sync</source>
        <translation>H Sync</translation>
    </message>
    <message>
        <source>V Sync</source>
        <translation>V Sync</translation>
    </message>
    <message>
        <source>Hbp</source>
        <translation>Hbp</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>Vbp</translation>
    </message>
</context>
</TS>
