#pragma once

#include <QString>

// Project names and addresses from the server's search may carry the
// highlight it puts around the matched part. This is the text without that
// highlight; any other markup stays as the characters it is made of.
QString plainServerText(const QString& serverText);

// The server's text read as a rich-text document, as the search means it: the
// words it shows, whatever markup surrounds them (tags dropped, entities read);
// spaces stay as they are. For comparing a result with typed text, never for
// showing it.
QString richServerTextWords(const QString& serverText);
