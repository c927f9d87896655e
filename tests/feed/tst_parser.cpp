// Feed records from backend messages: which records each message kind and
// project record type gives, the fields they carry, and the text the server
// controls arriving escaped wherever it becomes rich text.
#include "details/DynMsgParser.h"
#include "details/FeedText.h"
#include "details/FeedValueTables.h"
#include "details/SDynData.h"

#include "BackendCommands.h"
#include "FeedSamples.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::unique_ptr<SDynData>>;

// Takes ownership of each raw record pointer the parser returns by wrapping it in a unique_ptr, so
// every test frees its records when the vector goes out of scope.
Records parse(DynMsgParser& parser, const pb_clt_t_user& message)
{
    Records records;
    for (SDynData* record : parser.parse(&message))
        records.emplace_back(record);
    return records;
}

// One message item in text form, inside a batch of the sample group.
pb_clt_t_user batchOf(const std::string& items)
{
    // Wraps the items in one f_im_msg of group "1001_77", whose prefix matches the project id set
    // in parseItems; the related-feed cases depend on that match.
    const std::string text = "f_im_msg { f_group_id: \"1001_77\" " + items + " }";
    pb_clt_t_user message = feedsamples::fromText(text.c_str());
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; a text that fails to parse is reported with the text and still returned.
    EXPECT_TRUE(message.has_f_im_msg()) << text;
    return message;
}

// Builds a fresh parser for each call, because a parser drops a sequence number it has already
// seen; reusing one across cases would swallow later records. With projectFeed true it parses the
// project feed, with false the related feed.
Records parseItems(const std::string& items, bool projectFeed = true)
{
    DynMsgParser parser(projectFeed);
    // The related feed drops tasks of other projects and copies this user id into the task's
    // attrs, so both ids must be set before parsing.
    parser.setProjId(QStringLiteral("1001"));
    parser.setUserId(QStringLiteral("10001"));
    return parse(parser, batchOf(items));
}

// Keeps the records' order, so comparing against an expected vector checks both the kinds and
// their sequence.
std::vector<int> typesOf(const Records& records)
{
    std::vector<int> types;
    for (const auto& record : records)
        types.push_back(record->type);
    return types;
}

// A task of project 1001 with type 2, which the task test expects to be named "问题项", and an end
// time that becomes the "time" field.
const char kTask[] = "f_task_id: \"t-1\" f_prj_id: \"1001\" f_task_type: 2 f_task_desc: \"desc\" f_position: \"pos\" "
                     "f_assign_desc: \"people\" f_task_end: 1765872000";
// The f_last_report sub-message is what turns message kind 7 and record type 11 into a TaskReport;
// without it, those cases give nothing.
const char kReportTask[] = "f_task_id: \"t-1\" f_prj_id: \"1001\" f_task_desc: \"desc\" "
                           "f_last_report { f_report_id: \"r-1\" f_content: \"done\" }";

// Puts extra inside f_msg_prj_record. For example, projectRecord(7, file) gives "f_msg {
// f_msg_type: 14 ... f_msg_prj_record { record_type: 7 f_files {...} } }". The fixed sequence
// number 1 is harmless because parseItems uses a new parser each time.
std::string projectRecord(int recordType, const std::string& extra = std::string())
{
    return "f_msg { f_msg_type: 14 f_msg_body: \"b\" f_msg_seq_id: 1 f_msg_prj_record { record_type: "
        + std::to_string(recordType) + " " + extra + " } }";
}

