#pragma once

#include "Calendar/details/ElidedLineLabel.h"

// The note's title line: the receivers, cut to the label's width with the
// whole text as tool tip; receivers as wide as the title are cut too.
class OTNTitle : public ElidedLineLabel
{
public:
    explicit OTNTitle(QWidget* parent);

    void setStatus(int status);
};
