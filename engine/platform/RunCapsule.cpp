/*
 * Turns a recorded run into compact bytes and back, and lists its inputs as script lines. encode()
 * writes the fields through Writer in a fixed order, compresses them and puts a plain header in
 * front; decode() checks the header, inflates the body and reads the same fields in the same order
 * through Reader. The body carries no field tags, so a change of order or width on one side must
 * be made on the other too. decode() stops at the first field it refuses, so a caller gets a
 * complete capsule or none.
 */
#include "engine/platform/RunCapsule.h"

#include "engine/core/BitCast.h"
#include "engine/platform/Deflate.h"
#include "engine/platform/Input.h"

#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr char kMagic[4] = {'P', 'L', 'R', 'C'};
constexpr uint8_t kFormat = 1;
constexpr size_t kVersionChars = 16;
// Four magic bytes, one format byte and 16 version characters: the compressed body starts at
// offset 21.
constexpr size_t kHeaderBytes = 5 + kVersionChars;

class Writer {
public:
    std::vector<uint8_t> out;
    void u8(uint8_t v) { out.push_back(v); }
    // Shifting writes the lowest byte first whatever the machine's own byte order: 0x0102 becomes
    // 02 01 and six zero bytes.
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
    // Seven bits per byte, lowest group first, with the high bit set while more follow. 300 is
    // written as AC 02: its low seven bits 0x2C with the mark added, then 300 >> 7 = 2.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(uint8_t(v) | 0x80);
            v >>= 7;
        }
        out.push_back(uint8_t(v));
    }
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void text(const std::string& s) {
        varint(s.size());
        bytes(s.data(), s.size());
    }
};

// Keeps a reference, so the vector must outlive the reader. at_ never passes the end, which keeps
// the unsigned size() - at_ from wrapping. A read that fails may already have consumed bytes, so
// callers give up at the first false.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
    bool u8(uint8_t& v) {
        if (at_ >= in_.size()) return false;
        v = in_[at_++];
        return true;
    }
    bool u64(uint64_t& v) {
        if (in_.size() - at_ < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(in_[at_++]) << (8 * i);
        return true;
    }
    bool varint(uint64_t& v) {
        v = 0;
        // Undoes Writer::varint: AC 02 gives 0x2C | 2 << 7 = 300. The shift runs from 0 to 63, so
        // at most ten bytes are taken.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!u8(b)) return false;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false; // longer than any 64-bit value
    }
    bool bytes(std::string& s, size_t n) {
        // Comparing n with what remains, instead of adding it to at_, cannot overflow for a huge
        // n.
        if (in_.size() - at_ < n) return false;
        s.assign(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool text(std::string& s, size_t maxBytes) {
        uint64_t n;
        // The order matters: the claimed length is held to maxBytes before bytes() copies
        // anything.
        return varint(n) && n <= maxBytes && bytes(s, size_t(n));
    }
    bool done() const { return at_ == in_.size(); }

private:
    const std::vector<uint8_t>& in_;
    size_t at_ = 0;
};

bool isHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Object names the game's scenes use: letters, digits and a few marks, no spaces or controls.
bool plausibleName(const std::string& s) {
    if (s.empty()) return false;
    // Unsigned, because bytes above 0x7f could be negative as plain char and would then be refused
    // as controls. inputScript() puts names into lines split by spaces and newlines, so either
    // inside a name would break the line.
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '#') return false;
    return true;
}

} // namespace

// An empty vector means failure; a written capsule is never empty, since it has at least its
// header. The limits are the constants decode() applies.
std::vector<uint8_t> RunCapsule::encode() const {
    if (version.size() != kVersionChars || startState.size() > kMaxStateBytes ||
        events.size() > kMaxEvents || frames < 0 || frames > kMaxFrames)
        return {};
    Writer w;
    w.u8(demo ? 1 : 0);
    w.u64(seed);
    // The bits are stored, not a rounded number, so the replay starts from exactly the same
    // double.
    w.u64(eng::bitCast<uint64_t>(startTime));
    w.varint(uint64_t(startFrameCount));
    w.u64(eng::bitCast<uint64_t>(startAccumulator));
    // The float's 32 bits sit in a 64-bit field whose upper half is zero; decode() refuses a
    // larger value.
    w.u64(eng::bitCast<uint32_t>(startTimeScale));
    w.varint(startState.size());
    w.bytes(startState.data(), startState.size());
    w.varint(events.size());
    int64_t last = 0;
    for (const CapsuleEvent& e : events) {
        // Frames are stored as distances from the previous event: 10, 10, 250 become 10, 0, 240,
        // which keeps the varints short. An event that goes backwards, or a negative first frame,
        // would turn into a huge unsigned distance and is refused.
        if (e.frame < last || e.name.size() > kMaxNameBytes) return {};
        w.varint(uint64_t(e.frame - last));
        last = e.frame;
        w.u8(uint8_t(e.kind));
        // Background and Foreground carry no name, not even an empty one; decode() must branch on
        // the same kinds to stay in step.
        if (e.kind == CapsuleEvent::Kind::Key || e.kind == CapsuleEvent::Kind::Tap ||
            e.kind == CapsuleEvent::Kind::Pad)
            w.text(e.name);
    }
    w.varint(uint64_t(frames));
    w.u64(endDigest);
    std::vector<uint8_t> packed;
    if (!Deflate::compress(w.out, packed, nullptr)) return {};
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(kFormat);
    out.insert(out.end(), version.begin(), version.end());
    out.insert(out.end(), packed.begin(), packed.end());
    return out.size() <= kMaxBytes ? out : std::vector<uint8_t>{};
}

