#include "FeedSamples.h"

#include <google/protobuf/text_format.h>

#include <QFile>

#include <cstdio>

namespace feedsamples {

QString folder()
{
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
    for (int seq = qMax(first + 1, initial + 1); seq <= first + count && seq <= latest; ++seq) {
        pb_im_t_msg_item* item = page->add_f_msg();
        item->set_f_msg_id(QStringLiteral("m-%1").arg(seq).toStdString());
        item->set_f_msg_type(5);
        item->set_f_msg_body(QStringLiteral("第%1条动态").arg(seq).toStdString());
        item->set_f_sender_id(10002 + seq % 3);
        item->set_f_sender_name(QStringLiteral("成员%1").arg(seq % 3).toStdString());
        item->set_f_send_time(int(baseTime + 60 * seq));
        item->set_f_msg_seq_id(seq);
    }
    return message;
}

} // namespace feedsamples
