/*
 * Builds the quoted SQL names for a class's table, columns and rank indexes, and carries the
 * ranked numbers of a record into JSON text and back.
 */
#include "backend/storage/StoreSupport.h"

#include <nlohmann/json.hpp>

namespace backend::storage {

std::string column(const FieldSpec& field) {
    return "\"f_" + field.name + "\"";
}

std::string table(const ClassSpec& cls) {
    return "\"rec_" + cls.name + "\"";
}

std::string rankIndexName(const ClassSpec& cls, const FieldSpec& field) {
    return "\"rec_" + cls.name + "_rank_" + field.name + "\"";
}

std::map<std::string, double> rankedValues(const ClassSpec& cls, const eng::net::Fields& fields) {
    std::map<std::string, double> out;
    for (const FieldSpec* f : cls.rankedFields()) {
        auto it = fields.find(f->name);
        // A ranked field that is absent, or whose value gives no number, gets no entry at all, so
        // it can't be mistaken for a zero.
        if (it == fields.end()) continue;
        if (auto d = it->second.number()) out[f->name] = *d;
    }
    return out;
}

std::string encodeValues(const std::map<std::string, double>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values)
        j[k] = v;
    return j.dump();
}

std::map<std::string, double> decodeValues(const std::string& text) {
    std::map<std::string, double> out;
    // With exceptions turned off, malformed text yields a discarded value; that is not an object,
    // so the next check returns an empty map.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto& [k, v] : j.items())
        if (v.is_number()) out[k] = v.get<double>();
    return out;
}

std::string selectList(const ClassSpec& cls) {
    std::string s = "object_id, seq";
    for (const auto& f : cls.fields)
        s += ", " + column(f);
    return s;
}

} // namespace backend::storage
