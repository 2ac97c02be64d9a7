// A backend record: an object of a named class with named field values, identified by the
// object id the service assigns when it is first saved.
#pragma once

#include "engine/net/Value.h"

#include <map>
#include <optional>
#include <string>

namespace eng::net {

using Fields = std::map<std::string, Value>;

class Record {
public:
    /// Name under which `text` and queries address the object id.
    static constexpr const char* kObjectIdField = "objectId";

    Record() = default;
    explicit Record(std::string className) : className(std::move(className)) {}

    std::string className;
    /// Set by the service on the first save; none for a record not yet saved.
    std::optional<std::string> objectId;
    /// The secret that allows overwriting this record. The service hands it out only in the
    /// answer to the save that created the record; later reads never carry it.
    std::optional<std::string> writeKey;
    Fields fields;
    /// The capsule of the run the fields come from (engine/platform/RunCapsule.h, as bytes),
    /// sent beside the fields for the service to replay; never stored or read back.
    std::optional<std::string> replay;

    void set(const std::string& field, Value value) { fields[field] = std::move(value); }
    /// The field's value, or null when the record has no such field.
    const Value* get(const std::string& field) const;
    bool has(const std::string& field) const { return get(field) != nullptr; }
    /// The field in its default text form (`Value::toText`); "objectId" gives the object id.
    /// A missing field gives an empty text.
    std::string text(const std::string& field) const;
};

} // namespace eng::net
