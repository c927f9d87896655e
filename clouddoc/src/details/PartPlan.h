#pragma once

#include "CloudDocServiceGlobal.h"

#include <QString>
#include <QtGlobal>

// How a file is cut into the parts of a multipart upload: n parts for s bytes
// where n = s / 204800 rounded up (0 for an empty file), all of s / n bytes
// except the last, which also takes the remainder.
class CLOUDDOC_TEST_EXPORT PartPlan
{
public:
    static constexpr qint64 kUnit = 204800;
    // The peer records a file's size in a signed 32-bit field.
    static constexpr qint64 kSizeLimit = Q_INT64_C(2147483648);
    // The store numbers the parts of one upload from 1 to 10000; a file that
    // needs more (over 2,048,000,000 bytes) could never be completed.
    static constexpr int kMaxParts = 10000;

    explicit PartPlan(qint64 fileSize);

    int count() const { return m_count; }
    qint64 fileSize() const { return m_size; }
    // Byte range [begin, end) of part index (0-based).
    qint64 begin(int index) const;
    qint64 end(int index) const;

private:
    qint64 m_size;
    int m_count;
    qint64 m_partSize;
};

// The number of parts of the file at localPath (0 when it is empty or missing).
CLOUDDOC_TEST_EXPORT int partCount(const QString& localPath);
