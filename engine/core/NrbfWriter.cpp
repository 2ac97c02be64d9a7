/*
 * Turns a document into bytes by walking it from the root with a queue of object ids. Each id
 * taken from the queue becomes a top-level record. A string is written inline where it is first
 * referred to, while a class or array gets a MemberReference and joins the queue, so cycles and
 * deep graphs need no recursion and objects the root does not reach are left out. Library records
 * go out before the record that names them, and a class layout already in the stream is reused
 * through ClassWithId.
 */
#include "engine/core/NrbfWriter.h"

#include "engine/core/NrbfRecords.h"

#include <deque>
#include <set>

namespace eng {
namespace {

using namespace nrbf_detail;

// Keeps pointers into the document, which must stay alive and unchanged during the run. An
// instance serves one run(), since the output and the id sets are never reset.
class Emitter {
public:
    explicit Emitter(const NrbfDocument& doc) : doc_(doc) {}

    bool run();
    std::vector<uint8_t>& bytes() { return out_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }
    void u8(uint8_t v) { out_.push_back(v); }
    void i32(int32_t v) { fixed(uint32_t(v), 4); }
    // Writes the low n bytes, lowest first, and drops the rest. That undoes the reader's sign
    // extension: an Int16 of -2 is held as FF...FE and goes out as FE FF.
    void fixed(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            out_.push_back(uint8_t(v >> (8 * i)));
    }
    bool string(const std::string& s);
    bool primitive(const NrbfPrimitive& p);
    void typeInfos(const std::vector<const NrbfTypeInfo*>& types);
    bool library(int32_t id);
    bool object(int32_t id);
    bool classObject(const NrbfClass& c);
    bool arrayObject(const NrbfArray& a);
    bool memberValue(const NrbfTypeInfo& type, const NrbfValue& v, const std::string& where);
    bool recordValue(const NrbfValue& v);
    void nullRun(uint32_t n);

