#pragma once

// Side-by-side timing for the benchmarks with goals. Each round runs every side once, in turn, so
// that a busy machine weighs on the project and on its floor alike; each side reports the min and
// the median of its rounds, and a goal compares medians. A benchmark returns exitCode(): non-zero
// when a goal was missed. The machine's load is printed with the figures.

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace chbench {

inline double minOf(std::vector<double> v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The three load averages of /proc/loadavg, as text.
inline std::string loadAverages()
{
    char text[64] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f))
            text[0] = 0;
        std::fclose(f);
    }
    std::string s(text);
    const auto third = s.find(' ', s.find(' ', s.find(' ') + 1) + 1);
    return third == std::string::npos ? s : s.substr(0, third);
}

struct Side {
    std::string name;
    std::function<void()> run;
    std::vector<double> ms; // one per round

    double min() const { return minOf(ms); }
    double median() const { return medianOf(ms); }
};

class SideBySide {
public:
    explicit SideBySide(std::string title) : title_(std::move(title)) {}

    // A side is one run of the measured work, from its input to its result freed.
    Side& add(std::string name, std::function<void()> run)
    {
        sides_.push_back(Side{std::move(name), std::move(run), {}});
        return sides_.back();
    }
    Side& side(std::size_t i) { return sides_[i]; }

    // One untimed round first (caches, allocator, lazily built inputs), then `rounds` timed ones.
    void run(int rounds)
    {
        const std::string before = loadAverages();
        for (Side& s : sides_)
            s.run();
        for (int r = 0; r < rounds; ++r)
            for (Side& s : sides_) {
                const auto t0 = std::chrono::steady_clock::now();
                s.run();
                s.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        std::printf("%s: %d rounds, load %s -> %s\n", title_.c_str(), rounds, before.c_str(), loadAverages().c_str());
        for (const Side& s : sides_)
            std::printf("  %-44s min %9.3f ms   median %9.3f ms\n", s.name.c_str(), s.min(), s.median());
        std::fflush(stdout);
    }

private:
    std::string title_;
    std::deque<Side> sides_; // add() hands out references that must stay valid
};

// The goals of one benchmark: each printed as met or missed; exitCode() is 1 when one was missed.
class Goals {
public:
    // value <= limit
    bool atMost(const std::string& what, double value, double limit)
    {
        const bool met = value <= limit;
        std::printf("  goal %-50s %8.3f <= %-7.3g %s\n", what.c_str(), value, limit, met ? "met" : "MISSED");
        missed_ = missed_ || !met;
        std::fflush(stdout);
        return met;
    }
    // value >= limit
    bool atLeast(const std::string& what, double value, double limit)
    {
        const bool met = value >= limit;
        std::printf("  goal %-50s %8.3f >= %-7.3g %s\n", what.c_str(), value, limit, met ? "met" : "MISSED");
        missed_ = missed_ || !met;
        std::fflush(stdout);
        return met;
    }
    int exitCode() const
    {
        std::printf(missed_ ? "a goal was missed\n" : "every goal met\n");
        return missed_ ? 1 : 0;
    }

private:
    bool missed_ = false;
};

} // namespace chbench