// Message kind 14 is read through its project record type, while the other kinds are read
// directly. An empty expected vector means the item gives no record at all, for example when a
// task kind has no task.
TEST(FeedParser, MessageKindsAndRecordTypesGiveTheirRecords)
{
    const std::string task = std::string("f_task_info { ") + kTask + " }";
    const std::string report = std::string("f_task_info { ") + kReportTask + " }";
    const std::string file = "f_files { f_baseinfo { f_attach_name: \"a.txt\" } }";
    const struct
    {
        const char* what;
        std::string items;
        std::vector<int> types;
    } cases[] = {
        {"text message", "f_msg { f_msg_type: 5 f_msg_body: \"hi\" }", {SDynData::Text}},
        {"task message", std::string("f_msg { f_msg_type: 6 f_msg_body: \"b\" f_msg_task { ") + kTask + " } }",
         {SDynData::Task}},
        {"task message with a report", std::string("f_msg { f_msg_type: 7 f_msg_body: \"b\" f_msg_task { ") + kReportTask + " } }",
         {SDynData::TaskReport}},
        {"task kind without a task", "f_msg { f_msg_type: 6 f_msg_body: \"b\" }", {}},
        {"other kind without attachments", "f_msg { f_msg_type: 3 f_msg_body: \"b\" }", {}},
        {"record 0", projectRecord(0), {SDynData::Text}},
        {"record 1", projectRecord(1), {SDynData::Text}},
        {"record 2", projectRecord(2), {SDynData::ProjectChanged}},
        {"record 3", projectRecord(3), {SDynData::Text}},
        {"record 4 with task", projectRecord(4, task), {SDynData::Task}},
        {"record 5 without task", projectRecord(5), {}},
        {"record 6 with task", projectRecord(6, task), {SDynData::Task}},
        {"record 10 with task", projectRecord(10, task), {SDynData::Task}},
        {"record 11 with report", projectRecord(11, report), {SDynData::TaskReport}},
        {"record 11 without report", projectRecord(11, task), {}},
        {"record 7 with a file", projectRecord(7, file), {SDynData::File}},
        {"record 8 without files", projectRecord(8), {}},
        {"record 9", projectRecord(9), {SDynData::Text}},
        {"record 12", projectRecord(12, task), {}},
    };
    // c.what names the failing case, since every case runs in one test.
    for (const auto& c : cases)
        EXPECT_EQ(typesOf(parseItems(c.items)), c.types) << c.what;
}

// The sender's name is removed from the body only when the body starts with it exactly: "王工发布了通知"
// becomes "发布了通知", a name in the middle stays, and "王 工" with a space is no match.
TEST(FeedParser, CommonFieldsAndTheSendersNameCutOnlyAtTheStart)
{
    const struct
    {
        const char* body;
        const char* content;
    } cases[] = {
        {"王工发布了通知", "发布了通知"},
        {"通知王工到场", "通知王工到场"},
        {"王 工发布了通知", "王 工发布了通知"},
    };
    for (const auto& c : cases) {
        const Records records = parseItems(std::string("f_msg { f_msg_id: \"m-9\" f_msg_type: 5 f_msg_body: \"") + c.body
                                           + "\" f_sender_id: 10002 f_sender_name: \"王工\" f_send_time: 1765500000 "
                                             "f_msg_seq_id: 9 }");
        ASSERT_EQ(records.size(), 1u);
        const SDynData& record = *records.front();
        EXPECT_EQ(record.content, QString::fromUtf8(c.content)) << c.body;
        EXPECT_EQ(record.senderId, "10002");
        EXPECT_EQ(record.senderName, "王工");
        EXPECT_EQ(record.seqId, 9);
        EXPECT_EQ(record.attrs.value("msgid").toString(), "m-9");
        EXPECT_EQ(record.time.toSecsSinceEpoch(), 1765500000);
        // A message without a job gets "其他", which is also what the ValueTables test implies is
        // the list's last job.
        EXPECT_EQ(record.jobType, "其他") << "no job is the last job of the list";
        EXPECT_TRUE(record.headerPath.isEmpty()) << "the project feed shows the sender's avatar";
    }

    // In the related feed, a record gets the secretary icon, and a missing sequence number gives
    // seqId -1 rather than 0.
    const Records aboutMe = parseItems("f_msg { f_msg_type: 5 f_msg_body: \"x\" }", false);
    ASSERT_EQ(aboutMe.size(), 1u);
    EXPECT_EQ(aboutMe.front()->headerPath, ":/icon/resources/images/secretary.png");
    EXPECT_EQ(aboutMe.front()->seqId, -1);
    EXPECT_TRUE(aboutMe.front()->senderId.isEmpty());
}

