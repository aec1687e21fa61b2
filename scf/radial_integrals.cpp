// Radial integrals of one spherical atom: the per-l one-electron blocks, the
// Coulomb kernel of two spherical Gaussian distributions, the fitting-basis
// terms and the values of the radial functions at one radius.
#include "scf/radial_integrals.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "molecule/basis.h"
#include "molecule/ecp.h"
#include "molecule/elements.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kCoulombOrders = 11;             // i, j = 0 .. 10
constexpr double kTwoPiFiveHalves = 34.986836655249725;  // 2 pi^(5/2)
constexpr double kPointCutoff = 40.0;              // alpha r^2 above: no contribution

// K(i, j, a, b) = 2 pi^(5/2) Sum_(p, q) c(i, j, p, q) a^(-1-p) b^(-1-q)
// (a + b)^(-1/2-r) with r = i + j - p - q: each derivative -d/da of a term
// either raises p (factor 1 + p) or r (factor 1/2 + r), -d/db raises q or r
// likewise. Every coefficient is positive, so the sum has no cancellation.
struct CoulombTable {
  double c[kCoulombOrders][kCoulombOrders][kCoulombOrders][kCoulombOrders];
  CoulombTable() {
    std::memset(c, 0, sizeof c);
    c[0][0][0][0] = 1.0;
    for (int32_t i = 0; i < kCoulombOrders; ++i) {
      if (i > 0) derive(i - 1, 0, i, 0, true);
      for (int32_t j = 1; j < kCoulombOrders; ++j) derive(i, j - 1, i, j, false);
    }
  }
  // c(to) from c(from) by one derivative with respect to a (or b).
  void derive(int32_t fi, int32_t fj, int32_t ti, int32_t tj, bool along_a) {
    for (int32_t p = 0; p <= fi; ++p)
      for (int32_t q = 0; q <= fj; ++q) {
        const double v = c[fi][fj][p][q];
        if (v == 0.0) continue;
        const int32_t r = fi + fj - p - q;
        if (along_a) c[ti][tj][p + 1][q] += (1.0 + p) * v;
        else c[ti][tj][p][q + 1] += (1.0 + q) * v;
        c[ti][tj][p][q] += (0.5 + r) * v;
      }
  }
};

const CoulombTable& coulomb_table() {
  static const CoulombTable table;
  return table;
}

int32_t first_shell(const AtomBasis* a, int32_t l) { return a->first_shell_of_l[l]; }

double coefficient(const AtomBasis* a, int32_t p, int32_t shell) {
  return a->coef1[int64_t{p} * a->nshell + shell];
}

void clear_blocks(double* const* out, const AtomBasis* a) {
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int64_t n = atom_shells_of_l(a, l);
    std::memset(out[l], 0, sizeof(double) * static_cast<size_t>(n * (n + 1) / 2));
  }
}

// The frame of the one-electron members: for every primitive pair p >= q
// and every l up to the larger of their highest l, g = integral(l, p, q)
// (halved when p = q) is added to the block of l with the weights
// c_ip c_jq + c_iq c_jp of the shell pairs i >= j of l.
template <class Integral>
void accumulate_pairs(double* const* out, const AtomBasis* a, Integral&& integral) {
  clear_blocks(out, a);
  for (int32_t p = 0; p < a->nprim; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      const int32_t top = a->prim_lmax[p] > a->prim_lmax[q] ? a->prim_lmax[p] : a->prim_lmax[q];
      for (int32_t l = 0; l <= top && l <= a->lmax; ++l) {
        const int32_t n = atom_shells_of_l(a, l);
        if (n == 0) continue;
        double g = integral(l, p, q);
        if (p == q) g *= 0.5;
        const int32_t f = first_shell(a, l);
        double* block = out[l];
        for (int32_t i = 0, k = 0; i < n; ++i) {
          const double cip = coefficient(a, p, f + i), ciq = coefficient(a, q, f + i);
          for (int32_t j = 0; j <= i; ++j, ++k)
            block[k] += (cip * coefficient(a, q, f + j) + ciq * coefficient(a, p, f + j)) * g;
        }
      }
    }
}

