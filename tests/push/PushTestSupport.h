/*
 * Builds serialized user messages for the push tests and records what a push service reports back.
 * Each builder fills only the fields its answer needs: a batch holds one empty message under a
 * group id, a project-groups answer holds one item per id, and a group-details answer holds one
 * group with a type. RecordingSink keeps every callback as a Call under a mutex and notes whether
 * it ran on the application's main thread. Readers copy the list under the same lock, so tests can
 * poll it while callbacks still arrive. LogCapture swaps in a Qt message handler that appends all
 * log text to one static list, and restores the previous handler when it is destroyed.
 */
#pragma once

// What the push service tests share: message bodies, a sink that records its
// callbacks from any thread, and a capture of the log.
#include "DVNPushService.h"
#include "HXRClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <vector>

namespace pushtest {

inline QByteArray bytesOf(const pb_clt_t_user& message)
{
    return QByteArray::fromStdString(message.SerializeAsString());
}

// A batch of group messages (a push, or the answer to a page request).
inline pb_clt_t_user batch(const QString& groupId)
{
    pb_clt_t_user message;
    message.mutable_f_im_msg()->set_f_group_id(groupId.toStdString());
    // A single default message keeps the batch non-empty; its content is never set.
    message.mutable_f_im_msg()->add_f_msg();
    return message;
}

// The answer to a project's group request: one item per id.
inline pb_clt_t_user projectGroups(const QStringList& groupIds, int latestSequence = 0)
{
    pb_clt_t_user message;
    for (const QString& id : groupIds) {
        pb_clt_t_group_item* item = message.mutable_f_prj_record_group()->add_f_im_group();
        item->set_f_group_id(id.toStdString());
        // All items share the same sequence, 0 unless given.
        item->set_f_seq(latestSequence);
    }
    return message;
}

// The answer to the related-to-me group request.
inline pb_clt_t_user groupDetails(const QString& groupId, int groupType)
{
    pb_clt_t_user message;
    pb_clt_t_group_item* item = message.mutable_f_im_group_details()->mutable_f_group_info();
    item->set_f_group_id(groupId.toStdString());
    item->set_f_group_type(groupType);
    return message;
}

class RecordingSink : public IPushServiceSink
{
public:
    enum Kind { Message, GroupInfo, Error };
    struct Call
    {
        Kind kind;
        int cmd = 0;
        int code = 0;
        QString group;  // the batch's group id, or the group info's
        bool onMainThread = false;

        // onMainThread is left out of the comparison because record sets it, so an expected Call
        // written as a brace list matches whichever thread ran the callback.
        bool operator==(const Call& other) const
        {
            return kind == other.kind && cmd == other.cmd && code == other.code && group == other.group;
        }
    };

    void onReceiveMessage(const MessageContext& context) override
    {
        // A push without an f_im_msg part reads its default, so it records an empty group.
        record({Message, context.cmd, 0, QString::fromStdString(context.message->f_im_msg().f_group_id())});
    }
    void onGetGroupInfo(const pb_clt_t_group_item& group) override
    {
        record({GroupInfo, 0, 0, QString::fromStdString(group.f_group_id())});
    }
    void onError(int code) override { record({Error, 0, code, QString()}); }

    // Returns a copy taken under the lock, so callers iterate without holding it.
    std::vector<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    std::vector<Call> calls(Kind kind) const
    {
        std::vector<Call> matching;
        for (const Call& call : calls()) {
            if (call.kind == kind)
                matching.push_back(call);
        }
        return matching;
    }
    QStringList groups(Kind kind) const
    {
        QStringList result;
        for (const Call& call : calls(kind))
            result << call.group;
        return result;
    }

private:
    void record(Call call)
    {
        // Needs a QCoreApplication; the thread check runs before the lock is taken.
        call.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        QMutexLocker lock(&m_mutex);
        m_calls.push_back(call);
    }

    mutable QMutex m_mutex;
    std::vector<Call> m_calls;
};

inline std::ostream& operator<<(std::ostream& out, const RecordingSink::Call& call)
{
    // Indexed by Kind, so this order must match the enum.
    static const char* const kinds[] = {"message", "group info", "error"};
    return out << kinds[call.kind] << " cmd " << call.cmd << " code " << call.code << " group \""
               << call.group.toStdString() << "\"";
}

// Collects the log lines written while it lives, from every thread.
class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        // The lambda captures nothing, so it converts to a plain QtMessageHandler; that is why the
        // lock and the lines are static and shared by all captures.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            QMutexLocker lock(&mutex());
            lines() << text;
        });
    }
    // The lines stay until the next capture clears them; two live captures would share one list.
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    QStringList captured() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    // Counts only whole lines that match exactly.
    int count(const QString& line) const { return captured().count(line); }

private:
    static QMutex& mutex()
    {
        static QMutex instance;
        return instance;
    }
    static QStringList& lines()
    {
        static QStringList instance;
        return instance;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace pushtest
