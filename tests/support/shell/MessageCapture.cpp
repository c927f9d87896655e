/*
 * Installs a Qt message handler on construction and puts the previous one back on destruction.
 * Lines go into one list at file scope under a mutex, so messages from any thread are kept. The
 * list is cleared at construction, dropping lines from an earlier capture.
 */
#include "MessageCapture.h"

#include <mutex>

namespace {

std::mutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines << text;
}

} // namespace

MessageCapture::MessageCapture()
{
    clear();
    g_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(g_previous);
}

QStringList MessageCapture::lines() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

bool MessageCapture::contains(const QString& text) const
{
    for (const QString& line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void MessageCapture::clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}