std::optional<RunCapsule> RunCapsule::decode(const std::vector<uint8_t>& bytes,
                                             std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RunCapsule> {
        if (error) *error = "malformed: " + why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxBytes)
        return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    // The length test comes first, so that neither the magic nor bytes[4] is read past the end.
    if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return fail("not a run capsule");
    if (bytes[4] != kFormat) return fail("capsule format " + std::to_string(bytes[4]));
    RunCapsule c;
    if (bytes.size() < kHeaderBytes) return fail("version");
    c.version.assign(bytes.begin() + 5, bytes.begin() + long(kHeaderBytes));
    if (!isHex(c.version)) return fail("version");
    std::vector<uint8_t> plain;
    std::string why;
    size_t used = 0;
    const auto body = std::span<const uint8_t>(bytes).subspan(kHeaderBytes);
    if (!Deflate::decompress(body, plain, &why, kMaxInflated, &used))
        return fail("compression: " + why);
    // Nothing may follow the body: a second capsule glued on would otherwise ride along unread.
    if (used != body.size()) return fail("bytes after the compressed body");

    Reader r(plain);
    uint8_t flags = 0;
    uint64_t v = 0;
    if (!r.u8(flags) || flags > 1) return fail("flags");
    c.demo = flags & 1;
    if (!r.u64(c.seed)) return fail("seed");
    if (!r.u64(v)) return fail("start time");
    c.startTime = eng::bitCast<double>(v);
    // NaN fails every comparison and would slip through the two range tests, hence isfinite().
    if (!std::isfinite(c.startTime) || c.startTime < 0 || c.startTime > 1e9)
        return fail("start time");
    if (!r.varint(v) || v > (uint64_t(1) << 40)) return fail("start frame");
    c.startFrameCount = int64_t(v);
    if (!r.u64(v)) return fail("start accumulator");
    c.startAccumulator = eng::bitCast<double>(v);
    if (!std::isfinite(c.startAccumulator) || c.startAccumulator < 0 || c.startAccumulator > 1)
        return fail("start accumulator");
    if (!r.u64(v) || v > 0xffffffffull) return fail("start time scale");
    c.startTimeScale = eng::bitCast<float>(uint32_t(v));
    if (!std::isfinite(c.startTimeScale) || c.startTimeScale < 0 || c.startTimeScale > 100)
        return fail("start time scale");
    std::string state;
    if (!r.text(state, kMaxStateBytes)) return fail("start state");
    c.startState.assign(state.begin(), state.end());
    uint64_t count = 0;
    // The count is checked before reserve(), so a false claim cannot demand a vast allocation.
    if (!r.varint(count) || count > kMaxEvents) return fail("event count");
    c.events.reserve(size_t(count));
    int64_t frame = 0;
    for (uint64_t i = 0; i < count; ++i) {
        CapsuleEvent e;
        uint8_t kind = 0;
        // Each distance is bounded before it is added, so the sum stays below twice kMaxFrames
        // (216000) and cannot overflow.
        if (!r.varint(v) || v > uint64_t(kMaxFrames)) return fail("event frame");
        frame += int64_t(v);
        if (frame > kMaxFrames) return fail("event past the longest run");
        e.frame = frame;
        // Pad has the highest number of the kinds; one added above it needs this bound raised.
        if (!r.u8(kind) || kind > uint8_t(CapsuleEvent::Kind::Pad)) return fail("event kind");
        e.kind = CapsuleEvent::Kind(kind);
        if (e.kind == CapsuleEvent::Kind::Key) {
            if (!r.text(e.name, kMaxNameBytes) || !Input::keyFromName(e.name))
                return fail("a key the game has no name for");
        } else if (e.kind == CapsuleEvent::Kind::Pad) {
            if (!r.text(e.name, kMaxNameBytes) || !Input::padFromName(e.name))
                return fail("a pad button the game has no name for");
        } else if (e.kind == CapsuleEvent::Kind::Tap) {
            // Tap names belong to scene objects and have no table to look up here, so only their
            // form is checked.
            if (!r.text(e.name, kMaxNameBytes) || !plausibleName(e.name)) return fail("tap name");
        }
        c.events.push_back(std::move(e));
    }
    if (!r.varint(v) || v > uint64_t(kMaxFrames)) return fail("run length");
    c.frames = int64_t(v);
    if (!r.u64(c.endDigest)) return fail("end digest");
    // Frames never decrease, so checking the last event covers them all. Counting starts at 0: a
    // run of 100 frames may have an input at frame 99 but not at 100.
    if (!c.events.empty() && c.events.back().frame >= c.frames)
        return fail("an input after the run's end");
    if (!r.done()) return fail("bytes after the end");
    return c;
}

// One line per event, the frame first: a Key event named N at frame 120 gives "120 key N".
std::string RunCapsule::inputScript() const {
    std::string script;
    for (const CapsuleEvent& e : events) {
        script += std::to_string(e.frame);
        switch (e.kind) {
        case CapsuleEvent::Kind::Key:
            script += " key " + e.name;
            break;
        case CapsuleEvent::Kind::Tap:
            script += " tap " + e.name;
            break;
        case CapsuleEvent::Kind::Pad:
            script += " pad " + e.name;
            break;
        case CapsuleEvent::Kind::Background:
            script += " background";
            break;
        case CapsuleEvent::Kind::Foreground:
            script += " foreground";
            break;
        }
        script += "\n";
    }
    return script;
}

} // namespace eng
