// Orbital-energy sums in MBF spaces and second-order estimates.
#include "molecule/mbf/energy.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "linalg/print.h"
#include "molecule/mbf/dense.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/transform.h"

namespace kelvane {

namespace {

// Computes orbital energies in a space of basis functions split into consecutive blocks, and adds
// perturbative corrections for the couplings those blocks leave out. One path symmetrically
// orthonormalises the whole space, freezes its leading functions and diagonalises the rest. The
// other builds orbitals block by block, then takes the remaining Fock elements between blocks as
// second-order terms. Both fill orbitals by position, so the order of the blocks decides what
// counts as occupied. The estimate at the end first transforms the matrices from the orbital basis
// and then hands them to the second path.
double dot_metric(const double* x, const MbfMatrix& S, const double* y, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double t = 0.0;
    for (int32_t j = 0; j < n; ++j) t += S[static_cast<size_t>(i) * n + j] * y[j];
    s += x[i] * t;
  }
  return s;
}

// Orbital rows (over the R functions) of the blocks [0, c), [c, c + o),
// [c + o, R): each block with the earlier ones projected out, orthonormal
// in S and rotated to the eigenvectors of its own Fock matrix (energies
// ascending per block).
struct BlockOrbitals {
  MbfMatrix rows;
  std::vector<double> energies;
};

// Rows below `start` are finished orbitals, orthonormal in S, and this is what lets the projection
// subtract plain overlaps without an inverse. The sizes must add up to R; sizes {2, 3, 4} start at
// 0, 2 and 5.
BlockOrbitals block_orbitals(const MbfMatrix& F, const MbfMatrix& S, const int32_t* sizes, int32_t count, int32_t R) {
  BlockOrbitals b;
  b.rows.assign(static_cast<size_t>(R) * R, 0.0);
  b.energies.assign(R, 0.0);
  int32_t start = 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t size = sizes[k];
    if (size == 0) continue;
    // Each row starts as a unit vector on its own function and picks up components on earlier
    // blocks through the projection, but none on later blocks.
    MbfMatrix z(static_cast<size_t>(size) * R, 0.0);
    for (int32_t i = 0; i < size; ++i) {
      double* zi = &z[static_cast<size_t>(i) * R];
      zi[start + i] = 1.0;
      for (int32_t y = 0; y < start; ++y) {
        const double* yr = &b.rows[static_cast<size_t>(y) * R];
        const double d = dot_metric(yr, S, zi, R);
        for (int32_t x = 0; x < R; ++x) zi[x] -= d * yr[x];
      }
    }
    const MbfMatrix sz = mbf_multiply(z, S, size, R, R);
    const MbfMatrix m = mbf_multiply(sz, z, size, R, size, false, true);
    // Symmetric orthonormalisation inside the block. It must follow the projection, since m is the
    // overlap of the projected rows; combining rows of one block keeps them orthogonal to the
    // earlier blocks.
    z = mbf_multiply(mbf_power(m, size, -0.5), z, size, size, R);
    const MbfMatrix fb = mbf_multiply(mbf_multiply(z, F, size, R, R), z, size, R, size, false, true);
    MbfMatrix w;
    std::vector<double> e;
    // Rows of w are eigenvectors over the rows of z, so w z expresses them over the R functions.
    // Elements of F between different blocks are untouched and remain for add_couplings.
    mbf_eigen(fb, &w, &e, size);
    const MbfMatrix rotated = mbf_multiply(w, z, size, size, R);
    std::copy(rotated.begin(), rotated.end(), b.rows.begin() + static_cast<int64_t>(start) * R);
    std::copy(e.begin(), e.end(), b.energies.begin() + start);
    start += size;
  }
  return b;
}

// Sums of squared couplings over energy differences: oc pairs core with empty open orbitals, vc
// core with further ones, vo filled open with further ones.
struct SecondOrder {
  double oc = 0.0, vc = 0.0, vo = 0.0;
};

