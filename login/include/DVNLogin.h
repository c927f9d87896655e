#pragma once

#include "DVNLoginGlobal.h"
#include "LoginUserInfo.h"

#include <QString>

// The login library's entry points, exported under their plain names.
extern "C" {

// Runs a whole sign-in: the login dialog (with registration and password
// reset) and the first synchronisation of the user's own data. Returns 0 when
// the user signed in (userId and loginName of info are filled), 1 when the
// user's local data could not be opened after the password was accepted, 2
// when the user closed the dialog. On 1 and 2 info stays as it was.
DVNLOGIN_EXPORT int DVN_LoginIn(LoginUserInfo* info);

// Tells the account service that the user signs out. True when the service
// confirmed it; otherwise errorText (when not null) gets the service's text.
DVNLOGIN_EXPORT bool DVN_LoginOut(const QString& userId, QString* errorText);

// Fetches the remote configuration and stores it as "config/kexon" of the
// program folder. userId (may be empty) becomes the "u" parameter of every
// later HTTP request. True when a JSON document came and the file was
// replaced; otherwise the old file stays.
DVNLOGIN_EXPORT bool pullLastedConifg(const QString& userId);

}
