/*
 * Turns push messages into new SDynData records for the caller to own. An IM message is read item
 * by item, skipping sequence numbers already seen since the last reset; its kind picks a builder,
 * and every builder finishes with fillCommon. Project detail logs become plain text records. The
 * related-to-me form, chosen by projectFeed false, drops tasks of other projects, adds task
 * attributes and shows the secretary picture.
 */
#include "details/DynMsgParser.h"

#include "details/FeedText.h"
#include "details/FeedValueTables.h"
#include "details/ProjectInfoText.h"
#include "details/SDynData.h"

#include "pb_hxr.pb.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Message kinds and project record types the feed understands.
enum MessageKind : unsigned { KindText = 5, KindTask = 6, KindTaskChanged = 7, KindProjectRecord = 14 };
enum RecordType : int {
    RecordText = 0,
    RecordInvited = 1,
    RecordProjectChanged = 2,
    RecordNotice = 3,
    RecordTaskCreated = 4,
    RecordTaskChanged = 5,
    RecordTaskFinished = 6,
    RecordFileUploaded = 7,
    RecordFileRemoved = 8,
    RecordMemberJoined = 9,
    RecordTaskDelayed = 10,
    RecordTaskReported = 11,
};
constexpr int kVoiceDescription = 3;
constexpr int kPictureAttachment = 2;

const QString kSecretaryPicture = QStringLiteral(":/icon/resources/images/secretary.png");
const QString kNewMemberPicture = QStringLiteral(":/icon/resources/images/new_member.png");

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString normalisedJob(const QString& job)
{
    // An unknown job, an empty one included, becomes the last listed job type.
    return jobTypeList().contains(job) ? job : jobTypeList().constLast();
}

// Repeated numeric ids as decimal strings, in order.
QStringList decimalList(const google::protobuf::RepeatedField<google::protobuf::int32>& ids)
{
    QStringList list;
    for (const auto id : ids)
        list << QString::number(id);
    return list;
}

} // namespace

DynMsgParser::DynMsgParser(bool projectFeed)
    : m_projectFeed(projectFeed)
{
}

void DynMsgParser::setProjId(const QString& projectId)
{
    m_projectId = projectId;
}

void DynMsgParser::setUserId(const QString& userId)
{
    m_userId = userId;
}

void DynMsgParser::reset()
{
    // Forgets the sequence numbers seen, so repeats are parsed again.
    m_seenSeqIds.clear();
}

QList<SDynData*> DynMsgParser::parse(const pb_clt_t_user* message)
{
    QList<SDynData*> records;
    // A null message gives an empty list.
    if (!message)
        return records;
    if (message->has_f_im_msg()) {
        for (const pb_im_t_msg_item& item : message->f_im_msg().f_msg()) {
            // Items without a sequence number are never skipped.
            if (item.has_f_msg_seq_id()) {
                if (m_seenSeqIds.contains(item.f_msg_seq_id()))
                    continue;
                m_seenSeqIds.insert(item.f_msg_seq_id());
            }
            parseItem(item, records);
        }
    } else if (message->has_f_prj_details()) {
        for (const pb_prj_t_log& log : message->f_prj_details().f_prj_log()) {
            // Logs without content or add time are dropped.
            if (!log.has_f_log_content() || !log.has_f_add_time())
                continue;
            auto* record = new SDynData(SDynData::Text);
            record->content = fromStd(log.f_log_content());
            record->time = QDateTime::fromSecsSinceEpoch(log.f_add_time());
            records << record;
        }
    }
    return records;
}

void DynMsgParser::parseItem(const pb_im_t_msg_item& item, QList<SDynData*>& out) const
{
    // Project records come first; task kinds need a task part, and any other kind gives one file
    // record per attachment, none when there are none.
    const unsigned kind = item.f_msg_type();
    if (kind == KindProjectRecord) {
        parseProjectRecord(item, out);
    } else if (item.has_f_msg_task() && (kind == KindTask || kind == KindTaskChanged)) {
        if (SDynData* record = taskItem(item))
            out << record;
    } else if (kind == KindText) {
        out << commonRecord(SDynData::Text, item);
    } else {
        for (const pb_im_t_msg_attach& attach : item.f_attch())
            out << fileRecord(attach, item);
    }
}

