<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>zq::ApiSwitch</name>
    <message>
        <source>Automation API</source>
        <translation>自动化接口</translation>
    </message>
    <message>
        <source>Lets button panels and show control drive the processor (on this PC only)</source>
        <translation>允许按键面板和演出控制系统操控处理器（仅限本机）</translation>
    </message>
    <message>
        <source>Not serving: %1</source>
        <translation>未提供服务：%1</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s)</source>
        <translation>
            <numerusform>%1 · %n 个客户端</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Copy token</source>
        <translation>复制令牌</translation>
    </message>
    <message>
        <source>Copies the token that button panels and scripts need to connect (kept in %1)</source>
        <translation>复制按键面板和脚本连接时需要的令牌（保存在 %1）</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n client(s) · no token: any program or user of this PC may drive the processors</source>
        <translation>
            <numerusform>%1 · %n 个客户端 · 无令牌：本机任何程序或用户都可控制设备</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zq::api::ApiRequests</name>
    <message>
        <source>Freeze</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>图层开关</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>图层位置</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>图层输入</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>淡入淡出时间</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>直切切换</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>调用预设</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>保存预设</translation>
    </message>
    <message>
        <source>Group Take</source>
        <translation>分组切换</translation>
    </message>
    <message>
        <source>Group Load Preset</source>
        <translation>分组调用预设</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>输出窗口</translation>
    </message>
    <message>
        <source>Layer Picture</source>
        <translation>图层画面</translation>
    </message>
    <message>
        <source>Send Data To Destination</source>
        <translation>发送数据到设备</translation>
    </message>
</context>
</TS>
