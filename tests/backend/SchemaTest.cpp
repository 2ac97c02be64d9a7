/*
 * Checks how records are validated against a class and how classes are read from JSON settings. A
 * Schema comes from defaults() or fromJson(), find() gives the ClassSpec of a class or null, and
 * normalize() turns a record's fields into the form to store or into an error with status 400. The
 * record tests start from one valid record and spoil a single field at a time, so an error can
 * come only from that field. Error texts are mostly compared by a fragment, so the wording around
 * it may change.
 */
#include "backend/Schema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace backend {
namespace {

using eng::net::Fields;
using eng::net::Value;

// Returned by value, so each test changes its own copy. The types matter as much as the values:
// Value(3) is an integer and accepted for characterid, while Value(3.0) is refused.
Fields goodRecord() {
    return {{"name", Value("名無し")},
            {"score", Value(1500.0)},
            {"characterid", Value(3)},
            {"knockout", Value(10)},
            {"combo", Value(4)}};
}

TEST(Schema, DefaultHiScoreAcceptsTheBoardsRecordAndStoresScoresAsNumbers) {
    const Schema s = Schema::defaults();
    const ClassSpec* hi = s.find("HiScore");
    ASSERT_NE(hi, nullptr);
    Fields f = goodRecord();
    f["score"] = Value(1500); // the board may send an integral score as an integer
    auto out = Schema::normalize(*hi, f);
    ASSERT_TRUE(out.ok()) << out.error().message;
    EXPECT_TRUE(out.value().at("score").isNumber());
    // The text has no decimal part, whether the score came in as 1500 or 1500.0.
    EXPECT_EQ(out.value().at("score").toText(), "1500");
}

struct BadCase {
    const char* what;
    const char* field;
    Value value;
    const char* message; // a fragment the error must contain
};

TEST(Schema, RecordsThatDoNotMatchAreRejectedWithAMessageNamingTheField) {
    const Schema schema = Schema::defaults();
    const ClassSpec& hi = *schema.find("HiScore");
    const std::string name32 = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ";
    // The cases on both sides of the limit rest on this count: the name itself must fit, and with
    // one more character it must not.
    ASSERT_EQ(*utf8Length(name32), 32u);
    {
        Fields f = goodRecord();
        f["name"] = Value(name32); // 32 characters, 96 bytes: fits
        EXPECT_TRUE(Schema::normalize(hi, f).ok());
    }
    // The NUL case passes the length 3 explicitly; built from the literal alone, the string would
    // end at the NUL and be the valid name "a". Characters 18 and -1 lie one step outside the
    // range 0 to 17.
    const BadCase cases[] = {
        {"33 characters", "name", Value(name32 + "む"), "at most 32 characters"},
        {"not UTF-8", "name", Value(std::string("\xff\xfe")), "not valid UTF-8"},
        {"NUL inside", "name", Value(std::string("a\0b", 3)), "U+0000"},
        {"name as number", "name", Value(3), "must be a string"},
        {"negative score", "score", Value(-0.5), "at least 0"},
        {"infinite score", "score", Value(std::numeric_limits<double>::infinity()), "finite"},
        {"NaN score", "score", Value(std::nan("")), "finite"},
        {"score as text", "score", Value("1500"), "must be a number"},
        {"character 18", "characterid", Value(18), "at most 17"},
        {"character -1", "characterid", Value(-1), "at least 0"},
        {"character as float", "characterid", Value(3.0), "must be an integer"},
        {"negative combo", "combo", Value(-1), "at least 0"},
        {"bool knockout", "knockout", Value(true), "must be an integer"},
        {"unknown field", "colour", Value("red"), "has no field \"colour\""},
    };
    for (const auto& c : cases) {
        Fields f = goodRecord();
        // Replaces a field of the valid record, or adds one if the name is new, which is how
        // "colour" gets in as an unknown field.
        f[c.field] = c.value;
        auto out = Schema::normalize(hi, f);
        ASSERT_FALSE(out.ok()) << c.what;
        EXPECT_EQ(out.error().status, 400) << c.what;
        EXPECT_NE(out.error().message.find(c.message), std::string::npos)
            << c.what << ": " << out.error().message;
    }
    // Kept out of the table because its loop can only set fields, not remove them.
    Fields missing = goodRecord();
    missing.erase("combo");
    auto out = Schema::normalize(hi, missing);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().message, "Field \"combo\" is missing.");
}

TEST(Schema, SettingsDeclareClassesAndBadSettingsSayWhatIsWrong) {
    auto ok = Schema::fromJson(R"({"classes":[{"name":"Lap","fields":[
        {"name":"driver","type":"string","maxLength":8},
        {"name":"ms","type":"integer","minimum":0,"ranked":true},
        {"name":"note","type":"string","required":false}]}]})");
    ASSERT_TRUE(ok.ok()) << ok.error().message;
    const ClassSpec* lap = ok.value().find("Lap");
    ASSERT_NE(lap, nullptr);
    EXPECT_TRUE(lap->field("ms")->ranked);
    EXPECT_FALSE(lap->field("note")->required);
    // Classes from settings replace the built-in ones; they are not added to them.
    EXPECT_EQ(ok.value().find("HiScore"), nullptr);

    // Apart from the broken JSON and the empty list, each text declares a class with one fault: a
    // space in its name, a reserved field name, an unknown type, a ranked string, a misspelt
    // setting or a repeated field.
    const std::pair<const char*, const char*> bad[] = {
        {"{", "not valid JSON"},
        {R"({"classes":[]})", "no class"},
        {R"({"classes":[{"name":"bad name","fields":[{"name":"a","type":"string"}]}]})",
         "letter followed by"},
        {R"({"classes":[{"name":"A","fields":[{"name":"objectId","type":"string"}]}]})",
         "not allowed"},
        {R"({"classes":[{"name":"A","fields":[{"name":"a","type":"date"}]}]})", "unknown type"},
        {R"({"classes":[{"name":"A","fields":[{"name":"a","type":"string","ranked":true}]}]})",
         "number or an integer"},
        {R"({"classes":[{"name":"A","fields":[{"name":"a","type":"string","max":3}]}]})",
         "unknown setting"},
        {R"({"classes":[{"name":"A","fields":[{"name":"a","type":"string"},
             {"name":"a","type":"string"}]}]})",
         "declared twice"},
    };
    for (auto [text, fragment] : bad) {
        auto r = Schema::fromJson(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().message.find(fragment), std::string::npos)
            << text << " -> " << r.error().message;
    }
}

TEST(Schema, Utf8LengthCountsCodePointsAndRejectsMalformedText) {
    EXPECT_EQ(utf8Length("名無し"), 3u);
    // One letter and one sequence of four bytes make 2. Counting bytes would give 5, and counting
    // UTF-16 units 3.
    EXPECT_EQ(utf8Length("a\xF0\x9F\x8E\xAE"), 2u); // an emoji outside the BMP
    // False means that there is no length at all, which is different from a length of 0.
    EXPECT_FALSE(utf8Length("\xC0\xAF"));           // overlong '/'
    EXPECT_FALSE(utf8Length("\xED\xA0\x80"));       // a lone surrogate
    EXPECT_FALSE(utf8Length("\xE3\x81"));           // cut short
}

} // namespace
} // namespace backend
