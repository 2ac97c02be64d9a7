// Writes an NrbfDocument as an [MS-NRBF] stream the way the .NET runtime's binary formatter does:
// the header, then the root object, then every object it references in the order first met
// (breadth first), each class or array as its own record behind a MemberReference; strings inline
// where first met; a library record just before the first class that needs it; ClassWithId for a
// class whose metadata was written already; runs of null array elements coded as runs; MessageEnd.
#pragma once

#include "engine/core/NrbfDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class NrbfWriter {
public:
    /// Serialises the objects reachable from `doc.rootId` into `out`. False with `error` set when
    /// the document is inconsistent (a missing object or library, a value that does not match
    /// its declared type, a count that does not match); `out` is then empty.
    static bool write(const NrbfDocument& doc, std::vector<uint8_t>& out, std::string* error);
};

} // namespace eng
