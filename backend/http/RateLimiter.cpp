/*
 * Token bucket per client, refilled lazily from the time passed since its last call; one mutex
 * guards the buckets and the call counter.
 */
#include "backend/http/RateLimiter.h"

#include <algorithm>

namespace backend {

// A burst below 1 would never hold the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::allow(const std::string& client, Clock::time_point now, double* retryAfter) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (++calls_ % 4096 == 0) {
        // Forget clients whose bucket has refilled: they are as new as an unknown client.
        const auto full = std::chrono::duration<double>(burst_ / perSecond_);
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            if (now - it->second.last >= full)
                it = buckets_.erase(it);
            else
                ++it;
        }
    }
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At 50 per second, 0.1 s adds 5 tokens, capped at the burst. A `now` older than `last`
        // adds nothing.
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
        b.last = std::max(b.last, now);
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // Seconds until one whole token: 0.5 left at 50 per second gives 0.01.
    if (retryAfter) *retryAfter = (1.0 - b.tokens) / perSecond_;
    return false;
}

} // namespace backend