// Any job not in the list becomes "其他". This covers an unknown title, an empty string and a title
// wrapped in markup, which is compared whole rather than stripped.
TEST(FeedParser, TheSendersJobComesFromTheRecordAndIsOneOfTheList)
{
    const struct
    {
        const char* job;
        const char* shown;
    } cases[] = {{"项目经理", "项目经理"}, {"总监", "其他"}, {"", "其他"}, {"<i>技术员</i>", "其他"}};
    for (const auto& c : cases) {
        const Records records =
            parseItems(projectRecord(0, std::string("sender { f_uid: 10007 f_name: \"n\" f_job_type: \"") + c.job + "\" }"));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front()->jobType, QString::fromUtf8(c.shown)) << c.job;
        // The message has no f_sender_id, so the id comes from the project record's sender uid.
        EXPECT_EQ(records.front()->senderId, "10007") << "taken from the record when the message has none";
    }
}

// Exactly four invited names become the first three plus "等4人", with the full list kept in data
// "text". Three names stay as sent and have no text. An empty name between two separators still
// counts as one name. A body without "邀请了" is not rewritten.
TEST(FeedParser, FourInvitedNamesCollapseAndThreeStayAsSent)
{
    const struct
    {
        const char* body;
        const char* content;
        const char* text;
    } cases[] = {
        {"李经理邀请了张三、李四、王五、赵六加入项目", "邀请了张三、李四、王五等4人加入项目", "新加入成员： 张三、李四、王五、赵六"},
        {"李经理邀请了张三、李四、王五加入项目", "邀请了张三、李四、王五加入项目", nullptr},
        {"李经理邀请了张三、、王五、赵六加入项目", "邀请了张三、、王五等4人加入项目", "新加入成员： 张三、、王五、赵六"},
        {"李经理请了张三、李四、王五、赵六加入项目", "请了张三、李四、王五、赵六加入项目", nullptr},
    };
    for (const auto& c : cases) {
        const Records records = parseItems(std::string("f_msg { f_msg_type: 14 f_msg_body: \"") + c.body
                                           + "\" f_sender_name: \"李经理\" f_msg_prj_record { record_type: 1 } }");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front()->content, QString::fromUtf8(c.content)) << c.body;
        // Record type 1 always gets the new-member icon, whether or not the names collapse.
        EXPECT_EQ(records.front()->headerPath, ":/icon/resources/images/new_member.png");
        if (c.text)
            EXPECT_EQ(records.front()->data.value("text").toString(), QString::fromUtf8(c.text)) << c.body;
        else
            EXPECT_FALSE(records.front()->data.contains("text")) << c.body;
    }
}

// For record type 9, a single receiver whose name starts the body replaces the sender: it gives
// its uid and job, and its name is cut from the body. Two receivers, none, or one whose name does
// not start the body leave the message's sender, with the job taken from the record's sender.
TEST(FeedParser, AMemberWhoJoinedBecomesTheSender)
{
    const std::string joined = "f_msg { f_msg_type: 14 f_msg_body: \"赵六加入了项目\" f_sender_id: 10003 "
                               "f_sender_name: \"李经理\" f_msg_prj_record { record_type: 9 "
                               "sender { f_uid: 10003 f_job_type: \"项目经理\" } %s } }";
    const struct
    {
        const char* receivers;
        const char* senderId;
        const char* job;
        const char* content;
    } cases[] = {
        {"receivers { f_uid: 10008 f_name: \"赵六\" f_job_type: \"安全员\" }", "10008", "安全员", "加入了项目"},
        {"receivers { f_uid: 10008 f_name: \"赵六\" f_job_type: \"保安\" }", "10008", "其他", "加入了项目"},
        {"receivers { f_uid: 10009 f_name: \"孙七\" }", "10003", "项目经理", "赵六加入了项目"},
        {"receivers { f_uid: 10008 f_name: \"赵六\" } receivers { f_uid: 10009 f_name: \"孙七\" }", "10003", "项目经理",
         "赵六加入了项目"},
        {"", "10003", "项目经理", "赵六加入了项目"},
    };
    for (const auto& c : cases) {
        std::string items = joined;
        // Fills the single %s placeholder with the receivers; an empty case leaves just the
        // surrounding spaces.
        items.replace(items.find("%s"), 2, c.receivers);
        const Records records = parseItems(items);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front()->senderId, c.senderId) << c.receivers;
        EXPECT_EQ(records.front()->jobType, QString::fromUtf8(c.job)) << c.receivers;
        EXPECT_EQ(records.front()->content, QString::fromUtf8(c.content)) << c.receivers;
    }
}

