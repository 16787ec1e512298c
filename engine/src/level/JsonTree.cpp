/*
 * Turns JSON text, or a built nlohmann-json document, into a compact tree whose nodes, members and
 * strings lie in blocks owned by JsonTree. Text first goes through simdjson, in pieces when it is
 * large. When that path refuses a text, for an error or for something the two parsers read
 * differently, ParseLevelJson decides and words the problems, and its document is converted
 * instead. JsonTreeBuilder fills the nodes on both paths and leaves members sorted by key, the
 * order that JsonNode::find relies on. A failed fast attempt leaves the output tree as it was.
 */
#include "waymark/level/JsonTree.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include "waymark/core/Log.h"

namespace waymark {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;
// Below the exact reader's limit of 512 levels: deeper documents go to it for its message.
constexpr int kMaxDepth = 500;

// Comments become spaces, so that simdjson reads what nlohmann-json reads with comments
// ignored. False when a block comment is left open (the exact reader words that error).
bool BlankComments(char* text, size_t size) {
    // Comment bytes are replaced one for one, so the size stays the same, and slashes inside
    // strings are left alone.
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < size && text[i + 1] == '/') {
            while (i < size && text[i] != '\n' && text[i] != '\r')
                text[i++] = ' ';
        } else if (c == '/' && i + 1 < size && text[i + 1] == '*') {
            const char* close = static_cast<const char*>(
                i + 2 < size ? memmem(text + i + 2, size - i - 2, "*/", 2) : nullptr);
            if (!close) return false;
            const size_t end = static_cast<size_t>(close - text) + 2;
            std::memset(text + i, ' ', end - i);
            i = end - 1;
        }
    }
    return true;
}

// Also true for a string such as "a//b". That costs time but changes no result, as BlankComments
// tells strings apart.
bool HasComment(const char* text, size_t size) {
    const char* end = text + size;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '/', end - at)));
         ++at)
        if (at + 1 < end && (at[1] == '/' || at[1] == '*')) return true;
    return false;
}

// nlohmann-json reads -0 as a signed integer, simdjson as 0 like any other: such texts go to
// the exact reader.
bool HasMinusZero(const char* text, size_t size) {
    const char* end = text + size;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '-', end - at)));
         ++at) {
        if (at + 1 >= end || at[1] != '0') continue;
        // [-0] is found, while -0.5 is not, as its number goes on, and 1e-0 is not, as its minus
        // follows an e. A match inside a string only sends the text to the slower reader.
        const char before = at == text ? ' ' : at[-1];
        const char after = at + 2 < end ? at[2] : ' ';
        const bool numberStart = before == ' ' || before == '\t' || before == '\n' ||
                                 before == '\r' || before == '[' || before == ',' || before == ':';
        const bool integerEnd =
            !(after == '.' || after == 'e' || after == 'E' || (after >= '0' && after <= '9'));
        if (numberStart && integerEnd) return true;
    }
    return false;
}

}  // namespace

class JsonTreeBuilder {
public:
    explicit JsonTreeBuilder(JsonTree& tree) : tree_(tree) {}

    // Makes n default values in the tree's blocks. Their destructors never run, as the blocks are
    // freed as plain bytes, so T must not own anything.
    template <class T>
    T* Array(size_t n) {
        T* p = static_cast<T*>(tree_.Allocate(n * sizeof(T)));
        for (size_t i = 0; i < n; ++i)
            new (p + i) T();
        return p;
    }

