#include "correlation/ci/cas_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/master_block.h"
#include "correlation/solvers.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using dci::MasterBlock;

void read_doubles(const char* record, double* x, int64_t count, int64_t first = 0) {
  rec_read(record, 8 * first, x, 8 * count);
}
void write_doubles(const char* record, const double* x, int64_t count, int64_t first = 0) {
  rec_write(record, 8 * first, x, 8 * count);
}


// Master: the active-space integrals h (l doubles) and V (o doubles).
void read_integrals(const char* h_record, const char* v_record, double* h, double* v, int64_t l, int64_t o) {
  if (!run_state.master) return;
  read_doubles(h_record, h, l);
  read_doubles(v_record, v, o);
}

// Master: D1 (l doubles) and D2 (o doubles) to their records.
void write_densities(const char* d1_record, const char* d2_record, const double* d1, const double* d2, int64_t l,
                     int64_t o) {
  if (!run_state.master) return;
  write_doubles(d1_record, d1, l);
  write_doubles(d2_record, d2, o);
}

void check_states(int64_t determinants, int32_t states) {
  if (states < 1 || states > determinants)
    run_fatal_stop_printf("\n %d states were asked for, but the CI space has %lld determinants.\n", states,
                          static_cast<long long>(determinants));
}

// The size of the CI space of an explicit solve (K < 0 the complete active
// space, else the space within K excitations); stops on what it cannot do.
int64_t explicit_size(int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b) {
  int64_t N = 0;
  if (k >= 0) {
    int64_t mt = 0;
    dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &N, &mt, na, nb, n, k);
  } else {
    N = dci_cas_size(na, nb, n);
  }
  const int64_t limit = k >= 0 ? kDciExplicitMaxDeterminants : kExplicitCiMaxDeterminants;
  if (N > limit)
    run_fatal_stop_printf(
        "\n The explicit CI of %lld determinants is too large for its full matrix (at most %lld determinants); "
        "use \"diagonalize\" 0 in $mcscf for the iterative CI.\n",
        static_cast<long long>(N), static_cast<long long>(limit));
  check_states(N, b);
  return N;
}

// The Hamiltonian of the explicit CI space: the full CAS (K < 0) or the
// excitation-limited blocks, whose diagonal is relative to the reference
// energy (returned in *shift; 0 for the full CAS).
void explicit_hamiltonian(double* H, double* shift, const double* h, const double* v, int32_t na, int32_t nb,
                          int32_t n, int32_t k) {
  *shift = 0.0;
  if (k >= 0) {
    dci_build_hamiltonian_blocks(H, shift, h, v, na, nb, n, k);
  } else {
    dci_cas_hamiltonian(H, h, v, na, nb, n);
  }
}

// Orders the states by <S^2> (values, in place), then by energy within
// groups whose values agree with the group's first within 1e-5.
void sort_states_by_spin(double* values, double* energies, double* vectors, int64_t N) {
  for (int64_t i = 0; i < N; ++i) {
    int64_t j = i;
    for (int64_t m = i + 1; m < N; ++m)
      if (values[m] < values[j]) j = m;
    if (j == i) continue;
    std::swap(values[i], values[j]);
    std::swap(energies[i], energies[j]);
    std::swap_ranges(vectors + i * N, vectors + (i + 1) * N, vectors + j * N);
  }
  int64_t g0 = 0;
  for (int64_t i = 0; i < N; ++i) {
    if (i + 1 < N && std::fabs(values[i + 1] - values[g0]) < 1e-5) continue;
    la_sort_eigenpairs(vectors + g0 * N, energies + g0, static_cast<int32_t>(N), static_cast<int32_t>(i + 1 - g0), 1);
    g0 = i + 1;
  }
}

}  // namespace

