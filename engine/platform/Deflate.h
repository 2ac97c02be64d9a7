// Raw deflate (RFC 1951: no zlib or gzip wrapper, no header, no trailer) for byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Deflate {
public:
    /// Output is produced in pieces of this many bytes while inflating.
    static constexpr size_t kInflateChunk = 1024;
    /// Default bound on inflated output: far above anything the game stores, far below what a
    /// hostile few kilobytes could otherwise expand to.
    static constexpr size_t kDefaultMaxInflated = size_t(64) << 20;

    /// Compresses `in` into `out` as one raw deflate stream. False with `error` set on failure.
    static bool compress(std::span<const uint8_t> in, std::vector<uint8_t>& out,
                         std::string* error);
    /// Inflates one raw deflate stream from `in` into `out`, kInflateChunk bytes at a time, until
    /// the stream ends. Bytes after the end of the stream are ignored. False with `error` set when
    /// the data is not a complete deflate stream or inflates to more than `maxOutput` bytes.
    /// `used`, when given, gets how many bytes of `in` the stream took.
    static bool decompress(std::span<const uint8_t> in, std::vector<uint8_t>& out,
                           std::string* error, size_t maxOutput = kDefaultMaxInflated,
                           size_t* used = nullptr);
};

} // namespace eng