// Value r^l Sum c exp(-alpha r^2) of one shell at radius r and its radial
// derivative (l r^(l-1) - 2 alpha r^(l+1)) Sum c exp(-alpha r^2).
void shell_value(const AtomBasis* a, int32_t s, double r, double* value, double* slope) {
  const int32_t l = a->shell_l[s];
  const double r2 = r * r;
  double sum = 0.0, dsum = 0.0;
  for (int32_t p = 0; p < a->nprim; ++p) {
    const double c = coefficient(a, p, s), alpha = a->exponents[p];
    if (c == 0.0 || alpha * r2 > kPointCutoff) continue;
    const double e = c * std::exp(-alpha * r2);
    sum += e;
    dsum += alpha * e;
  }
  const double rl = std::pow(r, l);
  *value = rl * sum;
  *slope = (l == 0 ? 0.0 : l * std::pow(r, l - 1) * sum) - 2.0 * r * rl * dsum;
}

}  // namespace

int32_t atom_shells_of_l(const AtomBasis* a, int32_t l) {
  if (l < 0 || l > a->lmax) return 0;
  return a->shells_per_l[l];
}

int64_t atom_radial_block_layout(const AtomBasis* a, int64_t* offsets) {
  int64_t total = 0;
  for (int32_t l = 0; l <= a->lmax; ++l) {
    offsets[l] = total;
    const int64_t n = atom_shells_of_l(a, l);
    total += n * (n + 1) / 2;
  }
  offsets[a->lmax + 1] = total;
  return total;
}

void atom_radial_block_table(double** table, double* data, const AtomBasis* a) {
  int64_t offsets[12];
  atom_radial_block_layout(a, offsets);
  for (int32_t l = 0; l <= a->lmax; ++l) table[l] = data + offsets[l];
}

double atom_radial_gaussian(int32_t n, double s) {
  if (n < 0) return 0.0;
  if (n <= 21) return bas_gaussian_radial_integral(n, s);
  // G(n, s) = G(n - 2, s) (n - 1) / (2 s) above the range of the table
  return atom_radial_gaussian(n - 2, s) * (n - 1) / (2.0 * s);
}

double atom_radial_coulomb(int32_t i, int32_t j, double a, double b) {
  const CoulombTable& t = coulomb_table();
  const double ab = a + b, ia = 1.0 / a, ib = 1.0 / b, iab = 1.0 / ab;
  double sum = 0.0;
  double pa = ia;  // a^(-1-p)
  for (int32_t p = 0; p <= i; ++p, pa *= ia) {
    double qb = ib;  // b^(-1-q)
    for (int32_t q = 0; q <= j; ++q, qb *= ib) {
      const double c = t.c[i][j][p][q];
      if (c == 0.0) continue;
      const int32_t r = i + j - p - q;
      sum += c * pa * qb * std::pow(iab, r) / std::sqrt(ab);
    }
  }
  return kTwoPiFiveHalves * sum;
}

void atom_radial_overlap(double* const* out, const AtomBasis* a) {
  accumulate_pairs(out, a, [a](int32_t l, int32_t p, int32_t q) {
    return atom_radial_gaussian(2 * l + 2, a->exponents[p] + a->exponents[q]);
  });
}

void atom_radial_kinetic(double* const* out, const AtomBasis* a) {
  accumulate_pairs(out, a, [a](int32_t l, int32_t p, int32_t q) {
    const double ap = a->exponents[p], aq = a->exponents[q];
    return 2.0 * ap * aq * atom_radial_gaussian(2 * l + 4, ap + aq);
  });
}

void atom_radial_nuclear(double* const* out, const AtomBasis* a, double zeff, double zeta) {
  if (zeta == 0.0) {
    accumulate_pairs(out, a, [a, zeff](int32_t l, int32_t p, int32_t q) {
      return -zeff * atom_radial_gaussian(2 * l + 1, a->exponents[p] + a->exponents[q]);
    });
    return;
  }
  const double norm = std::pow(zeta / M_PI, 1.5);
  accumulate_pairs(out, a, [a, zeff, zeta, norm](int32_t l, int32_t p, int32_t q) {
    return -zeff * norm * atom_radial_coulomb(l, 0, a->exponents[p] + a->exponents[q], zeta);
  });
}

