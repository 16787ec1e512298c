// A save file of a game that keeps its saves between runs, read back as the game would at its
// start: a damaged one must be refused with its problems, never taken in part or crash.

#include <string_view>

#include "waymark/save/KeptValues.h"
#include "waymark/save/SaveFile.h"

using namespace waymark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto& kept = KeptValues::All();
    SavedValues saved;
    std::vector<std::string> problems;
    if (ParseSaveFile(text, "save.json", kept, saved, problems)) {
        if (!problems.empty()) __builtin_trap();
        for (size_t i = 0; i < kept.size(); ++i)
            if (saved.present[i]) kept[i].Set(saved.values[i]);
        // What is written back reads back the same.
        SavedValues again;
        if (!ParseSaveFile(SaveFileText(kept), "save.json", kept, again, problems))
            __builtin_trap();
        for (size_t i = 0; i < kept.size(); ++i)
            if (!again.present[i] || again.values[i] != kept[i].Get()) __builtin_trap();
    } else if (problems.empty()) {
        __builtin_trap();
    }
    return 0;
}
