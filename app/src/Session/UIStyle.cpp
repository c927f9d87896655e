/*
 * Applies the configured widget style and style sheet, then records from the client config whether
 * this is a test build.
 */
#include "Session/UIStyle.h"

#include "AppLoaders.h"
#include "BraskSettings.h"
#include "ClientConfig.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <atomic>

namespace {

// Atomic, so that a reader on another thread sees a whole value.
std::atomic<bool> g_testVersion{false};

} // namespace

void loadUIStyle()
{
    BraskSettings settings;
    const QString styleName = settings.groupValue(QStringLiteral("UIStyle"), QStringLiteral("Style"), QString()).toString();
    if (!styleName.isEmpty()) {
        if (QStyle* style = QStyleFactory::create(styleName))
            QApplication::setStyle(style);
    }
    const QString qss = settings.qssFile();
    if (!qss.isEmpty())
        loadStyleSheet(qss);

    ClientConfigInfo local;
    loadClientConfig(local);
    g_testVersion = local.test != 0;
}

bool isTestVersion()
{
    return g_testVersion;
}
