/*
 * Wraps a function as a data-store command, so a test chooses what runs on the data-store thread.
 * An optional second function is called when the command object is destroyed, whether or not it
 * ran.
 */
#pragma once

// A database command made of a function, for driving the data-store thread.
#include "details/IDBCommand.h"

#include "IBase.h"
#include "ORMSession.h"

#include <functional>
#include <utility>

class FunctionCommand : public IDBCommand
{
public:
    explicit FunctionCommand(std::function<void(ostrel::ORMSession&)> run, std::function<void()> released = {})
        : m_run(std::move(run))
        , m_released(std::move(released))
    {
    }
    ~FunctionCommand() override
    {
        // Called in the destructor, so it also reports a command thrown away unrun.
        if (m_released)
            m_released();
    }

    void execute(ostrel::ORMSession& database) override { m_run(database); }

private:
    std::function<void(ostrel::ORMSession&)> m_run;
    std::function<void()> m_released;
};

inline DBCommandPtr functionCommand(std::function<void(ostrel::ORMSession&)> run,
                                    std::function<void()> released = {})
{
    return makeDBCommand<FunctionCommand>(std::move(run), std::move(released));
}
