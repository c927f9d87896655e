// Uploads one file as the cloud file browser continues an upload, and exits
// with 0 once it is stored. The program folder comes from KX_PROGRAM_DIR.
// Usage: clouddoc_upload_child <file> <resume group>
// The kill test starts it and stops it with SIGKILL in the middle.
#include "ICloudDocService.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

class ExitingSink : public FileTransferSink
{
public:
    void response(qint64 done, qint64 total) override
    {
        std::printf("%lld/%lld\n", static_cast<long long>(done), static_cast<long long>(total));
        std::fflush(stdout);
    }
    void finished(int code, const QString&) override { std::_Exit(code == TransferSucceeded ? 0 : 1); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ExitingSink sink;
    ICloudDocService* service = createCloudFileService(QString(), QString());
    service->uploadFile(nullptr, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &sink);
    return app.exec();
}
