/*
 * Checks the reader and writer of the .NET binary serialization format against each other and
 * against streams assembled byte by byte. One richly filled document goes through the writer, the
 * reader and the writer again, while the hand-built streams cover layouts the writer need not
 * choose and the many ways a stream can be malformed. The small builders in front supply pieces of
 * such streams, and the tests vary or spoil them one detail at a time. Failures are judged by a
 * fragment of the error text and by the output being left empty.
 */
#include "engine/core/NrbfDocument.h"
#include "engine/core/NrbfReader.h"
#include "engine/core/NrbfWriter.h"
#include "support/ByteBuilder.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace eng;
using testsupport::ByteBuilder;

namespace {

// The defaults are filled in whatever the kind, so a String or Object member made here still
// carries Int32 and library 0. Pass the primitive type only where the kind needs one, and the
// library only for classes that live in one.
NrbfTypeInfo typeOf(NrbfBinaryType t, NrbfPrimitiveType p = NrbfPrimitiveType::Int32,
                    std::string className = {}, int32_t library = 0) {
    NrbfTypeInfo info;
    info.type = t;
    info.primitive = p;
    info.className = std::move(className);
    info.libraryId = library;
    return info;
}

// The value is given as raw 64-bit contents, so callers sign-extend negative numbers themselves:
// SByte -3 goes in as 0xFFFFFFFFFFFFFFFD. A Decimal is the exception, with its digits in the text
// and zero bits.
NrbfPrimitive prim(NrbfPrimitiveType t, uint64_t bits, std::string text = {}) {
    return {t, bits, std::move(text)};
}

// A document that touches every kind of record the writer can produce.
NrbfDocument richDocument() {
    using B = NrbfBinaryType;
    using P = NrbfPrimitiveType;
    NrbfDocument d;
    // Must equal the id of the root class added below; one of the refusal cases breaks exactly
    // this link.
    d.rootId = 1;
    d.libraries[2] = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    d.libraries[5] = "Other";

    // Each member is added as a name, a declared type and a value together, which keeps the three
    // lists in step. The writer refuses a class whose values are fewer than its members.
    NrbfClass root;
    root.id = 1;
    root.name = "Ns.Root";
    root.libraryId = 2;
    root.addPrimitive("i", NrbfPrimitive::int32(-7));
    // Needs more than 32 bits, so a value cut to four bytes anywhere on the way would not compare
    // equal afterwards.
    root.addPrimitive("l", NrbfPrimitive::int64(int64_t(1) << 40));
    root.addPrimitive("d", NrbfPrimitive::doubleValue(2.5));
    root.addPrimitive("f", NrbfPrimitive::single(-0.25f));
    root.addPrimitive("b", NrbfPrimitive::boolean(true));
    // Characters travel as UTF-8, so this one takes three bytes (E3 81 82) and the next, 0xE9,
    // takes two (C3 A9). Together they test that the reader finds the length of a character from
    // its first byte.
    root.addPrimitive("c", prim(P::Char, 0x3042));
    root.addPrimitive("c2", prim(P::Char, 0xE9));
    root.addPrimitive("m", prim(P::Decimal, 0, "12.5"));
    root.addPrimitive("sb", prim(P::SByte, uint64_t(int64_t(-3))));
    root.addPrimitive("u16", prim(P::UInt16, 65535));
    root.addPrimitive("t", prim(P::TimeSpan, 123456789));
    // This member and the next point at the same string object, which the round-trip test uses to
    // check that the text is written only once.
    root.addMember("s", typeOf(B::String), NrbfRef{10});
    root.addMember("s2", typeOf(B::String), NrbfRef{10});
    // The member is declared Object, so the Int16 type has to travel with the value instead of
    // coming from the class's member list.
    root.addMember("boxed", typeOf(B::Object), prim(P::Int16, uint64_t(int64_t(-2))));
    // An empty alternative stands for null, here and among array elements.
    root.addMember("none", typeOf(B::Object), std::monostate{});
    root.addMember("child", typeOf(B::Class, P::Int32, "Ns.Child", 5), NrbfRef{20});
    root.addMember("child2", typeOf(B::Class, P::Int32, "Ns.Child", 5), NrbfRef{21});
    root.addMember("sys", typeOf(B::SystemClass, P::Int32, "System.Thing"), NrbfRef{30});
    root.addMember("bytes", typeOf(B::PrimitiveArray, P::Byte), NrbfRef{40});
    root.addMember("objs", typeOf(B::ObjectArray), NrbfRef{41});
    root.addMember("strs", typeOf(B::StringArray), NrbfRef{42});
    root.addMember("grid", typeOf(B::Object), NrbfRef{44});
    root.addMember("offset", typeOf(B::Object), NrbfRef{45});
    root.addMember("loose", typeOf(B::Object), NrbfRef{50});
    d.add(root);

    d.add(NrbfString{10, "名無し"});
    d.add(NrbfString{43, "x"});

    // Instances 20 and 21 are built from one variable so that name, library and members agree.
    // That agreement is what allows the second to be written as a mere pointer to the first one's
    // metadata.
    NrbfClass child;
    child.id = 20;
    child.name = "Ns.Child";
    child.libraryId = 5;
    child.addPrimitive("v", NrbfPrimitive::int32(1));
    child.addMember("back", typeOf(B::Object), NrbfRef{1}); // a cycle back to the root
    d.add(child);
    child.id = 21;
    // Replaces both values in member order: v becomes 9 and back becomes null. The member list
    // itself must stay untouched for the metadata to be shared.
    child.values = {NrbfPrimitive::int32(9), std::monostate{}};
    d.add(child);

    // Has no library id, unlike the other classes here, because a system class is written without
    // naming a library.
    NrbfClass sys;
    sys.id = 30;
    sys.name = "System.Thing";
    sys.addPrimitive("n", NrbfPrimitive::int32(4));
    d.add(sys);

    d.add(NrbfArray::primitives(40, P::Byte,
                                {prim(P::Byte, 1), prim(P::Byte, 2), prim(P::Byte, 255)}));

    NrbfArray objs;
    objs.id = 41;
    objs.element = typeOf(B::Object);
    // Nulls in runs of 1, 3 and 300 between the values.
    objs.elements.assign(307, std::monostate{});
    // With values at 0, 2 and 6, the nulls left over are index 1, indexes 3 to 5, and indexes 7 to
    // 306, which gives the run lengths 1, 3 and 300.
    objs.elements[0] = NrbfRef{10};
    objs.elements[2] = NrbfPrimitive::int32(5);
    objs.elements[6] = NrbfRef{20};
    // Taken from the element count because the writer rejects an array whose lengths do not
    // multiply out to the number of elements.
    objs.lengths = {int32_t(objs.elements.size())};
    d.add(objs);

    NrbfArray strs;
    strs.id = 42;
    strs.element = typeOf(B::String);
    strs.elements = {NrbfRef{43}, std::monostate{}, NrbfRef{10}};
    strs.lengths = {3};
    d.add(strs);

    NrbfArray grid;
    grid.id = 44;
    grid.shape = NrbfArrayShape::Rectangular;
    // Elements are held in one flat list even for several dimensions, so 2 by 3 needs the six
    // values pushed below.
    grid.lengths = {2, 3};
    grid.element = typeOf(B::Primitive, P::Int32);
    for (int i = 0; i < 6; ++i)
        grid.elements.push_back(NrbfPrimitive::int32(i));
    d.add(grid);

    NrbfArray offset;
    offset.id = 45;
    offset.shape = NrbfArrayShape::SingleOffset;
    offset.lengths = {2};
    // A lower bound of 5 with a length of 2 means the valid indexes are 5 and 6. The bound must
    // survive the round trip as well as the elements.
    offset.lowerBounds = {5};
    offset.element = typeOf(B::Primitive, P::Double);
    offset.elements = {NrbfPrimitive::doubleValue(1.0), NrbfPrimitive::doubleValue(-1.0)};
    d.add(offset);

    NrbfClass loose;
    loose.id = 50;
    loose.name = "Ns.Loose";
    loose.libraryId = 2;
    // Marks a class whose stream record names its members but not their types. Each value must
    // then describe itself, so 77 goes out as a boxed Int32 and the string as a reference, and the
    // type infos stay at their defaults.
    loose.typed = false;
    loose.addMember("a", NrbfTypeInfo{}, NrbfPrimitive::int32(77));
    loose.addMember("b", NrbfTypeInfo{}, NrbfRef{43});
    d.add(loose);
    return d;
}

// Looks for the bytes at any offset and knows nothing of record boundaries, so a needle should be
// long or distinctive enough not to turn up by chance.
bool contains(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// Restarts one byte after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa". The iterator is advanced only after a hit, when it still points inside the data, so it
// cannot run past the end.
size_t occurrences(const std::vector<uint8_t>& hay, std::string_view text) {
    std::vector<uint8_t> needle(text.begin(), text.end());
    size_t n = 0;
    for (auto it = hay.begin();; ++it) {
        it = std::search(it, hay.end(), needle.begin(), needle.end());
        if (it == hay.end()) return n;
        ++n;
    }
}

// Record type 0, the root's id, a header id of -1, then version 1 and 0. The id is not checked
// here, which lets tests name a root that does not exist or is invalid.
std::vector<uint8_t> header(int32_t root) {
    return ByteBuilder().u8(0).i32(root).i32(-1).i32(1).i32(0);
}

// class "P" { int x; int[] arr; } in library `lib`, with the array value left to the caller.
ByteBuilder pointClassStart(int32_t id, int32_t lib) {
    // Writes the member count, then the names, then one kind byte per member, then the extra type
    // byte each of these kinds needs, and the library last. The value of x follows at once, so the
    // caller's next bytes are read as the value of arr; appending nothing leaves the class
    // incomplete.
    ByteBuilder b;
    b.u8(5).i32(id).str("P").i32(2).str("x").str("arr").raw({0, 7}).raw({8, 8}).i32(lib);
    b.i32(7); // x
    return b;
}

// The stated count comes from the values themselves, so it is right by construction. Tests that
// need a wrong count spell the record out by hand.
std::vector<uint8_t> primitiveArray(int32_t id, std::vector<int32_t> values) {
    ByteBuilder b;
    b.u8(15).i32(id).i32(int32_t(values.size())).u8(8);
    for (int32_t v : values)
        b.i32(v);
    return b;
}

} // namespace

// Equality of the documents shows that nothing was lost, but a wasteful encoding would pass that
// check too. The searches in the raw bytes therefore pin down the compact forms as well.
TEST(Nrbf, WriterAndReaderRoundTripEveryRecordKind) {
    NrbfDocument doc = richDocument();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NrbfWriter::write(doc, bytes, &error)) << error;

