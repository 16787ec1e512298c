// A kind of value registered by a test alone, from one entry: level data checks and writes it,
// the schema, the component reference and the trace show it, and an event list sets it. Its
// own test program, so that the component using it stays out of every other registry.

#include <gtest/gtest.h>

#include <cstring>

#include "../../engine/src/level/ScenePlan.h"
#include "../../engine/src/level/ValueChecker.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/events/EventList.h"
#include "waymark/level/SampleValue.h"
#include "waymark/level/Schema.h"
#include "waymark/reflect/ComponentDocs.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {
namespace {

// A loudness: 0 dB or below.
struct Decibels {
    float db = 0.f;
};

// A number read from level data is kept in the recipe's f[0]. From there write copies it into the
// component's field, while for an event entry argOf hands it on as a float argument that fromArg
// stores. The hooks get untyped pointers and cast them to Decibels unchecked, so the entry may be
// registered for that type alone.
ValueKindInfo DecibelsKind() {
    ValueKindInfo k;
    k.name = "decibels";
    k.docs = [](const TypeDesc&) { return std::string("loudness in dB, at most 0"); };
    k.text = [](const TypeDesc&, const void* v) {
        return Concat(static_cast<const Decibels*>(v)->db, " dB");
    };
    k.arg = ArgKind::Float;
    // Prints as the text hook does, so that a value looks the same in the trace as in the
    // reference: -3 becomes "-3 dB".
    k.argText = [](const Arg& a) { return Concat(a.f, " dB"); };
    k.fromArg = [](const Arg& a, void* v) { static_cast<Decibels*>(v)->db = a.f; };
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const loader::Path& at,
                loader::ValueChecker& c) {
        // The type is tested first because || stops there, so get_double runs only on a number.
        // Both ends are allowed: 0 and -200 pass, 3 is refused.
        if (!v.is_number() || v.get_double() > 0 || v.get_double() < -200)
            return c.Error(
                at, Concat("expected a loudness in decibels, from -200 to 0", loader::Got(v)));
        // Without a recipe to fill, the value has still been checked. A refused value returns
        // before this line and leaves the recipe untouched.
        if (out) out->f[0] = static_cast<float>(v.get_double());
    };
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.f = v.f[0]; };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, loader::SceneWriter&) {
        static_cast<Decibels*>(dst)->db = r.f[0];
    };
    // The limits repeat those in read, so a change to one needs the other. A lambda cannot deduce
    // its result from a braced list, hence the stated Json.
    k.schema = [](const TypeDesc&) -> Json {
        return {{"type", "number"}, {"minimum", -200}, {"maximum", 0}};
    };
    // Gives the bare number, not the "-6 dB" text, to match the "number" type of the schema.
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json {
        return static_cast<const Decibels*>(v)->db;
    };
    // A Unit between 0 and 1 is spread from 0 down to -200, the range that read accepts.
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Unit() * -200.f; };
    return k;
}

// The pointer is never read: its type picks this overload. The local static registers the entry on
// the first call and gives later calls the same kind, so it is not registered twice.
ValueKind WaymarkValueKind(const Decibels*) {
    static const ValueKind kind = RegisterValueKind(DecibelsKind());
    return kind;
}

class TestSpeaker : public Component {
public:
    Decibels volume{-6.f};
    Quat facing{1.f, 0.f, 0.f, 0.f};  // gives this program a field of each built-in kind
    EventList OnPlay;
};

WAYMARK_COMPONENT(TestSpeaker, "TestSpeaker") {
    type.Summary("A test speaker.");
    type.Field<&TestSpeaker::volume>("volume").Doc("How loud it plays.");
    type.Field<&TestSpeaker::facing>("facing").Doc("Where it faces.");
    type.Field<&TestSpeaker::OnPlay>("OnPlay").Doc("Raised by the test.");
}

class ValueKindTest : public WorldFixture {};

TEST_F(ValueKindTest, LevelDataChecksAndWritesTheKind) {
    struct Case {
        const char* value;
        float db;             // when it loads
        const char* problem;  // else
    } cases[] = {
        {"-12", -12.f, nullptr},
        {"0", 0.f, nullptr},
        {"3", 0.f,
         "/objects/0/components/0/volume: expected a loudness in decibels, from -200 "
         "to 0, got an integer (3)"},
        {"\"loud\"", 0.f, "expected a loudness in decibels, from -200 to 0, got a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<SceneObject*> roots;
        const auto problems = LoadLevelSnippet(
            *world,
            Concat(
                R"({"objects": [{"name": "S", "components": [{"type": "TestSpeaker", "volume": )",
                c.value, "}]}]}"),
            &roots);
        if (c.problem) {
            // The count is checked before indexing. A refused value has no component to look at,
            // so the case ends here.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
            continue;
        }
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->GetComponent<TestSpeaker>()->volume.db, c.db);
    }
}