constexpr int32_t kRadialMaxL = 10;  // l = 0 .. 9

namespace {

// Kinetically balanced blocks with the small-component potential of one
// spin coupling: kind 0 the spin-free average (scalar-relativistic), 1 the
// spinors of j = l - 1/2, 2 those of j = l + 1/2. With f = r^l exp(-alpha
// r^2) the small component (1/2) sigma.p f Omega_kappa has the radial part
// (1/2) (f' + (1 + kappa) f / r): ((2l + 1) r^(l-1) - 2 alpha r^(l+1))
// exp(-alpha r^2) for kappa = l, -2 alpha r^(l+1) exp(-alpha r^2) for
// kappa = -(l + 1); the spin-free average of the products is ((2l^2 + l)
// r^(2l-2) - 2 l s r^(2l) + 4 alpha_p alpha_q r^(2l+2)) exp(-s r^2). The
// overlap and kinetic terms do not depend on the coupling.
//
// S and the kinetic part of H (c times the large-small coupling minus c^2
// times the small-small kinetic integral); X is scratch of one block table.
void balanced_kinetic(double* const* H, double* const* S, double* const* X, const AtomBasis* a, double c,
                      int64_t total) {
  const int64_t ps = static_cast<int64_t>(a->nprim) * a->nshell;
  double* sum = mem_take<double>(ps + 1);
  for (int64_t k = 0; k < ps; ++k) sum[k] = a->coef1[k] + a->coef2[k];
  AtomBasis small = *a, both = *a;
  small.coef1 = small.coef1_alias = a->coef2;
  both.coef1 = both.coef1_alias = sum;
  // S: large overlap plus half the kinetic integral of phi
  atom_radial_overlap(S, a);
  atom_radial_kinetic(X, &small);
  for (int64_t k = 0; k < total; ++k) S[0][k] += 0.5 * X[0][k];
  // H: c (large-small coupling, by T(c1 + c2) - T(c1) - T(c2)) - c^2 T(c2)
  atom_radial_kinetic(H, &both);
  for (int64_t k = 0; k < total; ++k) H[0][k] = c * H[0][k] - (c + c * c) * X[0][k];
  atom_radial_kinetic(X, a);
  for (int64_t k = 0; k < total; ++k) H[0][k] -= c * X[0][k];
  mem_release(sum);
}

// H += <chi|V|chi> + (1/4) <small|V|small> of a spherical potential V given
// by its radial moments potential(k, s) = Int r^(2k) exp(-s r^2) V d^3r (0
// for k < 0); the small-component products of the coupling `kind`. X is
// scratch of one block table.
template <class Potential>
void add_balanced_potential(double* const* H, double* const* X, const AtomBasis* a, int kind, int64_t total,
                            Potential&& potential) {
  accumulate_pairs(X, a, [a, &potential](int32_t l, int32_t p, int32_t q) {
    return potential(l, a->exponents[p] + a->exponents[q]);
  });
  for (int64_t k = 0; k < total; ++k) H[0][k] += X[0][k];
  AtomBasis small = *a;
  small.coef1 = small.coef1_alias = a->coef2;
  accumulate_pairs(X, &small, [a, &potential, kind](int32_t l, int32_t p, int32_t q) {
    const double ap = a->exponents[p], aq = a->exponents[q], s = ap + aq;
    double g = 4.0 * ap * aq * potential(l + 1, s);
    const double A = kind == 1 ? 2.0 * l + 1 : 0.0;
    if (kind == 0 && l > 0) g += (2.0 * l * l + l) * potential(l - 1, s) - 2.0 * l * s * potential(l, s);
    if (kind == 1 && l > 0) g += A * A * potential(l - 1, s) - 2.0 * A * s * potential(l, s);
    return 0.25 * g;
  });
  for (int64_t k = 0; k < total; ++k) H[0][k] += X[0][k];
}

// Radial moments of the attraction of a nucleus of charge zeff (point or
// Gaussian of exponent zeta).
struct NuclearMoments {
  double zeff, zeta, norm;
  NuclearMoments(double z, double e) : zeff(z), zeta(e), norm(e == 0.0 ? 0.0 : std::pow(e / M_PI, 1.5)) {}
  double operator()(int32_t k, double s) const {
    if (k < 0) return 0.0;
    return zeta == 0.0 ? -zeff * atom_radial_gaussian(2 * k + 1, s) : -zeff * norm * atom_radial_coulomb(k, 0, s, zeta);
  }
};

// Radial moments of the repulsion of normalised Gaussian clouds.
struct CloudMoments {
  const double* exponents;
  const double* coefficients;
  int32_t count;
  double operator()(int32_t k, double s) const {
    if (k < 0) return 0.0;
    double g = 0.0;
    for (int32_t t = 0; t < count; ++t)
      if (coefficients[t] != 0.0) g += coefficients[t] * atom_radial_coulomb(k, 0, s, exponents[t]);
    return g;
  }
};

void kinetically_balanced(double* const* H, double* const* S, const AtomBasis* a, double zeff, double zeta, double c,
                          int kind) {
  int64_t offsets[kRadialMaxL + 2];
  const int64_t total = atom_radial_block_layout(a, offsets);
  double* data = mem_take<double>(total + 1);
  double* X[kRadialMaxL] = {};
  atom_radial_block_table(X, data, a);
  balanced_kinetic(H, S, X, a, c, total);
  add_balanced_potential(H, X, a, kind, total, NuclearMoments(zeff, zeta));
  mem_release(data);
}

// The coefficient view of the j class `kind` (1: sets 1 and 2, 2: sets 3
// and 4).
AtomBasis spinor_class_view(const AtomBasis* a, int kind) {
  AtomBasis view = *a;
  if (kind == 2) {
    view.coef1 = view.coef1_alias = a->coef3;
    view.coef2 = view.coef2_alias = a->coef4;
  }
  return view;
}

// Copies per-l blocks of one j class into the spinor blocks b = 2l - 1
// (kind 1, l >= 1) or b = 2l (kind 2); `width` doubles per packed element.
void place_spinor_blocks(double* const* out, double* const* per_l, const AtomBasis* a, int kind, int64_t width) {
  for (int32_t l = kind == 1 ? 1 : 0; l <= a->lmax; ++l) {
    const int64_t n = atom_shells_of_l(a, l);
    const int32_t b = kind == 1 ? 2 * l - 1 : 2 * l;
    std::memcpy(out[b], per_l[l], sizeof(double) * static_cast<size_t>(width * n * (n + 1) / 2));
  }
}

}  // namespace

