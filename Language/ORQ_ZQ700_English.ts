<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>DestinationDlg</name>
    <message>
        <source>Search Destinations</source>
        <translation>Search Destinations</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>All Destinations</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>MACHINE PAGE %1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>Searching for machines...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The subnet %1 has no free address left for %2 of the devices found.</source>
        <translation>The subnet %1 has no free address left for %2 of the devices found.</translation>
    </message>
    <message>
        <source>%1 is on line at %2; an announcement moves it to %3. Apply it?</source>
        <translation>%1 is on line at %2; an announcement moves it to %3. Apply it?</translation>
    </message>
    <message>
        <source>An announcement puts %1 at %2, where another processor is on line. Apply it?</source>
        <translation>An announcement puts %1 at %2, where another processor is on line. Apply it?</translation>
    </message>
</context>
<context>
    <name>MachinePageDlg</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Inquire The Machine Data?</source>
        <translation>Read back the machine data?</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>Reading back the machine data timed out.</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>Reading back the machine data...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Offline: %1, changes not sent: %2</source>
        <translation>Offline: %1, changes not sent: %2</translation>
    </message>
    <message>
        <source>untitled project</source>
        <translation>untitled project</translation>
    </message>
    <message>
        <source>Kept offline: %1</source>
        <translation>Kept offline: %1</translation>
    </message>
    <message>
        <source>The changes could not be recovered: %1</source>
        <translation>The changes could not be recovered: %1</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2
The changes are kept and offered at the next start.</source>
        <translation>The configuration could not be saved to %1.
%2
The changes are kept and offered at the next start.</translation>
    </message>
    <message>
        <source>图像设置</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Misc</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>PICTURE</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>LAYERS</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>SAVE/LOAD</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>COMM.</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>MISC.</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>Show Output</translation>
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
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP Switcher Mode</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>Switcher Mode</translation>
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
        <translation>Tips</translation>
    </message>
    <message>
        <source>Exit System?</source>
        <translation>Exit the system?</translation>
    </message>
    <message>
        <source>The video board is being upgraded. Exit System and break the upgrade off?</source>
        <translation>The video board is being upgraded. Exit the system and break the upgrade off?</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1.
%2</source>
        <translation>The configuration could not be saved to %1.
%2</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Not sent: %1</translation>
    </message>
    <message>
        <source>The project %1 could not be loaded and will not be written over.
%2</source>
        <translation>The project %1 could not be loaded and will not be written over.
%2</translation>
    </message>
    <message>
        <source>A change did not reach %1: reading it back to compare</source>
        <translation>A change did not reach %1: reading it back to compare</translation>
    </message>
    <message>
        <source>Changed on the processor: %1</source>
        <translation>Changed on the processor: %1</translation>
    </message>
    <message>
        <source>A change did not reach the processor %1. The screen now shows what it has:</source>
        <translation>A change did not reach the processor %1. The screen now shows what it has:</translation>
    </message>
    <message>
        <source>Changed on the processor %1 (another PC, its front panel or a lost frame). The screen now shows what it has:</source>
        <translation>Changed on the processor %1 (another PC, its front panel or a lost frame). The screen now shows what it has:</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
</context>
<context>
    <name>ProgressWithTimeout</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>zq::HealthBar</name>
    <message>
        <source>No processor</source>
        <translation>No processor</translation>
    </message>
    <message>
        <source>%1 on line</source>
        <translation>%1 on line</translation>
    </message>
    <message>
        <source>%1 off line</source>
        <translation>%1 off line</translation>
    </message>
    <message>
        <source>round trip %1 ms</source>
        <translation>round trip %1 ms</translation>
    </message>
    <message>
        <source>no round trip yet</source>
        <translation>no round trip yet</translation>
    </message>
    <message>
        <source>%1 resends, %2 time-outs in the last minute</source>
        <translation>%1 resends, %2 time-outs in the last minute</translation>
    </message>
    <message>
        <source>reading back…</source>
        <translation>reading back…</translation>
    </message>
    <message>
        <source>read back in %1 s</source>
        <translation>read back in %1 s</translation>
    </message>
</context>
</TS>
