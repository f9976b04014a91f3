#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Component.h"
#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/platform/SharedLibrary.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// The web client's functions, from its library opened by the first web request (most runs make none).
// Fields drop the "curl_" prefix: curl.h checks the argument types of some calls with macros of the
// full names.
#define DABBLY_CURL_CALLS(X)                                                                             \
    X(global_init) X(global_cleanup) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo)         \
    X(easy_strerror) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle)           \
    X(multi_perform) X(multi_info_read) X(multi_poll) X(multi_wakeup)
struct Curl {
#define DABBLY_FIELD(name) decltype(&::curl_##name) name = nullptr;
    DABBLY_CURL_CALLS(DABBLY_FIELD)
#undef DABBLY_FIELD
};

// Null when the library or one of its functions is missing (logged once). Looked for once per process.
const Curl* LoadCurl() {
    static const Curl* const loaded = []() -> const Curl* {
        static Curl calls;
        platform::SharedLibrary library(platform::WebClientLibraryFiles());
        bool complete = true;
#define DABBLY_FIND(name) complete = library.Find(calls.name, "curl_" #name) && complete;
        DABBLY_CURL_CALLS(DABBLY_FIND)
#undef DABBLY_FIND
        if (complete) return &calls;
        Log("web: no web client library (" + library.error() + "); web requests are unavailable");
        return nullptr;
    }();
    return loaded;
}

constexpr std::size_t kMaxQueued = 64;  // waiting + running; beyond this a request fails at once
constexpr std::size_t kMaxRunning = 8;  // transfers in flight together

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "file:///a/b%20c.png" and "file://localhost/a/b.png" -> "/a/b c.png". Android hands us plain paths
// glued to "file://", so an address without the third slash is taken as a path too.
std::string FilePathOf(const std::string& url) {
    std::string rest = url.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest.erase(0, 9);
    std::string out;
    out.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size()) {
            int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(rest[i]);
    }
    return out;
}
}  // namespace

// One thread per runtime: it takes new requests from a queue, reads "file://" addresses itself and runs
// up to kMaxRunning web transfers at once on a curl multi handle, made (with the web client's library
// opened) when the first web address comes: most runs ask only for files. It never touches the runtime;
// the runtime's destruction stops and joins it.
struct WebRequest::Worker {
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        Wake();
        thread_.join();
        if (multi_) curl_->multi_cleanup(multi_);
        if (curl_) curl_->global_cleanup();
    }

    // False when the queue is full.
    bool Enqueue(std::shared_ptr<WebRequest> req) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_ || queued_.size() + running_ >= kMaxQueued) return false;
            queued_.push_back(std::move(req));
        }
        Wake();
        return true;
    }
    void Wake() {
        wake_.notify_one();  // waiting for work
        if (CURLM* multi = multi_.load()) curl_->multi_wakeup(multi);  // waiting on transfers
    }

