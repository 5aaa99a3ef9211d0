/*
 * Converts a SaveData to and from a .NET binary serialisation stream made of typed records.
 * Writing is one straight pass: header, library, class with its values, flag array, end mark.
 * Reading has two stages. StreamParser first walks the records into a ParsedStream, checking
 * bounds and structure; the Extract functions then find members by name and resolve references,
 * which has to wait until the end because an array record may follow the class that points at it.
 * The kMembers table drives both directions, and the caller's SaveData is assigned only after
 * every member was extracted.
 */
#include "game/shell/SaveFileFormat.h"

#include "platform/core/Log.h"

#include <map>
#include <set>

namespace arena {
namespace {

// Record type bytes of the stream that this file meets.
constexpr uint8_t kRecordStreamHeader = 0;
constexpr uint8_t kRecordClassWithMembersAndTypes = 5;
constexpr uint8_t kRecordObjectString = 6;
constexpr uint8_t kRecordBinaryArray = 7;
constexpr uint8_t kRecordMemberReference = 9;
constexpr uint8_t kRecordObjectNull = 10;
constexpr uint8_t kRecordMessageEnd = 11;
constexpr uint8_t kRecordLibrary = 12;
constexpr uint8_t kRecordArraySinglePrimitive = 15;

// Binary type bytes of a class member.
constexpr uint8_t kTypePrimitive = 0;
constexpr uint8_t kTypeString = 1;
constexpr uint8_t kTypePrimitiveArray = 7;

// Primitive type bytes.
constexpr uint8_t kPrimitiveNone = 0;
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;

// BinaryArray layout byte of a plain one-dimensional array.
constexpr uint8_t kArraySingle = 0;

// Write emits this name and ReadClass compares it exactly, so changing it would make files already
// saved fail to load.
constexpr const char* kClassName = "SaveData";

// Chooses the type bytes and value form in Write and the extraction path in ExtractMember. Text
// and Flags stand for one field each, player_name and skinUnlock, which the code names directly.
enum class MemberKind { Int32, Text, Flags };

// The pointer-to-member lets one table row reach the same field in whichever SaveData is being
// read or written. It is null in the text and flag rows, so look at kind before following it.
struct MemberLayout {
    const char* name;
    MemberKind kind;
    int32_t SaveData::*number;  // the field of an Int32 member
};

// The record's members in the order the game writes them.
constexpr MemberLayout kMembers[] = {
    {"rank", MemberKind::Int32, &SaveData::rank},
    {"player_name", MemberKind::Text, nullptr},
    {"skin_selected", MemberKind::Int32, &SaveData::skin_selected},
    {"best_score", MemberKind::Int32, &SaveData::best_score},
    {"stat_gems", MemberKind::Int32, &SaveData::stat_gems},
    {"stat_magnets", MemberKind::Int32, &SaveData::stat_magnets},
    {"stat_blocks", MemberKind::Int32, &SaveData::stat_blocks},
    {"stat_king", MemberKind::Int32, &SaveData::stat_king},
    {"stat_days", MemberKind::Int32, &SaveData::stat_days},
    {"stat_rankId", MemberKind::Int32, &SaveData::stat_rankId},
    {"skinUnlock", MemberKind::Flags, nullptr},
};
// Taken from the table, so a new row is written and looked for without further changes. It also
// becomes required: ExtractMember refuses a stream that lacks it, including files saved before the
// row existed.
constexpr size_t kMemberCount = sizeof(kMembers) / sizeof(kMembers[0]);

// Bytes of an unknown member's primitive value; 0 for types this reader will
// not skip (Char and Decimal have variable sizes, Null and String none here).
size_t PrimitiveSize(uint8_t type) {
    // ReadMemberTypes treats 0 as a refusal, so adding a case here also makes that type
    // acceptable, and ReadMemberValue will step over it by the size given.
    switch (type) {
        case 1:   // Boolean
        case 2:   // Byte
        case 10:  // SByte
            return 1;
        case 7:   // Int16
        case 14:  // UInt16
            return 2;
        case 8:   // Int32
        case 11:  // Single
        case 15:  // UInt32
            return 4;
        case 6:   // Double
        case 9:   // Int64
        case 12:  // TimeSpan
        case 13:  // DateTime
        case 16:  // UInt64
            return 8;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- writing

void AppendByte(std::vector<uint8_t>& out, uint8_t value) {
    out.push_back(value);
}

// Little-endian whatever the host's byte order: 336 (0x150) goes out as 50 01 00 00, and -1 as
// four ff bytes. The shifts work on the unsigned copy so that negative values need no special
// care.
void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

// Length-prefixed string: the byte count as a 7-bit varint, then the bytes.
void AppendString(std::vector<uint8_t>& out, const std::string& text) {
    // A length of 300 becomes ac 02: the low seven bits 2c with the continuation bit set, then 300
    // >> 7 = 2. An empty string skips the loop and still writes its single 0 byte.
    uint32_t length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
}

// ---------------------------------------------------------------- reading

// A member value as it stood in the class record.
struct MemberValue {
    // Skipped is the starting state and remains for primitives other than Int32, whose bytes are
    // passed over. Reference means that number is an id still to be looked up once parsing is
    // done.
    enum class Kind { Int32, Text, Null, Reference, Skipped };
    Kind kind = Kind::Skipped;
    int32_t number = 0;  // the Int32 value, or the referenced object id
    std::string text;
};

// Filled in steps, because the stream holds all names, then all types, then all values.
// primitiveType stays None for a string member, which has no second type byte.
struct MemberInfo {
    std::string name;
    uint8_t binaryType = 0;
    uint8_t primitiveType = kPrimitiveNone;
    MemberValue value;
};

// Everything of one stream that can matter to a SaveData record.
struct ParsedStream {
    int32_t rootId = 0;
    bool hasClass = false;
    int32_t classId = 0;
    std::vector<MemberInfo> members;
    // Strings and arrays are filed by object id wherever they stood in the stream, so a member may
    // refer to one that comes before or after it.
    std::map<int32_t, std::string> strings;
    std::map<int32_t, std::vector<bool>> flagArrays;
};

// Cuts outside text down to something safe to put in a log line.
std::string Printable(const std::string& text) {
    // Control and non-ASCII bytes become '?', so a damaged name cannot split or garble the log
    // line. A name of 41 characters shows its first 40 and then the dots.
    std::string shown;
    for (char c : text) {
        if (shown.size() >= 40) {
            shown += "...";
            break;
        }
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return shown;
}

// Walks the records of one stream with every read checked against the end of
// the buffer. Each claimed length is compared with the bytes left before
// anything is allocated for it, so a forged length cannot cost memory.
class StreamParser {
public:
    // The buffer is borrowed, not copied, and must outlive the parser. Position and seen ids are
    // never reset, so each stream needs its own parser.
    StreamParser(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    // On false, Error() tells why and stream may be partly filled, so its content should not be
    // used.
    bool Parse(ParsedStream& stream);
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);
    bool Need(size_t count, const char* what);
    bool ReadByte(uint8_t& value, const char* what);
    bool ReadInt32(int32_t& value, const char* what);
    bool ReadCount(int32_t& value, const char* what);
    bool ReadLength(size_t& length, const char* what);
    bool ReadString(std::string& text, const char* what);
    bool ReadObjectId(int32_t& id, const char* what);

    bool ReadHeader(ParsedStream& stream);
    bool ReadRecord(ParsedStream& stream, bool& ended);
    bool ReadLibrary();
    bool ReadClass(ParsedStream& stream);
    bool ReadMemberNames(ParsedStream& stream);
    bool ReadMemberTypes(ParsedStream& stream);
    bool ReadMemberValue(ParsedStream& stream, MemberInfo& member);
    bool ReadObjectValue(ParsedStream& stream, MemberInfo& member);
    bool ReadObjectString(ParsedStream& stream, int32_t& id);
    bool ReadArraySinglePrimitive(ParsedStream& stream);
    bool ReadBinaryArray(ParsedStream& stream);
    bool ReadFlagElements(ParsedStream& stream, int32_t id, int32_t length);

    const uint8_t* bytes_;
    size_t size_;
    // Never exceeds size_: each advance follows a successful Need, and the subtraction inside Need
    // relies on that.
    size_t pos_ = 0;
    std::string error_;
    // The class, strings and arrays share one set of ids, because a reference does not say which
    // kind of object it means. Library ids are kept apart and may equal an object id.
    std::set<int32_t> objectIds_;
    std::set<int32_t> libraryIds_;
};

// Returns false so that callers can write return Fail(...). The position is that of the next
// unread byte: a truncated number is reported at its start, a bad value just after its end.
bool StreamParser::Fail(const std::string& what) {
    error_ = what + " (at byte " + std::to_string(pos_) + ")";
    return false;
}

bool StreamParser::Need(size_t count, const char* what) {
    // Compares against the bytes left instead of computing pos_ + count, which could wrap around
    // for a huge count and let the check pass.
    if (count > size_ - pos_) {
        return Fail(std::string("truncated: ") + what + " needs " + std::to_string(count) +
                    " bytes, " + std::to_string(size_ - pos_) + " left");
    }
    return true;
}

bool StreamParser::ReadByte(uint8_t& value, const char* what) {
    if (!Need(1, what)) {
        return false;
    }
    value = bytes_[pos_++];
    return true;
}

bool StreamParser::ReadInt32(int32_t& value, const char* what) {
    if (!Need(4, what)) {
        return false;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // Building the number byte by byte works for any host byte order and alignment. Widening
        // to uint32_t first keeps the shift by 24 out of the sign bit of a plain int.
        bits |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    value = static_cast<int32_t>(bits);
    return true;
}

bool StreamParser::ReadCount(int32_t& value, const char* what) {
    if (!ReadInt32(value, what)) {
        return false;
    }
    // Callers cast the count to size_t, where -1 would turn into an enormous size, so negatives
    // have to stop here.
    if (value < 0) {
        return Fail(std::string(what) + " is negative (" + std::to_string(value) + ")");
    }
    return true;
}

// 7 bits a byte, low group first; five bytes at most, the fifth holding only
// the top 3 bits of a 31-bit length.
bool StreamParser::ReadLength(size_t& length, const char* what) {
    uint32_t value = 0;
    // These four bytes fill bits 0 to 27. For ac 02 the first gives 44 and asks for more, the
    // second adds 2 << 7 = 256 and ends the loop with 300.
    for (int i = 0; i < 4; ++i) {
        uint8_t byte = 0;
        if (!ReadByte(byte, what)) {
            return false;
        }
        value |= static_cast<uint32_t>(byte & 0x7f) << (7 * i);
        if ((byte & 0x80) == 0) {
            length = value;
            return true;
        }
    }
    uint8_t last = 0;
    if (!ReadByte(last, what)) {
        return false;
    }
    // The mask refuses a further continuation bit as well as any value above 7. The largest length
    // is therefore 7 << 28 plus 28 set bits, 2147483647, which still fits the uint32_t.
    if ((last & 0xf8) != 0) {
        return Fail(std::string("length of ") + what + " is not a valid 1 to 5 byte varint");
    }
    length = value | (static_cast<uint32_t>(last) << 28);
    return true;
}

bool StreamParser::ReadString(std::string& text, const char* what) {
    size_t length = 0;
    // The order matters: length is set only when ReadLength succeeds, and Need must approve it
    // before assign allocates and copies that many bytes.
    if (!ReadLength(length, what) || !Need(length, what)) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes_ + pos_), length);
    pos_ += length;
    return true;
}

// For records that define an object; references are read with ReadInt32, since they repeat an id
// on purpose. Because a second definition is refused, no later record can replace a string or
// array already filed.
bool StreamParser::ReadObjectId(int32_t& id, const char* what) {
    if (!ReadInt32(id, what)) {
        return false;
    }
    if (id <= 0) {
        return Fail(std::string(what) + " " + std::to_string(id) + " is not positive");
    }
    if (!objectIds_.insert(id).second) {
        return Fail(std::string(what) + " " + std::to_string(id) + " is used twice");
    }
    return true;
}

bool StreamParser::Parse(ParsedStream& stream) {
    if (!ReadHeader(stream)) {
        return false;
    }
    bool ended = false;
    // Each turn consumes at least the type byte or fails, so the loop ends on any input. Bytes
    // after the end mark are not looked at.
    while (!ended) {
        if (!ReadRecord(stream, ended)) {
            return false;
        }
    }
    return true;
}

bool StreamParser::ReadHeader(ParsedStream& stream) {
    uint8_t type = 0;
    if (!ReadByte(type, "stream header")) {
        return false;
    }
    if (type != kRecordStreamHeader) {
        return Fail("not a serialisation stream: first record type is " + std::to_string(type));
    }
    int32_t headerId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    // The || chain runs left to right, which fixes the field order. The header id is read only to
    // move past it; its value is not checked.
    if (!ReadInt32(stream.rootId, "root id") || !ReadInt32(headerId, "header id") ||
        !ReadInt32(major, "major version") || !ReadInt32(minor, "minor version")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return Fail("unsupported stream version " + std::to_string(major) + "." +
                    std::to_string(minor));
    }
    return true;
}

bool StreamParser::ReadRecord(ParsedStream& stream, bool& ended) {
    uint8_t type = 0;
    // Running out of bytes at this point means that the end mark never came, which is how a file
    // cut off between two records shows itself.
    if (!ReadByte(type, "record type (no message end)")) {
        return false;
    }
    // A string standing on its own is found later through stream.strings, so its id is of no use
    // here; only ReadObjectValue needs it, for an inline string.
    int32_t unusedId = 0;
    switch (type) {
        case kRecordLibrary:
            return ReadLibrary();
        case kRecordClassWithMembersAndTypes:
            return ReadClass(stream);
        case kRecordObjectString:
            return ReadObjectString(stream, unusedId);
        case kRecordArraySinglePrimitive:
            return ReadArraySinglePrimitive(stream);
        case kRecordBinaryArray:
            return ReadBinaryArray(stream);
        case kRecordMessageEnd:
            ended = true;
            return true;
        default:
            // Steps back so that the reported position is the unexpected type byte itself.
            --pos_;
            return Fail("unexpected record type " + std::to_string(type));
    }
}

bool StreamParser::ReadLibrary() {
    int32_t id = 0;
    std::string name;  // which library defined the class does not matter to us
    if (!ReadInt32(id, "library id") || !ReadString(name, "library name")) {
        return false;
    }
    if (id <= 0 || !libraryIds_.insert(id).second) {
        return Fail("library id " + std::to_string(id) + " is not positive or used twice");
    }
    return true;
}

// Reads the whole description, names, types and library, before the first value, because only the
// types tell how long each value is. A second class is refused, since its members would overwrite
// those of the first.
bool StreamParser::ReadClass(ParsedStream& stream) {
    if (stream.hasClass) {
        return Fail("a second class record");
    }
    stream.hasClass = true;
    std::string name;
    if (!ReadObjectId(stream.classId, "class object id") || !ReadString(name, "class name")) {
        return false;
    }
    if (name != kClassName) {
        return Fail("the stream holds class '" + Printable(name) + "', not " + kClassName);
    }
    int32_t libraryId = 0;
    if (!ReadMemberNames(stream) || !ReadMemberTypes(stream) ||
        !ReadInt32(libraryId, "class library id")) {
        return false;
    }
    // Only libraries already read are in the set, so the library record has to come before the
    // class, as Write places it.
    if (libraryIds_.count(libraryId) == 0) {
        return Fail("class refers to unknown library " + std::to_string(libraryId));
    }
    // Values carry no name of their own and follow in the order of the names. Reading one with the
    // wrong size would shift all the values after it.
    for (MemberInfo& member : stream.members) {
        if (!ReadMemberValue(stream, member)) {
            return false;
        }
    }
    return true;
}

bool StreamParser::ReadMemberNames(ParsedStream& stream) {
    int32_t count = 0;
    if (!ReadCount(count, "member count")) {
        return false;
    }
    // Every member costs at least a name byte and a type byte.
    if (!Need(2 * static_cast<size_t>(count), "member names and types")) {
        return false;
    }
    // FindMember returns the first match, so with a repeated name the loaded value would depend on
    // the order in the stream.
    std::set<std::string> seen;
    stream.members.resize(static_cast<size_t>(count));
    for (MemberInfo& member : stream.members) {
        if (!ReadString(member.name, "member name")) {
            return false;
        }
        if (!seen.insert(member.name).second) {
            return Fail("member '" + Printable(member.name) + "' appears twice");
        }
    }
    return true;
}

bool StreamParser::ReadMemberTypes(ParsedStream& stream) {
    // Two loops, because the stream lists the type bytes of all members first and only then the
    // extra bytes, which string members do not have.
    for (MemberInfo& member : stream.members) {
        if (!ReadByte(member.binaryType, "member type")) {
            return false;
        }
    }
    for (MemberInfo& member : stream.members) {
        if (member.binaryType == kTypeString) {
            continue;
        }
        if (member.binaryType != kTypePrimitive && member.binaryType != kTypePrimitiveArray) {
            return Fail("member '" + Printable(member.name) + "' has unsupported type " +
                        std::to_string(member.binaryType));
        }
        if (!ReadByte(member.primitiveType, "member primitive type")) {
            return false;
        }
        // Any fixed-size primitive passes, so members that are not in kMembers can be skipped.
        // Arrays must be Boolean, the one element type the array readers accept.
        const bool supported = member.binaryType == kTypePrimitive
                                   ? PrimitiveSize(member.primitiveType) > 0
                                   : member.primitiveType == kPrimitiveBoolean;
        if (!supported) {
            return Fail("member '" + Printable(member.name) + "' has unsupported primitive type " +
                        std::to_string(member.primitiveType));
        }
    }
    return true;
}

bool StreamParser::ReadMemberValue(ParsedStream& stream, MemberInfo& member) {
    if (member.binaryType != kTypePrimitive) {
        return ReadObjectValue(stream, member);
    }
    // Kept for unknown names too; the match against kMembers happens later, in ExtractMember.
    if (member.primitiveType == kPrimitiveInt32) {
        member.value.kind = MemberValue::Kind::Int32;
        return ReadInt32(member.value.number, "Int32 member value");
    }
    // Not zero here, as ReadMemberTypes has refused types without a known size. The value's kind
    // stays Skipped.
    const size_t size = PrimitiveSize(member.primitiveType);
    if (!Need(size, "primitive member value")) {
        return false;
    }
    pos_ += size;
    return true;
}

// A string or array member: an inline string, a reference to an object
// elsewhere in the stream, or null.
bool StreamParser::ReadObjectValue(ParsedStream& stream, MemberInfo& member) {
    uint8_t type = 0;
    if (!ReadByte(type, "member value record")) {
        return false;
    }
    if (type == kRecordObjectNull) {
        member.value.kind = MemberValue::Kind::Null;
        return true;
    }
    if (type == kRecordMemberReference) {
        member.value.kind = MemberValue::Kind::Reference;
        if (!ReadInt32(member.value.number, "member reference id")) {
            return false;
        }
        // Only the sign can be judged now, since the target may not have been read yet.
        // ExtractText and ExtractFlags check that it exists and has the right type.
        return member.value.number > 0 || Fail("member reference id is not positive");
    }
    // An inline string given for an array member does not match and ends in the failure below.
    if (type == kRecordObjectString && member.binaryType == kTypeString) {
        int32_t id = 0;
        if (!ReadObjectString(stream, id)) {
            return false;
        }
        member.value.kind = MemberValue::Kind::Text;
        // ReadObjectString has just filed the text under this id, so the lookup finds it and
        // creates no empty entry. It stays in the map, where another member may refer to it.
        member.value.text = stream.strings[id];
        return true;
    }
    --pos_;
    return Fail("member '" + Printable(member.name) + "' has unexpected value record type " +
                std::to_string(type));
}

bool StreamParser::ReadObjectString(ParsedStream& stream, int32_t& id) {
    std::string text;
    if (!ReadObjectId(id, "string object id") || !ReadString(text, "string value")) {
        return false;
    }
    stream.strings[id] = std::move(text);
    return true;
}

bool StreamParser::ReadArraySinglePrimitive(ParsedStream& stream) {
    int32_t id = 0;
    int32_t length = 0;
    uint8_t primitive = 0;
    if (!ReadObjectId(id, "array object id") || !ReadCount(length, "array length") ||
        !ReadByte(primitive, "array element type")) {
        return false;
    }
    // Boolean elements take one byte each, which is why ReadFlagElements can use the element count
    // as the byte count.
    if (primitive != kPrimitiveBoolean) {
        return Fail("array of primitive type " + std::to_string(primitive) + ", expected Boolean");
    }
    return ReadFlagElements(stream, id, length);
}

// The general array record; only the one-dimensional Boolean form is a flag array.
bool StreamParser::ReadBinaryArray(ParsedStream& stream) {
    int32_t id = 0;
    uint8_t layout = 0;
    int32_t rank = 0;
    if (!ReadObjectId(id, "array object id") || !ReadByte(layout, "array layout") ||
        !ReadInt32(rank, "array rank")) {
        return false;
    }
    // Checked before the length is read, because the single length that follows fits only this
    // form; with a higher rank the bytes after it would be misread.
    if (layout != kArraySingle || rank != 1) {
        return Fail("array layout " + std::to_string(layout) + " of rank " + std::to_string(rank) +
                    ", expected a one-dimensional array");
    }
    int32_t length = 0;
    uint8_t elementType = 0;
    uint8_t primitive = 0;
    if (!ReadCount(length, "array length") || !ReadByte(elementType, "array element type") ||
        !ReadByte(primitive, "array element primitive type")) {
        return false;
    }
    if (elementType != kTypePrimitive || primitive != kPrimitiveBoolean) {
        return Fail("array of element type " + std::to_string(elementType) + "/" +
                    std::to_string(primitive) + ", expected Boolean");
    }
    return ReadFlagElements(stream, id, length);
}

bool StreamParser::ReadFlagElements(ParsedStream& stream, int32_t id, int32_t length) {
    const size_t count = static_cast<size_t>(length);
    if (!Need(count, "array elements")) {
        return false;
    }
    // The id was registered as new, so this creates a fresh entry. An array of length 0 gets one
    // as well, so ExtractFlags finds it and FitSkinUnlock can pad it.
    std::vector<bool>& flags = stream.flagArrays[id];
    flags.resize(count);
    for (size_t i = 0; i < count; ++i) {
        flags[i] = bytes_[pos_ + i] != 0;  // any non-zero byte reads as true
    }
    pos_ += count;
    return true;
}

// ---------------------------------------------------------------- mapping

const MemberInfo* FindMember(const ParsedStream& stream, const char* name) {
    // Matching by name lets the stream hold its members in any order and with extra ones between
    // them. The pointer leads into stream.members and is valid only while that vector stays
    // unchanged.
    for (const MemberInfo& member : stream.members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

bool ExtractText(const ParsedStream& stream, const MemberInfo& member, std::string& text,
                 std::string& error) {
    if (member.binaryType != kTypeString) {
        error = "member '" + member.name + "' is not a string";
        return false;
    }
    // A null name is accepted and loads as an empty one.
    if (member.value.kind == MemberValue::Kind::Null) {
        text.clear();
        return true;
    }
    if (member.value.kind == MemberValue::Kind::Text) {
        text = member.value.text;
        return true;
    }
    // Only a reference is left: ReadObjectValue gives a string member no kind other than Null,
    // Text or Reference, so number holds an object id.
    const auto found = stream.strings.find(member.value.number);
    if (found == stream.strings.end()) {
        error = "member '" + member.name + "' refers to object " +
                std::to_string(member.value.number) + ", which is no string";
        return false;
    }
    text = found->second;
    return true;
}

bool ExtractFlags(const ParsedStream& stream, const MemberInfo& member, std::vector<bool>& flags,
                  std::string& error) {
    if (member.binaryType != kTypePrimitiveArray || member.primitiveType != kPrimitiveBoolean) {
        error = "member '" + member.name + "' is not a Boolean array";
        return false;
    }
    // Null counts as an array without entries, which FitSkinUnlock later turns into 20 locked
    // ones.
    if (member.value.kind == MemberValue::Kind::Null) {
        flags.clear();
        return true;
    }
    // Searching only the Boolean arrays also refuses an id that belongs to a string or to the
    // class itself. The number of flags is not judged here, as FitSkinUnlock settles it.
    const auto found = stream.flagArrays.find(member.value.number);
    if (found == stream.flagArrays.end()) {
        error = "member '" + member.name + "' refers to object " +
                std::to_string(member.value.number) + ", which is no Boolean array";
        return false;
    }
    flags = found->second;
    return true;
}

bool ExtractMember(const ParsedStream& stream, size_t index, SaveData& data, std::string& error) {
    const MemberLayout& layout = kMembers[index];
    const MemberInfo* member = FindMember(stream, layout.name);
    if (member == nullptr) {
        error = std::string("member '") + layout.name + "' is missing";
        return false;
    }
    switch (layout.kind) {
        case MemberKind::Int32:
            // A primitive of another type was skipped and left number at 0, which would pass for a
            // real value without this check.
            if (member->binaryType != kTypePrimitive || member->primitiveType != kPrimitiveInt32) {
                error = std::string("member '") + layout.name + "' is not an Int32";
                return false;
            }
            // Taken as stored, even when out of range; Read does not call FitRanges.
            data.*layout.number = member->value.number;
            return true;
        case MemberKind::Text:
            return ExtractText(stream, *member, data.player_name, error);
        case MemberKind::Flags:
            return ExtractFlags(stream, *member, data.skinUnlock, error);
    }
    return false;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 if there is none.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    uint32_t code = 0;
    // c0 and c1 could only begin overlong forms, and f5 upwards only codes above 10ffff, so no
    // branch takes them. A stray continuation byte, 80 to bf, is turned away in the same manner.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // The bytes are counted before the loop reads them, so a name that ends in the middle of a
    // character is not read past its end.
    if (length > text.size() - i) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: e2 82 ac starts with 2, becomes 0x82 and ends as
        // 0x20ac, the euro sign.
        code = (code << 6) | (next & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // Bytes can be well placed and still name no valid character: e0 80 80 is an overlong 0, ed a0
    // 80 gives the surrogate d800, and f4 90 80 80 gives 110000, beyond the last code.
    if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

// The name is shown on screen: every byte that is not part of well-formed
// UTF-8 becomes U+FFFD rather than costing the player the whole profile.
bool RepairUtf8(std::string& text) {
    std::string repaired;
    bool changed = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            repaired += "\xef\xbf\xbd";
            changed = true;
            // Moves on by a single byte, so a good character right after a broken one survives: c3
            // 41 becomes the replacement character and then 'A'. The name can grow, as each bad
            // byte turns into three.
            ++i;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    if (changed) {
        text.swap(repaired);
    }
    return changed;
}

}  // namespace

// For Read to accept the result, all four ids must be positive, and classId, stringId and arrayId
// must differ from one another.
std::vector<uint8_t> SaveFileFormat::Write(const SaveData& data, int32_t classId, int32_t libraryId,
                                           int32_t stringId, int32_t arrayId,
                                           const std::string& libraryName) {
    std::vector<uint8_t> out;
    // Only saves reallocations; the vector grows by itself if more is needed.
    out.reserve(336 + data.player_name.size() + libraryName.size());

    AppendByte(out, kRecordStreamHeader);
    // Has to be the id of the class record below, because Read compares the two.
    AppendInt32(out, classId);  // root id
    AppendInt32(out, -1);       // header id: no headers
    AppendInt32(out, 1);        // major version
    AppendInt32(out, 0);        // minor version

    AppendByte(out, kRecordLibrary);
    AppendInt32(out, libraryId);
    AppendString(out, libraryName);

    AppendByte(out, kRecordClassWithMembersAndTypes);
    AppendInt32(out, classId);
    AppendString(out, kClassName);
    AppendInt32(out, static_cast<int32_t>(kMemberCount));
    for (const MemberLayout& member : kMembers) {
        AppendString(out, member.name);
    }
    for (const MemberLayout& member : kMembers) {
        const bool isInt = member.kind == MemberKind::Int32;
        AppendByte(out, isInt                             ? kTypePrimitive
                        : member.kind == MemberKind::Text ? kTypeString
                                                          : kTypePrimitiveArray);
    }
    // The text member gets no byte here. ReadMemberTypes expects none, and an extra one would
    // shift the library id and everything after it.
    for (const MemberLayout& member : kMembers) {
        if (member.kind != MemberKind::Text) {
            AppendByte(out, member.kind == MemberKind::Int32 ? kPrimitiveInt32 : kPrimitiveBoolean);
        }
    }
    AppendInt32(out, libraryId);

    for (size_t i = 0; i < kMemberCount; ++i) {
        switch (kMembers[i].kind) {
            case MemberKind::Int32:
                AppendInt32(out, data.*kMembers[i].number);
                break;
            case MemberKind::Text:
                AppendByte(out, kRecordObjectString);
                AppendInt32(out, stringId);
                AppendString(out, data.player_name);
                break;
            case MemberKind::Flags:
                // The flags do not stand among the values: the class holds just this reference,
                // and the array record after it carries the same arrayId.
                AppendByte(out, kRecordMemberReference);
                AppendInt32(out, arrayId);
                break;
        }
    }

    AppendByte(out, kRecordArraySinglePrimitive);
    AppendInt32(out, arrayId);
    // Writes the vector's own size, so a skinUnlock of another length than 20 goes out as it is
    // and is fitted when read back.
    AppendInt32(out, static_cast<int32_t>(data.skinUnlock.size()));
    AppendByte(out, kPrimitiveBoolean);
    for (bool flag : data.skinUnlock) {
        AppendByte(out, flag ? 1 : 0);
    }

    // Without this mark ReadRecord would look for another record and report the stream as
    // truncated.
    AppendByte(out, kRecordMessageEnd);
    return out;
}

bool SaveFileFormat::Read(const uint8_t* bytes, size_t size, SaveData& out, std::string& error) {
    ParsedStream stream;
    StreamParser parser(bytes, size);
    if (!parser.Parse(stream)) {
        error = parser.Error();
        return false;
    }
    // A stream of only a header and an end mark parses without error, so the class has to be
    // checked for separately.
    if (!stream.hasClass) {
        error = "the stream holds no SaveData record";
        return false;
    }
    if (stream.rootId != stream.classId) {
        error = "the root id " + std::to_string(stream.rootId) + " is not the SaveData record " +
                std::to_string(stream.classId);
        return false;
    }
    // Filled apart from out, so a member that fails halfway leaves the caller's data untouched.
    SaveData data;
    for (size_t i = 0; i < kMemberCount; ++i) {
        if (!ExtractMember(stream, i, data, error)) {
            return false;
        }
    }
    // A wrong flag count or bad bytes in the name are repaired and logged instead of failing the
    // load, unlike a missing or wrongly typed member.
    data.FitSkinUnlock();
    if (RepairUtf8(data.player_name)) {
        Log::Line("SaveData: the stored player_name was not valid UTF-8; bad bytes replaced");
    }
    out = std::move(data);
    return true;
}

}  // namespace arena
