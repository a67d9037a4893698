<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ORQ_ShowVideoDlg</name>
    <message>
        <source>Show Output</source>
        <translation>Show Output</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>480P 高清</source>
        <translation>480P HD</translation>
    </message>
    <message>
        <source>720P 超清</source>
        <translation>720P Super HD</translation>
    </message>
    <message>
        <source>1080P 蓝光</source>
        <translation>1080P Blu-ray</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>Switch Quality</translation>
    </message>
</context>
<context>
    <name>UpgradeWorker</name>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>Update succeeded. Restart the machine</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>Please select the correct file</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>The upgrade file does not exist</translation>
    </message>
    <message>
        <source>The file is not a readable gzip-compressed tar archive. Nothing was sent to the video board</source>
        <translation>The file is not a readable gzip-compressed tar archive. Nothing was sent to the video board</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>Cannot connect to the video board</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade. Nothing was sent</source>
        <translation>The video board did not accept the upgrade. Nothing was sent</translation>
    </message>
    <message>
        <source>Upgrade failed: the connection to the video board broke after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>Upgrade failed: the connection to the video board broke after %1 of %2 bytes. Do not restart the machine; upgrade again</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board did not receive the end of the upgrade. Do not restart the machine; upgrade again</source>
        <translation>Upgrade failed: the video board did not receive the end of the upgrade. Do not restart the machine; upgrade again</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board stopped taking data after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>Upgrade failed: the video board stopped taking data after %1 of %2 bytes. Do not restart the machine; upgrade again</translation>
    </message>
    <message>
        <source>The upgrade was broken off. Do not restart the machine; upgrade again</source>
        <translation>The upgrade was broken off. Do not restart the machine; upgrade again</translation>
    </message>
</context>
<context>
    <name>zq::EthBoardUpgrade</name>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The video board is being upgraded already. Wait for the result of that upgrade before you start another one.</source>
        <translation>The video board is being upgraded already. Wait for the result of that upgrade before you start another one.</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>Upgrade Eth Output Video</translation>
    </message>
    <message>
        <source>Waiting for the video board</source>
        <translation>Waiting for the video board</translation>
    </message>
    <message>
        <source>%1 of %2 bytes sent</source>
        <translation>%1 of %2 bytes sent</translation>
    </message>
    <message>
        <source>The video board is now writing the new firmware: wait at least one minute, without switching the machine off, before you restart it.</source>
        <translation>The video board is now writing the new firmware: wait at least one minute, without switching the machine off, before you restart it.</translation>
    </message>
</context>
</TS>