private:
    struct Transfer {
        std::shared_ptr<WebRequest> req;
        CURL* easy = nullptr;
        std::vector<std::uint8_t> body;
        bool tooLarge = false;
        char errbuf[CURL_ERROR_SIZE] = {};
    };

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        if (t->body.size() + n > t->req->options().maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    static void ReadFile(WebRequest& req) {
        std::string path = FilePathOf(req.url());
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            req.Finish(404, "file not found: " + path, {});
            return;
        }
        auto size = fs::file_size(path, ec);
        if (ec) {
            req.Finish(0, "cannot read file: " + path, {});
            return;
        }
        if (size > req.options().maxBodyBytes) {
            req.Finish(
                0, "file larger than " + std::to_string(req.options().maxBodyBytes) + " bytes: " + path, {});
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (!in ||
            !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            req.Finish(0, "cannot read file: " + path, {});
            return;
        }
        req.Finish(200, "", std::move(bytes));
    }

    void Begin(std::shared_ptr<WebRequest> req) {
        if (req->abortRequested()) {
            req->Finish(0, "aborted", {});
            return;
        }
        if (StartsWithNoCase(req->url(), "file://")) {
            ReadFile(*req);
            return;
        }
        if (!StartCurl()) {
            req->Finish(0, "web requests are unavailable", {});
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->req = std::move(req);
        t->easy = curl_->easy_init();
        if (!t->easy) {
            t->req->Finish(0, "could not start a web request", {});
            return;
        }
        const auto& o = t->req->options();
        CURL* e = t->easy;
        curl_->easy_setopt(e, CURLOPT_URL, t->req->url().c_str());
        curl_->easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Only the web: a redirect must not lead to file:// or any other scheme curl knows.
        curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
        curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
        curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_->easy_setopt(e, CURLOPT_USERAGENT, "Dabbly/" DABBLY_VERSION);
        curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // Certificate checks (CURLOPT_SSL_VERIFYPEER / VERIFYHOST) stay at curl's defaults: on.
        if (curl_->multi_add_handle(multi_, e) != CURLM_OK) {
            curl_->easy_cleanup(e);
            t->req->Finish(0, "could not start a web request", {});
            return;
        }
        transfers_.push_back(std::move(t));
    }

    void End(Transfer* t, CURLcode rc) {
        long status = 0;
        curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            error = "response larger than " + std::to_string(t->req->options().maxBodyBytes) + " bytes";
        else if (rc != CURLE_OK)
            error = t->errbuf[0] ? std::string(t->errbuf) : std::string(curl_->easy_strerror(rc));
        else if (status >= 400)
            error = "HTTP error " + std::to_string(status);
        if (!error.empty()) t->body.clear();
        t->req->Finish(status, std::move(error), std::move(t->body));
        Drop(t);
    }

    void Drop(Transfer* t) {
        curl_->multi_remove_handle(multi_, t->easy);
        curl_->easy_cleanup(t->easy);
        transfers_.erase(
            std::remove_if(transfers_.begin(), transfers_.end(), [t](auto& p) { return p.get() == t; }),
            transfers_.end());
    }

    // The web client, opened and set up on the first web address; false if it cannot be.
    bool StartCurl() {
        if (multi_) return true;
        if (curlFailed_) return false;
        curl_ = LoadCurl();
        if (curl_) curl_->global_init(CURL_GLOBAL_DEFAULT);
        CURLM* multi = curl_ ? curl_->multi_init() : nullptr;
        curlFailed_ = multi == nullptr;
        multi_.store(multi);
        return multi != nullptr;
    }

    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebRequest>> starting;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                while (!queued_.empty() && transfers_.size() + starting.size() < kMaxRunning) {
                    starting.push_back(std::move(queued_.front()));
                    queued_.pop_front();
                }
            }
            for (auto& r : starting) Begin(std::move(r));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                running_ = transfers_.size();
            }
            // Abandoned transfers go first so they stop costing bandwidth.
            for (std::size_t i = transfers_.size(); i-- > 0;) {
                Transfer* t = transfers_[i].get();
                if (t->req->abortRequested()) {
                    t->req->Finish(0, "aborted", {});
                    Drop(t);
                }
            }
            if (multi_) {
                int active = 0;
                curl_->multi_perform(multi_, &active);
                int left = 0;
                while (CURLMsg* m = curl_->multi_info_read(multi_, &left)) {
                    if (m->msg != CURLMSG_DONE) continue;
                    Transfer* t = nullptr;
                    curl_->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                    if (t) End(t, m->data.result);
                }
            }
            {
                std::unique_lock<std::mutex> lock(mutex_);
                running_ = transfers_.size();
                if (stop_) break;
                if (!queued_.empty() && transfers_.size() < kMaxRunning) continue;
                if (transfers_.empty()) {
                    // Nothing in flight: sleep until a request or the stop comes.
                    wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
                    continue;
                }
            }
            curl_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: whatever is still open is given up.
        while (!transfers_.empty()) {
            Transfer* t = transfers_.back().get();
            t->req->Finish(0, "aborted", {});
            Drop(t);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& r : queued_) r->Finish(0, "aborted", {});
        queued_.clear();
        running_ = 0;
    }

    const Curl* curl_ = nullptr;               // worker thread only, until the join
    bool curlFailed_ = false;                  // worker thread only
    std::atomic<CURLM*> multi_{nullptr};       // made by the worker thread; Wake reads it from others
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::deque<std::shared_ptr<WebRequest>> queued_;
    std::size_t running_ = 0;
    std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread thread_;  // last: it starts once everything above is set up
};

