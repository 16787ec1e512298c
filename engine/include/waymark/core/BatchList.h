#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace waymark {

class Component;

/// The live instances of one class that take one per-frame step, in the order they joined it
/// (a removed one leaves a null until the frame ends). `packed` holds, slot for slot, the packed
/// state of a class with a packed step (TypeBuilder::PackedTick), and is empty otherwise.
struct BatchList {
    std::vector<Component*> items;
    std::vector<std::byte> packed;
    /// Slots whose packed step asked for their Tick this frame (kept to reuse its storage).
    std::vector<uint32_t> due;

    /// The packed state of slot `i`, for states of `size` bytes.
    std::byte* packedAt(size_t i, size_t size) { return packed.data() + i * size; }
};

}  // namespace waymark
