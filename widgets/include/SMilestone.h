#pragma once

#include <QDate>
#include <QString>

// One milestone of a project as the milestone table shows it.
struct SMilestone
{
    QString event;
    QDate date;
};
