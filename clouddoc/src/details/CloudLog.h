#pragma once

#include "CloudDocServiceGlobal.h"

#include <QLoggingCategory>

// Debug output of the cloud file service ("kx.clouddoc"). Nothing logged here
// may carry the object store's account key, a request signature or file data.
Q_DECLARE_LOGGING_CATEGORY(lcCloudDoc)

class QByteArray;
class QString;

// A text from a server as it goes into a log line: at most
// kLoggedServerTextLength characters (a longer one ends with its full size in
// bytes), line breaks and other control characters as spaces.
constexpr int kLoggedServerTextLength = 256;
CLOUDDOC_TEST_EXPORT QString loggedServerText(const QByteArray& text);
