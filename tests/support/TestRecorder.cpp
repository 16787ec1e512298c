/*
 * Gives the recorder its place in the type registry and keeps what it records. Event lists reach
 * the registered operations by name and argument kind; the Record forms, _A and _B all end in Add,
 * which stamps the object's name and the frame. The list is static and outlives a test's world, so
 * a test clears it before counting.
 */
#include "support/TestRecorder.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {

WAYMARK_COMPONENT(TestRecorder, "TestRecorder") {
    using R = TestRecorder;
    // The casts pick one overload each, since the bare name Record is ambiguous.
    type.Operation<static_cast<void (R::*)()>(&R::Record)>("Record");
    type.Operation<static_cast<void (R::*)(bool)>(&R::Record)>("Record");
    type.Operation<static_cast<void (R::*)(int32_t)>(&R::Record)>("Record");
    type.Operation<static_cast<void (R::*)(float)>(&R::Record)>("Record");
    type.Operation<static_cast<void (R::*)(std::string)>(&R::Record)>("Record");
    type.Operation<static_cast<void (R::*)(SceneObject*)>(&R::Record)>("Record");
    type.Operation<&R::_A>("_A");
    type.Operation<&R::_B>("_B");
}

std::string TestRecorder::Call::ToString() const {
    return Concat(object, ".", operation, "(", argument, ")@", frame);
}

void TestRecorder::Record(float f) {
    Add("Record", Concat(f));
}

// A null object is written as "none".
void TestRecorder::Record(SceneObject* o) {
    Add("Record", o ? o->name() : "none");
}

std::vector<TestRecorder::Call>& TestRecorder::Calls() {
    static std::vector<Call> calls;
    return calls;
}

std::vector<std::string> TestRecorder::Order() {
    std::vector<std::string> out;
    for (const Call& c : Calls())
        out.push_back(Concat(c.object, ".", c.operation, "(", c.argument, ")"));
    return out;
}

void TestRecorder::Add(const char* operation, std::string argument) {
    Calls().push_back({object().name(), operation, std::move(argument), time().frameCount});
}

}  // namespace waymark::test
