<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>LogoSettingDlg</name>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO Setting</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Layer 1</source>
        <translation>Layer 1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>Layer 2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>Layer 3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>Layer 4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>Layer Rotation Is On, Can&apos;t Save Logo.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save Logo</source>
        <translation>Save Logo</translation>
    </message>
    <message>
        <source>Load Logo</source>
        <translation>Load Logo</translation>
    </message>
    <message>
        <source>Delete Logo</source>
        <translation>Delete Logo</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Work Offline</source>
        <translation>Work Offline</translation>
    </message>
    <message>
        <source>Go on line and send this project to the processor?</source>
        <translation>Go on line and send this project to the processor?</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>History...</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2
Nothing already saved was changed.</source>
        <translation>The project could not be saved to %1: %2
Nothing already saved was changed.</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>MISC.</translation>
    </message>
    <message>
        <source>Status Info</source>
        <translation>Status Info</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>Schedule &amp; Task</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>Working Mode</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>Sync Lock Setting</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>Free Run</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>Lock To Layer 1</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>Genlock</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>Test Pattern</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>Rebuild Test Pattern</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>Language</translation>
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
        <translation>File Settings</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation>Send Data To Destination</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>Get Destination Data</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>Ethernet Output</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>Switching Work Mode...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>Switch Work Mode Timeout</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>Rebuilding Test Pattern Data...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>Factory Reset?</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>Resetting to factory settings...</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>Inquire Machine Data...</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout</source>
        <translation>Inquire Machine Data Timeout</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>Get Destination Data?</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>Send the data to the destination?</translation>
    </message>
    <message>
        <source>The processor did not answer the read-back. Nothing was sent.</source>
        <translation>The processor did not answer the read-back. Nothing was sent.</translation>
    </message>
    <message>
        <source>Send this project to the processor?</source>
        <translation>Send this project to the processor?</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>The project could not be opened: %1</source>
        <translation>The project could not be opened: %1</translation>
    </message>
    <message>
        <source>Open this project over the processor&apos;s settings?</source>
        <translation>Open this project over the processor&apos;s settings?</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2</source>
        <translation>The project could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>Config Files (*.gz)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Not sent: %1</translation>
    </message>
    <message>
        <source>Test Pattern OFF</source>
        <translation>Test Pattern OFF</translation>
    </message>
    <message>
        <source>Test Pattern %1</source>
        <translation>Test Pattern %1</translation>
    </message>
    <message>
        <source>The processor did not report the factory reset done: it may not have completed. Check the processor, then restart it.</source>
        <translation>The processor did not report the factory reset as done: it may not have completed. Check the processor, then restart it.</translation>
    </message>
    <message>
        <source>Go On Line</source>
        <translation>Go On Line</translation>
    </message>
    <message>
        <source>Go back on line without sending?
%1 changes made offline are not on the processor. Save them as a project first, or discard them.</source>
        <translation>Go back on line without sending?
%1 changes made offline are not on the processor. Save them as a project first, or discard them.</translation>
    </message>
    <message>
        <source>%1 is open offline: nothing was sent to the processor.
&quot;Send Data To Destination&quot; shows what it changes and sends it.</source>
        <translation>%1 is open offline: nothing was sent to the processor.
&quot;Send Data To Destination&quot; shows what it changes and sends it.</translation>
    </message>
