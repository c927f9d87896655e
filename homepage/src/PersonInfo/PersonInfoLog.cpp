/*
 * Defines the personal-information logging category, which can be filtered by its name.
 */
#include "PersonInfo/PersonInfoLog.h"

Q_LOGGING_CATEGORY(lcPersonInfo, "kx.app.personinfo")
