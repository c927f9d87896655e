#pragma once

// The look of the program: the widget style named in the settings ("UIStyle"
// in the group "Style"; Qt's own when unset or unknown), the style sheet file
// of the settings (key "QssFile" of the group "UIStyle", "default.qss" when
// none) from the program folder's "qss", and the test flag of the local
// version file ("test" in config/config).
void loadUIStyle();

// Whether the local version file marks a test build (read by loadUIStyle()).
bool isTestVersion();