void DynMsgParser::parseProjectRecord(const pb_im_t_msg_item& item, QList<SDynData*>& out) const
{
    const pb_im_t_msg_prj_record& record = item.f_msg_prj_record();
    SDynData* result = nullptr;
    // Record types without a case give nothing.
    switch (record.record_type()) {
    case RecordText:
    case RecordNotice:
        result = commonRecord(SDynData::Text, item);
        break;
    case RecordInvited:
        result = invitationRecord(item);
        break;
    case RecordProjectChanged:
        result = commonRecord(SDynData::ProjectChanged, item);
        // A non-empty project info text is stored as the entry's text.
        if (record.has_f_prj_info()) {
            const QString text = projectInfoText(record.f_prj_info());
            if (!text.isEmpty())
                result->data.insert(QStringLiteral("text"), text);
        }
        break;
    case RecordMemberJoined:
        result = joinedRecord(item);
        break;
    case RecordTaskCreated:
    case RecordTaskChanged:
    case RecordTaskFinished:
    case RecordTaskDelayed:
        // Task records without task info give nothing.
        if (record.has_f_task_info())
            result = taskRecord(record.f_task_info(), item);
        break;
    case RecordTaskReported:
        if (record.has_f_task_info() && record.f_task_info().has_f_last_report())
            result = reportRecord(record.f_task_info(), item);
        break;
    case RecordFileUploaded:
    case RecordFileRemoved:
        if (record.f_files_size() > 0) {
            // Only the first file is shown; the upload flag makes AttachWdt offer its View button.
            result = fileRecord(record.f_files(0).f_baseinfo(), item);
            if (record.record_type() == RecordFileUploaded)
                result->attrs.insert(QStringLiteral("upload"), true);
        }
        break;
    default:
        break;
    }
    if (result)
        out << result;
}

SDynData* DynMsgParser::taskItem(const pb_im_t_msg_item& item) const
{
    const pb_im_t_msg_task& task = item.f_msg_task();
    // The related-to-me feed keeps only tasks of the shown project; a task with a last report
    // becomes a report entry.
    if (!m_projectFeed && fromStd(task.f_prj_id()) != m_projectId)
        return nullptr;
    return task.has_f_last_report() ? reportRecord(task, item) : taskRecord(task, item);
}

