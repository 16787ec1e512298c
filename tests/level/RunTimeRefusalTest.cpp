// Level data that once stopped the process (an engine check, a crash or a hang): each row is a
// level that loads and, in its first frames, asks for what is now refused; the run must go on,
// with exactly the errors given.

#include <gtest/gtest.h>

#include "support/LevelFixture.h"

namespace waymark::test {
namespace {

struct Refusal {
    const char* name;
    std::string objects;  // the scene's objects, without the brackets
    int frames;
    Lines errors;
};

// An object whose OnStart list calls `operation` of `component` on `target`.
std::string AtStart(const char* target, const char* component, const char* operation) {
    return std::string(
               R"({"name": "Go", "components": [{"type": "OnStart", "customEvent": [{"target": ")") +
           target + R"(", "component": ")" + component + R"(", "operation": ")" + operation +
           "\"}]}]}";
}

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RunTimeRefusalTest : public LevelFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RunTimeRefusalTest, IsOneConfigurationErrorAndTheRunGoesOn) {
    const Refusal& r = GetParam();
    LoadAndStep(std::string(R"({"objects": [)") + r.objects + "]}", r.frames);
    EXPECT_EQ(Errors(), r.errors);
}

const std::string kPickup = std::string(R"(
    {"name": "Hands", "components": [{"type": "PickupManager"}]},
    {"name": "Cup", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
      {"type": "PickableObject", "PickTransform": "Cup/Handle"}]},
    {"name": "Handle", "parent": "Cup"},)") +
                            AtStart("Cup", "PickableObject", "_PickThisObject");

// Picking B drops A first, and A's drop list moves the hold point under B.
const std::string kPickupMovedByTheDrop = R"(
    {"name": "Hands", "components": [{"type": "PickupManager"}]},
    {"name": "Hold"},
    {"name": "A", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
      {"type": "PickableObject", "PickTransform": "Hold", "OnDropThisObject": [
        {"target": "Mover", "component": "SetParent", "operation": "_Trigger"}]}]},
    {"name": "B", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
      {"type": "PickableObject", "PickTransform": "Hold"}]},
    {"name": "Mover", "components": [{"type": "SetParent", "childObj": "Hold", "parentObj": "B"}]},
    {"name": "Go", "components": [{"type": "OnStart", "customEvent": [
      {"target": "A", "component": "PickableObject", "operation": "_PickThisObject"},
      {"target": "B", "component": "PickableObject", "operation": "_PickThisObject"}]}]})";

const std::string kParentUnderChild = std::string(R"(
    {"name": "Arm"}, {"name": "Hand", "parent": "Arm"},
    {"name": "Mover", "components": [{"type": "SetParent", "childObj": "Arm", "parentObj": "Arm/Hand"}]},)") +
                                      AtStart("Mover", "SetParent", "_Trigger");

const std::string kParentUnderItself = std::string(R"(
    {"name": "Arm"},
    {"name": "Mover", "components": [{"type": "SetParent", "childObj": "Arm", "parentObj": "Arm"}]},)") +
                                       AtStart("Mover", "SetParent", "_Trigger");

// A navigation mesh over colliders that reach beyond what a float spans, or lie too far apart
// for a grid of cells, is refused rather than rasterised out of its grid.
std::string NavOver(const char* floorPosition, const char* farPosition) {
    return std::string(R"(
    {"name": "Floor", "position": )") +
           floorPosition + R"(, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Far", "position": )" +
           farPosition + R"(, "components": [{"type": "BoxCollider", "size": [1000000, 1, 1]}]},
    {"name": "Walker", "components": [{"type": "NavAgent"}]})";
}

// Lists that raise each other twice per call: the depth limit alone would allow 2^64 calls.
const std::string kBranchingLoop = std::string(R"(
    {"name": "Gate", "components": [{"type": "FlipFlop",
      "CaseTrueEvent": [{"target": "Gate", "component": "FlipFlop", "operation": "_Toggle"},
                        {"target": "Gate", "component": "FlipFlop", "operation": "_Toggle"}],
      "CaseFalseEvent": [{"target": "Gate", "component": "FlipFlop", "operation": "_Toggle"},
                         {"target": "Gate", "component": "FlipFlop", "operation": "_Toggle"}]}]},)") +
                                   AtStart("Gate", "FlipFlop", "_Toggle");

// An object whose start spawns a copy of itself: each copy's start spawns the next.
const std::string kSpawnsItselfAtStart = R"(
    {"name": "Seed", "components": [{"type": "spawnObject", "ObjectPrefabToSpawn": "Seed",
      "SpawnTransform": "Seed"}, {"type": "OnStart", "customEvent": [
      {"target": "Seed", "component": "spawnObject", "operation": "_Trigger"}]}]})";

// The same, each copy put under the template itself: every copy would hold the earlier ones.
const std::string kSpawnsItselfUnderItself = R"(
    {"name": "Seed", "components": [{"type": "spawnObject", "ObjectPrefabToSpawn": "Seed",
      "SpawnTransform": "Seed", "SpawnParentTransform": "Seed"}, {"type": "OnStart", "customEvent": [
      {"target": "Seed", "component": "spawnObject", "operation": "_Trigger"}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Levels, RunTimeRefusalTest,
    ::testing::Values(
        Refusal{"PickTransformIsAChildOfThePickedObject",
                kPickup,
                2,
                {"(Cup) [PickableObject.PickTransform]: is a child of Cup: an object cannot be put "
                 "under its own child"}},
        Refusal{
            "HoldPointMovedUnderTheObjectByTheDropOfTheLastOne",
            kPickupMovedByTheDrop,
            2,
            {"(B) [PickableObject.PickTransform]: is a child of B: an object cannot be put under "
             "its own child"}},
        Refusal{"SetParentUnderItsOwnChild",
                kParentUnderChild,
                2,
                {"(Mover) [SetParent.parentObj]: is a child of Arm: an object cannot be put under "
                 "its own child"}},
        Refusal{
            "SetParentUnderItself",
            kParentUnderItself,
            2,
            {"(Mover) [SetParent.parentObj]: is Arm itself: an object cannot be its own parent"}},
        Refusal{"NavigationOverCollidersBeyondTheFloatRange",
                NavOver("[0, 0, 3.4e38]", "[0, 0, -3.4e38]"),
                2,
                {"scene \"Test\": no navigation mesh: the static colliders span "
                 "more than the range of coordinates"}},
        Refusal{"NavigationOverCollidersTooFarApart",
                NavOver("[0, 0, 0]", "[0, 0, 1e30]"),
                2,
                {"scene \"Test\": no navigation mesh: the static colliders are "
                 "too far apart for a navigation grid"}},
        Refusal{"ListsThatRaiseEachOtherTwicePerCall",
                kBranchingLoop,
                2,
                {"(Gate) [FlipFlop.CaseFalseEvent]: the event list was raised more than 64 times "
                 "within "
                 "itself; stopped"}},
        Refusal{"AnObjectThatSpawnsItselfAtStart",
                kSpawnsItselfAtStart,
                3,
                {"Starts kept creating components to start (64 rounds in one frame); the rest "
                 "start on the next frame"}},
        Refusal{
            "AnObjectThatSpawnsItselfUnderItselfAtStart",
            kSpawnsItselfUnderItself,
            2,
            {"(Seed) [spawnObject.SpawnParentTransform]: is inside ObjectPrefabToSpawn: each copy "
             "would hold every earlier one"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace waymark::test
