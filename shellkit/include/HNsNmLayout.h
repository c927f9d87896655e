#pragma once

#include <QHBoxLayout>

// A row without spacing or margins; the row twin of VNsNmLayout.
class HNsNmLayout : public QHBoxLayout
{
public:
    explicit HNsNmLayout(QWidget* parent = nullptr)
        : QHBoxLayout(parent)
    {
        setSpacing(0);
        setContentsMargins(0, 0, 0, 0);
    }
};
