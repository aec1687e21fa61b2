#include "integrals/drivers/ecp_drivers.h"

#include <cmath>

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "One-Electron Integrals";
constexpr const char* kEcpIntegrals = "ECP Integrals";
constexpr const char* kEcpGradient = "ECP Gradient";
constexpr int32_t kBytes = 0, kDouble = 2;
constexpr double kFourPi = 12.566370614359172;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }
inline int32_t functions(const Basis* basis, int32_t a) {
  return basis->atom_function_offset[a + 1] - basis->atom_function_offset[a];
}
inline int64_t packed_size(const Basis* basis) {
  return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
}
inline int32_t own_row(const Basis* basis, int32_t cycle) {
  const int32_t i = cycle * run_state.nodes + run_state.node;
  return i < basis->natom ? i : -1;
}

// The local-part loop shared by the matrix drivers: `sets` matrices, set C
// of the pair lists for atom C when sets > 1, else every atom into set 0.
void local_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t sets, double threshold) {
  tim_section(kIntegrals, '-');
  const int32_t N = basis->natom;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* strips = mem_take<double>(sets * (nF + FF) + nF);
  double* blocks = strips + sets * nF;
  double* readback = blocks + sets * FF;
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    const int32_t i = own_row(basis, m);
    if (i >= 0) {
      const int64_t ss = intd_row_strip_size(basis, i);
      vec_fill(strips, 0.0, sets * ss);
      for (int32_t j = 0; j <= i; ++j) {
        IntdPairList p(basis, i, j, 0, sets, threshold);
        if (!p.count) continue;
        for (int32_t C = 0; C < N; ++C)
          oei_gaussian_potential_kernel(p.list, nullptr, centre(basis, C), entries[C], p.count, 0,
                                        sets > 1 ? C : 0, 0);
        eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                  basis->blocks[i], blocks, p.count, sets);
        const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
        for (int32_t s = 0; s < sets; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 0);
      }
    }
    intd_collect_strips(M, sets, strips, readback, basis, m);
  }
  mem_release(strips);
  tim_section(kIntegrals, '+');
}


// The node's share of the radial rule (points i = node, node + nodes, ...),
// the largest channel count of the molecule and the screening flags
// (computed on the master, broadcast).
struct SemilocalFrame {
  int32_t nq = 0, Lmax = 0;
  double radii[kEcpRadialPoints], rw[kEcpRadialPoints];
  int32_t* flags;
  SemilocalFrame(const Basis* basis, const AtomPotential* entries) {
    const int32_t N = basis->natom;
    for (int32_t C = 0; C < N; ++C)
      if (entries[C].ncore != 0 && entries[C].lmax > Lmax) Lmax = entries[C].lmax;
    for (int32_t i = run_state.node; i < kEcpRadialPoints; i += run_state.nodes) {
      oei_ecp_radial_point(radii + nq, rw + nq, i, kEcpRadialPoints);
      ++nq;
    }
    flags = mem_take<int32_t>(static_cast<int64_t>(N) * N);
    if (run_state.master) oei_ecp_screen_atom_pairs(flags, entries, basis, 1e-15);
    msg_transfer(flags, 4 * N * N, kBytes, 0, 'b');
  }
  // For ECP atom C: the quadrature weights 4 pi w v_l(r) of its channels, the
  // projections (ncomp blocks per atom at ncomp f[j] E) of every unscreened
  // atom, their column maxima and the maxima times the absolute weights
  // (absolute, so that channels of opposite sign cannot cancel in the pair
  // estimate). Returns E, the columns per row.
  int64_t prepare(double* weight, double* A, double* norms, double* wnorms, const Basis* basis,
                  const AtomPotential& e, int32_t C, int32_t d) const {
    const int32_t L = e.lmax, D = L * L, ncomp = d == 0 ? 1 : 4;
    const int64_t E = static_cast<int64_t>(nq) * D;
    const int32_t* flag = flags + static_cast<int64_t>(C) * basis->natom;
    for (int32_t q = 0; q < nq; ++q)
      for (int32_t l = 0; l < L; ++l) {
        double v = 0;
        oei_ecp_channel_value(&v, e.coef[l], e.exponent[l], e.power[l], radii[q], e.nterms[l]);
        for (int32_t j = 0; j <= 2 * l; ++j) weight[q * D + l * l + j] = kFourPi * rw[q] * v;
      }
    for (int32_t j = 0; j < basis->natom; ++j) {
      if (flag[j]) continue;
      double* Aj = A + ncomp * basis->atom_function_offset[j] * E;
      oei_ecp_atom_projections(Aj, basis->blocks[j], centre(basis, C), centre(basis, j), radii, L - 1, nq, d);
      oei_ecp_column_max_abs(Aj, norms + j * E, static_cast<int32_t>(E), functions(basis, j));
      for (int64_t c = 0; c < E; ++c) wnorms[j * E + c] = std::fabs(weight[c]) * norms[j * E + c];
    }
    return E;
  }
  // The pair estimate, summed over the nodes; true when the pair counts.
  static bool pair_counts(const double* norm_l, const double* wnorm_k, int64_t E) {
    double est = vec_dot(norm_l, wnorm_k, E);
    msg_transfer(&est, 1, kDouble, 0, '+');
    msg_transfer(&est, 1, kDouble, 0, 'b');
    return !(std::fabs(est) < 1e-8);
  }
  ~SemilocalFrame() { mem_release(flags); }
  SemilocalFrame(const SemilocalFrame&) = delete;
  SemilocalFrame& operator=(const SemilocalFrame&) = delete;
};

}  // namespace