// Adds the three couplings for ne electrons of one spin.
void add_couplings(SecondOrder* s, const BlockOrbitals& b, const MbfMatrix& F, const double* occ, int32_t c,
                   int32_t o, int32_t v, int32_t ne) {
  if (ne <= 0) return;
  // m is the number of electrons left for the open block. With c = 2, o = 3 and ne = 4, m = 2:
  // open positions 0 and 1 are filled and position 2 is empty.
  const int32_t R = c + o + v, m = ne - c;
  const MbfMatrix fy = mbf_multiply(b.rows, F, R, R, R);
  const MbfMatrix f = mbf_multiply(fy, b.rows, R, R, R, false, true);  // Fock over the orbitals
  auto element = [&](int32_t i, int32_t j) { return f[static_cast<size_t>(i) * R + j]; };
  const double* e = b.energies.data();
  if (c > 0) {
    for (int32_t i = 0; i < c; ++i) {
      // A negative m means that not even the core is filled, so the whole open block counts as
      // empty.
      for (int32_t j = std::max(m, 0); j < o; ++j) {
        const double x = element(c + j, i);
        // The filled orbital's energy comes first in the difference, so a coupling to a higher
        // orbital lowers the energy: x = 0.1 with energies -1.5 and 0.5 adds 0.01 / -2 = -0.005.
        // Core terms carry no occupation factor, unlike the vo terms below.
        s->oc += x * x / (e[i] - e[c + j]);
      }
      for (int32_t j = 0; j < v; ++j) {
        const double x = element(c + o + j, i);
        s->vc += x * x / (e[i] - e[c + o + j]);
      }
    }
  }
  if (c >= 1 && m <= 0) return;
  for (int32_t i = 0; i < std::min(m, o); ++i)
    for (int32_t j = 0; j < v; ++j) {
      const double x = element(c + o + j, c + i);
      s->vo += occ[c + i] * x * x / (e[c + i] - e[c + o + j]);
    }
}

double print_couplings(const SecondOrder& s) {
  const double sum = s.oc + s.vc + s.vo;
  std::printf(" E2oc = %13.10lf\n", s.oc);
  std::printf(" E2vc = %13.10lf\n", s.vc);
  std::printf(" E2vo = %13.10lf\n", s.vo);
  std::printf(" E2   = %13.10lf\n", sum);
  return sum;
}

// Energies ascend within a block but not across blocks. The first ne positions are therefore core,
// then open, then further orbitals, even where a later block holds a lower energy.
double occupied_sum(const BlockOrbitals& b, const double* occ, int32_t ne) {
  double s = 0.0;
  for (int32_t k = 0; k < ne && k < static_cast<int32_t>(b.energies.size()); ++k) s += occ[k] * b.energies[k];
  return s;
}

}  // namespace

void mbf_subspace_energy(double* energy, double* D, double* SD, const double* H, const double* S, const double* occ,
                         int32_t O, int32_t c, int32_t a, int32_t debug) {
  const MbfMatrix s = mbf_unpack(S, O), h = mbf_unpack(H, O);
  // x is symmetric, so x h x needs no transpose; hp is h in the orthonormalised functions, which
  // stay in their original order and so keep the frozen ones in front.
  const MbfMatrix x = mbf_power(s, O, -0.5);
  const MbfMatrix hp = mbf_multiply(mbf_multiply(x, h, O, O, O), x, O, O, O);
  std::vector<double> eps(O, 0.0);
  // Frozen functions are not mixed with anything: they take their diagonal element as energy, and
  // their coupling to the other functions is left for the E2 sum.
  for (int32_t i = 0; i < c; ++i) eps[i] = hp[static_cast<size_t>(i) * O + i];
  const int32_t r = O - c;
  MbfMatrix u;
  std::vector<double> e;
  mbf_eigen(mbf_sub(hp, O, c, r, c, r), &u, &e, r);
  std::copy(e.begin(), e.end(), eps.begin() + c);
  // Orbital rows over the MBF: the rows of diag(1, U) X.
  MbfMatrix coeff(static_cast<size_t>(O) * O, 0.0);
  std::copy(x.begin(), x.begin() + static_cast<int64_t>(c) * O, coeff.begin());
  // Only the rows of x from c on are rotated, matching the sub-block that was diagonalised.
  const MbfMatrix rest = mbf_multiply(u, mbf_sub(x, O, c, r, 0, O), r, r, O);
  std::copy(rest.begin(), rest.end(), coeff.begin() + static_cast<int64_t>(c) * O);
  double sum = 0.0;
  for (int32_t i = 0; i < a && i < O; ++i) sum += occ[i] * eps[i];
  *energy = sum - *energy;
  std::printf(" E =%13.10lf\n", *energy);
  if (debug) {
    std::puts("e:");
    vec_print_matrix(eps.data(), 1, -O, 0);
    std::puts("C:");
    vec_print_matrix(coeff.data(), O, -O, 0);
  }
  MbfMatrix d(static_cast<size_t>(O) * O, 0.0);
  for (int32_t k = 0; k < a && k < O; ++k) {
    const double* ck = &coeff[static_cast<size_t>(k) * O];
    for (int32_t i = 0; i < O; ++i)
      for (int32_t j = 0; j < O; ++j) d[static_cast<size_t>(i) * O + j] += occ[k] * ck[i] * ck[j];
  }
  mbf_pack(D, d, O);
  // S D is a product of two symmetric matrices and in general not symmetric, hence the dense O x O
  // output while D is packed.
  const MbfMatrix sd = mbf_multiply(s, d, O, O, O);
  std::copy(sd.begin(), sd.end(), SD);
  // Couplings of the empty orbitals to the frozen functions.
  const int32_t empty = std::max(O - a, 0);
  MbfMatrix hvc(static_cast<size_t>(empty) * c, 0.0);
  const MbfMatrix hc = mbf_multiply(coeff, h, O, O, O);
  double e2 = 0.0;
  for (int32_t i = 0; i < empty; ++i)
    for (int32_t j = 0; j < c; ++j) {
      const double* hi = &hc[static_cast<size_t>(a + i) * O];
      const double* cj = &coeff[static_cast<size_t>(j) * O];
      double v = 0.0;
      for (int32_t k = 0; k < O; ++k) v += hi[k] * cj[k];
      hvc[static_cast<size_t>(i) * c + j] = v;
      e2 += v * v / (eps[j] - eps[a + i]);
    }
  if (debug && c > 0) {
    std::puts("Hvc:");
    vec_print_matrix(hvc.data(), empty, -c, 0);
  }
  *energy += e2;
  std::printf(" E2=%13.10lf\n", e2);
  std::printf(" E =%13.10lf\n", *energy);
}

