#pragma once

#include "base/Exception.h"

#include <cstdint>

// Fixed point with 15 fraction bits in a signed 32-bit integer (the value times 32768).
// Sums, differences and whole-number products and quotients are plain int32 arithmetic.
using RealInteger = int32_t;

class E_RealIntegerError : public Exception {
public:
    using Exception::Exception;
};

// The real times 32768, truncated toward zero. Raises E_RealIntegerError with
// "value too big for RealInteger" above 65536.0, and for any value whose result
// would not fit in 32 bits (65536.0 itself, below -65536.0, not a number).
RealInteger RealToRealInteger(double value);

// A 16-bit whole number shifted left by 15 bits.
constexpr RealInteger IntToRealInteger(int16_t value)
{
    return static_cast<RealInteger>(value) * 32768;
}

// Back to a whole number: arithmetic shift right by 15 (rounds down, also below zero).
constexpr int32_t RealIntegerToInt(RealInteger value)
{
    return value >> 15;
}
