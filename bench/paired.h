// A figure measured beside its anchor: each iteration times the subject, then the anchor, so
// whatever else the machine is doing weighs on both alike. The benchmark's time is the
// subject's (manual time); the counters give both sides' minimum and median and their ratios:
// `ratio` is median over median, `ratio_min` minimum over minimum.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

namespace detail {
inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}
inline double Min(const std::vector<double>& samples) {
    return samples.empty() ? 0.0 : *std::min_element(samples.begin(), samples.end());
}
}  // namespace detail

// Register with ->UseManualTime().
template <typename Subject, typename Anchor>
void RunPaired(benchmark::State& state, Subject&& subject, Anchor&& anchor) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> subjectNs;
    std::vector<double> anchorNs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        subject();
        const auto t1 = Clock::now();
        anchor();
        const auto t2 = Clock::now();
        const double s = std::chrono::duration<double, std::nano>(t1 - t0).count();
        const double a = std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(s * 1e-9);
        subjectNs.push_back(s);
        anchorNs.push_back(a);
    }
    const double subjectMedian = detail::Median(subjectNs);
    const double anchorMedian = detail::Median(anchorNs);
    const double subjectMin = detail::Min(subjectNs);
    const double anchorMin = detail::Min(anchorNs);
    state.counters["subject_min_ns"] = subjectMin;
    state.counters["subject_med_ns"] = subjectMedian;
    state.counters["anchor_min_ns"] = anchorMin;
    state.counters["anchor_med_ns"] = anchorMedian;
    state.counters["ratio"] = anchorMedian > 0.0 ? subjectMedian / anchorMedian : 0.0;
    state.counters["ratio_min"] = anchorMin > 0.0 ? subjectMin / anchorMin : 0.0;
}

}  // namespace bench
