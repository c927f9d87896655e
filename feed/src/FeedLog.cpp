/*
 * Defines the feed's "kx.feed" logging category used through lcFeed.
 */
#include "details/FeedLog.h"

Q_LOGGING_CATEGORY(lcFeed, "kx.feed")
