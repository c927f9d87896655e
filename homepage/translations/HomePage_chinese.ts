<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PersonInfo</name>
    <message>
        <source>PersonInfo</source>
        <translation>个人信息</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>SelectAvatar</name>
    <message>
        <source>SelectAvatar</source>
        <translation>选择头像</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>png(*.png);;jpg(*.jpg)</source>
        <translation>PNG 图片 (*.png);;JPG 图片 (*.jpg)</translation>
    </message>
</context>
</TS>
