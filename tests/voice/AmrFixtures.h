#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Voice message fixtures made with the codec's own encoder: real speech
// frames carrying a steady tone, in the single-channel storage format.
namespace AmrFixtures {

// Speech modes of the encoder, with their frame sizes (header byte included).
enum SpeechMode { Mode475 = 0, Mode515, Mode59, Mode67, Mode74, Mode795, Mode102, Mode122 };
int frameSize(SpeechMode mode);

// count frames (20 ms each) of a sine tone, without the magic line.
QByteArray toneFrames(int count, SpeechMode mode = Mode122, double hertz = 1000.0);
// The same frames one by one.
QVector<QByteArray> toneFrameList(int count, SpeechMode mode = Mode122, double hertz = 1000.0);
// "#!AMR\n" followed by frames.
QByteArray amrFile(const QByteArray& frames);
QByteArray toneFile(int count, SpeechMode mode = Mode122);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace AmrFixtures
