/*
 * Binds C++ members of the test types to the names that level JSON uses for them, so a scene can
 * set a field or call an operation by string. Each block hands member pointers to the reflection
 * registry, and some fields add a limit on their values. The asset kind at the end joins a file
 * suffix to a loader that turns parsed JSON into a TestData.
 */
#include "level/LevelTestTypes.h"

#include <nlohmann/json.hpp>

#include "waymark/level/AssetKinds.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {

WAYMARK_STRUCT(TestCase, "TestCase") {
    type.Field<&TestCase::number>("number");
    type.Field<&TestCase::OnCase>("OnCase");
}

WAYMARK_COMPONENT(TestTarget, "TestTarget") {
    type.Operation<&TestTarget::_Ping>("_Ping");
    // Both overloads share one name, so the cast is needed to pick which member is meant. The
    // argument in the level decides between them: 4.0 reaches the int32_t one and records
    // "load#4".
    type.Operation<static_cast<void (TestTarget::*)(std::string)>(&TestTarget::_Load)>("_Load");
    type.Operation<static_cast<void (TestTarget::*)(int32_t)>(&TestTarget::_Load)>("_Load");
    type.Operation<&TestTarget::_Scale>("_Scale");
    type.Operation<&TestTarget::_Flag>("_Flag");
    type.Operation<&TestTarget::_Pick>("_Pick");
}

WAYMARK_COMPONENT(TestKinds, "TestKinds") {
    type.Field<&TestKinds::flag>("flag");
    type.Field<&TestKinds::count>("count");
    type.Field<&TestKinds::speed>("speed");
    type.Field<&TestKinds::label>("label");
    type.Field<&TestKinds::size>("size");
    type.Field<&TestKinds::offset>("offset");
    type.Field<&TestKinds::turn>("turn");
    type.Field<&TestKinds::tint>("tint");
    type.Field<&TestKinds::mode>("mode");
    type.Field<&TestKinds::mask>("mask");
    type.Field<&TestKinds::numbers>("numbers");
    type.Field<&TestKinds::cases>("cases");
    type.Field<&TestKinds::target>("target");
    type.Field<&TestKinds::targetComponent>("targetComponent");
    type.Field<&TestKinds::data>("data");
    type.Field<&TestKinds::spawn>("spawn");
    type.Field<&TestKinds::OnFire>("OnFire");
    type.Field<&TestKinds::secret>("secret").Hidden();
}

// The defaults in the header lie within these limits, so an object that sets none of the fields
// starts valid.
WAYMARK_COMPONENT(TestRanged, "TestRanged") {
    type.Field<&TestRanged::size>("size").Min(0);
    type.Field<&TestRanged::volume>("volume").Range(0, 1);
    type.Field<&TestRanged::length>("length").Above(0);
    type.Field<&TestRanged::layer>("layer").Range(0, 31);
    type.Field<&TestRanged::name>("name").NonEmpty();
    type.Field<&TestRanged::steps>("steps").Range(0, 10).NonEmpty();
}

namespace {
std::unique_ptr<Asset> LoadTestData(const nlohmann::json& doc, AssetLoadContext& ctx) {
    auto a = std::make_unique<TestData>();
    // The order matters: contains comes before the const operator[], which must not be used with
    // an absent key. 2.5 and "3" are refused, and so is a document that is no object, also at
    // "/value".
    if (!doc.is_object() || !doc.contains("value") || !doc["value"].is_number_integer()) {
        ctx.Error("/value", "expected an integer");
        return nullptr;
    }
    a->value = doc["value"].get<int>();
    return a;
}
}  // namespace

WAYMARK_ASSET_KIND("testdata", {".testdata.json"}, &LoadTestData, nullptr);

}  // namespace waymark::test
