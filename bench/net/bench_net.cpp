// Synchronous request/reply round trips per second through HXRClient against the
// fake backend, next to a raw TCP ping-pong of the same frame sizes in the same
// run, in alternating rounds ("--rounds=N", 5 by default), and the body
// cipher's throughput. Prints the median round-trip ratio at the end.
#include "BenchMain.h"
#include "FakeBackend.h"
#include "HXRClient.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"
#include "details/BodyCipher.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kCommand = 900;
fake::FakeBackend* g_backend = nullptr;  // set up by runCases()

pb_req_t_req benchRequest()
{
    pb_hxr_req_helper request(kCommand);
    request.addArgs_s(QStringLiteral("project-0001"));
    request.addArgs_s(42);
    return request;
}

pb_clt_t_user benchReply()
{
    pb_clt_t_user reply;
    reply.mutable_f_info()->set_f_uin(4242);
    reply.mutable_f_info()->set_f_name("bench");
    return reply;
}

// The size of a frame carrying message enciphered (header, padded cipher text, end byte).
int frameSize(const google::protobuf::MessageLite& message)
{
    const int plain = int(message.ByteSizeLong());
    return 66 + (plain == 0 ? 0 : ((plain + 10 + 7) / 8) * 8);
}

bool readExactly(int handle, char* buffer, int n)
{
    for (int done = 0; done < n;) {
        const ssize_t got = ::recv(handle, buffer + done, size_t(n - done), 0);
        if (got <= 0)
            return false;
        done += int(got);
    }
    return true;
}

bool writeAll(int handle, const char* data, int n)
{
    for (int done = 0; done < n;) {
        const ssize_t sent = ::send(handle, data + done, size_t(n - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += int(sent);
    }
    return true;
}

// The baseline: one blocking socket pair over loopback, request and reply of the
// client's frame sizes, nothing else.
void BM_RawPingPong(benchmark::State& state)
{
    const int requestSize = frameSize(benchRequest());
    const int replySize = frameSize(benchReply());
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    std::thread server([&] {
        const int peer = ::accept(listener, nullptr, nullptr);
        std::vector<char> in(static_cast<size_t>(requestSize)), out(static_cast<size_t>(replySize), 'r');
        while (readExactly(peer, in.data(), requestSize) && writeAll(peer, out.data(), replySize)) {
        }
        ::close(peer);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::vector<char> request(static_cast<size_t>(requestSize), 'q'), reply(static_cast<size_t>(replySize));

    for (auto _ : state) {
        writeAll(client, request.data(), requestSize);
        readExactly(client, reply.data(), replySize);
    }
    ::close(client);
    server.join();
    ::close(listener);
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// HXRClient::send against the fake backend: two thread hand-offs in the client,
// the cipher and the frame check on both sides, protobuf both ways.
void BM_HXRClientSend(benchmark::State& state)
{
    fake::FakeBackend* backend = g_backend;
    HXRClient client;
    client.open(QStringLiteral("4242"));
    const pb_req_t_req request = benchRequest();
    for (int attempt = 0; attempt < 100 && !client.execute(request, 5000); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    NetResponse response;
    for (auto _ : state) {
        if (!client.send(request, response, 5000)) {
            state.SkipWithError("send failed");
            break;
        }
    }
    client.close();
    backend->clear();  // the recorded requests are not what is measured
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CipherRoundTrip(benchmark::State& state)
{
    const QByteArray key("0123456789abcdef");
    const QByteArray plain(int(state.range(0)), 'p');
    QByteArray cipher, back;
    for (auto _ : state) {
        hxr::encryptBody(plain, key, cipher);
        hxr::decryptBody(cipher, key, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * plain.size());
}

BENCHMARK(BM_CipherRoundTrip)->Arg(64)->Arg(4096)->Arg(1 << 20);

} // namespace

int kxbench::runCases(int rounds)
{
    // The transport's per-request log lines would dominate what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("kx.net.debug=false"));

    // A program folder whose configuration points at the fake backend. Both go
    // before runCases() returns (the transport's worker stops at exit).
    QTemporaryDir folder;
    fake::FakeBackend backend;
    if (!folder.isValid() || !backend.start() || !backend.writeClientConfig(folder.path())) {
        std::fprintf(stderr, "cannot set up the fake backend\n");
        return 1;
    }
    backend.setReply(kCommand, fake::Reply::message(benchReply()));
    ProgramFolder::setPath(folder.path());
    g_backend = &backend;

    kxbench::PairedRounds pairs;
    pairs.add("round trip: HXRClient::send / raw ping-pong:", "BM_RawPingPong", BM_RawPingPong, "BM_HXRClientSend",
              BM_HXRClientSend, [](benchmark::internal::Benchmark* b) {
                  b->Unit(benchmark::kMicrosecond)->MinTime(0.5)->UseRealTime();
              });
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    g_backend = nullptr;
    backend.stop();
    ProgramFolder::setPath(QString());
    return 0;
}
