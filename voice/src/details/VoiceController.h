#pragma once

#include "KXVoiceGlobal.h"
#include "details/VoiceControllerSink.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

class ICloudDocService;
class QTimer;
class VoiceDownload;
class VoiceSound;

// The one voice of the process: its download, its conversion, its sound and
// the timer that notices its end. The owner is the widget that started it; it
// is told when the voice starts and stops. Runs on the user-interface thread,
// except the conversion into WAV, which runs on a thread of its own (one
// conversion at a time, so two never write one file) and ends early when the
// voice is stopped or replaced.
class KXVOICE_TEST_EXPORT VoiceController : public QObject
{
    Q_OBJECT
public:
    // Made on first use; gone when the application object goes.
    static VoiceController& instance();
    // The controller when it exists, without making one.
    static VoiceController* existing();

    // Stops what plays or loads, then downloads url into the user's private
    // temporary folder for owner, converts it and plays it; owner is told
    // when that fails.
    void play(const QString& url, VoiceControllerSink* owner);
    // Stops the sound (telling its owner) and cancels a running download or
    // conversion.
    void stop();
    // Whether owner's voice sounds now.
    bool isPlaying(const VoiceControllerSink* owner) const;
    // owner is gone: it is told nothing more. What plays goes on.
    void detach(const VoiceControllerSink* owner);

    // How often the sound is asked whether it has ended (1000 ms).
    void setPollInterval(int milliseconds);

private slots:
    void stateRead();

private:
    VoiceController();
    ~VoiceController() override;
    static void shutDown();

    using Cancel = std::shared_ptr<std::atomic<bool>>;

    void downloadFinished(VoiceDownload* download, int code);
    void startConversion(const QString& amrPath);
    void conversionFinished(const Cancel& conversion, const QString& wavPath, bool converted);
    void startSound(const QString& wavPath);
    // Tells the owner, if any, that its voice will not sound.
    void fail();

    VoiceControllerSink* m_owner = nullptr;
    QTimer* m_timer;
    QString m_path;
    std::unique_ptr<VoiceSound> m_sound;
    ICloudDocService* m_service;
    VoiceDownload* m_download = nullptr; // the one download followed
    Cancel m_conversion;                  // the one conversion followed
    QThreadPool m_converter;              // one thread: conversions run in turn
};
