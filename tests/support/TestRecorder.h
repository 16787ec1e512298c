#pragma once
// A component that records every call an event list makes to it: the object it sits on, the
// operation, the argument and the frame. All recorders write to one list, so a test sees the
// order of calls across objects. In level data:
//
//     {"name": "Rec", "components": [{"type": "TestRecorder"}]}
//     {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "opened"}
//
// "Record" takes no argument or a bool, int, float, string or object; "_A" and "_B" take none.

#include <cstdint>
#include <string>
#include <vector>

#include "waymark/core/Component.h"

namespace waymark::test {

class TestRecorder : public Component {
public:
    struct Call {
        std::string object;     // the recorder's object
        std::string operation;  // "Record", "_A", "_B"
        std::string argument;   // as level data writes it: "", "true", "4", "0.5", "opened", "Door"
        uint64_t frame = 0;
        /// "Rec.Record(opened)@3"
        std::string ToString() const;
    };

    void Record() { Add("Record", ""); }
    void Record(bool b) { Add("Record", b ? "true" : "false"); }
    void Record(int32_t i) { Add("Record", std::to_string(i)); }
    void Record(float f);
    void Record(std::string s) { Add("Record", s); }
    void Record(SceneObject* o);
    void _A() { Add("_A", ""); }
    void _B() { Add("_B", ""); }

    /// Every call to any recorder since the last Clear(), in order.
    static std::vector<Call>& Calls();
    /// The calls as "object.operation(argument)" without frames, for order checks.
    static std::vector<std::string> Order();
    static void Clear() { Calls().clear(); }

private:
    void Add(const char* operation, std::string argument);
};

}  // namespace waymark::test
