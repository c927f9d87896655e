#include "AmrFixtures.h"
#include "details/AmrToWav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace AmrFixtures;

namespace {

quint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 le16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

QVector<qint16> samplesOf(const QByteArray& wav)
{
    QVector<qint16> samples((wav.size() - 48) / 2);
    qFromLittleEndian<qint16>(wav.constData() + 48, samples.size(), samples.data());
    return samples;
}

class AmrToWavTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Writes input.amr, converts it to output.wav; the WAV bytes, empty on failure.
    QByteArray convert(const QByteArray& amr)
    {
        EXPECT_TRUE(writeFile(path("input.amr"), amr));
        if (!convertAmrToWav(path("input.amr"), path("output.wav")))
            return QByteArray();
        return readFile(path("output.wav"));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AmrToWavTest, EachFrameOfOneModeGivesOneBlockOfSamples)
{
    struct Case { int frames; SpeechMode mode; };
    // 600 frames go out in several chunks.
    const Case cases[] = {{1, Mode122}, {7, Mode122}, {50, Mode122}, {600, Mode122}, {7, Mode475}, {7, Mode795}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of mode " << int(c.mode));
        const QByteArray frames = toneFrames(c.frames, c.mode);
        ASSERT_EQ(frames.size(), c.frames * frameSize(c.mode));
        // Something bigger already stands at the output: it is replaced.
        ASSERT_TRUE(writeFile(path("output.wav"), QByteArray(100000, 'x')));

        const QByteArray wav = convert(amrFile(frames));
        ASSERT_EQ(wav.size(), 48 + 320 * c.frames);
        EXPECT_EQ(le32(wav, 4), quint32(40 + 320 * c.frames));
        EXPECT_EQ(le32(wav, 44), quint32(320 * c.frames));
    }
}

TEST_F(AmrToWavTest, HeaderDescribesMonoSixteenBitAt8000Hz)
{
    const QByteArray wav = convert(toneFile(1));
    ASSERT_EQ(wav.size(), 368);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(le32(wav, 4), 360u);
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(le32(wav, 16), 20u);
    EXPECT_EQ(le16(wav, 20), 1u);
    EXPECT_EQ(le16(wav, 22), 1u);
    EXPECT_EQ(le32(wav, 24), 8000u);
    EXPECT_EQ(le32(wav, 28), 16000u);
    EXPECT_EQ(le16(wav, 32), 2u);
    EXPECT_EQ(le16(wav, 34), 16u);
    EXPECT_EQ(le32(wav, 36), 0u);
    EXPECT_EQ(wav.mid(40, 4), QByteArray("data"));
    EXPECT_EQ(le32(wav, 44), 320u);
}

TEST_F(AmrToWavTest, SamplesCarryTheTone)
{
    const int frames = 50;
    const QVector<qint16> samples = samplesOf(convert(toneFile(frames)));
    ASSERT_EQ(samples.size(), 160 * frames);

    // Leave the decoder's first frames out, then count whole periods (rising
    // through zero, with some hysteresis against coding noise).
    const int from = 160 * 10;
    int cycles = 0;
    bool low = false;
    double energy = 0;
    for (int i = from; i < samples.size(); ++i) {
        if (samples[i] < -1000)
            low = true;
        else if (low && samples[i] > 1000) {
            ++cycles;
            low = false;
        }
        energy += double(samples[i]) * samples[i];
    }
    const double seconds = double(samples.size() - from) / 8000.0;
    EXPECT_NEAR(cycles / seconds, 1000.0, 30.0);
    EXPECT_GT(std::sqrt(energy / (samples.size() - from)), 2000.0) << "the tone is there, not silence";
}

TEST_F(AmrToWavTest, CutLastFrameIsDropped)
{
    QByteArray amr = toneFile(5);
    amr.chop(10);
    EXPECT_EQ(convert(amr).size(), 48 + 320 * 4);
}

TEST_F(AmrToWavTest, ComfortNoiseFirstFrameSetsSixByteFramesOfItsOwnHeader)
{
    // Type 8 with the quality bit: 6 bytes. Another header byte of the same
    // type (quality bit clear) and a speech frame stand between them and are
    // skipped; their contents never repeat the first header byte.
    const QByteArray sid = QByteArray("\x44\x01\x02\x03\x04\x05", 6);
    const QByteArray otherSid = QByteArray("\x40\x00\x00\x00\x00\x00", 6);
    const QByteArray speech = QByteArray(1, '\x3c') + QByteArray(31, '\0');
    const QByteArray amr = amrFile(sid + sid + otherSid + speech + sid + sid);
    EXPECT_EQ(convert(amr).size(), 48 + 320 * 4);
}

TEST_F(AmrToWavTest, FramesBeyondTheCountingWalkAreAllDecoded)
{
    // Short frames of another mode between the 12.2 kbit/s frames put the
    // walk by the first frame's size out of step: it counts fewer frames
    // than the decoding loop finds.
    const QVector<QByteArray> speech = toneFrameList(40, Mode122);
    const QByteArray filler = QByteArray(1, '\x04') + QByteArray(12, '\0'); // 4.75 kbit/s, silent
    QByteArray frames;
    for (const QByteArray& frame : speech)
        frames += frame + filler + filler;
    const QByteArray amr = amrFile(frames);

    int counted = 0;
    for (int offset = 6; offset < amr.size(); offset += 32)
        counted += amr.at(offset) == amr.at(6);
    ASSERT_LT(counted, speech.size()) << "the fixture must outrun the count";

    const QByteArray wav = convert(amr);
    EXPECT_EQ(wav.size(), 48 + 320 * speech.size());
    EXPECT_EQ(le32(wav, 44), quint32(320 * speech.size()));
}

TEST_F(AmrToWavTest, AMessageLongerThanAnyVoiceIsRefused)
{
    // Half an hour and one frame: refused from its count, before decoding.
    EXPECT_TRUE(convert(amrFile(toneFrames(1).repeated(int(AmrDecode::MaxFrames) + 1))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("output.wav")));

    // Against a limit of 40 frames; filler frames of another mode put the
    // counting walk out of step, so only the decoding meets the 41st frame.
    const QByteArray filler = QByteArray(1, '\x04') + QByteArray(12, '\0');
    const auto withFillers = [&](int count) {
        QByteArray frames;
        for (const QByteArray& frame : toneFrameList(count))
            frames += frame + filler + filler;
        return amrFile(frames);
    };
    const struct
    {
        const char* what;
        QByteArray amr;
        int written;  // 0: refused
    } cases[] = {
        {"at the limit", toneFile(40), 40},
        {"one frame more", toneFile(41), 0},
        {"at the limit, frames outrunning the count", withFillers(40), 40},
        {"one more, found by the decoding only", withFillers(41), 0},
    };
    AmrDecode::Options limited;
    limited.maxFrames = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(path("input.amr"), c.amr));
        QFile::remove(path("output.wav"));
        EXPECT_EQ(convertAmrToWav(path("input.amr"), path("output.wav"), limited), c.written > 0);
        if (c.written > 0)
            EXPECT_EQ(readFile(path("output.wav")).size(), 48 + 320 * c.written);
        else
            EXPECT_FALSE(QFileInfo::exists(path("output.wav")));
    }
    int counted = 0;
    const QByteArray outrunning = withFillers(41);
    for (int offset = 6; offset < outrunning.size(); offset += 32)
        counted += outrunning.at(offset) == outrunning.at(6);
    EXPECT_LE(counted, 40) << "the fixture must outrun the count";
}

