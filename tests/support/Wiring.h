#pragma once
// Wires an event list from code, the way level data does: an entry calling an operation of a
// component, with at most one fixed argument.
//
//     Wire(trigger.OnEnter, recorder, "_A");
//     Wire(cases.caseEvents[0].caseEvent, gate, "_SetBool", Arg::Bool(true));

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::test {

/// Adds an entry calling `operation` (the form taking `arg`'s kind) on `target` to `list`; fails
/// the test when the target's type has no such operation.
inline void Wire(EventList& list, Component& target, std::string_view operation, Arg arg = {}) {
    const OperationInfo* info = target.type().FindOperation(operation, arg.kind);
    if (!info) {
        ADD_FAILURE() << target.type().name << " has no operation " << operation << " taking "
                      << ArgKindName(arg.kind);
        return;
    }
    list.AddEntry(target, *info, std::move(arg));
}

}  // namespace waymark::test
