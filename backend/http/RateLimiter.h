// Token buckets per client address: `perSecond` requests a second on average, bursts of up to
// `burst`. Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// perSecond <= 0 turns the limit off.
    RateLimiter(double perSecond, double burst);

    /// True when a request from `client` may go ahead at `now`; otherwise the seconds until
    /// the next one may, in `retryAfter`.
    bool allow(const std::string& client, Clock::time_point now, double* retryAfter);
    bool enabled() const { return perSecond_ > 0; }

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t calls_ = 0;
};

} // namespace backend
