// A figure measured beside its anchor: each iteration times the subject and the anchor, one
// after the other, so whatever else the machine is doing weighs on both alike. The benchmark's
// time is the subject's (manual time, for benches registered with ->UseManualTime()). The
// counters give both sides' minimum and median and their ratios: `ratio` is median over median,
// `ratio_min` minimum over minimum; with `cpu` also the thread CPU time's (`cpu_ratio`,
// `cpu_ratio_min`).
//
// A side may take the round's number (0, 1, 2, ...), so both sides of a round can use the same
// one of several inputs (writes that alternate two values, say).
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace bench {

struct PairedOptions {
    // Which side goes first swaps every round (for sides whose cost depends on what ran just
    // before them: an fsync, a warm cache).
    bool alternate = false;
    // Also keep each side's thread CPU time (a system call per reading: for sides of a few
    // microseconds or more).
    bool cpu = false;
    // Each side ends by settling the heap, within its time: the C library's allocator leaves
    // the merging of freed small blocks to the next large request, which would otherwise charge
    // one side for what the other freed (for sides that build and free many small objects).
    bool settleHeap = false;
};

// The medians and minimums of one run, in nanoseconds (CPU figures 0 unless asked for).
struct PairedTimes {
    double subjectMedian = 0.0, subjectMin = 0.0, anchorMedian = 0.0, anchorMin = 0.0;
    double subjectCpuMedian = 0.0, anchorCpuMedian = 0.0;
};

namespace detail {
inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}
inline double Min(const std::vector<double>& samples) {
    return samples.empty() ? 0.0 : *std::min_element(samples.begin(), samples.end());
}
inline double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }
inline double ThreadCpuNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// A request large enough that the allocator first merges the small blocks freed so far.
inline void SettleHeap() {
    void* block = std::malloc(4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

struct Side {
    std::vector<double> wall;
    std::vector<double> cpu;
    template <typename Run>
    double Measure(Run& run, std::size_t round, const PairedOptions& options) {
        using Clock = std::chrono::steady_clock;
        const bool withCpu = options.cpu;
        const double cpu0 = withCpu ? ThreadCpuNs() : 0.0;
        const auto t0 = Clock::now();
        if constexpr (std::is_invocable_v<Run&, std::size_t>) {
            run(round);
        } else {
            run();
        }
        if (options.settleHeap) SettleHeap();
        const auto t1 = Clock::now();
        if (withCpu) cpu.push_back(ThreadCpuNs() - cpu0);
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        wall.push_back(ns);
        return ns;
    }
};
}  // namespace detail

template <typename Subject, typename Anchor>
PairedTimes RunPaired(benchmark::State& state, Subject&& subject, Anchor&& anchor, PairedOptions options = {}) {
    detail::Side ours;
    detail::Side theirs;
    std::size_t round = 0;
    for (auto _ : state) {
        double ns;
        if (options.alternate && round % 2 == 1) {
            theirs.Measure(anchor, round, options);
            ns = ours.Measure(subject, round, options);
        } else {
            ns = ours.Measure(subject, round, options);
            theirs.Measure(anchor, round, options);
        }
        state.SetIterationTime(ns * 1e-9);
        ++round;
    }
    PairedTimes t;
    t.subjectMedian = detail::Median(ours.wall);
    t.anchorMedian = detail::Median(theirs.wall);
    t.subjectMin = detail::Min(ours.wall);
    t.anchorMin = detail::Min(theirs.wall);
    state.counters["subject_min_ns"] = t.subjectMin;
    state.counters["subject_med_ns"] = t.subjectMedian;
    state.counters["anchor_min_ns"] = t.anchorMin;
    state.counters["anchor_med_ns"] = t.anchorMedian;
    state.counters["ratio"] = detail::Ratio(t.subjectMedian, t.anchorMedian);
    state.counters["ratio_min"] = detail::Ratio(t.subjectMin, t.anchorMin);
    if (options.cpu) {
        t.subjectCpuMedian = detail::Median(ours.cpu);
        t.anchorCpuMedian = detail::Median(theirs.cpu);
        state.counters["subject_cpu_med_ns"] = t.subjectCpuMedian;
        state.counters["anchor_cpu_med_ns"] = t.anchorCpuMedian;
        state.counters["cpu_ratio"] = detail::Ratio(t.subjectCpuMedian, t.anchorCpuMedian);
        state.counters["cpu_ratio_min"] = detail::Ratio(detail::Min(ours.cpu), detail::Min(theirs.cpu));
    }
    return t;
}

}  // namespace bench
