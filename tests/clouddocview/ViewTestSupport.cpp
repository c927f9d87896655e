#include "ViewTestSupport.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>

#include <unistd.h>

namespace viewtest {

namespace {

BrowserEnvironment* g_environment = nullptr;
ProgramFolderEnvironment* g_folderEnvironment = nullptr;

void addEntry(pb_prj_t_file* list, const CloudFile& file)
{
    pb_prj_t_base_file* entry = list->add_f_files();
    entry->mutable_f_baseinfo()->set_f_attach_name(file.name.toStdString());
    entry->mutable_f_baseinfo()->set_f_attach_url(file.url.toStdString());
    entry->mutable_f_baseinfo()->set_f_attach_size(file.size);
    entry->mutable_f_baseinfo()->set_f_attach_uploadtime(file.uploadTime);
    entry->set_f_fid(file.fileId.toStdString());
    entry->set_f_cre_name(file.creator.toStdString());
    entry->set_f_job_type(file.jobType.toStdString());
}

// The backend registers an upload by returning a record of what it was told:
// project, name, kind, key, size.
fake::Reply registerEcho(const fake::Request& request)
{
    if (request.command != CmdRegisterFile)
        return fake::Reply::code(0);
    const QStringList args = request.args();
    CloudFile file;
    file.name = args.value(1);
    file.url = args.value(3);
    file.size = args.value(4).toLongLong();
    file.fileId = QStringLiteral("registered-") + file.name;
    file.creator = QStringLiteral("我");
    return fileListReply({file});
}

} // namespace

fake::Reply fileListReply(const QList<CloudFile>& files, int result)
{
    pb_clt_t_user reply;
    pb_prj_t_file* list = reply.mutable_f_prj_files();
    for (const CloudFile& file : files)
        addEntry(list, file);
    list->set_f_files_cnt(files.size());
    return fake::Reply::message(reply, result);
}

void ProgramFolderEnvironment::SetUp()
{
    m_folder = std::make_unique<TempProgramFolder>();
    ASSERT_TRUE(m_folder->isValid());
    g_folderEnvironment = this;
}

void ProgramFolderEnvironment::TearDown()
{
    m_folder.reset();
}

const TempProgramFolder& ProgramFolderEnvironment::folder()
{
    return *g_folderEnvironment->m_folder;
}

void BrowserEnvironment::SetUp()
{
    m_folder = std::make_unique<TempProgramFolder>();
    m_backend = std::make_unique<fake::FakeBackend>();
    m_store = std::make_unique<fake::FakeObjectStore>();
    m_http = std::make_unique<TestHttpServer>();
    ASSERT_TRUE(m_folder->isValid() && m_backend->start() && m_store->isListening() && m_http->isListening());
    ASSERT_TRUE(m_backend->writeClientConfig(m_folder->path()));
    QFile kexon(m_folder->filePath("config/kexon"));
    ASSERT_TRUE(kexon.open(QIODevice::ReadOnly));
    QJsonObject server = QJsonDocument::fromJson(kexon.readAll()).object();
    kexon.close();
    server.insert("cdn", m_http->url("/cdn/"));
    ASSERT_TRUE(m_folder->writeFile("config/kexon", QJsonDocument(server).toJson()));
    ASSERT_TRUE(m_store->writeClientSettings(m_folder->path()));
    g_environment = this;
    resetBackend();
}

void BrowserEnvironment::TearDown()
{
    m_http.reset();
    m_store.reset();
    m_folder.reset();
}

fake::FakeBackend& BrowserEnvironment::backend()
{
    return *g_environment->m_backend;
}

fake::FakeObjectStore& BrowserEnvironment::store()
{
    return *g_environment->m_store;
}

TestHttpServer& BrowserEnvironment::http()
{
    return *g_environment->m_http;
}

const TempProgramFolder& BrowserEnvironment::folder()
{
    return *g_environment->m_folder;
}

void BrowserEnvironment::setBucketAddress(const QString& address)
{
    QSettings settings(folder().filePath("config/settings.ini"), QSettings::IniFormat);
    settings.setValue("ObjectStore/BucketAddress", address);
    settings.sync();
}

void BrowserEnvironment::resetBackend()
{
    backend().clear();
    backend().setHandler(registerEcho);
}


void spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

bool makeSparseFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

// ------------------------------------------------------------------ shell

RecordingShell::RecordingShell()
    : m_previous(FileShell::install(nullptr))
{
    FileShell::install(std::unique_ptr<FileShell>(this)).release();
}

RecordingShell::~RecordingShell()
{
    // Hands the shell slot back without deleting this object a second time.
    FileShell::install(std::move(m_previous)).release();
}

QStringList RecordingShell::chooseFilesToOpen(QWidget*, const QString&, const QString& folder, const QString&)
{
    openFolders << folder;
    return filesToOpen.isEmpty() ? QStringList() : filesToOpen.takeFirst();
}

QString RecordingShell::chooseSaveFile(QWidget*, const QString&, const QString& proposal)
{
    saveProposals << proposal;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString RecordingShell::chooseFolder(QWidget*, const QString&)
{
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

bool RecordingShell::open(const QString& path)
{
    opened << path;
    return openSucceeds;
}

void RecordingShell::showInFolder(const QString& path)
{
    shown << path;
}

// ------------------------------------------------------------------ boxes and notices

DialogWatcher::DialogWatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::look);
    m_timer.start(10);
}

void DialogWatcher::look()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        bool seen = false;
        for (const QPointer<QObject>& old : qAsConst(m_seen))
            if (old == window)
                seen = true;
        if (seen)
            continue;
        if (window->objectName() == QLatin1String("InformMsgBox")) {
            m_seen << window;
            if (auto* label = window->findChild<QLabel*>(QStringLiteral("InformMsgBox_textLabel")))
                m_notices << label->text();
            continue;
        }
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isModal())
            continue;
        m_seen << window;
        QString text;
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("VQMessageBox_messageLabel")))
            text = label->text();
        else if (auto* edit = dialog->findChild<QPlainTextEdit*>(QStringLiteral("OMessageBox_msgTextEdit")))
            text = edit->toPlainText();
        m_boxes << text;
        const bool confirm = m_answers.isEmpty() ? true : m_answers.takeFirst();
        QTimer::singleShot(0, dialog, [dialog, confirm] { confirm ? dialog->accept() : dialog->reject(); });
    }
}

FileInfo transfer(const QString& id, FileOperator fileOperator, FileTransStatus state, const QString& savePath,
                  const QString& name)
{
    FileInfo info;
    info.uid = QStringLiteral("107651");
    info.id = id;
    info.fileName = name;
    info.savePath = savePath;
    info.url = QStringLiteral("file/") + name;
    info.fileOperator = fileOperator;
    info.prjId = QStringLiteral("project-1");
    info.prjName = QStringLiteral("工程一");
    info.fileSize = 1000;
    info.status = QStringLiteral("0");
    info.transStatus = state;
    return info;
}

} // namespace viewtest
