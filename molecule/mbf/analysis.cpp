// Populations, bond orders, pair multipoles and printers of the MBF.
#include "molecule/mbf/analysis.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "linalg/print.h"

namespace kelvane {

namespace {

// The MBF indices of every atom: its core functions, then its open ones.
std::vector<std::vector<int32_t>> functions_of(const int32_t* core, const int32_t* open, int32_t atoms) {
  std::vector<std::vector<int32_t>> f(atoms);
  // The open counter starts behind the core functions of all atoms, so an atom's two index runs
  // need not be adjacent: with core {1, 1} and open {4, 1}, atom 0 gets 0, 2, 3, 4, 5 and atom 1
  // gets 1, 6.
  int32_t c = 0, o = std::accumulate(core, core + atoms, 0);
  for (int32_t a = 0; a < atoms; ++a) {
    for (int32_t k = 0; k < core[a]; ++k) f[a].push_back(c++);
    for (int32_t k = 0; k < open[a]; ++k) f[a].push_back(o++);
  }
  return f;
}

// Only the lower triangle is stored, so an index pair above the diagonal is swapped: (1, 2) reads
// element (2, 1) at 2 * 3 / 2 + 1 = 4.
double packed_at(const double* p, int64_t i, int64_t j) { return i >= j ? p[i * (i + 1) / 2 + j] : p[j * (j + 1) / 2 + i]; }

}  // namespace

void mbf_print_populations(const double* sda, const double* sdb, const double* z, MbfCounts core, MbfCounts open,
                           const int32_t* lmax, int32_t atoms) {
  int32_t nc = 0;
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t l = 0; l <= lmax[a]; ++l) nc += (2 * l + 1) * core[a][l];
  int32_t o = nc;
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t l = 0; l <= lmax[a]; ++l) o += (2 * l + 1) * open[a][l];
  auto diag = [o](const double* sd, int32_t mu) { return sd[static_cast<int64_t>(mu) * o + mu]; };
  std::puts("   charge   spin     core     L");
  // Both counters run on over all atoms. An atom with lmax < 0 can be skipped without advancing
  // them because it added nothing to nc and o either.
  int32_t c = 0, v = nc;
  for (int32_t a = 0; a < atoms; ++a) {
    if (lmax[a] < 0) {
      std::printf(" %8.5lf %8.5lf %8.5lf\n", z[a], 0.0, 0.0);
      continue;
    }
    double core_pop = 0.0, spin = 0.0, total = 0.0;
    for (int32_t l = 0; l <= lmax[a]; ++l)
      for (int32_t k = 0; k < (2 * l + 1) * core[a][l]; ++k, ++c) {
        core_pop += diag(sda, c) + diag(sdb, c);
        spin += diag(sda, c) - diag(sdb, c);
      }
    std::vector<double> q(lmax[a] + 1, 0.0);
    // The highest l with an open function limits the printed columns: a zero below it is shown,
    // trailing ones are dropped, and an atom without open functions prints none.
    int32_t top = -1;
    for (int32_t l = 0; l <= lmax[a]; ++l) {
      if (open[a][l] > 0) top = l;
      for (int32_t k = 0; k < (2 * l + 1) * open[a][l]; ++k, ++v) {
        q[l] += diag(sda, v) + diag(sdb, v);
        spin += diag(sda, v) - diag(sdb, v);
      }
      total += q[l];
    }
    std::printf(" %8.5lf %8.5lf %8.5lf", z[a] - core_pop - total, spin, core_pop);
    for (int32_t l = 0; l <= top; ++l) std::printf(" %8.5lf", q[l]);
    std::printf("\n");
  }
}

void mbf_print_bond_orders(double* bonds, const double* sda, const double* sdb, const int32_t* core,
                           const int32_t* open, int32_t atoms) {
  const auto f = functions_of(core, open, atoms);
  const int64_t o = std::accumulate(core, core + atoms, 0) + std::accumulate(open, open + atoms, 0);
  for (int32_t a = 1; a < atoms; ++a)
    for (int32_t b = 0; b < a; ++b) {
      // Each spin adds the trace of the A-B block times the B-A block. For two orthonormal
      // functions evenly sharing one electron pair, every element is 0.5 per spin, giving s = 0.25
      // + 0.25 and a bond order of 2 * 0.5 = 1.
      double s = 0.0;
      for (int32_t mu : f[a])
        for (int32_t nu : f[b])
          s += sda[mu * o + nu] * sda[nu * o + mu] + sdb[mu * o + nu] * sdb[nu * o + mu];
      bonds[int64_t{a} * (a - 1) / 2 + b] = 2.0 * s;
    }
  std::puts(" bond:");
  // The strict lower triangle over the atoms has the layout of a packed triangle with diagonal of
  // order atoms - 1, since a(a - 1)/2 + b lies in its row a - 1.
  if (atoms > 1) vec_print_matrix(bonds, atoms - 1, 0, 0);
  std::fflush(stdout);
}

