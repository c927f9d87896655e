// Requests made after the application object is gone (the transport's worker has
// stopped then): they must be refused at once, not queued for nobody to answer.
#include "DVNCommunication.h"
#include "FakeBackend.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

int failures = 0;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

} // namespace

int main(int argc, char** argv)
{
    TempProgramFolder folder;
    fake::FakeBackend backend;
    if (!backend.start() || !backend.writeClientConfig(folder.path())) {
        std::fprintf(stderr, "FAILED: fake backend\n");
        return 1;
    }

    auto app = std::make_unique<QCoreApplication>(argc, argv);
    IDVNClient* client = createDVNClient();
    IHXRTransport* transport = client->open(QStringLiteral("5"), nullptr);
    __HXRNetArg result;
    check(transport && transport->send(700, QByteArray(), result, 3000) && result.code == 0,
          "a round trip while the application runs");

    app.reset();  // the worker stops with the application object

    // Refused, not sent and timed out: a send that waited would come back
    // true with the time-out's code.
    result.code = 77;
    check(!transport->send(700, QByteArray(), result, 1000), "send refused after the application is gone");
    check(result.code == 77, "result untouched");
    client->release();
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