void atom_radial_scalar_relativistic(double* const* H, double* const* S, const AtomBasis* a, double zeff,
                                     double zeta, double c) {
  kinetically_balanced(H, S, a, zeff, zeta, c, 0);
}

int32_t atom_radial_spinor_block_shells(const AtomBasis* basis, int32_t b) {
  return atom_shells_of_l(basis, (b + 1) / 2);
}

void atom_radial_four_component(double* const* H, double* const* S, const AtomBasis* a, double zeff, double zeta,
                                double c) {
  int64_t offsets[kRadialMaxL + 2];
  const int64_t total = atom_radial_block_layout(a, offsets);
  double* data = mem_take<double>(2 * total + 1);
  double *h[kRadialMaxL] = {}, *o[kRadialMaxL] = {};
  atom_radial_block_table(h, data, a);
  atom_radial_block_table(o, data + total, a);
  for (int kind = 1; kind <= 2; ++kind) {
    const AtomBasis view = spinor_class_view(a, kind);
    kinetically_balanced(h, o, &view, zeff, zeta, c, kind);
    place_spinor_blocks(H, h, a, kind, 1);
    place_spinor_blocks(S, o, a, kind, 1);
  }
  mem_release(data);
}

void atom_radial_model_potential_sr(double* const* out, const AtomBasis* a, const double* exponents,
                                    const double* coefficients, int32_t count) {
  int64_t offsets[kRadialMaxL + 2];
  const int64_t total = atom_radial_block_layout(a, offsets);
  double* data = mem_take<double>(total + 1);
  double* x[kRadialMaxL] = {};
  atom_radial_block_table(x, data, a);
  clear_blocks(out, a);
  add_balanced_potential(out, x, a, 0, total, CloudMoments{exponents, coefficients, count});
  mem_release(data);
}

