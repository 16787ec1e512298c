// The registered designer names and defaults are the contract with level data: an accidental
// rename of a component, field or operation, or a changed default, must fail here. After an
// intended change, regenerate with
//     WAYMARK_UPDATE_GOLDEN=1 build/release/tests/test_registry

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LevelSnippet.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {
namespace {

TEST(RegistryGolden, RegisteredNamesMatchTheCommittedList) {
    const std::string path = std::string(WAYMARK_SOURCE_DIR) + "/tests/golden/registry.txt";
    std::ostringstream actual;
    for (const auto& line : TypeRegistry::Get().DescribeNames())
        // Test-only components start with "Test" and are not part of the contract.
        if (line.find(" Test") == std::string::npos && line.find(".Test") == std::string::npos)
            actual << line << "\n";
    if (std::getenv("WAYMARK_UPDATE_GOLDEN")) {
        std::ofstream(path) << actual.str();
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual.str())
        << "the registry differs from tests/golden/registry.txt; if the change is intended, "
           "rerun with WAYMARK_UPDATE_GOLDEN=1";
}

// Editors show these on hover and docs/components.md lists them: every component, field and
// operation a level can name carries one.
TEST(RegistryGolden, EverythingRegisteredHasADescription) {
    std::vector<std::string> missing;
    auto isTest = [](const std::string& name) { return name.starts_with("Test"); };
    for (const TypeInfo* t : TypeRegistry::Get().types()) {
        if (isTest(t->name)) continue;
        if (t->create && t->summary.empty())
            missing.push_back(t->name + " (type.Summary(\"...\"))");
        for (const FieldInfo& f : t->fields)
            if (f.description.empty()) missing.push_back(t->name + "." + f.name);
        for (const OperationInfo& op : t->operations)
            if (op.description.empty())
                missing.push_back(t->name + "." + op.name + "(" + ArgKindName(op.arg) + ")");
    }
    for (const StructInfo* s : TypeRegistry::Get().structs())
        for (const FieldInfo& f : s->fields)
            if (!isTest(s->name) && f.description.empty())
                missing.push_back(s->name + "." + f.name);
    std::string list;
    for (const std::string& m : missing)
        list += "\n  " + m;
    EXPECT_TRUE(missing.empty())
        << "give these a one-line .Doc(\"...\") in their registration, then regenerate "
           "docs/components.md and schema/ (see tests/app/GeneratedFilesTest.cpp):"
        << list;
}

// Fields the components write as they run (measured, arrived, seen): other components and the
// trace read them, but a level that set one would start in a state nothing led to (a sight
// checker "visible" behind the camera raises OnSight on its first frame).
TEST(RegistryGolden, RunTimeStateIsReadableButRefusedFromLevelData) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"NavmeshNpcAi", "ReachedDestination", "true"},
        {"NavmeshNpcAi", "followD", "true"},
        {"OnSightChecker", "isVisible", "true"},
        {"OnSightChecker", "isOnSight", "true"},
        {"PlayerControlerManager", "currentMovementSpeed", "1"},
        {"PlayerControlerManager", "isGrounded", "true"},
        {"PlayerControlerManager", "canStand", "true"},
        {"PlayerCharacterControler", "currentSpeed", "1"},
        {"PlayerCharacterControler", "isCrouching", "true"},
        {"DistanceCheck", "distance", "1"},
        {"SpeedCheck", "currentSpeed", "1"},
        {"joystickThreshold", "distance", "1"},
        {"joystickThreshold", "distancePercentage", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* type = TypeRegistry::Get().Find(c.type);
        ASSERT_NE(type, nullptr);
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : type->fields)
            if (f.name == c.field) field = &f;
        ASSERT_NE(field, nullptr) << "still registered, so the trace and other components read it";
        EXPECT_TRUE(field->hidden);
        World world;
        world.CreateScene("Test");
        const auto errors = LoadLevelSnippet(
            world, std::string(R"({"objects": [{"name": "A", "components": [{"type": ")") + c.type +
                       R"(", ")" + c.field + "\": " + c.value + "}]}]}");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("/objects/0/components/0/") + c.field + ": field \"" +
                                 c.field + "\" of " + c.type +
                                 " is run-time state and cannot be set from level data"),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace
}  // namespace waymark::test
