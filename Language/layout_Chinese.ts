<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>LayoutCaption</name>
    <message>
        <source>Layer %1: </source>
        <translation>图层 %1: </translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>拼接</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>ORQ_OpSetDlg</name>
    <message>
        <source>MAIN Layer</source>
        <translation>主图层</translation>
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
        <translation>输出窗口</translation>
    </message>
    <message>
        <source>Work Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI 设置</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>输出:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>水平排布</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>垂直排布</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>田字排布</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>边缘融合</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切换模式</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切换模式</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切换</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>输出窗口超出输出分辨率。</translation>
    </message>
    <message>
        <source>Move Output</source>
        <translation>移动输出</translation>
    </message>
    <message>
        <source>Output On/Off</source>
        <translation>输出开关</translation>
    </message>
    <message>
        <source>Output Position</source>
        <translation>输出位置</translation>
    </message>
    <message>
        <source>Reset Output</source>
        <translation>复位输出</translation>
    </message>
    <message>
        <source>Arrange Outputs</source>
        <translation>排布输出</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>输出模式</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>切换输出模式超时</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>正在切换输出模式</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切换工作模式超时</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切换工作模式...</translation>
    </message>
    <message>
        <source>HDMI Settings</source>
        <translation>HDMI 设置</translation>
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
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Color Depth</source>
        <translation>色深</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB 范围</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <source>Output Port</source>
        <translation>输出接口</translation>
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
        <translation>8 位</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 位</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全范围</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>the working mode has changed since</source>
        <translation>工作模式已改变</translation>
    </message>
    <message>
        <source>the output mode has changed since</source>
        <translation>输出模式已改变</translation>
    </message>
    <message>
        <source>the output window no longer fits the output resolution</source>
        <translation>输出窗口已超出输出分辨率</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>自定义分辨率</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Custom Resolution</source>
        <translation>自定义分辨率</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>自定义分辨率</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>行总数</translation>
    </message>
    <message>
        <source>V tot</source>
        <translation>场总数</translation>
    </message>
    <message>
        <source>H Sync</source>
        <translation>行同步</translation>
    </message>
    <message>
        <source>V Sync</source>
        <translation>场同步</translation>
    </message>
    <message>
        <source>Hbp</source>
        <translation>行后肩</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>场后肩</translation>
    </message>
</context>
</TS>
