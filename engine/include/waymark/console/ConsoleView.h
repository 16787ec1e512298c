#pragma once
// Draws the console, its watches and the stats overlay with the interface layer's painter: the
// console over the top of the screen (the log with its levels, the candidates of the last Tab
// and the line being typed), the watches in the top right corner (a value that just changed in
// yellow) and the figures of the frame in the top left. Built on the CPU, without a window; the
// window's GL interface painter draws the picture over the frame.

#include <string>

#include "waymark/console/FrameStats.h"
#include "waymark/ui/InterfacePainter.h"

struct ImDrawData;

namespace waymark {

class Console;

class ConsoleView {
public:
    /// Height of a line of text in pixels.
    static constexpr float kLineHeight = 18.f;
    /// Frames a changed watch stays highlighted.
    static constexpr uint64_t kChangedFrames = 60;

    /// The stats overlay (F3) and the figures it shows.
    bool statsShown() const { return statsShown_; }
    void SetStatsShown(bool shown) { statsShown_ = shown; }
    void ToggleStats() { statsShown_ = !statsShown_; }
    void SetStats(const FrameTimes& times, const FrameCounts& counts);

    /// The picture of `console` for a target of `width` x `height` pixels; empty (no draw list)
    /// when nothing is shown.
    ImDrawData& Paint(const Console& console, int width, int height);
    /// Vertices of the last picture (tests).
    int vertexCount() const { return painter_.vertexCount(); }

private:
    void PaintConsole(const Console& console, float width, float height, float top);
    void PaintWatches(const Console& console, float width, float top);
    void PaintStats(float top);

    InterfacePainter painter_;
    bool statsShown_ = false;
    FrameTimes times_;
    FrameCounts counts_;
};

}  // namespace waymark