</context>
<context>
    <name>ProjectDiff</name>
    <message>
        <source>Brightness Level</source>
        <translation>Brightness Level</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>Working Mode</translation>
    </message>
    <message>
        <source>Sync Lock</source>
        <translation>Sync Lock</translation>
    </message>
    <message>
        <source>Gamma Mode</source>
        <translation>Gamma Mode</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>Crop Hpos</source>
        <translation>Crop Hpos</translation>
    </message>
    <message>
        <source>Crop Vpos</source>
        <translation>Crop Vpos</translation>
    </message>
    <message>
        <source>Crop Width</source>
        <translation>Crop Width</translation>
    </message>
    <message>
        <source>Crop Height</source>
        <translation>Crop Height</translation>
    </message>
    <message>
        <source>Take Time</source>
        <translation>Take Time</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Tile Number</source>
        <translation>Tile Number</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Main</translation>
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
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom Hpos</source>
        <translation>Zoom Hpos</translation>
    </message>
    <message>
        <source>Zoom Vpos</source>
        <translation>Zoom Vpos</translation>
    </message>
    <message>
        <source>Zoom Width</source>
        <translation>Zoom Width</translation>
    </message>
    <message>
        <source>Zoom Height</source>
        <translation>Zoom Height</translation>
    </message>
    <message>
        <source>Zoom H Range</source>
        <translation>Zoom H Range</translation>
    </message>
    <message>
        <source>Zoom V Range</source>
        <translation>Zoom V Range</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma Key</translation>
    </message>
    <message>
        <source>Chroma Key Mode</source>
        <translation>Chroma Key Mode</translation>
    </message>
    <message>
        <source>Chroma Key Min R</source>
        <translation>Chroma Key Min R</translation>
    </message>
    <message>
        <source>Chroma Key Max R</source>
        <translation>Chroma Key Max R</translation>
    </message>
    <message>
        <source>Chroma Key Min G</source>
        <translation>Chroma Key Min G</translation>
    </message>
    <message>
        <source>Chroma Key Max G</source>
        <translation>Chroma Key Max G</translation>
    </message>
    <message>
        <source>Chroma Key Min B</source>
        <translation>Chroma Key Min B</translation>
    </message>
    <message>
        <source>Chroma Key Max B</source>
        <translation>Chroma Key Max B</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Colour Temperature</source>
        <translation>Colour Temperature</translation>
    </message>
    <message>
        <source>Colour Temperature R</source>
        <translation>Colour Temperature R</translation>
    </message>
    <message>
        <source>Colour Temperature G</source>
        <translation>Colour Temperature G</translation>
    </message>
    <message>
        <source>Colour Temperature B</source>
        <translation>Colour Temperature B</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Mosaic Hpos</source>
        <translation>Mosaic Hpos</translation>
    </message>
    <message>
        <source>Mosaic Width</source>
        <translation>Mosaic Width</translation>
    </message>
    <message>
        <source>Mosaic Vpos</source>
        <translation>Mosaic Vpos</translation>
    </message>
    <message>
        <source>Mosaic Height</source>
        <translation>Mosaic Height</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>Frame Rate</translation>
    </message>
    <message>
        <source>H Total</source>
        <translation>H Total</translation>
    </message>
    <message>
        <source>V Total</source>
        <translation>V Total</translation>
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
        <source>H Back Porch</source>
        <translation>H Back Porch</translation>
    </message>
    <message>
        <source>V Back Porch</source>
        <translation>V Back Porch</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>Output Mode</translation>
    </message>
    <message>
        <source>Colour Space</source>
        <translation>Colour Space</translation>
    </message>
    <message>
        <source>Colour Depth</source>
        <translation>Colour Depth</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB Range</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>Switch Group %1 Layer %2</source>
        <translation>Switch Group %1 Layer %2</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>Switcher Mode</translation>
    </message>
    <message>
        <source>Backup Layer %1</source>
        <translation>Backup Layer %1</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
    <message>
        <source>Input %1 Channel %2</source>
        <translation>Input %1 Channel %2</translation>
    </message>
    <message>
        <source>%1 Right</source>
        <translation>%1 Right</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>Task %1</translation>
    </message>
    <message>
        <source>Preset %1-%2</source>
        <translation>Preset %1-%2</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>No change: the processor already holds this project.</source>
        <translation>No change: the processor already holds this project.</translation>
    </message>
    <message>
        <source>%1: 1 change</source>
        <translation>%1: 1 change</translation>
    </message>
    <message>
        <source>%1: %2 changes</source>
        <translation>%1: %2 changes</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>ProjectDiffDlg</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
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
    <name>StatusInfoDlg</name>
    <message>
        <source>Status Info</source>
        <translation>Status Info</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>Electrical State</translation>
    </message>
</context>
<context>
    <name>SystemActs</name>
    <message>
        <source>Working Mode</source>
        <translation>Working Mode</translation>
    </message>
    <message>
        <source>Sync Lock</source>
        <translation>Sync Lock</translation>
    </message>
</context>
<context>
    <name>SystemTexts</name>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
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
        <source>LOGO  None  </source>
        <translation>LOGO  None  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  Saved  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  Loaded  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>Saving Logo</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>Loading Logo</translation>
    </message>
    <message>
        <source>Voltage,</source>
        <translation>Voltage,</translation>
    </message>
    <message>
        <source>system settings</source>
        <translation>system settings</translation>
    </message>
    <message>
        <source>input crops</source>
        <translation>input crops</translation>
    </message>
    <message>
        <source>outputs</source>
        <translation>outputs</translation>
    </message>
    <message>
        <source>layers</source>
        <translation>layers</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>tasks</translation>
    </message>
    <message>
        <source>project</source>
        <translation>project</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 — %2 went out, %3 did not</source>
        <translation>%1 — %2 went out, %3 did not</translation>
    </message>
    <message>
        <source>Main Board: B%1 A%2 </source>
        <translation>Main Board: B%1 A%2 </translation>
    </message>
    <message>
        <source>UI Board: B%1 A%2 </source>
        <translation>UI Board: B%1 A%2 </translation>
    </message>
    <message>
        <source>Eth Board: V%1</source>
        <translation>Eth Board: V%1</translation>
    </message>