// One parser is used throughout, so the second parse sees sequence 74 again and gives nothing,
// while both records of the first parse share that number.
TEST(FeedParser, TwoAttachmentsGiveTwoFileRecordsAndARepeatedSequenceNone)
{
    DynMsgParser parser(true);
    const pb_clt_t_user message = batchOf(
        "f_msg { f_msg_type: 3 f_msg_body: \"b\" f_msg_seq_id: 74 "
        "f_attch { f_attach_name: \"现场.png\" f_attach_type: 2 f_attach_url: \"file/a.png\" f_attach_size: 307200 } "
        "f_attch { f_attach_name: \"清单.xlsx\" f_attach_url: \"file/b.xlsx\" f_attach_size: 20480 f_attach_id: \"f-2\" } }");
    const Records first = parse(parser, message);
    // Each attachment becomes its own File record, in the order the attachments were sent.
    ASSERT_EQ(typesOf(first), (std::vector<int>{SDynData::File, SDynData::File}));
    EXPECT_EQ(first[0]->data.value("f_attach_name").toString(), "现场.png");
    EXPECT_EQ(first[1]->data.value("f_attach_url").toString(), "file/b.xlsx");
    EXPECT_EQ(first[1]->data.value("f_attach_size").toInt(), 20480);
    EXPECT_EQ(first[1]->data.value("f_attach_id").toString(), "f-2");
    EXPECT_EQ(first[0]->seqId, 74);
    EXPECT_EQ(first[1]->seqId, 74);

    EXPECT_TRUE(parse(parser, message).empty()) << "the same sequence number again";
    parser.reset();
    EXPECT_EQ(parse(parser, message).size(), 2u) << "a reset forgets what was seen";
    // A null message gives an empty list rather than failing.
    EXPECT_TRUE(parser.parse(nullptr).isEmpty());
}

// Record type 7 gives a record for its first file only and marks it "upload", so the file can be
// located. Type 8, given the same files, gives a record without that attribute.
TEST(FeedParser, AnUploadedFileCanBeLocatedAndARemovedOneCannot)
{
    const std::string files = "f_files { f_baseinfo { f_attach_name: \"a.docx\" f_attach_id: \"f-1\" } } "
                              "f_files { f_baseinfo { f_attach_name: \"b.docx\" } }";
    const Records uploaded = parseItems(projectRecord(7, files));
    ASSERT_EQ(uploaded.size(), 1u) << "only the first file of a record";
    EXPECT_EQ(uploaded.front()->data.value("f_attach_name").toString(), "a.docx");
    EXPECT_TRUE(uploaded.front()->attrs.value("upload").toBool());
    const Records removed = parseItems(projectRecord(8, files));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_FALSE(removed.front()->attrs.contains("upload"));
}