void atom_radial_model_potential_four(double* const* out, const AtomBasis* a, const double* exponents,
                                      const double* coefficients, int32_t count) {
  int64_t offsets[kRadialMaxL + 2];
  const int64_t total = atom_radial_block_layout(a, offsets);
  double* data = mem_take<double>(2 * total + 1);
  double *v[kRadialMaxL] = {}, *x[kRadialMaxL] = {};
  atom_radial_block_table(v, data, a);
  atom_radial_block_table(x, data + total, a);
  for (int kind = 1; kind <= 2; ++kind) {
    const AtomBasis view = spinor_class_view(a, kind);
    clear_blocks(v, a);
    add_balanced_potential(v, x, &view, kind, total, CloudMoments{exponents, coefficients, count});
    place_spinor_blocks(out, v, a, kind, 1);
  }
  mem_release(data);
}

namespace {

// (mu nu|P) with kinetically balanced charge densities: for every fitting
// function P of l = 0 and every coupling `kinds` (0: spin-free; 1, 2: the j
// classes with their coefficient views) the per-l blocks of P's potential,
// handed to place(kind, P, blocks).
template <class Place>
void balanced_three_index(const AtomBasis* a, const AtomBasis* fit, std::initializer_list<int> kinds, Place&& place) {
  const int32_t nfit = atom_shells_of_l(fit, 0);
  int64_t offsets[kRadialMaxL + 2];
  const int64_t total = atom_radial_block_layout(a, offsets);
  double* data = mem_take<double>(2 * total + fit->nprim + 1);
  double* weights = data + 2 * total;
  double *v[kRadialMaxL] = {}, *x[kRadialMaxL] = {};
  atom_radial_block_table(v, data, a);
  atom_radial_block_table(x, data + total, a);
  for (int32_t P = 0; P < nfit; ++P) {
    for (int32_t t = 0; t < fit->nprim; ++t) weights[t] = coefficient(fit, t, P);
    for (int kind : kinds) {
      const AtomBasis view = kind == 0 ? *a : spinor_class_view(a, kind);
      clear_blocks(v, a);
      add_balanced_potential(v, x, &view, kind, total, CloudMoments{fit->exponents, weights, fit->nprim});
      place(kind, P, v);
    }
  }
  mem_release(data);
}

}  // namespace

void atom_radial_three_index_sr(double* const* out, const AtomBasis* a, const AtomBasis* fit) {
  balanced_three_index(a, fit, {0}, [&](int, int32_t P, double* const* v) {
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int64_t n = atom_shells_of_l(a, l), np = n * (n + 1) / 2;
      std::memcpy(out[l] + P * np, v[l], sizeof(double) * static_cast<size_t>(np));
    }
  });
}

void atom_radial_three_index_four(double* const* out, const AtomBasis* a, const AtomBasis* fit) {
  balanced_three_index(a, fit, {1, 2}, [&](int kind, int32_t P, double* const* v) {
    for (int32_t l = kind == 1 ? 1 : 0; l <= a->lmax; ++l) {
      const int64_t n = atom_shells_of_l(a, l), np = n * (n + 1) / 2;
      std::memcpy(out[kind == 1 ? 2 * l - 1 : 2 * l] + P * np, v[l], sizeof(double) * static_cast<size_t>(np));
    }
  });
}

void atom_radial_model_potential(double* const* out, const AtomBasis* a, const double* exponents,
                                 const double* coefficients, int32_t count) {
  accumulate_pairs(out, a, [=](int32_t l, int32_t p, int32_t q) {
    const double s = a->exponents[p] + a->exponents[q];
    double g = 0.0;
    for (int32_t k = 0; k < count; ++k) g += coefficients[k] * atom_radial_coulomb(l, 0, s, exponents[k]);
    return g;
  });
}