TEST_F(AmrToWavTest, ACancelledConversionWritesNothing)
{
    ASSERT_TRUE(writeFile(path("input.amr"), toneFile(600)));
    const std::atomic<bool> cancelled{true};
    AmrDecode::Options options;
    options.cancelled = &cancelled;
    EXPECT_FALSE(convertAmrToWav(path("input.amr"), path("output.wav"), options));
    EXPECT_FALSE(QFileInfo::exists(path("output.wav")));
    EXPECT_EQ(readFile(path("input.amr")), toneFile(600));
}

TEST_F(AmrToWavTest, RefusedInputsLeaveTheInputAloneAndWriteNothing)
{
    const QByteArray speech = toneFile(3);
    enum Output { Apart, SameName, SymbolicLink, HardLink };
    struct Case
    {
        const char* what;
        QByteArray input; // null: no input file at all
        Output output;
    };
    const Case cases[] = {
        {"AMR-WB file", QByteArrayLiteral("#!AMR-WB\n") + toneFrames(3), Apart},
        {"magic only", QByteArrayLiteral("#!AMR\n"), Apart},
        {"first frame cut", speech.left(6 + 20), Apart},
        {"empty file", QByteArray(""), Apart},
        {"no magic", toneFrames(3), Apart},
        {"first frame type 9", amrFile(QByteArray(1, '\x4c') + toneFrames(3)), Apart},
        {"first frame type 14", amrFile(QByteArray(1, '\x74') + toneFrames(3)), Apart},
        {"first frame type 15", amrFile(QByteArray(1, '\x7c') + toneFrames(3)), Apart},
        {"missing input", QByteArray(), Apart},
        {"output is the input", speech, SameName},
        {"output is a link to the input", speech, SymbolicLink},
        {"output is a second name of the input", speech, HardLink},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString input = dir.filePath(QStringLiteral("in-%1.amr").arg(index));
        QString output = dir.filePath(QStringLiteral("out-%1.wav").arg(index));
        ++index;
        if (!c.input.isNull())
            ASSERT_TRUE(writeFile(input, c.input));
        switch (c.output) {
        case Apart:
            break;
        case SameName:
            output = input;
            break;
        case SymbolicLink:
            ASSERT_TRUE(QFile::link(input, output));
            break;
        case HardLink:
            ASSERT_EQ(link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()), 0);
            break;
        }

        EXPECT_FALSE(convertAmrToWav(input, output));
        if (c.input.isNull())
            EXPECT_FALSE(QFileInfo::exists(input));
        else
            EXPECT_EQ(readFile(input), c.input);
        if (c.output == Apart)
            EXPECT_FALSE(QFileInfo::exists(output));
        if (c.output == SymbolicLink)
            EXPECT_TRUE(QFileInfo(output).isSymLink());
    }
}

