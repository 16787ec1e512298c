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

}  // namespace
}  // namespace waymark::test