void mbf_print_pair_multipoles(const double* da, const double* db, const double* sa, const double* sb,
                               const double* ma, const double* mb, const double* z, const double* coordinates,
                               const int32_t* core, const int32_t* open, int32_t atoms, int32_t level) {
  const auto f = functions_of(core, open, atoms);
  const int64_t o = std::accumulate(core, core + atoms, 0) + std::accumulate(open, open + atoms, 0);
  const int64_t packed = o * (o + 1) / 2;
  const int32_t k_count = level >= 2 ? 9 : 3;
  struct Pair {
    double charge, dipole[3], second[6];
  };
  std::vector<Pair> pairs(static_cast<size_t>(atoms) * (atoms + 1) / 2);
  for (int32_t a = 0; a < atoms; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      double p = 0.0, d[3] = {0, 0, 0}, m[6] = {0, 0, 0, 0, 0, 0};  // xx yy zz xy xz yz
      for (int32_t spin = 0; spin < 2; ++spin) {
        const double* dd = spin ? db : da;
        const double* ss = spin ? sb : sa;
        const double* mm = spin ? mb : ma;
        for (int32_t mu : f[a])
          for (int32_t nu : f[b]) {
            const double dv = packed_at(dd, mu, nu);
            p += dv * packed_at(ss, mu, nu);
            for (int32_t k = 0; k < 3; ++k) d[k] += dv * packed_at(mm + k * packed, mu, nu);
            for (int32_t k = 3; k < k_count; ++k) m[k - 3] += dv * packed_at(mm + k * packed, mu, nu);
          }
      }
      // The loops took mu on atom a and nu on atom b only; by symmetry of the packed matrices the
      // b-a block adds the same amount, so a pair of different atoms counts twice.
      if (a != b) {
        p *= 2.0;
        for (double& x : d) x *= 2.0;
        for (double& x : m) x *= 2.0;
      }
      double c[3];
      for (int32_t k = 0; k < 3; ++k) c[k] = 0.5 * (coordinates[3 * a + k] + coordinates[3 * b + k]);
      // Second moments in the order xx, xy, yy, xz, yz, zz about the midpoint.
      const int32_t comp[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
      // Maps a component pair to its place in m: the second output, (0, 1), reads m[3] = xy and
      // the third, (1, 1), reads m[1] = yy.
      const int32_t slot[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
      Pair& out = pairs[static_cast<size_t>(a) * (a + 1) / 2 + b];
      for (int32_t k = 0; k < 6; ++k) {
        const int32_t i = comp[k][0], j = comp[k][1];
        // Shifts the moment from the coordinate origin to c: (r_i - c_i)(r_j - c_j) expands into
        // these four terms. The leading minus is the sign of the electrons' charge, and p must
        // still be the bare electron population here.
        out.second[k] = -(m[slot[i][j]] - c[i] * d[j] - c[j] * d[i] + c[i] * c[j] * p);
      }
      for (int32_t k = 0; k < 3; ++k) out.dipole[k] = -(d[k] - c[k] * p);
      // The nucleus enters only now, since the shifts above need the electron count. It sits at c
      // when a == b, so it adds to the charge but not to the dipole or second moments: p = 8.3
      // with z = 8 gives charge -0.3.
      if (a == b) p -= z[a];
      out.charge = -p;
    }
  auto rows = [&](const char* title, auto print) {
    std::puts(title);
    for (int32_t a = 0; a < atoms; ++a) {
      for (int32_t b = 0; b <= a; ++b) print(pairs[static_cast<size_t>(a) * (a + 1) / 2 + b]);
      std::printf("\n");
    }
  };
  rows(" charge", [](const Pair& x) { std::printf(" %8.5lf", x.charge); });
  rows(" |dipole|", [](const Pair& x) {
    std::printf(" %8.5lf", std::sqrt(x.dipole[0] * x.dipole[0] + x.dipole[1] * x.dipole[1] + x.dipole[2] * x.dipole[2]));
  });
  rows(" dipole(x,y,z)",
       [](const Pair& x) { std::printf(" (%8.5lf,%8.5lf,%8.5lf)", x.dipole[0], x.dipole[1], x.dipole[2]); });
  rows(" quadrupole(xx,xy,yy,xz,yz,zz)", [](const Pair& x) {
    std::printf(" (%8.4lf,%8.4lf,%8.4lf,%8.4lf,%8.4lf,%8.4lf)", x.second[0], x.second[1], x.second[2], x.second[3],
                x.second[4], x.second[5]);
  });
  std::fflush(stdout);
}

void mbf_print_bond_list(const double* bonds, const double* coordinates, const int32_t* atomic_numbers,
                         int32_t atoms) {
  for (int32_t a = 1; a < atoms; ++a)
    for (int32_t b = 0; b < a; ++b) {
      double r2 = 0.0;
      for (int32_t k = 0; k < 3; ++k) {
        const double d = coordinates[3 * a + k] - coordinates[3 * b + k];
        r2 += d * d;
      }
      // bonds is read with the index that mbf_print_bond_orders writes, so that table has to be
      // filled first.
      std::printf("bo> %3d %3d %11.8lf %10.8lf\n", atomic_numbers[b], atomic_numbers[a], std::sqrt(r2),
                  bonds[int64_t{a} * (a - 1) / 2 + b]);
    }
  std::fflush(stdout);
}

void mbf_print_radial_functions(MbfBlocks blocks, MbfBlocks occupations, MbfBlocks radii, MbfCounts n,
                                MbfCounts core, MbfCounts open, const int32_t* lmax, int32_t atoms) {
  for (int32_t a = 0; a < atoms; ++a) {
    if (lmax[a] < 0) continue;
    std::printf("\n atom %3d:\n", a + 1);
    for (int32_t l = 0; l <= lmax[a]; ++l) {
      // Core rows precede open rows in a block, so the first `used` rows are the occupied
      // functions and the complement stays out of the print.
      const int32_t used = core[a][l] + open[a][l];
      if (used <= 0) continue;
      std::printf(" L=%d\n", l);
      vec_print_matrix(occupations[a][l], 1, -used, 0);
      vec_print_matrix(radii[a][l], 1, -used, 0);
      std::printf("\n");
      vec_print_matrix(blocks[a][l], n[a][l], used, 0);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace kelvane
