#pragma once

#include <QCheckBox>

// The check boxes of the login page (the style sheet selects them by class).
class OCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit OCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
};
