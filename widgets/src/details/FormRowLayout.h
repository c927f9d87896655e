#pragma once

#include <QHBoxLayout>

// The layout of a labelled form row: label on the left, editor after it.
inline QHBoxLayout* newFormRowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(5);
    layout->setContentsMargins(10, 2, 10, 2);
    return layout;
}
