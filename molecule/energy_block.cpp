// Print options and the "$Energy" block.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/vector.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

// Looks up signed names in a print-option string and prints stored results as an "$Energy" block.
// Each quantity is chosen by passing its record name, and a null name leaves it out. The values
// are read into a temporary pool block, printed with the prefix p and released before the next
// quantity, so just the two gradient norms live on to the closing summary.
int32_t out_find_print_option(const char* options, const char* name) {
  const size_t length = std::strlen(name);
  // strstr finds an empty name everywhere, so it is answered before the search.
  if (length == 0) return 0;
  for (const char* p = std::strstr(options, name); p; p = std::strstr(p + 1, name)) {
    const char after = p[length];
    // The name has to end at a sign or at the end of the string, which keeps a name from matching
    // the front of a longer one.
    if (after != '+' && after != '-' && after != '\0') continue;
    // A name at the very start needs no sign and counts as switched on. In "a+b-c", a and b give 1
    // and c gives -1; the first whole match decides.
    if (p == options) return 1;
    if (p[-1] == '-') return -1;
    if (p[-1] == '+') return 1;
  }
  return 0;
}

namespace {

// Reads `count` doubles of a record into a new pool block.
double* read_values(const char* name, int64_t count) {
  double* values = mem_take<double>(count);
  rec_read(name, 0, values, 8 * count);
  return values;
}

// The 33 values are a lower triangle of 6 followed by 9 rows of 3. Either part is left out when
// all its values are zero.
void print_polarizability(const char* p, const double* a) {
  if (vec_max_abs(a, 6) > 0)
    std::printf("%s A=%15.8e\n%s   %15.8e %15.8e\n%s   %15.8e %15.8e %15.8e\n", p, a[0], p, a[1],
                a[2], p, a[3], a[4], a[5]);
  if (vec_max_abs(a + 6, 27) > 0)
    for (int k = 0; k < 9; ++k)
      std::printf("%s   %15.8e %15.8e %15.8e\n", p, a[6 + 3 * k], a[7 + 3 * k], a[8 + 3 * k]);
}

}  // namespace

void out_print_energy_block(const char* energy, const char* gradient, const char* hessian,
                            const char* dipole, const char* polarizability,
                            const char* dipole_derivatives,
                            const char* polarizability_derivatives, int32_t natom,
                            const char* p, int32_t number) {
  const int64_t N = natom;
  if (number >= 0)
    std::printf("\n\n%s$Energy%03d\n", p, number);
  else
    std::printf("\n\n%s$Energy\n", p);
  if (energy) {
    double* e = read_values(energy, 1);
    std::printf("%s E=%20.13e\n", p, e[0]);
    mem_release(e);
  }
  if (dipole) {
    double* d = read_values(dipole, 3);
    std::printf("%s D=%15.8e %15.8e %15.8e\n", p, d[0], d[1], d[2]);
    mem_release(d);
  }
  if (polarizability) {
    double* a = read_values(polarizability, 33);
    print_polarizability(p, a);
    mem_release(a);
  }
  // Kept outside the gradient branch because the summary is printed after "$end", when the
  // gradient block is already released.
  double gmax = 0.0, gnorm = 0.0;
  if (gradient) {
    double* g = read_values(gradient, 3 * N);
    for (int64_t i = 0; i < N; ++i)
      std::printf("%s %2s%15.8e %15.8e %15.8e\n", p, i == 0 ? "G=" : "  ", g[3 * i], g[3 * i + 1],
                  g[3 * i + 2]);
    gmax = vec_max_block_norm(g, 3 * N, 3);
    gnorm = std::sqrt(vec_dot(g, g, 3 * N));
    mem_release(g);
  }
  if (dipole_derivatives) {
    double* d = read_values(dipole_derivatives, 9 * N);
    for (int64_t i = 0; i < 3 * N; ++i)
      std::printf("%s %2s%15.8e %15.8e %15.8e\n", p, i == 0 ? "Dx=" : "   ", d[3 * i],
                  d[3 * i + 1], d[3 * i + 2]);
    mem_release(d);
  }
  if (polarizability_derivatives) {
    // All 3N triangles of 6 come first, then the 27N rows of 3. For N = 2 that is 36 + 162 = 198
    // values, with the second part starting at a[36].
    double* a = read_values(polarizability_derivatives, 99 * N);
    if (vec_max_abs(a, 18 * N) > 0)
      for (int64_t i = 0; i < 3 * N; ++i) {
        const double* v = a + 6 * i;
        std::printf("%s %2s%15.8e\n%s   %15.8e %15.8e\n%s   %15.8e %15.8e %15.8e\n", p,
                    i == 0 ? "Ax=" : "   ", v[0], p, v[1], v[2], p, v[3], v[4], v[5]);
      }
    if (vec_max_abs(a + 18 * N, 81 * N) > 0)
      for (int64_t k = 0; k < 27 * N; ++k)
        std::printf("%s   %15.8e %15.8e %15.8e\n", p, a[18 * N + 3 * k], a[18 * N + 3 * k + 1],
                    a[18 * N + 3 * k + 2]);
    mem_release(a);
  }
  if (hessian) {
    // Three times this count equals the packed triangle of a 3N by 3N matrix, 3N(3N + 1)/2. N = 2
    // gives 7 triplets, or 21 values.
    const int64_t triplets = N * (3 * N + 1) / 2;
    double* h = read_values(hessian, 3 * triplets);
    for (int64_t t = 0; t < triplets; ++t) {
      const double* v = h + 3 * t;
      if (t % 2 == 0)
        std::printf("%s %2s%15.8e %15.8e %15.8e", p, t == 0 ? "H=" : "  ", v[0], v[1], v[2]);
      else
        std::printf(" %15.8e %15.8e %15.8e\n", v[0], v[1], v[2]);
    }
    // Two triplets share a line, so an odd count leaves the last line open.
    if (triplets % 2 == 1) std::printf("\n");
    mem_release(h);
  }
  std::printf("%s$end\n\n", p);
  if (gradient) std::printf(" G(max) = %10.8lf  |G| = %10.8lf\n\n", gmax, gnorm);
  std::fflush(stdout);
}

}  // namespace kelvane
