<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WorkReport</name>
    <message>
        <source>Add File</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>you can only add 4 files.</source>
        <translation>你只能添加4个附件</translation>
    </message>
</context>
<context>
    <name>TaskWorkFlowWdt</name>
    <message>
        <source>nobody read this task</source>
        <translation>暂无人查看该任务</translation>
    </message>
    <message>
        <source> read this task</source>
        <translation> 查看了该任务</translation>
    </message>
    <message>
        <source> and so on %1 members read this task</source>
        <translation> 等%1人查看了该任务</translation>
    </message>
</context>
<context>
    <name>TaskRptBaseFrm</name>
    <message>
        <source>Invalid time</source>
        <translation>时间无效</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>%1天前</translation>
    </message>
    <message>
        <source>Just now</source>
        <translation>刚刚</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>%1分钟前</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>%1小时前</translation>
    </message>
</context>
</TS>
