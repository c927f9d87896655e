#pragma once

// One program folder (SQLite driver, user database template, backend address)
// and one fake backend for a whole test program: the address book and the
// transport are one per process.
#include "FakeBackend.h"
#include "OslTestFolder.h"

#include <gtest/gtest.h>

#include <memory>

class ContactTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        m_backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(m_backend->start());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path()));
        s_current = this;
    }

    // The folder goes while the program still runs (its path is kept in a
    // static that is gone by the time the environment is deleted at exit). The
    // backend stays to the end: the transport may still be connected to it.
    void TearDown() override { m_folder.reset(); }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static const OslTestFolder& folder() { return *s_current->m_folder; }
    static QString database(const QString& user) { return folder().databasePath(user); }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    static inline ContactTestEnvironment* s_current = nullptr;
};