    NrbfDocument back;
    size_t consumed = 0;
    ASSERT_TRUE(NrbfReader::read(bytes, back, &error, {}, &consumed)) << error;
    // The reader must stop exactly at the end; a smaller number would mean that records the writer
    // produced were left unread.
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_TRUE(back == doc);

    // The second Ns.Child shares the first one's metadata; the string is written once, then
    // referenced.
    EXPECT_TRUE(contains(bytes, ByteBuilder().u8(1).i32(21).i32(20).bytes()));
    EXPECT_EQ(occurrences(bytes, "名無し"), 1u);
    // Null runs: 1 -> ObjectNull, 3 -> ObjectNullMultiple256, 300 -> ObjectNullMultiple.
    EXPECT_TRUE(contains(bytes, ByteBuilder().u8(13).u8(3).bytes()));
    // 300 does not fit the one-byte count of the short form, whose largest run is 255, so the form
    // with a four-byte count is required.
    EXPECT_TRUE(contains(bytes, ByteBuilder().u8(14).i32(300).bytes()));

    // Writing what was read must give identical bytes. This also catches an output order that
    // depends on how the document was built rather than on its contents.
    std::vector<uint8_t> again;
    ASSERT_TRUE(NrbfWriter::write(back, again, &error));
    EXPECT_EQ(again, bytes);
}

