<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>RMIN</source>
        <translation>RMIN</translation>
    </message>
    <message>
        <source>RMAX</source>
        <translation>RMAX</translation>
    </message>
    <message>
        <source>GMIN</source>
        <translation>GMIN</translation>
    </message>
    <message>
        <source>GMAX</source>
        <translation>GMAX</translation>
    </message>
    <message>
        <source>BMIN</source>
        <translation>BMIN</translation>
    </message>
    <message>
        <source>BMAX</source>
        <translation>BMAX</translation>
    </message>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma Key</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>Pure Red</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>Pure Green</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>Pure Blue</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>Red Screen Matting</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>Green Screen Matting</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>Blue Screen Matting</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>Red On Black</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>Green On Black</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>Blue On Black</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>Red On White</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>Green On White</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>Blue On White</translation>
    </message>
    <message>
        <source>Black On White</source>
        <translation>Black On White</translation>
    </message>
    <message>
        <source>White On Black</source>
        <translation>White On Black</translation>
    </message>
</context>
<context>
    <name>LayerSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>Layer Setting</translation>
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
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>图层属性</source>
        <translation>Layer Properties</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>Color Keyer</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>Zoom Setting</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade In</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade Out</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>Layer Group</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>Auto Backup</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>Resource Constraints</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>The layer's input source settings cannot be applied.</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>The layer cannot be applied to the output windows.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>Cannot Open Logo</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>Take Action...</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>Layer Position</source>
        <translation>Layer Position</translation>
    </message>
    <message>
        <source>Layer On/Off</source>
        <translation>Layer On/Off</translation>
    </message>
    <message>
        <source>Layer Input</source>
        <translation>Layer Input</translation>
    </message>
    <message>
        <source>LOGO Is Not Exist</source>
        <translation>No logo is stored.</translation>
    </message>
    <message>
        <source>Current Work Mode LOGO Is Not Exist</source>
        <translation>No logo is stored for the current working mode.</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>Logo size exceeds the output resolution.</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>Logo size exceeds the layer's size limit.</translation>
    </message>
    <message>
        <source>Layer LOGO</source>
        <translation>Layer LOGO</translation>
    </message>
    <message>
        <source>Layer Rotation</source>
        <translation>Layer Rotation</translation>
    </message>
    <message>
        <source>Layer Alpha</source>
        <translation>Layer Alpha</translation>
    </message>
    <message>
        <source>Fade Duration</source>
        <translation>Fade Duration</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>Auto backup is on: a multi-take cannot be done.</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>CUT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <source>Input %1:%2</source>
        <translation>Input %1:%2</translation>
    </message>
    <message>
        <source>Cut Take</source>
        <translation>Cut Take</translation>
    </message>
</context>
<context>
    <name>LayerZoomDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>Zoom Setting</translation>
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
        <source>HRange</source>
        <translation>HRange</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>VRange</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>Match To Input</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Layer Zoom</source>
        <translation>Layer Zoom</translation>
    </message>
</context>
<context>
    <name>ORQ_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>Layer Group</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade In</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade Out</translation>
    </message>
</context>
<context>
    <name>UsbKeyHandler</name>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
</context>
</TS>
