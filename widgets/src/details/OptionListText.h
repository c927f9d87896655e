#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <list>
#include <utility>

// The entries (value, display text) of an option list file's text, in file
// order, duplicates included; see PropertyConfig for the format. The text ends
// at its first NUL byte.
void readOptionList(QByteArray text, std::list<std::pair<QVariant, QString>>& entries);
