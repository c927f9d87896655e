#include "details/VoiceController.h"

#include "FolderNames.h"
#include "ICloudDocService.h"
#include "PrivateFolder.h"
#include "details/AmrToWav.h"
#include "details/VoiceControllerSink.h"
#include "details/VoiceDownload.h"
#include "details/VoiceLog.h"
#include "details/VoiceSound.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdlib>

namespace {

VoiceController* controller = nullptr;

// The local name of a voice: the address after its last "/". Names that
// would not stay a file of the private folder give an empty path.
QString localPath(const QString& url)
{
    const QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    if (!ProgramFolder::isSingleFileName(name)) {
        qCDebug(lcVoice) << "voice address without a file name:" << url;
        return QString();
    }
    const QString folder = PrivateFolder::userTemp();
    if (folder.isEmpty()) {
        qCDebug(lcVoice) << "no private temporary folder for voice messages";
        return QString();
    }
    return folder + QLatin1Char('/') + name;
}

// The WAV file beside the download: ".amr" becomes ".wav" in the file name.
QString wavPathFor(const QString& amrPath)
{
    const int slash = amrPath.lastIndexOf(QLatin1Char('/')) + 1;
    QString name = amrPath.mid(slash);
    name.replace(QLatin1String(".amr"), QLatin1String(".wav"));
    return amrPath.left(slash) + name;
}

} // namespace

VoiceController& VoiceController::instance()
{
    if (!controller) {
        controller = new VoiceController;
        // The sound and the download need Qt: they go with the application
        // object, or at exit when there is none.
        if (QCoreApplication::instance())
            qAddPostRoutine(&VoiceController::shutDown);
        else
            std::atexit(&VoiceController::shutDown);
    }
    return *controller;
}

VoiceController* VoiceController::existing()
{
    return controller;
}

void VoiceController::shutDown()
{
    VoiceController* going = controller;
    controller = nullptr;
    delete going;
}

VoiceController::VoiceController()
    : m_timer(new QTimer)
    , m_service(createCloudFileService(QString(), QString()))
{
    m_converter.setMaxThreadCount(1);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &VoiceController::stateRead);
    // When the program leaves its event loop nothing may go on sounding or
    // loading; the loop's last turn then frees the cancelled download.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &VoiceController::stop);
}

VoiceController::~VoiceController()
{
    // Widgets are gone by now: nobody is told.
    m_owner = nullptr;
    stop();
    m_converter.waitForDone();  // cancelled: ends within one chunk
    if (m_service)
        m_service->release();
    delete m_timer;
}

void VoiceController::play(const QString& url, VoiceControllerSink* owner)
{
    const QString path = localPath(url);
    if (!path.isEmpty())
        QFile::remove(path);
    stop();
    m_owner = owner;
    m_path = path;
    if (path.isEmpty() || !m_service) {
        fail(); // nothing to download
        return;
    }

    auto* download = new VoiceDownload([](VoiceDownload* which, int code) {
        if (controller)
            controller->downloadFinished(which, code);
    });
    m_download = download;
    download->start(*m_service, url, path);
}

void VoiceController::stop()
{
    if (m_sound) {
        m_sound.reset();
        m_timer->stop();
        if (m_owner)
            m_owner->voiceStopped();
    }
    if (VoiceDownload* download = m_download) {
        m_download = nullptr;
        download->cancel(); // its report comes as a late one
    }
    if (m_conversion) {
        m_conversion->store(true);
        m_conversion.reset(); // its result comes as a late one
    }
}

bool VoiceController::isPlaying(const VoiceControllerSink* owner) const
{
    return owner && owner == m_owner && m_sound && !m_sound->isFinished();
}

void VoiceController::detach(const VoiceControllerSink* owner)
{
    if (owner == m_owner)
        m_owner = nullptr;
}

void VoiceController::setPollInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

void VoiceController::downloadFinished(VoiceDownload* download, int code)
{
    if (download != m_download)
        return; // cancelled or replaced: never the current voice
    m_download = nullptr;
    if (code != TransferSucceeded) {
        qCDebug(lcVoice) << "voice download failed, code" << code << m_path;
        fail();
        return;
    }
    startConversion(m_path);
}

void VoiceController::startConversion(const QString& amrPath)
{
    const Cancel conversion = std::make_shared<std::atomic<bool>>(false);
    m_conversion = conversion;
    const QString wavPath = wavPathFor(amrPath);
    m_converter.start(QRunnable::create([this, conversion, amrPath, wavPath] {
        AmrDecode::Options options;
        options.cancelled = conversion.get();
        const bool converted = convertAmrToWav(amrPath, wavPath, options);
        // The controller waits for this thread before it goes, so it is there.
        QMetaObject::invokeMethod(
            this, [this, conversion, wavPath, converted] { conversionFinished(conversion, wavPath, converted); },
            Qt::QueuedConnection);
    }));
}

void VoiceController::conversionFinished(const Cancel& conversion, const QString& wavPath, bool converted)
{
    if (conversion != m_conversion)
        return; // stopped or replaced: never the current voice
    m_conversion.reset();
    if (!converted) {
        qCDebug(lcVoice) << "voice message is not AMR-NB audio of at most 30 minutes:" << m_path;
        fail();
        return;
    }
    startSound(wavPath);
}

void VoiceController::fail()
{
    if (m_owner)
        m_owner->voiceFailed();
}

void VoiceController::startSound(const QString& wavPath)
{
    m_sound = VoiceSounds::play(wavPath);
    m_timer->start();
    if (m_owner)
        m_owner->voiceStarted();
}

void VoiceController::stateRead()
{
    if (m_sound && !m_sound->isFinished())
        return;
    const bool failed = m_sound && m_sound->failed();
    m_timer->stop();
    m_sound.reset();
    if (failed)
        qCDebug(lcVoice) << "no audio output plays the voice:" << m_path;
    if (m_owner)
        m_owner->voiceStopped();
    if (failed)
        fail();
}
