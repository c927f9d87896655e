#pragma once

#include <QString>

// The project the pages show and where each page sits among the tabs.
struct PrjContentPrivate
{
    QString projectName;
    QString projectId;
    QString userId;
    int feedIndex = -1;
    int cloudIndex = -1;
    int taskIndex = -1;
    int overviewIndex = -1;
    int aboutMeIndex = -1;
};
