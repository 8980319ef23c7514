// Least-squares polynomial fit of one table row over one five-year block,
// with coefficients quantised to the table's counts of 1e-6.
#pragma once

#include <cstdint>
#include <vector>

// The row of one quantity over one block.
struct RowFit {
  std::int32_t count[7]; // coefficient of f^0 .. f^6, in counts of 1e-6
  long double max_resid; // largest |sample - polynomial| after quantising
                         // (radians or AU, as the samples)
  long double max_cond;  // largest condition number met in the solves
};

// Fits y ~ sum of c_k f^k, k = 0..6, by least squares over the samples
// (f_i, y_i), f in units of 2000 days from the block's start, and quantises
// c_k to whole counts of 1e-6.
//   f_over_x  f at the block's end: the samples' f divided by x in [0, 1]
//   x         sample positions scaled into [0, 1] (the solve works in x,
//             where the normal matrix is well conditioned)
//   y         sample values (radians or AU; longitude already unwrapped)
// The coefficients are fixed from the highest power down: after each is
// rounded, the lower ones are fitted again to what remains, so that the
// rounding of one coefficient is taken up by those still free. Returns
// false, with fit untouched, when a count would not fit in 32 bits or a
// solve is too badly conditioned to trust.
bool FitRow(long double f_over_x, const std::vector<long double> &x,
            const std::vector<long double> &y, RowFit *fit);
