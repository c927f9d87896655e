#pragma once

#include <QLoggingCategory>

// Debug output of the cloud file service ("kx.clouddoc"). Nothing logged here
// may carry the object store's account key, a request signature or file data.
Q_DECLARE_LOGGING_CATEGORY(lcCloudDoc)
