#include "FilterSection.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
constexpr double PhaseUnitsPerRadian = 18.0 / std::numbers::pi;
// Floor and ceiling of a magnitude: a response zero or pole that falls on a
// grid point would otherwise give an infinite level.
constexpr double MagnitudeLimitDb = 1000.0;

// Natural logarithm of a positive normal double, without branches so that
// the grid loop vectorises: x = 2^k m with m in [sqrt(2)/2, sqrt(2)), then
// log(m) by the classic minimax series in s = (m - 1)/(m + 1); within one
// unit in the last place.
inline double LogNormal(double x)
{
    constexpr double Ln2Hi = 6.93147180369123816490e-01;
    constexpr double Ln2Lo = 1.90821492927058770002e-10;
    constexpr double Lg1 = 6.666666666666735130e-01;
    constexpr double Lg2 = 3.999999999940941908e-01;
    constexpr double Lg3 = 2.857142874366239149e-01;
    constexpr double Lg4 = 2.222219843214978396e-01;
    constexpr double Lg5 = 1.818357216161805012e-01;
    constexpr double Lg6 = 1.531383769920937332e-01;
    constexpr double Lg7 = 1.479819860511658591e-01;
    std::uint64_t u = std::bit_cast<std::uint64_t>(x);
    auto hx = static_cast<std::uint32_t>(u >> 32);
    hx += 0x3ff00000u - 0x3fe6a09eu;
    const int k = static_cast<int>(hx >> 20) - 0x3ff;
    hx = (hx & 0x000fffffu) + 0x3fe6a09eu;
    u = static_cast<std::uint64_t>(hx) << 32 | (u & 0xffffffffu);
    const double f = std::bit_cast<double>(u) - 1.0;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    const double dk = k;
    return s * (hfsq + t1 + t2) + dk * Ln2Lo - hfsq + f + dk * Ln2Hi;
}

// Arc tangent without branches, for the same reason: the argument is reduced
// to |x| < 7/16 around atan(0), atan(1/2), atan(1), atan(3/2) or atan(inf)
// and the remainder evaluated by the classic odd minimax polynomial.
inline double Atan(double v)
{
    constexpr double aT0 = 3.33333333333329318027e-01, aT1 = -1.99999999998764832476e-01,
                     aT2 = 1.42857142725034663711e-01, aT3 = -1.11111104054623557880e-01,
                     aT4 = 9.09088713343650656196e-02, aT5 = -7.69187620504482999495e-02,
                     aT6 = 6.66107313738753120669e-02, aT7 = -5.83357013379057348645e-02,
                     aT8 = 4.97687799461593236017e-02, aT9 = -3.65315727442169155270e-02,
                     aT10 = 1.62858201153657823623e-02;
    // Every candidate is computed and then selected, so that the loop has
    // no branch to keep it from running in vector registers.
    const double t = std::abs(v);
    const bool r0 = t >= 0.4375, r1 = t >= 0.6875, r2 = t >= 1.1875, r3 = t >= 2.4375;
    const double n0 = 2.0 * t - 1.0, d0 = 2.0 + t;
    const double n1 = t - 1.0, d1 = t + 1.0;
    const double n2 = t - 1.5, d2 = 1.0 + 1.5 * t;
    double num = t, den = 1.0, hi = 0.0, lo = 0.0;
    num = r0 ? n0 : num;
    den = r0 ? d0 : den;
    hi = r0 ? 4.63647609000806093515e-01 : hi;
    lo = r0 ? 2.26987774529616870924e-17 : lo;
    num = r1 ? n1 : num;
    den = r1 ? d1 : den;
    hi = r1 ? 7.85398163397448278999e-01 : hi;
    lo = r1 ? 3.06161699786838301793e-17 : lo;
    num = r2 ? n2 : num;
    den = r2 ? d2 : den;
    hi = r2 ? 9.82793723247329054082e-01 : hi;
    lo = r2 ? 1.39033110312309984516e-17 : lo;
    num = r3 ? -1.0 : num;
    den = r3 ? t : den;
    hi = r3 ? 1.57079632679489655800e+00 : hi;
    lo = r3 ? 6.12323399573676603587e-17 : lo;
    const double x = num / den;
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (aT0 + w * (aT2 + w * (aT4 + w * (aT6 + w * (aT8 + w * aT10)))));
    const double s2 = w * (aT1 + w * (aT3 + w * (aT5 + w * (aT7 + w * aT9))));
    const double r = hi - ((x * (s1 + s2) - lo) - x);
    return v < 0.0 ? -r : r;
}

