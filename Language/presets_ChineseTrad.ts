<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>PresetDlg</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>調用預設</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>儲存預設</translation>
    </message>
    <message>
        <source>Preset Srouce</source>
        <translation>預設輸出</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>節目</translation>
    </message>
    <message>
        <source>Clear All Presets</source>
        <translation>清除所有預設</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>清除預設</translation>
    </message>
    <message>
        <source>Schedule Tasks</source>
        <translation>定時任務</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>儲存預設?</translation>
    </message>
    <message>
        <source>Preset name %1</source>
        <translation>預設%1名稱</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>清除所有預設?</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>清除該預設?</translation>
    </message>
    <message>
        <source>Load Preset %1</source>
        <translation>調用預設 %1</translation>
    </message>
    <message>
        <source>Save Preset %1</source>
        <translation>保存預設 %1</translation>
    </message>
    <message>
        <source>Preset Source Preview</source>
        <translation>預設輸出：預覽</translation>
    </message>
    <message>
        <source>Preset Source Program</source>
        <translation>預設輸出：主輸出</translation>
    </message>
    <message>
        <source>Clear Preset %1</source>
        <translation>清除預設 %1</translation>
    </message>
    <message>
        <source>Choose the preset to clear first.</source>
        <translation>請先選擇要清除的預設。</translation>
    </message>
    <message>
        <source>Clear preset %1 on %2?</source>
        <translation>清除 %2 上的預設 %1？</translation>
    </message>
    <message>
        <source>the offline project</source>
        <translation>離線工程</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Schedule Tasks</source>
        <translation>定時任務</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>任務選擇</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>計劃狀態</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>任務配置</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>預設選擇</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>頻率</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳過</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>僅一次</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>週期</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>執行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>清除任務</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Set Task %1</source>
        <translation>設定任務 %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Clear Tasks?</source>
        <translation>清除所有任務？</translation>
    </message>
    <message>
        <source>Run Tasks</source>
        <translation>執行任務</translation>
    </message>
    <message>
        <source>Stop Tasks</source>
        <translation>停止任務</translation>
    </message>
</context>
</TS>
