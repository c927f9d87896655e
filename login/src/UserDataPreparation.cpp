#include "details/UserDataPreparation.h"

#include <QThread>

UserDataPreparation::UserDataPreparation(QObject* parent)
    : QObject(parent)
{
}

UserDataPreparation::~UserDataPreparation()
{
    if (m_thread)
        m_thread->wait();
}

void UserDataPreparation::start(const QString& userId)
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this, userId] {
        const ostrel::UserDatabaseState state = ostrel::prepareUserDatabase(userId);
        // Delivered on this object's thread; dropped when it is gone by then.
        QMetaObject::invokeMethod(this, [this, state] { emit ready(state); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}
