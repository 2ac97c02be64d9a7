/*
 * Turns a byte stream into a document in one forward pass. The top-level loop hands each class,
 * string or array record to the routine that reads it, and member and element values go through a
 * second dispatcher that can call those routines again, so inline objects are parsed by recursion.
 * A finished object goes into the document's table under its id, and its parent keeps an NrbfRef.
 * Claimed ids, class layouts and references are collected on the way, and references are checked
 * against the ids once the end record is reached. The first failure sets the message and the
 * callers pass false upwards.
 */
#include "engine/core/NrbfReader.h"

#include "engine/core/NrbfRecords.h"

#include <map>
#include <set>

namespace eng {
namespace {

using namespace nrbf_detail;

// Fewest bytes one value of a primitive type takes in the stream: a bound for counts.
size_t minimumSize(NrbfPrimitiveType t) {
    // For the fixed-width types this is the exact size as well: primitive() passes it to fixed(),
    // so a wrong entry here would misread values and not just loosen a count check.
    switch (t) {
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16:
        return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single:
        return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
        return 8;
    default:
        return 1; // Boolean, Byte, SByte, Char (1-3 bytes), Decimal (a string)
    }
}

// The layout a later ClassWithId record copies. It is kept apart from the NrbfClass because that
// object enters the document only after its values are read, while an object nested in those
// values may already need the layout.
struct ClassMeta {
    std::string name;
    int32_t libraryId = 0;
    bool typed = true;
    std::vector<NrbfMember> members;
};

// Holds references to the document and the limits, so both must outlive it. One instance parses
// one stream, since the position and the collected ids are never reset.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, NrbfDocument& doc, const NrbfLimits& limits)
        : bytes_(bytes), doc_(doc), limits_(limits) {}

    bool parse();
    const std::string& error() const { return error_; }
    size_t position() const { return pos_; }

private:
    bool fail(const std::string& message) {
        // The first message wins, so the innermost cause and its byte position survive if a caller
        // fails again while unwinding.
        if (error_.empty()) error_ = message + " (at byte " + std::to_string(pos_) + ")";
        return false;
    }
    // Relies on pos_ never passing the end; each advance is preceded by a check of the bytes left.
    // Otherwise the subtraction would wrap to a huge count and the bounds checks would pass.
    size_t remaining() const { return bytes_.size() - pos_; }
    bool need(size_t n) {
        if (n > remaining()) return fail("the stream ends early");
        return true;
    }

    bool u8(uint8_t& v);
    bool i32(int32_t& v);
    bool fixed(size_t n, uint64_t& v); // little-endian, n <= 8
    bool string(std::string& v);
    bool primitive(NrbfPrimitiveType type, NrbfPrimitive& v);
    bool utf8Char(uint64_t& codePoint);
    bool primitiveType(NrbfPrimitiveType& t);
    bool typeInfos(size_t count, std::vector<NrbfTypeInfo>& types);
    bool objectId(int32_t& id);
    bool claim(int32_t id);
    bool library();
    bool classRecord(uint8_t rec, int32_t& id);
    bool arrayRecord(uint8_t rec, int32_t& id);
    bool stringRecord(int32_t& id);
    bool memberValue(const NrbfTypeInfo& type, NrbfValue& v);
    // One value where a record is expected. `nullRun` (arrays only; nullptr elsewhere) receives
    // how many elements a null record stands for.
    bool recordValue(NrbfValue& v, uint32_t* nullRun);
    bool elements(NrbfArray& a, size_t count);
    bool useElements(size_t count);

