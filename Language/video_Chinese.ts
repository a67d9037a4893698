<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>ORQ_ShowVideoDlg</name>
    <message>
        <source>Show Output</source>
        <translation>输出预览</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>480P 高清</source>
        <translation>480P 高清</translation>
    </message>
    <message>
        <source>720P 超清</source>
        <translation>720P 超清</translation>
    </message>
    <message>
        <source>1080P 蓝光</source>
        <translation>1080P 蓝光</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>切换画质</translation>
    </message>
</context>
<context>
    <name>UpgradeWorker</name>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>升级成功，请重启设备</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>请选择正确的文件</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>升级文件不存在</translation>
    </message>
    <message>
        <source>The file is not a readable gzip-compressed tar archive. Nothing was sent to the video board</source>
        <translation>该文件不是可读取的 gzip 压缩 tar 包，未向视频板发送任何数据</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>无法连接视频板</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade. Nothing was sent</source>
        <translation>视频板未接受升级，未发送任何数据</translation>
    </message>
    <message>
        <source>Upgrade failed: the connection to the video board broke after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>升级失败：已发送 %1/%2 字节后与视频板的连接中断。请勿重启设备，请重新升级</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board did not receive the end of the upgrade. Do not restart the machine; upgrade again</source>
        <translation>升级失败：视频板未收到升级结束命令。请勿重启设备，请重新升级</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board stopped taking data after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>视频板在接收 %1 / %2 字节后停止接收数据，升级失败。请勿重启设备，请重新升级</translation>
    </message>
    <message>
        <source>The upgrade was broken off. Do not restart the machine; upgrade again</source>
        <translation>升级已中断。请勿重启设备，请重新升级</translation>
    </message>
</context>
<context>
    <name>zq::EthBoardUpgrade</name>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The video board is being upgraded already. Wait for the result of that upgrade before you start another one.</source>
        <translation>视频板正在升级中。请等待本次升级结果后再开始新的升级。</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>升级网络输出视频板</translation>
    </message>
    <message>
        <source>Waiting for the video board</source>
        <translation>正在等待视频板</translation>
    </message>
    <message>
        <source>%1 of %2 bytes sent</source>
        <translation>已发送 %1 / %2 字节</translation>
    </message>
    <message>
        <source>The video board is now writing the new firmware: wait at least one minute, without switching the machine off, before you restart it.</source>
        <translation>视频板正在写入新固件：请至少等待一分钟，期间不要关闭设备，然后再重启设备。</translation>
    </message>
</context>
</TS>
