// Decodes a picture file three times for a tile, each on a thread of its
// own, and prints what came of each (the outcome's number): as it is; then
// with that thread's allocations allowed kHeadroom bytes more than it held
// when the decode began, as when the machine has run out of memory; then as
// it is again. Within the headroom the decode's own steps go on (its file,
// its filter's blocks) and the reader's first ones (its tables, its rows),
// and a PNG's reader scaling the rows of a picture 4,000 pixels wide then
// finds no memory for its row of sums, which it takes with operator new:
// std::bad_alloc is thrown inside QImageReader::read(). The decode is to end as a failed one,
// this program to go on and print it, and what came of it is not to be kept
// as what comes of the file, which decodes again once memory is back. The C
// library's allocator is stood in for here, in this program alone, by
// functions that pass every request on to it but those of a limited thread
// beyond its headroom.
#include "BoundedPicture.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <thread>

#include <malloc.h>

#if !defined(__SANITIZE_ADDRESS__)

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

namespace {

// The bytes a limited thread may hold beyond what it held when its limit
// began: more than the decode's file and filter and the PNG reader's tables
// and rows take (about 110 KiB), less than that and the row of sums of a
// picture 4,000 pixels wide (62.5 KiB more).
constexpr long kHeadroom = 144 * 1024;

thread_local bool limited = false;
thread_local long held = 0; // by this thread since its limit began

long sizeOf(void* block)
{
    return block ? long(malloc_usable_size(block)) : 0;
}

bool mayTake(long more)
{
    if (!limited || held + more <= kHeadroom)
        return true;
    errno = ENOMEM;
    return false;
}

void took(void* block, long before)
{
    if (limited && block)
        held += sizeOf(block) - before;
}

} // namespace

extern "C" void* malloc(size_t size)
{
    void* block = mayTake(long(size)) ? __libc_malloc(size) : nullptr;
    took(block, 0);
    return block;
}

extern "C" void* calloc(size_t count, size_t size)
{
    size_t total = 0;
    void* block = !__builtin_mul_overflow(count, size, &total) && mayTake(long(total)) ? __libc_calloc(count, size)
                                                                                       : nullptr;
    took(block, 0);
    return block;
}

extern "C" void* realloc(void* block, size_t size)
{
    const long before = sizeOf(block);
    if (!mayTake(long(size) - before))
        return nullptr;
    void* moved = __libc_realloc(block, size);
    took(moved, before);
    return moved;
}

extern "C" void free(void* block)
{
    if (limited)
        held -= sizeOf(block);
    __libc_free(block);
}

#endif

namespace {

// What came of decoding the file at path for a tile (stretched to 66 x 66)
// on a thread of its own, limited while it runs when tight is set.
int decodeOnThread(const QString& path, bool tight)
{
    int outcome = -1;
    std::thread decode([&] {
#if !defined(__SANITIZE_ADDRESS__)
        limited = tight;
#endif
        outcome = decodeBoundedPictureFile(path, QSize(66, 66), Qt::IgnoreAspectRatio).outcome;
#if !defined(__SANITIZE_ADDRESS__)
        limited = false;
#endif
    });
    decode.join();
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int asItIs = decodeOnThread(path, false);
    const int outOfMemory = decodeOnThread(path, true);
    const int afterwards = decodeOnThread(path, false);
    std::printf("decoded: %d, out of memory: %d, afterwards: %d\n", asItIs, outOfMemory, afterwards);
    return 0;
}
