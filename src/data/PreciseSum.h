#pragma once

#include <cmath>

// A sum of many amounts that keeps the low digits each addition loses
// (Neumaier's compensated sum): ten years of lines add up to billions, and
// a plain running sum of 400,000 of them drifts in the fourth decimal.
class PreciseSum {
public:
    void add(double v) {
        const double t = sum_ + v;
        lost_ += std::fabs(sum_) >= std::fabs(v) ? (sum_ - t) + v : (v - t) + sum_;
        sum_ = t;
    }
    double value() const { return sum_ + lost_; }

private:
    double sum_ = 0, lost_ = 0;
};
