/*
 * Checks SaveFileFormat, which turns a SaveData into a binary record stream and back. Known
 * profiles go through Write and Read and are compared with a fixture file, while Stream builds the
 * same bytes by hand so that single parts can be altered into layouts Write does not produce.
 * StreamOf fills a Stream from a profile, a test edits it, Encode makes the bytes and Decode hands
 * them to the reader. Accepted input must give the expected profile; rejected input must give a
 * reason and leave the output untouched. The last tests feed random and randomly damaged bytes.
 */
#include "game/shell/SaveFileFormat.h"

#include "platform/core/Log.h"
#include "platform/storage/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

using Bytes = std::vector<uint8_t>;

// These 64 characters take a one-byte length prefix. The fixed offsets used further down, 0x65 and
// 0x103, depend on that length.
constexpr const char* kFixtureLibrary =
    "ArenaGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

Bytes LoadFixture() {
    Bytes bytes;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    // After a failed read the function still returns whatever bytes holds.
    EXPECT_TRUE(SafeFile::ReadAll(
        std::string(ARENA_TEST_FIXTURES) + "/savedata/savedata_vector.bin", bytes));
    return bytes;
}

// The profile the fixture's notes describe.
SaveData FixtureProfile() {
    SaveData data;
    data.rank = 3;
    data.player_name = "Player42";
    data.skin_selected = 2;
    data.best_score = 12345;
    data.stat_gems = 250;
    data.stat_magnets = 7;
    data.stat_blocks = 1024;
    data.stat_king = 1;
    data.stat_days = 14;
    // A negative value in the fixture: it is stored as four 0xff bytes.
    data.stat_rankId = -1;
    data.skinUnlock[0] = true;
    data.skinUnlock[2] = true;
    data.skinUnlock[5] = true;
    data.skinUnlock[19] = true;
    return data;
}

// A profile that no decoder can get right by accident: every field differs.
SaveData DistinctProfile() {
    SaveData data;
    data.rank = 101;
    data.player_name = "Distinct";
    data.skin_selected = 24;
    data.best_score = 303;
    data.stat_gems = 404;
    data.stat_magnets = 505;
    data.stat_blocks = 606;
    data.stat_king = 707;
    data.stat_days = 808;
    data.stat_rankId = 18;
    // With twenty flags this sets 0, 3, 6 and so on up to 18. The pattern is not symmetric, so
    // flags read in reverse order would be noticed.
    for (size_t i = 0; i < data.skinUnlock.size(); i += 3) {
        data.skinUnlock[i] = true;
    }
    return data;
}

// ------------------------------------------------------------------ a hand-made stream
// Built independently of the writer so the reader can be fed layouts the game
// itself never writes. The default parts reproduce the fixture exactly.

void Put32(Bytes& out, int32_t value) {
    // Lowest byte first. The cast to unsigned makes the shift well behaved for negatives: -20
    // becomes ec ff ff ff.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
}

