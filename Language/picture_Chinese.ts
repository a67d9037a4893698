<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>ColorManagementDlg</name>
    <message>
        <source>Color Management</source>
        <translation>色彩管理</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Color scene</source>
        <translation>色彩场景</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Low Gray</source>
        <translation>低灰</translation>
    </message>
    <message>
        <source>Suppress Red</source>
        <translation>抑制红色</translation>
    </message>
    <message>
        <source>Enhance Blue</source>
        <translation>增强蓝色</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>鲜艳</translation>
    </message>
</context>
<context>
    <name>LayerPicSetTabDlg</name>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contranst</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Color Temperature Setting</source>
        <translation>色温设置</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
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
        <translation>自定义</translation>
    </message>
</context>
<context>
    <name>ORQ_PicSetDlg</name>
    <message>
        <source>layer-%1</source>
        <translation>图层-%1</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>亮度等级</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Reset Layer Param</source>
        <translation>复位图层参数</translation>
    </message>
    <message>
        <source>Brightness level</source>
        <translation>亮度等级</translation>
    </message>
    <message>
        <source>Picture of layer %1</source>
        <translation>图层%1的画面</translation>
    </message>
    <message>
        <source>Color temperature of layer %1</source>
        <translation>图层%1的色温</translation>
    </message>
    <message>
        <source>Reset layer %1</source>
        <translation>复位图层%1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters?</source>
        <translation>复位所有图层参数?</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters</source>
        <translation>复位所有图层参数</translation>
    </message>
    <message>
        <source>Main Layer</source>
        <translation>主图层</translation>
    </message>
    <message>
        <source>Backup Layer</source>
        <translation>备份图层</translation>
    </message>
</context>
</TS>
