/*
 * Defines the lcSettings logging category, named "kx.settings", so log rules can filter settings
 * messages.
 */
#include "details/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "kx.settings")