TEST_F(AmrToWavTest, OutputThatCannotBeCreatedFails)
{
    ASSERT_TRUE(writeFile(path("input.amr"), toneFile(2)));
    EXPECT_FALSE(convertAmrToWav(path("input.amr"), path("no-such-folder/output.wav")));
    // A device is never written to (nor removed).
    EXPECT_FALSE(convertAmrToWav(path("input.amr"), QStringLiteral("/dev/null")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/null")));
    EXPECT_EQ(readFile(path("input.amr")), toneFile(2));
}

TEST_F(AmrToWavTest, FailedWriteRemovesTheOutput)
{
    // A file size limit makes the samples' write fail part way, as a full
    // disk would.
    const QByteArray amr = toneFile(20);
    ASSERT_TRUE(writeFile(path("input.amr"), amr));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const bool converted = convertAmrToWav(path("input.amr"), path("output.wav"));

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(converted);
    EXPECT_FALSE(QFileInfo::exists(path("output.wav")));
    EXPECT_EQ(readFile(path("input.amr")), amr);
}

// The demo's voice messages play as speech: each converts, lasts a few
// seconds and is not silence.
TEST_F(AmrToWavTest, TheSampleWorldsVoicesAreSound)
{
    const QStringList voices =
        QDir(QStringLiteral(KX_SAMPLE_DIR "/objects/file")).entryList({QStringLiteral("*.amr")}, QDir::Files);
    ASSERT_FALSE(voices.isEmpty());
    for (const QString& voice : voices) {
        SCOPED_TRACE(voice.toStdString());
        const QByteArray wav = convert(readFile(QStringLiteral(KX_SAMPLE_DIR "/objects/file/") + voice));
        ASSERT_FALSE(wav.isEmpty());
        const QVector<qint16> samples = samplesOf(wav);
        EXPECT_GE(samples.size(), 8000);
        EXPECT_LE(samples.size(), 8000 * 60);
        double energy = 0;
        for (qint16 sample : samples)
            energy += double(sample) * sample;
        EXPECT_GT(std::sqrt(energy / samples.size()), 500.0);
    }
}
