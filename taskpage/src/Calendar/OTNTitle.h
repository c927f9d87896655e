#pragma once

#include "Calendar/details/ElidedLineLabel.h"

// The note's title line: the receivers, cut to the label's width with the
// whole text as tool tip.
class OTNTitle : public ElidedLineLabel
{
public:
    explicit OTNTitle(QWidget* parent);

    void setStatus(int status);
};