TEST(Nrbf, ReadsTheLayoutsOtherConformingWritersUse) {
    // All the streams describe the same object, a P with x = 7 and arr = {4, 5}, so one set of
    // checks serves them all. Only the ids, the library name and the place and form of the array
    // differ.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The runtime's own layout: the array behind a reference, after the class.
    cases.push_back({"reference then array", ByteBuilder()
                                                 .append(header(1))
                                                 .u8(12)
                                                 .i32(2)
                                                 .str("A, Version=1.0.0.0")
                                                 .append(pointClassStart(1, 2).u8(9).i32(3))
                                                 .append(primitiveArray(3, {4, 5}))
                                                 .u8(11)});
    // The array written inline as the member's value.
    cases.push_back(
        {"inline array", ByteBuilder()
                             .append(header(1))
                             .u8(12)
                             .i32(2)
                             .str("B")
                             .append(pointClassStart(1, 2).append(primitiveArray(3, {4, 5})))
                             .u8(11)});
    // The array first, referenced backwards by a root that comes later; other ids throughout.
    cases.push_back({"array before its reference", ByteBuilder()
                                                       .append(header(7))
                                                       .append(primitiveArray(-4, {4, 5}))
                                                       .u8(12)
                                                       .i32(9)
                                                       .str("C")
                                                       .append(pointClassStart(7, 9).u8(9).i32(-4))
                                                       .u8(11)});
    // The array as a general BinaryArray of one dimension.
    cases.push_back({"binary array", ByteBuilder()
                                         .append(header(1))
                                         .u8(12)
                                         .i32(3)
                                         .str("D")
                                         .append(pointClassStart(1, 3).u8(9).i32(2))
                                         .u8(7)
                                         .i32(2)
                                         .u8(0)
                                         .i32(1)
                                         .i32(2)
                                         .u8(0)
                                         .u8(8)
                                         .i32(4)
                                         .i32(5)
                                         .u8(11)});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfDocument doc;
        std::string error;
        ASSERT_TRUE(NrbfReader::read(c.bytes, doc, &error)) << error;
        const NrbfClass* root = doc.rootClass();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, "P");
        ASSERT_NE(root->member("x"), nullptr);
        EXPECT_EQ(std::get<NrbfPrimitive>(*root->member("x")).asInt32(), 7);
        // Goes through the document instead of looking at the member's value directly, so the test
        // does not care whether the array came inline, behind a reference, or before the class.
        const NrbfArray* arr = doc.arrayOf(*root->member("arr"));
        ASSERT_NE(arr, nullptr);
        ASSERT_EQ(arr->elements.size(), 2u);
        EXPECT_EQ(std::get<NrbfPrimitive>(arr->elements[0]).asInt32(), 4);
        EXPECT_EQ(std::get<NrbfPrimitive>(arr->elements[1]).asInt32(), 5);
    }
}