// Writes the length in groups of seven bits, lowest first, with the top bit set while more follow.
// 200 becomes c8 01 and 20000 becomes a0 9c 01. The loop runs at least once, so an empty string
// still gets its single 0 byte.
void PutString(Bytes& out, const std::string& text) {
    size_t n = text.size();
    do {
        out.push_back(static_cast<uint8_t>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
        n >>= 7;
    } while (n != 0);
    out.insert(out.end(), text.begin(), text.end());
}

Bytes Int32Value(int32_t value) {
    Bytes out;
    Put32(out, value);
    return out;
}

Bytes StringRecord(int32_t id, const std::string& text) {
    // The braces make a vector holding the one byte 6; parentheses would make six zero bytes. The
    // other record builders rely on the same thing.
    Bytes out{6};
    Put32(out, id);
    PutString(out, text);
    return out;
}

// Stands in for a value that is stored elsewhere in the stream under this id, possibly further on.
Bytes ReferenceRecord(int32_t id) {
    Bytes out{9};
    Put32(out, id);
    return out;
}

// Layout: record type at 0, id at 1 to 4, length at 5 to 8, element type at 9, flags from 10.
// Tests below patch index 9 and edit from index 10, so the order matters to them.
Bytes SinglePrimitiveFlags(int32_t id, const std::vector<bool>& flags) {
    Bytes out{15};
    Put32(out, id);
    Put32(out, static_cast<int32_t>(flags.size()));
    out.push_back(1);
    for (bool flag : flags) {
        out.push_back(flag ? 1 : 0);
    }
    return out;
}

// A second way to store the same flags, with a longer header: the array kind sits at index 5 and
// the flags start at 15.
Bytes BinaryArrayFlags(int32_t id, const std::vector<bool>& flags) {
    Bytes out{7};
    Put32(out, id);
    out.push_back(0);  // one-dimensional
    Put32(out, 1);     // rank
    Put32(out, static_cast<int32_t>(flags.size()));
    out.push_back(0);  // primitive elements
    out.push_back(1);  // Boolean
    for (bool flag : flags) {
        out.push_back(flag ? 1 : 0);
    }
    return out;
}

// One column entry of the class record. Encode spreads the four fields over separate sections, so
// a Member can be moved or replaced as a unit and the sections stay in step.
struct Member {
    std::string name;
    uint8_t type;   // binary type
    int primitive;  // additional info byte, -1 for none
    Bytes value;
};

Member IntMember(const std::string& name, int32_t value) {
    // Type 0 is a primitive and needs the extra byte saying which one; 8 goes with the four-byte
    // value written here.
    return {name, 0, 8, Int32Value(value)};
}

// An editable picture of the whole stream. The defaults agree with each other: rootId names the
// class record's id and classLibraryId names the library record's id. Tests break one side of such
// a pair to provoke an error.
struct Stream {
    int32_t rootId = 1;
    int32_t libraryId = 2;
    int32_t classLibraryId = 2;
    int32_t classId = 1;
    std::string libraryName = kFixtureLibrary;
    std::string className = "SaveData";
    std::vector<Member> members;
    Bytes afterClass;  // records between the member values and the message end

    // Writes the header, the library record, the class record with its members, then afterClass
    // and the end marker 11. Nothing is validated, so a deliberately inconsistent Stream comes out
    // as it was set.
    Bytes Encode() const {
        Bytes out{0};
        // The header is 17 bytes: the record type, then four 32-bit values. The third of them, the
        // major version, therefore starts at offset 9.
        Put32(out, rootId);
        Put32(out, -1);
        Put32(out, 1);
        Put32(out, 0);
        out.push_back(12);
        Put32(out, libraryId);
        PutString(out, libraryName);
        out.push_back(5);
        Put32(out, classId);
        PutString(out, className);
        Put32(out, static_cast<int32_t>(members.size()));
        // Members are written by column: all names, then all types, then the extra bytes, and the
        // values only after the library id. A reader has to remember the types to know how wide
        // the values are.
        for (const Member& m : members) {
            PutString(out, m.name);
        }
        for (const Member& m : members) {
            out.push_back(m.type);
        }
        for (const Member& m : members) {
            // Members with -1 add no byte here, so this section can be shorter than the member
            // list. For a normal profile it has 10 bytes for 11 members.
            if (m.primitive >= 0) {
                out.push_back(static_cast<uint8_t>(m.primitive));
            }
        }
        Put32(out, classLibraryId);
        for (const Member& m : members) {
            out.insert(out.end(), m.value.begin(), m.value.end());
        }
        out.insert(out.end(), afterClass.begin(), afterClass.end());
        out.push_back(11);
        return out;
    }

    // The name must be present, since the search result is dereferenced directly. The reference
    // points into members and stops being valid once members are added or removed.
    Member& Find(const std::string& name) {
        return *std::find_if(members.begin(), members.end(),
                             [&](const Member& m) { return m.name == name; });
    }
};

// Ids 1 and 2 belong to the class and the library, so the name takes 3 and the flags take 4. The
// flags member holds just a reference; the array itself follows the class in afterClass.
Stream StreamOf(const SaveData& d) {
    Stream s;
    s.members = {
        IntMember("rank", d.rank),
        {"player_name", 1, -1, StringRecord(3, d.player_name)},
        IntMember("skin_selected", d.skin_selected),
        IntMember("best_score", d.best_score),
        IntMember("stat_gems", d.stat_gems),
        IntMember("stat_magnets", d.stat_magnets),
        IntMember("stat_blocks", d.stat_blocks),
        IntMember("stat_king", d.stat_king),
        IntMember("stat_days", d.stat_days),
        IntMember("stat_rankId", d.stat_rankId),
        {"skinUnlock", 7, 1, ReferenceRecord(4)},
    };
    s.afterClass = SinglePrimitiveFlags(4, d.skinUnlock);
    return s;
}

bool Decode(const Bytes& bytes, SaveData& out, std::string& error) {
    return SaveFileFormat::Read(bytes.data(), bytes.size(), out, error);
}

// ------------------------------------------------------------------ writing

TEST(SaveFileFormatTest, WriterReproducesTheFixtureByteForByte) {
    const Bytes fixture = LoadFixture();
    // 17 bytes of header, 70 of library record, 163 of class description, 55 of member values, 30
    // of flag array and 1 end marker.
    ASSERT_EQ(fixture.size(), 336u);
    EXPECT_EQ(SaveFileFormat::Write(FixtureProfile()), fixture);
    // Once this holds, a stream that a later test edits differs from a real one only by that edit.
    EXPECT_EQ(StreamOf(FixtureProfile()).Encode(),
              fixture);  // the test's own stream builder is trustworthy
}

TEST(SaveFileFormatTest, ReaderDecodesTheFixture) {
    const Bytes fixture = LoadFixture();
    SaveData out;
    std::string error;
    ASSERT_TRUE(Decode(fixture, out, error)) << error;
    EXPECT_EQ(out, FixtureProfile());
}

TEST(SaveFileFormatTest, RoundTripKeepsEveryField) {
    struct Case {
        const char* label;
        SaveData data;
    };
    std::vector<Case> cases;
    cases.push_back({"fresh profile", SaveData{}});
    cases.push_back({"fixture profile", FixtureProfile()});
    cases.push_back({"every field distinct", DistinctProfile()});
    // The name mixes two-, three- and four-byte sequences, all valid, so it has to come back
    // unchanged.
    SaveData utf8 = DistinctProfile();
    utf8.player_name =
        "J\xc3\xb6rg \xe2\x98\x85 \xf0\x9f\x8e\xae \xd0\xb8\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba";
    cases.push_back({"UTF-8 name", utf8});
    SaveData extremes = DistinctProfile();
    // Stored as 00 00 00 80, so it also checks the sign bit in the top byte.
    extremes.rank = INT32_MIN;
    extremes.best_score = INT32_MAX;
    extremes.stat_gems = -1;
    extremes.stat_rankId = -7;
    cases.push_back({"extreme and negative numbers", extremes});
    SaveData empty = DistinctProfile();
    empty.player_name.clear();
    cases.push_back({"empty name", empty});
    SaveData allUnlocked = DistinctProfile();
    allUnlocked.skinUnlock.assign(20, true);
    cases.push_back({"every skin unlocked", allUnlocked});
    SaveData longName = DistinctProfile();
    longName.player_name = std::string(200, 'x');  // two-byte length prefix
    cases.push_back({"200-byte name", longName});
    SaveData hugeName = DistinctProfile();
    hugeName.player_name = std::string(20000, 'y');  // three-byte length prefix
    cases.push_back({"20000-byte name", hugeName});

    for (const Case& c : cases) {
        SaveData out;
        std::string error;
        ASSERT_TRUE(Decode(SaveFileFormat::Write(c.data), out, error)) << c.label << ": " << error;
        EXPECT_EQ(out, c.data) << c.label;
        // Other ids and library names must not matter to the reader either.
        out = SaveData{};
        ASSERT_TRUE(
            Decode(SaveFileFormat::Write(c.data, 17, 9, 40, 3, "Other.Library"), out, error))
            << c.label << ": " << error;
        EXPECT_EQ(out, c.data) << c.label << " (other ids)";
    }
}

// ------------------------------------------------------------------ accepted variants

TEST(SaveFileFormatTest, ReaderAcceptsLayoutsOtherWritersProduce) {
    const SaveData expected = DistinctProfile();
    SaveData noName = expected;
    noName.player_name.clear();
    struct Case {
        const char* label;
        Bytes bytes;
        SaveData expected;
    };
    std::vector<Case> cases;

    Stream nullName = StreamOf(expected);
    // Record 10 has no id and no text. The reader is expected to turn it into an empty name.
    nullName.Find("player_name").value = {10};
    cases.push_back({"ObjectNull name", nullName.Encode(), noName});

    Stream binaryArray = StreamOf(expected);
    binaryArray.afterClass = BinaryArrayFlags(4, expected.skinUnlock);
    cases.push_back({"BinaryArray flags", binaryArray.Encode(), expected});

    Stream otherLibrary = StreamOf(expected);
    otherLibrary.libraryName =
        "Some.Other.Assembly, Version=9.9.9.9, Culture=neutral, PublicKeyToken=0123456789abcdef";
    cases.push_back({"other library name", otherLibrary.Encode(), expected});

    Stream reversed = StreamOf(expected);
    // Name, type and value move together, so the stream stays consistent and only a reader that
    // matches members by name gets it right.
    std::reverse(reversed.members.begin(), reversed.members.end());
    cases.push_back({"members in reverse order", reversed.Encode(), expected});

    Stream extras = StreamOf(expected);
    // Placed before best_score with eight bytes of value. A reader that skips the wrong width
    // misreads the fields that follow.
    extras.members.insert(extras.members.begin() + 3, {"future_long", 0, 9, Bytes(8, 0xee)});
    extras.members.push_back({"future_flag", 0, 1, Bytes{1}});
    // Id 12 is not used elsewhere in this stream, since an id used twice is an error.
    extras.members.push_back({"future_text", 1, -1, StringRecord(12, "ignored")});
    extras.members.push_back({"future_none", 1, -1, Bytes{10}});
    cases.push_back({"unknown primitive and string members", extras.Encode(), expected});

    Stream referencedName = StreamOf(expected);
    // The text comes after the class record, so the name can be settled only once the later
    // records have been read.
    referencedName.Find("player_name").value = ReferenceRecord(7);
    Bytes laterString = StringRecord(7, expected.player_name);
    referencedName.afterClass.insert(referencedName.afterClass.end(), laterString.begin(),
                                     laterString.end());
    cases.push_back({"name as a reference to a later string", referencedName.Encode(), expected});

    Stream extraLibrary = StreamOf(expected);
    Bytes library{12};
    Put32(library, 30);
    PutString(library, "Unused");
    extraLibrary.afterClass.insert(extraLibrary.afterClass.begin(), library.begin(), library.end());
    cases.push_back({"second library record", extraLibrary.Encode(), expected});

    Bytes trailing = SaveFileFormat::Write(expected);
    // The extra bytes begin with a second end marker, 0x0b. Reading has to stop at the first one.
    trailing.insert(trailing.end(), {0x0b, 0x00, 0xff, 0x13, 0x37});
    cases.push_back({"bytes after the message end", trailing, expected});

    Stream looseBooleans = StreamOf(expected);
    looseBooleans.afterClass = SinglePrimitiveFlags(4, expected.skinUnlock);
    // Skips the ten header bytes. Starting earlier would also change the element type at index 9
    // from 1 to 2 and spoil the record itself.
    std::replace(looseBooleans.afterClass.begin() + 10, looseBooleans.afterClass.end(), uint8_t{1},
                 uint8_t{2});
    cases.push_back({"Boolean bytes other than 1 count as true", looseBooleans.Encode(), expected});

    for (const Case& c : cases) {
        SaveData out;
        std::string error;
        ASSERT_TRUE(Decode(c.bytes, out, error)) << c.label << ": " << error;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

// An overwritten file keeps the old tail behind the new stream.
TEST(SaveFileFormatTest, ShorterStreamOverLongerOneReadsAsTheShorter) {
    SaveData before = DistinctProfile();
    before.player_name = "A much longer player name than before";
    SaveData after = DistinctProfile();
    after.player_name = "Short";
    Bytes file = SaveFileFormat::Write(before);
    const Bytes shorter = SaveFileFormat::Write(after);
    ASSERT_LT(shorter.size(), file.size());
    // The names are 37 and 5 bytes long and both lengths fit one byte, so 32 bytes of the old
    // stream remain behind the new end marker.
    std::copy(shorter.begin(), shorter.end(), file.begin());

    SaveData out;
    std::string error;
    ASSERT_TRUE(Decode(file, out, error)) << error;
    EXPECT_EQ(out, after);
}

TEST(SaveFileFormatTest, FlagArrayOfAnotherLengthIsFittedToTwentyWithOneLogLine) {
    std::vector<bool> longFlags(25, false);
    longFlags[1] = true;
    longFlags[19] = true;
    // Flags 1 and 19 lie inside the first twenty and survive; flag 24 lies beyond and is dropped.
    longFlags[24] = true;
    std::vector<bool> expectedLong(20, false);
    expectedLong[1] = true;
    expectedLong[19] = true;
    // Missing flags count as locked, so three stored flags leave positions 3 to 19 false.
    std::vector<bool> expectedShort(20, false);
    expectedShort[0] = true;
    expectedShort[2] = true;
    struct Case {
        const char* label;
        Bytes flagRecord;   // replaces the flag array record
        Bytes memberValue;  // replaces the skinUnlock member value, when not empty
        std::vector<bool> expected;
    };
    const std::vector<Case> cases = {
        {"25 stored flags", SinglePrimitiveFlags(4, longFlags), {}, expectedLong},
        {"3 stored flags", BinaryArrayFlags(4, {true, false, true}), {}, expectedShort},
        {"no stored flags", SinglePrimitiveFlags(4, {}), {}, std::vector<bool>(20, false)},
        {"null flag array", {}, Bytes{10}, std::vector<bool>(20, false)},
    };
    for (const Case& c : cases) {
        Stream s = StreamOf(DistinctProfile());
        // The null case has an empty record here, so no array follows the class; its member value
        // is a null record instead of a reference.
        s.afterClass = c.flagRecord;
        if (!c.memberValue.empty()) {
            s.Find("skinUnlock").value = c.memberValue;
        }
        SaveData out;
        std::string error;
        const int linesBefore = Log::LineCount();
        ASSERT_TRUE(Decode(s.Encode(), out, error)) << c.label << ": " << error;
        EXPECT_EQ(out.skinUnlock, c.expected) << c.label;
        // Fitting the flags must not disturb the other members.
        EXPECT_EQ(out.rank, DistinctProfile().rank) << c.label;
        // The counter is shared by the whole program, so the test compares it before and after the
        // decode rather than with a fixed value.
        EXPECT_EQ(Log::LineCount() - linesBefore, 1) << c.label;
    }
}

TEST(SaveFileFormatTest, NameThatIsNotUtf8GetsReplacementCharacters) {
    struct Case {
        std::string stored;
        std::string expected;
    };
    // The UTF-8 form of the replacement character U+FFFD.
    const std::string bad = "\xef\xbf\xbd";
    // Each byte that belongs to no valid sequence is replaced on its own, so a three-byte
    // surrogate gives three marks. The first literal is split because the c after \xff would
    // otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"ab\xff"
         "c",
         "ab" + bad + "c"},
        {"\xc3", bad},                                // cut sequence
        {"\xc0\xaf", bad + bad},                      // overlong '/'
        {"\xed\xa0\x80", bad + bad + bad},            // surrogate half
        {"\xf4\x90\x80\x80", bad + bad + bad + bad},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SaveData data = DistinctProfile();
        data.player_name = c.stored;
        SaveData out;
        std::string error;
        ASSERT_TRUE(Decode(SaveFileFormat::Write(data), out, error)) << error;
        EXPECT_EQ(out.player_name, c.expected);
        EXPECT_EQ(out.stat_days, data.stat_days);
    }
}

// ------------------------------------------------------------------ rejected input

// Decodes bytes expecting a failure; out must keep its sentinel value.
void ExpectRejected(const Bytes& bytes, const std::string& label) {
    // Starts from recognisable values, so a reader that fills in some fields and then fails is
    // caught by the last check.
    SaveData out = DistinctProfile();
    std::string error;
    EXPECT_FALSE(Decode(bytes, out, error)) << label;
    EXPECT_FALSE(error.empty()) << label;
    EXPECT_EQ(out, DistinctProfile()) << label << ": out changed on failure";
}

TEST(SaveFileFormatTest, EveryTruncationOfTheFixtureIsRejected) {
    const Bytes fixture = LoadFixture();
    // Covers lengths 0 to 335. The longest prefix lacks nothing but the end marker and still has
    // to fail.
    for (size_t length = 0; length < fixture.size(); ++length) {
        ExpectRejected(Bytes(fixture.begin(), fixture.begin() + static_cast<ptrdiff_t>(length)),
                       "first " + std::to_string(length) + " bytes");
    }
    SaveData out;
    std::string error;
    // A null pointer with length 0 must be refused as well.
    EXPECT_FALSE(SaveFileFormat::Read(nullptr, 0, out, error));
}

TEST(SaveFileFormatTest, DamagedStreamsAreRejectedWithAReason) {
    const SaveData profile = DistinctProfile();
    const Bytes good = SaveFileFormat::Write(profile);
    struct Case {
        std::string label;
        Bytes bytes;
        std::string errorPart;  // a word the reason must contain
    };
    std::vector<Case> cases;
    // Each call starts from a fresh Stream, so edits do not add up from case to case. Encode
    // recomputes the member count and the length prefixes after the edit.
    const auto stream = [&](auto edit) {
        Stream s = StreamOf(profile);
        edit(s);
        return s.Encode();
    };
    // Overwrites bytes in place and keeps the length, so the offsets behind the patch do not move.
    // The patch has to fit inside the stream.
    const auto patched = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<ptrdiff_t>(offset));
        return b;
    };

    cases.push_back({"not a stream header", patched(0, {0x05}), "first record"});
    cases.push_back({"version 2.0", stream([](Stream&) {}), "version"});
    // Offset 9 is the low byte of the major version: one byte of record type and two 32-bit ids
    // come before it.
    cases.back().bytes[9] = 2;
    cases.push_back(
        {"foreign class", stream([](Stream& s) { s.className = "OtherData"; }), "OtherData"});
    cases.push_back(
        {"namespaced class", stream([](Stream& s) { s.className = "Game.SaveData"; }), "class"});
    // Id 3 exists but belongs to a string, while 99 in the next case belongs to nothing. Both must
    // be reported as a bad root.
    cases.push_back({"root id names the string", stream([](Stream& s) { s.rootId = 3; }), "root"});
    cases.push_back({"root id names nothing", stream([](Stream& s) { s.rootId = 99; }), "root"});
    cases.push_back(
        {"unknown library", stream([](Stream& s) { s.classLibraryId = 5; }), "library"});
    cases.push_back({"object id zero", stream([](Stream& s) {
                         // Both ids are set to zero so that they still match, and the complaint
                         // has to be about the id itself rather than the root.
                         s.classId = 0;
                         s.rootId = 0;
                     }),
                     "positive"});
    // The name's string takes id 1, which the class record already holds.
    cases.push_back({"object id used twice",
                     stream([](Stream& s) { s.Find("player_name").value = StringRecord(1, "x"); }),
                     "twice"});
    cases.push_back({"rank stored as Int64", stream([](Stream& s) {
                         // The value is widened to eight bytes along with the type. The stream
                         // stays well formed, so the type alone is wrong.
                         s.Find("rank") = {"rank", 0, 9, Bytes(8, 0)};
                     }),
                     "rank"});
    cases.push_back({"name stored as Int32",
                     stream([](Stream& s) { s.Find("player_name") = IntMember("player_name", 5); }),
                     "player_name"});
    cases.push_back({"flags as an Int32 array",
                     stream([](Stream& s) { s.Find("skinUnlock").primitive = 8; }), "skinUnlock"});
    cases.push_back({"flags referring to the name",
                     stream([](Stream& s) { s.Find("skinUnlock").value = ReferenceRecord(3); }),
                     "skinUnlock"});
    cases.push_back({"flags referring to nothing",
                     stream([](Stream& s) { s.Find("skinUnlock").value = ReferenceRecord(42); }),
                     "skinUnlock"});
    cases.push_back({"member of class type", stream([](Stream& s) {
                         s.members.push_back({"future_object", 2, -1, Bytes{10}});
                     }),
                     "type"});
    // The last member is skinUnlock. Its array still follows the class, but no member refers to it
    // any more.
    cases.push_back(
        {"member missing", stream([](Stream& s) { s.members.pop_back(); }), "skinUnlock"});
    cases.push_back({"member twice",
                     stream([](Stream& s) { s.members.push_back(IntMember("rank", 1)); }),
                     "twice"});
    cases.push_back({"name value is a number record",
                     stream([](Stream& s) { s.Find("player_name").value = {8, 8, 1, 0, 0, 0}; }),
                     "player_name"});
    cases.push_back({"unknown record after the class",
                     stream([](Stream& s) { s.afterClass.insert(s.afterClass.begin(), 0x63); }),
                     "record type"});
    cases.push_back({"second class record",
                     stream([](Stream& s) { s.afterClass.insert(s.afterClass.begin(), 5); }),
                     "second class"});
    cases.push_back({"second stream header",
                     stream([](Stream& s) { s.afterClass.insert(s.afterClass.begin(), 0); }),
                     "record type"});
    cases.push_back({"Int32 flag array", stream([](Stream& s) {
                         s.afterClass = SinglePrimitiveFlags(4, std::vector<bool>(20, false));
                         // Index 9 is the element type; the length and the twenty bytes behind it
                         // stay as they were.
                         s.afterClass[9] = 8;
                     }),
                     "Boolean"});
    cases.push_back({"negative array length", stream([](Stream& s) {
                         s.afterClass = {15};
                         Put32(s.afterClass, 4);
                         Put32(s.afterClass, -20);
                         s.afterClass.push_back(1);
                     }),
                     "negative"});
    cases.push_back({"array length beyond the end", stream([](Stream& s) {
                         s.afterClass = {15};
                         Put32(s.afterClass, 4);
                         // Claims over two billion flags while just the element type and the end
                         // marker follow, so the length has to be checked against the bytes that
                         // are left.
                         Put32(s.afterClass, INT32_MAX);
                         s.afterClass.push_back(1);
                     }),
                     "truncated"});
    cases.push_back({"two-dimensional BinaryArray", stream([](Stream& s) {
                         s.afterClass = BinaryArrayFlags(4, std::vector<bool>(20, false));
                         // Changes the array kind and leaves the rank at 1, so the kind alone has
                         // to cause the rejection.
                         s.afterClass[5] = 2;
                     }),
                     "one-dimensional"});
    cases.push_back({"member count beyond the end", stream([](Stream&) {}), "truncated"});
    {
        Bytes& b = cases.back().bytes;
        // Offset 0x65 is the member count: 17 bytes of header, 70 of library record, then 14 for
        // the class record's type, id and name. The four bytes become 2^31-1.
        b[0x65] = 0xff;
        b[0x66] = 0xff;
        b[0x67] = 0xff;
        b[0x68] = 0x7f;
    }
    // The name's length prefix sits at 0x103 in the game's own layout.
    cases.push_back({"string length beyond the end", patched(0x103, {0x7f}), "truncated"});
    cases.push_back({"five-byte length of 2^31-1", good, "truncated"});
    {
        Bytes& b = cases.back().bytes;
        b.erase(b.begin() + 0x103);
        // One length byte is replaced by five: four groups of seven set bits and 7 on top give
        // 2^31-1, the largest length that fits a signed 32-bit number.
        b.insert(b.begin() + 0x103, {0xff, 0xff, 0xff, 0xff, 0x07});
    }
    cases.push_back({"six-byte length", good, "varint"});
    {
        Bytes& b = cases.back().bytes;
        b.erase(b.begin() + 0x103);
        // This still spells 8, the true length of the name, but pads it to six bytes. The form is
        // refused, not the value.
        b.insert(b.begin() + 0x103, {0x88, 0x80, 0x80, 0x80, 0x80, 0x00});
    }
    cases.push_back({"fifth length byte above 3 bits", good, "varint"});
    {
        Bytes& b = cases.back().bytes;
        b.erase(b.begin() + 0x103);
        // The fifth byte holds bits 28 and up, so 8 there sets bit 31 and the length no longer
        // fits a signed 32-bit number.
        b.insert(b.begin() + 0x103, {0x88, 0x80, 0x80, 0x80, 0x08});
    }
    cases.push_back({"no message end", stream([](Stream&) {}), "truncated"});
    // Removes the end marker 11 and leaves the rest complete.
    cases.back().bytes.pop_back();

    for (const Case& c : cases) {
        SaveData out = DistinctProfile();
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, out, error)) << c.label;
        // Checks the reason too, so a case cannot pass because the reader stumbled over something
        // other than the intended damage.
        EXPECT_NE(error.find(c.errorPart), std::string::npos)
            << c.label << ": reason was \"" << error << "\"";
        EXPECT_EQ(out, DistinctProfile()) << c.label << ": out changed on failure";
    }
}

