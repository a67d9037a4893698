<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>RMIN</source>
        <translation>紅最小</translation>
    </message>
    <message>
        <source>RMAX</source>
        <translation>紅最大</translation>
    </message>
    <message>
        <source>GMIN</source>
        <translation>綠最小</translation>
    </message>
    <message>
        <source>GMAX</source>
        <translation>綠最大</translation>
    </message>
    <message>
        <source>BMIN</source>
        <translation>藍最小</translation>
    </message>
    <message>
        <source>BMAX</source>
        <translation>藍最大</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>色鍵</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>純紅</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>純綠</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>純藍</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>紅幕摳像</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>綠幕摳像</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>藍幕摳像</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>黑底紅色</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>黑底綠色</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>黑底藍色</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>白底紅色</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>白底綠色</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>白底藍色</translation>
    </message>
    <message>
        <source>Black On White</source>
        <translation>白底黑字</translation>
    </message>
    <message>
        <source>White On Black</source>
        <translation>黑底白字</translation>
    </message>
</context>
<context>
    <name>LayerSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>圖層設定</translation>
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
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>輸入:</translation>
    </message>
    <message>
        <source>图层属性</source>
        <translation>圖層屬性</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色鍵</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>縮放設定</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>淡入</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>淡出</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>圖層分組</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>自動備份</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>資源限制</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>圖層輸入源設定無法套用。</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>圖層無法套用到輸出視窗</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>無法開啟LOGO</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>正在切換...</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>圖層位置</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>圖層開關</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>圖層輸入</translation>
    </message>
    <message>
        <source>LOGO Is Not Exist</source>
        <translation>LOGO不存在</translation>
    </message>
    <message>
        <source>Current Work Mode LOGO Is Not Exist</source>
        <translation>目前工作模式的LOGO不存在</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>LOGO尺寸超出輸出解析度。</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>LOGO尺寸超出圖層限制尺寸。</translation>
    </message>
    <message>
        <source>Layer LOGO</source>
        <translation>圖層LOGO</translation>
    </message>
    <message>
        <source>Layer Rotation</source>
        <translation>圖層旋轉</translation>
    </message>
    <message>
        <source>Layer Alpha</source>
        <translation>圖層透明度</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>淡入淡出時間</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>自動備份已開啟，無法執行多機切換。</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>直切</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>輸入%1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接%1</translation>
    </message>
    <message>
        <source>Input %1:%2</source>
        <translation>輸入%1:%2</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>直切切換</translation>
    </message>
</context>
<context>
    <name>LayerZoomDlg</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>縮放設定</translation>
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
        <source>HRange</source>
        <translation>水平範圍</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>垂直範圍</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配輸入</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Layer Zoom</source>
        <translation>圖層縮放</translation>
    </message>
</context>
<context>
    <name>ORQ_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>圖層分組</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分組</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>淡入</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>淡出</translation>
    </message>
</context>
<context>
    <name>UsbKeyHandler</name>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切換</translation>
    </message>
</context>
</TS>
