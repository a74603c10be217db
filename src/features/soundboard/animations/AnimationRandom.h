#pragma once

#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace ch::anim {

// Uniform numbers in [0, 1) for the overlays' start state. A seed makes the sequence repeatable
// (tests, benchmarks); without one it is seeded from the system. Tests may also hand in any
// function, for example one that always answers 0.5.
class AnimationRandom {
public:
    using Source = std::function<double()>;

    explicit AnimationRandom(std::optional<quint32> seed = std::nullopt)
    {
        auto engine = std::make_shared<std::mt19937>(seed ? *seed : QRandomGenerator::system()->generate());
        source_ = [engine] { return std::generate_canonical<double, 32>(*engine); };
    }
    explicit AnimationRandom(Source source) : source_(std::move(source)) {}

    double operator()() const
    {
        const double v = source_();
        return v >= 1.0 ? std::nextafter(1.0, 0.0) : v;
    }

private:
    Source source_;
};

} // namespace ch::anim
