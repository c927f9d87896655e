/*
 * Builds the pb_clt_t_user messages that feed tests hand to the client. Some are parsed from the
 * sample folder or from inline text, or serialised to bytes. Others are generated: a group's
 * information, a page of numbered text messages, and single pushed records of each RecordKind for
 * the sample group. pushedRecord first fills a frame shared by all kinds (group, sequence, sender,
 * project record) and then the part of the chosen kind; setTask and recordText supply the task
 * fields and the filler text that several kinds share.
 */
#include "FeedSamples.h"

#include <google/protobuf/text_format.h>

#include <QFile>

#include <cstdio>

namespace feedsamples {

QString folder()
{
    // The folder is fixed at build time by the KX_FEED_SAMPLES_DIR macro.
    return QStringLiteral(KX_FEED_SAMPLES_DIR);
}

bool load(const QString& relative, pb_clt_t_user& message)
{
    QFile file(folder() + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return false;
    }
    if (!google::protobuf::TextFormat::ParseFromString(file.readAll().toStdString(), &message)) {
        std::fprintf(stderr, "%s is no pb_clt_t_user in text form\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

pb_clt_t_user fromText(const char* text)
{
    pb_clt_t_user message;
    // Cleared so that a failed parse yields an empty message rather than a partly filled one.
    if (!google::protobuf::TextFormat::ParseFromString(text, &message))
        message.Clear();
    return message;
}

QByteArray bytesOf(const pb_clt_t_user& message)
{
    return QByteArray::fromStdString(message.SerializeAsString());
}

pb_clt_t_user groupInfo(const QString& groupId, int latest, int initial)
{
    pb_clt_t_user message;
    pb_clt_t_group_item* item = message.mutable_f_prj_record_group()->add_f_im_group();
    item->set_f_group_id(groupId.toStdString());
    item->set_f_seq(latest);
    item->set_f_init_seqid(initial);
    return message;
}

pb_clt_t_user generatedPage(const QString& groupId, int first, int count, int latest, int initial, qint64 baseTime)
{
    pb_clt_t_user message;
    pb_im_t_msg* page = message.mutable_f_im_msg();
    page->set_f_group_id(groupId.toStdString());
    // For first 10, count 5, latest 12 and initial 0 the page holds 11 and 12; with initial 11 it
    // starts at qMax(11, 12) = 12, so only 12. When first is at or past latest the page is empty
    // but still names the group.
    for (int seq = qMax(first + 1, initial + 1); seq <= first + count && seq <= latest; ++seq) {
        pb_im_t_msg_item* item = page->add_f_msg();
        item->set_f_msg_id(QStringLiteral("m-%1").arg(seq).toStdString());
        item->set_f_msg_type(5);
        item->set_f_msg_body(QStringLiteral("第%1条动态").arg(seq).toStdString());
        // Senders cycle through 10002, 10003 and 10004 as seq % 3 goes 0, 1, 2, with the name's
        // number following the same index.
        item->set_f_sender_id(10002 + seq % 3);
        item->set_f_sender_name(QStringLiteral("成员%1").arg(seq % 3).toStdString());
        // Message 11 is sent at baseTime + 660.
        item->set_f_send_time(int(baseTime + 60 * seq));
        item->set_f_msg_seq_id(seq);
    }
    return message;
}

namespace {

void setTask(pb_im_t_msg_task& task, int seq, const std::string& text, qint64 time)
{
    task.set_f_task_id(QStringLiteral("t-burst-%1").arg(seq).toStdString());
    task.set_f_prj_id(kProjectId.toStdString());
    // Type cycles through 1 to 4 and status through 0 to 2 with seq; the end lies one day (86400
    // s) after time. The id "t-burst-<seq>" ties the task to its push.
    task.set_f_task_type(1 + seq % 4);
    task.set_f_task_desc(text);
    task.set_f_task_desc_type(1);
    task.set_f_position(text);
    task.set_f_assign_desc(text);
    task.set_f_task_end(int(time + 86400));
    task.set_f_task_status(seq % 3);
}

} // namespace

QString recordText(int textLength)
{
    const QString unit = QStringLiteral("滨江区江南大道88号华东建设集团");
    // Repeated just past the wanted length, then cut. The unit has 16 characters, so textLength 40
    // repeats it 40 / 16 + 1 = 3 times (48) and keeps 40; textLength 0 gives an empty text.
    return unit.repeated(textLength / unit.size() + 1).left(textLength);
}

pb_clt_t_user pushedRecord(RecordKind kind, int seq, int textLength, qint64 time)
{
    constexpr int kProjectRecord = 14;
    constexpr int kTextMessage = 5;
    // One text serves every kind, so each visible field of a record has the same length.
    const std::string text = recordText(textLength).toStdString();
    pb_clt_t_user message;
    pb_im_t_msg* page = message.mutable_f_im_msg();
    page->set_f_group_id(kGroupId.toStdString());
    pb_im_t_msg_item* item = page->add_f_msg();
    item->set_f_msg_id(QStringLiteral("m-%1").arg(seq).toStdString());
    // Every kind starts as a project record; only Text switches the type to a text message
    // afterwards.
    item->set_f_msg_type(kProjectRecord);
    item->set_f_sender_id(10006);
    item->set_f_sender_name("李经理");
    item->set_f_send_time(int(time));
    item->set_f_msg_seq_id(seq);
    // The "#<seq> " prefix comes first; each kind appends its own words after it.
    item->set_f_msg_body(QStringLiteral("#%1 ").arg(seq).toStdString());
    pb_im_t_msg_prj_record* record = item->mutable_f_msg_prj_record();
    record->set_f_prj_id(kProjectId.toStdString());
    pb_im_t_msg_prj_record_base_user* sender = record->mutable_sender();
    sender->set_f_uid(10006);
    sender->set_f_name("李经理");
    sender->set_f_job_type("项目经理");
    switch (kind) {
    case RecordKind::Text:
        item->set_f_msg_type(kTextMessage);
        // A text push carries no project record at all, only the body "#<seq> " followed by the
        // text.
        item->clear_f_msg_prj_record();
        item->mutable_f_msg_body()->append(text);
        break;
    case RecordKind::Task:
        record->set_record_type(4);
        item->mutable_f_msg_body()->append("创建了任务");
        setTask(*record->mutable_f_task_info(), seq, text, time);
        break;
    case RecordKind::Report: {
        record->set_record_type(11);
        item->mutable_f_msg_body()->append("提交了工作汇报");
        pb_im_t_msg_task& task = *record->mutable_f_task_info();
        setTask(task, seq, text, time);
        // The report sits in the task's last report and shares its sequence number: task
        // "t-burst-<seq>", report "r-burst-<seq>", time equal to the push's time.
        pb_prj_t_task_report& report = *task.mutable_f_last_report();
        report.set_f_report_id(QStringLiteral("r-burst-%1").arg(seq).toStdString());
        report.mutable_f_sponsor()->set_f_uid(10006);
        report.mutable_f_sponsor()->set_f_name("李经理");
        report.set_f_content(text);
        report.set_f_content_type(1);
        report.set_f_report_time(int(time));
        break;
    }
    case RecordKind::File: {
        record->set_record_type(7);
        item->mutable_f_msg_body()->append("上传了文件");
        // A single file entry, its name the text plus ".pdf" and its size fixed at 4096.
        pb_im_t_msg_attach& file = *record->add_f_files()->mutable_f_baseinfo();
        file.set_f_attach_name(text + ".pdf");
        file.set_f_attach_type(1);
        file.set_f_attach_url(QStringLiteral("file/burst-%1.pdf").arg(seq).toStdString());
        file.set_f_attach_size(4096);
        file.set_f_attach_id(QStringLiteral("f-burst-%1").arg(seq).toStdString());
        break;
    }
    case RecordKind::ProjectChange: {
        record->set_record_type(2);
        item->mutable_f_msg_body()->append("修改了项目信息");
        pb_prj_t_info& info = *record->mutable_f_prj_info();
        info.set_f_prj_name("滨江花园二期");
        info.set_f_prj_type(1);
        info.set_f_province("浙江省");
        info.set_f_city("杭州市");
        info.set_f_prj_address(text);
        info.set_f_shigong_danwei("华东建设集团");
        break;
    }
    case RecordKind::Invitation:
        record->set_record_type(1);
        // An invitation puts the text only into the body; its record holds just the project id,
        // the sender and the record type.
        item->mutable_f_msg_body()->append("邀请了" + text + "、张三、李四、王五加入项目");
        break;
    }
    return message;
}

} // namespace feedsamples
