#pragma once
// A test world that loads a level snippet, steps frames and gives back what a designer would
// look at: the log and the calls that event lists made to TestRecorder components.
//
//     auto run = LoadAndStep(R"({"objects": [
//         {"name": "Rec", "components": [{"type": "TestRecorder"}]},
//         {"name": "Go", "components": [{"type": "OnStart", "customEvent": [
//             {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument":
//             1}]}]}]})", 2);
//     EXPECT_EQ(run.calls, Lines{"Rec.Record(1)@1"});

#include <string>
#include <string_view>
#include <vector>

#include "support/LevelSnippet.h"
#include "support/TestRecorder.h"
#include "support/Wiring.h"
#include "support/WorldFixture.h"

namespace waymark::test {

using Lines = std::vector<std::string>;

class LevelFixture : public WorldFixture {
protected:
    LevelFixture() { TestRecorder::Clear(); }
    ~LevelFixture() override { TestRecorder::Clear(); }

    struct Run {
        Lines log;    // the information, warning and error lines, in order
        Lines calls;  // the recorders' calls, "Object.operation(argument)@frame", in order
    };

    /// Loads `json` into the test scene (failing the test on any problem) and steps `frames`.
    Run LoadAndStep(std::string_view json, int frames) {
        Run run;
        const auto problems = LoadLevelSnippet(*world, json);
        for (const auto& p : problems)
            ADD_FAILURE() << p;
        if (!problems.empty()) return run;
        Step(frames);
        return Result();
    }
    /// The log and the calls so far.
    Run Result() const {
        Run run;
        run.log = log.Texts();
        for (const auto& c : TestRecorder::Calls())
            run.calls.push_back(c.ToString());
        return run;
    }
    /// The component of type T on the object at `path`, or nullptr (and a test failure).
    template <class T>
    T* Get(std::string_view path) {
        SceneObject* o = world->FindObject(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) ADD_FAILURE() << "no " << TypeOf<T>().name << " on " << path;
        return c;
    }
};

}  // namespace waymark::test
