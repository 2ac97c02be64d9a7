// The capsule format: what the game writes reads back whole; anything else is refused with a
// reason, within bounds, whatever it claims.
#include "engine/platform/RunCapsule.h"
#include "engine/platform/Deflate.h"

#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <string>
#include <vector>

namespace {

using eng::CapsuleEvent;
using eng::RunCapsule;

// A capsule that decodes without complaint, which the refusal cases then spoil one thing at a
// time. Its events are in frame order, two of them share frame 12, and the last, at 360, lies well
// inside the 3600 frames.
RunCapsule sample() {
    RunCapsule c;
    c.version = "0123456789abcdef";
    c.seed = 0x1234567890abcdefull;
    c.startTime = 12.345678901234;
    c.startFrameCount = 741;
    c.startAccumulator = 0.0133333;
    c.startTimeScale = 1;
    c.startState = {1, 2, 3, 250, 0};
    c.events = {{0, CapsuleEvent::Kind::Key, "N"},
                {12, CapsuleEvent::Kind::Key, "M"},
                {12, CapsuleEvent::Kind::Tap, "onPauseButtonPressed"},
                {40, CapsuleEvent::Kind::Pad, "LEFT_SHOULDER"},
                {300, CapsuleEvent::Kind::Background, ""},
                {360, CapsuleEvent::Kind::Foreground, ""}};
    c.frames = 3600;
    c.endDigest = 0xfeedfacecafebeefull;
    return c;
}

// The payload without magic, for hand-made hostile capsules.
std::vector<uint8_t> wrap(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> packed;
    EXPECT_TRUE(eng::Deflate::compress(plain, packed, nullptr));
    std::vector<uint8_t> out = packed;
    // The two literals must stay apart: a hex escape takes every hex digit that follows, so "\x01"
    // joined directly to "0123..." would be read as one oversized character. This header goes
    // uncompressed in front of the packed body.
    const std::string head = std::string("PLRC\x01") + "0123456789abcdef";
    out.insert(out.begin(), head.begin(), head.end());
    return out;
}

TEST(RunCapsule, WhatTheGameWritesReadsBackWholeAndATenMinuteRunIsSmall) {
    RunCapsule c = sample();
    std::string error;
    auto back = RunCapsule::decode(c.encode(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, c);

    // Ten minutes of a busy player: an input every 20 frames.
    RunCapsule busy = sample();
    busy.events.clear();
    // One event every 20 frames gives 1800 events over 36000 frames, so the 16 KiB limit below
    // allows about nine bytes for each.
    for (int64_t f = 0; f < 36000; f += 20)
        busy.events.push_back({f, CapsuleEvent::Kind::Key, f % 40 ? "N" : "M"});
    // Must grow along with the events, since an input past the run's end is refused on decoding.
    busy.frames = 36000;
    std::vector<uint8_t> bytes = busy.encode();
    EXPECT_LT(bytes.size(), 16u * 1024) << "well under 64 KiB";
    ASSERT_TRUE(RunCapsule::decode(bytes, &error)) << error;
}

TEST(RunCapsule, AnythingTheGameCouldNotHaveWrittenIsRefusedWithAReason) {
    std::vector<uint8_t> good = sample().encode();
    auto with = [](auto change) {
        RunCapsule c = sample();
        change(c);
        return c;
    };
    // The header is left whole and only the end of the compressed body is lost, so the failure
    // comes from unpacking and not from the magic.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> spliced = good; // a second capsule glued on after the first
    spliced.insert(spliced.end(), good.begin(), good.end());
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    RunCapsule long_ = sample();
    long_.frames = RunCapsule::kMaxFrames + 1;
    // Zeros pack so tightly that the file itself stays under the size limit; only the unpacked
    // length goes over its bound.
    std::vector<uint8_t> bomb = wrap(std::vector<uint8_t>(RunCapsule::kMaxInflated + 10, 0));
    // These bytes have no magic either, yet the expected reason is the size: the length is checked
    // first.
    std::vector<uint8_t> huge(RunCapsule::kMaxBytes + 1, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a run capsule"},
        {"wrong magic", badMagic, "not a run capsule"},
        {"truncated", truncated, "compression"},
        {"two capsules spliced", spliced, "bytes after the compressed body"},
        {"larger than any capsule", huge, "larger than"},
        {"inflates to more than any capsule", bomb, "compression"},
        {"a billion frames", wrap({}), "flags"},
        {"an input after the end", with([](RunCapsule& c) {
                                       // The run has 3600 frames, counted from 0, so an input at
                                       // frame 3600 is already one past the last.
                                       c.events.push_back({3600, CapsuleEvent::Kind::Key, "N"});
                                   }).encode(),
         "after the run's end"},
        {"a key with no name", {}, ""},
    };
    // Hand-made payloads where the writer would refuse.
    {
        // The fields common to both hand-made payloads, up to the event count. Their order and
        // widths must match what the decoder reads, or the cases would fail for another reason
        // than the one they name.
        std::vector<uint8_t> plain;
        plain.push_back(0);              // flags
        plain.insert(plain.end(), 8, 0); // seed
        plain.insert(plain.end(), 8, 0); // start time 0.0
        plain.push_back(0);              // start frame
        plain.insert(plain.end(), 8, 0); // accumulator
        // 1.0f is 0x3f800000, written low byte first as 00 00 80 3f and followed by four zero
        // bytes.
        uint32_t one = std::bit_cast<uint32_t>(1.0f);
        for (int i = 0; i < 8; ++i)
            plain.push_back(i < 4 ? uint8_t(one >> (8 * i)) : 0);
        plain.push_back(0); // no state
        std::vector<uint8_t> billion = plain;
        billion.push_back(0); // no events
        // Seven bits a byte, lowest group first, the top bit meaning that more follow: 20 * 2^7 +
        // 107 * 2^14 + 92 * 2^21 + 3 * 2^28 = 1000000000.
        for (uint8_t b : {0x80, 0x94, 0xeb, 0xdc, 0x03})
            billion.push_back(b); // 10^9 frames
        billion.insert(billion.end(), 8, 0);
        // Rows 6 and 8 of the table hold placeholders until they are filled here by index, so a
        // row added or moved above them must change these numbers too.
        cases[6].bytes = wrap(billion);
        cases[6].reason = "run length";
        std::vector<uint8_t> badKey = plain;
        badKey.push_back(1); // one event
        badKey.push_back(0); // at frame 0
        badKey.push_back(0); // a key
        badKey.push_back(5); // named
        for (char ch : std::string("WARP!"))
            badKey.push_back(uint8_t(ch));
        // A run of 10 frames, so the event at frame 0 is in range and only the key's name is
        // wrong.
        badKey.push_back(10);
        badKey.insert(badKey.end(), 8, 0);
        cases[8].bytes = wrap(badKey);
        cases[8].reason = "a key the game has no name for";
    }
    EXPECT_TRUE(long_.encode().empty()) << "the game never writes a run past the longest";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by the one before cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(RunCapsule::decode(c.bytes, &error));
        EXPECT_NE(error.find("malformed: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