// Each present field becomes one styled paragraph. An unknown project type, an empty city, and an
// area that is zero, infinite or NaN give no paragraph. The area is shown with two decimals, so
// 12.5 becomes "12.50". A begin and end give one range, a begin alone gives a start line, and a
// zero begin with an end gives only the end line.
TEST(FeedParser, ProjectInformationBecomesEscapedParagraphs)
{
    const struct
    {
        const char* info;
        const char* text;
    } cases[] = {
        {"f_prj_name: \"滨江\" f_prj_type: 2",
         "<p style = 'margin:10px'>项目名称 : 滨江</p><p style = 'margin:10px'>项目类型 : 市政工程</p>"},
        {"f_prj_type: 9", nullptr},
        {"f_province: \"浙江省\" f_prj_address: \"江南大道\"", "<p style = 'margin:10px'>  所在地 : 浙江省 江南大道</p>"},
        {"f_city: \"\"", nullptr},
        {"f_float_floor_area: 12.5", "<p style = 'margin:10px'>建筑面积 : 12.50万平米</p>"},
        {"f_float_floor_area: 0", nullptr},
        {"f_float_floor_area: inf", nullptr},
        {"f_float_floor_area: nan", nullptr},
        {"f_prj_begin: 1764518400 f_prj_end: 1796054400", "<p style = 'margin:10px'>项目工期 : 2025-12-01 - 2026-12-01</p>"},
        {"f_prj_begin: 1764518400", "<p style = 'margin:10px'>开始时间 : 2025-12-01</p>"},
        {"f_prj_begin: 0 f_prj_end: 1796054400", "<p style = 'margin:10px'>结束时间 : 2026-12-01</p>"},
        {"f_fenbao_danwei: \"A & B <公司>\"", "<p style = 'margin:10px'>分包单位 : A &amp; B &lt;公司&gt;</p>"},
        {"f_prj_name: \"<img src='x'>滨江</p><h1>花园</h1>\"",
         "<p style = 'margin:10px'>项目名称 : &lt;img src='x'&gt;滨江&lt;/p&gt;&lt;h1&gt;花园&lt;/h1&gt;</p>"},
    };
    for (const auto& c : cases) {
        const Records records = parseItems(projectRecord(2, std::string("f_prj_info { ") + c.info + " }"));
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records.front()->type, SDynData::ProjectChanged);
        if (c.text)
            EXPECT_EQ(records.front()->data.value("text").toString(), QString::fromUtf8(c.text)) << c.info;
        else
            EXPECT_FALSE(records.front()->data.contains("text")) << c.info;
    }
    // Record type 2 without f_prj_info still gives a ProjectChanged record, but its data stays
    // empty.
    const Records bare = parseItems(projectRecord(2));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare.front()->data.isEmpty()) << "no information, no text: the entry has no content widget";
}

// The sample gives three records. None of their "text" values may contain a raw image, script,
// bold or link tag.
TEST(FeedParser, HostileSampleArrivesEscapedWhereverItBecomesRichText)
{
    pb_clt_t_user hostile;
    ASSERT_TRUE(feedsamples::load("pushes/hostile.txt", hostile));
    DynMsgParser parser(true);
    const Records records = parse(parser, hostile);
    ASSERT_EQ(typesOf(records), (std::vector<int>{SDynData::ProjectChanged, SDynData::Text, SDynData::File}));
    for (const auto& record : records) {
        const QString text = record->data.value("text").toString();
        EXPECT_FALSE(text.contains("<img") || text.contains("<script") || text.contains("<b>") || text.contains("<a "))
            << text.toStdString();
    }
    EXPECT_TRUE(records[0]->data.value("text").toString().contains("&lt;script&gt;"));
    // The summary content keeps the server's markup unescaped; it is the data "text" that must
    // arrive escaped.
    EXPECT_EQ(records[0]->content, "修改了项目信息 <a href='file:///etc/passwd'>点此</a>")
        << "summaries keep the server's text; their labels show plain text";
    // Collapsing of invited names and escaping both apply: each name is escaped separately inside
    // the joined list.
    EXPECT_EQ(records[1]->data.value("text").toString(),
              "新加入成员： &lt;b&gt;甲&lt;/b&gt;、乙、丙、&lt;a href='x'&gt;丁&lt;/a&gt;");
}

