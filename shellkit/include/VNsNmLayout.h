#pragma once

#include <QVBoxLayout>

// The top-level layout of the program's full-size pages: a column without
// spacing or margins.
class VNsNmLayout : public QVBoxLayout
{
public:
    explicit VNsNmLayout(QWidget* parent = nullptr)
        : QVBoxLayout(parent)
    {
        setSpacing(0);
        setContentsMargins(0, 0, 0, 0);
    }
};
