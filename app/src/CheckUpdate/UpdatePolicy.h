#pragma once

// What happens once the update timer has found a newer version; chosen by the
// option "autoUpdate" (2: download the package silently, else show the tip).
class UpdatePolicy
{
public:
    enum Kind { Automatic = 0, Tip = 1 };

    virtual ~UpdatePolicy() = default;
    virtual void execute() = 0;
    virtual int kind() const = 0;
};
