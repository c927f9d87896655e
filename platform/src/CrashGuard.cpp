/*
 * Prepares a crash report while the process is still sound and writes it from a signal handler
 * when it faults. install() copies every path, argument and number the handler needs into the
 * static Prepared block, takes the UTC offset, loads the unwinder and sets the handler for the
 * caught signals. On a fault, onCrash lets only the first thread in, writes a file named by
 * formatDumpName into the dump folder, starts the reporter with the dump's name, then ends the
 * process by the same signal. The helpers used there only write into fixed buffers and call no
 * allocator, and dumpName, isDumpName and tickCount give the rest of the program the same naming.
 */
#include "CrashGuard.h"

#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Handed to execve so that the reporter inherits the program's environment.
extern char** environ;

namespace CrashGuard {
namespace {

// All of these are blocked while the handler runs (see the sa_mask in install).
constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxArguments = 16;
constexpr int kMaxFrames = 64;
constexpr std::size_t kNameSize = 96;
constexpr std::size_t kAltStackSize = 256 * 1024;

// Everything the handler needs, filled by install() while the process is sound.
struct Prepared
{
    char dumpFolder[PATH_MAX] = {};
    char reporter[PATH_MAX] = {};
    // Each reporter argument, its NUL included, must fit in PATH_MAX / 4 bytes; install refuses a
    // longer one.
    char arguments[kMaxArguments][PATH_MAX / 4] = {};
    int argumentCount = 0;
    int channel = 1000;
    int version = 0;
    long utcOffsetSeconds = 0; // local time = UTC + this, taken at install
    // Filled in the handler.
    char name[kNameSize] = {};
    // Holds the dump folder, "/" and the name, so it is sized for both.
    char path[PATH_MAX + kNameSize] = {};
    // The reporter, up to kMaxArguments arguments, the dump name and the closing null pointer:
    // hence the 3 extra slots.
    char* argv[kMaxArguments + 3] = {};
};

// Static, so that the handler reaches everything without allocating; install rebuilds it on every
// call.
Prepared g_prepared;
// False while install fills g_prepared; a fault then ends the process without a report.
std::atomic<bool> g_ready{false};
// Set by the first thread that enters the handler and never cleared, since the process then ends.
std::atomic<bool> g_handling{false};

// --- async-signal-safe helpers ---------------------------------------------

// Appends text to buffer at position; false when it does not fit (the
// terminating NUL included).
bool append(char* buffer, std::size_t size, std::size_t& position, const char* text)
{
    // Stops one byte short of size to leave room for the NUL: with size 4, "abc" fits and "abcd"
    // fails on its fourth character.
    for (; *text; ++text) {
        if (position + 1 >= size)
            return false;
        buffer[position++] = *text;
    }
    buffer[position] = '\0';
    return true;
}

// Writes value in decimal (with a sign when negative), zero-padded to width.
bool appendNumber(char* buffer, std::size_t size, std::size_t& position, long long value, int width = 0)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Work on the negative side: it also holds the smallest value.
    long long rest = negative ? value : -value;
    do {
        digits[count++] = char('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    // Leading zeros come after the digits in this reversed buffer and before them once reversed: 7
    // with width 2 gives "07".
    while (count < width)
        digits[count++] = '0';
    char text[26];
    int at = 0;
    if (negative)
        text[at++] = '-';
    while (count > 0)
        text[at++] = digits[--count];
    text[at] = '\0';
    return append(buffer, size, position, text);
}

bool appendHex(char* buffer, std::size_t size, std::size_t& position, unsigned long long value)
{
    // Lowercase, prefixed with "0x", without padding: 255 gives "0xff" and 0 gives "0x0".
    char text[2 + 16 + 1] = {'0', 'x'};
    char digits[16];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    int at = 2;
    while (count > 0)
        text[at++] = digits[--count];
    text[at] = '\0';
    return append(buffer, size, position, text);
}

void writeAll(int fd, const char* data, std::size_t length)
{
    // Short writes continue from where they stopped and EINTR retries; any other error drops the
    // rest silently.
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        length -= std::size_t(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// One "key: value" line with a number.
void writeNumberLine(int fd, const char* key, long long value, bool hex)
{
    char line[96];
    std::size_t position = 0;
    line[0] = '\0';
    append(line, sizeof line, position, key);
    if (hex)
        appendHex(line, sizeof line, position, static_cast<unsigned long long>(value));
    else
        appendNumber(line, sizeof line, position, value);
    append(line, sizeof line, position, "\n");
    writeText(fd, line);
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Copied raw in 4 KiB chunks; when the file cannot be opened the report ends with the bare "memory
// map:" heading.
void copyMemoryMap(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(maps, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        writeAll(fd, chunk, std::size_t(got));
    }
    ::close(maps);
}

// Writes the report; false when no file could be made.
bool writeReport(int signalNumber, const siginfo_t* info)
{
    Prepared& p = g_prepared;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The local time of day is built from the offset taken at install, since the zone cannot be
    // looked up here; % keeps the sign, so a negative sum is moved up: 3600 s with an offset of
    // -7200 gives -3600, then 82800, which is 23:00:00.
    long long secondOfDay = (static_cast<long long>(now.tv_sec) + p.utcOffsetSeconds) % 86400;
    if (secondOfDay < 0)
        secondOfDay += 86400;
    // A name too long for kNameSize means no report at all.
    if (formatDumpName(p.name, sizeof p.name, int(secondOfDay / 3600), int(secondOfDay / 60 % 60),
                       int(secondOfDay % 60), tickCount(), p.channel, p.version) < 0)
        return false;
    std::size_t position = 0;
    p.path[0] = '\0';
    if (!append(p.path, sizeof p.path, position, p.dumpFolder) || !append(p.path, sizeof p.path, position, "/")
        || !append(p.path, sizeof p.path, position, p.name))
        return false;

    ::mkdir(p.dumpFolder, 0700);
    // O_NOFOLLOW refuses a link at the last element, and O_TRUNC overwrites an earlier dump of the
    // same name.
    const int fd = ::open(p.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;

    char line[64];
    std::size_t at = 0;
    line[0] = '\0';
    append(line, sizeof line, at, "signal: ");
    appendNumber(line, sizeof line, at, signalNumber);
    append(line, sizeof line, at, " (");
    append(line, sizeof line, at, signalName(signalNumber));
    append(line, sizeof line, at, ")\n");
    writeText(fd, line);
    // info may be null, and the code and address are then written as 0.
    writeNumberLine(fd, "code: ", info ? info->si_code : 0, false);
    writeNumberLine(fd, "address: ", info ? static_cast<long long>(reinterpret_cast<std::uintptr_t>(info->si_addr)) : 0,
                    true);
    writeNumberLine(fd, "process: ", ::getpid(), false);
    writeNumberLine(fd, "thread: ", ::gettid(), false);
    writeNumberLine(fd, "channel: ", p.channel, false);
    writeNumberLine(fd, "version: ", p.version, false);

    writeText(fd, "backtrace:\n");
    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes the frames straight to fd, without the allocation
    // backtrace_symbols makes.
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);

    writeText(fd, "memory map:\n");
    copyMemoryMap(fd);
    ::close(fd);
    return true;
}

// Does nothing when no reporter is set; the parent does not wait for the child and goes on to die
// by the signal.
void startReporter()
{
    Prepared& p = g_prepared;
    if (p.reporter[0] == '\0')
        return;
    int at = 0;
    p.argv[at++] = p.reporter;
    for (int i = 0; i < p.argumentCount; ++i)
        p.argv[at++] = p.arguments[i];
    p.argv[at++] = p.name;
    p.argv[at] = nullptr;
    // _Fork runs no atfork handlers, so it is safe in a signal handler.
    const pid_t child = ::_Fork();
    // In the child: descriptors from 3 up are closed, the mask inherited from the handler (all
    // caught signals blocked) is cleared before exec, and 127 is the exit status when exec fails.
    // A failed fork takes the parent's path.
    if (child == 0) {
        // The reporter gets the standard streams only, none of our sockets.
        ::close_range(3, ~0U, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(p.reporter, p.argv, environ);
        ::_exit(127);
    }
}

// Restores the default action so that the raised signal ends the process instead of entering
// onCrash again.
void dieBy(int signalNumber)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    // Blocked while this handler runs; delivered, with its default action,
    // as soon as the handler returns. A fault from an instruction repeats then
    // anyway.
    ::raise(signalNumber);
}

void onCrash(int signalNumber, siginfo_t* info, void*)
{
    // Kept and restored around the report, which changes errno on its way.
    const int savedErrno = errno;
    // exchange returns true only for a thread arriving after the first one.
    if (g_handling.exchange(true)) {
        // Another thread is writing the report; it ends the process.
        for (;;)
            ::pause();
    }
    // Without a finished install or a written report no reporter is started, but the process still
    // dies by the signal.
    if (g_ready.load() && writeReport(signalNumber, info))
        startReporter();
    errno = savedErrno;
    dieBy(signalNumber);
}

// Refuses an empty path, one that does not fit with its NUL, or one holding NUL; encoded as the
// platform encodes file names.
bool copyPath(char* target, std::size_t size, const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || encoded.size() + 1 > int(size) || encoded.contains('\0'))
        return false;
    std::memcpy(target, encoded.constData(), std::size_t(encoded.size()) + 1);
    return true;
}

// A fault caused by an exhausted stack can run the handler only on another stack (SA_ONSTACK). The
// memory is mapped once, and sigaltstack applies to the calling thread only.
void installAlternateStack()
{
    static void* memory = nullptr;
    if (memory)
        return;
    memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        memory = nullptr;
        return;
    }
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    ::sigaltstack(&stack, nullptr);
}

} // namespace

// May be called again and starts from an empty Prepared each time. A failing call leaves g_ready
// false, so handlers set by an earlier call then end the process without a report.
bool install(const Setup& setup)
{
    g_ready = false;
    Prepared& p = g_prepared;
    p = Prepared();
    // The dump folder must be absolute, since the handler uses it as it stands.
    if (!setup.dumpFolder.startsWith(QLatin1Char('/')) || !copyPath(p.dumpFolder, sizeof p.dumpFolder, setup.dumpFolder))
        return false;
    if (!setup.reporter.isEmpty()) {
        if (!setup.reporter.startsWith(QLatin1Char('/')) || !copyPath(p.reporter, sizeof p.reporter, setup.reporter)
            || setup.reporterArguments.size() > kMaxArguments)
            return false;
        for (const QString& argument : setup.reporterArguments) {
            // Arguments are UTF-8, unlike the two paths, which use the file name encoding.
            const QByteArray encoded = argument.toUtf8();
            if (encoded.size() + 1 > int(sizeof p.arguments[0]) || encoded.contains('\0'))
                return false;
            std::memcpy(p.arguments[p.argumentCount++], encoded.constData(), std::size_t(encoded.size()) + 1);
        }
    }
    p.channel = setup.channel;
    p.version = setup.version;
    // The offset is taken once, so a later change of zone or daylight time is not seen in dump
    // names.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (localtime_r(&now, &local))
        p.utcOffsetSeconds = local.tm_gmtoff;

    // The first backtrace() loads the unwinder, which allocates: do it now.
    void* frame[1];
    ::backtrace(frame, 1);
    installAlternateStack();

    // The handler stays installed while it runs, so that a second thread
    // faulting meanwhile waits in it instead of ending the process half-way
    // through the report. A fault inside the handler itself still ends the
    // process: the signal is blocked there, and the kernel then applies the
    // default action.
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Masked all together, so a second caught signal in the handling thread waits until the
    // handler has ended.
    for (int signalNumber : kCaughtSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : kCaughtSignals)
        ::sigaction(signalNumber, &action, nullptr);
    // An uncaught exception ends in SIGABRT, which is caught above and so gets a report too.
    std::set_terminate([] { std::abort(); });
    g_ready = true;
    return true;
}

// Builds "HHMMSS-ticks_channel_version.dmp": 9:05:03, ticks 12345, channel 1000, version 7 gives
// "090503-12345_1000_7.dmp". Returns the length without the NUL, or -1 with an empty buffer when
// it does not fit.
int formatDumpName(char* buffer, std::size_t size, int hour, int minute, int second, std::int32_t ticks,
                   int channel, int version)
{
    if (!buffer || size == 0)
        return -1;
    buffer[0] = '\0';
    std::size_t position = 0;
    const bool fits = appendNumber(buffer, size, position, hour, 2) && appendNumber(buffer, size, position, minute, 2)
        && appendNumber(buffer, size, position, second, 2) && append(buffer, size, position, "-")
        && appendNumber(buffer, size, position, ticks) && append(buffer, size, position, "_")
        && appendNumber(buffer, size, position, channel) && append(buffer, size, position, "_")
        && appendNumber(buffer, size, position, version) && append(buffer, size, position, ".dmp");
    if (!fits) {
        buffer[0] = '\0';
        return -1;
    }
    return int(position);
}

QString dumpName(int hour, int minute, int second, std::int32_t ticks, int channel, int version)
{
    char buffer[kNameSize];
    if (formatDumpName(buffer, sizeof buffer, hour, minute, second, ticks, channel, version) < 0)
        return QString();
    return QString::fromLatin1(buffer);
}

// Accepts exactly what formatDumpName makes: six digits, then three numbers of up to ten digits,
// each with an optional minus sign.
bool isDumpName(const QString& name)
{
    // "\z", not "$": "$" also matches before a final line feed.
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\d{6}-(-?\\d{1,10})_(-?\\d{1,10})_(-?\\d{1,10})\\.dmp\\z"));
    return pattern.match(name).hasMatch();
}

// Milliseconds since boot, suspend included, cut to 32 bits, so it turns negative after 2^31 ms,
// about 24.9 days of uptime.
std::int32_t tickCount()
{
    timespec since {};
    clock_gettime(CLOCK_BOOTTIME, &since);
    const std::uint64_t ms = std::uint64_t(since.tv_sec) * 1000u + std::uint64_t(since.tv_nsec) / 1000000u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

} // namespace CrashGuard
