<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>ORQ_ShowVideoDlg</name>
    <message>
        <source>Show Output</source>
        <translation>輸出預覽</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連接</translation>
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
        <translation>1080P 藍光</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>逾時</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>切換畫質</translation>
    </message>
</context>
<context>
    <name>UpgradeWorker</name>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>升級成功，請重新啟動設備</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>請選擇正確的檔案</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>升級檔案不存在</translation>
    </message>
    <message>
        <source>The file is not a readable gzip-compressed tar archive. Nothing was sent to the video board</source>
        <translation>該檔案不是可讀取的 gzip 壓縮 tar 封存檔，未向視訊板傳送任何資料</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>無法連接視訊板</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade. Nothing was sent</source>
        <translation>視訊板未接受升級，未傳送任何資料</translation>
    </message>
    <message>
        <source>Upgrade failed: the connection to the video board broke after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>升級失敗：已傳送 %1/%2 位元組後與視訊板的連線中斷。請勿重新啟動設備，請重新升級</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board did not receive the end of the upgrade. Do not restart the machine; upgrade again</source>
        <translation>升級失敗：視訊板未收到升級結束命令。請勿重新啟動設備，請重新升級</translation>
    </message>
    <message>
        <source>Upgrade failed: the video board stopped taking data after %1 of %2 bytes. Do not restart the machine; upgrade again</source>
        <translation>視訊板在接收 %1 / %2 位元組後停止接收資料，升級失敗。請勿重新啟動設備，請重新升級</translation>
    </message>
    <message>
        <source>The upgrade was broken off. Do not restart the machine; upgrade again</source>
        <translation>升級已中斷。請勿重新啟動設備，請重新升級</translation>
    </message>
</context>
<context>
    <name>zq::EthBoardUpgrade</name>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The video board is being upgraded already. Wait for the result of that upgrade before you start another one.</source>
        <translation>視訊板正在升級中。請等待本次升級結果後再開始新的升級。</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>升級網路輸出視訊板</translation>
    </message>
    <message>
        <source>Waiting for the video board</source>
        <translation>正在等待視訊板</translation>
    </message>
    <message>
        <source>%1 of %2 bytes sent</source>
        <translation>已傳送 %1 / %2 位元組</translation>
    </message>
    <message>
        <source>The video board is now writing the new firmware: wait at least one minute, without switching the machine off, before you restart it.</source>
        <translation>視訊板正在寫入新韌體：請至少等待一分鐘，期間不要關閉設備，然後再重新啟動設備。</translation>
    </message>
</context>
</TS>