WebRequest::WebRequest(Private, std::string url, const Options& options)
    : url_(std::move(url)), options_(options) {
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        owner_ = rt;
        startFrame_ = rt->clock.frameCount;
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Get(url, Options{}); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Options& options) {
    auto req = std::make_shared<WebRequest>(Private{}, url, options);
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) {
        req->Finish(0, "no runtime to run the request", {});
        return req;
    }
    Worker& worker = rt->Statics<Worker>();
    if (!worker.Enqueue(req))
        req->Finish(0, "too many web requests at once", {});
    return req;
}

bool WebRequest::IsDone() const {
    // Answers are seen from the next frame on, even a file read that beat us to it.
    const Runtime* rt = Runtime::CurrentOrNull();
    const bool sameFrame = rt && rt == owner_ && rt->clock.frameCount <= startFrame_;
    if (!finished() && !sameFrame && rt && rt == owner_ && rt->options().steppedLoads &&
        StartsWithNoCase(url_, "file://")) {
        // A stepped run waits for its file reads (a local read; still bounded by the request's timeout).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.totalTimeoutMs);
        while (!finished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return finished() && !sameFrame;
}

void WebRequest::Abort() {
    if (finished()) return;
    abort_.store(true, std::memory_order_release);
    if (Runtime* rt = Runtime::CurrentOrNull(); rt && rt == owner_) rt->Statics<Worker>().Wake();
}

void WebRequest::Finish(long status, std::string error, std::vector<std::uint8_t> body) {
    if (finished()) return;
    status_ = status;
    error_ = std::move(error);
    body_ = std::move(body);
    finished_.store(true, std::memory_order_release);
}

// ---- WaitUntil ----

namespace {
// Stands in for a waiting routine: the runtime resumes this poller once per frame instead of the
// routine, and the poller hands the routine back (and resumes it) in the frame the condition holds.
// It owns the routine's frame meanwhile, so a routine that dies while waiting is still freed.
struct Poller {
    struct promise_type {
        Poller get_return_object() {
            return Poller{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }  // frees itself once it hands back
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

struct OwnedHandle {
    std::coroutine_handle<> h;
    ~OwnedHandle() {
        if (h) h.destroy();
    }
    std::coroutine_handle<> Release() { return std::exchange(h, nullptr); }
};

Poller Poll(std::weak_ptr<RoutineState> weak, std::coroutine_handle<> routine, std::function<bool()> ready) {
    OwnedHandle own{routine};
    for (;;) {
        co_await std::suspend_always{};
        auto st = weak.lock();
        // A dead routine is not resumed by the runtime; should it happen anyway, stay parked: the
        // routine's state still points at us and frees us (and, through `own`, the routine) itself.
        if (!st || st->cancelled || !st->owner) continue;
        bool ok = false;
        // A failing condition ends the wait rather than parking the routine for ever.
        if (!GuardedCall("routine wait", [&] { ok = ready(); })) ok = true;
        if (ok) {
            st->handle = own.Release();
            st->handle.resume();
            co_return;
        }
        st->owner->runtime().ScheduleNextFrame(st);
    }
}
}  // namespace

bool WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto st = h.promise().state.lock();
    if (!st || !st->owner) return false;
    Poller p = Poll(st, h, std::move(ready));
    st->handle = p.handle;
    st->owner->runtime().ScheduleNextFrame(st);
    return true;
}
}  // namespace eng
