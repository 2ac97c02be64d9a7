/*
 * Wraps zlib to pack a byte buffer into one raw deflate stream and to unpack it again. Both
 * directions empty `out` first, work in a local buffer and move it into `out` only on success, so
 * a failed call leaves `out` empty. Packing sizes its buffer up front and finishes in one call;
 * unpacking cannot know the size and grows its result chunk by chunk under a limit. Each return
 * after a successful init ends the zlib stream first.
 */
#include "engine/platform/Deflate.h"

#include <climits>
#include <zlib.h>

namespace eng {
namespace {

// Negative window bits select raw deflate in zlib.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

void setError(std::string* error, const std::string& what, const z_stream& zs, int code) {
    if (!error) return;
    *error = what + ": " + (zs.msg ? zs.msg : zError(code));
}

} // namespace

bool Deflate::compress(std::span<const uint8_t> in, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    // zlib counts input in an unsigned int, so a larger size would be cut short by the casts
    // below.
    if (in.size() > UINT_MAX) {
        if (error) *error = "deflate: input too large";
        return false;
    }
    z_stream zs{};
    int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemLevel,
                          Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        setError(error, "deflate: cannot start", zs, rc);
        return false;
    }
    // deflateBound is the worst-case output size, which lets a single Z_FINISH call end the
    // stream; any result but Z_STREAM_END is therefore a failure.
    std::vector<uint8_t> buf(deflateBound(&zs, uLong(in.size())));
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = buf.data();
    zs.avail_out = uInt(buf.size());
    rc = deflate(&zs, Z_FINISH);
    if (rc != Z_STREAM_END) {
        setError(error, "deflate failed", zs, rc);
        deflateEnd(&zs);
        return false;
    }
    buf.resize(zs.total_out);
    deflateEnd(&zs);
    out = std::move(buf);
    return true;
}

bool Deflate::decompress(std::span<const uint8_t> in, std::vector<uint8_t>& out, std::string* error,
                         size_t maxOutput, size_t* used) {
    out.clear();
    if (in.size() > UINT_MAX) {
        if (error) *error = "inflate: input too large";
        return false;
    }
    z_stream zs{};
    int rc = inflateInit2(&zs, kRawWindowBits);
    if (rc != Z_OK) {
        setError(error, "inflate: cannot start", zs, rc);
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    std::vector<uint8_t> result;
    uint8_t chunk[kInflateChunk];
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof chunk - zs.avail_out;
        // `result` never exceeds `maxOutput`, so the subtraction cannot wrap. With a limit of
        // 1500, a first chunk of 1024 leaves room for 476, and a second chunk of 600 is refused
        // before it is stored.
        if (produced > maxOutput - result.size()) {
            if (error) *error = "inflate: more than " + std::to_string(maxOutput) + " bytes";
            inflateEnd(&zs);
            return false;
        }
        result.insert(result.end(), chunk, chunk + produced);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        // Z_BUF_ERROR with no input left: the stream stops before its last block.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            if (error) *error = "inflate: the data ends before the deflate stream does";
        } else {
            setError(error, "inflate failed", zs, rc);
        }
        inflateEnd(&zs);
        return false;
    }
    if (used) *used = in.size() - zs.avail_in;
    inflateEnd(&zs);
    out = std::move(result);
    return true;
}

} // namespace eng