void dci_cas_solve_iterative(const char* h_record, const char* v_record, const char* d1_record,
                             const char* d2_record, const char* energy_record, const char* vector_record,
                             const double* e0, const double* weights, int32_t na, int32_t nb, int32_t no, int32_t b,
                             int32_t c, int32_t d, int32_t restart, double threshold, int32_t print) {
  const bool master = run_state.master;
  const int64_t g = dci_cas_size(na, nb, no), l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  check_states(g, b);
  if (g > INT32_MAX) run_fatal_stop_printf("\n The CI space of %lld determinants is too large.\n", (long long)g);
  const int64_t maxsub = std::min<int64_t>(64 * int64_t{b}, g);
  const int64_t t = restart ? b : std::min<int64_t>(2 * int64_t{b}, g);
  if (master) {
    rec_allocate("ci.X", 8 * (maxsub + b) * g);
    rec_allocate("ci.Y", 8 * maxsub * g);
    rec_allocate("ci.A", 8 * g);
    rec_allocate("ci.H", 8 * maxsub * maxsub);
  }

  // Diagonal, start vectors and the preconditioner.
  MasterBlock block(2 * g + t + l + o);
  double* x = block.take(g);
  double* diagonal = block.take(g);
  double* selected = block.take(t);
  double* h = block.take(l);
  double* v = block.take(o);
  read_integrals(h_record, v_record, h, v, l, o);
  dci_cas_diagonal(diagonal, h, v, na, nb, no);
  if (master) {
    int32_t* index = mem_take<int32_t>(t);
    vec_select_smallest(diagonal, selected, index, static_cast<int32_t>(g), static_cast<int32_t>(t));
    for (int64_t i = 0; i < t; ++i) {
      if (restart) {
        read_doubles(vector_record, x, g, i * g);
      } else {
        std::memset(x, 0, sizeof(double) * g);
        x[index[i]] = 1.0;
      }
      write_doubles("ci.X", x, g, i * g);
    }
    const double shift = 0.1 - selected[0];
    for (int64_t i = 0; i < g; ++i) diagonal[i] += shift;
    write_doubles("ci.A", diagonal, g);
  }
  block.release();

  // Davidson iterations on sigma vectors.
  std::vector<double> eigenvalues(b), residuals(b);
  int32_t L = 0, nnew = static_cast<int32_t>(t);
  while (nnew > 0 && L + nnew <= maxsub) {
    MasterBlock step(2 * g + l + o);
    double* xk = step.take(g);
    double* y = step.take(g);
    double* hh = step.take(l);
    double* vv = step.take(o);
    read_integrals(h_record, v_record, hh, vv, l, o);
    for (int64_t k = L; k < L + nnew; ++k) {
      if (master) {
        read_doubles("ci.X", xk, g, k * g);
        std::memset(y, 0, sizeof(double) * g);
      }
      dci_cas_sigma(y, xk, hh, vv, na, nb, no);
      if (master) write_doubles("ci.Y", y, g, k * g);
    }
    step.release();
    corr_davidson_step(vector_record, "ci.X", "ci.Y", "ci.A", "ci.H", eigenvalues.data(), residuals.data(),
                       &threshold, &L, &nnew, static_cast<int32_t>(g), b, b, 1);
    if (master) {
      std::printf(" L=%3d E=", L);
      for (int32_t k = 0; k < b; ++k) std::printf(" %12.8lf", eigenvalues[k]);
      std::printf(" g=");
      for (int32_t k = 0; k < b; ++k) std::printf(" %5.1e", residuals[k]);
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  if (master) {
    std::vector<double> energies(b);
    for (int32_t k = 0; k < b; ++k) energies[k] = eigenvalues[k] + *e0;
    write_doubles(energy_record, energies.data(), b);
    rec_free("ci.H");
    rec_free("ci.A");
    rec_free("ci.Y");
    rec_free("ci.X");
  }

  // Densities: weighted states or the transition density of c and d.
  MasterBlock dens(2 * g + 2 * l + 2 * o);
  double* c1 = dens.take(g);
  double* c2 = dens.take(g);
  double* d1 = dens.take(l);
  double* d2 = dens.take(o);
  double* a1 = dens.take(l);
  double* a2 = dens.take(o);
  if (master) std::memset(a1, 0, sizeof(double) * (l + o));
  int32_t weighted = master ? weights != nullptr : 0;
  msg_transfer(&weighted, 1, 1, 0, 'b');
  if (!weighted) {
    if (master) {
      read_doubles(vector_record, c1, g, int64_t{c} * g);
      read_doubles(vector_record, c2, g, int64_t{d} * g);
    }
    dci_cas_density(c1, c2, a1, a2, na, nb, no);
  } else {
    for (int32_t k = 0; k < b; ++k) {
      int32_t use = master ? std::fabs(weights[k]) >= 1e-12 : 0;
      msg_transfer(&use, 1, 1, 0, 'b');
      if (!use) continue;
      if (master) read_doubles(vector_record, c1, g, int64_t{k} * g);
      dci_cas_density(c1, c1, d1, d2, na, nb, no);
      if (master) {
        vec_axpy(a1, d1, weights[k], l);
        vec_axpy(a2, d2, weights[k], o);
      }
    }
  }
  write_densities(d1_record, d2_record, a1, a2, l, o);
  dens.release();

  if (master && print) {
    double* vectors = mem_take(int64_t{b} * (g + 1));
    double* energies = vectors + int64_t{b} * g;
    read_doubles(vector_record, vectors, int64_t{b} * g);
    read_doubles(energy_record, energies, b);
    dci_print_ci_vectors(vectors, energies, na, nb, no, b, 0.02);
    vec_print_magnitude_histogram(vectors, static_cast<int32_t>(g), b);
    mem_release(vectors);
  }
}

void dci_solve_explicit(const char* h_record, const char* v_record, const char* d1_record, const char* d2_record,
                        const char* energy_record, const char* vector_record, const double* e0,
                        const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t c,
                        int32_t d, int32_t print) {
  const bool master = run_state.master;
  const int64_t N = explicit_size(na, nb, n, k, b), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  const int64_t size = N * (N + 1) / 2;
  MasterBlock block(size + N * N + N + 2 * (l + o));
  double* H = block.take(size);
  double* vectors = block.take(N * N);
  double* energies = block.take(N);
  double* h = block.take(l);
  double* v = block.take(o);
  double* d1 = block.take(l);
  double* d2 = block.take(o);
  read_integrals(h_record, v_record, h, v, l, o);
  double eref = 0.0;
  explicit_hamiltonian(H, &eref, h, v, na, nb, n, k);
  la_diagonalize(H, vectors, energies, static_cast<int32_t>(N));
  if (master)
    for (int64_t i = 0; i < N; ++i) energies[i] += eref + *e0;
  // Spin ordering of the complete space: the S^2 values in the storage of H.
  // The excitation-limited space keeps plain energy order and no listing.
  if (k < 0) dci_cas_spin_square(H, vectors, na, nb, n, static_cast<int32_t>(N));
  if (master) {
    if (k < 0) sort_states_by_spin(H, energies, vectors, N);
    write_doubles(energy_record, energies, N);
    write_doubles(vector_record, vectors, N * N);
    if (print && k < 0) dci_print_ci_vectors(vectors, energies, na, nb, n, b, N > 32 ? 0.01 : 0.0);
    // The CI-space density matrix, again in the storage of H.
    std::memset(H, 0, sizeof(double) * size);
    const int32_t n32 = static_cast<int32_t>(N);
    if (weights) {
      for (int32_t s = 0; s < b; ++s) vec_rank_update(H, vectors + s * N, vectors + s * N, n32, n32, 0, weights[s], 1.0);
    } else {
      vec_rank_update(H, vectors + c * N, vectors + d * N, n32, n32, 0, 1.0, 1.0);
    }
  }
  if (k >= 0) {
    dci_density_blocks(H, d1, d2, na, nb, n, k, weights || c == d ? 1 : 0);
  } else {
    dci_cas_density_from_matrix(H, d1, d2, na, nb, n);
  }
  write_densities(d1_record, d2_record, d1, d2, l, o);
  block.release();
}

void dci_response_explicit(const char* h1_record, const char* v1_record, const char* vector_record,
                           const char* energy_record, const char* d1_record, const char* d2_record,
                           const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t d,
                           int32_t e) {
  const bool master = run_state.master;
  const int64_t N = explicit_size(na, nb, n, k, b), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  const int64_t size = N * (N + 1) / 2;
  // The states whose first-order change enters: 0..b-1, and d, e for a pair.
  const int64_t m = weights ? b : std::max<int64_t>(b, std::max(d, e) + 1);
  MasterBlock block(size + N * N + N + 2 * m * N + 2 * (l + o));
  double* H1 = block.take(size);
  double* vectors = block.take(N * N);
  double* energies = block.take(N);
  double* S = block.take(m * N);
  double* Q = block.take(m * N);
  double* h1 = block.take(l);
  double* v1 = block.take(o);
  double* d1 = block.take(l);
  double* d2 = block.take(o);
  read_integrals(h1_record, v1_record, h1, v1, l, o);
  if (master) {
    read_doubles(energy_record, energies, N);
    read_doubles(vector_record, vectors, N * N);
  }
  double unused = 0.0;
  explicit_hamiltonian(H1, &unused, h1, v1, na, nb, n, k);
  if (master) {
    const int32_t n32 = static_cast<int32_t>(N);
    for (int64_t s = 0; s < m; ++s) {
      double* Sk = S + s * N;
      double* Qk = Q + s * N;
      vec_matrix_vector(H1, vectors + s * N, Sk, n32, n32, 0, 1.0, 0.0);
      for (int64_t j = 0; j < N; ++j) {
        const double gap = energies[s] - energies[j];
        Qk[j] = (j == s || std::fabs(gap) < 1e-6) ? 0.0 : vec_dot(vectors + j * N, Sk, n32) / gap;
      }
      // R_k = 2 sum_j Q_k[j] c_j, into the storage of S_k.
      std::memset(Sk, 0, sizeof(double) * N);
      for (int64_t j = 0; j < N; ++j)
        if (Qk[j] != 0.0) vec_axpy(Sk, vectors + j * N, 2.0 * Qk[j], n32);
    }
    std::memset(H1, 0, sizeof(double) * size);
    if (weights) {
      for (int32_t s = 0; s < b; ++s) vec_rank_update(H1, S + s * N, vectors + s * N, n32, n32, 0, weights[s], 1.0);
    } else {
      vec_rank_update(H1, S + d * N, vectors + e * N, n32, n32, 0, 0.5, 1.0);
      vec_rank_update(H1, S + e * N, vectors + d * N, n32, n32, 0, 0.5, 1.0);
    }
  }
  if (k >= 0) {
    dci_density_blocks(H1, d1, d2, na, nb, n, k, 0);
  } else {
    dci_cas_density_from_matrix(H1, d1, d2, na, nb, n);
  }
  write_densities(d1_record, d2_record, d1, d2, l, o);
  block.release();
}

}  // namespace kelvane
