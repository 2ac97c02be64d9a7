// An object graph in the .NET Remoting Binary Format ([MS-NRBF]), the binary serialisation
// format of the save file: classes with named, typed members, arrays, strings and primitives,
// linked by object ids. NrbfReader builds one from bytes, NrbfWriter turns one into bytes.
//
// Values are stored as the stream carries them: a primitive member sits in place, an object
// (class, array, string) lives in the document's object table and is reached through an NrbfRef,
// whether the stream wrote it inline or as a separate record with a reference.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class NrbfPrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Name of a primitive type ("Int32"), or "?" for a value outside the enumeration.
const char* nrbfTypeName(NrbfPrimitiveType type);
/// True for the primitive types a value can have (not Null or String, not the unused 4).
bool nrbfIsValuePrimitive(NrbfPrimitiveType type);

/// One primitive value. `bits` holds the value of integers and booleans (zero- or sign-extended),
/// the bit pattern of floats and doubles, the code point of a char and the ticks of TimeSpan and
/// DateTime; `text` holds a Decimal, which the format stores as text.
struct NrbfPrimitive {
    NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
    uint64_t bits = 0;
    std::string text;

    static NrbfPrimitive boolean(bool v);
    static NrbfPrimitive int32(int32_t v);
    static NrbfPrimitive int64(int64_t v);
    static NrbfPrimitive single(float v);
    static NrbfPrimitive doubleValue(double v);

    /// The value when this primitive has exactly that type, else nothing.
    std::optional<bool> asBoolean() const;
    std::optional<int32_t> asInt32() const;
    std::optional<int64_t> asInt64() const;
    std::optional<float> asSingle() const;
    std::optional<double> asDouble() const;

    bool operator==(const NrbfPrimitive&) const = default;
};

struct NrbfRef {
    int32_t id = 0;
    bool operator==(const NrbfRef&) const = default;
};

/// A member or element value: null, a primitive in place, or a reference to an object.
using NrbfValue = std::variant<std::monostate, NrbfPrimitive, NrbfRef>;

/// The declared type of a member or of an array's elements.
struct NrbfTypeInfo {
    NrbfBinaryType type = NrbfBinaryType::Object;
    /// For Primitive and PrimitiveArray.
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32;
    /// For SystemClass and Class.
    std::string className;
    /// For Class: the library that defines `className`.
    int32_t libraryId = 0;

    bool operator==(const NrbfTypeInfo&) const = default;
};

struct NrbfMember {
    std::string name;
    NrbfTypeInfo type;
    bool operator==(const NrbfMember&) const = default;
};

struct NrbfClass {
    int32_t id = 0;
    std::string name;
    /// The library that defines the class; 0 for a system class.
    int32_t libraryId = 0;
    /// False when the stream gave no member types (every member then reads as Object).
    bool typed = true;
    std::vector<NrbfMember> members;
    /// One value per member, in member order.
    std::vector<NrbfValue> values;

    /// The value of the member named `name`, or nullptr.
    const NrbfValue* member(std::string_view name) const;
    /// The declared type of the member named `name`, or nullptr.
    const NrbfTypeInfo* memberType(std::string_view name) const;
    /// Appends a primitive member (declared as that primitive).
    void addPrimitive(std::string name, NrbfPrimitive value);
    /// Appends a member of the given declared type.
    void addMember(std::string name, NrbfTypeInfo type, NrbfValue value);

    bool operator==(const NrbfClass&) const = default;
};

struct NrbfArray {
    int32_t id = 0;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    /// One length per dimension.
    std::vector<int32_t> lengths{0};
    /// One per dimension for the *Offset shapes, else empty.
    std::vector<int32_t> lowerBounds;
    NrbfTypeInfo element;
    /// Every element, the last dimension varying fastest.
    std::vector<NrbfValue> elements;

    /// A single-dimension array of primitives of `type` (the values must have that type).
    static NrbfArray primitives(int32_t id, NrbfPrimitiveType type,
                                std::vector<NrbfPrimitive> values);

    bool operator==(const NrbfArray&) const = default;
};

struct NrbfString {
    int32_t id = 0;
    std::string value;
    bool operator==(const NrbfString&) const = default;
};

using NrbfObject = std::variant<NrbfClass, NrbfArray, NrbfString>;

/// Object id of any object.
int32_t nrbfObjectId(const NrbfObject& object);

struct NrbfDocument {
    int32_t rootId = 1;
    int32_t headerId = -1;
    int32_t majorVersion = 1;
    int32_t minorVersion = 0;
    /// Library id -> library identity ("Name, Version=..., Culture=..., PublicKeyToken=...").
    std::map<int32_t, std::string> libraries;
    std::map<int32_t, NrbfObject> objects;

    /// Adds `object` under its id, replacing one of the same id.
    void add(NrbfObject object);
    const NrbfObject* find(int32_t id) const;
    /// The object a value refers to when it is a reference to that kind, else nullptr.
    const NrbfClass* classOf(const NrbfValue& value) const;
    const NrbfArray* arrayOf(const NrbfValue& value) const;
    const NrbfString* stringOf(const NrbfValue& value) const;
    /// The root object when it is a class, else nullptr.
    const NrbfClass* rootClass() const;

    bool operator==(const NrbfDocument&) const = default;
};

} // namespace eng