// The project feed fills the task's data, including the type name, the end time and the play time,
// and leaves only "msgid" in attrs. The related feed adds what the task asks of the user, with the
// receiver and operator uids as string lists and the user id set in parseItems.
TEST(FeedParser, TaskRecordsCarryTheTaskAndInTheRelatedFeedWhatItAsksOfTheUser)
{
    const std::string item = std::string("f_msg { f_msg_id: \"m-5\" f_msg_type: 6 f_msg_body: \"b\" f_msg_task { ")
        + kTask + " f_task_status: 1 f_task_desc_type: 3 f_task_desc_playtime: 12 f_operate_type: 1 "
                  "f_receiver_uin: 10002 f_receiver_uin: 10003 f_operate_uin: 10002 f_operate_status: 0 } }";
    const Records project = parseItems(item, true);
    ASSERT_EQ(project.size(), 1u);
    const QVariantHash& data = project.front()->data;
    EXPECT_EQ(data.value("taskid").toString(), "t-1");
    EXPECT_EQ(data.value("desc").toString(), "desc");
    EXPECT_EQ(data.value("type").toString(), "问题项");
    EXPECT_EQ(data.value("location").toString(), "pos");
    EXPECT_EQ(data.value("people").toString(), "people");
    EXPECT_EQ(data.value("time").toString(), "End Time2025-12-16 16:00");
    EXPECT_EQ(data.value("status").toInt(), 1);
    EXPECT_EQ(data.value("task_desc_play_time").toInt(), 12);
    EXPECT_EQ(project.front()->attrs.keys(), QStringList{"msgid"}) << "the project feed asks nothing of the user";

    const Records related = parseItems(item, false);
    ASSERT_EQ(related.size(), 1u);
    const QVariantHash& attrs = related.front()->attrs;
    EXPECT_TRUE(attrs.value("aboutme").toBool());
    EXPECT_EQ(attrs.value("taskid").toString(), "t-1");
    EXPECT_EQ(attrs.value("operate_type").toInt(), 1);
    EXPECT_EQ(attrs.value("receiver_uids").toStringList(), (QStringList{"10002", "10003"}));
    EXPECT_EQ(attrs.value("operate_uids").toStringList(), QStringList{"10002"});
    EXPECT_EQ(attrs.value("operator_status").toInt(), 0);
    EXPECT_EQ(attrs.value("userid").toString(), "10001");
    // With an operate type, receivers and a msgid present, taskOperateKind gives 1, matching the
    // operate table in FeedRecords.
    EXPECT_EQ(related.front()->taskOperateKind(), 1);

    const std::string otherProject = std::string("f_msg { f_msg_type: 6 f_msg_body: \"b\" f_msg_task { ")
        + "f_task_id: \"t-9\" f_prj_id: \"2002\" } }";
    // Project 2002 differs from the parser's 1001, so only the related feed drops this task.
    EXPECT_TRUE(parseItems(otherProject, false).empty()) << "the related feed keeps its project's tasks";
    EXPECT_EQ(parseItems(otherProject, true).size(), 1u);
}

// In the project feed, a report's content is "回复" plus the reply-to name; the related feed puts
// the sponsor's name in front. For the attach list, the attachment of type 2 contributes its URL
// and the one of type 1 its name.
TEST(FeedParser, ReportRecordsNameWhoRepliedToWhom)
{
    const std::string item = "f_msg { f_msg_type: 7 f_msg_body: \"b\" f_msg_task { f_task_id: \"t-1\" f_prj_id: \"1001\" "
                             "f_task_desc: \"file/d.amr\" f_task_desc_type: 3 f_task_desc_playtime: 5 f_last_report { "
                             "f_report_id: \"r-1\" f_sponsor { f_uid: 10004 f_name: \"刘队长\" } "
                             "f_reply_to { f_uid: 10001 f_name: \"王工\" } f_content: \"file/c.amr\" f_content_type: 3 "
                             "f_playtime: 8 "
                             "f_attach_list { f_baseinfo { f_attach_name: \"p.jpg\" f_attach_type: 2 f_attach_url: \"file/p.jpg\" } } "
                             "f_attach_list { f_baseinfo { f_attach_name: \"记录.pdf\" f_attach_type: 1 f_attach_url: \"file/r.pdf\" } } "
                             "} } }";
    const Records project = parseItems(item, true);
    ASSERT_EQ(project.size(), 1u);
    const SDynData& report = *project.front();
    EXPECT_EQ(report.type, SDynData::TaskReport);
    EXPECT_EQ(report.content, "回复王工");
    EXPECT_EQ(report.data.value("task_desc").toString(), "file/d.amr");
    EXPECT_EQ(report.data.value("task_desc_play_time").toInt(), 5);
    EXPECT_EQ(report.data.value("content").toString(), "file/c.amr");
    EXPECT_EQ(report.data.value("report_play_time").toInt(), 8);
    EXPECT_EQ(report.data.value("attach_list").toStringList(), (QStringList{"file/p.jpg", "记录.pdf"}));
    EXPECT_EQ(report.attrs.value("reportid").toString(), "r-1");
    EXPECT_EQ(report.attrs.value("sponsor_id").toInt(), 10004);
    EXPECT_EQ(report.attrs.value("replyto_name").toString(), "王工");

    const Records related = parseItems(item, false);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related.front()->content, "刘队长回复王工");

    // Without f_reply_to, the content falls back to the body. Without attachments or a play time,
    // those keys are left out rather than set empty.
    const Records noReplyTo = parseItems(
        "f_msg { f_msg_type: 7 f_msg_body: \"汇报\" f_msg_task { f_task_id: \"t\" f_last_report { f_content: \"c\" } } }");
    ASSERT_EQ(noReplyTo.size(), 1u);
    EXPECT_EQ(noReplyTo.front()->content, "汇报");
    EXPECT_FALSE(noReplyTo.front()->data.contains("attach_list"));
    EXPECT_FALSE(noReplyTo.front()->data.contains("report_play_time"));
}

