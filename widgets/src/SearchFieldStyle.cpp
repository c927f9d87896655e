/*
 * Two style sheets for the line edit named SearchFrame. The focused one is a bordered white 230×32
 * field with a 20-pixel text indent. The idle one is 252×34 with a search picture centred.
 */
#include "SearchFieldStyle.h"

const QString kxSearchFocusStyleSheet = QStringLiteral(
    "QLineEdit#SearchFrame{border-radius:4px;min-width:230;\tmax-width:230;max-height:32;min-height:32;"
    "border:1px solid #d7d7d7;padding-left:20px;background:white;}");

const QString kxSearchNormalStyleSheet = QStringLiteral(
    "QLineEdit#SearchFrame{border-radius:4px;min-width:252;\tmax-width:252;max-height:34;min-height:34;"
    "background:url(:/icon/resources/images/search_file.png) center no-repeat;}");
