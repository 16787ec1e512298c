#pragma once
// What lives for the run of the application rather than for one level or world: its class-wide
// values (ClassWide.h). A world is given one, or makes its own; worlds given the same context
// share those values, worlds with their own never see each other's.

#include "waymark/core/ClassWide.h"

namespace waymark {

class AppContext {
public:
    AppContext() = default;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    /// The storage of the class-wide values.
    detail::ContextValues& values() { return values_; }

private:
    detail::ContextValues values_;
};

}  // namespace waymark
