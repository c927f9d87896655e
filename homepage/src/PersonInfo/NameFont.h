#pragma once

#include <QFont>

// The font of the name on the business card, 12 points: "微软雅黑" where it
// is installed, else the first installed font that writes Chinese.
QFont personNameFont();
