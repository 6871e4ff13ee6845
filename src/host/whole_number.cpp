#include "host/whole_number.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace vardex {

namespace {

template <typename Int>
Int whole_number(double value) {
  constexpr Int smallest = std::numeric_limits<Int>::min();
  // A double beyond float's range is not a float value at all; it would
  // become infinite, which no integer holds.
  if (std::isnan(value) || std::fabs(value) > FLT_MAX) return smallest;
  const double rounded = std::round(static_cast<double>(static_cast<float>(value)));
  // The limits of Int are powers of two, exact in double.
  const double low = static_cast<double>(smallest);
  if (rounded < low || rounded >= -low) return smallest;
  return static_cast<Int>(rounded);
}

}  // namespace

int64_t whole_number_64(double value) { return whole_number<int64_t>(value); }
int32_t whole_number_32(double value) { return whole_number<int32_t>(value); }

}  // namespace vardex