void atom_radial_ecp(double* const* out, const AtomBasis* a, const AtomPotential* e) {
  if (!e || (e->kind > 0 && e->ncore == 0)) {
    clear_blocks(out, a);
    return;
  }
  if (e->kind > 0) {
    accumulate_pairs(out, a, [a, e](int32_t l, int32_t p, int32_t q) {
      const double s = a->exponents[p] + a->exponents[q];
      double g = 0.0;
      for (int32_t t = 0; t < e->nlocal; ++t)
        g += e->local_coef[t] * atom_radial_gaussian(2 * l + e->local_power[t], s + e->local_exponent[t]);
      if (l < e->lmax)
        for (int32_t t = 0; t < e->nterms[l]; ++t)
          g += e->coef[l][t] * atom_radial_gaussian(2 * l + e->power[l][t], s + e->exponent[l][t]);
      return g;
    });
    return;
  }
  accumulate_pairs(out, a, [a, e](int32_t l, int32_t p, int32_t q) {
    const double ap = a->exponents[p], aq = a->exponents[q], s = ap + aq;
    double g = 0.0;
    for (int32_t t = 0; t < e->nlocal; ++t) {
      const double st = s + e->local_exponent[t];
      g += e->local_coef[t] * (2.0 * ap * aq * atom_radial_gaussian(2 * l + 4, st) -
                               s * l * atom_radial_gaussian(2 * l + 2, st) +
                               (l + 0.5) * l * atom_radial_gaussian(2 * l, st));
    }
    return g;
  });
}

void atom_radial_fit_metric(double* out, const AtomBasis* fit) {
  const int32_t n = atom_shells_of_l(fit, 0);
  for (int32_t P = 0, k = 0; P < n; ++P)
    for (int32_t Q = 0; Q <= P; ++Q, ++k) {
      double v = 0.0;
      for (int32_t p = 0; p < fit->nprim; ++p) {
        const double cp = coefficient(fit, p, P);
        if (cp == 0.0) continue;
        for (int32_t q = 0; q < fit->nprim; ++q) {
          const double cq = coefficient(fit, q, Q);
          if (cq == 0.0) continue;
          v += cp * cq * atom_radial_coulomb(0, 0, fit->exponents[p], fit->exponents[q]);
        }
      }
      out[k] = v;
    }
}

void atom_radial_three_index(double* const* out, const AtomBasis* a, const AtomBasis* fit) {
  const int32_t nfit = atom_shells_of_l(fit, 0);
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int64_t n = atom_shells_of_l(a, l), np = n * (n + 1) / 2;
    std::memset(out[l], 0, sizeof(double) * static_cast<size_t>(np * nfit));
  }
  double* g = mem_take<double>(nfit > 0 ? nfit : 1);
  for (int32_t p = 0; p < a->nprim; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      const int32_t top = a->prim_lmax[p] > a->prim_lmax[q] ? a->prim_lmax[p] : a->prim_lmax[q];
      const double s = a->exponents[p] + a->exponents[q];
      for (int32_t l = 0; l <= top && l <= a->lmax; ++l) {
        const int32_t n = atom_shells_of_l(a, l);
        if (n == 0) continue;
        for (int32_t P = 0; P < nfit; ++P) {
          double v = 0.0;
          for (int32_t t = 0; t < fit->nprim; ++t) {
            const double d = coefficient(fit, t, P);
            if (d != 0.0) v += d * atom_radial_coulomb(l, 0, s, fit->exponents[t]);
          }
          g[P] = p == q ? 0.5 * v : v;
        }
        const int32_t f = first_shell(a, l);
        const int64_t np = int64_t{n} * (n + 1) / 2;
        for (int32_t i = 0, k = 0; i < n; ++i) {
          const double cip = coefficient(a, p, f + i), ciq = coefficient(a, q, f + i);
          for (int32_t j = 0; j <= i; ++j, ++k) {
            const double w = cip * coefficient(a, q, f + j) + ciq * coefficient(a, p, f + j);
            if (w == 0.0) continue;
            for (int32_t P = 0; P < nfit; ++P) out[l][P * np + k] += w * g[P];
          }
        }
      }
    }
  mem_release(g);
}

