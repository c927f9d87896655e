/*
 * AccountServices sends every TestHttpServer request through handle. handle serves the
 * configuration path from the stored configuration, the SMS path by its "act" form value, and any
 * other path from the per-path table, with 404 when nothing matches. handle takes the same mutex
 * as the setters, so scripting answers and serving a request never touch the tables at once.
 * writeLoginConfiguration gives one configuration object both to the services and to the program
 * folder's files. LogCapture swaps in a process-wide message handler that appends to one global
 * list.
 */
#include "LoginTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;

AccountServices::AccountServices()
{
    // The handler captures this. m_server is the last member, so it is destroyed before the tables
    // and mutex that handle uses.
    m_server.setHandler([this](const Request& request) { return handle(request); });
}

void AccountServices::answer(const QByteArray& path, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // insert replaces any earlier answer for the same path. Only the path is matched, because
    // handle looks up request.path().
    m_answers.insert(path, reply);
}

void AccountServices::answerSms(const QString& act, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_smsAnswers.insert(act, reply);
}

void AccountServices::setConfiguration(const QJsonObject& configuration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_configuration = configuration;
}

QJsonObject AccountServices::configuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_configuration;
}

// The configuration is kept. The recorded requests live in the server and are cleared outside the
// lock.
void AccountServices::reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.clear();
        m_smsAnswers.clear();
    }
    m_server.clearRequests();
}

// The configuration path is checked first, so an answer() for "/util/info.php" is never served.
// For example, a request to smsPath() with act=sendSms gets m_smsAnswers["sendSms"], or 404 when
// none is set.
Reply AccountServices::handle(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray path = request.path();
    if (path == "/util/info.php")
        return Reply::json(QJsonDocument(m_configuration).toJson(QJsonDocument::Compact));
    if (path == smsPath()) {
        const QString act = Request::formValue(request.query(), QStringLiteral("act"));
        return m_smsAnswers.value(act, Reply::withStatus(404));
    }
    return m_answers.value(path, Reply::withStatus(404));
}

// Reads the server's own record without m_mutex and keeps exact path matches; the query plays no
// part.
QList<Request> AccountServices::requests(const QByteArray& path) const
{
    QList<Request> found;
    for (const Request& request : m_server.requests())
        if (request.path() == path)
            found << request;
    return found;
}

QList<Request> AccountServices::smsRequests(const QString& act) const
{
    QList<Request> found;
    for (const Request& request : requests(smsPath()))
        if (Request::formValue(request.query(), QStringLiteral("act")) == act)
            found << request;
    return found;
}

QString testSmsAppId()
{
    return QStringLiteral("00112233445566778899AABBCCDDEEFF");
}

// With a backendPort of 0 or less, no "hosts" entry is added. The kexon file gets indented JSON,
// the default of toJson. If kexon cannot be opened, nothing is written and no error is reported.
void writeLoginConfiguration(const QString& programFolder, AccountServices& services, int backendPort)
{
    QJsonObject configuration{{"api", services.apiBase()}, {"api2", services.smsBase()}, {"version", "7"}};
    if (backendPort > 0)
        configuration.insert("hosts", QJsonArray{QJsonObject{{"ip", "127.0.0.1"}, {"port", backendPort}}});
    services.setConfiguration(configuration);

    const QString config = QDir(programFolder).filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    QFile kexon(config + QStringLiteral("/kexon"));
    if (kexon.open(QIODevice::WriteOnly | QIODevice::Truncate))
        kexon.write(QJsonDocument(configuration).toJson());

    QSettings settings(config + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Server/configUrl"), services.server().url(QStringLiteral("/util/info.php")));
    settings.setValue(QStringLiteral("Server/smsAppId"), testSmsAppId());
    settings.sync();
}

// Splits on '&' and '=', turns '+' into a space and then percent-decodes, so "%2B" stays a plus.
// For example, "a=1&b=x%26y+z&c" gives (a,1), (b,"x&y z") and (c,""). An empty form yields no
// pairs rather than one empty pair.
QList<QPair<QString, QString>> formFields(const QByteArray& form)
{
    QList<QPair<QString, QString>> fields;
    if (form.isEmpty())
        return fields;
    auto decode = [](QByteArray text) { return QUrl::fromPercentEncoding(text.replace('+', ' ')); };
    for (const QByteArray& pair : form.split('&')) {
        const int equals = pair.indexOf('=');
        fields << qMakePair(decode(equals < 0 ? pair : pair.left(equals)),
                            equals < 0 ? QString() : decode(pair.mid(equals + 1)));
    }
    return fields;
}

QStringList formKeys(const QByteArray& form)
{
    QStringList keys;
    for (const auto& field : formFields(form))
        keys << field.first;
    return keys;
}

namespace {

QMutex g_logMutex;
QStringList g_logLines;
QtMessageHandler g_previous = nullptr;

// Each line is the category name, a space and the text. The previous handler is called after the
// lock is released, so the lock is not held during output.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_logLines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&g_logMutex);
    g_logLines.clear();
    // The handler that was in place is kept in a global and restored by the destructor. Because
    // the state is global, a second live capture would clear the first one's lines.
    g_previous = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    QMutexLocker lock(&g_logMutex);
    g_logLines.clear();
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&g_logMutex);
    return g_logLines;
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : lines())
        if (line.contains(text))
            return true;
    return false;
}

