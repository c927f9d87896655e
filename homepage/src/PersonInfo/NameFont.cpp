/*
 * Builds the font for the name on the business card. It looks up the family once per process: the
 * wanted family when it is installed, otherwise the first installed Simplified Chinese family,
 * otherwise the wanted name anyway.
 */
#include "PersonInfo/NameFont.h"

#include <QFontDatabase>

QFont personNameFont()
{
    // The lambda runs once per process, so fonts installed after the first call are not noticed.
    static const QString family = [] {
        const QString wanted = QStringLiteral("微软雅黑");
        QFontDatabase fonts;
        if (fonts.families().contains(wanted))
            return wanted;
        const QStringList chinese = fonts.families(QFontDatabase::SimplifiedChinese);
        return chinese.isEmpty() ? wanted : chinese.first();
    }();
    QFont font(family, 12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}