int64_t atom_radial_coulomb_block_size(const AtomBasis* a, int32_t l, int32_t lp) {
  const int64_t n = atom_shells_of_l(a, l), m = atom_shells_of_l(a, lp);
  return (n * (n + 1) / 2) * (m * (m + 1) / 2);
}

void atom_radial_coulomb_blocks(double* const* out, const AtomBasis* a) {
  const int64_t P = a->nprim, pairs = P * (P + 1) / 2;
  // Per l: the weights of every primitive pair on every packed shell pair
  // (halved for p = q), and the pair exponents.
  int64_t offsets[12];
  const int64_t packed = atom_radial_block_layout(a, offsets);
  double* weights = mem_take<double>(pairs * (packed > 0 ? packed : 1));
  double* s = mem_take<double>(pairs);
  std::memset(weights, 0, sizeof(double) * static_cast<size_t>(pairs * packed));
  for (int64_t p = 0, pq = 0; p < P; ++p)
    for (int64_t q = 0; q <= p; ++q, ++pq) {
      s[pq] = a->exponents[p] + a->exponents[q];
      for (int32_t l = 0; l <= a->lmax; ++l) {
        const int32_t n = atom_shells_of_l(a, l), f = n > 0 ? first_shell(a, l) : 0;
        double* w = weights + pq * packed + offsets[l];
        for (int32_t i = 0, k = 0; i < n; ++i)
          for (int32_t j = 0; j <= i; ++j, ++k) {
            const double v = coefficient(a, static_cast<int32_t>(p), f + i) * coefficient(a, static_cast<int32_t>(q), f + j) +
                             coefficient(a, static_cast<int32_t>(q), f + i) * coefficient(a, static_cast<int32_t>(p), f + j);
            w[k] = p == q ? 0.5 * v : v;
          }
      }
    }
  for (int32_t l = 0; l <= a->lmax; ++l)
    for (int32_t lp = 0; lp <= l; ++lp) {
      const int64_t n = atom_shells_of_l(a, l), m = atom_shells_of_l(a, lp);
      const int64_t nl = n * (n + 1) / 2, ml = m * (m + 1) / 2;
      double* block = out[l * (l + 1) / 2 + lp];
      std::memset(block, 0, sizeof(double) * static_cast<size_t>(nl * ml));
      if (nl == 0 || ml == 0) continue;
      for (int64_t x = 0; x < pairs; ++x) {
        const double* wx = weights + x * packed + offsets[l];
        bool any = false;
        for (int64_t k = 0; k < nl && !any; ++k) any = wx[k] != 0.0;
        if (!any) continue;
        for (int64_t y = 0; y < pairs; ++y) {
          const double* wy = weights + y * packed + offsets[lp];
          bool used = false;
          for (int64_t k = 0; k < ml && !used; ++k) used = wy[k] != 0.0;
          if (!used) continue;
          const double kxy = atom_radial_coulomb(l, lp, s[x], s[y]);
          for (int64_t i = 0; i < nl; ++i) {
            if (wx[i] == 0.0) continue;
            const double f = wx[i] * kxy;
            for (int64_t j = 0; j < ml; ++j) block[i * ml + j] += f * wy[j];
          }
        }
      }
    }
  mem_release(weights);
}

void atom_radial_values(double* values, double* derivatives, const AtomBasis* a, double r) {
  for (int32_t s = 0; s < a->nshell; ++s) shell_value(a, s, r, values + s, derivatives + s);
}

void atom_radial_values_plain(double* values, const AtomBasis* a, double r) {
  double slope;
  for (int32_t s = 0; s < a->nshell; ++s) shell_value(a, s, r, values + s, &slope);
}

void atom_fit_values(double* values, double* derivatives, const AtomBasis* fit, double r) {
  // the fitting functions of l = 0 are the first shells of the block
  for (int32_t P = 0; P < atom_shells_of_l(fit, 0); ++P) shell_value(fit, P, r, values + P, derivatives + P);
}

}  // namespace kelvane