void oei_ecp_local_matrix(double* M, const Basis* basis, const AtomPotential* entries) {
  local_matrices(M, basis, entries, 1, 1e-12);
}

void oei_ecp_local_atom_matrices(double* M, const Basis* basis, const AtomPotential* entries, double threshold) {
  local_matrices(M, basis, entries, basis->natom, threshold);
}

void oei_ecp_screen_atom_pairs(int32_t* flags, const AtomPotential* entries, const Basis* basis, double threshold) {
  const int32_t N = basis->natom;
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    int32_t* row = flags + static_cast<int64_t>(C) * N;
    if (e.ncore == 0) {
      for (int32_t j = 0; j < N; ++j) row[j] = 1;
      continue;
    }
    double zmin = 1e15, cmin = 0;
    for (int32_t l = 0; l < e.lmax; ++l)
      for (int32_t k = 0; k < e.nterms[l]; ++k)
        if (e.exponent[l][k] < zmin) {
          zmin = e.exponent[l][k];
          cmin = e.coef[l][k];
        }
    for (int32_t j = 0; j < N; ++j) {
      const double* a = centre(basis, C);
      const double* b = centre(basis, j);
      const double R2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
      const AtomBasis* ab = basis->blocks[j];
      int32_t pmin = 0;
      for (int32_t p = 0; p < ab->nprim; ++p)
        if (ab->exponents[p] <= ab->exponents[pmin]) pmin = p;
      const double ej = ab->exponents[pmin];
      double g = 0;
      for (int32_t s = 0; s < ab->nshell; ++s) g = std::fmax(g, std::fabs(ab->coef1[pmin * ab->nshell + s]));
      const double f = R2 * ej * zmin / (ej + zmin);
      row[j] = (f <= 40 && threshold > std::fabs(std::exp(-f) * g * cmin)) ? 1 : 0;
    }
  }
}

void oei_ecp_semilocal_matrix(double* M, const Basis* basis, const AtomPotential* entries, int32_t per_atom) {
  tim_section(kEcpIntegrals, '-');
  const int32_t N = basis->natom;
  const int32_t* f = basis->atom_function_offset;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int32_t F = basis->max_atom_functions;
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  double* A = mem_take<double>(n * Emax + F * Emax + 2 * N * Emax + Emax + F * F + 1);
  double* S = A + n * Emax;
  double* norms = S + F * Emax;
  double* wnorms = norms + N * Emax;
  double* weight = wnorms + N * Emax;
  double* B = weight + Emax;
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    if (e.ncore == 0 || e.lmax <= 0) continue;
    const int64_t E = frame.prepare(weight, A, norms, wnorms, basis, e, C, 0);
    const int32_t* flag = frame.flags + static_cast<int64_t>(C) * N;
    double* out = per_atom ? M + (run_state.master ? C * np : 0) : M;
    for (int32_t k = 0; k < N; ++k) {
      if (flag[k]) continue;
      const int32_t nk = functions(basis, k);
      const double* Ak = A + f[k] * E;
      for (int32_t mu = 0; mu < nk; ++mu) vec_multiply_elementwise(S + mu * E, Ak + mu * E, weight, E);
      for (int32_t l = 0; l <= k; ++l) {
        if (flag[l] || !SemilocalFrame::pair_counts(norms + l * E, wnorms + k * E, E)) continue;
        const int32_t nl = functions(basis, l);
        const double* Al = A + f[l] * E;
        for (int32_t mu = 0; mu < nk; ++mu)
          for (int32_t nu = 0; nu < nl; ++nu) B[mu * nl + nu] = vec_dot(S + mu * E, Al + nu * E, E);
        msg_transfer(B, nk * nl, kDouble, 0, '+');
        if (!run_state.master) continue;
        for (int32_t mu = 0; mu < nk; ++mu) {
          const int64_t row = f[k] + mu;
          double* Mrow = out + row * (row + 1) / 2 + f[l];
          const int32_t top = k == l ? mu + 1 : nl;
          for (int32_t nu = 0; nu < top; ++nu) Mrow[nu] += B[mu * nl + nu];
        }
      }
    }
  }
  mem_release(A);
  tim_section(kEcpIntegrals, '+');
}

