// Uploads one file as the cloud file browser continues an upload, and exits
// with 0 once it is stored. The program folder comes from KX_PROGRAM_DIR.
// Usage: clouddoc_upload_child <file> <resume group>
// The kill test starts it and stops it with SIGKILL in the middle.
#include "ICloudDocService.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Called on the upload thread: the end goes to the main thread's event loop,
// so that main() releases what it holds and returns.
class ExitingSink : public FileTransferSink
{
public:
    void response(qint64 done, qint64 total) override
    {
        std::printf("%lld/%lld\n", static_cast<long long>(done), static_cast<long long>(total));
        std::fflush(stdout);
    }
    void finished(int code, const QString&) override
    {
        const int exitCode = code == TransferSucceeded ? 0 : 1;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
                                  Qt::QueuedConnection);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ExitingSink sink;
    ICloudDocService* service = createCloudFileService(QString(), QString());
    FileTransferController* upload =
        service->uploadFile(nullptr, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &sink);
    const int code = app.exec();
    upload->release();
    service->release();
    return code;
}
