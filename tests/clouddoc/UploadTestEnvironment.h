#pragma once

// One program folder and one fake object store for a whole test program: the
// content address is read once per process. The store also serves as the
// content host, so avatars and pictures can be read back.
#include "FakeObjectStore.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

class UploadTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TempProgramFolder>();
        ASSERT_TRUE(m_folder->isValid());
        m_store = std::make_unique<fake::FakeObjectStore>();
        ASSERT_TRUE(m_store->isListening());
        ASSERT_TRUE(m_store->writeClientSettings(m_folder->path()));
        const QJsonObject server{{"cdn", m_store->bucketAddress() + "/"}};
        ASSERT_TRUE(m_folder->writeFile("config/kexon", QJsonDocument(server).toJson()));
        s_current = this;
    }

    // Both go while the application object still exists (the store's server
    // runs on a Qt thread).
    void TearDown() override
    {
        m_store.reset();
        m_folder.reset();
    }

    static fake::FakeObjectStore& store() { return *s_current->m_store; }
    static const TempProgramFolder& folder() { return *s_current->m_folder; }

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeObjectStore> m_store;
    static inline UploadTestEnvironment* s_current = nullptr;
};
