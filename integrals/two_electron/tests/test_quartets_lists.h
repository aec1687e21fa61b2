// Test helper: primitive-pair lists of one shell-block pair with their Hermite
// vectors, built directly from the Hermite tables and the Cartesian-to-
// spherical transform (plain, first-derivative and second-derivative forms),
// held in std::vector storage.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/product_assembly.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"

namespace kelvane::testing_quartets {

struct PairList {
  std::vector<PrimitivePair> records;
  std::vector<double> storage;
  int32_t vectors_per_set = 1;  // V
  int32_t sets = 1;             // sets per record
  int32_t count() const { return static_cast<int32_t>(records.size()); }
  const PrimitivePair* data() const { return records.empty() ? nullptr : records.data(); }
  void point_records() {
    int64_t off = 0;
    for (PrimitivePair& r : records) {
      r.first_area = r.second_area = storage.data() + off;
      off += static_cast<int64_t>(sets) * vectors_per_set * prim_hermite_length(r.max_order);
    }
  }
};

inline int form_vectors(int form) { return form == 0 ? 1 : form == 1 ? 7 : 28; }

inline double max_abs_coefficient(const AtomBasis& b, int primitive, int l) {
  double m = 0;
  for (int s = b.first_shell_of_l[l]; s < b.first_shell_of_l[l + 1]; ++s)
    m = std::fmax(m, std::fabs(b.coef1[primitive * b.nshell + s]));
  return m;
}

// U[k * (2l+1) + m]: coefficient of Cartesian component k in spherical component m.
inline std::vector<double> spherical_columns(int l) {
  const int nc = (l + 1) * (l + 2) / 2, ns = 2 * l + 1;
  std::vector<double> U(static_cast<size_t>(nc) * ns), cart(nc), sph(ns);
  for (int m = 0; m < ns; ++m) {
    std::fill(sph.begin(), sph.end(), 0.0);
    sph[m] = 1.0;
    ang_cart_sph_block(cart.data(), sph.data(), l, kSphBackward);
    for (int k = 0; k < nc; ++k) U[k * ns + m] = cart[k];
  }
  return U;
}

// The list of shell blocks (A, la) and (B, lb), first centre A; B primitives
// outer, A primitives inner; pairs kept when mu R^2 <= 50. Each record's
// vectors are divided by scale(k) and its prefactor multiplied by it, as the
// drivers' fill routines do (the kernels must not depend on it).
inline PairList shell_pair_list(const AtomBasis& A, const AtomBasis& B, const double* ca, const double* cb, int la,
                                int lb, int form, bool scaled = false) {
  PairList list;
  const int V = form_vectors(form);
  list.vectors_per_set = V;
  list.sets = (2 * la + 1) * (2 * lb + 1);
  const double R2 = (ca[0] - cb[0]) * (ca[0] - cb[0]) + (ca[1] - cb[1]) * (ca[1] - cb[1]) +
                    (ca[2] - cb[2]) * (ca[2] - cb[2]);
  const int32_t* const* starts;
  const int32_t* map;
  eri_cartesian_tables(&starts, &map, nullptr);
  const std::vector<double> Ua = spherical_columns(la), Ub = spherical_columns(lb);
  const int nca = (la + 1) * (la + 2) / 2, ncb = (lb + 1) * (lb + 2) / 2;
  const int nsa = 2 * la + 1, nsb = 2 * lb + 1;
  const int L = la + lb + form;
  const int n = prim_hermite_length(L);
  std::vector<double> E(9 * 3 * kHermiteCoeffTableSize, 0.0);
  auto table = [&](int kind, int axis) { return E.data() + (kind * 3 + axis) * static_cast<size_t>(kHermiteCoeffTableSize); };
  std::vector<double> cart(static_cast<size_t>(nca) * ncb * V * n), tmp(28 * n);
  for (int j = 0; j < B.nprim; ++j) {
    if (max_abs_coefficient(B, j, lb) == 0) continue;
    for (int i = 0; i < A.nprim; ++i) {
      if (max_abs_coefficient(A, i, la) == 0) continue;
      const double a = A.exponents[i], b = B.exponents[j], p = a + b;
      const double muR2 = R2 * a * b / p;
      if (muR2 > 50) continue;
      PrimitivePair r{};
      r.exponent_sum = p;
      r.prefactor = 2 * std::exp(-muR2) * std::pow(M_PI, 2.5) / (std::sqrt(p) * p);
      for (int x = 0; x < 3; ++x) r.centre[x] = (a * ca[x] + b * cb[x]) / p;
      r.max_order = L;
      r.primitive_a = i;
      r.primitive_b = j;
      for (int x = 0; x < 3; ++x) {
        prim_hermite_coeffs(table(0, x), la + form, lb + form, ca[x] - r.centre[x], cb[x] - r.centre[x], p);
        if (form >= 1) {
          prim_gauss_deriv_a1(table(1, x), table(0, x), la, lb, a);
          prim_gauss_deriv_b1(table(2, x), table(0, x), la, lb, b);
        }
        if (form >= 2) {
          prim_gauss_deriv_a2(table(3, x), table(0, x), la, lb, a);
          prim_gauss_deriv_b2(table(4, x), table(0, x), la, lb, b);
          prim_gauss_deriv_a1b1(table(5, x), table(0, x), la, lb, a, b);
        }
      }
      for (int kb = 0; kb < ncb; ++kb)
        for (int ka = 0; ka < nca; ++ka) {
          const int32_t* ta = starts[la] + 3 * ka;
          const int32_t* tb = starts[lb] + 3 * kb;
          const double* rows[18];
          for (int kind = 0; kind < 6; ++kind)
            for (int x = 0; x < 3; ++x) rows[3 * kind + x] = table(kind, x) + ta[x] * 46 + tb[x] * 1058;
          double* dst = cart.data() + (static_cast<size_t>(kb) * nca + ka) * V * n;
          const int im = ta[0] + tb[0], jm = ta[1] + tb[1], km = ta[2] + tb[2];
          prim_assemble_products(dst, rows[0], rows[1], rows[2], map, im, jm, km, n);
          if (form >= 1)
            prim_assemble_products_grad(dst + n, rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                        rows[7], rows[8], map, im, jm, km, n);
          if (form >= 2)
            prim_assemble_products_hess(dst + 7 * n, rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                        rows[7], rows[8], rows[9], rows[10], rows[11], rows[12], rows[13],
                                        rows[14], rows[15], rows[16], rows[17], map, im, jm, km, n);
        }
      const double scale = scaled ? 0.37 * (1 + list.records.size() % 3) : 1.0;
      r.prefactor *= scale;
      const size_t base = list.storage.size();
      list.storage.resize(base + static_cast<size_t>(nsa) * nsb * V * n, 0.0);
      for (int mb = 0; mb < nsb; ++mb)
        for (int ma = 0; ma < nsa; ++ma) {
          double* dst = list.storage.data() + base + (static_cast<size_t>(mb) * nsa + ma) * V * n;
          for (int kb = 0; kb < ncb; ++kb)
            for (int ka = 0; ka < nca; ++ka) {
              const double u = Ua[ka * nsa + ma] * Ub[kb * nsb + mb] / scale;
              if (u == 0) continue;
              const double* src = cart.data() + (static_cast<size_t>(kb) * nca + ka) * V * n;
              for (int k = 0; k < V * n; ++k) dst[k] += u * src[k];
            }
        }
      list.records.push_back(r);
    }
  }
  list.point_records();
  return list;
}

// The same records with one set per contracted function pair: set
// (fb nA + fa) h + bc holds c_A c_B times vector set bc (V vectors per set),
// so that summing over records gives the contracted shell pair.
inline PairList function_pair_sets(const PairList& shell_list, const AtomBasis& A, const AtomBasis& B, int la,
                                   int lb) {
  PairList out;
  out.records = shell_list.records;
  out.vectors_per_set = shell_list.vectors_per_set;
  const int h = (2 * la + 1) * (2 * lb + 1);
  const int nA = A.shells_per_l[la], nB = B.shells_per_l[lb];
  out.sets = nA * nB * h;
  const int V = out.vectors_per_set;
  for (const PrimitivePair& r : shell_list.records) {
    const int n = prim_hermite_length(r.max_order);
    for (int fb = 0; fb < nB; ++fb)
      for (int fa = 0; fa < nA; ++fa) {
        const double c = A.coef1[r.primitive_a * A.nshell + A.first_shell_of_l[la] + fa] *
                         B.coef1[r.primitive_b * B.nshell + B.first_shell_of_l[lb] + fb];
        for (int k = 0; k < h * V * n; ++k) out.storage.push_back(c * r.first_area[k]);
      }
  }
  out.point_records();
  return out;
}

}  // namespace kelvane::testing_quartets

