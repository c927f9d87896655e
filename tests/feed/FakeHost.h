/*
 * Stands in for the feed's host: each request an entry makes is logged as a text line in calls,
 * parents are held through QPointer so a deleted one reads as null, and the card call runs the
 * optional whileShowingCard hook before handing back cardName and cardResult.
 */
#pragma once

#include "KexonInformation.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The feed's host for tests: records what the entries ask of it.
class FakeHost : public KexonInformation
{
public:
    int showPersonalInfo(const QString& userId, QString& name, QWidget* parent) override
    {
        calls << QStringLiteral("card %1").arg(userId);
        parents << parent;
        if (whileShowingCard)
            whileShowingCard();
        name = cardName;
        return cardResult;
    }
    void openTaskInfo(const QString& taskId, bool showInfo, QWidget* parent) override
    {
        calls << QStringLiteral("task %1 %2").arg(taskId, showInfo ? QStringLiteral("info") : QStringLiteral("flow"));
        parents << parent;
    }
    void showProjectInfo() override { calls << QStringLiteral("project"); }
    void locateCloudFile(const QString& fileId) override { calls << QStringLiteral("file %1").arg(fileId); }

    QStringList calls;
    QList<QPointer<QWidget>> parents;
    int cardResult = 1;
    QString cardName;
    std::function<void()> whileShowingCard;
};
