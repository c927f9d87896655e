<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LocationDlg</name>
    <message>
        <source>Province</source>
        <translation>省份</translation>
    </message>
    <message>
        <source>City</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>详细地址</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>所在地</translation>
    </message>
</context>
<context>
    <name>ProjectDurationDlg</name>
    <message>
        <source>Begin time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Project Duration</source>
        <translation>项目工期</translation>
    </message>
    <message>
        <source>End date must be lager than begin date.</source>
        <translation>结束日期必须晚于开始日期。</translation>
    </message>
</context>
<context>
    <name>JobListDlg</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ManagerPrjMemberDlg</name>
    <message>
        <source>Change Job</source>
        <translation>更换岗位</translation>
    </message>
    <message>
        <source>Remove Member</source>
        <translation>移除成员</translation>
    </message>
    <message>
        <source>Manager Member</source>
        <translation>管理成员</translation>
    </message>
    <message>
        <source>Select New Job</source>
        <translation>选择新岗位</translation>
    </message>
    <message>
        <source>Please select user first.</source>
        <translation>请先选择成员。</translation>
    </message>
    <message>
        <source>Failed to change member job!</source>
        <translation>更换岗位失败！</translation>
    </message>
    <message>
        <source>Remove member</source>
        <translation>移除成员</translation>
    </message>
    <message>
        <source>Are you sure to remove
 %1</source>
        <translation>确定要移除
 %1</translation>
    </message>
    <message>
        <source>Project creator cann't be removed.</source>
        <translation>不能移除项目创建者。</translation>
    </message>
    <message>
        <source>Failed to remove member!</source>
        <translation>移除成员失败！</translation>
    </message>
</context>
<context>
    <name>KXContactListDlg</name>
    <message>
        <source>Add Project Member</source>
        <translation>添加项目成员</translation>
    </message>
</context>
<context>
    <name>ProjectOverviewWdt</name>
    <message>
        <source>ProjectOverviewWdt</source>
        <translation>项目概览</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面积</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>成员</translation>
    </message>
    <message>
        <source>Manager Member</source>
        <translation>管理成员</translation>
    </message>
    <message>
        <source>Exit Project</source>
        <translation>退出项目</translation>
    </message>
    <message>
        <source>Ten thousand square meter</source>
        <translation>万平方米</translation>
    </message>
    <message>
        <source>Project members (%1)</source>
        <translation>项目成员（%1）</translation>
    </message>
    <message>
        <source>Failed to save milestone.</source>
        <translation>保存里程碑失败。</translation>
    </message>
    <message>
        <source>Failed to add Project member.</source>
        <translation>添加项目成员失败。</translation>
    </message>
    <message>
        <source>Are you sure to exit project?</source>
        <translation>确定要退出项目吗？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed to exit Project</source>
        <translation>退出项目失败</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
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
        <translation>png(*.png);;jpg(*.jpg)</translation>
    </message>
</context>
<context>
    <name>WorkReport</name>
    <message>
        <source>Add File</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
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
<context>
    <name>TaskAddFileDisplayWdt</name>
    <message>
        <source>All files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
</context>
</TS>
