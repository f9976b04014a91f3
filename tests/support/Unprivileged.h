#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/Resources.h"

namespace test {
// Runs fn in a child process that holds no special rights, and returns what it returned; nothing when
// the child failed. File permissions bind the child even when the tests run as root (as CI does), so a
// read-only file or folder really is read-only to it. The child must not use GoogleTest assertions:
// it reports through its text.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string out = fn();
        for (std::size_t done = 0; done < out.size();) {
            ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// A copy of the game's pictures and templates (no sounds) inside `folder`, readable by anybody, for a
// child of RunUnprivileged: the checkout itself may sit in a folder only its owner can enter (a fresh
// clone under a private temporary folder), and a child that finds no templates shows nothing.
inline std::string ReadableAssetsIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path from = eng::Resources::DefaultRoot(), to = folder / "assets";
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() == "sound") continue;
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
    }
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::others_read | fs::perms::group_read |
                                        (it->is_directory() ? fs::perms::others_exec | fs::perms::group_exec
                                                            : fs::perms::none),
                        fs::perm_options::add);
    return to.string();
}
}  // namespace test
