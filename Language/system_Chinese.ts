<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>LogoSettingDlg</name>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO 设置</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>主输出</translation>
    </message>
    <message>
        <source>Layer 1</source>
        <translation>图层 1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>图层 2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>图层 3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>图层 4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>图层旋转已开启，无法保存 LOGO。</translation>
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
        <translation>加载LOGO</translation>
    </message>
    <message>
        <source>Delete Logo</source>
        <translation>删除LOGO</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Work Offline</source>
        <translation>离线工作</translation>
    </message>
    <message>
        <source>Go on line and send this project to the processor?</source>
        <translation>上线并将此工程发送到设备？</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>历史版本...</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2
Nothing already saved was changed.</source>
        <translation>无法保存工程到 %1：%2
已保存的内容未被更改。</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Status Info</source>
        <translation>状态信息</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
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
        <translation>HDMI 切换</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>同步锁定设置</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>自由运行</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>锁定图层 1</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>外同步</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>重建测试图</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>语言</translation>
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
        <translation>文件设置</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation>发送数据到设备</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>读取设备数据</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>网络输出</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切换工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切换工作模式超时</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>正在重建测试图数据...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>恢复出厂设置？</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>正在恢复出厂设置...</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在读取设备数据...</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout</source>
        <translation>读取设备数据超时</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>读取设备数据？</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>发送数据到设备？</translation>
    </message>
    <message>
        <source>The processor did not answer the read-back. Nothing was sent.</source>
        <translation>设备没有回应读取，未发送任何数据。</translation>
    </message>
    <message>
        <source>Send this project to the processor?</source>
        <translation>将此工程发送到设备？</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>The project could not be opened: %1</source>
        <translation>无法打开工程：%1</translation>
    </message>
    <message>
        <source>Open this project over the processor&apos;s settings?</source>
        <translation>用此工程替换设备的设置？</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>The project could not be saved to %1: %2</source>
        <translation>无法保存工程到 %1：%2</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>升级文件 (*.gz)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>未发送：%1</translation>
    </message>
    <message>
        <source>Test Pattern OFF</source>
        <translation>测试图 关</translation>
    </message>
    <message>
        <source>Test Pattern %1</source>
        <translation>测试图 %1</translation>
    </message>
    <message>
        <source>The processor did not report the factory reset done: it may not have completed. Check the processor, then restart it.</source>
        <translation>设备未报告恢复出厂设置已完成：可能没有完成。请检查设备，然后重启。</translation>
    </message>
    <message>
        <source>Go On Line</source>
        <translation>上线</translation>
    </message>
    <message>
        <source>Go back on line without sending?
%1 changes made offline are not on the processor. Save them as a project first, or discard them.</source>
        <translation>不发送就回到在线？
离线时做的 %1 处改动不在设备上。请先将其保存为工程，或放弃它们。</translation>
    </message>
    <message>
        <source>%1 is open offline: nothing was sent to the processor.
&quot;Send Data To Destination&quot; shows what it changes and sends it.</source>
        <translation>%1 已离线打开：没有向设备发送任何内容。
“发送数据到设备”会显示它的改动并发送。</translation>
    </message>
