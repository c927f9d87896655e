#pragma once

#include "CheckUpdate/UpdatePolicy.h"

// Shows the update tip, once per process.
class TipUpdatePolicy : public UpdatePolicy
{
public:
    void execute() override;
    int kind() const override { return Tip; }
};
