/*
 * Exercises WebRequest end to end against a loopback server, files in a temporary directory and a
 * local TLS server. Two views of completion matter throughout: finished() can turn true while no
 * frame runs, whereas IsDone() turns true once a frame has been stepped, so tests alternate short
 * sleeps with Harness frames. Requests need a live Harness, which is created before the first Get
 * and whose destruction ends whatever is still open. Handle supplies the canned HTTP answers,
 * StepUntilDone drives a request to its end, and Fetcher covers the co_await route.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/WebRequest.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

// Handed to posix_spawn so the openssl child inherits this environment. It stays outside the
// unnamed namespace, where the declaration would name a different variable and fail to link.
extern char** environ;

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using eng::WebRequest;
using eng::WebRequestPtr;

using test::LoopbackServer;

std::string Handle(const std::string& path) {
    if (path == "/ok") return LoopbackServer::Response(200, "42");
    if (path == "/missing") return LoopbackServer::Response(404, "nope");
    if (path == "/big") return LoopbackServer::Response(200, std::string(5000, 'x'));
    // Chunk sizes are hexadecimal: 1388 is 4096 + 768 + 128 + 8 = 5000, so it must change together
    // with the body length. The zero-size chunk ends the stream.
    if (path == "/chunked-big")  // no length up front: the cap must hold while the body streams in
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n1388\r\n" +
               std::string(5000, 'y') + "\r\n0\r\n\r\n";
    if (path == "/to-file") return LoopbackServer::Response(302, "", "Location: file:///etc/hostname\r\n");
    if (path == "/to-ok") return LoopbackServer::Response(302, "", "Location: /ok\r\n");
    return "";  // "/hang" and anything else: never answer
}

// Steps frames until the request is done (bounded: a broken worker fails the test instead of hanging it).
bool StepUntilDone(test::Harness& h, const WebRequestPtr& r) {
    // Each round sleeps for at least 1 ms, so a request gets about five seconds or more. Stepping
    // a frame is essential, since sleeping alone never makes IsDone() true.
    for (int i = 0; i < 5000; ++i) {
        if (r->IsDone()) return true;
        std::this_thread::sleep_for(1ms);
        h.Frames(1);
    }
    // The last round steps a frame after its check, so the result is read once more.
    return r->IsDone();
}

using test::TempDir;

TEST(WebRequest, HttpGetDeliversStatusAndBody) {
    LoopbackServer server(Handle);
    test::Harness h;
    auto r = WebRequest::Get(server.Url("/ok"));
    ASSERT_TRUE(StepUntilDone(h, r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "42");

    auto via = WebRequest::Get(server.Url("/to-ok"));
    ASSERT_TRUE(StepUntilDone(h, via));
    EXPECT_EQ(via->error(), "");
    EXPECT_EQ(via->text(), "42");
}

TEST(WebRequest, HttpFailuresReportAnErrorAndNoBody) {
    LoopbackServer server(Handle);
    test::Harness h;
    // sin_port is in network byte order and has to be converted before it is printed into a URL.
    const int closedPort = ntohs(test::FreeLoopbackAddress().sin_port);
    std::string closedUrl = "http://127.0.0.1:" + std::to_string(closedPort) + "/";

    // One set of limits serves every case: 1000 bytes is well under the 5000-byte bodies, and 400
    // ms ends the unanswered request long before StepUntilDone gives up.
    WebRequest::Options small;
    small.maxBodyBytes = 1000;
    small.totalTimeoutMs = 400;
    struct Case {
        const char* name;
        std::string url;
        // Zero means no HTTP answer was received. An oversized body still reports 200 because the
        // status arrives ahead of it, and a refused redirect keeps its own 302.
        long status;
        // A fragment to find in the error, not the whole message.
        const char* errorPart;
    } cases[] = {
        {"not found", server.Url("/missing"), 404, "404"},
        {"body over the cap", server.Url("/big"), 200, "larger than 1000"},
        {"streamed body over the cap", server.Url("/chunked-big"), 200, "larger than 1000"},
        {"server never answers", server.Url("/hang"), 0, ""},
        {"redirect off the web", server.Url("/to-file"), 302, ""},
        {"nobody listening", closedUrl, 0, ""},
        {"not a web address", "gopher://127.0.0.1/", 0, ""},
    };
    std::vector<WebRequestPtr> reqs;
    // All requests start before the first wait, and reqs[i] must stay in step with cases[i].
    for (auto& c : cases) reqs.push_back(WebRequest::Get(c.url, small));
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(StepUntilDone(h, reqs[i]));
        EXPECT_NE(reqs[i]->error(), "");
        EXPECT_NE(reqs[i]->error().find(cases[i].errorPart), std::string::npos) << reqs[i]->error();
        EXPECT_EQ(reqs[i]->status(), cases[i].status);
        EXPECT_TRUE(reqs[i]->body().empty());
    }
}

TEST(WebRequest, FileAddressesAreReadFromDisk) {
    TempDir dir;
    // The explicit length is needed because the data contains a zero byte; without it the string
    // would stop after four bytes instead of seven.
    std::string bytes("\x89PNG\0\x01\xff", 7);
    auto file = dir.Write("head pic.png", bytes);
    dir.Write("big.bin", std::string(3000, 'z'));
    test::Harness h;

    auto plain = WebRequest::Get("file://" + file.string());
    // The same file as above, with the space in its name percent-encoded; both spellings must
    // yield identical bytes.
    auto escaped = WebRequest::Get("file://" + dir.path.string() + "/head%20pic.png");
    auto missing = WebRequest::Get("file://" + dir.path.string() + "/nothing.png");
    WebRequest::Options small;
    small.maxBodyBytes = 1000;
    auto big = WebRequest::Get("file://" + (dir.path / "big.bin").string(), small);
    for (auto& r : {plain, escaped, missing, big}) ASSERT_TRUE(StepUntilDone(h, r));

    EXPECT_EQ(plain->error(), "");
    // File reads borrow HTTP status codes: 200 for a file that was read, 404 for one that does not
    // exist.
    EXPECT_EQ(plain->status(), 200);
    EXPECT_EQ(std::string(plain->body().begin(), plain->body().end()), bytes);
    EXPECT_EQ(escaped->body(), plain->body());
    EXPECT_EQ(missing->status(), 404);
    EXPECT_NE(missing->error().find("file not found"), std::string::npos);
    EXPECT_NE(big->error(), "");
    EXPECT_TRUE(big->body().empty());
}

TEST(WebRequest, AnswerIsNeverSeenInTheFrameOfTheRequest) {
    TempDir dir;
    auto file = dir.Write("a.txt", "hello");
    test::Harness h;
    auto r = WebRequest::Get("file://" + file.string());
    // Deliberately steps no frames: the worker completes the read while the main thread only
    // sleeps, which separates finished() from IsDone().
    for (int i = 0; i < 5000 && !r->finished(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(r->finished());
    EXPECT_FALSE(r->IsDone());
    h.Frames(1);
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->text(), "hello");
}

// Screenshots, scripts and tests step their frames far faster than a busy worker reads: a file read must still
// be seen exactly in the next frame, or the same run would come out differently from one time to the next.
TEST(WebRequest, ASteppedRunSeesEveryFileReadInTheNextFrame) {
    TempDir dir;
    auto file = dir.Write("big.bin", std::string(2u << 20, 'q'));
    test::Harness h;
    // The one-frame guarantee below depends on this option, so it is checked as a precondition.
    ASSERT_TRUE(h.rt().options().steppedLoads);
    std::vector<WebRequestPtr> reads;
    // 2u << 20 is 2,097,152 bytes, so 40 reads add up to 80 MiB, enough work that a frame which
    // did not wait for the worker would likely be caught.
    for (int i = 0; i < 40; ++i) reads.push_back(WebRequest::Get("file://" + file.string()));
    EXPECT_FALSE(reads.back()->IsDone());
    h.Frames(1);
    for (auto& r : reads) {
        ASSERT_TRUE(r->IsDone());
        EXPECT_EQ(r->body().size(), 2u << 20);
    }
}

// A component whose routine fetches one address with co_await and notes what it saw.
class Fetcher : public eng::Component {
public:
    // Must be set before Start() runs. The tests assign it after AddComponent and before stepping
    // the first frame.
    std::string url;
    bool resumed = false;
    std::string got;
    std::uint64_t resumedFrame = 0;
    std::uint64_t startedFrame = 0;
    void Start() override { StartRoutine(Fetch()); }
    // The request is a local of the coroutine, so it lives in the routine's frame and is released
    // when that frame is destroyed.
    eng::Routine Fetch() {
        startedFrame = runtime().clock.frameCount;
        auto req = WebRequest::Get(url);
        co_await req;
        resumed = true;
        resumedFrame = runtime().clock.frameCount;
        got = req->error().empty() ? req->text() : "error: " + req->error();
    }
};

TEST(WebRequest, RoutineAwaitsTheRequest) {
    LoopbackServer server(Handle);
    test::Harness h;
    auto* f = h.rt().CreateRoot("F")->AddComponent<Fetcher>();
    f->url = server.Url("/ok");
    // The request is hidden inside the routine, so this loop polls the resumed flag instead of
    // calling StepUntilDone.
    for (int i = 0; i < 5000 && !f->resumed; ++i) {
        std::this_thread::sleep_for(1ms);
        h.Frames(1);
    }
    ASSERT_TRUE(f->resumed);
    EXPECT_EQ(f->got, "42");
    EXPECT_GT(f->resumedFrame, f->startedFrame);
    EXPECT_EQ(f->RoutineCount(), 0u);
}

TEST(WebRequest, RoutineThatDiesWhileWaitingIsNeverResumed) {
    LoopbackServer server(Handle);
    test::Harness h;
    eng::Node* n = h.rt().CreateRoot("F");
    auto* f = n->AddComponent<Fetcher>();
    f->url = server.Url("/hang");
    h.Frames(3);
    // Proves the routine has started and is suspended on the unanswered request; otherwise
    // destroying the node would test nothing.
    ASSERT_EQ(f->RoutineCount(), 1u);
    eng::Destroy(n);
    h.Frames(3);
    // The routine's frame (and the request it held) were freed with the component; a leak or a resume of
    // a dead routine shows up under the sanitizers.
    SUCCEED();
}

TEST(WebRequest, AbortAndShutdownEndOpenTransfers) {
    LoopbackServer server(Handle);
    // Declared outside the Harness scope so the requests can still be inspected after the runtime
    // is destroyed.
    WebRequestPtr aborted, open;
    std::vector<WebRequestPtr> flood;
    {
        test::Harness h;
        aborted = WebRequest::Get(server.Url("/hang"));
        h.Frames(2);
        aborted->Abort();
        ASSERT_TRUE(StepUntilDone(h, aborted));
        EXPECT_EQ(aborted->error(), "aborted");

        open = WebRequest::Get(server.Url("/hang"));  // default 30 s timeout
        // The queue is bounded: past its size a request fails at once instead of piling up.
        for (int i = 0; i < 80; ++i) flood.push_back(WebRequest::Get(server.Url("/hang")));
        h.Frames(1);
        EXPECT_NE(flood.back()->error().find("too many"), std::string::npos);
        // The earliest of the flood was accepted and is still pending, so only the overflow is
        // turned away.
        EXPECT_EQ(flood.front()->error(), "");
    }
    // The runtime is gone: its worker gave up the transfers and was joined, long before any timeout.
    EXPECT_TRUE(open->finished());
    EXPECT_EQ(open->error(), "aborted");
    // Checks finished() rather than IsDone(), as no Harness is left to step a frame.
    for (auto& r : flood) EXPECT_TRUE(r->finished());
}

// Certificates are checked: a server with a self-signed certificate is a connection error. Needs the
// openssl tool to play the server; skipped without it.
TEST(WebRequest, SelfSignedCertificateIsRefused) {
    if (!fs::exists("/usr/bin/openssl")) GTEST_SKIP() << "no openssl tool";
    TempDir dir;
    // Returns 0 or -1 when waiting for the child to exit, otherwise the child's pid, or -1 if it
    // could not be started. The arguments are taken by value so that argv can point into writable
    // strings that outlive the spawn call.
    auto run = [](std::vector<std::string> args, bool wait) -> pid_t {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // posix_spawn returns an error number and does not search PATH, hence the absolute program
        // paths.
        if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        if (wait && pid > 0) {
            int st = 0;
            ::waitpid(pid, &st, 0);
            // A child killed by a signal counts as a failure, just like a nonzero exit code.
            return WIFEXITED(st) && WEXITSTATUS(st) == 0 ? 0 : -1;
        }
        return pid;
    };
    std::string key = (dir.path / "k.pem").string(), cert = (dir.path / "c.pem").string();
    ASSERT_EQ(
        run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
             cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
            true),
        0);
    // Find a free port, then let the tool listen on it.
    sockaddr_in a = test::FreeLoopbackAddress();
    int port = ntohs(a.sin_port);
    pid_t server = run({"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                        "-cert", cert, "-key", key, "-www", "-quiet"},
                       false);
    ASSERT_GT(server, 0);
    bool up = false;
    // Waits up to roughly five seconds for the listener. Each attempt uses a new socket because
    // one whose connect failed cannot be portably reused.
    for (int i = 0; i < 500 && !up; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (!up) std::this_thread::sleep_for(10ms);
    }
    // Uses a plain if, and EXPECT inside it, because a failed ASSERT would return early and leave
    // the server process running.
    if (up) {
        test::Harness h;
        auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/");
        EXPECT_TRUE(StepUntilDone(h, r));
        EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
        EXPECT_TRUE(r->body().empty());
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    // Reported only after the child has been stopped and reaped.
    ASSERT_TRUE(up) << "openssl s_server did not come up";
}
}  // namespace