</context>
<context>
    <name>ProjectDiff</name>
    <message>
        <source>Brightness Level</source>
        <translation>亮度等级</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Sync Lock</source>
        <translation>同步锁定</translation>
    </message>
    <message>
        <source>Gamma Mode</source>
        <translation>伽马模式</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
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
        <translation>裁剪宽度</translation>
    </message>
    <message>
        <source>Crop Height</source>
        <translation>裁剪高度</translation>
    </message>
    <message>
        <source>Take Time</source>
        <translation>切换时间</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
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
        <translation>拼接源编号</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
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
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Zoom Hpos</source>
        <translation>缩放水平位置</translation>
    </message>
    <message>
        <source>Zoom Vpos</source>
        <translation>缩放垂直位置</translation>
    </message>
    <message>
        <source>Zoom Width</source>
        <translation>缩放宽度</translation>
    </message>
    <message>
        <source>Zoom Height</source>
        <translation>缩放高度</translation>
    </message>
    <message>
        <source>Zoom H Range</source>
        <translation>缩放水平范围</translation>
    </message>
    <message>
        <source>Zoom V Range</source>
        <translation>缩放垂直范围</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>抠像</translation>
    </message>
    <message>
        <source>Chroma Key Mode</source>
        <translation>抠像模式</translation>
    </message>
    <message>
        <source>Chroma Key Min R</source>
        <translation>抠像 R 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max R</source>
        <translation>抠像 R 上限</translation>
    </message>
    <message>
        <source>Chroma Key Min G</source>
        <translation>抠像 G 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max G</source>
        <translation>抠像 G 上限</translation>
    </message>
    <message>
        <source>Chroma Key Min B</source>
        <translation>抠像 B 下限</translation>
    </message>
    <message>
        <source>Chroma Key Max B</source>
        <translation>抠像 B 上限</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Colour Temperature</source>
        <translation>色温</translation>
    </message>
    <message>
        <source>Colour Temperature R</source>
        <translation>色温 R</translation>
    </message>
    <message>
        <source>Colour Temperature G</source>
        <translation>色温 G</translation>
    </message>
    <message>
        <source>Colour Temperature B</source>
        <translation>色温 B</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Mosaic Hpos</source>
        <translation>拼接水平位置</translation>
    </message>
    <message>
        <source>Mosaic Width</source>
        <translation>拼接宽度</translation>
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
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>H Total</source>
        <translation>行总数</translation>
    </message>
    <message>
        <source>V Total</source>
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
        <source>H Back Porch</source>
        <translation>行后肩</translation>
    </message>
    <message>
        <source>V Back Porch</source>
        <translation>场后肩</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>输出模式</translation>
    </message>
    <message>
        <source>Colour Space</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>Colour Depth</source>
        <translation>色深</translation>
    </message>
    <message>
        <source>RGB Range</source>
        <translation>RGB 范围</translation>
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
        <translation>时</translation>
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
        <translation>选项</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预案</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>图层 %1</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Switch Group %1 Layer %2</source>
        <translation>切换组 %1 图层 %2</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切换模式</translation>
    </message>
    <message>
        <source>Backup Layer %1</source>
        <translation>备份图层 %1</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>输入 %1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>Input %1 Channel %2</source>
        <translation>输入 %1 通道 %2</translation>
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
        <translation>输出</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>输出 %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>任务 %1</translation>
    </message>
    <message>
        <source>Preset %1-%2</source>
        <translation>预案 %1-%2</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>图层</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>画面</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>预案</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>No change: the processor already holds this project.</source>
        <translation>无改动：设备已是此工程的设置。</translation>
    </message>
    <message>
        <source>%1: 1 change</source>
        <translation>%1：1 处改动</translation>
    </message>
    <message>
        <source>%1: %2 changes</source>
        <translation>%1：%2 处改动</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 处</translation>
    </message>
</context>
<context>
    <name>ProjectDiffDlg</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>状态信息</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>电压状态</translation>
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
        <translation>同步锁定</translation>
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
        <translation>HDMI 切换</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切换模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切换模式</translation>
    </message>
    <message>
        <source>LOGO  None  </source>
        <translation>LOGO  无  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  已保存  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  已加载  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>正在保存 LOGO</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>正在加载 LOGO</translation>
    </message>
    <message>
        <source>Voltage,</source>
        <translation>电压,</translation>
    </message>
    <message>
        <source>system settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>input crops</source>
        <translation>输入裁剪</translation>
    </message>
    <message>
        <source>outputs</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>layers</source>
        <translation>图层</translation>
    </message>
    <message>
        <source>tasks</source>
        <translation>任务</translation>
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
        <translation>%1 — 已发送%2，未发送%3</translation>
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
        <translation>网络板: V%1</translation>
    </message>
