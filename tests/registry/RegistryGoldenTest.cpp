// The registered designer names are the contract with level data: an accidental rename of a
// component, field or operation must fail here. After an intended change, regenerate with
//     WAYMARK_UPDATE_GOLDEN=1 build/release/tests/test_registry

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace waymark::test
