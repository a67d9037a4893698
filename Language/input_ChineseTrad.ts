<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>EdidDlg</name>
    <message>
        <source>Hact</source>
        <translation>水平有效</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>垂直有效</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>幀率</translation>
    </message>
    <message>
        <source>Hblank</source>
        <translation>水平消隱</translation>
    </message>
    <message>
        <source>Vblank</source>
        <translation>垂直消隱</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高級</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>高級</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>EDID of input %1</source>
        <translation>輸入%1的EDID</translation>
    </message>
    <message>
        <source>EDID - Input %1 %2</source>
        <translation>EDID - 輸入%1 %2</translation>
    </message>
    <message>
        <source>Reset EDID of input %1</source>
        <translation>復位輸入%1的EDID</translation>
    </message>
</context>
<context>
    <name>HDMIRGBColorDlg</name>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>完全</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Colour range of input %1</source>
        <translation>輸入%1的色彩範圍</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range - Input %1</source>
        <translation>HDMI RGB色彩範圍 - 輸入%1</translation>
    </message>
</context>
<context>
    <name>ImageCrop</name>
    <message>
        <source>Hpos</source>
        <translation>水平起點</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直起點</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>水平有效</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>垂直有效</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>水平範圍</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>垂直範圍</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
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
        <source>Crop of input %1</source>
        <translation>輸入%1的裁剪</translation>
    </message>
    <message>
        <source>Input %1 %2</source>
        <translation>輸入%1 %2</translation>
    </message>
    <message>
        <source>Image Crop - %1</source>
        <translation>圖像裁剪 - %1</translation>
    </message>
    <message>
        <source>-R</source>
        <translation>-右</translation>
    </message>
    <message>
        <source>-L</source>
        <translation>-左</translation>
    </message>
</context>
<context>
    <name>InputSrcCell</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>應用</translation>
    </message>
</context>
<context>
    <name>InputSrcSetDlg</name>
    <message>
        <source>NO SIGNAL</source>
        <translation>無信號</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>輸入%1</translation>
    </message>
    <message>
        <source>Input %1-L</source>
        <translation>輸入%1-左</translation>
    </message>
    <message>
        <source>Input %1-R</source>
        <translation>輸入%1-右</translation>
    </message>
    <message>
        <source>Input %1:%2</source>
        <translation>輸入%1:%2</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接%1</translation>
    </message>
    <message>
        <source>DVI Image Crop</source>
        <translation>DVI 圖像裁剪</translation>
    </message>
    <message>
        <source>DP Image Crop</source>
        <translation>DP 圖像裁剪</translation>
    </message>
    <message>
        <source>SDI Image Crop</source>
        <translation>SDI 圖像裁剪</translation>
    </message>
    <message>
        <source>DP EDID</source>
        <translation>DP EDID</translation>
    </message>
    <message>
        <source>DVI EDID</source>
        <translation>DVI EDID</translation>
    </message>
    <message>
        <source>SDI EDID Not Support</source>
        <translation>SDI 不支援EDID</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB色彩範圍</translation>
    </message>
    <message>
        <source>Input %1-L </source>
        <translation>輸入%1-左</translation>
    </message>
    <message>
        <source>Input %1-R </source>
        <translation>輸入%1-右</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>圖像裁剪</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
    <message>
        <source>Input %1 channel</source>
        <translation>輸入%1通道</translation>
    </message>
    <message>
        <source>Rename input %1</source>
        <translation>重新命名輸入%1</translation>
    </message>
    <message>
        <source>Rename tile %1</source>
        <translation>重新命名拼接%1</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>輸入:</translation>
    </message>
    <message>
        <source>Input %1 -R</source>
        <translation>輸入%1-右</translation>
    </message>
    <message>
        <source>Input %1 -L</source>
        <translation>輸入%1-左</translation>
    </message>
    <message>
        <source>the inputs of tile %1 no longer make a tile</source>
        <translation>拼接%1的輸入已不能組成拼接</translation>
    </message>
    <message>
        <source>-L</source>
        <translation>-左</translation>
    </message>
    <message>
        <source>-R</source>
        <translation>-右</translation>
    </message>
</context>
</TS>