</context>
<context>
    <name>HistoryDlg</name>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No project has been opened or saved yet.</source>
        <translation>尚未打开或保存工程。</translation>
    </message>
    <message>
        <source>Versions of %1 kept before each save:</source>
        <translation>每次保存前保留的 %1 版本：</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>保存时间</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史版本</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message numerus="yes">
        <source>%n change(s)</source>
        <translation>
            <numerusform>%n 处改动</numerusform>
        </translation>
    </message>
    <message>
        <source>No versions are kept yet: each save keeps the one it replaces.</source>
        <translation>尚无保留的版本：每次保存都会保留被替换的版本。</translation>
    </message>
    <message>
        <source>This version cannot be read: %1</source>
        <translation>无法读取此版本：%1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The state now could not be kept as a version, so nothing was restored.
%1</source>
        <translation>当前状态无法保留为版本，因此未恢复任何内容。
%1</translation>
    </message>
    <message>
        <source>Restore the version of %1</source>
        <translation>恢复 %1 的版本</translation>
    </message>
    <message>
        <source>Restore the version of %1?
It is restored offline: nothing is sent to the processor until &quot;Send Data To Destination&quot;.</source>
        <translation>恢复 %1 的版本？
它将离线恢复：在“发送数据到设备”之前不会向设备发送任何内容。</translation>
    </message>
    <message>
        <source>Restore the version of %1?</source>
        <translation>恢复 %1 的版本？</translation>
    </message>
</context>
<context>
    <name>RecoveryDlg</name>
    <message>
        <source>Recover</source>
        <translation>恢复更改</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>显示更改</translation>
    </message>
    <message>
        <source>Hide Changes</source>
        <translation>隐藏更改</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>暂不</translation>
    </message>
    <message>
        <source>An earlier session ended without saving these changes:
%1

Recover them? &quot;Not Now&quot; keeps them for the next start, &quot;Discard&quot; removes them.</source>
        <translation>上次运行结束时有未保存的更改：
%1

是否恢复？选择“暂不”将保留这些更改到下次启动，选择“丢弃”将删除它们。</translation>
    </message>
    <message>
        <source>no project</source>
        <translation>无工程</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2, %n change(s)</source>
        <translation>
            <numerusform>%1，%2，%n 处改动</numerusform>
        </translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
    <message>
        <source>Unsaved changes %1 of %2</source>
        <translation>未保存的更改 %1/%2</translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message>
        <source>The history folder %1 cannot be made.</source>
        <translation>无法创建历史文件夹 %1。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The file %1 cannot be read to keep it: %2</source>
        <translation>无法读取文件 %1 以保留它：%2</translation>
    </message>
    <message>
        <source>The version it replaces could not be kept, so nothing was saved. %1</source>
        <translation>无法保留被替换的版本，因此未保存任何内容。%1</translation>
    </message>
    <message>
        <source>The history folder %1 is a symbolic link; it is not used.</source>
        <translation>历史文件夹 %1 是符号链接，不予使用。</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>符号链接，未读取</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a symbolic link</source>
        <translation>无法写入 %1：它是符号链接</translation>
    </message>
</context>
<context>
    <name>ProjectKeeper</name>
    <message>
        <source>not a recovery file</source>
        <translation>不是恢复文件</translation>
    </message>
    <message>
        <source>The recovery folder %1 cannot be made.</source>
        <translation>无法创建恢复文件夹 %1。</translation>
    </message>
    <message>
        <source>The recovery file %1 cannot be locked.</source>
        <translation>无法锁定恢复文件 %1。</translation>
    </message>
    <message>
        <source>The recovery folder %1 is a symbolic link; it is not used.</source>
        <translation>恢复文件夹 %1 是符号链接，不予使用。</translation>
    </message>
    <message>
        <source>a symbolic link, not read</source>
        <translation>符号链接，未读取</translation>
    </message>
    <message>
        <source>The session that wrote %1 is still running.</source>
        <translation>写入 %1 的程序仍在运行。</translation>
    </message>
    <message>
        <source>%1 cannot be removed.</source>
        <translation>无法删除 %1。</translation>
    </message>
</context>
</TS>
