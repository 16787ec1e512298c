/*
 * Picks the checkpoint a level starts from and raises its event list. The number lives in the
 * shared saveNo, which Save writes and Start reads, while InputsaveNo can override it per level.
 */
#include "waymark/game/progress/SaveSystem.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/save/KeptValues.h"

namespace waymark::game {

void SaveSystem::Start() {
    int32_t n = *saveNo;
    if (InputsaveNo != 0) {
        saveNo = InputsaveNo;
        n = InputsaveNo;
    }
    // Save numbers count from 1 and list entries from 0: save 3 raises entry 2. Number 0 means no
    // checkpoint, so nothing is raised.
    if (n >= 1) loadSave(n - 1);
}

void SaveSystem::loadSave(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= OnLoadSaveEvents.size()) {
        ConfigError(*this, "OnLoadSaveEvents",
                    Concat("has no entry ", index, " for checkpoint ", index + 1,
                           " (index out of range; it has ", OnLoadSaveEvents.size(), ")"));
        return;
    }
    OnLoadSaveEvents[static_cast<size_t>(index)].Raise();
    Log::Info(Concat("Load: ", index));
}

void SaveSystem::Save(int32_t n) {
    saveNo = n;
    Log::Info(Concat("Saved: ", n));
    // Start lets a non-zero InputsaveNo win over saveNo, so both are set to the same number.
    InputsaveNo = n;
}

// Between runs too, when the project keeps saves.
WAYMARK_KEPT_VALUE("SaveSystem.saveNo", SaveSystem::saveNo);

WAYMARK_COMPONENT(SaveSystem, "SaveSystem") {
    type.Summary(
        "Checkpoints of a level: keeps the save number for the run of the application and raises "
        "the list of the checkpoint the level starts from.");
    type.Field<&SaveSystem::InputsaveNo>("InputsaveNo")
        .Doc(
            "When not 0, the save number this level starts from, overriding the kept one; Save "
            "also writes it.");
    type.Field<&SaveSystem::OnLoadSaveEvents>("OnLoadSaveEvents")
        .Doc("Entry k (from 0) is raised when the level starts from checkpoint k + 1.");
    type.Operation<&SaveSystem::Save>("Save").Doc("Sets the save number to the argument.");
}

}  // namespace waymark::game
