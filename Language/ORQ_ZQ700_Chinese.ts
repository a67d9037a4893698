<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
</context>
<context>
    <name>DestinationDlg</name>
    <message>
        <source>Search Destinations</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>全部设备</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>设备页-%1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>正在搜索设备...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The subnet %1 has no free address left for %2 of the devices found.</source>
        <translation>子网 %1 已没有空闲地址，找到的设备中有 %2 台未分配地址。</translation>
    </message>
    <message>
        <source>%1 is on line at %2; an announcement moves it to %3. Apply it?</source>
        <translation>%1 在线于 %2；一条通告要把它移到 %3。是否应用？</translation>
    </message>
    <message>
        <source>An announcement puts %1 at %2, where another processor is on line. Apply it?</source>
        <translation>一条通告把 %1 放到 %2，而那里已有另一台设备在线。是否应用？</translation>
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
        <translation>是否读取设备数据？</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>读取设备数据超时。</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在读取设备数据...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Offline: %1, changes not sent: %2</source>
        <translation>离线：%1，未发送的更改：%2</translation>
    </message>
    <message>
        <source>untitled project</source>
        <translation>未命名工程</translation>
    </message>
    <message>
        <source>Kept offline: %1</source>
        <translation>已离线保留：%1</translation>
    </message>
    <message>
        <source>The changes could not be recovered: %1</source>
        <translation>无法恢复更改：%1</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2
The changes are kept and offered at the next start.</source>
        <translation>配置无法保存到 %1。
%2
更改已保留，将在下次启动时提供恢复。</translation>
    </message>
    <message>
        <source>图像设置</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>输出设置</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>输入设置</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出设置</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>输入设置</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>图层模式</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>保存/调用</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>输出预览</translation>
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
        <source>HDMI Switcher</source>
        <translation>HDMI切换模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP切换模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切换模式</translation>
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
        <translation>确定退出系统？</translation>
    </message>
    <message>
        <source>The video board is being upgraded. Exit System and break the upgrade off?</source>
        <translation>视频板正在升级。退出系统并中断升级吗？</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2</source>
        <translation>配置无法保存到 %1。
%2</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>The project %1 could not be loaded and will not be written over.
%2</source>
        <translation>工程 %1 无法加载，退出时不会覆盖它。
%2</translation>
    </message>
    <message>
        <source>A change did not reach %1: reading it back to compare</source>
        <translation>有改动未送达 %1：正在回读以比较</translation>
    </message>
    <message>
        <source>Changed on the processor: %1</source>
        <translation>设备上已更改：%1</translation>
    </message>
    <message>
        <source>A change did not reach the processor %1. The screen now shows what it has:</source>
        <translation>有改动未送达设备 %1。屏幕现在显示设备上的实际设置：</translation>
    </message>
    <message>
        <source>Changed on the processor %1 (another PC, its front panel or a lost frame). The screen now shows what it has:</source>
        <translation>设备 %1 上的设置已被更改（其他电脑、前面板或丢失的帧）。屏幕现在显示设备上的实际设置：</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切换</translation>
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
        <translation>无处理器</translation>
    </message>
    <message>
        <source>%1 on line</source>
        <translation>%1 在线</translation>
    </message>
    <message>
        <source>%1 off line</source>
        <translation>%1 离线</translation>
    </message>
    <message>
        <source>round trip %1 ms</source>
        <translation>往返 %1 毫秒</translation>
    </message>
    <message>
        <source>no round trip yet</source>
        <translation>尚无往返时间</translation>
    </message>
    <message>
        <source>%1 resends, %2 time-outs in the last minute</source>
        <translation>最近一分钟重发 %1 次，超时 %2 次</translation>
    </message>
    <message>
        <source>reading back…</source>
        <translation>正在回读…</translation>
    </message>
    <message>
        <source>read back in %1 s</source>
        <translation>回读用时 %1 秒</translation>
    </message>
</context>
</TS>
