#pragma once

#include "UserDatabase.h"

class QWidget;

// Tells the user, in a box over the login window, what the preparation of
// the local data found in the way (a full disk, a program folder that may
// not be written) or what became of the data (set aside when damaged,
// read-only). False when the data cannot be opened; the box has been closed
// then.
bool tellUserDataState(const ostrel::UserDatabaseState& state, const QString& userId, QWidget* parent);

// Tells the user that the local data could not be opened after all.
void tellUserDataUnopened(QWidget* parent);