// Covers a value that is preceded by a library record: the reader must take in the library and go
// on to the next record for the member's value, not treat the library as that value.
TEST(Nrbf, ReadsClassesWithoutTypesAndSharedMetadata) {
    // class Q { object a; } twice: the second through ClassWithId; a library defined just before
    // the nested class that needs it; boxed primitives as the untyped members' values.
    std::vector<uint8_t> bytes = ByteBuilder()
                                     .append(header(1))
                                     .u8(12)
                                     .i32(2)
                                     .str("L")
                                     .u8(3)
                                     .i32(1)
                                     .str("Q")
                                     .i32(1)
                                     .str("a")
                                     .i32(2)
                                     .u8(12)
                                     .i32(4)
                                     .str("M")
                                     .u8(3)
                                     .i32(5)
                                     .str("R")
                                     .i32(1)
                                     .str("z")
                                     .i32(4)
                                     .u8(8)
                                     .u8(8)
                                     .i32(42)
                                     .u8(1)
                                     .i32(6)
                                     .i32(1)
                                     .u8(10) // ClassWithId, a = null
                                     .u8(11);
    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(NrbfReader::read(bytes, doc, &error)) << error;
    const NrbfClass* root = doc.rootClass();
    ASSERT_NE(root, nullptr);
    // The nested class was written inline, yet it has to be reachable through the member just as a
    // referenced one would be.
    const NrbfClass* r = doc.classOf(*root->member("a"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->libraryId, 4);
    EXPECT_EQ(std::get<NrbfPrimitive>(*r->member("z")).asInt32(), 42);
    // Nothing refers to object 6, so it can only be looked up by its id. Its record holds just its
    // own id, the id 1 whose metadata it borrows, and a null.
    const NrbfObject* six = doc.find(6);
    ASSERT_NE(six, nullptr);
    const auto& q = std::get<NrbfClass>(*six);
    EXPECT_EQ(q.name, "Q");
    // Name and missing types both come from object 1, which shows that the borrowed metadata
    // includes the untyped state.
    EXPECT_FALSE(q.typed);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(q.values[0]));
}

