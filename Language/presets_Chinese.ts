<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>PresetDlg</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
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
        <source>Preset Srouce</source>
        <translation>预设输出</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>节目</translation>
    </message>
    <message>
        <source>Clear All Presets</source>
        <translation>清除所有预设</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>清除预设</translation>
    </message>
    <message>
        <source>Schedule Tasks</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>保存预设?</translation>
    </message>
    <message>
        <source>Preset name %1</source>
        <translation>预设%1名称</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>清除所有预设?</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>清除该预设?</translation>
    </message>
    <message>
        <source>Load Preset %1</source>
        <translation>调用预设 %1</translation>
    </message>
    <message>
        <source>Save Preset %1</source>
        <translation>保存预设 %1</translation>
    </message>
    <message>
        <source>Preset Source Preview</source>
        <translation>预设输出：预览</translation>
    </message>
    <message>
        <source>Preset Source Program</source>
        <translation>预设输出：主输出</translation>
    </message>
    <message>
        <source>Clear Preset %1</source>
        <translation>清除预设 %1</translation>
    </message>
    <message>
        <source>Choose the preset to clear first.</source>
        <translation>请先选择要清除的预设。</translation>
    </message>
    <message>
        <source>Clear preset %1 on %2?</source>
        <translation>清除 %2 上的预设 %1？</translation>
    </message>
    <message>
        <source>the offline project</source>
        <translation>离线工程</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Schedule Tasks</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>任务选择</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>计划状态</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>任务配置</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>预设选择</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>仅一次</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>清除任务</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Set Task %1</source>
        <translation>设置任务 %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Clear Tasks?</source>
        <translation>清除所有任务？</translation>
    </message>
    <message>
        <source>Run Tasks</source>
        <translation>运行任务</translation>
    </message>
    <message>
        <source>Stop Tasks</source>
        <translation>停止任务</translation>
    </message>
</context>
</TS>
