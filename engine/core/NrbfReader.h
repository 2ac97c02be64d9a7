// Reads an [MS-NRBF] stream into an NrbfDocument. It follows the record types and object ids as
// the format defines them, so streams from any conforming writer read alike: any library names
// and object ids, objects written inline or as separate records referenced before or after them,
// classes whose metadata is shared through ClassWithId. Every length and count is checked against
// the bytes that are left before anything is allocated; whatever does not parse is refused with
// a message that says what and where.
#pragma once

#include "engine/core/NrbfDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace eng {

/// Bounds for what a stream may ask of the reader. Array elements are bounded separately because
/// a run of nulls describes many elements with few bytes.
struct NrbfLimits {
    /// Array elements over the whole document.
    size_t maxElements = size_t(1) << 20;
    /// Objects nested inline inside one another.
    int maxDepth = 64;
};

class NrbfReader {
public:
    /// Parses one stream from its header up to its MessageEnd record into `out`. Bytes after
    /// MessageEnd are not read; `consumed` (optional) receives how many bytes the stream took.
    /// False with `error` set when the bytes are not a complete, consistent stream; `out` is then
    /// left empty.
    static bool read(std::span<const uint8_t> bytes, NrbfDocument& out, std::string* error,
                     const NrbfLimits& limits = {}, size_t* consumed = nullptr);
};

} // namespace eng