TEST(Nrbf, RefusesMalformedStreamsWithAClearReason) {
    // Defines library 2, the one the classes below name, so that a case fails for its own reason
    // and not for a missing library.
    auto lib = [] { return ByteBuilder().u8(12).i32(2).str("L").bytes(); };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Only a fragment of the expected message, so the wording around it may change. It has to
        // be specific enough to show that the intended check fired and not some other one.
        const char* reason;
    };
    // Most cases hold a single mistake, since the first one met decides the message. String
    // lengths use seven bits per byte, low part first: FF FF 03 is 127 + 127 * 128 + 3 * 16384 =
    // 65535, far beyond the two letters that follow, while five bytes ending in 7F need 35 bits. A
    // null run is different from other oversized counts: a few bytes can claim two billion
    // elements, so comparing with the bytes left cannot stop it and a separate element limit must.
    const std::vector<Case> cases = {
        {"empty", {}, "ends early"},
        {"no header", ByteBuilder().u8(12).i32(2).str("L"), "does not begin with its header"},
        {"version 2.0", ByteBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11), "is not 1.0"},
        {"no message end", ByteBuilder().append(header(1)).append(primitiveArray(1, {1})),
         "before its MessageEnd"},
        {"dangling reference",
         ByteBuilder()
             .append(header(1))
             .append(lib())
             .append(pointClassStart(1, 2).u8(9).i32(3))
             .u8(11),
         "never defines"},
        {"root never defined",
         ByteBuilder().append(header(5)).append(primitiveArray(1, {1})).u8(11), "root object 5"},
        {"duplicate ids",
         ByteBuilder()
             .append(header(1))
             .append(primitiveArray(1, {1}))
             .append(primitiveArray(1, {2}))
             .u8(11),
         "two objects have the id 1"},
        {"object id 0", ByteBuilder().append(header(0)).append(primitiveArray(0, {1})).u8(11),
         "id 0"},
        {"duplicate library", ByteBuilder().append(header(1)).append(lib()).append(lib()).u8(11),
         "two libraries"},
        {"array longer than the bytes",
         ByteBuilder().append(header(1)).u8(15).i32(1).i32(1000000000).u8(8).i32(1).u8(11),
         "more elements than bytes left"},
        {"negative array length",
         ByteBuilder().append(header(1)).u8(15).i32(1).i32(-1).u8(8).u8(11), "negative length"},
        {"string longer than the bytes",
         ByteBuilder()
             .append(header(1))
             .u8(6)
             .i32(1)
             .raw({0xFF, 0xFF, 0x03})
             .raw({'a', 'b'})
             .u8(11),
         "longer than the bytes left"},
        {"string length over 31 bits",
         ByteBuilder().append(header(1)).u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).u8(11),
         "31 bits"},
        {"member count beyond the bytes",
         ByteBuilder().append(header(1)).append(lib()).u8(5).i32(1).str("P").i32(0x7FFFFFFF).u8(11),
         "more members than bytes left"},
        {"negative member count",
         ByteBuilder().append(header(1)).append(lib()).u8(5).i32(1).str("P").i32(-2).u8(11),
         "negative member count"},
        {"unknown record", ByteBuilder().append(header(1)).u8(99), "record type 99"},
        {"method call", ByteBuilder().append(header(1)).u8(21), "remoting"},
        {"value record at top level", ByteBuilder().append(header(1)).u8(9).i32(1).u8(11),
         "cannot stand alone"},
        {"null run among members",
         ByteBuilder()
             .append(header(1))
             .append(lib())
             .u8(3)
             .i32(1)
             .str("Q")
             .i32(1)
             .str("a")
             .i32(2)
             .u8(13)
             .u8(2)
             .u8(11),
         "outside an array"},
        {"null run past the array",
         ByteBuilder().append(header(1)).u8(16).i32(1).i32(2).u8(13).u8(3).u8(11), "past the end"},
        {"empty null run", ByteBuilder().append(header(1)).u8(16).i32(1).i32(2).u8(13).u8(0).u8(11),
         "empty"},
        {"metadata of an unknown object",
         ByteBuilder().append(header(1)).u8(1).i32(1).i32(9).u8(11), "no class metadata"},
        {"class of an undefined library",
         ByteBuilder().append(header(1)).u8(5).i32(1).str("P").i32(0).i32(8).u8(11),
         "not defined before it"},
        {"unknown primitive type",
         ByteBuilder().append(header(1)).u8(15).i32(1).i32(1).u8(4).u8(11),
         "unknown primitive type 4"},
        {"string as a primitive array type",
         ByteBuilder().append(header(1)).u8(15).i32(1).i32(1).u8(18).u8(11), "primitive type 18"},
        {"unknown binary type",
         ByteBuilder()
             .append(header(1))
             .append(lib())
             .u8(5)
             .i32(1)
             .str("P")
             .i32(1)
             .str("a")
             .u8(9)
             .u8(11),
         "unknown binary type 9"},
        {"broken UTF-8 char",
         ByteBuilder().append(header(1)).u8(15).i32(1).i32(1).u8(3).raw({0xE3, 0x41, 0x41}).u8(11),
         "UTF-8"},
        {"rank 2 for a single array",
         ByteBuilder().append(header(1)).u8(7).i32(1).u8(0).i32(2).i32(1).i32(1).u8(0).u8(8).u8(11),
         "rank 2"},
        {"unknown array shape",
         ByteBuilder().append(header(1)).u8(7).i32(1).u8(6).i32(1).i32(1).u8(0).u8(8).u8(11),
         "array shape 6"},
        {"too many null elements",
         ByteBuilder()
             .append(header(1))
             .u8(16)
             .i32(1)
             .i32(0x7FFFFFFF)
             .u8(14)
             .i32(0x7FFFFFFF)
             .u8(11),
         "more than 1048576 elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfDocument doc;
        // Starts from a document that is not empty, so the comparison below proves that a failed
        // read clears it and does not just leave it alone.
        doc.rootId = 99;
        std::string error;
        EXPECT_FALSE(NrbfReader::read(c.bytes, doc, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(doc == NrbfDocument{}) << "a refused stream leaves an empty document";
    }
}

// The last byte of the stream is the end marker, so even the longest prefix, which lacks only that
// byte, must fail. Length 0 is included.
TEST(Nrbf, EveryTruncationIsRefused) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NrbfWriter::write(richDocument(), bytes, &error));
    for (size_t n = 0; n < bytes.size(); ++n) {
        NrbfDocument doc;
        // A view into the written bytes, not a copy; it stays valid because the vector is not
        // changed during the loop.
        std::span<const uint8_t> prefix(bytes.data(), n);
        EXPECT_FALSE(NrbfReader::read(prefix, doc, &error)) << "prefix of " << n << " bytes";
    }
}

