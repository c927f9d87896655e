#pragma once

// One fake backend and one program folder for a whole test program: the
// transport is one per process and connects to the first address it is given.
#include "FakeBackend.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>

class BackendEnvironment : public ::testing::Environment
{
public:
    explicit BackendEnvironment(fake::Settings settings = fake::Settings()) : m_settings(std::move(settings)) {}

    void SetUp() override
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_backend = std::make_unique<fake::FakeBackend>(m_settings);
        ASSERT_TRUE(m_backend->start());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->path(), m_settings.version >= 0 ? int(m_settings.version) : 7));
        s_current = this;
    }

    // Everything goes while main() still runs: the environment itself is only
    // deleted among the static destructors, when Qt's file and text machinery is
    // already gone and must not be used any more. The transport's worker may
    // still try to reconnect after this; it stops at exit.
    void TearDown() override
    {
        m_backend.reset();
        m_folder.reset();
    }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static TempProgramFolder& folder() { return *s_current->m_folder; }

private:
    fake::Settings m_settings;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    static inline BackendEnvironment* s_current = nullptr;
};