    const NrbfDocument& doc_;
    std::vector<uint8_t> out_;
    std::string error_;
    std::set<int32_t> librariesWritten_;
    // Ids whose record has been started, not necessarily finished.
    std::set<int32_t> written_;
    // Ids that were ever queued. They stay here after leaving queue_, so no id is queued twice.
    std::set<int32_t> queued_;
    std::deque<int32_t> queue_;
    // Classes whose metadata is in the stream, for ClassWithId.
    std::vector<const NrbfClass*> metadata_;
};

// Length first, 7 bits a byte with the low group first and the top bit set while more follow: 300
// gives AC 02. The do loop makes an empty string write its single 0 byte.
bool Emitter::string(const std::string& s) {
    if (s.size() > 0x7FFFFFFF) return fail("a string is longer than the format allows");
    uint32_t n = uint32_t(s.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        u8(n ? (b | 0x80) : b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
    return true;
}

bool Emitter::primitive(const NrbfPrimitive& p) {
    switch (p.type) {
    case NrbfPrimitiveType::Boolean:
        u8(p.bits ? 1 : 0);
        return true;
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte:
        fixed(p.bits, 1);
        return true;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16:
        fixed(p.bits, 2);
        return true;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single:
        fixed(p.bits, 4);
        return true;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
        fixed(p.bits, 8);
        return true;
    case NrbfPrimitiveType::Char: {
        uint64_t cp = p.bits;
        // A surrogate half has no UTF-8 form, and the reader refuses one as well.
        if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("a char is not one UTF-16 unit");
        if (cp < 0x80) {
            u8(uint8_t(cp));
        } else if (cp < 0x800) {
            u8(uint8_t(0xC0 | (cp >> 6)));
            u8(uint8_t(0x80 | (cp & 0x3F)));
        } else {
            // For 0x20AC the three parts are 2, 2 and 0x2C, which gives E2 82 AC.
            u8(uint8_t(0xE0 | (cp >> 12)));
            u8(uint8_t(0x80 | ((cp >> 6) & 0x3F)));
            u8(uint8_t(0x80 | (cp & 0x3F)));
        }
        return true;
    }
    case NrbfPrimitiveType::Decimal:
        return string(p.text);
    default:
        return fail(std::string("no value can have the type ") + nrbfTypeName(p.type));
    }
}

// All type bytes come first, then the extra data in the same order, as the reader's two passes
// expect. Types without extra data add nothing in the second loop.
void Emitter::typeInfos(const std::vector<const NrbfTypeInfo*>& types) {
    for (const auto* t : types)
        u8(uint8_t(t->type));
    for (const auto* t : types) {
        switch (t->type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            u8(uint8_t(t->primitive));
            break;
        case NrbfBinaryType::SystemClass:
            string(t->className);
            break;
        case NrbfBinaryType::Class:
            string(t->className);
            i32(t->libraryId);
            break;
        default:
            break;
        }
    }
}

bool Emitter::library(int32_t id) {
    // 0 marks a system class, which has no library record. A repeated id is skipped because the
    // reader refuses a library defined twice.
    if (id == 0 || librariesWritten_.count(id)) return true;
    auto it = doc_.libraries.find(id);
    if (it == doc_.libraries.end()) return fail("library " + std::to_string(id) + " is missing");
    u8(BinaryLibrary);
    i32(id);
    librariesWritten_.insert(id);
    return string(it->second);
}

bool Emitter::memberValue(const NrbfTypeInfo& type, const NrbfValue& v, const std::string& where) {
    if (type.type != NrbfBinaryType::Primitive) return recordValue(v);
    const auto* p = std::get_if<NrbfPrimitive>(&v);
    // A primitive slot has no type byte in the stream, so a null or a value of another type would
    // be read back as the declared type and shift everything after it.
    if (!p || p->type != type.primitive)
        return fail(where + " is declared " + nrbfTypeName(type.primitive) +
                    " but holds something else");
    return primitive(*p);
}

// Writes a value where the reader expects a record. A primitive gets a type byte here because the
// slot's declaration does not give one.
bool Emitter::recordValue(const NrbfValue& v) {
    if (std::holds_alternative<std::monostate>(v)) {
        u8(ObjectNull);
        return true;
    }
    if (const auto* p = std::get_if<NrbfPrimitive>(&v)) {
        if (!nrbfIsValuePrimitive(p->type))
            return fail(std::string("no value can have the type ") + nrbfTypeName(p->type));
        u8(MemberPrimitiveTyped);
        u8(uint8_t(p->type));
        return primitive(*p);
    }
    int32_t id = std::get<NrbfRef>(v).id;
    const NrbfObject* o = doc_.find(id);
    if (!o) return fail("a reference to object " + std::to_string(id) + ", which is missing");
    // The first use of a string carries its text; later uses find the id in written_ and become
    // references.
    if (const auto* s = std::get_if<NrbfString>(o); s && !written_.count(id)) {
        written_.insert(id);
        u8(BinaryObjectString);
        i32(s->id);
        return string(s->value);
    }
    u8(MemberReference);
    i32(id);
    // The reference may precede its target, since readers resolve it by id. An object that refers
    // to itself is already in written_ and is not queued again.
    if (!written_.count(id) && queued_.insert(id).second) queue_.push_back(id);
    return true;
}

// Picks the shortest record: one byte for a single null, two for 2 to 255, five for more. A run of
// 300 is the record byte followed by 2C 01 00 00.
void Emitter::nullRun(uint32_t n) {
    if (n == 1) {
        u8(ObjectNull);
    } else if (n < 256) {
        u8(ObjectNullMultiple256);
        u8(uint8_t(n));
    } else {
        u8(ObjectNullMultiple);
        i32(int32_t(n));
    }
}

bool Emitter::classObject(const NrbfClass& c) {
    // The record holds no count of values; the reader takes one for each member, so a mismatch
    // would shift all that follows.
    if (c.values.size() != c.members.size())
        return fail("class '" + c.name + "' has " + std::to_string(c.members.size()) +
                    " members but " + std::to_string(c.values.size()) + " values");
    if (c.libraryId != 0 && !doc_.libraries.count(c.libraryId))
        return fail("library " + std::to_string(c.libraryId) + " is missing");
    // Libraries must go out before the class record starts, because its header has no place for
    // another record and the reader wants the library defined by then. The libraries of member
    // types are written here for the same reason.
    if (!library(c.libraryId)) return false;
    for (const auto& m : c.members)
        if (m.type.type == NrbfBinaryType::Class && !library(m.type.libraryId)) return false;

    // Layouts match only if name, library, typed flag and all members with their types agree, as
    // ClassWithId takes over all of these unchanged.
    const NrbfClass* same = nullptr;
    for (const NrbfClass* w : metadata_)
        if (w->name == c.name && w->libraryId == c.libraryId && w->typed == c.typed &&
            w->members == c.members) {
            same = w;
            break;
        }
    if (same) {
        u8(ClassWithId);
        i32(c.id);
        // The id of the object that carried the full layout, not of the latest object of that
        // class.
        i32(same->id);
    } else {
        bool system = c.libraryId == 0;
        u8(c.typed ? (system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes)
                   : (system ? SystemClassWithMembers : ClassWithMembers));
        i32(c.id);
        if (!string(c.name)) return false;
        i32(int32_t(c.members.size()));
        for (const auto& m : c.members)
            if (!string(m.name)) return false;
        if (c.typed) {
            std::vector<const NrbfTypeInfo*> types;
            for (const auto& m : c.members)
                types.push_back(&m.type);
            typeInfos(types);
        }
        if (!system) i32(c.libraryId);
        metadata_.push_back(&c);
    }
    // An untyped class gives the reader no types, so each value must be a full record whatever the
    // member declares. The default type is Object, which leads memberValue() to recordValue().
    static const NrbfTypeInfo untyped{};
    for (size_t i = 0; i < c.members.size(); ++i)
        if (!memberValue(c.typed ? c.members[i].type : untyped, c.values[i],
                         "member '" + c.members[i].name + "' of '" + c.name + "'"))
            return false;
    return true;
}

bool Emitter::arrayObject(const NrbfArray& a) {
    size_t count = 1;
    for (int32_t len : a.lengths) {
        if (len < 0) return fail("an array has a negative length");
        count *= size_t(len);
    }
    // Lengths 2 and 3 need 6 elements, and a zero length needs none. No lengths at all would leave
    // the count at 1, so that case is refused separately.
    if (a.lengths.empty() || count != a.elements.size())
        return fail("array " + std::to_string(a.id) + " has lengths that do not match its " +
                    std::to_string(a.elements.size()) + " elements");
    bool offset = a.shape == NrbfArrayShape::SingleOffset ||
                  a.shape == NrbfArrayShape::JaggedOffset ||
                  a.shape == NrbfArrayShape::RectangularOffset;
    // Bounds must be there for the offset shapes, one for each dimension, and absent for the
    // others, because the reader decides from the shape byte alone whether to read them.
    if (offset != !a.lowerBounds.empty() || (offset && a.lowerBounds.size() != a.lengths.size()))
        return fail("array " + std::to_string(a.id) + " has lower bounds that do not fit it");
    if (a.element.type == NrbfBinaryType::Class && !library(a.element.libraryId)) return false;

    // The short ArraySingle records can express only one dimension without bounds, with primitive,
    // Object or String elements. Anything else needs BinaryArray.
    bool single = a.shape == NrbfArrayShape::Single && a.lengths.size() == 1;
    if (single && a.element.type == NrbfBinaryType::Primitive) {
        u8(ArraySinglePrimitive);
        i32(a.id);
        i32(a.lengths[0]);
        u8(uint8_t(a.element.primitive));
    } else if (single && (a.element.type == NrbfBinaryType::Object ||
                          a.element.type == NrbfBinaryType::String)) {
        u8(a.element.type == NrbfBinaryType::Object ? ArraySingleObject : ArraySingleString);
        i32(a.id);
        i32(a.lengths[0]);
    } else {
        u8(BinaryArray);
        i32(a.id);
        u8(uint8_t(a.shape));
        i32(int32_t(a.lengths.size()));
        for (int32_t len : a.lengths)
            i32(len);
        for (int32_t lb : a.lowerBounds)
            i32(lb);
        typeInfos({&a.element});
    }
    const std::string where = "an element of array " + std::to_string(a.id);
    for (size_t i = 0; i < a.elements.size();) {
        // Nulls next to each other are merged: for null, null, null, x the scan stops at j = 3,
        // one run of 3 is written and i moves to 3. A null in a primitive array has no encoding
        // and goes to memberValue(), which refuses it.
        if (a.element.type != NrbfBinaryType::Primitive &&
            std::holds_alternative<std::monostate>(a.elements[i])) {
            size_t j = i;
            while (j < a.elements.size() && std::holds_alternative<std::monostate>(a.elements[j]))
                ++j;
            nullRun(uint32_t(j - i));
            i = j;
            continue;
        }
        if (!memberValue(a.element, a.elements[i], where)) return false;
        ++i;
    }
    return true;
}

bool Emitter::object(int32_t id) {
    const NrbfObject* o = doc_.find(id);
    if (!o) return fail("object " + std::to_string(id) + " is missing");
    // References use the table key while the record writes the object's own id, so the two must
    // agree.
    if (nrbfObjectId(*o) != id) return fail("object " + std::to_string(id) + " has another id");
    // Marked before the contents are written, so that a reference back to this object does not
    // queue it.
    written_.insert(id);
    if (const auto* c = std::get_if<NrbfClass>(o)) return classObject(*c);
    if (const auto* a = std::get_if<NrbfArray>(o)) return arrayObject(*a);
    // Only a root string gets here, as recordValue() writes other strings inline.
    const auto& s = std::get<NrbfString>(*o);
    u8(BinaryObjectString);
    i32(s.id);
    return string(s.value);
}

bool Emitter::run() {
    u8(SerializedStreamHeader);
    i32(doc_.rootId);
    i32(doc_.headerId);
    i32(doc_.majorVersion);
    i32(doc_.minorVersion);
    queue_.push_back(doc_.rootId);
    queued_.insert(doc_.rootId);
    // Ends even for cyclic graphs because each id enters the queue at most once. The root was
    // queued first, so it is the first object in the stream.
    while (!queue_.empty()) {
        int32_t id = queue_.front();
        queue_.pop_front();
        // A string queued by reference may have been written inline meanwhile.
        if (written_.count(id)) continue;
        if (!object(id)) return false;
    }
    u8(MessageEnd);
    return true;
}

} // namespace

bool NrbfWriter::write(const NrbfDocument& doc, std::vector<uint8_t>& out, std::string* error) {
    Emitter e(doc);
    if (!e.run()) {
        if (error) *error = "cannot write NRBF: " + e.error();
        out.clear();
        return false;
    }
    // `out` receives the bytes only after a full run; a failed one leaves it empty instead of
    // holding a partial stream.
    out = std::move(e.bytes());
    return true;
}

} // namespace eng
