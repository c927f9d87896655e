<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>KXDateTimeEdit</name>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
</context>
<context>
    <name>MemberJobFrm</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>This job is nobody, click button to add now</source>
        <translation>该岗位暂无成员，点击按钮添加</translation>
    </message>
    <message>
        <source>This job is nobody.</source>
        <translation>该岗位暂无成员。</translation>
    </message>
    <message>
        <source>%1 and so on, %2 members</source>
        <translation>%1等%2人</translation>
    </message>
</context>
<context>
    <name>RecommendListFrm</name>
    <message>
        <source>you may be want to join</source>
        <translation>你可能想加入</translation>
    </message>
</context>
<context>
    <name>OTableWidget</name>
    <message>
        <source>Context Menu</source>
        <translation>右键菜单</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Merge Cell</source>
        <translation>合并单元格</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>删除表格</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Insert Row Front</source>
        <translation>在上方插入行</translation>
    </message>
    <message>
        <source>Insert Row After</source>
        <translation>在下方插入行</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>在左侧插入列</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>在右侧插入列</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Remove Row</source>
        <translation>删除行</translation>
    </message>
    <message>
        <source>Remove Column</source>
        <translation>删除列</translation>
    </message>
    <message>
        <source>Parse error at line %1, column %2:
%3</source>
        <translation>第 %1 行第 %2 列解析出错：
%3</translation>
    </message>
</context>
<context>
    <name>RichTableEditor</name>
    <message>
        <source>Form</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>MilestoneTableFrm</name>
    <message>
        <source>Milestone Event</source>
        <translation>里程碑事件</translation>
    </message>
    <message>
        <source>+ Add Milestone</source>
        <translation>+ 添加里程碑</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Edit Milestone</source>
        <translation>编辑里程碑</translation>
    </message>
    <message>
        <source>Resave</source>
        <translation>重新保存</translation>
    </message>
</context>
<context>
    <name>MilestoneTableWdt</name>
    <message>
        <source>Click to input milestone event</source>
        <translation>点击输入里程碑事件</translation>
    </message>
</context>
<context>
    <name>WarningMsgBoxPrompt</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>InformMsgBox</name>
    <message>
        <source>Information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>OMessageBox</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>VQDialogBase</name>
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
    <name>OShadowWdt</name>
    <message>
        <source>OShadowWdt</source>
        <translation>遮罩</translation>
    </message>
</context>
<context>
    <name>FileShell</name>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
</context>
</TS>
