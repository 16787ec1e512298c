// A scene file: checked as the only scene of a project, loaded, and run for a few frames. The
// fast reader must also take only what the exact one takes, and read it to the same values.

#include <cstdlib>

#include "FuzzSupport.h"
#include "waymark/level/JsonTree.h"
#include "waymark/scenes/GameSession.h"

using namespace waymark;

namespace {

// Compares the two trees depth first and stops at the first difference. The kind must match as
// well as the value, so an integer 1 in one tree and a float 1.0 in the other count as different.
bool Same(const JsonNode& n, const Json& j) {
    switch (n.kind) {
        case JsonNode::Kind::Null:
            return j.is_null();
        case JsonNode::Kind::Bool:
            return j.is_boolean() && j.get<bool>() == n.b;
        case JsonNode::Kind::Integer:
            // is_number_integer() also holds for unsigned numbers, so they are excluded here: a 5
            // that the exact reader stores as unsigned matches only Kind::Unsigned.
            return j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() == n.i;
        case JsonNode::Kind::Unsigned:
            return j.is_number_unsigned() && j.get<uint64_t>() == n.u;
        case JsonNode::Kind::Float:
            return j.is_number_float() && j.get<double>() == n.d;
        case JsonNode::Kind::String:
            return j.is_string() && j.get_ref<const std::string&>() == n.str();
        case JsonNode::Kind::Array:
            if (!j.is_array() || j.size() != n.size()) return false;
            for (size_t i = 0; i < n.size(); ++i)
                if (!Same(n[i], j[i])) return false;
            return true;
        case JsonNode::Kind::Object: {
            // Equal sizes keep the index i below in range, since it advances once per member of j.
            if (!j.is_object() || j.size() != n.size()) return false;
            size_t i = 0;
            for (const auto& [key, value] : j.items()) {
                // Members are paired by position, so both trees must also list their keys in the
                // same order.
                const JsonMember& m = n.items()[i++];
                if (m.key != key || !Same(m.value, value)) return false;
            }
            return true;
        }
    }
    return false;
}

void CheckFastReader(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonTree tree;
    // The check runs one way: the fast reader may refuse any text, but what it accepts the exact
    // one must accept too.
    if (!JsonTree::ParseFast(text, tree)) return;
    LevelReport report;
    auto doc = ParseLevelJson(text, "fuzz", report);
    if (!doc || !Same(tree.root(), *doc)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Written once per process, as the project stays the same while the scene file it names is
    // rewritten for every input.
    static const auto project = [] {
        const char text[] = R"({"scenes": ["fuzz/Fuzz.scene.json"], "tags": ["Tool"],
                                "layers": {"8": "Interactable"}})";
        return fuzz::WriteInput("fuzz.game.json", reinterpret_cast<const uint8_t*>(text),
                                sizeof text - 1);
    }();
    // Comes before the session, whose early return on a refused scene would otherwise skip it.
    CheckFastReader(data, size);
    fuzz::WriteInput("fuzz/Fuzz.scene.json", data, size);
    GameSession session;
    LevelReport report;
    if (!session.Open(project, report) || !session.Start(0, report)) return 0;
    for (int frame = 0; frame < 5 && !session.world().quitRequested(); ++frame)
        session.Step(1.f / 60.f);
    return 0;
}
