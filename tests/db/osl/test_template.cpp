// The user database template: every column the address book and the project
// layer read or write exists, keyed tables keep one row per key under the
// mapping's whole-row replace, and the engine numbers contact groups.
#include "OslTestFolder.h"

#include "ORMSession.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <QSet>

using namespace ostrel;

namespace {

QSet<QString> columnsOf(const QString& database, const QString& table)
{
    QSet<QString> names;
    for (const QString& row : sqliteRows(database, "select name from pragma_table_info('" + table + "')"))
        names.insert(row);
    return names;
}

// Each entry names a table in the template, its key columns, and the columns the libraries use.
struct TableCase
{
    const char* table;
    // An empty list marks a table with no key, which ReplaceByKeyKeepsOneRow skips.
    QStringList keys;
    QStringList columns; // what the libraries read and write
};

const TableCase kTables[] = {
    {"tb_users", {"f_uin"},
     {"f_uin", "f_name", "f_phone", "group_id", "state", "f_company", "f_company_type", "f_job_type", "f_province", "f_city"}},
    {"tb_user_group", {"group_name"}, {"group_id", "group_name"}},
    {"tb_projects", {"project_id"},
     {"project_id", "f_prj_name", "f_add_time", "f_creater_uin", "f_prj_type", "f_province", "f_city", "f_prj_address",
      "f_floor_area", "f_jianzhu_danwei", "f_shigong_danwei", "f_fenbao_danwei", "f_jianli_danwei", "f_prj_end",
      "f_prj_begin", "f_member_count", "owner", "state"}},
    {"tb_project_plans", {"plan_id"},
     {"project_id", "plan_id", "plan_name", "plan_type", "begin_date", "end_date", "creator", "enable_edit",
      "enable_comment", "create_date"}},
    // A project task turned into a plan task brings the project-task columns.
    {"tb_plan_tasks", {"f_task_id"},
     {"plan_id", "f_task_id", "f_task_desc", "f_task_begin", "f_task_end", "f_sponsor", "create_time", "wps",
      "f_prj_id", "f_task_status", "f_task_desc_type", "f_task_type", "f_position"}},
    {"tb_project_tasks", {"f_task_id"},
     {"f_prj_id", "f_task_id", "f_task_desc", "f_task_begin", "f_task_end", "f_sponsor", "create_time",
      "f_task_status", "f_task_desc_type", "f_task_type", "f_position"}},
    {"tb_task_members", {"f_task_id", "user_id"}, {"f_task_id", "user_id"}},
    {"tb_project_members", {}, {"project_id", "f_uin", "f_phone", "f_name", "f_job_type"}},
    {"tb_project_milestones", {}, {"project_id", "proejct_event", "end_date"}},
    {"tb_project_calendars", {}, {"project_id", "desc", "begin_date", "end_date"}},
};

} // namespace

using TemplateTest = OpenDatabaseTest<ORMSession>;

TEST_F(TemplateTest, EveryTableHasItsColumns)
{
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.table);
        const QSet<QString> columns = columnsOf(m_path, c.table);
        for (const QString& column : c.columns)
            EXPECT_TRUE(columns.contains(column)) << column.toStdString();
    }
    // Friend entries are copied into tb_users field by field.
    const QSet<QString> users = columnsOf(m_path, "tb_users");
    // Every non-repeated field of the friend message must exist as a tb_users column. A new scalar
    // field therefore fails here until the template gains the column.
    const google::protobuf::Descriptor* entry = pb_user_t_friend::descriptor();
    for (int i = 0; i < entry->field_count(); ++i) {
        if (!entry->field(i)->is_repeated())
            EXPECT_TRUE(users.contains(QString::fromStdString(entry->field(i)->name()))) << entry->field(i)->name();
    }
}

TEST_F(TemplateTest, ReplaceByKeyKeepsOneRow)
{
    for (const TableCase& c : kTables) {
        if (c.keys.isEmpty())
            continue;
        SCOPED_TRACE(c.table);
        for (const char* value : {"first", "second"}) {
            // The row is rebuilt for each value, so the second write is a fresh object with the
            // same key.
            BaseImpl<CommonORMObject> row(c.table, c.keys, c.columns);
            for (const QString& key : c.keys)
                row.setValue(key, QStringLiteral("k"));
            // The last non-key column gets the changing value. For tb_user_group, whose last
            // column is its key group_name, other stays empty and only the key is written.
            const QString other = c.columns.last() == c.keys.last() ? QString() : c.columns.last();
            if (!other.isEmpty())
                row.setValue(other, QString::fromLatin1(value));
            // update writes the whole row by key, so the second pass must replace the first row
            // rather than add another.
            ASSERT_EQ(m_db.update(row), 0) << m_db.GetLastErr();
        }
        // Two writes under key "k" must leave exactly one row.
        EXPECT_EQ(sqliteValue(m_path, QStringLiteral("select count(*) from %1").arg(c.table)), "1");
    }
}

TEST_F(TemplateTest, DatabaseNumbersGroupsAndKeepsUserNumbersAsText)
{
    for (const char* name : {"Site A", "Site B"}) {
        BaseImpl<CommonORMObject> group("tb_user_group", {"group_name"}, {"group_id", "group_name"});
        group.setValue("group_name", QString::fromLatin1(name));
        // No group_id is set, so the numbers 1 and 2 checked below come from the database.
        ASSERT_EQ(m_db.create(group), 0);
    }
    EXPECT_EQ(sqliteRows(m_path, "select group_id, group_name from tb_user_group order by group_id"),
              (QStringList{"1|Site A", "2|Site B"}));

    BaseImpl<CommonORMObject> user("tb_users", {"f_uin"}, {"f_uin"});
    // 4294967295 is the largest unsigned 32-bit value and does not fit a signed int. It must come
    // back as text with every digit.
    user.setValue("f_uin", uint(4294967295u));
    ASSERT_EQ(m_db.create(user), 0);
    EXPECT_EQ(sqliteValue(m_path, "select typeof(f_uin) || ' ' || f_uin from tb_users"), "text 4294967295");
}
