// Outcome of a backend call: a value or an error with the service's message.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace eng::net {

struct Error {
    /// HTTP-style status from the service; 0 when no answer came (network, timeout, cancel).
    int status = 0;
    /// Stable machine-readable code ("invalid_record", "timeout", ...).
    std::string code;
    /// Text for people; the service's own message when it sent one.
    std::string message;
};

template <class T> class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    /// The value; only when ok().
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    /// The error; only when !ok().
    const Error& error() const {
        assert(!ok());
        return std::get<1>(v_);
    }

private:
    std::variant<T, Error> v_;
};

} // namespace eng::net