SDynData* DynMsgParser::taskRecord(const pb_im_t_msg_task& task, const pb_im_t_msg_item& item) const
{
    auto* record = new SDynData(SDynData::Task);
    QVariantHash& data = record->data;
    data.insert(QStringLiteral("taskid"), fromStd(task.f_task_id()));
    data.insert(QStringLiteral("desc"), fromStd(task.f_task_desc()));
    data.insert(QStringLiteral("type"), taskTypeName(task.f_task_type()));
    data.insert(QStringLiteral("location"), fromStd(task.f_position()));
    data.insert(QStringLiteral("people"), fromStd(task.f_assign_desc()));
    // The end time is a translated label followed by the date as yyyy-MM-dd hh:mm.
    data.insert(QStringLiteral("time"),
                QCoreApplication::translate("DynMsgParser", "End Time")
                    + QDateTime::fromSecsSinceEpoch(task.f_task_end()).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (task.has_f_task_status())
        data.insert(QStringLiteral("status"), task.f_task_status());
    // Voice descriptions carry their playing time.
    if (task.f_task_desc_type() == kVoiceDescription)
        data.insert(QStringLiteral("task_desc_play_time"), task.f_task_desc_playtime());

    if (!m_projectFeed) {
        // Attributes only related-to-me entries carry: the operation, receivers, operators, their
        // status and the user; insertLocked passes them on in task notifications.
        QVariantHash& attrs = record->attrs;
        attrs.insert(QStringLiteral("aboutme"), true);
        attrs.insert(QStringLiteral("taskid"), fromStd(task.f_task_id()));
        if (task.has_f_operate_type())
            attrs.insert(QStringLiteral("operate_type"), task.f_operate_type());
        if (task.f_receiver_uin_size() > 0)
            attrs.insert(QStringLiteral("receiver_uids"), decimalList(task.f_receiver_uin()));
        if (task.f_operate_uin_size() > 0)
            attrs.insert(QStringLiteral("operate_uids"), decimalList(task.f_operate_uin()));
        if (task.has_f_operate_status())
            attrs.insert(QStringLiteral("operator_status"), task.f_operate_status());
        attrs.insert(QStringLiteral("userid"), m_userId);
    }
    fillCommon(*record, item);
    return record;
}

SDynData* DynMsgParser::reportRecord(const pb_im_t_msg_task& task, const pb_im_t_msg_item& item) const
{
    auto* record = new SDynData(SDynData::TaskReport);
    const pb_prj_t_task_report& report = task.f_last_report();
    QVariantHash& data = record->data;
    data.insert(QStringLiteral("taskid"), fromStd(task.f_task_id()));
    data.insert(QStringLiteral("task_desc"), fromStd(task.f_task_desc()));
    if (task.f_task_desc_type() == kVoiceDescription)
        data.insert(QStringLiteral("task_desc_play_time"), task.f_task_desc_playtime());
    data.insert(QStringLiteral("title"), fromStd(report.f_title()));
    data.insert(QStringLiteral("content"), fromStd(report.f_content()));
    data.insert(QStringLiteral("content_type"), report.f_content_type());
    if (report.has_f_playtime())
        data.insert(QStringLiteral("report_play_time"), report.f_playtime());
    if (report.f_attach_list_size() > 0) {
        QStringList attachments;
        for (const pb_prj_t_base_file& file : report.f_attach_list()) {
            const pb_im_t_msg_attach& info = file.f_baseinfo();
            // Picture attachments are listed by URL, others by name.
            attachments << fromStd(info.f_attach_type() == kPictureAttachment ? info.f_attach_url() : info.f_attach_name());
        }
        data.insert(QStringLiteral("attach_list"), attachments);
    }

    QVariantHash& attrs = record->attrs;
    attrs.insert(QStringLiteral("reportid"), fromStd(report.f_report_id()));
    if (report.has_f_sponsor()) {
        if (report.f_sponsor().has_f_uid())
            attrs.insert(QStringLiteral("sponsor_id"), report.f_sponsor().f_uid());
        if (report.f_sponsor().has_f_name())
            attrs.insert(QStringLiteral("sponsor_name"), fromStd(report.f_sponsor().f_name()));
    }
    if (report.has_f_reply_to()) {
        if (report.f_reply_to().has_f_uid())
            attrs.insert(QStringLiteral("replyto_id"), report.f_reply_to().f_uid());
        if (report.f_reply_to().has_f_name())
            attrs.insert(QStringLiteral("replyto_name"), fromStd(report.f_reply_to().f_name()));
    }
    // fillCommon sets content from the body, so the rewrite below must follow it.
    fillCommon(*record, item);

    const QString sponsor = attrs.value(QStringLiteral("sponsor_name")).toString();
    const QString replyTo = attrs.value(QStringLiteral("replyto_name")).toString();
    // With both names known, content becomes the reply word and the replied-to name, with the
    // sponsor's name in front only in the related-to-me feed.
    if (!sponsor.isEmpty() && !replyTo.isEmpty())
        record->content = (m_projectFeed ? QString() : sponsor) + QStringLiteral("回复") + replyTo;
    return record;
}

SDynData* DynMsgParser::fileRecord(const pb_im_t_msg_attach& attach, const pb_im_t_msg_item& item) const
{
    auto* record = new SDynData(SDynData::File);
    record->data.insert(QStringLiteral("f_attach_name"), fromStd(attach.f_attach_name()));
    record->data.insert(QStringLiteral("f_attach_size"), attach.f_attach_size());
    record->data.insert(QStringLiteral("f_attach_url"), fromStd(attach.f_attach_url()));
    record->data.insert(QStringLiteral("f_attach_id"), fromStd(attach.f_attach_id()));
    fillCommon(*record, item);
    return record;
}

SDynData* DynMsgParser::invitationRecord(const pb_im_t_msg_item& item) const
{
    SDynData* record = commonRecord(SDynData::Text, item);
    // Replaces whatever picture fillCommon set.
    record->headerPath = kNewMemberPicture;

    static const QString invited = QStringLiteral("邀请了");
    static const QString joined = QStringLiteral("加入项目");
    const QString& content = record->content;
    // Content not framed by the invitation and joining phrases is kept as it is.
    if (!content.startsWith(invited) || !content.endsWith(joined))
        return record;
    const QString namesText = content.mid(invited.size(), content.size() - invited.size() - joined.size());
    // Empty names are kept, so they count toward the total.
    const QStringList names = namesText.split(QStringLiteral("、"), Qt::KeepEmptyParts);
    if (names.size() <= 3)
        return record;
    // With more than three names the content keeps the first three and the total, so five names
    // give the first three and 5; the full list goes to the data text, HTML-escaped.
    record->content = invited + names.at(0) + QStringLiteral("、") + names.at(1) + QStringLiteral("、") + names.at(2)
        + QStringLiteral("等") + QString::number(names.size()) + QStringLiteral("人") + joined;
    record->data.insert(QStringLiteral("text"), QStringLiteral("新加入成员： ") + FeedText::shown(namesText).toHtmlEscaped());
    return record;
}

SDynData* DynMsgParser::joinedRecord(const pb_im_t_msg_item& item) const
{
    SDynData* record = commonRecord(SDynData::Text, item);
    const pb_im_t_msg_prj_record& projectRecord = item.f_msg_prj_record();
    // Needs a sender and exactly one receiver whose name begins the content; otherwise the plain
    // text entry stays.
    if (!projectRecord.has_sender() || projectRecord.receivers_size() != 1)
        return record;
    const pb_im_t_msg_prj_record_base_user& member = projectRecord.receivers(0);
    const QString name = fromStd(member.f_name());
    if (!record->content.startsWith(name))
        return record;
    // The entry is credited to the joined member, with their normalised job and fixed content.
    record->senderId = QString::number(member.f_uid());
    record->senderName = name;
    record->jobType = normalisedJob(fromStd(member.f_job_type()));
    record->content = QStringLiteral("加入了项目");
    return record;
}

SDynData* DynMsgParser::commonRecord(int type, const pb_im_t_msg_item& item) const
{
    auto* record = new SDynData(type);
    fillCommon(*record, item);
    return record;
}

void DynMsgParser::fillCommon(SDynData& record, const pb_im_t_msg_item& item) const
{
    // -1 marks an item without a sequence number.
    record.seqId = item.has_f_msg_seq_id() ? item.f_msg_seq_id() : -1;
    if (item.has_f_msg_id())
        record.attrs.insert(QStringLiteral("msgid"), fromStd(item.f_msg_id()));

    record.content = fromStd(item.f_msg_body());
    if (item.has_f_sender_id())
        record.senderId = QString::number(item.f_sender_id());
    // An empty sender name leaves the body whole below, since removing zero characters changes
    // nothing.
    record.senderName = fromStd(item.f_sender_name());
    // The body often repeats the sender's name, which the header shows anyway.
    if (record.content.startsWith(record.senderName))
        record.content.remove(0, record.senderName.size());

    // Related-to-me entries show the secretary picture; builders may replace it afterwards.
    if (!m_projectFeed)
        record.headerPath = kSecretaryPicture;
    record.time = QDateTime::fromSecsSinceEpoch(item.f_send_time());

    // A project record's sender supplies the job, and the id only when the item had none.
    if (item.has_f_msg_prj_record() && item.f_msg_prj_record().has_sender()) {
        const pb_im_t_msg_prj_record_base_user& sender = item.f_msg_prj_record().sender();
        record.jobType = fromStd(sender.f_job_type());
        if (record.senderId.isEmpty())
            record.senderId = QString::number(sender.f_uid());
    }
    // Runs for every record, so an empty job becomes the last listed type.
    record.jobType = normalisedJob(record.jobType);
}