// Loops over the grid, compiled also for AVX2 where the toolchain can pick
// the variant at run time; the arithmetic (no fused operations) is the same.
// ThreadSanitizer's runtime is not up yet when the variant is picked at load
// time, so its builds keep the one default variant.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZAN_NO_RUNTIME_VARIANTS
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZAN_NO_RUNTIME_VARIANTS
#endif
#if defined(__x86_64__) && defined(__ELF__) && (defined(__clang__) || defined(__GNUC__)) && \
    !defined(ZAN_NO_RUNTIME_VARIANTS)
#define ZAN_GRID_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ZAN_GRID_LOOP
#endif

ZAN_GRID_LOOP
void MagnitudeDb(const BiquadCoef& c, const FrequencyGrid::Tables& grid, double* __restrict out,
                 double* __restrict power)
{
    constexpr std::size_t n = FrequencyGrid::Points;
    const double* __restrict cos1 = grid.cos1.data();
    const double* __restrict sin1 = grid.sin1.data();
    const double* __restrict cos2 = grid.cos2.data();
    const double* __restrict sin2 = grid.sin2.data();
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
    for (std::size_t i = 0; i < n; ++i) {
        const double c1 = cos1[i], s1 = sin1[i], c2 = cos2[i], s2 = sin2[i];
        const double nre = b0 + b1 * c1 + b2 * c2;
        const double nim = b1 * s1 + b2 * s2;
        const double are = a0 + a1 * c1 + a2 * c2;
        const double aim = a1 * s1 + a2 * s2;
        power[i] = (nre * nre + nim * nim) / (are * are + aim * aim);  // |H|^2
    }
    constexpr double DbPerNeper = 10.0 / std::numbers::ln10;
    int unusual = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double p = power[i];
        unusual |= static_cast<int>(p < DBL_MIN) | static_cast<int>(p > DBL_MAX) | static_cast<int>(p != p);
        const double db = DbPerNeper * LogNormal(p);
        out[i] = db < -MagnitudeLimitDb ? -MagnitudeLimitDb : (db > MagnitudeLimitDb ? MagnitudeLimitDb : db);
    }
    if (unusual == 0)
        return;
    // A zero, a pole, an undefined or a tiny value on a grid point.
    for (std::size_t i = 0; i < n; ++i) {
        const double p = power[i];
        if (p >= DBL_MIN && p <= DBL_MAX)
            continue;
        const double db = 10.0 * std::log10(p);
        out[i] = db != db ? 0.0 : std::clamp(db, -MagnitudeLimitDb, MagnitudeLimitDb);
    }
}

// Principal value of arg(N/A) at every grid point, -9..+9 units; a point
// where the quotient is undefined gets 0.
ZAN_GRID_LOOP
void PrincipalPhase(const BiquadCoef& c, const FrequencyGrid::Tables& grid, double* __restrict out)
{
    constexpr std::size_t n = FrequencyGrid::Points;
    const double* __restrict cos1 = grid.cos1.data();
    const double* __restrict sin1 = grid.sin1.data();
    const double* __restrict cos2 = grid.cos2.data();
    const double* __restrict sin2 = grid.sin2.data();
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
    for (std::size_t i = 0; i < n; ++i) {
        const double c1 = cos1[i], s1 = sin1[i], c2 = cos2[i], s2 = sin2[i];
        const double nre = b0 + b1 * c1 + b2 * c2;
        const double nim = -(b1 * s1 + b2 * s2);
        const double are = a0 + a1 * c1 + a2 * c2;
        const double aim = -(a1 * s1 + a2 * s2);
        const double v = -Atan((aim * nre - are * nim) / (are * nre + aim * nim)) * PhaseUnitsPerRadian;
        out[i] = v == v ? v : 0.0;
    }
}

double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

bool IsFinite(const BiquadCoef& c)
{
    return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) &&
           std::isfinite(c.a2);
}

// Second-order sections that share D = 1 + K/Q + K^2 in the denominator.
BiquadCoef Normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {b0 / a0, b1 / a0, b2 / a0, 1.0, a1 / a0, a2 / a0};
}

