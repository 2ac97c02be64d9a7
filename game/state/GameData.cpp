// The save file's record as an NRBF stream: one class "GlobalController+GameData" with seven
// typed members, the character levels as a separate Int32 array record behind a reference.
#include "game/state/GlobalController.h"

#include "engine/core/NrbfDocument.h"
#include "engine/core/NrbfReader.h"
#include "engine/core/NrbfWriter.h"

namespace {

// The ids the runtime's formatter gives this record: root 1, its library 2, the array 3.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// The class record's level member refers to the array by this id, so the array record has to be
// added under the same one.
constexpr int32_t kLevelsId = 3;

// The record holds one array of a few dozen entries: far more is not a save file of ours, and
// refusing it early keeps a hostile file from costing much memory.
constexpr size_t kMaxElements = size_t(1) << 16;

// Returns false so that a check can report and leave in one statement; with a null `error` the
// message is dropped.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Fills `out` only when the member's stored type is exactly `type`. Nothing is converted: an Int32
// where a Single is expected is refused, not widened.
bool readPrimitive(const eng::NrbfClass& c, const char* name, eng::NrbfPrimitiveType type,
                   eng::NrbfPrimitive& out, std::string* error) {
    const eng::NrbfValue* v = c.member(name);
    if (!v) return fail(error, std::string("the record has no member ") + name);
    const auto* p = std::get_if<eng::NrbfPrimitive>(v);
    if (!p) return fail(error, std::string("member ") + name + " is not a primitive value");
    if (p->type != type)
        return fail(error, std::string("member ") + name + " is " + eng::nrbfTypeName(p->type) +
                               ", not " + eng::nrbfTypeName(type));
    out = *p;
    return true;
}

// Reads the level list into `out`. A missing member is an error, while a null one gives an empty
// list. The length is not compared with the roster here; applyGameData() pads a short list.
bool readLevels(const eng::NrbfDocument& doc, const eng::NrbfClass& c, std::vector<int32_t>& out,
                std::string* error) {
    const char* name = "GD_characterlevel";
    const eng::NrbfValue* v = c.member(name);
    if (!v) return fail(error, std::string("the record has no member ") + name);
    out.clear();
    // A record whose array was never set carries null: it holds no levels.
    if (std::holds_alternative<std::monostate>(*v)) return true;
    const eng::NrbfArray* a = doc.arrayOf(*v);
    if (!a) return fail(error, std::string("member ") + name + " is not an array");
    // The loop below unpacks the elements without checking them, and std::get throws on another
    // alternative, so the array's shape and element type have to be settled first.
    if (a->lengths.size() != 1 || a->element.type != eng::NrbfBinaryType::Primitive ||
        a->element.primitive != eng::NrbfPrimitiveType::Int32)
        return fail(error, std::string("member ") + name + " is not a one-dimensional Int32 array");
    out.reserve(a->elements.size());
    for (const auto& e : a->elements)
        out.push_back(*std::get<eng::NrbfPrimitive>(e).asInt32());
    return true;
}

} // namespace

// Builds a document of two records, the class and its level array, and passes it to the writer.
// fromNrbf() looks the members up by these names and types, so changing one on this side alone
// makes every file written before or after unreadable.
bool GlobalController::GameData::toNrbf(std::vector<uint8_t>& out, std::string* error) const {
    using eng::NrbfPrimitive;
    eng::NrbfDocument doc;
    doc.rootId = kRootId;
    doc.libraries[kLibraryId] = kLibraryName;

    eng::NrbfClass c;
    // Has to equal doc.rootId, which is how the document knows its root object.
    c.id = kRootId;
    c.name = kClassName;
    c.libraryId = kLibraryId;
    c.addPrimitive("GD_totalstarcnt", NrbfPrimitive::int32(GD_totalstarcnt));
    c.addPrimitive("GD_highmileage", NrbfPrimitive::int32(GD_highmileage));
    c.addPrimitive("GD_bgmvolume", NrbfPrimitive::single(GD_bgmvolume));
    c.addPrimitive("GD_sevolume", NrbfPrimitive::single(GD_sevolume));
    c.addPrimitive("GD_viberation", NrbfPrimitive::boolean(GD_viberation));
    // The member is declared as an Int32 array but carries only a reference; the numbers follow in
    // a record of their own.
    eng::NrbfTypeInfo levelsType;
    levelsType.type = eng::NrbfBinaryType::PrimitiveArray;
    levelsType.primitive = eng::NrbfPrimitiveType::Int32;
    c.addMember("GD_characterlevel", levelsType, eng::NrbfRef{kLevelsId});
    c.addPrimitive("GD_langsetting", NrbfPrimitive::int32(GD_langsetting));
    doc.add(std::move(c));

    std::vector<NrbfPrimitive> levels;
    levels.reserve(GD_characterlevel.size());
    for (int32_t level : GD_characterlevel)
        levels.push_back(NrbfPrimitive::int32(level));
    // Added even when there are no levels, so the reference in the class record has a target.
    doc.add(
        eng::NrbfArray::primitives(kLevelsId, eng::NrbfPrimitiveType::Int32, std::move(levels)));

    return eng::NrbfWriter::write(doc, out, error);
}

// Gives back a complete record or nothing: the first failed check ends the read with its reason in
// `error`. Only types are checked here, not ranges, so an unknown language number passes and is
// replaced later by applyGameData().
std::optional<GlobalController::GameData>
GlobalController::GameData::fromNrbf(std::span<const uint8_t> stream, std::string* error) {
    eng::NrbfDocument doc;
    eng::NrbfLimits limits;
    // Has to be set before the read, as the reader is what applies it; 1 << 16 allows 65536
    // elements.
    limits.maxElements = kMaxElements;
    if (!eng::NrbfReader::read(stream, doc, error, limits)) return std::nullopt;
    const eng::NrbfClass* root = doc.rootClass();
    if (!root) {
        fail(error, "the root object is not a class");
        return std::nullopt;
    }
    if (root->name != kClassName) {
        fail(error, "the root object is a '" + root->name + "', not a " + kClassName);
        return std::nullopt;
    }
    using T = eng::NrbfPrimitiveType;
    eng::NrbfPrimitive stars, mileage, bgm, se, vibration, lang;
    // The || chain stops at the first member that fails, so `error` names that member.
    if (!readPrimitive(*root, "GD_totalstarcnt", T::Int32, stars, error) ||
        !readPrimitive(*root, "GD_highmileage", T::Int32, mileage, error) ||
        !readPrimitive(*root, "GD_bgmvolume", T::Single, bgm, error) ||
        !readPrimitive(*root, "GD_sevolume", T::Single, se, error) ||
        !readPrimitive(*root, "GD_viberation", T::Boolean, vibration, error) ||
        !readPrimitive(*root, "GD_langsetting", T::Int32, lang, error))
        return std::nullopt;
    GameData data;
    if (!readLevels(doc, *root, data.GD_characterlevel, error)) return std::nullopt;
    // readPrimitive() has matched the type of each value by now, which is what allows these
    // results to be dereferenced without a test.
    data.GD_totalstarcnt = *stars.asInt32();
    data.GD_highmileage = *mileage.asInt32();
    data.GD_bgmvolume = *bgm.asSingle();
    data.GD_sevolume = *se.asSingle();
    data.GD_viberation = *vibration.asBoolean();
    data.GD_langsetting = *lang.asInt32();
    return data;
}
