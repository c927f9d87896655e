// Decodes a picture file twice and prints what came of each (the outcome's
// number): as it is, then with every allocation of more than a few kilobytes
// failing while the decode runs, as when the machine has run out of memory.
// A failing allocation makes Qt's containers and operator new throw
// std::bad_alloc: the decode is to end as no picture, and this program to go
// on and print it. The C library's allocator is stood in for here, in this
// program alone, by functions that pass every request on to it but those
// beyond the size allowed.
#include "BoundedPicture.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>

#if !defined(__SANITIZE_ADDRESS__)

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace {

std::atomic<size_t> largestAllowed{std::numeric_limits<size_t>::max()};

bool isAllowed(size_t size)
{
    if (size <= largestAllowed.load(std::memory_order_relaxed))
        return true;
    errno = ENOMEM;
    return false;
}

} // namespace

extern "C" void* malloc(size_t size)
{
    return isAllowed(size) ? __libc_malloc(size) : nullptr;
}

extern "C" void* calloc(size_t count, size_t size)
{
    size_t total = 0;
    return !__builtin_mul_overflow(count, size, &total) && isAllowed(total) ? __libc_calloc(count, size) : nullptr;
}

extern "C" void* realloc(void* block, size_t size)
{
    return isAllowed(size) ? __libc_realloc(block, size) : nullptr;
}

#endif

namespace {

int decodeOnce(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return decodeBoundedPicture(&file, QSize(70, 70)).outcome;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int asItIs = decodeOnce(path);
#if !defined(__SANITIZE_ADDRESS__)
    largestAllowed = 8 * 1024;
#endif
    const int outOfMemory = decodeOnce(path);
#if !defined(__SANITIZE_ADDRESS__)
    largestAllowed = std::numeric_limits<size_t>::max();
#endif
    std::printf("decoded: %d, out of memory: %d\n", asItIs, outOfMemory);
    return 0;
}
