// The board's JSON writer against the nlohmann form the rest of the wire uses: the same text for
// every kind of value, and what it writes for bytes that are not UTF-8.
#include "backend/http/JsonWriter.h"
#include "engine/net/WireJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace backend {
namespace {

using eng::net::Record;
using eng::net::Value;
using nlohmann::json;

std::string written(const Record& r) {
    std::string out;
    fastjson::appendRecord(out, r);
    return out;
}

// The reference text is compact, leaves non-ASCII characters unescaped and replaces invalid UTF-8,
// where the library's default would throw.
std::string nlohmannText(const Record& r) {
    return eng::net::wire::recordToJson(r).dump(-1, ' ', false, json::error_handler_t::replace);
}

TEST(JsonWriter, WritesRecordsAsTheWireFormDoesForEveryKindOfValue) {
    // Covers the ends of the int64 and double ranges, the smallest positive double, negative zero
    // and whole doubles such as 1500.0, which must not turn into integers. The value with a NUL
    // passes its length, since a plain C string would end after "a".
    const std::vector<std::pair<const char*, Value>> values = {
        {"plain", Value("player 7")},
        {"quotes", Value("say \"hi\" \\ back/slash")},
        {"controls", Value(std::string("a\b\f\n\r\t\x01\x1f\x7f"
                                       "z"))},
        {"nul", Value(std::string("a\0b", 3))},
        {"utf8", Value("名無し ✓ 😀")},
        {"empty", Value("")},
        {"int", Value(int64_t(17))},
        {"intmin", Value(std::numeric_limits<int64_t>::min())},
        {"intmax", Value(std::numeric_limits<int64_t>::max())},
        {"whole", Value(1500.0)},
        {"zero", Value(0.0)},
        {"negzero", Value(-0.0)},
        {"fraction", Value(0.1)},
        {"big", Value(1e21)},
        {"small", Value(1e-7)},
        {"tiny", Value(5e-324)},
        {"max", Value(std::numeric_limits<double>::max())},
        {"negative", Value(-12.5)},
        {"true", Value(true)},
        {"false", Value(false)},
    };
    // One record for each value, so a failure names the kind; the same values then go together
    // into one record to check the separators.
    for (const auto& [name, v] : values) {
        Record r("HiScore");
        r.objectId = "abc123";
        r.fields.emplace(name, v);
        EXPECT_EQ(written(r), nlohmannText(r)) << name;
        // Numbers stay numbers and integers integers when read back.
        const json back = json::parse(written(r));
        EXPECT_EQ(eng::net::wire::valueFromJson(back["fields"][name]), v) << name;
    }

    Record whole("HiScore");
    whole.objectId = "id1";
    // The quotes check that the write key is escaped too, not just the fields.
    whole.writeKey = "key \"1\"";
    for (const auto& [name, v] : values)
        whole.fields.emplace(name, v);
    EXPECT_EQ(written(whole), nlohmannText(whole));
    Record bare("HiScore");
    EXPECT_EQ(written(bare), nlohmannText(bare));
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    // In order: a byte UTF-8 never uses, a two-byte sequence cut short, an overlong slash, a
    // surrogate (U+D800), a code point past U+10FFFF, and a three-byte sequence missing its last
    // byte.
    const char* cases[] = {"\xff",    "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                           "\xe3\x81"};
    for (const char* bytes : cases) {
        std::string out;
        fastjson::appendString(out, bytes);
        json back = json::parse(out); // throws on invalid UTF-8
        // These three bytes are U+FFFD, the replacement character, in UTF-8.
        EXPECT_NE(back.get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << out;
    }
    std::string out;
    // JSON has no form for NaN, so it is written as null.
    fastjson::appendValue(out, Value(std::nan("")));
    EXPECT_EQ(out, "null");
}

} // namespace
} // namespace backend
