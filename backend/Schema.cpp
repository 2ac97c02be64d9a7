/*
 * Turns class settings into a Schema and holds records and query values against it. fromJson reads
 * the settings and gives up at the first thing that does not fit, while defaults builds its class
 * directly, without those checks. For a record, normalize passes a field's value through coerce,
 * which settles its type, and then applies the length and number bounds itself. utf8Length serves
 * both steps, first as a validity test and then as the measure of length. Errors in settings carry
 * status 0, errors in a record or value carry 400.
 */
#include "backend/Schema.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace backend {

using eng::net::Error;
using eng::net::Fields;
using eng::net::Result;
using eng::net::Value;

namespace {

Error invalid(std::string message) {
    return Error{400, "invalid_record", std::move(message)};
}

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

// Goes through Value, so a bound in an error message is written in the same form as the offending
// value beside it.
std::string numberText(double d) {
    return Value(d).toText();
}

// Leaves the other settings at their FieldSpec defaults: the field is required, not ranked and has
// no bounds.
FieldSpec makeField(std::string name, FieldType type) {
    FieldSpec f;
    f.name = std::move(name);
    f.type = type;
    return f;
}

} // namespace

// Decodes one sequence per round: the lead byte gives the length and the top bits, each following
// byte adds six more. For the bytes C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9 (hex), so two
// bytes count as one character. Empty text has length 0, which is different from no result.
std::optional<size_t> utf8Length(std::string_view text) {
    size_t count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        size_t len;
        unsigned cp;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte (80 to BF) in lead position or a byte from F8 up cannot start a
            // sequence.
            return std::nullopt;
        }
        // Must come before the loop below, which reads up to p[len - 1]; a sequence cut off at the
        // end of the text would otherwise be read past it.
        if (size_t(end - p) < len) return std::nullopt;
        for (size_t i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Smallest code point that needs `len` bytes, indexed by len (entry 0 is unused). It
        // refuses overlong forms: C0 80 decodes to 0, which is below 0x80 and belongs in one byte.
        // Surrogates such as ED A0 80 (D800) and values above 10FFFF are no characters either.
        static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        p += len;
        ++count;
    }
    return count;
}

// The pointer leads into `fields` and holds until that vector is changed. The name must match
// exactly, case included; null means the class has no such field.
const FieldSpec* ClassSpec::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Keeps the order of declaration. The pointers lead into `fields`, so the ClassSpec has to outlive
// the result.
std::vector<const FieldSpec*> ClassSpec::rankedFields() const {
    std::vector<const FieldSpec*> out;
    for (const auto& f : fields)
        if (f.ranked) out.push_back(&f);
    return out;
}

// Nothing here passes through fromJson, so an edit has to keep its rules by hand: valid and
// distinct names, ranked only on numeric fields, and replay checks only on fields listed in
// hi.fields.
Schema Schema::defaults() {
    ClassSpec hi;
    hi.name = "HiScore";
    FieldSpec name = makeField("name", FieldType::String);
    name.maxLength = 32;
    FieldSpec score = makeField("score", FieldType::Number);
    score.minimum = 0;
    score.ranked = true;
    FieldSpec character = makeField("characterid", FieldType::Integer);
    character.minimum = 0;
    character.maximum = 17;
    FieldSpec knockout = makeField("knockout", FieldType::Integer);
    knockout.minimum = 0;
    FieldSpec combo = makeField("combo", FieldType::Integer);
    combo.minimum = 0;
    hi.fields = {name, score, character, knockout, combo};
    hi.replayChecks = {{"score", "mileage"},
                       {"characterid", "characterid"},
                       {"knockout", "knockout"},
                       {"combo", "combo"}};
    hi.replayRequired = true;
    Schema s;
    s.classes_.push_back(std::move(hi));
    return s;
}

// Compares with explicit ASCII ranges, so the locale has no say in what counts as a letter. "a_1"
// passes; "_a", "1a" and a name of 64 characters do not. The test for an empty name has to come
// first because n[0] is read next.
bool Schema::validIdentifier(std::string_view n) {
    if (n.empty() || n.size() > 63) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(n[0])) return false;
    for (char c : n)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

const char* Schema::typeName(FieldType type) {
    switch (type) {
    case FieldType::String:
        return "string";
    case FieldType::Number:
        return "number";
    case FieldType::Integer:
        return "integer";
    case FieldType::Bool:
        return "bool";
    }
    return "?";
}