// A project log entry becomes a Text record only when it has both content and a time; the two
// incomplete logs are dropped.
TEST(FeedParser, ProjectLogsBecomeTextRecords)
{
    DynMsgParser parser(true);
    const pb_clt_t_user message = feedsamples::fromText(
        "f_prj_details { f_prj_log { f_log_content: \"创建了项目\" f_add_time: 1765500000 } "
        "f_prj_log { f_log_content: \"no time\" } f_prj_log { f_add_time: 1 } }");
    const Records records = parse(parser, message);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front()->content, "创建了项目");
    EXPECT_EQ(records.front()->time.toSecsSinceEpoch(), 1765500000);
    // An empty f_task_details gives no record.
    EXPECT_TRUE(parse(parser, feedsamples::fromText("f_task_details { }")).empty());
}

// The sample page's 13 records must come back in this order. After that, each push, parsed by the
// same parser, must give exactly one record.
TEST(FeedParser, SampleReplyAndPushesAllParse)
{
    DynMsgParser parser(true);
    pb_clt_t_user page;
    ASSERT_TRUE(feedsamples::load(QStringLiteral("%1.txt").arg(CmdGroupMessages), page));
    const Records records = parse(parser, page);
    EXPECT_EQ(typesOf(records),
              (std::vector<int>{SDynData::Text, SDynData::Text, SDynData::Text, SDynData::ProjectChanged, SDynData::Task,
                                SDynData::TaskReport, SDynData::File, SDynData::File, SDynData::Task, SDynData::Text,
                                SDynData::File, SDynData::File, SDynData::Task}));
    for (const char* push : {"text", "invited", "task", "report", "file", "project"}) {
        pb_clt_t_user message;
        ASSERT_TRUE(feedsamples::load(QStringLiteral("pushes/%1.txt").arg(push), message));
        EXPECT_EQ(parse(parser, message).size(), 1u) << push;
    }
}

