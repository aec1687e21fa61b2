// Random two-electron integrals (pq|rs) over n orbitals with the 8-fold
// permutational symmetry of real orbitals, (p*n + q)*n + r)*n + s order.
#pragma once

#include <array>
#include <random>
#include <vector>

namespace kelvane::residual_test {

inline std::vector<double> random_eri(int n, std::mt19937& rng, std::uniform_real_distribution<double>& u) {
  std::vector<double> eri(static_cast<size_t>(n) * n * n * n, 0.0);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int t = 0; t <= r; ++t) {
          if (p * (p + 1) / 2 + q < r * (r + 1) / 2 + t) continue;
          const double v = u(rng);
          for (auto [a, b, c, d] : {std::array<int, 4>{p, q, r, t}, {q, p, r, t}, {p, q, t, r}, {q, p, t, r},
                                    {r, t, p, q}, {t, r, p, q}, {r, t, q, p}, {t, r, q, p}})
            eri[((static_cast<size_t>(a) * n + b) * n + c) * n + d] = v;
        }
  return eri;
}

}  // namespace kelvane::residual_test