// The half-turn that the principal arc tangent loses, put back per design so
// that a curve runs continuously through +-9 units.
void CorrectPhase(double* __restrict v, int code, double gainDb, const double* __restrict pointHz, double cornerHz)
{
    constexpr std::size_t n = FrequencyGrid::Points;
    // Written as arithmetic on the comparisons so that the loops vectorise.
    const auto raiseNegative = [v] {
        for (std::size_t i = 0; i < n; ++i)
            v[i] += 18.0 * static_cast<double>(v[i] < 0.0);
    };
    const auto lowerPositive = [v] {
        for (std::size_t i = 0; i < n; ++i)
            v[i] -= 18.0 * static_cast<double>(v[i] > 0.0);
    };
    switch (code) {
    case FilterCode::HighPass2:
    case FilterCode::HighPass1:
    case FilterCode::XoHighPass2:
    case FilterCode::XoHighPass2B:
        raiseNegative();
        break;
    case FilterCode::LowPass2:
    case FilterCode::AllPass1:
    case FilterCode::LowPass1:
    case FilterCode::XoLowPass2:
    case FilterCode::XoLowPass2B:
        lowerPositive();
        break;
    case FilterCode::AllPass2:
        lowerPositive();
        for (std::size_t i = 0; i < n; ++i)
            v[i] += 18.0 * static_cast<double>(pointHz[i] > cornerHz);
        break;
    case FilterCode::LowShelf:
        if (gainDb > 0.0)
            lowerPositive();
        else if (gainDb < 0.0)
            raiseNegative();
        break;
    case FilterCode::HighShelf:
        if (gainDb > 0.0)
            raiseNegative();
        else if (gainDb < 0.0)
            lowerPositive();
        break;
    default:
        break;
    }
}
}  // namespace

void StoreSectionParams(FilterSection& s, double gainDb, double freqHz, double q, int filterCode, float a,
                        float b)
{
    using namespace SectionLimits;
    s.gainDb = std::clamp(Finite(gainDb, 0.0), -MaxGainDb, MaxGainDb);
    s.freqHz = std::clamp(Finite(freqHz, 1000.0), MinHz, MaxHz);
    s.q = std::clamp(Finite(q, 1.0), MinQ, MaxQ);
    s.filterCode = filterCode;
    s.coefA = std::isfinite(a) ? a : 0.0f;
    s.coefB = std::isfinite(b) ? b : 0.0f;
}

void SetSectionParams(FilterSection& s, double gainDb, double freqHz, double q, int filterCode)
{
    StoreSectionParams(s, gainDb, freqHz, q, filterCode, s.coefA, s.coefB);
    CalcSectionResponse(s);
}

void SetSectionParamsFull(FilterSection& s, double gainDb, double freqHz, double q, int filterCode, float a,
                          float b)
{
    StoreSectionParams(s, gainDb, freqHz, q, filterCode, a, b);
    CalcSectionResponse(s);
}

