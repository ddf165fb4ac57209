#include "base/RealInteger.h"

#include <cmath>

RealInteger RealToRealInteger(double value)
{
    // 65536.0 * 32768 is 2^31, one past the largest int32; the lower bound is
    // where the product stops fitting.
    if (!(value < 65536.0) || value < -65536.0)
        throw E_RealIntegerError(QStringLiteral("value too big for RealInteger"));
    return static_cast<RealInteger>(std::trunc(value * 32768.0));
}