// The outcome is either a whole Schema or the first error; a partly read one is not returned.
// Classes and fields keep the order in which the settings list them.
Result<Schema> Schema::fromJson(const std::string& text) {
    using nlohmann::json;
    auto bad = [](std::string m) { return Error{0, "invalid_settings", "Class settings: " + m}; };
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    auto j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return bad("not valid JSON.");
    // The order of the tests matters: contains and the lookup make sense only once j is known to
    // be an object. The checks on classes, fields and replay below follow the same pattern.
    if (!j.is_object() || !j.contains("classes") || !j["classes"].is_array())
        return bad("expected an object with a \"classes\" array.");
    Schema s;
    std::set<std::string> classNames;
    for (const auto& c : j["classes"]) {
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
            return bad("every class needs a \"name\".");
        ClassSpec cls;
        cls.name = c["name"].get<std::string>();
        if (!validIdentifier(cls.name))
            return bad("class name " + inQuotes(cls.name) +
                       " must be a letter followed by letters, digits or underscores.");
        // insert reports false in `second` when the name is already in the set.
        if (!classNames.insert(cls.name).second)
            return bad("class " + inQuotes(cls.name) + " is declared twice.");
        if (!c.contains("fields") || !c["fields"].is_array() || c["fields"].empty())
            return bad("class " + inQuotes(cls.name) + " needs a non-empty \"fields\" array.");
        for (const auto& f : c["fields"]) {
            if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
                !f.contains("type") || !f["type"].is_string())
                return bad("every field of " + inQuotes(cls.name) + " needs a name and a type.");
            FieldSpec fs;
            fs.name = f["name"].get<std::string>();
            const std::string where = inQuotes(cls.name) + "." + fs.name;
            // The object id has a field name of its own in Record, so a declared field may not
            // take it.
            if (!validIdentifier(fs.name) || fs.name == eng::net::Record::kObjectIdField)
                return bad("field name " + inQuotes(fs.name) + " of " + inQuotes(cls.name) +
                           " is not allowed.");
            // fs joins cls.fields only at the end of this round, so the search sees just the
            // fields declared before it.
            if (cls.field(fs.name)) return bad("field " + where + " is declared twice.");
            const std::string type = f["type"].get<std::string>();
            if (type == "string")
                fs.type = FieldType::String;
            else if (type == "number")
                fs.type = FieldType::Number;
            else if (type == "integer")
                fs.type = FieldType::Integer;
            else if (type == "bool")
                fs.type = FieldType::Bool;
            else
                return bad("field " + where + " has unknown type " + inQuotes(type) + ".");
            // The type has to be settled before this loop, because the length and number settings
            // are accepted or refused by it. A key not known here is an error, so a misspelt
            // "maxlength" stops the reading instead of leaving the field without its limit.
            for (auto& [key, v] : f.items()) {
                if (key == "name" || key == "type") continue;
                if (key == "required" || key == "ranked") {
                    if (!v.is_boolean()) return bad(where + "." + key + " must be true or false.");
                    (key == "required" ? fs.required : fs.ranked) = v.get<bool>();
                } else if (key == "minLength" || key == "maxLength") {
                    // A JSON 32 counts as unsigned; -1 and 32.0 do not and are refused.
                    if (!v.is_number_unsigned() || fs.type != FieldType::String)
                        return bad(where + "." + key +
                                   " must be a non-negative integer on a string field.");
                    (key == "minLength" ? fs.minLength : fs.maxLength) = v.get<size_t>();
                } else if (key == "minimum" || key == "maximum") {
                    if (!v.is_number() ||
                        (fs.type != FieldType::Number && fs.type != FieldType::Integer))
                        return bad(where + "." + key + " must be a number on a numeric field.");
                    (key == "minimum" ? fs.minimum : fs.maximum) = v.get<double>();
                } else {
                    return bad(where + " has unknown setting " + inQuotes(key) + ".");
                }
            }
            // Waits until all keys are read, since only then is the final value of `ranked` known.
            if (fs.ranked && fs.type != FieldType::Number && fs.type != FieldType::Integer)
                return bad(where + " can only be ranked when it is a number or an integer.");
            cls.fields.push_back(std::move(fs));
        }
        // "replay": {"confirm": {"field": "end state", ...}, "required": true}
        if (auto r = c.find("replay"); r != c.end()) {
            // Read after the fields, since each confirmed name is looked up among them. A class
            // without "replay" keeps replayChecks empty and so takes no replay.
            const std::string where = inQuotes(cls.name) + ".replay";
            if (!r->is_object() || !r->contains("confirm") || !(*r)["confirm"].is_object() ||
                (*r)["confirm"].empty())
                return bad(where + " needs a non-empty \"confirm\" object.");
            for (auto& [field, end] : (*r)["confirm"].items()) {
                if (!cls.field(field) || !end.is_string())
                    return bad(where + " confirms " + inQuotes(field) +
                               ", which needs to be a field of the class, by an end-state name.");
                cls.replayChecks.push_back({field, end.get<std::string>()});
            }
            // Unlike a field's "required", this one is false when left out: a class can name what
            // a replay confirms and still accept a save without one.
            if (r->contains("required")) {
                if (!(*r)["required"].is_boolean())
                    return bad(where + ".required must be true or false.");
                cls.replayRequired = (*r)["required"].get<bool>();
            }
        }
        s.classes_.push_back(std::move(cls));
    }
    if (s.classes_.empty()) return bad("no class is declared.");
    return s;
}

