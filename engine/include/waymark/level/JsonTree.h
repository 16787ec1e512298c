#pragma once
// A read-only JSON document in one arena, for reading level files fast: parsed with simdjson
// when the text is plain, well-formed JSON, and otherwise through the exact reader of Json.h,
// so that every message about a broken file is the one that reader gives. Values mean what
// nlohmann-json makes of the same text: members of an object are kept sorted by key, a
// non-negative integer is unsigned, a negative one signed.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "waymark/level/Json.h"

namespace waymark {

struct JsonMember;

struct JsonNode {
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    uint32_t count = 0;  // elements, members or bytes of a string
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
        const char* s;
        const JsonNode* elements;
        const JsonMember* members;
    };

    JsonNode() : u(0) {}

    bool is_null() const { return kind == Kind::Null; }
    bool is_boolean() const { return kind == Kind::Bool; }
    bool is_number() const {
        return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
    }
    bool is_number_integer() const { return kind == Kind::Integer || kind == Kind::Unsigned; }
    bool is_number_unsigned() const { return kind == Kind::Unsigned; }
    bool is_number_float() const { return kind == Kind::Float; }
    bool is_string() const { return kind == Kind::String; }
    bool is_array() const { return kind == Kind::Array; }
    bool is_object() const { return kind == Kind::Object; }

    /// Elements or members; 0 for null, 1 for any other value (as nlohmann-json counts).
    size_t size() const {
        if (kind == Kind::Array || kind == Kind::Object) return count;
        return kind == Kind::Null ? 0 : 1;
    }
    const JsonNode& operator[](size_t index) const { return elements[index]; }
    std::span<const JsonNode> array() const {
        return kind == Kind::Array ? std::span<const JsonNode>(elements, count)
                                   : std::span<const JsonNode>();
    }
    /// The members of an object in key order (empty for any other value).
    inline std::span<const JsonMember> items() const;
    /// The member's value, or null when the object has no such key (or this is no object).
    const JsonNode* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    /// The member's value, or a null value.
    const JsonNode& operator[](std::string_view key) const;

    bool get_bool() const { return b; }
    /// Numbers converted as nlohmann-json converts them.
    double get_double() const;
    int64_t get_int64() const;
    uint64_t get_uint64() const;
    std::string_view str() const { return {s, count}; }
};

struct JsonMember {
    std::string_view key;
    JsonNode value;
};

inline std::span<const JsonMember> JsonNode::items() const {
    return kind == Kind::Object ? std::span<const JsonMember>(members, count)
                                : std::span<const JsonMember>();
}

/// Owns the arena of a parsed document.
class JsonTree {
public:
    JsonTree();
    ~JsonTree();
    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;

    const JsonNode& root() const { return root_; }

    /// The tree of an nlohmann-json value (for level data that arrives parsed).
    static JsonTree FromJson(const Json& value);
    /// Parses `text` (comments allowed): problems go to `report` under `file` exactly as
    /// ParseLevelJson words them, and the result is then empty.
    static std::unique_ptr<JsonTree> Parse(std::string_view text, const std::string& file,
                                           LevelReport& report);
    /// Reads and parses a file, with ReadLevelJson's messages for files that cannot be read.
    static std::unique_ptr<JsonTree> Read(const std::filesystem::path& path,
                                          const std::string& file, LevelReport& report);
    /// Only the fast reader: false (and nothing reported) when the text is not plain JSON it
    /// can take, for the exact reader to look at. For tests and fuzzing.
    static bool ParseFast(std::string_view text, JsonTree& out);

    /// Arena storage for nodes, members and bytes, aligned for nodes.
    void* Allocate(size_t bytes);
    std::string_view CopyString(std::string_view s);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cursor_ = nullptr;
    size_t left_ = 0;
    JsonNode root_;
    friend class JsonTreeBuilder;
};

/// The nlohmann-json value of a node (for messages and checks written for nlohmann-json).
Json ToJson(const JsonNode& node);

/// "a string (\"x\")", "an integer (3)", "an array of 2", ... as DescribeJsonValue words it.
std::string DescribeJsonValue(const JsonNode& value);

}  // namespace waymark
