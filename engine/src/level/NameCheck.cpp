/*
 * Maps a holder's type to its name check; the table is a function-local static, so it exists even
 * when registration runs during static initialisation, and a later registration replaces an
 * earlier one.
 */
#include "waymark/level/NameCheck.h"

#include <typeindex>
#include <unordered_map>

namespace waymark {

namespace {
std::unordered_map<std::type_index, NameCheck>& Checks() {
    static std::unordered_map<std::type_index, NameCheck> checks;
    return checks;
}
}  // namespace

bool RegisterNameCheck(const std::type_info& holderType, NameCheck check) {
    Checks()[std::type_index(holderType)] = check;
    return true;
}

NameCheck FindNameCheck(const std::type_info& holderType) {
    auto it = Checks().find(std::type_index(holderType));
    return it == Checks().end() ? nullptr : it->second;
}

}  // namespace waymark
