#pragma once
// The one shape of a line about a problem in level data, wherever it is found (lint, the loader,
// a component at run time):
//
//     scenes/Yard.scene.json:14:9 (Guard) [NavmeshNpcAi.canMove]: message
//
// The place is "file:line:col" when the problem sits in a file, else the file alone, else
// nothing; the object and the bracketed part are left out when there is none.

#include <string>
#include <string_view>

namespace waymark {

/// "place (object) [what]: message", leaving out the empty parts; `what` is "Component.field",
/// "Component" or a key outside any component ("parent", "scenes[2]").
std::string ProblemLine(std::string_view place, std::string_view object, std::string_view what,
                        std::string_view message);

}  // namespace waymark