void oei_ecp_local_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries) {
  tim_section(kEcpGradient, '-');
  const int32_t N = basis->natom;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* strip = mem_take<double>(nF + FF + 3 * N);
  double* block = strip + nF;
  double* g_all = G;
  if (!run_state.master) {
    g_all = block + FF;
    vec_fill(g_all, 0.0, 3 * N);
  }
  intd_fit_density_pairs(D, basis, 1, 1, 6, 1e-16, strip, block, [&](const IntdPairList& p, int32_t i, int32_t j) {
    eri_pair_gradient_hermite(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                              basis->blocks[i], block, p.count, 1, 0);
    for (int32_t C = 0; C < N; ++C) {
      double g[6];
      oei_gaussian_potential_kernel(p.list, g, centre(basis, C), entries[C], p.count, 6, 0, 0);
      for (int k = 0; k < 3; ++k) {
        g_all[3 * j + k] += g[k];
        g_all[3 * i + k] += g[3 + k];
        g_all[3 * C + k] -= g[k] + g[3 + k];
      }
    }
  });
  msg_transfer(g_all, 3 * N, kDouble, 0, '+');
  mem_release(strip);
  tim_section(kEcpGradient, '+');
}

void oei_ecp_semilocal_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries) {
  tim_section(kEcpGradient, '-');
  const int32_t N = basis->natom;
  const int32_t* f = basis->atom_function_offset;
  const int64_t n = basis->nfunc, np = packed_size(basis);
  const int32_t F = basis->max_atom_functions;
  const SemilocalFrame frame(basis, entries);
  const int64_t Emax = static_cast<int64_t>(frame.nq) * frame.Lmax * frame.Lmax;
  double* A = mem_take<double>(4 * n * Emax + 2 * F * Emax + 2 * N * Emax + Emax + np + F * F + 3 * N);
  double* Sk = A + 4 * n * Emax;
  double* Sl = Sk + F * Emax;
  double* norms = Sl + F * Emax;
  double* wnorms = norms + N * Emax;
  double* weight = wnorms + N * Emax;
  double* dens = weight + Emax;
  double* Db = dens + np;
  double* g_all = Db + F * F;
  if (run_state.master) {
    vec_copy(dens, D, np);
    g_all = G;
  } else {
    vec_fill(g_all, 0.0, 3 * N);
  }
  msg_transfer(dens, static_cast<int32_t>(np), kDouble, 0, 'b');
  for (int32_t C = 0; C < N; ++C) {
    const AtomPotential& e = entries[C];
    if (e.ncore == 0 || e.lmax <= 0) continue;
    const int64_t E = frame.prepare(weight, A, norms, wnorms, basis, e, C, 1);
    const int32_t* flag = frame.flags + static_cast<int64_t>(C) * N;
    for (int32_t k = 0; k < N; ++k) {
      if (flag[k]) continue;
      const int32_t nk = functions(basis, k);
      const double* Ak = A + 4 * f[k] * E;
      for (int32_t mu = 0; mu < nk; ++mu) vec_multiply_elementwise(Sk + mu * E, Ak + mu * E, weight, E);
      for (int32_t l = 0; l <= k; ++l) {
        if (flag[l] || !SemilocalFrame::pair_counts(norms + l * E, wnorms + k * E, E)) continue;
        const int32_t nl = functions(basis, l);
        const double* Al = A + 4 * f[l] * E;
        for (int32_t mu = 0; mu < nk; ++mu) {
          const int64_t row = f[k] + mu;
          for (int32_t nu = 0; nu < nl; ++nu) {
            const int64_t col = f[l] + nu;
            const double d = row >= col ? dens[row * (row + 1) / 2 + col] : dens[col * (col + 1) / 2 + row];
            Db[mu * nl + nu] = k == l ? 0.5 * d : d;
          }
        }
        for (int32_t nu = 0; nu < nl; ++nu) vec_multiply_elementwise(Sl + nu * E, Al + nu * E, weight, E);
        const int64_t bk = static_cast<int64_t>(nk) * E, bl = static_cast<int64_t>(nl) * E;
        for (int axis = 0; axis < 3; ++axis) {
          const double* dl = Al + (1 + axis) * bl;
          const double* dk = Ak + (1 + axis) * bk;
          double gl = 0, gk = 0;
          for (int32_t mu = 0; mu < nk; ++mu)
            for (int32_t nu = 0; nu < nl; ++nu) {
              gl += Db[mu * nl + nu] * vec_dot(dl + nu * E, Sk + mu * E, E);
              gk += Db[mu * nl + nu] * vec_dot(Sl + nu * E, dk + mu * E, E);
            }
          g_all[3 * l + axis] += 2 * gl;
          g_all[3 * k + axis] += 2 * gk;
          g_all[3 * C + axis] -= 2 * (gl + gk);
        }
      }
    }
  }
  msg_transfer(g_all, 3 * N, kDouble, 0, '+');
  mem_release(A);
  tim_section(kEcpGradient, '+');
}

}  // namespace kelvane
