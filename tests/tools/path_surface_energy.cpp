// An outside energy program for the path-task tests of theory "SCRIPT":
// reads the structure Kelvane writes (derivative level, charge and
// multiplicity, atom count, then "Z x y z" in bohr per atom) and writes the
// energy, the gradient and, for level 2, the packed Hessian of a model
// surface with a known reaction path: the ring surface for the atoms H, H, O
// and the double well for N, H, H, H (see path_surfaces.h).
#include <cstdio>
#include <vector>

#include "tests/tools/path_surfaces.h"

int main() {
  using namespace kelvane::surfaces;
  int level = 0, charge = 0, mult = 0, natom = 0;
  if (std::scanf("%d %d %d %d", &level, &charge, &mult, &natom) != 4 || natom < 1) return 1;
  std::vector<int> Z(natom);
  std::vector<double> x(3 * static_cast<size_t>(natom));
  for (int a = 0; a < natom; ++a)
    if (std::scanf("%d %lf %lf %lf", &Z[a], &x[3 * a], &x[3 * a + 1], &x[3 * a + 2]) != 4) return 1;
  const size_t n3 = x.size();
  std::vector<double> g(n3), H(n3 * (n3 + 1) / 2);
  double e = 0.0;
  if (natom == 3 && Z[0] == 1 && Z[1] == 1 && Z[2] == 8) {
    evaluate_surface([](const HyperDual* y) { return ring_energy(y); }, x, &e, g.data(), H.data());
  } else if (natom == 4 && Z[0] == 7 && Z[1] == 1 && Z[2] == 1 && Z[3] == 1) {
    evaluate_surface([](const HyperDual* y) { return double_well_energy(y); }, x, &e, g.data(), H.data());
  } else {
    std::fprintf(stderr, "path_surface_energy: atoms H H O or N H H H expected\n");
    return 1;
  }
  std::printf("%.17g\n", e);
  for (double v : g) std::printf("%.17g\n", v);
  if (level == 2)
    for (double v : H) std::printf("%.17g\n", v);
  return 0;
}
