/*
 * Defines lcHomePage, the logging category "kx.homepage" for the home page's debug output.
 */
#include "details/HomePageLog.h"

Q_LOGGING_CATEGORY(lcHomePage, "kx.homepage")
