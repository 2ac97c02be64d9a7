/*
 * Reads a value through its variant: the typed getters answer none on a mismatch instead of
 * throwing, and the text functions switch on the type. That type is the variant's index, so the
 * enumerators must keep the order of the variant's alternatives.
 */
#include "engine/net/Value.h"

#include "engine/core/CharConv.h"

#include <charconv>

namespace eng::net {

std::optional<double> Value::number() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    // Beyond 2^53 a double cannot hold every integer, so large values may be rounded.
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<int64_t> Value::integer() const {
    if (auto* i = std::get_if<int64_t>(&v_)) return *i;
    return std::nullopt;
}

std::optional<bool> Value::boolean() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::string Value::toText() const {
    switch (type()) {
    case Type::String:
        return std::get<std::string>(v_);
    case Type::Integer:
        return std::to_string(std::get<int64_t>(v_));
    case Type::Bool:
        return std::get<bool>(v_) ? "true" : "false";
    case Type::Number: {
        char buf[64];
        // The text's end is taken from `r.ptr`; no terminating zero is relied on.
        auto r = eng::toChars(buf, buf + sizeof buf, std::get<double>(v_));
        return std::string(buf, r.ptr);
    }
    }
    return {};
}

const char* Value::typeName(Type type) {
    switch (type) {
    case Type::String:
        return "string";
    case Type::Number:
        return "number";
    case Type::Integer:
        return "integer";
    case Type::Bool:
        return "bool";
    }
    return "?";
}

} // namespace eng::net
