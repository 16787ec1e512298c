#pragma once
// The two sides of a benchmark's ratio, measured in the same run: see Sides below.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace waymark::bench {

// The two sides of a figure, run in turn inside each benchmark iteration so that a load on the
// shared machine weighs on both alike; each side's figure is its median over the rounds. Each
// side runs untimed first, so that neither is timed just after the other has pushed its data
// out of the caches.
class Sides {
public:
    Sides() {
        measured_.reserve(kMaxRounds);
        reference_.reserve(kMaxRounds);
    }
    /// One round: `measured` timed over `reps` calls, then `reference` over `refReps` calls.
    template <class M, class R>
    void Round(int reps, M&& measured, int refReps, R&& reference) {
        if (measured_.size() == kMaxRounds) return;
        measured_.push_back(Time(reps, measured));
        reference_.push_back(Time(refReps, reference));
    }
    /// One round of one call a side, `cleanup` running untimed after each call (a load's world
    /// is dropped there).
    template <class M, class R, class C>
    void RoundOnce(M&& measured, R&& reference, C&& cleanup) {
        if (measured_.size() == kMaxRounds) return;
        measured_.push_back(TimeOnce(measured, cleanup));
        reference_.push_back(TimeOnce(reference, cleanup));
    }
    /// Median seconds per call of each side.
    double measured() { return Median(measured_); }
    double reference() { return Median(reference_); }
    /// Sets the counters: the `ratio` of the figures, its `limit`, and `of_limit` (at most 1).
    void Report(benchmark::State& state, double ratio, double limit) const {
        state.counters["ratio"] = ratio;
        state.counters["limit"] = limit;
        state.counters["of_limit"] = ratio / limit;
    }

private:
    static constexpr size_t kMaxRounds = 1 << 16;
    template <class F>
    static double Time(int reps, F& fn) {
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < std::max(1, reps / 4); ++i)
            fn();
        const auto t0 = Clock::now();
        for (int i = 0; i < reps; ++i)
            fn();
        return std::chrono::duration<double>(Clock::now() - t0).count() / reps;
    }
    template <class F, class C>
    static double TimeOnce(F& fn, C& cleanup) {
        using Clock = std::chrono::steady_clock;
        fn();
        cleanup();
        const auto t0 = Clock::now();
        fn();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cleanup();
        return seconds;
    }
    static double Median(std::vector<double>& v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    std::vector<double> measured_, reference_;
};

}  // namespace waymark::bench
