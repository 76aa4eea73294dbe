#pragma once

// How far text may shrink to fit: in half points, which fonts render well, down to the smallest
// size still legible. The main window's caption and the long message boxes both shrink by it.

#include <algorithm>
#include <cmath>
#include <optional>

namespace purlex {

inline constexpr double SmallestLegiblePointSize = 6;
inline constexpr double PointSizeStep = 0.5;

// The largest size in whole steps that is at most `wanted`, and never below the smallest.
inline double legiblePointSize(double wanted)
{
    return std::max(SmallestLegiblePointSize, std::floor(wanted / PointSizeStep) * PointSizeStep);
}

// One step down from `size`; nothing where that would be smaller than the smallest.
inline std::optional<double> smallerLegiblePointSize(double size)
{
    if (size - PointSizeStep < SmallestLegiblePointSize)
        return std::nullopt;
    return size - PointSizeStep;
}

} // namespace purlex