std::optional<BiquadCoef> CalcBiquadCoefficients(const FilterSection& s)
{
    const double f = std::clamp(s.freqHz, SectionLimits::MinHz, SectionLimits::MaxHz);
    const double g = s.gainDb;
    const double q = s.q;
    const double A = s.coefA;
    const double B = s.coefB;
    const double K = std::tan(std::numbers::pi * f / FrequencyGrid::SampleRate);
    const double K2 = K * K;
    const double V = std::pow(10.0, 0.05 * std::abs(g));
    const double sV = std::sqrt(V);
    const double D = 1.0 + K / q + K2;

    BiquadCoef c;
    switch (s.filterCode) {
    case FilterCode::Peak:
        if (g >= 0.0)
            c = Normalised(1.0 + V * K / q + K2, 2.0 * (K2 - 1.0), 1.0 - V * K / q + K2, D, 2.0 * (K2 - 1.0),
                           1.0 - K / q + K2);
        else
            c = Normalised(1.0 + K / q + K2, 2.0 * (K2 - 1.0), 1.0 - K / q + K2, 1.0 + V * K / q + K2,
                           2.0 * (K2 - 1.0), 1.0 - V * K / q + K2);
        break;
    case FilterCode::LowShelf:
        if (g >= 0.0)
            c = Normalised(1.0 + sV * K / q + V * K2, 2.0 * (V * K2 - 1.0), 1.0 - sV * K / q + V * K2, D,
                           2.0 * (K2 - 1.0), 1.0 - K / q + K2);
        else
            c = Normalised(1.0 + K / q + K2, 2.0 * (K2 - 1.0), 1.0 - K / q + K2, 1.0 + sV * K / q + V * K2,
                           2.0 * (V * K2 - 1.0), 1.0 - sV * K / q + V * K2);
        break;
    case FilterCode::HighShelf:
        if (g >= 0.0) {
            c = Normalised(V + sV * K / q + K2, 2.0 * (K2 - V), V - sV * K / q + K2, D, 2.0 * (K2 - 1.0),
                           1.0 - K / q + K2);
        } else {
            // Numerator and denominator are scaled by different factors; the
            // quotient is still the exact reciprocal of the boost.
            const double E = V + sV * K / q + K2;
            const double F = 1.0 + K / (sV * q) + K2 / V;
            c = {(1.0 + K / q + K2) / E, 2.0 * (K2 - 1.0) / E, (1.0 - K / q + K2) / E,
                 1.0, 2.0 * (K2 / V - 1.0) / F, (1.0 - K / (sV * q) + K2 / V) / F};
        }
        break;
    case FilterCode::HighPass2:
        c = Normalised(1.0, -2.0, 1.0, D, 2.0 * (K2 - 1.0), 1.0 - K / q + K2);
        break;
    case FilterCode::LowPass2:
        c = Normalised(K2, 2.0 * K2, K2, D, 2.0 * (K2 - 1.0), 1.0 - K / q + K2);
        break;
    case FilterCode::BandPass: {
        // Twice the constant-peak band-pass: the processor's numerator.
        const double P = q + K + q * K2;
        c = {2.0 * K / P, 0.0, -2.0 * K / P, 1.0, 2.0 * q * (K2 - 1.0) / P, (q - K + q * K2) / P};
        break;
    }
    case FilterCode::AllPass1:
        c = {(K - 1.0) / (K + 1.0), 1.0, 0.0, 1.0, (K - 1.0) / (K + 1.0), 0.0};
        break;
    case FilterCode::LowPass1:
        c = {K / (K + 1.0), K / (K + 1.0), 0.0, 1.0, (K - 1.0) / (K + 1.0), 0.0};
        break;
    case FilterCode::HighPass1:
        c = {-1.0 / (K + 1.0), 1.0 / (K + 1.0), 0.0, 1.0, (K - 1.0) / (K + 1.0), 0.0};
        break;
    case FilterCode::Flat:
        c = {};
        break;
    case FilterCode::XoLowPass1: {
        const double k = K / A;
        c = {k / (k + 1.0), k / (k + 1.0), 0.0, 1.0, (k - 1.0) / (k + 1.0), 0.0};
        break;
    }
    case FilterCode::XoLowPass2:
        c = Normalised(K2, 2.0 * K2, K2, 1.0 + A * K + K2, 2.0 * (K2 - 1.0), 1.0 - A * K + K2);
        break;
    case FilterCode::XoLowPass2B:
        c = Normalised(K2 / B, 2.0 * K2 / B, K2 / B, 1.0 + (A / B) * K + K2 / B, 2.0 * (K2 / B - 1.0),
                       1.0 - (A / B) * K + K2 / B);
        break;
    case FilterCode::XoHighPass1:
        c = {1.0 / (A * K + 1.0), -1.0 / (A * K + 1.0), 0.0, 1.0, (A * K - 1.0) / (A * K + 1.0), 0.0};
        break;
    case FilterCode::XoHighPass2:
        c = Normalised(1.0, -2.0, 1.0, 1.0 + A * K + K2, 2.0 * (K2 - 1.0), 1.0 - A * K + K2);
        break;
    case FilterCode::XoHighPass2B:
        c = Normalised(1.0, -2.0, 1.0, 1.0 + A * K + B * K2, 2.0 * (B * K2 - 1.0), 1.0 - A * K + B * K2);
        break;
    case FilterCode::AllPass2:
        c = Normalised(1.0 - K / q + K2, 2.0 * (K2 - 1.0), 1.0 + K / q + K2, D, 2.0 * (K2 - 1.0),
                       1.0 - K / q + K2);
        break;
    default:
        return std::nullopt;
    }
    if (!IsFinite(c))
        return std::nullopt;
    return c;
}

void EvaluateResponse(FilterSection& s, const BiquadCoef& c)
{
    auto& out = s.response;
    if (c.b0 == 1.0 && c.b1 == 0.0 && c.b2 == 0.0 && c.a1 == 0.0 && c.a2 == 0.0) {
        out.MakeFlat();  // unity: 0 dB and 0 phase at every point
        return;
    }
    const auto& grid = FrequencyGrid::Get();

    if (!s.phaseMode) {
        // Numerator and denominator alike (a band at 0 dB): |H|^2 is exactly
        // 1, or undefined, at every point, and both give 0 dB.
        if (c.b0 == c.a0 && c.b1 == c.a1 && c.b2 == c.a2) {
            out.MakeFlat();
            return;
        }
        std::array<double, FrequencyGrid::Points> power;
        MagnitudeDb(c, grid, out.Overwrite().data(), power.data());
        return;
    }

    double* phase = out.Overwrite().data();
    PrincipalPhase(c, grid, phase);
    CorrectPhase(phase, s.filterCode, s.gainDb, grid.hz.data(), s.freqHz);
}

void CalcSectionResponse(FilterSection& s)
{
    EvaluateResponse(s, CalcBiquadCoefficients(s).value_or(BiquadCoef{}));
}
