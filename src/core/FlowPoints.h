#pragma once

#include <array>

// The ten flow points of every per-point array: index 0 is 100 % flow, index 9 is 10 % flow
// (flow fraction (10 - index) / 10). Results, efficiency curves, duty shares and chart series
// all use this order.
constexpr int FlowPointCount = 10;
using PointArray = std::array<double, FlowPointCount>;

// The flow of a flow point in percent: 100 for point 0 down to 10 for point 9.
constexpr int flowPercent(int point) {
    return (FlowPointCount - point) * 10;
}