    // Copies one simdjson value and all below it into n. The document's root has depth 0, so 500
    // containers may be nested and one more is refused. After false, n may be half filled, and the
    // callers drop the tree it belongs to.
    bool Fill(simdjson::dom::element e, JsonNode& n, int depth) {
        using simdjson::dom::element_type;
        switch (e.type()) {
            case element_type::ARRAY: {
                if (depth >= kMaxDepth) return false;
                simdjson::dom::array a = e.get_array().value_unsafe();
                // Counted by walking, since simdjson's own size stops at 0xFFFFFF, and the array
                // must be allocated at full length before it is filled.
                size_t count = 0;
                for ([[maybe_unused]] auto c : a)
                    ++count;
                if (count > UINT32_MAX) return false;
                JsonNode* elements = Array<JsonNode>(count);
                size_t k = 0;
                for (auto c : a)
                    if (!Fill(c, elements[k++], depth + 1)) return false;
                n.kind = JsonNode::Kind::Array;
                n.count = static_cast<uint32_t>(count);
                n.elements = elements;
                return true;
            }
            case element_type::OBJECT: {
                if (depth >= kMaxDepth) return false;
                simdjson::dom::object o = e.get_object().value_unsafe();
                size_t count = 0;
                for ([[maybe_unused]] auto f : o)
                    ++count;
                if (count > UINT32_MAX) return false;
                JsonMember* members = Array<JsonMember>(count);
                size_t k = 0;
                for (auto f : o) {
                    members[k].key = Key(f.key);
                    if (!Fill(f.value, members[k++].value, depth + 1)) return false;
                }
                // Sorting serves the binary search in find and puts equal keys side by side for
                // the check below. Members can change places freely, as they point to their
                // children and nothing points back.
                std::sort(members, members + count,
                          [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
                // A repeated key is a problem the exact reader reports with both places.
                for (size_t i = 1; i < count; ++i)
                    if (members[i].key == members[i - 1].key) return false;
                n.kind = JsonNode::Kind::Object;
                n.count = static_cast<uint32_t>(count);
                n.members = members;
                return true;
            }
            case element_type::INT64: {
                // simdjson gives INT64 for any integer that fits, while nlohmann-json reads only
                // numbers with a minus as signed. Splitting by sign makes 5 Unsigned and -5
                // Integer on both paths.
                const int64_t v = e.get_int64().value_unsafe();
                if (v < 0) {
                    n.kind = JsonNode::Kind::Integer;
                    n.i = v;
                } else {
                    n.kind = JsonNode::Kind::Unsigned;
                    n.u = static_cast<uint64_t>(v);
                }
                return true;
            }
            case element_type::UINT64:
                n.kind = JsonNode::Kind::Unsigned;
                n.u = e.get_uint64().value_unsafe();
                return true;
            case element_type::DOUBLE:
                n.kind = JsonNode::Kind::Float;
                n.d = e.get_double().value_unsafe();
                return true;
            case element_type::STRING: {
                // simdjson's strings lie in its parser's buffer, which the next parse overwrites,
                // so the tree needs a copy.
                std::string_view s = tree_.CopyString(e.get_string().value_unsafe());
                if (s.size() > UINT32_MAX) return false;
                n.kind = JsonNode::Kind::String;
                n.s = s.data();
                n.count = static_cast<uint32_t>(s.size());
                return true;
            }
            case element_type::BOOL:
                n.kind = JsonNode::Kind::Bool;
                n.b = e.get_bool().value_unsafe();
                return true;
            case element_type::NULL_VALUE:
                n.kind = JsonNode::Kind::Null;
                return true;
        }
        return false;
    }

    // Keys repeat from object to object (every scene object has its "name" and "components"):
    // each distinct short key is copied once, up to a bound that keeps a document of distinct
    // keys (a mixer's parameters) from filling the table.
    std::string_view Key(std::string_view key) {
        if (key.size() > 32) return tree_.CopyString(key);
        if (auto it = keys_.find(key); it != keys_.end()) return *it;
        const std::string_view copy = tree_.CopyString(key);
        // The table holds the view of the copy, never of key, whose bytes belong to the parser. A
        // full table still serves the keys it has; other keys are then copied at each use.
        if (keys_.size() < 4096) keys_.insert(copy);
        return copy;
    }

    // Numbers keep the kind nlohmann-json gave them, so a 5 that code stored as signed is Integer
    // here, though the text 5 gives Unsigned. Null and binary values both become Null.
    void From(const Json& v, JsonNode& n) {
        switch (v.type()) {
            case Json::value_t::boolean:
                n.kind = JsonNode::Kind::Bool;
                n.b = v.get<bool>();
                return;
            case Json::value_t::number_integer:
                n.kind = JsonNode::Kind::Integer;
                n.i = v.get<int64_t>();
                return;
            case Json::value_t::number_unsigned:
                n.kind = JsonNode::Kind::Unsigned;
                n.u = v.get<uint64_t>();
                return;
            case Json::value_t::number_float:
                n.kind = JsonNode::Kind::Float;
                n.d = v.get<double>();
                return;
            case Json::value_t::string: {
                std::string_view s = tree_.CopyString(v.get_ref<const std::string&>());
                n.kind = JsonNode::Kind::String;
                n.s = s.data();
                n.count = static_cast<uint32_t>(s.size());
                return;
            }
            case Json::value_t::array: {
                JsonNode* elements = Array<JsonNode>(v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    From(v[i], elements[i]);
                n.kind = JsonNode::Kind::Array;
                n.count = static_cast<uint32_t>(v.size());
                n.elements = elements;
                return;
            }
            case Json::value_t::object: {
                // nlohmann-json keeps members sorted by key already.
                JsonMember* members = Array<JsonMember>(v.size());
                size_t k = 0;
                for (const auto& [key, value] : v.items()) {
                    members[k].key = tree_.CopyString(key);
                    From(value, members[k++].value);
                }
                n.kind = JsonNode::Kind::Object;
                n.count = static_cast<uint32_t>(v.size());
                n.members = members;
                return;
            }
            default:
                n.kind = JsonNode::Kind::Null;
                return;
        }
    }

    JsonNode& Root() { return tree_.root_; }

private:
    JsonTree& tree_;
    std::unordered_set<std::string_view> keys_;
};

const JsonNode* JsonNode::find(std::string_view key) const {
    // The binary search needs members sorted by key. Null means that the node is not an object or
    // lacks the key; a found value belongs to the tree and must not outlive it.
    if (kind != Kind::Object) return nullptr;
    const JsonMember* end = members + count;
    const JsonMember* at = std::lower_bound(
        members, end, key, [](const JsonMember& m, std::string_view k) { return m.key < k; });
    return at != end && at->key == key ? &at->value : nullptr;
}

const JsonNode& JsonNode::operator[](std::string_view key) const {
    // One shared node stands in for every missing value, so lookups can be chained without null
    // checks. Callers that must tell a missing member from a present one need find.
    static const JsonNode kNull;
    const JsonNode* v = find(key);
    return v ? *v : kNull;
}

// Each numeric kind is converted and anything else gives 0.0, so check the kind where a zero and a
// wrong type must differ. Integers beyond 2^53 in size may be rounded.
double JsonNode::get_double() const {
    switch (kind) {
        case Kind::Integer:
            return static_cast<double>(i);
        case Kind::Unsigned:
            return static_cast<double>(u);
        case Kind::Float:
            return d;
        default:
            return 0.0;
    }
}

int64_t JsonNode::get_int64() const {
    switch (kind) {
        case Kind::Integer:
            return i;
        case Kind::Unsigned:
            return static_cast<int64_t>(u);
        case Kind::Float:
            // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int64_t>(d);
        default:
            return 0;
    }
}

uint64_t JsonNode::get_uint64() const {
    switch (kind) {
        case Kind::Integer:
            return static_cast<uint64_t>(i);
        case Kind::Unsigned:
            return u;
        case Kind::Float:
            return static_cast<uint64_t>(d);
        default:
            return 0;
    }
}

JsonTree::JsonTree() = default;
JsonTree::~JsonTree() = default;
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;

void* JsonTree::Allocate(size_t bytes) {
    constexpr size_t kAlign = alignof(JsonMember);
    // Rounding up keeps the next address aligned for nodes and members, even after a string: with
    // an alignment of 8, 13 bytes take 16.
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (bytes > left_) {
        // Large arrays get a block of their own, so that blocks stay mostly full.
        const size_t size = std::max(kBlockBytes, bytes);
        blocks_.push_back(std::make_unique<char[]>(size));
        // A request of 64 KiB or more gets its block without moving cursor_, so the rest of the
        // current block stays in use. A smaller one that does not fit starts a new block and gives
        // up what was left of the old one.
        if (bytes >= kBlockBytes) return blocks_.back().get();
        cursor_ = blocks_.back().get();
        left_ = size;
    }
    void* p = cursor_;
    cursor_ += bytes;
    left_ -= bytes;
    return p;
}

// No terminating zero is added, so the length must travel with the pointer. An empty string takes
// no space and has a null pointer.
std::string_view JsonTree::CopyString(std::string_view s) {
    if (s.empty()) return {};
    char* p = static_cast<char*>(Allocate(s.size()));
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
}

JsonTree JsonTree::FromJson(const Json& value) {
    JsonTree tree;
    JsonTreeBuilder b(tree);
    b.From(value, b.Root());
    return tree;
}

namespace {

// `data` holds `size` bytes of text and is at least `capacity` long (simdjson reads past the
// text); it may be changed.
// Large documents are read a piece at a time, so that simdjson's buffers (about fourteen
// bytes for every byte of text) are sized for a piece, not for the whole file: the top-level
// object's members one by one and, inside an array member (a scene's objects), each element on
// its own. The pieces are what the whole document would have given, checked the same way;
// anything this reading does not expect sends the text to the whole-document reading.
constexpr size_t kPieceBytes = 1 << 20;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipSpace(const char* data, size_t at, size_t size) {
    while (at < size && IsSpace(data[at]))
        ++at;
    return at;
}

// One past the quote closing the string whose opening quote is at `at`; 0 when the text ends
// first.
size_t StringEnd(const char* data, size_t at, size_t size) {
    for (size_t i = at + 1; i < size;) {
        const void* q = std::memchr(data + i, '"', size - i);
        if (!q) return 0;
        const size_t quote = static_cast<size_t>(static_cast<const char*>(q) - data);
        // A quote closes the string only after an even number of backslashes: in "a\\" the two
        // belong together and the string ends, in "a\"b" the single one escapes the quote. The
        // count stops at the opening quote at the latest.
        size_t backslashes = 0;
        while (data[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
        i = quote + 1;
    }
    return 0;
}

// The end of the value starting at `at` (one past it), found by matching brackets outside
// strings; 0 when the text ends first. Only a skeleton: simdjson checks the piece itself.
size_t ValueEnd(const char* data, size_t at, size_t size) {
    if (at >= size) return 0;
    if (data[at] == '"') return StringEnd(data, at, size);
    if (data[at] != '{' && data[at] != '[') {
        // A number or literal ends at the first blank, comma or closing bracket. With nothing
        // there, as after the comma in [1,], the end equals the start and Piece fails on the empty
        // text.
        size_t i = at;
        while (i < size && !IsSpace(data[i]) && data[i] != ',' && data[i] != '}' && data[i] != ']')
            ++i;
        return i;
    }
    static const auto kSpecial = [] {
        std::array<bool, 256> t{};
        for (unsigned char c : {'"', '{', '}', '[', ']'})
            t[c] = true;
        return t;
    }();
    int depth = 0;
    for (size_t i = at; i < size; ++i) {
        const char c = data[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        if (c == '"') {
            // Skipping the whole string keeps its brackets out of the count. StringEnd gives one
            // past the quote and the loop adds one again, hence the step back.
            i = StringEnd(data, i, size);
            if (!i) return 0;
            --i;
        } else if (c == '{' || c == '[') {
            // Both kinds of bracket share one count, so {] passes here and fails in simdjson.
            ++depth;
        } else if (--depth == 0) {
            return i + 1;
        }
    }
    return 0;
}

class PieceReader {
public:
    PieceReader(const char* data, size_t size, JsonTreeBuilder& builder)
        : data_(data), size_(size), b_(builder) {}

    // Reads a top-level object member by member and checks by hand what no piece covers: its
    // braces, commas and colons, the end of the text and repeated keys. After false, which any
    // other kind of root also gives, ParseFastInPlace reads the whole text at once.
    bool Document(JsonNode& root) {
        size_t at = SkipSpace(data_, 0, size_);
        if (at >= size_ || data_[at] != '{') return false;
        at = SkipSpace(data_, at + 1, size_);
        std::vector<std::pair<std::string_view, JsonNode>> members;
        if (at < size_ && data_[at] == '}') {
            ++at;
        } else {
            for (;;) {
                const size_t keyEnd = ValueEnd(data_, at, size_);
                // A trailing comma is refused here, as the closing brace is then found where a
                // quote must be.
                if (!keyEnd || data_[at] != '"') return false;
                JsonNode key;
                // The key is parsed as a piece too, so that its escapes are decoded before keys
                // are compared. Its view points into the tree and so outlives the next parse.
                if (!Piece(at, keyEnd, key, 1) || !key.is_string()) return false;
                at = SkipSpace(data_, keyEnd, size_);
                if (at >= size_ || data_[at] != ':') return false;
                at = SkipSpace(data_, at + 1, size_);
                // An array's elements are pieces of their own, found as they are read.
                JsonNode value;
                const size_t end = at < size_ && data_[at] == '[' ? Elements(at, value)
                                                                  : ValueEnd(data_, at, size_);
                // end is tested first: it is 0 when the text has run out, and data_[at] would then
                // lie past it. Arrays were already filled by Elements.
                if (!end || (data_[at] != '[' && !Piece(at, end, value, 1))) return false;
                members.emplace_back(key.str(), value);
                at = SkipSpace(data_, end, size_);
                if (at < size_ && data_[at] == ',') {
                    at = SkipSpace(data_, at + 1, size_);
                    continue;
                }
                if (at < size_ && data_[at] == '}') {
                    ++at;
                    break;
                }
                return false;
            }
        }
        if (SkipSpace(data_, at, size_) != size_) return false;
        // The number of members is known only now, so they move from the vector to the tree here;
        // the copied nodes still point to the same children.
        JsonMember* out = b_.Array<JsonMember>(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            out[i].key = members[i].first;
            out[i].value = members[i].second;
        }
        std::sort(out, out + members.size(),
                  [](const JsonMember& a, const JsonMember& c) { return a.key < c.key; });
        for (size_t i = 1; i < members.size(); ++i)
            if (out[i].key == out[i - 1].key) return false;
        root.kind = JsonNode::Kind::Object;
        root.count = static_cast<uint32_t>(members.size());
        root.members = out;
        return true;
    }

private:
    // One value of text [from, to) read by simdjson at `depth` of the document.
    bool Piece(size_t from, size_t to, JsonNode& n, int depth) {
        simdjson::dom::element e;
        // The last argument stops simdjson from copying the text; what it reads past the piece is
        // the text behind it or the buffer's padding. parser_ is reused, and each parse
        // invalidates the element before it, so Fill must copy all it needs before returning.
        if (parser_.parse(reinterpret_cast<const uint8_t*>(data_ + from), to - from, false).get(e))
            return false;
        return b_.Fill(e, n, depth);
    }
    // An array member, each element a piece of its own; returns one past its end, or 0.
    size_t Elements(size_t from, JsonNode& n) {
        std::vector<JsonNode> elements;
        size_t at = SkipSpace(data_, from + 1, size_);
        if (at < size_ && data_[at] == ']') {
            ++at;
        } else {
            for (;;) {
                const size_t end = ValueEnd(data_, at, size_);
                if (!end) return 0;
                elements.emplace_back();
                // The root object is at depth 0 and this array at 1, so depth 2 keeps the nesting
                // limit the same as for a whole document.
                if (!Piece(at, end, elements.back(), 2)) return 0;
                at = SkipSpace(data_, end, size_);
                if (at < size_ && data_[at] == ',') {
                    at = SkipSpace(data_, at + 1, size_);
                    continue;
                }
                if (at < size_ && data_[at] == ']') {
                    ++at;
                    break;
                }
                return 0;
            }
        }
        if (elements.size() > UINT32_MAX) return 0;
        JsonNode* out = b_.Array<JsonNode>(elements.size());
        std::copy(elements.begin(), elements.end(), out);
        n.kind = JsonNode::Kind::Array;
        n.count = static_cast<uint32_t>(elements.size());
        n.elements = out;
        return at;
    }

    const char* data_;
    size_t size_;
    JsonTreeBuilder& b_;
    simdjson::dom::parser parser_;
};

// False means only that the exact reader must decide, not that the text is malformed. out changes
// only on success, but data may have lost its comments by then.
bool ParseFastInPlace(char* data, size_t size, size_t capacity, JsonTree& out) {
    if (size >= 1 && static_cast<unsigned char>(data[0]) == 0xEF) return false;  // a BOM
    // A NUL ends a line comment for nlohmann-json, and is wrong anywhere else.
    if (std::memchr(data, '\0', size)) return false;
    if (HasComment(data, size) && !BlankComments(data, size)) return false;
    if (HasMinusZero(data, size)) return false;
    if (capacity < size + simdjson::SIMDJSON_PADDING) return false;
    if (size > kPieceBytes) {
        JsonTree tree;
        JsonTreeBuilder b(tree);
        if (PieceReader(data, size, b).Document(b.Root())) {
            out = std::move(tree);
            return true;
        }
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(reinterpret_cast<const uint8_t*>(data), size, false).get(root)) return false;
    JsonTree tree;
    JsonTreeBuilder b(tree);
    if (!b.Fill(root, b.Root(), 0)) return false;
    out = std::move(tree);
    return true;
}

}  // namespace

bool JsonTree::ParseFast(std::string_view text, JsonTree& out) {
    // The copy gives simdjson its padding and lets comments be blanked while the caller's text
    // stays whole for the exact reader.
    std::vector<char> buffer(text.size() + simdjson::SIMDJSON_PADDING);
    std::memcpy(buffer.data(), text.data(), text.size());
    return ParseFastInPlace(buffer.data(), text.size(), buffer.size(), out);
}

// A null result comes with the problems added to report. A text that only the fast path refuses
// still gives a tree.
std::unique_ptr<JsonTree> JsonTree::Parse(std::string_view text, const std::string& file,
                                          LevelReport& report) {
    auto tree = std::make_unique<JsonTree>();
    if (ParseFast(text, *tree)) return tree;
    auto doc = ParseLevelJson(text, file, report);
    if (!doc) return nullptr;
    *tree = FromJson(*doc);
    return tree;
}

std::unique_ptr<JsonTree> JsonTree::Read(const std::filesystem::path& path, const std::string& file,
                                         LevelReport& report) {
    if (std::string problem = FileProblem(path); !problem.empty()) {
        report.Add(file, "", problem);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!in || ec) {
        report.Add(file, "", "file cannot be read");
        return nullptr;
    }
    std::vector<char> buffer(static_cast<size_t>(size) + simdjson::SIMDJSON_PADDING);
    in.read(buffer.data(), static_cast<std::streamsize>(size));
    const size_t got = static_cast<size_t>(in.gcount());
    // A file that became shorter after its size was taken is accepted as read; stopping short
    // without reaching the end is an error.
    if (in.bad() || (got < size && !in.eof())) {
        report.Add(file, "", "file cannot be read");
        return nullptr;
    }
    const std::string_view text(buffer.data(), got);
    // The exact reader needs the text as it was when the fast one gives up after blanking
    // its comments.
    if (HasComment(text.data(), text.size())) return Parse(text, file, report);
    auto tree = std::make_unique<JsonTree>();
    // There are no comments to blank here, so text still holds the file's own bytes if the exact
    // reader has to take over.
    if (ParseFastInPlace(buffer.data(), got, buffer.size(), *tree)) return tree;
    auto doc = ParseLevelJson(text, file, report);
    if (!doc) return nullptr;
    *tree = FromJson(*doc);
    return tree;
}

// Copies the node and everything below it, so the result does not depend on the tree. Signed,
// unsigned and floating numbers keep their kinds.
Json ToJson(const JsonNode& n) {
    switch (n.kind) {
        case JsonNode::Kind::Null:
            return Json();
        case JsonNode::Kind::Bool:
            return Json(n.b);
        case JsonNode::Kind::Integer:
            return Json(n.i);
        case JsonNode::Kind::Unsigned:
            return Json(n.u);
        case JsonNode::Kind::Float:
            return Json(n.d);
        case JsonNode::Kind::String:
            return Json(std::string(n.str()));
        case JsonNode::Kind::Array: {
            Json out = Json::array();
            for (const JsonNode& e : n.array())
                out.push_back(ToJson(e));
            return out;
        }
        case JsonNode::Kind::Object: {
            Json out = Json::object();
            for (const JsonMember& m : n.items())
                out[std::string(m.key)] = ToJson(m.value);
            return out;
        }
    }
    return Json();
}

// Arrays and objects are answered directly, in the words of the Json version, so that a large one
// is not copied just to be described. Other values are converted to share that version's wording.
std::string DescribeJsonValue(const JsonNode& v) {
    if (v.is_array()) return Concat("an array of ", v.size());
    if (v.is_object()) return "an object";
    return DescribeJsonValue(ToJson(v));
}

}  // namespace waymark
