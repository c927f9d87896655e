// Replies of the HTTP API's project search as the HTTP client hands them over
// (the body's JSON object, empty when it is none): a project record per entry
// of the list, whatever count the reply claims; and the records, sent back as
// a search reply (through JSON text), read back the same.
#include "FuzzInput.h"
#include "QtJsonLeak.h"
#include "details/ProjectInfoImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A project as one entry of a search reply's list.
QJsonObject resultOf(IProjectInfo* project)
{
    return {{QStringLiteral("fPrjId"), project->projectId()},
            {QStringLiteral("fPrjName"), project->name()},
            {QStringLiteral("fPrjTypeId"), project->prjType()},
            {QStringLiteral("fCity"), project->city()},
            {QStringLiteral("fPrjAddress"), project->address()},
            {QStringLiteral("fProvince"), project->province()},
            {QStringLiteral("fJianZhuDanWei"), project->jianzhuDanwei()},
            {QStringLiteral("fShiGongDanWei"), project->shigongDanwei()},
            {QStringLiteral("fJianLiDanWei"), project->jianliDanwei()},
            {QStringLiteral("fFenBaoDanWei"), project->fenbaoDanwei()},
            {QStringLiteral("fMemberCount"), project->memberCount()}};
}

QJsonArray resultsOf(const QList<IProjectInfo*>& projects)
{
    QJsonArray list;
    for (IProjectInfo* project : projects)
        list.append(resultOf(project));
    return list;
}

QJsonObject throughText(const QJsonObject& object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
}

void release(const QList<IProjectInfo*>& projects)
{
    for (IProjectInfo* project : projects)
        project->release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QJsonObject reply = QJsonDocument::fromJson(FuzzInput::bytes(data, size)).object();
    QList<IProjectInfo*> projects;
    if (!projectsFromSearchReply(reply, projects)) {
        FUZZ_CHECK(projects.isEmpty());
        return 0;
    }
    const QJsonArray list = reply.value(QLatin1String("data")).toObject().value(QLatin1String("projectList")).toArray();
    FUZZ_CHECK(projects.size() == list.size());

    const QJsonArray results = resultsOf(projects);
    const QJsonObject sentBack{{QStringLiteral("success"), true},
                               {QStringLiteral("data"),
                                QJsonObject{{QStringLiteral("count"), results.size()},
                                            {QStringLiteral("projectList"), results}}}};
    QList<IProjectInfo*> again;
    FUZZ_CHECK(projectsFromSearchReply(throughText(sentBack), again));
    FUZZ_CHECK(resultsOf(again) == results);
    release(again);
    release(projects);
    return 0;
}