// A run of 24 characters stays whole, while a run of 30 gets a zero-width space between every two
// characters. Surrogate pairs are split only between pairs, and emoji runs stay unchanged. A
// direction control is removed, and 40 combining marks are cut to 4.
TEST(FeedText, RunsWithoutABreakPointBreakAnywhereAndLongTextsAreCut)
{
    const QChar zw(0x200B);
    // Thirty characters with a break opportunity between each two.
    auto broken = [zw](const QString& character) {
        // Builds 30 copies of the character joined by U+200B, which is the form expected for a
        // long run.
        return QStringList(QVector<QString>(30, character).toList()).join(zw);
    };
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"words stay as they are", QStringLiteral("周五前完成脚手架检查, see report-2025 (v2)"),
         QStringLiteral("周五前完成脚手架检查, see report-2025 (v2)")},
        {"a short run stays whole", QString(24, QLatin1Char('X')), QString(24, QLatin1Char('X'))},
        {"a long run breaks between its characters", QString(30, QLatin1Char('X')) + QStringLiteral(" 完成"),
         broken(QStringLiteral("X")) + QStringLiteral(" 完成")},
        {"emoji break by themselves", QStringLiteral("😀").repeated(30), QStringLiteral("😀").repeated(30)},
        {"never inside a character of two units", QStringLiteral("𝐀").repeated(30), broken(QStringLiteral("𝐀"))},
        {"controls of direction go, piles of marks are cut",
         QStringLiteral("\u202E王工 ") + "e" + QString(40, QChar(0x0301)),
         QStringLiteral("王工 ") + "e" + QString(4, QChar(0x0301))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedText::shown(c.text), c.shown) << c.name;

    // A 200,000-character run, with its break points removed, must be exactly kMaxCharacters
    // characters followed by "...".
    const QString shown = FeedText::shown(QString(200000, QLatin1Char('X')));
    EXPECT_EQ(QString(shown).remove(zw), QString(FeedText::kMaxCharacters, QLatin1Char('X')) + QStringLiteral("..."));
}

TEST(FeedRecords, OperateKindsAndCounterparts)
{
    // Builds a Task record that can leave out its receivers or msgid, so that each precondition of
    // taskOperateKind can be tested alone.
    auto task = [](int operateType, const char* taskId, bool receivers = true, bool msgid = true) {
        SDynData record(SDynData::Task);
        record.content = QStringLiteral("c");
        record.data.insert("taskid", QString::fromLatin1(taskId));
        record.attrs.insert("operate_type", operateType);
        if (receivers)
            record.attrs.insert("receiver_uids", QStringList{"1"});
        if (msgid)
            record.attrs.insert("msgid", "m");
        return record;
    };
    const struct
    {
        int operateType;
        int kind;
    } kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 2}, {6, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(task(k.operateType, "t").taskOperateKind(), k.kind) << k.operateType;
    // A record without receivers, without a msgid, or of a type other than Task gives kind 0.
    EXPECT_EQ(task(1, "t", false).taskOperateKind(), 0);
    EXPECT_EQ(task(1, "t", true, false).taskOperateKind(), 0);
    SDynData text = task(1, "t");
    text.type = SDynData::Text;
    EXPECT_EQ(text.taskOperateKind(), 0);

    // Two records are counterparts only when their kinds are 1 and 2 and they share a task id. A
    // same-kind pair, another task, or a kind-0 partner do not count.
    EXPECT_TRUE(task(1, "t").isCounterpartOf(task(2, "t")));
    EXPECT_FALSE(task(1, "t").isCounterpartOf(task(3, "t"))) << "same kind";
    EXPECT_FALSE(task(1, "t").isCounterpartOf(task(2, "u"))) << "another task";
    EXPECT_FALSE(task(1, "t").isCounterpartOf(task(6, "t")));

    // A Weather record is valid only once it has content; changing the type to 7 makes it invalid
    // again.
    SDynData record(SDynData::Weather);
    EXPECT_FALSE(record.isValid());
    record.content = QStringLiteral("x");
    EXPECT_TRUE(record.isValid());
    record.type = 7;
    EXPECT_FALSE(record.isValid());
}

TEST(FeedRecords, ValueTables)
{
    // A code outside a table gives an empty name, for example task type 5 or project type 0.
    EXPECT_EQ(taskTypeName(3), "通知项");
    EXPECT_EQ(taskTypeName(5), "");
    EXPECT_EQ(taskStatusName(2), "延期");
    EXPECT_EQ(projectTypeName(8), "其他");
    EXPECT_EQ(projectTypeName(0), "");
    // The job list has nine entries; jobs not among them are shown as "其他".
    EXPECT_EQ(jobTypeList().size(), 9);
    EXPECT_EQ(jobTypeList().constFirst(), "项目总工");
}

} // namespace