// Null for an undeclared class. The pointer leads into classes_, so it is good only as long as
// this Schema is.
const ClassSpec* Schema::find(std::string_view className) const {
    for (const auto& c : classes_)
        if (c.name == className) return &c;
    return nullptr;
}

// Settles type only. The bounds are left to normalize, so a query may compare score with -5
// although no record may hold it.
Result<Value> Schema::coerce(const FieldSpec& f, const Value& v) {
    const std::string name = inQuotes(f.name);
    switch (f.type) {
    case FieldType::String:
        if (!v.isString()) return invalid("Field " + name + " must be a string.");
        if (!utf8Length(*v.string())) return invalid("Field " + name + " is not valid UTF-8.");
        // Databases differ on NUL inside text (PostgreSQL cannot store it at all).
        if (v.string()->find('\0') != std::string::npos)
            return invalid("Field " + name + " may not contain the character U+0000.");
        return v;
    case FieldType::Number: {
        auto d = v.number();
        if (!d) return invalid("Field " + name + " must be a number.");
        // NaN compares false with every bound and would pass the range checks in normalize, so it
        // has to be stopped here, along with the infinities.
        if (!std::isfinite(*d)) return invalid("Field " + name + " must be a finite number.");
        // Rebuilt from the double, so an integer 5 given for a number field is kept as a number
        // like the field's other values.
        return Value(*d);
    }
    case FieldType::Integer:
        if (!v.isInteger()) return invalid("Field " + name + " must be an integer.");
        return v;
    case FieldType::Bool:
        if (!v.isBool()) return invalid("Field " + name + " must be true or false.");
        return v;
    }
    return invalid("Field " + name + " has an unknown type.");
}

// Unknown names are reported before anything else; after that the fields are checked in the order
// of the class, not of the request. `fields` itself is not changed. An optional field that was not
// given stays absent from the result, with no default put in its place.
Result<Fields> Schema::normalize(const ClassSpec& cls, const Fields& fields) {
    for (const auto& [name, v] : fields)
        if (!cls.field(name))
            return invalid("Class " + inQuotes(cls.name) + " has no field " + inQuotes(name) + ".");
    Fields out;
    for (const auto& f : cls.fields) {
        auto it = fields.find(f.name);
        if (it == fields.end()) {
            if (f.required) return invalid("Field " + inQuotes(f.name) + " is missing.");
            continue;
        }
        auto v = coerce(f, it->second);
        if (!v.ok()) return v.error();
        const Value& value = v.value();
        if (f.type == FieldType::String) {
            // Dereferencing without a test relies on coerce having refused text that is not valid
            // UTF-8.
            size_t len = *utf8Length(*value.string());
            // Counts characters, so with a limit of 32 a name of 32 two-byte letters passes
            // although it takes 64 bytes.
            if (f.maxLength && len > *f.maxLength)
                return invalid("Field " + inQuotes(f.name) + " must be at most " +
                               std::to_string(*f.maxLength) + " characters long (it has " +
                               std::to_string(len) + ").");
            if (f.minLength && len < *f.minLength)
                return invalid("Field " + inQuotes(f.name) + " must be at least " +
                               std::to_string(*f.minLength) + " characters long (it has " +
                               std::to_string(len) + ").");
        } else if (auto d = value.number()) {
            // Both bounds are inclusive: with a maximum of 17, 17 is stored and 18 refused.
            if (f.minimum && *d < *f.minimum)
                return invalid("Field " + inQuotes(f.name) + " must be at least " +
                               numberText(*f.minimum) + " (it is " + value.toText() + ").");
            if (f.maximum && *d > *f.maximum)
                return invalid("Field " + inQuotes(f.name) + " must be at most " +
                               numberText(*f.maximum) + " (it is " + value.toText() + ").");
        }
        out.emplace(f.name, value);
    }
    return out;
}

} // namespace backend
