// Runs one resumable download to the end and exits with 0 on success.
// Usage: http_download_child <url> <target path>
// The kill test starts it and stops it with SIGKILL in the middle.
#include "DVNHttp.h"

#include <QCoreApplication>

namespace {

class ExitingSink : public FileTransferSink
{
public:
    void response(qint64, qint64) override {}
    void finished(int code, const QString&) override { QCoreApplication::exit(code == TransferSucceeded ? 0 : 1); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ExitingSink sink;
    DVNHttp http;
    http.downloadFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &sink);
    return app.exec();
}
