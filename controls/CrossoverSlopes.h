#pragma once

class Plot;

// Builds a channel's high-pass (section 10) or low-pass (section 11) total
// as a cascade of first- and second-order stages in sections 13..17 of the
// Plot, and places its band block. The caller then draws the sum.
//   slopeCode: 0 bypass, 1..20 the slope list; any other code draws as bypass.
//   freqHz: the corner of every stage.
//   base: number of the first crossover section (the editor passes 10).
// False, with nothing changed, for a base whose sections do not fit the Plot.
bool CalcCrossoverCurve(Plot& plot, bool highPass, int slopeCode, double freqHz, int base = 10);
