#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/AppModes.h"
#include "app/LoopBot.h"
#include "app/ScriptMode.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
// A message bus of our own on a socket in a temporary folder: it counts who connects and hangs up on
// them at once, so that a client never waits for an answer.
class FakeBus {
public:
    explicit FakeBus(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        path.copy(a.sun_path, sizeof a.sun_path - 1);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0;
        if (ok_) thread_ = std::thread([this] { Serve(); });
    }
    ~FakeBus() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }
    int connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            ::close(c);
        }
    }
    int fd_ = -1;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// The exit code of `run` played in a forked child; -1 when it did not end within a minute (it is killed).
int RunInChild(const std::function<int()>& run) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(run());
    if (child < 0) return -1;
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

// Runs without a window are for tests, bots and CI: they start no desktop service. The session and
// system buses are pointed at a socket of the test's own, which must hear from nobody.
TEST(HeadlessModes, TouchNoDesktopMessageBus) {
    test::TempDir temp;
    const std::string socket = (temp.path / "bus").string();
    FakeBus bus(socket);
    ASSERT_TRUE(bus.ok());
    test::ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
    test::ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + socket);
    const std::string script = (temp.path / "play.txt").string();
    std::ofstream(script) << "wait 0.5\n";

    const struct {
        const char* name;
        std::function<int()> run;
    } modes[] = {
        {"--headless",
         [] {
             AppOptions o;
             o.headless = o.fast = true;
             o.seconds = 1;
             return RunHeadless(o);
         }},
        {"--headless --script",
         [&] {
             AppOptions o;
             o.headless = true;
             o.script = script;
             return RunScript(o);
         }},
        {"bot",
         [] {
             BotOptions o;
             o.rounds = 1;
             o.frameSeconds = 0.1;
             return RunBotCommand(o);
         }},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        // Each in a process of its own, as it is run: a library that opened the bus once in a process may
        // keep it open for the rest of it.
        const int before = bus.connections();
        EXPECT_EQ(RunInChild(m.run), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a late connection is still counted
        EXPECT_EQ(bus.connections(), before);
    }
}

// Without SDL's event system the headless run still stops between two frames on SIGTERM or SIGINT (and
// flushes its save), and the signal goes back to what it was.
TEST(HeadlessModes, AQuitSignalEndsAHeadlessRunBetweenFrames) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        AppOptions o;
        o.headless = true;
        o.seconds = 20;  // in real time: far longer than the test waits
        const auto start = std::chrono::steady_clock::now();
        std::thread sender([sig] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(::getpid(), sig);
        });
        const int rc = RunHeadless(o);
        sender.join();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(rc, 0);
        EXPECT_LT(took, 10.0);
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
}  // namespace
