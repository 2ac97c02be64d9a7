// One field value of a backend record: a string, a 64-bit float, a 64-bit integer or a bool.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace eng::net {

class Value {
public:
    enum class Type { String, Number, Integer, Bool };

    /// An empty string.
    Value() : v_(std::string()) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I i) : v_(static_cast<int64_t>(i)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Number; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isBool() const { return type() == Type::Bool; }

    /// The string, or null when the value is not a string.
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    /// A Number as is, an Integer converted; none for strings and bools.
    std::optional<double> number() const;
    /// An Integer; none for every other type (a Number is not narrowed).
    std::optional<int64_t> integer() const;
    std::optional<bool> boolean() const;

    /// The value's default text form: strings as they are, integers in decimal, numbers in the
    /// shortest decimal form that reads back to the same double ("1500", "12.5", "1e+21"), bools
    /// as "true" / "false".
    std::string toText() const;

    static const char* typeName(Type type);

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    std::variant<std::string, double, int64_t, bool> v_;
};

} // namespace eng::net
