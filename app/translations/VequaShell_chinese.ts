<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BugReportDialog</name>
    <message>
        <source>BugReportDialog</source>
        <translation>问题报告</translation>
    </message>
</context>
</TS>
