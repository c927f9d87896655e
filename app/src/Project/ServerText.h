#pragma once

#include <QString>

// Project names and addresses from the server's search may carry the
// highlight it puts around the matched part. This is the text without that
// highlight; any other markup stays as the characters it is made of.
QString plainServerText(const QString& serverText);