TEST(SaveFileFormatTest, RandomBytesAreRejected) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The standard fixes this generator's output for a given seed, so a failing seed from the
        // label can be run again. Sizes run from 0 to 699.
        std::mt19937 random(seed);
        Bytes bytes(random() % 700);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        if (seed % 2 == 0 && !bytes.empty()) {
            bytes[0] = 0;  // get past the header check now and then
        }
        ExpectRejected(bytes, "seed " + std::to_string(seed));
    }
}

// Damage anywhere in a real file may be accepted or rejected, but an accepted
// result must be a profile the writer can reproduce.
TEST(SaveFileFormatTest, MutatedFixtureNeverYieldsAnUnstableProfile) {
    const Bytes fixture = LoadFixture();
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = fixture;
        // One to four bytes are overwritten. A new byte may equal the old one, so a round can
        // leave the file unchanged.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        SaveData first;
        std::string error;
        if (!Decode(bytes, first, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        SaveData second;
        // The first decode may repair the name or fit the flag array. Its result has to be
        // settled: writing and reading it once more must change nothing.
        ASSERT_TRUE(Decode(SaveFileFormat::Write(first), second, error))
            << "round " << round << ": " << error;
        EXPECT_EQ(second, first) << "round " << round;
    }
}

}  // namespace
}  // namespace arena
