/*
 * Looks up fields by name; a missing one gives null or an empty text.
 */
#include "engine/net/Record.h"

namespace eng::net {

const Value* Record::get(const std::string& field) const {
    auto it = fields.find(field);
    return it == fields.end() ? nullptr : &it->second;
}

std::string Record::text(const std::string& field) const {
    // The id is held outside the field map.
    if (field == kObjectIdField) return objectId.value_or(std::string());
    const Value* v = get(field);
    return v ? v->toText() : std::string();
}

} // namespace eng::net
