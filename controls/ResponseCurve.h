#pragma once

#include "FrequencyGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

// A response on the frequency grid (one value per point). A flat response,
// 0 at every point, holds no values of its own and reads one table shared by
// the program: most of a graph's 27 sections are flat most of the time, and
// 14 graphs of them would otherwise be zeroed and kept at start.
class ResponseCurve {
public:
    using Values = std::array<double, FrequencyGrid::Points>;

    ResponseCurve() = default;
    ResponseCurve(const ResponseCurve& other)
        : values_(other.values_ ? std::make_unique<Values>(*other.values_) : nullptr)
    {
    }
    ResponseCurve& operator=(const ResponseCurve& other)
    {
        if (!other.values_)
            values_.reset();
        else if (this != &other)
            Overwrite() = *other.values_;
        return *this;
    }
    ResponseCurve(ResponseCurve&&) noexcept = default;
    ResponseCurve& operator=(ResponseCurve&&) noexcept = default;
    ~ResponseCurve() = default;

    static constexpr std::size_t size() { return FrequencyGrid::Points; }
    // True while it holds no values of its own (0 at every point).
    bool IsFlat() const { return !values_; }

    // Reading never gives the curve values of its own; writing goes through
    // operator[], fill, Add or Overwrite.
    const double* data() const { return values_ ? values_->data() : Flat().data(); }
    const double* begin() const { return data(); }
    const double* end() const { return data() + size(); }
    double operator[](std::size_t i) const { return data()[i]; }
    double& operator[](std::size_t i) { return Writable()[i]; }

    void fill(double v)
    {
        // +0 only: a curve of -0 keeps its sign bits.
        if (v == 0.0 && !std::signbit(v))
            values_.reset();
        else
            Overwrite().fill(v);
    }
    void MakeFlat() { values_.reset(); }
    // Adds other point by point; a flat one adds nothing.
    void Add(const ResponseCurve& other)
    {
        if (!other.values_)
            return;
        if (!values_) {
            *this = other;
            return;
        }
        double* __restrict to = values_->data();
        const double* __restrict from = other.values_->data();
        for (std::size_t i = 0; i < size(); ++i)
            to[i] += from[i];
    }
    // Own values to be written whole; what they hold before is unspecified.
    Values& Overwrite()
    {
        if (!values_)
            values_ = std::make_unique_for_overwrite<Values>();
        return *values_;
    }

    friend bool operator==(const ResponseCurve& a, const ResponseCurve& b)
    {
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    Values& Writable()
    {
        if (!values_)
            values_ = std::make_unique<Values>();
        return *values_;
    }
    static const Values& Flat()
    {
        static const Values zeros{};
        return zeros;
    }

    std::unique_ptr<Values> values_;
};