// A stream may be embedded in other data. The count of consumed bytes tells the caller where it
// ended, so here it must leave out exactly the three extra bytes, which would not form valid
// records.
TEST(Nrbf, BytesAfterMessageEndAreNotRead) {
    std::vector<uint8_t> bytes =
        ByteBuilder().append(header(1)).append(primitiveArray(1, {3})).u8(11).raw({1, 2, 3});
    NrbfDocument doc;
    std::string error;
    size_t consumed = 0;
    ASSERT_TRUE(NrbfReader::read(bytes, doc, &error, {}, &consumed)) << error;
    EXPECT_EQ(consumed, bytes.size() - 3);
}

TEST(Nrbf, LimitsBoundNestingAndElements) {
    // Forty classes each holding the next inline.
    ByteBuilder b;
    // The library comes first because each class names it, and a class may only name a library
    // defined earlier.
    b.append(header(1)).u8(12).i32(2).str("L");
    const int depth = 40;
    for (int i = 1; i <= depth; ++i)
        b.u8(5).i32(i).str("N").i32(1).str("next").u8(2).i32(2);
    // The innermost class gets a null as its value, which completes all forty at once, and the end
    // marker follows.
    b.u8(10).u8(11);

    NrbfDocument doc;
    std::string error;
    NrbfLimits shallow;
    // The two limits lie on either side of the real depth: 39 must refuse forty levels and 40 must
    // accept them, so the limit is the deepest level still allowed.
    shallow.maxDepth = depth - 1;
    EXPECT_FALSE(NrbfReader::read(b.bytes(), doc, &error, shallow));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    NrbfLimits deep;
    deep.maxDepth = depth;
    EXPECT_TRUE(NrbfReader::read(b.bytes(), doc, &error, deep)) << error;
    // Inline classes count as objects of their own, so all forty are registered and not just the
    // outermost.
    EXPECT_EQ(doc.objects.size(), size_t(depth));

    std::vector<uint8_t> nulls =
        ByteBuilder().append(header(1)).u8(16).i32(1).i32(1000).u8(14).i32(1000).u8(11);
    // Only the element limit changes, and the depth stays at its default. As with nesting the
    // bound is inclusive: 1000 nulls fail at 999 and pass at 1000, although they occupy a single
    // short record.
    NrbfLimits few;
    few.maxElements = 999;
    EXPECT_FALSE(NrbfReader::read(nulls, doc, &error, few));
    few.maxElements = 1000;
    EXPECT_TRUE(NrbfReader::read(nulls, doc, &error, few)) << error;
}

