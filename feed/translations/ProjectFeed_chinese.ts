<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DynMsgParser</name>
    <message>
        <source>End Time</source>
        <translation>截止时间：</translation>
    </message>
</context>
<context>
    <name>DynamicPage</name>
    <message>
        <source>No more updates</source>
        <translation>暂无更多动态</translation>
    </message>
</context>
<context>
    <name>DynScrollArea</name>
    <message>
        <source>Network communication failed!</source>
        <translation>网络通信失败！</translation>
    </message>
</context>
<context>
    <name>SummaryInfoWdt</name>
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
<context>
    <name>PageNavigateWdt</name>
    <message>
        <source>Previous Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
</context>
<context>
    <name>GotoPageFrm</name>
    <message>
        <source>Go to</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>There are no pages to go to yet.</source>
        <translation>暂无可以跳转的页。</translation>
    </message>
    <message>
        <source>Enter a page number from 1 to %1.</source>
        <translation>请输入1到%1之间的页码。</translation>
    </message>
    <message>
        <source>Page %1 does not exist. Enter a page number from 1 to %2.</source>
        <translation>第%1页不存在，请输入1到%2之间的页码。</translation>
    </message>
</context>
<context>
    <name>EditProjectWdt</name>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>AttachWdt</name>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
</context>
<context>
    <name>TaskInfoWdt</name>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
</context>
<context>
    <name>TaskReportWdt</name>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Come from task </source>
        <translation>来自任务：</translation>
    </message>
</context>
</TS>
