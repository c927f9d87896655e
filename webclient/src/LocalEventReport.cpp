#include "LocalEventReport.h"

#include "ClientConfig.h"
#include "DVNHttp.h"

#include <QCoreApplication>

namespace {

// The client of the usage events lives until the application object goes, so
// that no report is cancelled by a client going away. The address is fixed by
// the first report of the process.
struct Reporter
{
    QString address;
    DVNHttp* client = nullptr;
};

Reporter& reporter()
{
    static Reporter instance = [] {
        Reporter created;
        ServerConfig config;
        config.loadWithRetry();
        created.address = config.server().api + QStringLiteral("2.0/collect/push_static");
        return created;
    }();
    return instance;
}

void dropClient()
{
    delete reporter().client;
    reporter().client = nullptr;
}

} // namespace

void LocalEventReport::report(const QString& event, const QString& page)
{
    Reporter& state = reporter();
    if (!state.client) {
        state.client = new DVNHttp;
        qAddPostRoutine(dropClient);
    }
    RequestParams params;
    params.put(QStringLiteral("event"), event);
    params.put(QStringLiteral("page"), page);
    state.client->getAsync(state.address, params);
}
