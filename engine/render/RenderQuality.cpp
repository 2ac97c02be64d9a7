#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace eng {

namespace {
// Frames looked at for misses, and how many of them may miss before the level steps down: a
// lone slow frame (a map being laid, a first text drawn) is not the machine being too slow.
constexpr size_t kWindow = 45;
constexpr int kMissesToStepDown = 8;
// A frame misses when its work leaves no room in its period.
constexpr float kMissLoad = 0.95f;
// A frame leaves room for the level above when that level's cost would still fit in this much
// of the period.
constexpr float kRoomLoad = 0.6f;
// Calm frames before the first try upwards (3 s at 60 Hz), doubled after each step up that had
// to be undone soon, up to a minute.
constexpr int kFirstUpWait = 180;
constexpr int kMaxUpWait = 3600;
constexpr int kSoonAfterUp = 300;
} // namespace

const std::vector<QualityLevel>& RenderQuality::levels() {
    static const std::vector<QualityLevel> l = {
        {2, 1.0f}, {1, 1.0f}, {1, 0.8f}, {1, 0.65f}, {1, 0.5f},
    };
    return l;
}

RenderQuality::RenderQuality(size_t best)
    : best_(std::min(best, levels().size() - 1)), level_(best_), upWait_(kFirstUpWait) {}

bool RenderQuality::frame(double work, double period) {
    if (period <= 0) return false;
    float load = float(work / period);
    recent_.push_back(load);
    if (recent_.size() > kWindow) recent_.erase(recent_.begin());
    ++framesAtLevel_;
    ++sinceUp_;

    int misses =
        int(std::count_if(recent_.begin(), recent_.end(), [](float l) { return l > kMissLoad; }));
    if (misses >= kMissesToStepDown && level_ + 1 < levels().size()) {
        if (sinceUp_ < kSoonAfterUp) upWait_ = std::min(kMaxUpWait, upWait_ * 2);
        ++level_;
        recent_.clear();
        framesAtLevel_ = calmFrames_ = 0;
        return true;
    }

    if (level_ > best_) {
        float ratio = levels()[level_ - 1].cost() / current().cost();
        calmFrames_ = load * ratio < kRoomLoad ? calmFrames_ + 1 : 0;
        if (calmFrames_ >= upWait_) {
            --level_;
            recent_.clear();
            framesAtLevel_ = calmFrames_ = 0;
            sinceUp_ = 0;
            return true;
        }
    }
    return false;
}

} // namespace eng
