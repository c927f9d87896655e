#pragma once

class QFrame;
class QLabel;
class TextEditItemValueWidget;
class VQButton;
class VQLabel;

// The updater page's form: the program icon, the version line, the release
// notes and the one button that the current state drives.
class DVNUpdateClass
{
public:
    QLabel* label = nullptr;
    VQLabel* versionLabel = nullptr;
    TextEditItemValueWidget* versionDesc = nullptr;
    VQButton* updateBtn = nullptr;

    void setupUi(QFrame* frame);
};
