/*
 * Builds the frame's draw lists from a small world and inspects them without a graphics context.
 * Tests add renderers, lights and fog through the fixture, call Build, and read the queue; changes
 * take effect at the next Build, with no world step between. The queue refers to its contents by
 * index: draw items point into the light list, and shadow views point into the caster list through
 * a second index list. Those indices hold only until the next Build.
 */
#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Fog.h"
#include "waymark/render/Light.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderQueue.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"

namespace waymark::test {
namespace {

// The frame's CPU side, without drawing: what is drawn in which order, which lights reach which
// renderer, and the shadow views.
class RenderQueueTest : public WorldFixture {
protected:
    RenderQueueTest() {
        SceneObject& c = Create("Main Camera");
        // The tag marks this as the main camera. From z = -10 it looks along +z, so larger z means
        // farther away in these tests.
        c.SetTag("MainCamera");
        camera = &c.AddComponent<Camera>();
        c.transform().SetPosition(Vec3(0.f, 2.f, -10.f));
        solid.color = Color{1.f, 1.f, 1.f, 1.f};
        // Half alpha is the one difference from solid, and it is what sends a renderer to the
        // translucent list.
        glass.color = Color{1.f, 1.f, 1.f, 0.5f};
    }
    Renderer& Add(const char* name, Vec3 position, Material* m) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        Renderer& r = o.AddComponent<Renderer>();
        r.SetMaterial(m);
        return r;
    }
    // Direction is left at its default, so a test that cares about it has to turn the returned
    // light itself.
    Light& AddLight(LightKind kind, Vec3 position, float range = 10.f) {
        SceneObject& o = Create("Light");
        o.transform().SetPosition(position);
        Light& l = o.AddComponent<Light>();
        l.kind = kind;
        l.range = range;
        return l;
    }
    void Build() { queue.Build(*world->GetSystem<RenderSystem>(), *camera); }

    Camera* camera = nullptr;
    Material solid, glass;
    RenderQueue queue;
};

TEST_F(RenderQueueTest, OpaqueNearToFarTranslucentFarToNearAndOutOfViewLeftOut) {
    // Creation order differs from the expected order in both lists, so leaving items unsorted
    // would fail. Along z, Near is 10 units from the camera and Far 30; the glass lies at 12, 22
    // and 16. Behind sits ten units in back of the camera.
    Add("Far", Vec3(0.f, 0.f, 20.f), &solid);
    Add("Near", Vec3(0.f, 0.f, 0.f), &solid);
    Add("GlassNear", Vec3(0.f, 0.f, 2.f), &glass);
    Add("GlassFar", Vec3(0.f, 0.f, 12.f), &glass);
    Add("GlassMid", Vec3(0.f, 0.f, 6.f), &glass);
    Add("Behind", Vec3(0.f, 0.f, -20.f), &solid);
    Build();
    auto names = [](const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& i : items)
            out.push_back(i.renderer->object().name());
        return out;
    };
    EXPECT_EQ(names(queue.opaque), (std::vector<std::string>{"Near", "Far"}));
    // Farthest first, because each translucent surface blends over what has already been drawn
    // behind it.
    EXPECT_EQ(names(queue.translucent),
              (std::vector<std::string>{"GlassFar", "GlassMid", "GlassNear"}));
}

