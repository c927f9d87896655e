#pragma once

#include <QScrollArea>

// The widget library's preset scroll area: no frame, vertical scrolling only,
// a resizable widget. Defined entirely in this header.
class KXScrollArea : public QScrollArea
{
public:
    explicit KXScrollArea(QWidget* parent = nullptr)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("KXScrollArea"));
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        setWidgetResizable(true);
    }
};
