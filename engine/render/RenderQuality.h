// How finely the window's frames are drawn, fitted to the machine while the game runs: when
// frames keep missing their deadline the quality steps down (first the supersampling, then the
// internal resolution the frame is drawn at before it is scaled to the window), and when frames
// have had plenty of room for a while it steps back up. A step that was too much is tried again
// only after longer and longer waits, so the picture does not pump.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

struct QualityLevel {
    int supersample; // 2: drawn at twice the size in each direction and filtered down
    float scale;     // internal resolution as a fraction of the window's
    float cost() const { return float(supersample * supersample) * scale * scale; }
};

class RenderQuality {
public:
    /// Best first. The machine may use levels `best` and worse; it starts at `best`.
    static const std::vector<QualityLevel>& levels();

    RenderQuality(size_t best = 0);
    /// One drawn frame that took `work` seconds (events to present returned) where `period`
    /// seconds were available. Returns true when the level changed.
    bool frame(double work, double period);

    size_t level() const { return level_; }
    const QualityLevel& current() const { return levels()[level_]; }
    size_t best() const { return best_; }

private:
    size_t best_, level_;
    std::vector<float> recent_; // work / period of the last frames, oldest first
    int framesAtLevel_ = 0;
    int calmFrames_ = 0;    // consecutive frames with room to spare for the level above
    int upWait_ = 0;        // frames of calm needed before the next step up
    int sinceUp_ = 1 << 30; // frames since the last step up
};

} // namespace eng
