#pragma once

#include <QtGlobal>

// The frames of a voice message in the AMR-NB storage format, read from its
// bytes, which the caller keeps: the magic line, a first frame whose header
// byte every later frame repeats, then frames of that size, each found by
// skipping to the next byte equal to that header byte. A trailing incomplete
// frame is dropped. Nothing is read outside the bytes given.
class AmrFrames
{
public:
    AmrFrames(const unsigned char* data, qint64 size);

    // The bytes begin with the magic line and a whole first frame of a type
    // that has frames (a speech mode or comfort noise).
    bool valid() const { return m_frameSize > 0; }
    // Bytes per frame, header byte included (0 when not valid).
    int frameSize() const { return m_frameSize; }
    // Frames met when stepping by the first frame's size: only a first guess
    // of the number of frames, as frames of other types put the walk out of
    // step (the frames next() finds may be more).
    qint64 countFrames() const;
    // Copies the next frame (the first one first) into frame, frameSize()
    // bytes; false when no whole frame is left.
    bool next(unsigned char* frame);

private:
    const unsigned char* m_data;
    qint64 m_size;
    qint64 m_position = 0;
    int m_frameSize = 0;
    unsigned char m_headerByte = 0;
};
