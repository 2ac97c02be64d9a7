// Builds byte streams by hand for format tests: little-endian integers and floats, raw bytes and
// the 7-bit length-prefixed strings of the binary serialisation format.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace testsupport {

class ByteBuilder {
public:
    ByteBuilder& u8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteBuilder& raw(std::initializer_list<uint8_t> v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
        return *this;
    }
    ByteBuilder& i32(int32_t v) { return le(uint32_t(v), 4); }
    ByteBuilder& i64(int64_t v) { return le(uint64_t(v), 8); }
    ByteBuilder& f32(float v) { return le(std::bit_cast<uint32_t>(v), 4); }
    ByteBuilder& le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    /// A length-prefixed string: the byte count in 7-bit groups, low group first, then the bytes.
    ByteBuilder& str(std::string_view s) {
        size_t n = s.size();
        do {
            uint8_t group = n & 0x7F;
            n >>= 7;
            bytes_.push_back(n ? uint8_t(group | 0x80) : group);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& append(const std::vector<uint8_t>& v) {
        bytes_.insert(bytes_.end(), v.begin(), v.end());
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    operator const std::vector<uint8_t>&() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace testsupport
