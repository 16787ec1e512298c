/*
 * Draws the console overlay through painter_: the open console across the upper part of the
 * screen, a box of watched fields at the right and a box of frame statistics at the left. Paint is
 * the entry point and calls the other painting methods between painter_.Begin and painter_.End.
 * They work with y growing upwards, so "top" is the larger coordinate. The statistics are whatever
 * SetStats stored last, while the console's text and watches are read from the Console passed to
 * Paint.
 */
#include "waymark/console/ConsoleView.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "waymark/console/Console.h"
#include "waymark/ui/InterfaceFont.h"

namespace waymark {

namespace {

constexpr float kTextSize = 16.f;
constexpr float kMargin = 8.f;
// The console covers this share of the screen's height.
constexpr float kConsoleShare = 0.45f;

const Color kBackground{0.04f, 0.05f, 0.07f, 0.86f};
const Color kInputBackground{0.10f, 0.12f, 0.16f, 0.95f};
const Color kInfo{0.82f, 0.84f, 0.86f, 1.f};
const Color kWarning{1.f, 0.80f, 0.30f, 1.f};
const Color kError{1.f, 0.42f, 0.38f, 1.f};
const Color kTrace{0.55f, 0.72f, 0.90f, 1.f};
const Color kEcho{1.f, 1.f, 1.f, 1.f};
const Color kReply{0.60f, 0.92f, 0.62f, 1.f};
const Color kListed{0.70f, 0.78f, 0.95f, 1.f};
const Color kChanged{1.f, 0.90f, 0.25f, 1.f};

// The end pointer is passed because a string_view need not end in a null character. FLT_MAX and a
// wrap width of 0 keep the text on one line, and kTextSize is the size all text here is painted
// with, so boxes and cursor fit what is drawn.
float TextWidth(std::string_view text) {
    return InterfaceFont::Font()
        .CalcTextSizeA(kTextSize, FLT_MAX, 0.f, text.data(), text.data() + text.size())
        .x;
}

// The kind decides first. Only Log lines go on to the level, so an Echo or Reply keeps its color
// whatever level it carries.
Color ColorOf(const Console::Line& line) {
    switch (line.kind) {
        case Console::Line::Kind::Echo:
            return kEcho;
        case Console::Line::Kind::Reply:
            return kReply;
        case Console::Line::Kind::Problem:
            return kError;
        case Console::Line::Kind::Log:
            break;
    }
    switch (line.level) {
        case LogLevel::Warning:
            return kWarning;
        case LogLevel::Error:
            return kError;
        case LogLevel::Trace:
            return kTrace;
        case LogLevel::Info:
            break;
    }
    return kInfo;
}

}  // namespace

void ConsoleView::SetStats(const FrameTimes& times, const FrameCounts& counts) {
    times_ = times;
    counts_ = counts;
}

ImDrawData& ConsoleView::Paint(const Console& console, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    painter_.Begin(width, height, Vec2(w, h));
    float top = h;  // where the corners' text starts, below the console when it is open
    if (console.open()) {
        PaintConsole(console, w, h, h);
        // With a height of 1000 the console fills y 550 to 1000, and the corner boxes hang down
        // from 550.
        top = h * (1.f - kConsoleShare);
    }
    if (!console.watches().empty()) PaintWatches(console, w, top);
    if (statsShown_) PaintStats(top);
    return painter_.End();
}

void ConsoleView::PaintConsole(const Console& console, float width, float height, float top) {
    const float bottom = top - height * kConsoleShare;
    painter_.FillRect(Vec2(0.f, bottom), Vec2(width, top), kBackground);
    // The line being typed, with its cursor.
    const float inputTop = bottom + kLineHeight + kMargin;
    painter_.FillRect(Vec2(0.f, bottom), Vec2(width, inputTop), kInputBackground);
    const std::string shown = "> " + console.input();
    const float textLeft = kMargin;
    painter_.Text(shown, Vec2(textLeft, bottom + kMargin / 2), Vec2(width, inputTop - kMargin / 2),
                  kEcho, kTextSize, TextAlignment::MiddleLeft, false);
    // The 2 counts the "> " in front of the input: with the cursor at 3, the first five bytes are
    // measured and the bar stands right after them.
    const float cursorX =
        textLeft + TextWidth(std::string_view(shown).substr(0, 2 + console.cursor()));
    painter_.FillRect(Vec2(cursorX, bottom + kMargin / 2 + 1.f),
                      Vec2(cursorX + 2.f, inputTop - kMargin / 2 - 1.f), kEcho);

    float y = inputTop + 2.f;
    // The candidates of the last Tab, as many rows as they take.
    if (!console.listed().empty()) {
        std::vector<std::string> rows(1);
        // Names are joined by three spaces until the next one would pass the width between the
        // margins. A name wider than that still gets a row, because an empty row takes its first
        // name unmeasured.
        for (const std::string& name : console.listed()) {
            const std::string next = rows.back().empty() ? name : rows.back() + "   " + name;
            if (!rows.back().empty() && TextWidth(next) > width - 2 * kMargin)
                rows.push_back(name);
            else
                rows.back() = next;
        }
        // Rows are painted upwards from the input line, so starting with the last one keeps them
        // in reading order from top to bottom. When space runs out, the first rows are left out.
        for (auto it = rows.rbegin(); it != rows.rend() && y + kLineHeight < top; ++it) {
            painter_.Text(*it, Vec2(textLeft, y), Vec2(width, y + kLineHeight), kListed, kTextSize,
                          TextAlignment::MiddleLeft, false);
            y += kLineHeight;
        }
    }
    // The newest lines at the bottom, older ones above, from where the reader has scrolled to.
    const auto& lines = console.lines();
    char prefix[48];
    // Counts back from the newest line: with 10 lines and a scroll of 3, the first one painted is
    // index 6. A scroll at or past the number of lines paints none, which also keeps the unsigned
    // index from wrapping.
    for (size_t i = console.scroll(); i < lines.size() && y + kLineHeight <= top; ++i) {
        const Console::Line& line = lines[lines.size() - 1 - i];
        std::string text;
        if (line.kind == Console::Line::Kind::Log) {
            std::snprintf(prefix, sizeof prefix, "[frame %llu] %s ",
                          static_cast<unsigned long long>(line.frame), LogLevelName(line.level));
            text = prefix + line.text;
        } else {
            text = line.text;
        }
        painter_.Text(text, Vec2(textLeft, y), Vec2(width - kMargin, y + kLineHeight),
                      ColorOf(line), kTextSize, TextAlignment::MiddleLeft, false);
        y += kLineHeight;
    }
    if (console.scroll() > 0) {
        std::snprintf(prefix, sizeof prefix, "(%zu newer lines below)", console.scroll());
        painter_.Text(prefix, Vec2(0.f, inputTop), Vec2(width - kMargin, inputTop + kLineHeight),
                      kWarning, kTextSize, TextAlignment::MiddleRight, false);
    }
}

void ConsoleView::PaintWatches(const Console& console, float width, float top) {
    float widest = 0.f;
    std::vector<std::string> texts;
    for (const FieldWatch& w : console.watches()) {
        texts.push_back(w.name() + "  " + w.text());
        widest = std::max(widest, TextWidth(texts.back()));
    }
    // Three margins: one between the box and the screen edge and one on each side of the text,
    // which leaves exactly `widest` for the text itself.
    const float left = width - widest - 3 * kMargin;
    const float bottom = top - kMargin - kLineHeight * static_cast<float>(texts.size()) - kMargin;
    painter_.FillRect(Vec2(left, bottom), Vec2(width - kMargin, top - kMargin), kBackground, 4.f);
    float y = top - kMargin - kMargin / 2 - kLineHeight;
    for (size_t i = 0; i < texts.size(); ++i) {
        const FieldWatch& w = console.watches()[i];
        // A missing target takes the warning color even when its text has just changed.
        const Color c = !w.present()                             ? kWarning
                        : w.framesSinceChange() < kChangedFrames ? kChanged
                                                                 : kInfo;
        painter_.Text(texts[i], Vec2(left + kMargin, y), Vec2(width - 2 * kMargin, y + kLineHeight),
                      c, kTextSize, TextAlignment::MiddleLeft, false);
        y -= kLineHeight;
    }
}

void ConsoleView::PaintStats(float top) {
    char lines[6][64];
    std::snprintf(lines[0], sizeof lines[0], "frame %.2f ms (max %.2f)", times_.meanMs(),
                  times_.maxMs());
    std::snprintf(lines[1], sizeof lines[1], "draw calls %u", counts_.drawCalls);
    std::snprintf(lines[2], sizeof lines[2], "objects %zu", counts_.objects);
    std::snprintf(lines[3], sizeof lines[3], "physics bodies %zu", counts_.physicsBodies);
    std::snprintf(lines[4], sizeof lines[4], "agents %zu", counts_.agents);
    std::snprintf(lines[5], sizeof lines[5], "sounds %zu", counts_.sounds);
    float widest = 0.f;
    for (const char* l : lines)
        widest = std::max(widest, TextWidth(l));
    // Six rows plus half a margin above and below them, as in the watch box. The 6 has to follow
    // the number of entries in `lines`.
    const float bottom = top - kMargin - 6 * kLineHeight - kMargin;
    painter_.FillRect(Vec2(kMargin, bottom), Vec2(widest + 3 * kMargin, top - kMargin), kBackground,
                      4.f);
    float y = top - kMargin - kMargin / 2 - kLineHeight;
    for (const char* l : lines) {
        painter_.Text(l, Vec2(2 * kMargin, y), Vec2(widest + 3 * kMargin, y + kLineHeight), kInfo,
                      kTextSize, TextAlignment::MiddleLeft, false);
        y -= kLineHeight;
    }
}

}  // namespace waymark
