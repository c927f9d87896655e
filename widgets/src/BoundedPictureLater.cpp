#include "BoundedPictureLater.h"

#include "ScreenPictures.h"

#include <QLabel>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPixmap>
#include <QRunnable>
#include <QThreadPool>
#include <QVariant>

#include <exception>
#include <memory>

namespace {

// Two decodes at a time: what they hold while they read stays twice the
// budget of one (kBoundedPictureMaxBytes) at most, and the rest of the
// machine keeps its cores.
constexpr int kPictureThreads = 2;

const char kLaterName[] = "kx_bounded_picture_later";
const char kLabelName[] = "kx_bounded_picture_on_label";
// The label's property that names the file it shows.
const char kShownFileProperty[] = "kx_shown_picture_file";

class PictureThreads : public QThreadPool
{
public:
    PictureThreads() { setMaxThreadCount(kPictureThreads); }
    // Decodes still waiting at the end of the process are dropped; the
    // running ones are waited for (those whose askers went end at their
    // next read).
    ~PictureThreads() override { clear(); }
};

Q_GLOBAL_STATIC(PictureThreads, pictureThreads)

// Whether the asker still wants the picture; the asker's side clears it under
// the lock, so a result is posted only while the asker is there. The decode
// reads it between its reads, so that one no longer wanted ends there.
struct LaterTicket
{
    QMutex lock;
    bool wanted = true;

    bool unwanted()
    {
        QMutexLocker locked(&lock);
        return !wanted;
    }
};

// The asker's side of one decode: a child of the receiver, on its thread.
class LaterDelivery : public QObject
{
public:
    LaterDelivery(QObject* receiver, const char* name, BoundedPictureDone done)
        : QObject(receiver)
        , m_ticket(std::make_shared<LaterTicket>())
        , m_done(std::move(done))
    {
        setObjectName(QLatin1String(name));
    }

    ~LaterDelivery() override
    {
        // A result posted before this is dropped with the object's events.
        QMutexLocker lock(&m_ticket->lock);
        m_ticket->wanted = false;
    }

    std::shared_ptr<LaterTicket> ticket() const { return m_ticket; }

    // Goes, then hands the picture over (done may delete the receiver).
    void deliver(const BoundedPicture& picture)
    {
        const BoundedPictureDone done = std::move(m_done);
        delete this;
        if (done)
            done(picture);
    }

private:
    std::shared_ptr<LaterTicket> m_ticket;
    BoundedPictureDone m_done;
};

void stopDeliveries(QObject* receiver, const char* name)
{
    const QList<QObject*> pending = receiver->findChildren<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    qDeleteAll(pending);
}

void decodeLater(const QString& path, const QSize& shown, Qt::AspectRatioMode mode, QObject* receiver,
                 const char* name, BoundedPictureDone done)
{
    auto* delivery = new LaterDelivery(receiver, name, std::move(done));
    std::shared_ptr<LaterTicket> ticket = delivery->ticket();
    pictureThreads()->start(QRunnable::create([ticket, delivery, path, shown, mode] {
        {
            QMutexLocker lock(&ticket->lock);
            if (!ticket->wanted)
                return;
        }
        const BoundedPicture picture =
            decodeBoundedPictureFile(path, shown, mode, [&ticket] { return ticket->unwanted(); });
        QMutexLocker lock(&ticket->lock);
        if (!ticket->wanted)
            return;
        try {
            QMetaObject::invokeMethod(
                delivery, [delivery, picture] { delivery->deliver(picture); }, Qt::QueuedConnection);
        } catch (const std::exception&) {
            // No memory even to hand the result over: the asker keeps what it
            // shows, and this thread goes on.
        }
    }));
}

} // namespace

void decodeBoundedPictureLater(const QString& path, const QSize& shown, Qt::AspectRatioMode mode, QObject* receiver,
                               BoundedPictureDone done)
{
    decodeLater(path, shown, mode, receiver, kLaterName, std::move(done));
}

void stopBoundedPicturesLater(QObject* receiver)
{
    stopDeliveries(receiver, kLaterName);
    stopDeliveries(receiver, kLabelName);
}

void showBoundedPictureLater(QLabel* label, const QString& path, const QSize& shown, BoundedPictureDone ended,
                             Qt::AspectRatioMode mode)
{
    stopDeliveries(label, kLabelName);
    const QSize pixels = shown * label->devicePixelRatioF();
    decodeLater(path, pixels, mode, label, kLabelName,
                [label, path, ended = std::move(ended)](const BoundedPicture& picture) {
                    if (picture.isDecoded()) {
                        label->setPixmap(QPixmap::fromImage(picture.image));
                        label->setProperty(kShownFileProperty, path);
                    }
                    if (ended)
                        ended(picture);
                });
}

QSize showPictureFile(QLabel* label, const QString& path, BoundedPictureDone ended)
{
    stopBoundedPicturesLater(label);
    if (!path.startsWith(QLatin1String(":/"))) {
        showBoundedPictureLater(label, path,
                                label->maximumSize().boundedTo(QSize(kLargestShownPicture, kLargestShownPicture)),
                                std::move(ended));
        return QSize();
    }
    const QPixmap pixmap = loadPicture(path);
    label->setPixmap(pixmap);
    label->setProperty(kShownFileProperty, pixmap.isNull() ? QString() : path);
    return shownSize(pixmap);
}

QString shownPictureFile(const QLabel* label)
{
    return label->property(kShownFileProperty).toString();
}
