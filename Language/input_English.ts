<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>EdidDlg</name>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Hblank</source>
        <translation>Hblank</translation>
    </message>
    <message>
        <source>Vblank</source>
        <translation>Vblank</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>EDID of input %1</source>
        <translation>EDID of input %1</translation>
    </message>
    <message>
        <source>EDID - Input %1 %2</source>
        <translation>EDID - Input %1 %2</translation>
    </message>
    <message>
        <source>Reset EDID of input %1</source>
        <translation>Reset EDID of input %1</translation>
    </message>
</context>
<context>
    <name>HDMIRGBColorDlg</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>Limited</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Colour range of input %1</source>
        <translation>Colour range of input %1</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range - Input %1</source>
        <translation>HDMI RGB Color Range - Input %1</translation>
    </message>
</context>
<context>
    <name>ImageCrop</name>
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
        <source>HRange</source>
        <translation>HRange</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>VRange</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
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
        <source>Crop of input %1</source>
        <translation>Crop of input %1</translation>
    </message>
    <message>
        <source>Input %1 %2</source>
        <translation>Input %1 %2</translation>
    </message>
    <message>
        <source>Image Crop - %1</source>
        <translation>Image Crop - %1</translation>
    </message>
    <message>
        <source>-R</source>
        <translation>-R</translation>
    </message>
    <message>
        <source>-L</source>
        <translation>-L</translation>
    </message>
</context>
<context>
    <name>InputSrcCell</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>InputSrcSetDlg</name>
    <message>
        <source>NO SIGNAL</source>
        <translation>NO SIGNAL</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>Input %1-L</source>
        <translation>Input %1-L</translation>
    </message>
    <message>
        <source>Input %1-R</source>
        <translation>Input %1-R</translation>
    </message>
    <message>
        <source>Input %1:%2</source>
        <translation>Input %1:%2</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
    <message>
        <source>DVI Image Crop</source>
        <translation>DVI Image Crop</translation>
    </message>
    <message>
        <source>DP Image Crop</source>
        <translation>DP Image Crop</translation>
    </message>
    <message>
        <source>SDI Image Crop</source>
        <translation>SDI Image Crop</translation>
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
        <translation>SDI EDID Not Supported</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB Color Range</translation>
    </message>
    <message>
        <source>Input %1-L </source>
        <translation>Input %1-L</translation>
    </message>
    <message>
        <source>Input %1-R </source>
        <translation>Input %1-R</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>Image Crop</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
    <message>
        <source>Input %1 channel</source>
        <translation>Input %1 channel</translation>
    </message>
    <message>
        <source>Rename input %1</source>
        <translation>Rename input %1</translation>
    </message>
    <message>
        <source>Rename tile %1</source>
        <translation>Rename tile %1</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>Input %1 -R</source>
        <translation>Input %1-R</translation>
    </message>
    <message>
        <source>Input %1 -L</source>
        <translation>Input %1-L</translation>
    </message>
    <message>
        <source>the inputs of tile %1 no longer make a tile</source>
        <translation>the inputs of tile %1 no longer make a tile</translation>
    </message>
    <message>
        <source>-L</source>
        <translation>-L</translation>
    </message>
    <message>
        <source>-R</source>
        <translation>-R</translation>
    </message>
</context>
</TS>