TEST(Nrbf, WriterRefusesInconsistentDocuments) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and must do their
        // damage through the document they are given.
        void (*spoil)(NrbfDocument&);
        const char* reason;
    };
    const Case cases[] = {
        {"missing root", [](NrbfDocument& d) { d.rootId = 77; }, "object 77 is missing"},
        {"missing reference", [](NrbfDocument& d) { d.objects.erase(40); }, "object 40"},
        {"missing library", [](NrbfDocument& d) { d.libraries.erase(5); }, "library 5"},
        {"value of another type",
         [](NrbfDocument& d) {
             // Value 0 belongs to the member i, declared Int32. Only the value is swapped for a
             // float, so declaration and contents disagree.
             std::get<NrbfClass>(d.objects[1]).values[0] = NrbfPrimitive::single(1);
         },
         "member 'i' of 'Ns.Root' is declared Int32"},
        {"values short of members",
         [](NrbfDocument& d) { std::get<NrbfClass>(d.objects[1]).values.pop_back(); }, "values"},
        {"lengths short of elements",
         [](NrbfDocument& d) {
             // 2 * 2 promises four elements, but the grid still holds six.
             std::get<NrbfArray>(d.objects[44]).lengths = {2, 2};
         },
         "do not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's damage cannot cause the next one's error.
        NrbfDocument doc = richDocument();
        c.spoil(doc);
        // Filled beforehand so that the emptiness check at the end shows the writer clears its
        // output on failure, and no caller can mistake old or partial bytes for a result.
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_FALSE(NrbfWriter::write(doc, bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(bytes.empty());
    }
}
