// The classes of records the service keeps and the fields each may hold, as declared in the
// server's settings. Records are checked against their class before they are stored.
#pragma once

#include "engine/net/Record.h"
#include "engine/net/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

enum class FieldType { String, Number, Integer, Bool };

struct FieldSpec {
    std::string name;
    FieldType type = FieldType::String;
    bool required = true;
    /// Kept in the server's order-statistic index: counts of greater values and rank windows
    /// ordered by this field answer in O(log n). Numbers and integers only.
    bool ranked = false;
    /// Length bounds of strings, in characters (Unicode code points), not bytes.
    std::optional<size_t> minLength, maxLength;
    /// Bounds of numbers and integers, inclusive.
    std::optional<double> minimum, maximum;
};

/// A field a replay of the run must confirm: the record's `field` equals the verifier's
/// `endState` value (see partyline-verify's output).
struct ReplayCheck {
    std::string field;
    std::string endState;
};

struct ClassSpec {
    std::string name;
    std::vector<FieldSpec> fields;
    /// What a replay must confirm; empty: the class takes no replay.
    std::vector<ReplayCheck> replayChecks;
    /// A save without a replay is refused (when the service verifies replays at all).
    bool replayRequired = false;

    const FieldSpec* field(std::string_view name) const;
    std::vector<const FieldSpec*> rankedFields() const;
};

class Schema {
public:
    /// "HiScore": name (string, at most 32 characters), score (finite number >= 0, ranked),
    /// characterid (integer 0..17), knockout and combo (integers >= 0); a replay must confirm
    /// score = mileage, characterid, knockout and combo, and is required.
    static Schema defaults();
    /// Reads {"classes": [{"name": ..., "fields": [{"name", "type", "required", "ranked",
    /// "minLength", "maxLength", "minimum", "maximum"}]}]}; the error names what is wrong.
    static eng::net::Result<Schema> fromJson(const std::string& text);

    const ClassSpec* find(std::string_view className) const;
    const std::vector<ClassSpec>& classes() const { return classes_; }

    /// The record's fields as they are stored (integers given for number fields become
    /// numbers), or an error message that names the first field that does not fit.
    static eng::net::Result<eng::net::Fields> normalize(const ClassSpec& cls,
                                                        const eng::net::Fields& fields);
    /// A query value for `field` in the field's stored type, or an error message.
    static eng::net::Result<eng::net::Value> coerce(const FieldSpec& field,
                                                    const eng::net::Value& value);
    /// Whether `name` may name a class or a field: a letter, then up to 62 letters, digits or
    /// underscores. Only such names ever become part of SQL text.
    static bool validIdentifier(std::string_view name);
    static const char* typeName(FieldType type);

private:
    std::vector<ClassSpec> classes_;
};

/// Code points in `text`, or none when it is not valid UTF-8.
std::optional<size_t> utf8Length(std::string_view text);

} // namespace backend
