#pragma once
// A switch on a stored number: _Trigger raises the list of every case whose value equals it.
// Levels route events by a stage number that their own lists advance.

#include <cstdint>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

/// One case of an IntCases: the value it answers to and the list it raises.
struct CaseEventPair {
    int32_t caseValue = 0;
    EventList caseEvent;
};

class IntCases : public Component {
public:
    /// Runs the cases for the current intNo.
    void _Trigger() { runCases(intNo); }
    /// Adds 1 to intNo, wrapping at the top of the range; raises nothing.
    void AddNum() { intNo = static_cast<int32_t>(static_cast<uint32_t>(intNo) + 1u); }
    /// Sets intNo; raises nothing.
    void SetNum(int32_t value) { intNo = value; }
    /// Raises, in list order, every case whose value equals `value` (taken once, so lists that
    /// change intNo do not change which later cases of the same walk match).
    void runCases(int32_t value);

    int32_t intNo = 0;
    std::vector<CaseEventPair> caseEvents;
};

}  // namespace waymark::game
