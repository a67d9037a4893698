<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ColorManagementDlg</name>
    <message>
        <source>Color Management</source>
        <translation>Color Management</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Color scene</source>
        <translation>Color scene</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Low Gray</source>
        <translation>Low Gray</translation>
    </message>
    <message>
        <source>Suppress Red</source>
        <translation>Suppress Red</translation>
    </message>
    <message>
        <source>Enhance Blue</source>
        <translation>Enhance Blue</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Vivid</translation>
    </message>
</context>
<context>
    <name>LayerPicSetTabDlg</name>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contranst</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Color Temperature Setting</source>
        <translation>Color Temperature Setting</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>4000K</source>
        <translation>4000K</translation>
    </message>
    <message>
        <source>5000K</source>
        <translation>5000K</translation>
    </message>
    <message>
        <source>6500K</source>
        <translation>6500K</translation>
    </message>
    <message>
        <source>7500K</source>
        <translation>7500K</translation>
    </message>
    <message>
        <source>8200K</source>
        <translation>8200K</translation>
    </message>
    <message>
        <source>9300K</source>
        <translation>9300K</translation>
    </message>
    <message>
        <source>10000K</source>
        <translation>10000K</translation>
    </message>
    <message>
        <source>11500K</source>
        <translation>11500K</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>ORQ_PicSetDlg</name>
    <message>
        <source>layer-%1</source>
        <translation>Layer-%1</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>Brightness Level</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Reset Layer Param</source>
        <translation>Reset Layer Parameters</translation>
    </message>
    <message>
        <source>Brightness level</source>
        <translation>Brightness level</translation>
    </message>
    <message>
        <source>Picture of layer %1</source>
        <translation>Picture of layer %1</translation>
    </message>
    <message>
        <source>Color temperature of layer %1</source>
        <translation>Color temperature of layer %1</translation>
    </message>
    <message>
        <source>Reset layer %1</source>
        <translation>Reset layer %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters?</source>
        <translation>Reset all layer parameters?</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters</source>
        <translation>Reset all layer parameters</translation>
    </message>
    <message>
        <source>Main Layer</source>
        <translation>Main Layer</translation>
    </message>
    <message>
        <source>Backup Layer</source>
        <translation>Backup Layer</translation>
    </message>
</context>
</TS>