TEST_F(RenderQueueTest, EachRendererGetsItsNearestLightsWithinRangeUpToTheLimit) {
    Renderer& r = Add("Box", Vec3(0.f), &solid);
    // Twelve lamps in a row at 1, 2, ... 12 units, each reaching 7: seven touch the box's
    // bounds (half a unit from its centre), nearest first.
    for (int i = 12; i >= 1; --i)
        AddLight(LightKind::Point, Vec3(static_cast<float>(i), 0.f, 0.f), 7.f).intensity =
            static_cast<float>(i);
    Build();
    ASSERT_EQ(queue.opaque.size(), 1u);
    // This refers into the queue's own list, so it is read only before the next Build; the later
    // checks index the queue again.
    const DrawItem& item = queue.opaque[0];
    EXPECT_EQ(item.renderer, &r);
    ASSERT_EQ(item.lightCount, 7) << "lamps 1 to 7 reach the box's bounds";
    float previous = 0.f;
    for (int i = 0; i < item.lightCount; ++i) {
        const float x = queue.lights[item.lights[i]].position.x;
        EXPECT_GT(x, previous) << "nearest first";
        previous = x;
    }

    // These sit 1 to 1.3 units from the centre, level with or nearer than every lamp of the row
    // but the first, and so push the farther lamps out. With the second directional light in
    // front, the list runs: that light, these four and lamp 1, then lamps 2 and 3. That makes
    // eight entries, ending at x = 3.
    for (int i = 0; i < 4; ++i)
        AddLight(LightKind::Point, Vec3(0.f, 0.f, -1.f - 0.1f * i), 5.f);
    AddLight(LightKind::Directional, Vec3(0.f));  // the sun: lights every object, not in the list
    AddLight(LightKind::Directional, Vec3(0.f));  // a second one counts as touching everything
    Build();
    EXPECT_EQ(queue.opaque[0].lightCount, DrawItem::kMaxLights);
    EXPECT_EQ(queue.lights[queue.opaque[0].lights[0]].kind, LightKind::Directional);
    EXPECT_FLOAT_EQ(queue.lights[queue.opaque[0].lights[DrawItem::kMaxLights - 1]].position.x, 3.f)
        << "the farther lamps are the ones left out";
}

TEST_F(RenderQueueTest, TheSunFitsMoreCascadesToALongerViewAndCastersFollowTheirFlags) {
    Light& sun = AddLight(LightKind::Directional, Vec3(0.f));
    sun.transform().SetLocalEulerAngles(Vec3(50.f, 30.f, 0.f));
    Renderer& caster = Add("Caster", Vec3(0.f, 1.f, 0.f), &solid);
    Renderer& seeThrough = Add("Glass", Vec3(2.f, 1.f, 0.f), &glass);
    // About 2010 units from the camera, far past the longest shadow distance tried below.
    Renderer& farAway = Add("FarAway", Vec3(0.f, 1.f, 2000.f), &solid);
    const struct {
        float shadowDistance;
        size_t cascades;
    } cases[] = {{15.f, 1}, {40.f, 2}, {100.f, 3}, {300.f, 4}};
    for (const auto& c : cases) {
        sun.shadowDistance = c.shadowDistance;
        Build();
        ASSERT_EQ(queue.cascades.size(), c.cascades) << c.shadowDistance;
        // The split distances must rise strictly from zero and the last must equal the shadow
        // distance, so the cascades divide the shadowed range without an empty slice.
        float previous = 0.f;
        for (const ShadowView& v : queue.cascades) {
            EXPECT_GT(v.splitFar, previous);
            previous = v.splitFar;
        }
        EXPECT_FLOAT_EQ(queue.cascades.back().splitFar, c.shadowDistance);
    }
    // Translucent renderers cast nothing; the near caster is in the first map; the far one is
    // in none.
    for (const ShadowCaster& c : queue.casters)
        EXPECT_NE(c.renderer, &seeThrough);
    // The queue still holds the last case here, with a shadow distance of 300 and four cascades.
    const ShadowView& first = queue.cascades[0];
    ASSERT_EQ(first.casterCount, 1u);
    // A view owns a run of casterIndices, starting at firstCaster and casterCount long, and each
    // entry in it is a position in casters. Using firstCaster on casters directly would pick the
    // wrong renderer.
    EXPECT_EQ(queue.casters[queue.casterIndices[first.firstCaster]].renderer, &caster);
    for (const ShadowView& v : queue.cascades)
        for (uint32_t i = 0; i < v.casterCount; ++i)
            EXPECT_NE(queue.casters[queue.casterIndices[v.firstCaster + i]].renderer, &farAway);

    caster.castShadows = false;
    Build();
    EXPECT_EQ(queue.cascades[0].casterCount, 0u);
    // Turning shadows off removes the cascades but not the sun itself, which still lights the
    // scene.
    sun.shadows = false;
    Build();
    EXPECT_TRUE(queue.cascades.empty());
    EXPECT_TRUE(queue.hasSun);
}

