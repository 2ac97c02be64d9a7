/*
 * Checks that raw deflate data survives compression and inflation, that streams from another
 * writer can be read, and that bad or oversized ones are refused. Each test passes byte vectors
 * through compress and decompress and reads the outcome from the return value, the output and the
 * error text. The output vector is often reused between calls, so these tests also rely on each
 * call replacing what it held.
 */
#include "engine/platform/Deflate.h"

#include <gtest/gtest.h>

using eng::Deflate;

namespace {

std::vector<uint8_t> sample(size_t n) {
    // Text-like bytes with some repetition, so that compression has something to find.
    std::vector<uint8_t> v(n);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat quickly. The
        // first step gives x >> 16 = 54236, whose remainder by 7 is 0, so the sample starts with
        // 'a'; the letters run from 'a' to 'g'.
        v[i] = uint8_t('a' + (x >> 16) % 7);
    }
    return v;
}

} // namespace

TEST(Deflate, RoundTripsAroundTheChunkSize) {
    for (size_t n : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(5000),
                     size_t(200000)}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> in = sample(n), packed, out;
        std::string error;
        ASSERT_TRUE(Deflate::compress(in, packed, &error)) << error;
        ASSERT_TRUE(Deflate::decompress(packed, out, &error)) << error;
        EXPECT_EQ(out, in);
    }
}

TEST(Deflate, ReadsRawStreamsOfOtherWriters) {
    // zlib's raw deflate (window bits -15) of "savedata savedata savedata!": no header, no trailer.
    const std::vector<uint8_t> stream = {0x2b, 0x4e, 0x2c, 0x4b, 0x4d, 0x49, 0x2c, 0x49,
                                         0x54, 0x28, 0x46, 0x67, 0x28, 0x02, 0x00};
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(Deflate::decompress(stream, out, &error)) << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), "savedata savedata savedata!");

    // Bytes after the end of the stream are not part of it.
    std::vector<uint8_t> trailing = stream;
    trailing.insert(trailing.end(), {1, 2, 3});
    ASSERT_TRUE(Deflate::decompress(trailing, out, &error)) << error;
    EXPECT_EQ(out.size(), 27u);
}

TEST(Deflate, RefusesBrokenStreams) {
    std::vector<uint8_t> packed, out;
    std::string error;
    ASSERT_TRUE(Deflate::compress(sample(4000), packed, &error));

    std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_FALSE(Deflate::decompress(cut, out, &error));
    EXPECT_NE(error.find("ends before"), std::string::npos) << error;
    // A failed call leaves no partial output behind, even though half the stream could have been
    // inflated.
    EXPECT_TRUE(out.empty());

    const std::vector<uint8_t> garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(Deflate::decompress(garbage, out, &error));
    EXPECT_FALSE(error.empty());

    // A zlib-wrapped stream is not raw deflate.
    const std::vector<uint8_t> wrapped = {0x78, 0x9c, 0x2b, 0x4e, 0x2c, 0x03, 0x00};
    EXPECT_FALSE(Deflate::decompress(wrapped, out, &error));
}

TEST(Deflate, BoundsTheInflatedSize) {
    std::vector<uint8_t> zeros(1 << 20, 0), packed, out;
    std::string error;
    ASSERT_TRUE(Deflate::compress(zeros, packed, &error));
    ASSERT_LT(packed.size(), 4096u);
    EXPECT_FALSE(Deflate::decompress(packed, out, &error, 100000));
    EXPECT_NE(error.find("more than 100000"), std::string::npos) << error;
    // The limit is inclusive: output of exactly that many bytes still passes.
    EXPECT_TRUE(Deflate::decompress(packed, out, &error, zeros.size()));
    EXPECT_EQ(out.size(), zeros.size());
}
