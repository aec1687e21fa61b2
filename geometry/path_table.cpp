// The energy profile table of scans and paths, with a text plot.
#include "geometry/path_table.h"

#include <cstdio>
#include <string>

namespace kelvane {

// Prints the energy profile as a table and then as a character plot, one text line per point. The
// first pass over E finds the lowest and highest energies, which scale the plot. Only the table
// follows the sign of the last s; the plot keeps index order, and energy differences refer to
// point 0 in both row orders.
void path_print_energy_table(const double* s, const double* E, const double* g, int32_t n) {
  if (n < 2) return;
  int32_t lo = 0, hi = 0;
  for (int32_t k = 1; k < n; ++k) {
    if (E[k] < E[lo]) lo = k;
    if (E[k] > E[hi]) hi = k;
  }
  const double emin = E[lo], emax = E[hi];
  if (g != nullptr)
    std::printf("\n ======================================================\n       s     |       E(s)     | "
                "E(s) - E(0) |  g(s)    \n ------------------------------------------------------\n");
  else
    std::printf("\n ===========================================\n       s     |       E(s)     | E(s) - E(0) "
                "\n -------------------------------------------\n");
  const bool forward = s[n - 1] > 0.0;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t k = forward ? t : n - 1 - t;
    std::printf("  %11.7lf %16.7lf    %10.7lf", s[k], E[k], E[k] - E[0]);
    if (g != nullptr)
      std::printf(" %10.7lf\n", g[k]);
    else
      std::printf("\n");
  }
  std::printf(g != nullptr ? " ======================================================\n"
                           : " ===========================================\n");
  // A flat profile has no range to scale by, and the division below would be by zero.
  if (emax == emin) return;
  std::printf("\n PLOT\n");
  for (int32_t k = 0; k < n; ++k) {
    // Columns run from 0 at emin to 75 at emax, rounded down: halfway gives 37.
    const int32_t c = static_cast<int32_t>((E[k] - emin) * 75.0 / (emax - emin));
    std::string line;
    // The first point's line doubles as the energy axis, so dashes fill it to 76 characters around
    // the star.
    if (k == 0) {
      if (c == 0)
        line = "*" + std::string(75, '-');
      else
        line = "0" + std::string(c - 1, '-') + "*" + std::string(75 - c, '-');
    } else {
      line = c == 0 ? "*" : "|" + std::string(c - 1, ' ') + "*";
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace kelvane
