<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>PresetDlg</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>Load Preset</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Save Preset</translation>
    </message>
    <message>
        <source>Preset Srouce</source>
        <translation>Preset Source</translation>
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
        <source>Clear All Presets</source>
        <translation>Clear All Presets</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>Clear Preset</translation>
    </message>
    <message>
        <source>Schedule Tasks</source>
        <translation>Scheduled Tasks</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>Save preset?</translation>
    </message>
    <message>
        <source>Preset name %1</source>
        <translation>Preset name %1</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>Clear all presets?</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>Clear the preset?</translation>
    </message>
    <message>
        <source>Load Preset %1</source>
        <translation>Load Preset %1</translation>
    </message>
    <message>
        <source>Save Preset %1</source>
        <translation>Save Preset %1</translation>
    </message>
    <message>
        <source>Preset Source Preview</source>
        <translation>Preset Source: Preview</translation>
    </message>
    <message>
        <source>Preset Source Program</source>
        <translation>Preset Source: Program</translation>
    </message>
    <message>
        <source>Clear Preset %1</source>
        <translation>Clear Preset %1</translation>
    </message>
    <message>
        <source>Choose the preset to clear first.</source>
        <translation>Choose the preset to clear first.</translation>
    </message>
    <message>
        <source>Clear preset %1 on %2?</source>
        <translation>Clear preset %1 on %2?</translation>
    </message>
    <message>
        <source>the offline project</source>
        <translation>the offline project</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Schedule Tasks</source>
        <translation>Scheduled Tasks</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>Task Select</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>Schedule Status</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>Task Config</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>Preset Select</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>Only Once</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>Every Day</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>Clear Tasks</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Set Task %1</source>
        <translation>Set Task %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Clear Tasks?</source>
        <translation>Clear Tasks?</translation>
    </message>
    <message>
        <source>Run Tasks</source>
        <translation>Run Tasks</translation>
    </message>
    <message>
        <source>Stop Tasks</source>
        <translation>Stop Tasks</translation>
    </message>
</context>
</TS>
