#pragma once

// The program speaks Chinese: the translations of the program folder's
// "language/chinese", and dates with their day and month names written the
// Chinese way (the default QLocale), whatever locale the environment names.
void loadProgramLanguage();
