#pragma once

#include "UserDatabase.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

// Makes the signed-in user's database ready (ostrel::prepareUserDatabase) on
// a thread of its own: checking a large database takes seconds, and the
// login window goes on answering, with its sign-in animation, meanwhile.
// Made, started and destroyed on the user-interface thread, where `ready`
// comes once, when the preparation is over. Destroying it waits for a
// preparation still running and drops its result: the database is never
// left half set aside, and nothing opens it before the preparation is done.
class UserDataPreparation : public QObject
{
    Q_OBJECT
public:
    explicit UserDataPreparation(QObject* parent);
    ~UserDataPreparation() override;

    // Starts the preparation of one user's database; once per object.
    void start(const QString& userId);

signals:
    void ready(const ostrel::UserDatabaseState& state);

private:
    std::unique_ptr<QThread> m_thread;
};
