// Replies of the HTTP API's project search as the HTTP client hands them over
// (the body's JSON object, empty when it is none): a project record per entry
// of the list, whatever count the reply claims.
#include "FuzzInput.h"
#include "QtJsonLeak.h"
#include "details/ProjectInfoImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QJsonObject reply = QJsonDocument::fromJson(FuzzInput::bytes(data, size)).object();
    QList<IProjectInfo*> projects;
    if (projectsFromSearchReply(reply, projects)) {
        const QJsonArray list = reply.value(QLatin1String("data")).toObject().value(QLatin1String("projectList")).toArray();
        FUZZ_CHECK(projects.size() == list.size());
        for (IProjectInfo* project : qAsConst(projects)) {
            project->name();
            project->projectId();
            project->memberCount();
        }
    } else {
        FUZZ_CHECK(projects.isEmpty());
    }
    for (IProjectInfo* project : qAsConst(projects))
        project->release();
    return 0;
}
