// The errors the service answers with: an HTTP status, a stable code and a message for people.
#pragma once

#include "engine/net/Result.h"

#include <string>

namespace backend::errors {

inline eng::net::Error make(int status, const char* code, std::string message) {
    return eng::net::Error{status, code, std::move(message)};
}

inline eng::net::Error badRequest(std::string m) {
    return make(400, "bad_request", std::move(m));
}
inline eng::net::Error invalidQuery(std::string m) {
    return make(400, "invalid_query", std::move(m));
}
inline eng::net::Error unknownClass(const std::string& cls) {
    return make(404, "unknown_class", "There is no class \"" + cls + "\".");
}
inline eng::net::Error internal() {
    return make(500, "internal", "The service could not complete the request; try again later.");
}
inline eng::net::Error sessionInvalid() {
    return make(401, "session_invalid", "The session has ended; please log in again.");
}

} // namespace backend::errors
