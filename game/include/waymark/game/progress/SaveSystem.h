#pragma once
// Checkpoints for the run of the application: Save records a checkpoint number that outlives
// the level; when the level is created again its start step raises that checkpoint's list.

#include <cstdint>
#include <vector>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class SaveSystem : public Component {
public:
    /// Records checkpoint n (0: none) for the rest of the run.
    void Save(int32_t n);

    void Start() override;

    /// The current checkpoint, shared by every SaveSystem for the run of the application.
    static inline ClassWide<int32_t> saveNo{0};

    int32_t InputsaveNo = 0;
    std::vector<EventList> OnLoadSaveEvents;

private:
    void loadSave(int32_t index);
};

}  // namespace waymark::game
