#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ICloudDocService;
class QTimer;
class VoiceControllerSink;
class VoiceDownload;
class VoiceSound;

// The one voice of the process: its download, its sound and the timer that
// notices its end. The owner is the widget that started it; it is told when
// the voice starts and stops. Runs on the user-interface thread only.
class VoiceController : public QObject
{
    Q_OBJECT
public:
    // Made on first use; gone when the application object goes.
    static VoiceController& instance();
    // The controller when it exists, without making one.
    static VoiceController* existing();

    // Stops what plays or loads, then downloads url into the user's private
    // temporary folder for owner, converts it and plays it.
    void play(const QString& url, VoiceControllerSink* owner);
    // Stops the sound (telling its owner) and cancels a running download.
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

    void downloadFinished(VoiceDownload* download, int code);
    void startSound(const QString& amrPath);

    VoiceControllerSink* m_owner = nullptr;
    QTimer* m_timer;
    QString m_path;
    std::unique_ptr<VoiceSound> m_sound;
    ICloudDocService* m_service;
    VoiceDownload* m_download = nullptr; // the one download followed
};