void mbf_second_order_terms(double* energy, const double* F, const double* S, const double* occ, int32_t c,
                            int32_t o, int32_t v, int32_t ne) {
  // F and S must list their functions in the order core, open, further, because the sizes alone
  // mark the block borders.
  const int32_t R = c + o + v, sizes[3] = {c, o, v};
  const MbfMatrix f = mbf_unpack(F, R), s = mbf_unpack(S, R);
  const BlockOrbitals b = block_orbitals(f, s, sizes, 3, R);
  SecondOrder terms;
  add_couplings(&terms, b, f, occ, c, o, v, ne);
  *energy = occupied_sum(b, occ, ne) + print_couplings(terms);
}

void mbf_second_order_terms_shared(double* energy, const double* F, const double* S, const double* occ, int32_t c,
                                   int32_t o, int32_t v, int32_t na, int32_t nb) {
  const int32_t R = c + o + v, sizes[3] = {c, o, v};
  const MbfMatrix f = mbf_unpack(F, R), s = mbf_unpack(S, R);
  const BlockOrbitals b = block_orbitals(f, s, sizes, 3, R);
  SecondOrder terms;
  // Both spins share orbitals and occupations and differ just in how many positions are filled, so
  // the couplings of both counts accumulate in one set of terms, printed once.
  add_couplings(&terms, b, f, occ, c, o, v, na);
  add_couplings(&terms, b, f, occ, c, o, v, nb);
  *energy = occupied_sum(b, occ, na) + occupied_sum(b, occ, nb) + print_couplings(terms);
}

void mbf_second_order_estimate(double* energy, const double* Fa, const double* Fb, const double* S, MbfBlocks radial,
                               const double* occa, const double* occb, MbfCounts n, MbfCounts core, MbfCounts open,
                               MbfCounts rest, const int32_t* lmax, const int32_t* list, int32_t atoms, int32_t na,
                               int32_t nb, int32_t two_spins, int32_t core_separate) {
  const int32_t nc = mbf_count_functions(nullptr, core, lmax, list, atoms);
  const int32_t no = mbf_count_functions(nullptr, open, lmax, list, atoms);
  const int32_t nv = mbf_count_functions(nullptr, rest, lmax, list, atoms);
  // Without a separate core, c = 0 merges core and open into one block that is diagonalised
  // together; E2oc and E2vc then stay zero and E2vo carries the whole correction.
  const int32_t c = core_separate ? nc : 0, o = core_separate ? no : nc + no, R = nc + no + nv;
  const MbfClassTables t = mbf_class_tables(list, lmax, n, core, open, rest, atoms);
  const int64_t packed = int64_t{R} * (R + 1) / 2;
  std::vector<double> s(packed), fa(packed), fb(two_spins ? packed : 0);
  mbf_transform_matrix(s.data(), S, radial, nullptr, t);
  mbf_transform_matrix(fa.data(), Fa, radial, nullptr, t);
  if (two_spins) {
    mbf_transform_matrix(fb.data(), Fb, radial, nullptr, t);
    double ea = 0.0, eb = 0.0;
    mbf_second_order_terms(&ea, fa.data(), s.data(), occa, c, o, nv, na);
    mbf_second_order_terms(&eb, fb.data(), s.data(), occb, c, o, nv, nb);
    *energy = ea + eb;
    return;
  }
  mbf_second_order_terms_shared(energy, fa.data(), s.data(), occa, c, o, nv, na, nb);
}

}  // namespace kelvane
