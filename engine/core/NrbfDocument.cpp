/*
 * Holds a graph of records keyed by id, whose values are primitives or references to other
 * records. Primitives carry a type tag and their raw bits in one 64-bit field, and the typed
 * readers answer only when the tag matches. Classes keep member descriptions and values in two
 * parallel lists. References are resolved through the document's id lookup, so following one takes
 * the document as well as the value.
 */
#include "engine/core/NrbfDocument.h"

#include "engine/core/BitCast.h"

namespace eng {

const char* nrbfTypeName(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
        return "Boolean";
    case NrbfPrimitiveType::Byte:
        return "Byte";
    case NrbfPrimitiveType::Char:
        return "Char";
    case NrbfPrimitiveType::Decimal:
        return "Decimal";
    case NrbfPrimitiveType::Double:
        return "Double";
    case NrbfPrimitiveType::Int16:
        return "Int16";
    case NrbfPrimitiveType::Int32:
        return "Int32";
    case NrbfPrimitiveType::Int64:
        return "Int64";
    case NrbfPrimitiveType::SByte:
        return "SByte";
    case NrbfPrimitiveType::Single:
        return "Single";
    case NrbfPrimitiveType::TimeSpan:
        return "TimeSpan";
    case NrbfPrimitiveType::DateTime:
        return "DateTime";
    case NrbfPrimitiveType::UInt16:
        return "UInt16";
    case NrbfPrimitiveType::UInt32:
        return "UInt32";
    case NrbfPrimitiveType::UInt64:
        return "UInt64";
    case NrbfPrimitiveType::Null:
        return "Null";
    case NrbfPrimitiveType::String:
        return "String";
    }
    return "?";
}

// Null and String are not values, and neither is a number outside the known types, which the name
// lookup reports as "?". A type added to the enum therefore needs a name above before it counts
// here.
bool nrbfIsValuePrimitive(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Null:
    case NrbfPrimitiveType::String:
        return false;
    default:
        return std::string_view(nrbfTypeName(type)) != "?";
    }
}

NrbfPrimitive NrbfPrimitive::boolean(bool v) {
    return {NrbfPrimitiveType::Boolean, v ? 1u : 0u, {}};
}

// Widening through int64_t extends the sign, so -1 is stored as sixty-four one bits; asInt32 takes
// back the low 32.
NrbfPrimitive NrbfPrimitive::int32(int32_t v) {
    return {NrbfPrimitiveType::Int32, uint64_t(int64_t(v)), {}};
}

NrbfPrimitive NrbfPrimitive::int64(int64_t v) {
    return {NrbfPrimitiveType::Int64, uint64_t(v), {}};
}

// Stores the bit pattern, not a converted number: 1.0f becomes 0x3F800000 in the low half, with
// the upper half zero.
NrbfPrimitive NrbfPrimitive::single(float v) {
    return {NrbfPrimitiveType::Single, bitCast<uint32_t>(v), {}};
}

NrbfPrimitive NrbfPrimitive::doubleValue(double v) {
    return {NrbfPrimitiveType::Double, bitCast<uint64_t>(v), {}};
}

std::optional<bool> NrbfPrimitive::asBoolean() const {
    if (type != NrbfPrimitiveType::Boolean) return std::nullopt;
    return bits != 0;
}

// No widening or narrowing between types: an Int64 holding 5 gives nullopt here, just as an Int32
// does in asInt64.
std::optional<int32_t> NrbfPrimitive::asInt32() const {
    if (type != NrbfPrimitiveType::Int32) return std::nullopt;
    return int32_t(uint32_t(bits));
}

std::optional<int64_t> NrbfPrimitive::asInt64() const {
    if (type != NrbfPrimitiveType::Int64) return std::nullopt;
    return int64_t(bits);
}

std::optional<float> NrbfPrimitive::asSingle() const {
    if (type != NrbfPrimitiveType::Single) return std::nullopt;
    return bitCast<float>(uint32_t(bits));
}

std::optional<double> NrbfPrimitive::asDouble() const {
    if (type != NrbfPrimitiveType::Double) return std::nullopt;
    return bitCast<double>(bits);
}

// Stops at the shorter list, so a description without a value yet is reported as missing. The
// first match wins when names repeat.
const NrbfValue* NrbfClass::member(std::string_view memberName) const {
    for (size_t i = 0; i < members.size() && i < values.size(); ++i)
        if (members[i].name == memberName) return &values[i];
    return nullptr;
}

// Looks at descriptions alone, so it can answer for a member whose value member() does not find.
const NrbfTypeInfo* NrbfClass::memberType(std::string_view memberName) const {
    for (const auto& m : members)
        if (m.name == memberName) return &m.type;
    return nullptr;
}

void NrbfClass::addPrimitive(std::string memberName, NrbfPrimitive value) {
    NrbfTypeInfo t;
    t.type = NrbfBinaryType::Primitive;
    // Copied before value is moved away below, so the description agrees with the stored
    // primitive.
    t.primitive = value.type;
    addMember(std::move(memberName), std::move(t), std::move(value));
}

// Both lists grow together; member() pairs them by index, so appending to just one would shift
// later values onto the wrong names.
void NrbfClass::addMember(std::string memberName, NrbfTypeInfo type, NrbfValue value) {
    members.push_back({std::move(memberName), std::move(type)});
    values.push_back(std::move(value));
}

// Builds a one-dimensional array: three values give lengths {3}. The values' own tags are not
// compared with type, so the caller must pass matching ones.
NrbfArray NrbfArray::primitives(int32_t id, NrbfPrimitiveType type,
                                std::vector<NrbfPrimitive> values) {
    NrbfArray a;
    a.id = id;
    a.lengths = {int32_t(values.size())};
    a.element.type = NrbfBinaryType::Primitive;
    a.element.primitive = type;
    a.elements.reserve(values.size());
    for (auto& v : values)
        a.elements.emplace_back(std::move(v));
    return a;
}

int32_t nrbfObjectId(const NrbfObject& object) {
    return std::visit([](const auto& o) { return o.id; }, object);
}

void NrbfDocument::add(NrbfObject object) {
    // The id is read before the object is moved from. Adding a second object with the same id
    // replaces the first.
    int32_t id = nrbfObjectId(object);
    objects.insert_or_assign(id, std::move(object));
}

const NrbfObject* NrbfDocument::find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

namespace {
// Gives nullptr in three cases: the value is not a reference, its id is not in the document, or
// the object found is of another kind. Only one step is followed.
template <class T> const T* refTo(const NrbfDocument& doc, const NrbfValue& value) {
    const auto* ref = std::get_if<NrbfRef>(&value);
    if (!ref) return nullptr;
    const NrbfObject* o = doc.find(ref->id);
    return o ? std::get_if<T>(o) : nullptr;
}
} // namespace

const NrbfClass* NrbfDocument::classOf(const NrbfValue& value) const {
    return refTo<NrbfClass>(*this, value);
}

const NrbfArray* NrbfDocument::arrayOf(const NrbfValue& value) const {
    return refTo<NrbfArray>(*this, value);
}

const NrbfString* NrbfDocument::stringOf(const NrbfValue& value) const {
    return refTo<NrbfString>(*this, value);
}

// Also nullptr when rootId names no object or one that is not a class.
const NrbfClass* NrbfDocument::rootClass() const {
    const NrbfObject* o = find(rootId);
    return o ? std::get_if<NrbfClass>(o) : nullptr;
}

} // namespace eng
