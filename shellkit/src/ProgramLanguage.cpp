/*
 * Loads the "chinese" translation and makes Chinese (China) the default for every QLocale built
 * afterwards.
 */
#include "Session/ProgramLanguage.h"

#include "AppLoaders.h"

#include <QLocale>

void loadProgramLanguage()
{
    loadLanguage(QStringLiteral("chinese"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}
