#pragma once

class QString;
class QWidget;

// Makes the signed-in user's local data ready before it is opened, and tells
// the user, in a box over the login window, what stands in the way (a full
// disk, a program folder that may not be written) or what became of it (set
// aside when damaged, read-only). False when the data cannot be opened; the
// box has been closed then.
bool prepareUserData(const QString& userId, QWidget* parent);

// Tells the user that the local data could not be opened after all.
void tellUserDataUnopened(QWidget* parent);
