#pragma once

#include <QLoggingCategory>

// Debug output of the address book ("kx.contacts").
Q_DECLARE_LOGGING_CATEGORY(lcContacts)