</context>
<context>
    <name>HistoryDlg</name>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>No project has been opened or saved yet.</source>
        <translation>No project has been opened or saved yet.</translation>
    </message>
    <message>
        <source>Versions of %1 kept before each save:</source>
        <translation>Versions of %1 kept before each save:</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>unreadable: %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s)</source>
        <translation>
            <numerusform>%n change</numerusform>
            <numerusform>%n changes</numerusform>
        </translation>
    </message>
    <message>
        <source>No versions are kept yet: each save keeps the one it replaces.</source>
        <translation>No versions are kept yet: each save keeps the one it replaces.</translation>
    </message>
    <message>
        <source>This version cannot be read: %1</source>
        <translation>This version cannot be read: %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The state now could not be kept as a version, so nothing was restored.
%1</source>
        <translation>The state now could not be kept as a version, so nothing was restored.
%1</translation>
    </message>
    <message>
        <source>Restore the version of %1</source>
        <translation>Restore the version of %1</translation>
    </message>
    <message>
        <source>Restore the version of %1?
It is restored offline: nothing is sent to the processor until &quot;Send Data To Destination&quot;.</source>
        <translation>Restore the version of %1?
It is restored offline: nothing is sent to the processor until &quot;Send Data To Destination&quot;.</translation>
    </message>
    <message>
        <source>Restore the version of %1?</source>
        <translation>Restore the version of %1?</translation>
    </message>
</context>
<context>
    <name>RecoveryDlg</name>
    <message>
        <source>Recover</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Show Changes</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>Hide Changes</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>An earlier session ended without saving these changes:
%1

Recover them? &quot;Not Now&quot; keeps them for the next start, &quot;Discard&quot; removes them.</source>
        <translation>An earlier session ended without saving these changes:
%1

Recover them? &quot;Not Now&quot; keeps them for the next start, &quot;Discard&quot; removes them.</translation>
    </message>
    <message>
        <source>no project</source>
        <translation>no project</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2, %n change(s)</source>
        <translation>
            <numerusform>%1, %2, %n change</numerusform>
            <numerusform>%1, %2, %n changes</numerusform>
        </translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Unsaved changes %1 of %2</source>
        <translation>Unsaved changes %1 of %2</translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message>
        <source>The history folder %1 cannot be made.</source>
        <translation>The history folder %1 cannot be made.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be read to keep it: %2</source>
        <translation>The file %1 cannot be read to keep it: %2</translation>
    </message>
    <message>
        <source>The version it replaces could not be kept, so nothing was saved. %1</source>
        <translation>The version it replaces could not be kept, so nothing was saved. %1</translation>
    </message>
    <message>
        <source>The history folder %1 is a symbolic link; it is not used.</source>
        <translation>The history folder %1 is a symbolic link; it is not used.</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>a symbolic link, not read</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a symbolic link</source>
        <translation>Cannot write %1: it is a symbolic link</translation>
    </message>
</context>
<context>
    <name>ProjectKeeper</name>
    <message>
        <source>not a recovery file</source>
        <translation>not a recovery file</translation>
    </message>
    <message>
        <source>The recovery folder %1 cannot be made.</source>
        <translation>The recovery folder %1 cannot be made.</translation>
    </message>
    <message>
        <source>The recovery file %1 cannot be locked.</source>
        <translation>The recovery file %1 cannot be locked.</translation>
    </message>
    <message>
        <source>The recovery folder %1 is a symbolic link; it is not used.</source>
        <translation>The recovery folder %1 is a symbolic link; it is not used.</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>a symbolic link, not read</translation>
    </message>
    <message>
        <source>The session that wrote %1 is still running.</source>
        <translation>The session that wrote %1 is still running.</translation>
    </message>
    <message>
        <source>%1 cannot be removed.</source>
        <translation>%1 cannot be removed.</translation>
    </message>
</context>
</TS>