    std::span<const uint8_t> bytes_;
    NrbfDocument& doc_;
    const NrbfLimits& limits_;
    size_t pos_ = 0;
    std::string error_;
    // Class and array records currently open, counted by DepthGuard.
    int depth_ = 0;
    // Elements charged so far over all arrays of the stream; stays at or below maxElements.
    size_t elementsUsed_ = 0;
    // Ids of objects that are finished or still being read, used to refuse duplicates and to
    // resolve refs_ at the end.
    std::set<int32_t> ids_;
    // Class layouts by the id of the object whose record brought or reused them.
    std::map<int32_t, ClassMeta> metas_;
    // Targets of MemberReference records, held until the whole stream is read because a target may
    // come later.
    std::vector<int32_t> refs_;
};

// Restores the depth on every return path of a record routine, including the many early failures.
// The count goes up before the limit is tested, so with maxDepth 64 the 65th nested record is
// refused.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

bool Parser::u8(uint8_t& v) {
    if (!need(1)) return false;
    v = bytes_[pos_++];
    return true;
}

// Byte i is shifted left by 8 * i: the bytes 2C 01 00 00 give 0x2C + 0x100 = 300. Nothing is
// consumed when fewer than n bytes are left.
bool Parser::fixed(size_t n, uint64_t& v) {
    if (!need(n)) return false;
    v = 0;
    for (size_t i = 0; i < n; ++i)
        v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return true;
}

bool Parser::i32(int32_t& v) {
    uint64_t raw;
    if (!fixed(4, raw)) return false;
    v = int32_t(uint32_t(raw));
    return true;
}

bool Parser::string(std::string& v) {
    // The length is 7 bits a byte, low group first, in at most 5 bytes (31 bits).
    uint32_t length = 0;
    // The top bit of a byte says that another follows. For the bytes AC 02 the groups are 0x2C and
    // 0x02, so the length is 44 + (2 << 7) = 300.
    for (int i = 0;; ++i) {
        uint8_t b;
        if (!u8(b)) return false;
        // Four groups fill 28 bits, which leaves 3 for the fifth byte. The test also refuses a
        // continuation bit there, so the loop cannot reach a sixth byte.
        if (i == 4 && b > 0x07) return fail("a string length does not fit 31 bits");
        length |= uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    // Checked before assign() so that a length from the stream cannot cause a read past the end or
    // a large allocation.
    if (length > remaining()) return fail("a string is longer than the bytes left");
    v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

// Decodes one to three UTF-8 bytes into a UTF-16 unit. For E2 82 AC the lead gives 2, then (2 <<
// 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC. Leads C0 and C1 are refused because they
// could only encode values below 0x80, which take one byte.
bool Parser::utf8Char(uint64_t& codePoint) {
    uint8_t lead;
    if (!u8(lead)) return false;
    int extra;
    uint32_t cp;
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else {
        // A char is one UTF-16 unit: four-byte sequences (and stray bytes) cannot be one.
        return fail("a char is not one UTF-8 encoded character");
    }
    for (int i = 0; i < extra; ++i) {
        uint8_t b;
        if (!u8(b)) return false;
        if ((b & 0xC0) != 0x80) return fail("a char is not one UTF-8 encoded character");
        cp = (cp << 6) | (b & 0x3F);
    }
    // A three-byte form of a value below 0x800 is overlong, and D800 to DFFF are surrogate halves,
    // which UTF-8 does not encode.
    if ((extra == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF))
        return fail("a char is not one UTF-8 encoded character");
    codePoint = cp;
    return true;
}

// Reads a bare value with no type byte before it; the type comes from the member or array
// declaration, or from the tag that recordValue() has just read.
bool Parser::primitive(NrbfPrimitiveType type, NrbfPrimitive& v) {
    v = NrbfPrimitive{};
    v.type = type;
    uint64_t raw = 0;
    switch (type) {
    case NrbfPrimitiveType::Boolean:
        if (!fixed(1, raw)) return false;
        // Any nonzero byte becomes 1, so equal booleans compare equal by their bits.
        v.bits = raw != 0;
        return true;
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::UInt16:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Single:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
        if (!fixed(minimumSize(type), raw)) return false;
        v.bits = raw;
        return true;
    case NrbfPrimitiveType::SByte:
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::Int64: {
        size_t n = minimumSize(type);
        if (!fixed(n, raw)) return false;
        // An Int16 stored as FE FF arrives as 0xFFFE; bit 15 is set, so the upper 48 bits are
        // filled and the result is -2. Eight-byte values skip this because a shift by 64 is
        // undefined.
        if (n < 8 && (raw >> (8 * n - 1)) & 1) raw |= ~uint64_t(0) << (8 * n); // sign-extend
        v.bits = raw;
        return true;
    }
    case NrbfPrimitiveType::Char:
        return utf8Char(v.bits);
    case NrbfPrimitiveType::Decimal:
        return string(v.text);
    default:
        return fail(std::string("no value can have the type ") + nrbfTypeName(type));
    }
}

bool Parser::primitiveType(NrbfPrimitiveType& t) {
    uint8_t b;
    if (!u8(b)) return false;
    // The enumeration has uint8_t as its underlying type, so any byte can be converted before it
    // is checked.
    t = NrbfPrimitiveType(b);
    if (!nrbfIsValuePrimitive(t)) return fail("unknown primitive type " + std::to_string(b));
    return true;
}

// The stream holds all type bytes first and then, in the same order, the extra data of those types
// that have some. Hence two passes: reading type and extra data together would take the next
// member's type byte for a class name or primitive type.
bool Parser::typeInfos(size_t count, std::vector<NrbfTypeInfo>& types) {
    // Each type takes at least one byte, so this bounds the allocation below and also means that
    // the u8() calls of the first pass cannot fail.
    if (!need(count)) return false;
    types.assign(count, NrbfTypeInfo{});
    for (auto& t : types) {
        uint8_t b;
        u8(b);
        if (b > uint8_t(NrbfBinaryType::PrimitiveArray))
            return fail("unknown binary type " + std::to_string(b));
        t.type = NrbfBinaryType(b);
    }
    for (auto& t : types) {
        switch (t.type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            if (!primitiveType(t.primitive)) return false;
            break;
        case NrbfBinaryType::SystemClass:
            if (!string(t.className)) return false;
            break;
        case NrbfBinaryType::Class:
            if (!string(t.className) || !i32(t.libraryId)) return false;
            break;
        default:
            break;
        }
    }
    return true;
}

bool Parser::objectId(int32_t& id) {
    if (!i32(id)) return false;
    // Negative ids are accepted; 0 alone is refused, and it is also the value of an NrbfRef that
    // was never set.
    if (id == 0) return fail("an object has the id 0");
    return true;
}

// Called before an object's contents are read, so a nested object that reuses the id of the object
// around it is refused too.
bool Parser::claim(int32_t id) {
    if (!ids_.insert(id).second) return fail("two objects have the id " + std::to_string(id));
    return true;
}

bool Parser::library() {
    int32_t id;
    std::string name;
    if (!i32(id) || !string(name)) return false;
    // Library ids are a separate number space from object ids. Here 0 must stay free because
    // NrbfClass uses it to mark a system class.
    if (id <= 0) return fail("a library has the id " + std::to_string(id));
    if (!doc_.libraries.emplace(id, std::move(name)).second)
        return fail("two libraries have the id " + std::to_string(id));
    return true;
}

bool Parser::useElements(size_t count) {
    // Comparing with what is left of the budget avoids the sum count + elementsUsed_, which could
    // overflow. The subtraction cannot wrap because elementsUsed_ grows only after this test.
    if (count > limits_.maxElements - elementsUsed_)
        return fail("the arrays hold more than " + std::to_string(limits_.maxElements) +
                    " elements");
    elementsUsed_ += count;
    return true;
}

// Reads the layout, either copied from an earlier class or from the record itself, then one value
// for each member. `id` is set only on success.
bool Parser::classRecord(uint8_t rec, int32_t& id) {
    DepthGuard guard(depth_);
    if (depth_ > limits_.maxDepth) return fail("objects are nested too deeply");
    NrbfClass c;
    if (rec == ClassWithId) {
        int32_t metadataId;
        if (!objectId(c.id) || !i32(metadataId)) return false;
        auto it = metas_.find(metadataId);
        if (it == metas_.end())
            return fail("ClassWithId refers to object " + std::to_string(metadataId) +
                        ", which has no class metadata before it");
        c.name = it->second.name;
        c.libraryId = it->second.libraryId;
        c.typed = it->second.typed;
        c.members = it->second.members;
    } else {
        int32_t count;
        if (!objectId(c.id) || !string(c.name) || !i32(count)) return false;
        if (count < 0) return fail("a class has a negative member count");
        // Every member name takes at least its length byte.
        if (size_t(count) > remaining()) return fail("a class has more members than bytes left");
        c.members.resize(size_t(count));
        for (auto& m : c.members)
            if (!string(m.name)) return false;
        // Without types in the record, the members keep the default NrbfTypeInfo, which is Object,
        // so each value is then read as a full record.
        c.typed = rec == ClassWithMembersAndTypes || rec == SystemClassWithMembersAndTypes;
        if (c.typed) {
            std::vector<NrbfTypeInfo> types;
            if (!typeInfos(c.members.size(), types)) return false;
            for (size_t i = 0; i < types.size(); ++i)
                c.members[i].type = std::move(types[i]);
        }
        // The library id comes after the member types. System classes have none and keep 0.
        if (rec == ClassWithMembersAndTypes || rec == ClassWithMembers) {
            if (!i32(c.libraryId)) return false;
            if (!doc_.libraries.count(c.libraryId))
                return fail("class '" + c.name + "' names library " + std::to_string(c.libraryId) +
                            ", which is not defined before it");
        }
    }
    if (!claim(c.id)) return false;
    // Stored before the values are read: a linked list node, for example, may hold the next node
    // inline as a ClassWithId that names this very object.
    metas_[c.id] = ClassMeta{c.name, c.libraryId, c.typed, c.members};

    c.values.resize(c.members.size());
    for (size_t i = 0; i < c.members.size(); ++i)
        if (!memberValue(c.members[i].type, c.values[i])) return false;
    id = c.id;
    doc_.add(std::move(c));
    return true;
}

// A member declared primitive is stored as bare bytes with no record type. Everything else is a
// record, and the nullptr says that a run of nulls is not allowed here.
bool Parser::memberValue(const NrbfTypeInfo& type, NrbfValue& v) {
    if (type.type == NrbfBinaryType::Primitive) {
        NrbfPrimitive p;
        if (!primitive(type.primitive, p)) return false;
        v = std::move(p);
        return true;
    }
    return recordValue(v, nullptr);
}

bool Parser::stringRecord(int32_t& id) {
    NrbfString s;
    if (!objectId(s.id) || !string(s.value) || !claim(s.id)) return false;
    id = s.id;
    doc_.add(std::move(s));
    return true;
}

// Fills the array with exactly `count` values or fails. Primitive elements are packed without
// record bytes; other elements are records, where one null record may cover many elements.
bool Parser::elements(NrbfArray& a, size_t count) {
    if (a.element.type == NrbfBinaryType::Primitive) {
        // Dividing avoids overflow in count * size. With 40 bytes left, an Int32 array can have at
        // most 10 elements.
        if (count > remaining() / minimumSize(a.element.primitive))
            return fail("an array has more elements than bytes left");
        if (!useElements(count)) return false;
        a.elements.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            NrbfPrimitive p;
            if (!primitive(a.element.primitive, p)) return false;
            a.elements.emplace_back(std::move(p));
        }
        return true;
    }
    if (!useElements(count)) return false;
    // Nulls can be run-length coded, so only the elements the bytes can hold are reserved.
    a.elements.reserve(std::min(count, remaining()));
    while (a.elements.size() < count) {
        NrbfValue v;
        uint32_t run = 0;
        if (!recordValue(v, &run)) return false;
        // `run` stays 0 for anything but a null, and a null sets it to at least 1, so every pass
        // adds an element and the loop ends.
        if (run == 0) {
            a.elements.push_back(std::move(v));
        } else {
            // With 7 of 10 elements read, a run of 3 fills the array and a run of 4 is refused.
            if (run > count - a.elements.size())
                return fail("a run of nulls goes past the end of its array");
            // New elements are default-constructed as std::monostate, the null value.
            a.elements.resize(a.elements.size() + run);
        }
    }
    return true;
}

// BinaryArray spells out shape, rank, lengths, bounds and element type, while the three
// ArraySingle records carry one length and imply the rest. Both forms end with an element type and
// a total count for elements().
bool Parser::arrayRecord(uint8_t rec, int32_t& id) {
    DepthGuard guard(depth_);
    if (depth_ > limits_.maxDepth) return fail("objects are nested too deeply");
    NrbfArray a;
    if (!objectId(a.id)) return false;
    size_t count = 0;
    if (rec == BinaryArray) {
        uint8_t shape;
        int32_t rank;
        if (!u8(shape) || !i32(rank)) return false;
        if (shape > uint8_t(NrbfArrayShape::RectangularOffset))
            return fail("unknown array shape " + std::to_string(shape));
        a.shape = NrbfArrayShape(shape);
        bool rectangular =
            a.shape == NrbfArrayShape::Rectangular || a.shape == NrbfArrayShape::RectangularOffset;
        // The runtime's arrays have at most 32 dimensions; only rectangular ones more than one.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
            return fail("an array of this shape cannot have rank " + std::to_string(rank));
        a.lengths.assign(size_t(rank), 0);
        count = 1;
        for (auto& len : a.lengths) {
            if (!i32(len)) return false;
            if (len < 0) return fail("an array has a negative length");
            // Bounded by the element limit, the product never overflows size_t.
            count = len == 0 ? 0 : (count > limits_.maxElements ? count : count * size_t(len));
        }
        if (a.shape == NrbfArrayShape::SingleOffset || a.shape == NrbfArrayShape::JaggedOffset ||
            a.shape == NrbfArrayShape::RectangularOffset) {
            a.lowerBounds.assign(size_t(rank), 0);
            for (auto& lb : a.lowerBounds)
                if (!i32(lb)) return false;
        }
        std::vector<NrbfTypeInfo> types;
        if (!typeInfos(1, types)) return false;
        a.element = std::move(types[0]);
    } else {
        int32_t length;
        if (!i32(length)) return false;
        if (length < 0) return fail("an array has a negative length");
        a.lengths = {length};
        count = size_t(length);
        if (rec == ArraySinglePrimitive) {
            a.element.type = NrbfBinaryType::Primitive;
            if (!primitiveType(a.element.primitive)) return false;
        } else {
            a.element.type =
                rec == ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
        }
    }
    if (!claim(a.id) || !elements(a, count)) return false;
    id = a.id;
    doc_.add(std::move(a));
    return true;
}

// Reads records until one yields a value. Objects written inline are added to the document on the
// way and come back as an NrbfRef, just like a MemberReference, so callers cannot tell the two
// apart.
bool Parser::recordValue(NrbfValue& v, uint32_t* nullRun) {
    for (;;) {
        uint8_t rec;
        if (!u8(rec)) return false;
        int32_t id = 0;
        switch (rec) {
        case BinaryLibrary:
            // A library may be defined just before the object that first names it.
            if (!library()) return false;
            // A library record is not a value, so the member or element being read still needs the
            // next record.
            continue;
        case ClassWithId:
        case SystemClassWithMembers:
        case ClassWithMembers:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes:
            if (!classRecord(rec, id)) return false;
            v = NrbfRef{id};
            return true;
        case BinaryObjectString:
            if (!stringRecord(id)) return false;
            v = NrbfRef{id};
            return true;
        case BinaryArray:
        case ArraySinglePrimitive:
        case ArraySingleObject:
        case ArraySingleString:
            if (!arrayRecord(rec, id)) return false;
            v = NrbfRef{id};
            return true;
        // A primitive in a slot not declared primitive, such as an Object member, brings its own
        // type byte.
        case MemberPrimitiveTyped: {
            NrbfPrimitiveType t;
            NrbfPrimitive p;
            if (!primitiveType(t) || !primitive(t, p)) return false;
            v = std::move(p);
            return true;
        }
        case MemberReference:
            if (!objectId(id)) return false;
            // Only noted here: the target may be defined later or may be the object now being
            // read.
            refs_.push_back(id);
            v = NrbfRef{id};
            return true;
        case ObjectNull:
            v = std::monostate{};
            if (nullRun) *nullRun = 1;
            return true;
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
            if (!nullRun) return fail("a run of nulls outside an array");
            uint32_t n;
            if (rec == ObjectNullMultiple256) {
                uint8_t b;
                if (!u8(b)) return false;
                n = b;
            } else {
                int32_t c;
                if (!i32(c)) return false;
                if (c < 0) return fail("a run of nulls has a negative length");
                n = uint32_t(c);
            }
            // elements() takes a run of 0 to mean an ordinary value and would add one null for it.
            if (n == 0) return fail("a run of nulls is empty");
            v = std::monostate{};
            *nullRun = n;
            return true;
        }
        case MethodCall:
        case MethodReturn:
            return fail("remoting method calls are not object data");
        default:
            return fail("record type " + std::to_string(rec) + " where a value belongs");
        }
    }
}

bool Parser::parse() {
    uint8_t rec;
    if (!u8(rec)) return false;
    if (rec != SerializedStreamHeader) return fail("the stream does not begin with its header");
    if (!i32(doc_.rootId) || !i32(doc_.headerId) || !i32(doc_.majorVersion) ||
        !i32(doc_.minorVersion))
        return false;
    // Checked before any record is read, as the record layouts used below are those of version
    // 1.0.
    if (doc_.majorVersion != 1 || doc_.minorVersion != 0)
        return fail("format version " + std::to_string(doc_.majorVersion) + "." +
                    std::to_string(doc_.minorVersion) + " is not 1.0");
    // Every object record continues the loop; only MessageEnd falls through to the break after the
    // switch. Nulls, references and typed primitives are refused because no member or element is
    // there to take them.
    for (;;) {
        if (remaining() == 0) return fail("the stream ends before its MessageEnd record");
        u8(rec);
        int32_t id;
        switch (rec) {
        case MessageEnd:
            break;
        case BinaryLibrary:
            if (!library()) return false;
            continue;
        case ClassWithId:
        case SystemClassWithMembers:
        case ClassWithMembers:
        case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes:
            if (!classRecord(rec, id)) return false;
            continue;
        case BinaryObjectString:
            if (!stringRecord(id)) return false;
            continue;
        case BinaryArray:
        case ArraySinglePrimitive:
        case ArraySingleObject:
        case ArraySingleString:
            if (!arrayRecord(rec, id)) return false;
            continue;
        case MethodCall:
        case MethodReturn:
            return fail("remoting method calls are not object data");
        default:
            return fail("record type " + std::to_string(rec) + " cannot stand alone");
        }
        break;
    }
    for (int32_t ref : refs_)
        if (!ids_.count(ref))
            return fail("a reference to object " + std::to_string(ref) +
                        ", which the stream never defines");
    // The root may be any kind of object; it only has to exist.
    if (!ids_.count(doc_.rootId))
        return fail("the root object " + std::to_string(doc_.rootId) + " is never defined");
    return true;
}

} // namespace

bool NrbfReader::read(std::span<const uint8_t> bytes, NrbfDocument& out, std::string* error,
                      const NrbfLimits& limits, size_t* consumed) {
    // Parsing into a local document keeps a half-read graph out of `out`, which ends up either
    // complete or empty. `consumed` is left untouched on failure.
    NrbfDocument doc;
    Parser parser(bytes, doc, limits);
    if (!parser.parse()) {
        if (error) *error = "not an NRBF stream: " + parser.error();
        out = NrbfDocument{};
        return false;
    }
    if (consumed) *consumed = parser.position();
    out = std::move(doc);
    return true;
}

} // namespace eng
