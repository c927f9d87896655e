<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ChangeCreatorDlg</name>
    <message>
        <source>Exit Project</source>
        <translation>退出项目</translation>
    </message>
    <message>
        <source>You are the project creator,
please transfer creator and exit project</source>
        <translation>您是项目的创建者，
请先转让创建者再退出项目</translation>
    </message>
    <message>
        <source>transfer project creator and exit</source>
        <translation>转让创建者并退出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Failed to load Project member,or no project member.</source>
        <translation>加载项目成员失败，或项目没有成员。</translation>
    </message>
    <message>
        <source>Failed to exit Project.</source>
        <translation>退出项目失败。</translation>
    </message>
</context>
<context>
    <name>JoinProjectDlg</name>
    <message>
        <source>Please input verification</source>
        <translation>请输入验证信息</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Join Project</source>
        <translation>加入项目</translation>
    </message>
    <message>
        <source>Join reason all char is space</source>
        <translation>验证信息不能全是空格</translation>
    </message>
    <message>
        <source>Join reason cann&apos;t be empty.</source>
        <translation>验证信息不能为空。</translation>
    </message>
    <message>
        <source>The length of join reason cann&apos;t be larger than %1 chars.</source>
        <translation>验证信息不能超过%1个字。</translation>
    </message>
    <message>
        <source>request join this project failed.</source>
        <translation>申请加入项目失败。</translation>
    </message>
</context>
<context>
    <name>NewProjectDlg</name>
    <message>
        <source>Project Name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>Project Type</source>
        <translation>项目类型</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>所在地</translation>
    </message>
    <message>
        <source>Optional Information</source>
        <translation>选填信息</translation>
    </message>
    <message>
        <source>Construction Area</source>
        <translation>建筑面积</translation>
    </message>
    <message>
        <source> Ten thousands of square meters</source>
        <translation>万平方米</translation>
    </message>
    <message>
        <source>Project Duration</source>
        <translation>项目工期</translation>
    </message>
    <message>
        <source>Building Unit</source>
        <translation>建设单位</translation>
    </message>
    <message>
        <source>Construction Unit</source>
        <translation>施工单位</translation>
    </message>
    <message>
        <source>Supervision Unit</source>
        <translation>监理单位</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>Subcontractor Unit</source>
        <translation>分包单位</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>End Create</source>
        <translation>结束创建</translation>
    </message>
    <message>
        <source>Are you sure to quit create new Project</source>
        <translation>确定要放弃新建项目吗？</translation>
    </message>
    <message>
        <source>project name cann&apos;t be empty</source>
        <translation>项目名称不能为空</translation>
    </message>
    <message>
        <source>project name all char is space</source>
        <translation>项目名称不能全是空格</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>There is same project name %1
 are you sure continue to create this project</source>
        <translation>已有同名项目 %1
确定继续创建该项目吗？</translation>
    </message>
    <message>
        <source>province and city cann&apos;t be empty</source>
        <translation>省份和城市不能为空</translation>
    </message>
    <message>
        <source>failed to update project.</source>
        <translation>更新项目失败。</translation>
    </message>
    <message>
        <source>failed to save project.</source>
        <translation>保存项目失败。</translation>
    </message>
    <message>
        <source>no answer yet whether the project was saved, please try again later.</source>
        <translation>网络异常，暂时无法确认项目是否已创建，请稍后再试！</translation>
    </message>
</context>
<context>
    <name>ProjectViewDlg</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>申请加入</translation>
    </message>
    <message>
        <source>Project Informantion</source>
        <translation>项目信息</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>Project Type</source>
        <translation>项目类型</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>所在地</translation>
    </message>
    <message>
        <source>Construction Area</source>
        <translation>建筑面积</translation>
    </message>
    <message>
        <source> Ten thousands of square meters</source>
        <translation>万平方米</translation>
    </message>
    <message>
        <source>Project Duration</source>
        <translation>项目工期</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>Building Unit</source>
        <translation>建设单位</translation>
    </message>
    <message>
        <source>Construction Unit</source>
        <translation>施工单位</translation>
    </message>
    <message>
        <source>Supervision Unit</source>
        <translation>监理单位</translation>
    </message>
    <message>
        <source>Subcontractor Unit</source>
        <translation>分包单位</translation>
    </message>
</context>
<context>
    <name>SelectMemberDlg</name>
    <message>
        <source>Change Creator</source>
        <translation>转让创建者</translation>
    </message>
    <message>
        <source>Please select a user as project creator.</source>
        <translation>请选择一位成员作为项目创建者。</translation>
    </message>
    <message>
        <source>please select another project member who is not the creator.</source>
        <translation>请选择创建者以外的项目成员。</translation>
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
    <message>
        <source>Already a member of this project</source>
        <translation>已是本项目成员</translation>
    </message>
    <message>
        <source>Every contact is a member of this project already.</source>
        <translation>通讯录中的联系人都已是本项目成员。</translation>
    </message>
    <message>
        <source>Contacts in grey are members of this project already.</source>
        <translation>灰色的联系人已是本项目成员，不能再次添加。</translation>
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
</TS>