TEST_F(RenderQueueTest, ShadowedSpotLightsGetMapsAndFogComesFromTheCameraFirst) {
    // Two lamps more than there are shadow maps. Each aims almost straight down; the 0.1 in z
    // keeps the direction from being parallel to the up axis, where a look-at rotation has no
    // defined roll.
    for (int i = 0; i < RenderQueue::kMaxSpotShadows + 2; ++i)
        AddLight(LightKind::Spot, Vec3(static_cast<float>(i), 3.f, 0.f))
            .transform()
            .LookAt(Vec3(static_cast<float>(i), 0.f, 0.1f));
    Build();
    int shadowed = 0;
    // A negative shadow value means the light has no map; such lights stay in the list and still
    // shine.
    for (const FrameLight& l : queue.lights)
        if (l.shadow >= 0) ++shadowed;
    EXPECT_EQ(shadowed, RenderQueue::kMaxSpotShadows);
    EXPECT_EQ(queue.spotShadows.size(), size_t(RenderQueue::kMaxSpotShadows));
    EXPECT_FALSE(queue.hasSun) << "lamps only: no sun from nowhere";
    // Added after the lamps, so taking ambient from the first light found would give a lamp's
    // value. The colour is stored as sRGB and compared after conversion to linear, where 0.5
    // becomes about 0.21.
    Light& sun = AddLight(LightKind::Directional, Vec3(0.f));
    sun.ambient = Color{0.5f, 0.f, 0.f, 1.f};
    Build();
    EXPECT_FLOAT_EQ(queue.ambient.x, SrgbToLinear(0.5f))
        << "the sun's ambient, not the first lamp's";
    EXPECT_EQ(queue.fogMode, FogMode::Off);

    Create("Weather").AddComponent<Fog>().mode = FogMode::Exponential;
    Build();
    EXPECT_EQ(queue.fogMode, FogMode::Exponential);
    // Off on the camera's own fog is a setting, not an absence: it overrides the exponential fog
    // still present on Weather.
    camera->object().AddComponent<Fog>().mode = FogMode::Off;
    Build();
    EXPECT_EQ(queue.fogMode, FogMode::Off);
}

TEST_F(RenderQueueTest, LightsFogAndShadowFlagsAsLevelData) {
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Lamp", "position": [0, 3, 0], "rotation": [90, 0, 0], "components": [
            {"type": "Light", "kind": "Spot", "color": "#FFD080", "intensity": 2, "range": 6,
             "spotAngle": 50, "shadows": false}]},
        {"name": "Mist", "components": [
            {"type": "Fog", "mode": "Linear", "color": [0.5, 0.5, 0.6], "start": 5, "end": 30}]},
        {"name": "Crate", "components": [
            {"type": "Renderer", "castShadows": false, "receiveShadows": false}]}
    ]})");
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    const Light* lamp = world->FindObject("Lamp")->GetComponent<Light>();
    EXPECT_EQ(lamp->kind, LightKind::Spot);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 50.f);
    EXPECT_FALSE(lamp->shadows);
    EXPECT_FLOAT_EQ(world->FindObject("Mist")->GetComponent<Fog>()->end, 30.f);
    const Renderer* crate = world->FindObject("Crate")->GetComponent<Renderer>();
    // Renderers cast by default, as the cascade test relies on, so false here can only have come
    // from the level data.
    EXPECT_FALSE(crate->castShadows);
    EXPECT_FALSE(crate->receiveShadows);

    const auto bad = CheckLevelSnippet(*world, R"({"objects": [{"name": "A", "components": [
        {"type": "Light", "kind": "Area"}]}]})");
    ASSERT_EQ(bad.size(), 1u);
    // The error locates the value by a path with zero-based positions: first object, first
    // component, field kind.
    EXPECT_NE(bad[0].find("/objects/0/components/0/kind"), std::string::npos) << bad[0];
}

}  // namespace
}  // namespace waymark::test
