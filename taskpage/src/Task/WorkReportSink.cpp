#include "Task/WorkReportSink.h"

#include "Task/UploadRecord.h"

WorkReportSink::WorkReportSink(UploadRecord* record, std::function<void(int)> progress, std::function<void()> finish)
    : m_record(record)
    , m_finish(std::move(finish))
    , m_progress(std::move(progress))
{
    connect(this, &WorkReportSink::responded, this, &WorkReportSink::response_l);
    connect(this, &WorkReportSink::ended, this, &WorkReportSink::finished_l);
}

void WorkReportSink::response(qint64 done, qint64 total)
{
    emit responded(qlonglong(done), qlonglong(total));
}

void WorkReportSink::finished(int code, const QString& uploadId)
{
    emit ended(code, uploadId);
}

void WorkReportSink::response_l(qlonglong currentBytes, qlonglong totalBytes)
{
    if (totalBytes == 0 || !m_progress)
        return;
    m_progress(int(currentBytes * 100 / totalBytes));
}

void WorkReportSink::finished_l(int error, QString)
{
    m_record->code = error;
    if (error == UploadDone && m_progress)
        m_progress(100);
    if (m_record->controller) {
        m_record->controller->release();
        m_record->controller = nullptr;
    }
    // Last, from a copy: the callback may start this record's upload again
    // (a warning it shows lets the user press once more), which replaces the
    // record's controller and deletes this sink.
    const std::function<void()> finish = m_finish;
    if (finish)
        finish();
}
