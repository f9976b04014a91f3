#pragma once
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace eng {
class Runtime;

// One GET of a URL. Network transfers run on the runtime's web worker thread (libcurl, certificates
// verified with the system's trust store, connect and total timeouts, a cap on the body); "file://"
// addresses are read from disk on the same worker. Either way the answer is seen on the main thread no
// sooner than the frame after the request was made, so callers behave the same for both.
//
// Main thread:  auto req = eng::WebRequest::Get(url);
//               co_await req;                                   // inside a routine, or
//               while (!req->IsDone()) co_await eng::NextFrame();
//               if (req->error().empty()) use(req->body());
class WebRequest {
public:
    struct Options {
        long connectTimeoutMs = 10'000;
        long totalTimeoutMs = 30'000;
        std::size_t maxBodyBytes = 8u << 20;
    };
    // Starts the request at once; never null. With no runtime current, or with the worker's queue full,
    // the request is finished with an error instead.
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Get(const std::string& url, const Options& options);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    // True once the answer (or failure) is in, and never in the frame the request was made.
    bool IsDone() const;
    // The rest is meaningful once IsDone().
    // Empty on success. Network failures, timeouts, certificate failures, an HTTP status of 400 or
    // more, an oversized body or a missing file all give a text here.
    const std::string& error() const { return error_; }
    // HTTP status; for "file://" 200 when read and 404 when there is no such file; 0 when nothing answered.
    long status() const { return status_; }
    const std::vector<std::uint8_t>& body() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Gives up on the transfer; the request finishes with the error "aborted" (if it had not already).
    void Abort();

    // Internal: made by Get and finished by the worker.
    struct Private {};
    WebRequest(Private, std::string url, const Options& options);
    void Finish(long status, std::string error, std::vector<std::uint8_t> body);
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    bool abortRequested() const { return abort_.load(std::memory_order_acquire); }
    const Options& options() const { return options_; }

    struct Worker;  // the runtime's worker thread, kept in the runtime's class-wide slots

private:
    std::string url_;
    Options options_;
    const Runtime* owner_ = nullptr;
    std::uint64_t startFrame_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<bool> abort_{false};
    // Written by the worker before finished_ is set, read by the main thread after.
    long status_ = 0;
    std::string error_;
    std::vector<std::uint8_t> body_;
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

// co_await WaitUntil(pred): inside a routine, resumes in the first frame in which pred() is true (at once
// if it already is). The routine still dies with its component while it waits.
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const { return !ready || ready(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// co_await req: waits until the request is done.
inline WaitUntil operator co_await(WebRequestPtr req) {
    return WaitUntil{[req = std::move(req)] { return !req || req->IsDone(); }};
}
}  // namespace eng
