<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>RMIN</source>
        <translation>红最小</translation>
    </message>
    <message>
        <source>RMAX</source>
        <translation>红最大</translation>
    </message>
    <message>
        <source>GMIN</source>
        <translation>绿最小</translation>
    </message>
    <message>
        <source>GMAX</source>
        <translation>绿最大</translation>
    </message>
    <message>
        <source>BMIN</source>
        <translation>蓝最小</translation>
    </message>
    <message>
        <source>BMAX</source>
        <translation>蓝最大</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>色键</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>纯红</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>纯绿</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>纯蓝</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>红幕抠像</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>绿幕抠像</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>蓝幕抠像</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>黑底红色</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>黑底绿色</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>黑底蓝色</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>白底红色</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>白底绿色</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>白底蓝色</translation>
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
        <translation>窗体</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>图层设置</translation>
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
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>输入:</translation>
    </message>
    <message>
        <source>图层属性</source>
        <translation>图层属性</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色键</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>缩放设置</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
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
        <translation>图层分组</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>自动备份</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>资源限制</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>图层输入源设置无法应用。</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>图层无法应用到输出窗口</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>无法打开LOGO</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>正在切换...</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>图层位置</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>图层开关</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>图层输入</translation>
    </message>
    <message>
        <source>LOGO Is Not Exist</source>
        <translation>LOGO不存在</translation>
    </message>
    <message>
        <source>Current Work Mode LOGO Is Not Exist</source>
        <translation>当前工作模式的LOGO不存在</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>LOGO尺寸超出输出分辨率。</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>LOGO尺寸超出图层限制尺寸。</translation>
    </message>
    <message>
        <source>Layer LOGO</source>
        <translation>图层LOGO</translation>
    </message>
    <message>
        <source>Layer Rotation</source>
        <translation>图层旋转</translation>
    </message>
    <message>
        <source>Layer Alpha</source>
        <translation>图层透明度</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>淡入淡出时间</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>自动备份已开启，无法执行多机切换。</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时间</translation>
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
        <translation>输入%1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接%1</translation>
    </message>
    <message>
        <source>Input %1:%2</source>
        <translation>输入%1:%2</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>直切切换</translation>
    </message>
</context>
<context>
    <name>LayerZoomDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>缩放设置</translation>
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
        <translation>水平范围</translation>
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
        <source>VRange</source>
        <translation>垂直范围</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配输入</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Layer Zoom</source>
        <translation>图层缩放</translation>
    </message>
</context>
<context>
    <name>ORQ_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>图层分组</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分组</translation>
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
        <translation>冻结</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切换</translation>
    </message>
</context>
</TS>
