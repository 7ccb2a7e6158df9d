#pragma once

#include <array>

// The fixed grid every response curve is evaluated on: 4096 points spaced
// logarithmically from 1 Hz to just below half the processor's 96 kHz rate.
namespace FrequencyGrid {
inline constexpr int Points = 4096;
inline constexpr double SampleRate = 96000.0;
inline constexpr double Nyquist = SampleRate / 2.0;

// Frequency of grid point i (0..Points-1): 48000^(i/4096) Hz.
double FrequencyAt(int i);

// Horizontal data coordinate of a frequency on the graphs: the grid index
// at which it would lie (4096 * log10(f) / log10(48000)).
double DataX(double hz);

// What the evaluation needs at every point, computed once for the program:
// e^-jw and e^-j2w at the normalised angular frequency w = pi f / 48000.
struct Tables {
    std::array<double, Points> hz;
    std::array<double, Points> cos1;
    std::array<double, Points> sin1;
    std::array<double, Points> cos2;
    std::array<double, Points> sin2;
};
const Tables& Get();
}  // namespace FrequencyGrid