#include "integrals/two_electron/quartets.h"
#include "runtime/runtime.h"

namespace kelvane::testing_quartets {

// Creates the memory pool once per test process.
inline void ensure_pool() {
  static bool created = false;
  if (!created) mem_hook(nullptr, int64_t{256} << 20, 0);
  created = true;
}

struct Centre {
  const AtomBasis* basis;
  double r[3];
};

inline int shell_count(const Centre& c, int l) { return c.basis->shells_per_l[l]; }

// Size of the contracted block of a shell-block quartet.
inline size_t quartet_size(const Centre* c, const int* l) {
  size_t n = 1;
  for (int k = 0; k < 4; ++k) n *= static_cast<size_t>(shell_count(c[k], l[k])) * (2 * l[k] + 1);
  return n;
}

// Contracted block of (c0 l0, c1 l1 | c2 l2, c3 l3) by eri_shell_quartet.
inline std::vector<double> shell_quartet(const Centre* c, const int* l, const CoulombAttenuation* attenuation = nullptr,
                                         double threshold = 0.0) {
  const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 0);
  const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 0);
  std::vector<double> out(quartet_size(c, l), -7.0);
  eri_shell_quartet(out.data(), attenuation, bra.data(), ket.data(), c[0].basis, c[1].basis, c[2].basis, c[3].basis,
                    bra.count(), ket.count(), l[0], l[1], l[2], l[3], threshold);
  return out;
}

}  // namespace kelvane::testing_quartets
