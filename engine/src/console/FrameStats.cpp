/*
 * Gathers the figures shown as frame statistics and words them as one line. FrameCounts::Of takes
 * a snapshot of a world, while FrameTimes accumulates frame durations between calls of Reset.
 * StatsText joins the two.
 */
#include "waymark/console/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "waymark/audio/AudioSystem.h"
#include "waymark/audio/SoundSource.h"
#include "waymark/core/World.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

FrameCounts FrameCounts::Of(const World& world) {
    FrameCounts c;
    c.objects = world.objects().size();
    // Each system is optional: without it, its count keeps the value a new FrameCounts starts
    // with.
    if (const auto* physics = world.GetSystem<PhysicsWorld>())
        c.physicsBodies = physics->bodyCount();
    if (const auto* nav = world.GetSystem<NavSystem>()) c.agents = nav->agents().size();
    // Only sources playing at this moment are counted, not all that exist.
    if (const auto* audio = world.GetSystem<AudioSystem>())
        c.sounds =
            static_cast<size_t>(std::count_if(audio->sources().begin(), audio->sources().end(),
                                              [](const SoundSource* s) { return s->isPlaying(); }));
    // The render system can be there without a backend, so both are checked.
    if (const auto* rs = world.GetSystem<RenderSystem>())
        if (const RenderBackend* backend = rs->backend()) c.drawCalls = backend->drawCallCount();
    return c;
}

// Takes seconds, although the figures are read back in milliseconds.
void FrameTimes::Add(double seconds) {
    total_ += seconds;
    max_ = std::max(max_, seconds);
    ++count_;
}

void FrameTimes::Reset() {
    *this = FrameTimes();
}

std::string StatsText(const FrameTimes& times, const FrameCounts& counts) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "frame %.2f ms (max %.2f ms), draw calls %u, objects %zu, physics bodies %zu, "
                  "agents %zu, sounds %zu",
                  times.meanMs(), times.maxMs(), counts.drawCalls, counts.objects,
                  counts.physicsBodies, counts.agents, counts.sounds);
    return text;
}

}  // namespace waymark
