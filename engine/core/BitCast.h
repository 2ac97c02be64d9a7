// std::bit_cast where the standard library lacks it (the web build's libc++).
#pragma once

#include <cstring>
#include <type_traits>

namespace eng {

template <typename To, typename From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace eng