TEST_F(ValueKindTest, SchemaReferenceAndRegistryListShowTheKind) {
    // Held by value, so that the fragment does not depend on how long the schema returned by the
    // call lives.
    const Json volume = BuildLevelSchema(
        SchemaRoot::Scene)["definitions"]["component.TestSpeaker"]["properties"]["volume"];
    // Three sources meet here: the schema hook gives the type and limits, schemaDefault the
    // default, and the field's Doc the description.
    EXPECT_EQ(volume, (Json{{"type", "number"},
                            {"minimum", -200},
                            {"maximum", 0},
                            {"default", -6.f},
                            {"description", "How loud it plays."}}));

    const std::string docs = ComponentReference();
    EXPECT_NE(docs.find("| `volume` | loudness in dB, at most 0 | `-6 dB` | How loud it plays. |"),
              std::string::npos)
        << docs;

    const auto names = TypeRegistry::Get().DescribeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "  field TestSpeaker.volume: decibels = -6 dB"),
              names.end());
}

TEST_F(ValueKindTest, AnEntrySetsTheKindAndTheTracePrintsIt) {
    std::vector<SceneObject*> roots;
    const auto problems = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "S", "components": [{"type": "TestSpeaker", "OnPlay": [
            {"target": "S", "component": "TestSpeaker", "set": "volume", "value": -3}]}]}]})",
                                           &roots);
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto& speaker = *roots.at(0)->GetComponent<TestSpeaker>();

    // Tracing is on only around the raise, so that trace lines from loading stay out of the
    // comparison. No ASSERT stands in between, as its early return would leave tracing on.
    Log::SetTraceEnabled(true);
    speaker.OnPlay.Raise();
    Log::SetTraceEnabled(false);
    EXPECT_EQ(speaker.volume.db, -3.f);
    EXPECT_EQ(
        log.Texts(LogLevel::Trace),
        (std::vector<std::string>{"raise S.TestSpeaker.OnPlay", "set S.TestSpeaker.volume -3 dB"}));

    // The entry's value is checked as the field's own.
    const auto refused = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "T", "components": [{"type": "TestSpeaker", "OnPlay": [
            {"target": "T", "component": "TestSpeaker", "set": "volume", "value": 5}]}]}]})");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("/OnPlay/0/value: expected a loudness in decibels"),
              std::string::npos)
        << refused[0];
}

// Draws the same plain values each time, so that a drawn value's fate is known.
class PlainSource final : public ValueSource {
public:
    bool Bool() override { return true; }
    int32_t Int() override { return 1; }
    float Number(bool) override { return 1.f; }
    float Unit() override { return 0.5f; }
    uint32_t Bits() override { return 1; }
    std::string Text() override { return "x"; }
    size_t Pick(size_t) override { return 0; }
    // Bounds the drawing of nested types: the depth starts at 0, Nested raises it to 1 and then 2,
    // and there this says no. Nested does not test the depth itself, so the caller has to ask
    // first.
    bool CanNest() override { return depth_ < 2; }
    Json Nested(const TypeDesc& t) override {
        ++depth_;
        Json v = SampleValue(t, *this);
        // Back to the former depth, so that one source can serve field after field.
        --depth_;
        return v;
    }
    // The null drawn for a reference is why the test below excuses the three reference kinds from
    // its null check.
    Json ObjectPath(const std::type_info*) override { return nullptr; }
    Json AssetFile(const char*) override { return nullptr; }
    Json Entries() override { return Json::array(); }

private:
    int depth_ = 0;
};

// Levels generated to test the loader (the fuzzers) draw values by their kinds: every built-in
// kind draws one, and so does a kind added by its entry alone.
TEST_F(ValueKindTest, GeneratedLevelsDrawValuesOfEveryKind) {
    PlainSource source;
    // Indexed by the kind's number. An added kind such as decibels lies beyond the built-in ones,
    // and the guard in the loop keeps it from indexing past the end.
    std::vector<bool> drawn(kBuiltinValueKinds);
    for (const TypeInfo* t : TypeRegistry::Get().types())
        for (const FieldInfo& f : t->fields) {
            if (f.hidden) continue;
            const auto kind = static_cast<size_t>(f.type->kind);
            const Json v = SampleValue(*f.type, source);
            if (kind < kBuiltinValueKinds) {
                EXPECT_FALSE(v.is_null() && f.type->kind != ValueKind::ObjectRef &&
                             f.type->kind != ValueKind::ComponentRef &&
                             f.type->kind != ValueKind::AssetRef)
                    << t->name << "." << f.name;
                drawn[kind] = true;
            }
        }
    for (size_t k = 0; k < kBuiltinValueKinds; ++k)
        EXPECT_TRUE(drawn[k]) << "no registered field of kind " << ValueKindName(ValueKind(k));

    const FieldInfo& volume = *TypeOf<TestSpeaker>().FindField("volume");
    const Json v = SampleValue(*volume.type, source);
    // PlainSource's 0.5 times -200. The same value must then pass read when it is loaded as level
    // data.
    EXPECT_EQ(v, Json(-100.f));
    EXPECT_TRUE(LoadLevelSnippet(*world, Concat(R"({"objects": [{"name": "S", "components": )",
                                                R"([{"type": "TestSpeaker", "volume": )",
                                                v.dump(), "}]}]}"))
                    .empty());
}

}  // namespace
}  // namespace waymark::test
