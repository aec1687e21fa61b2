#include "correlation/ci/cas_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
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
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using dci::MasterBlock;

// A stalled Davidson basis whose residuals are all within this many times
// the threshold has converged as far as its subspace solver resolves.
constexpr double kCasStallTolerance = 10.0;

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

// The explicit CI (see dci_solve_explicit), storing the energies and
// vectors of the first `stored` states (all N when negative).
void solve_explicit_states(const char* h_record, const char* v_record, const char* d1_record, const char* d2_record,
                           const char* energy_record, const char* vector_record, const double* e0,
                           const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t c,
                           int32_t d, int64_t stored, int32_t print) {
  const bool master = run_state.master;
  const int64_t N = explicit_size(na, nb, n, k, b), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  const int64_t size = N * (N + 1) / 2;
  if (stored < 0) stored = N;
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
    write_doubles(energy_record, energies, stored);
    write_doubles(vector_record, vectors, stored * N);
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


// The basis vectors of the Davidson iteration, or their sigma vectors: in
// the master's memory when both sets fit in kInMemoryBytes, else in a
// record read into a buffer.
class VectorSet {
 public:
  static constexpr int64_t kInMemoryBytes = int64_t{3} << 30;

  void open(const char* record, int64_t count, int64_t g, bool in_memory) {
    record_ = record;
    g_ = g;
    memory_ = in_memory;
    if (!run_state.master) return;
    if (memory_) {
      data_.assign(count * g, 0.0);
    } else {
      rec_allocate(record, 8 * count * g);
    }
  }
  // Vector k: a pointer into the set, or `buffer` filled from the record.
  const double* read(int64_t k, double* buffer) const {
    if (memory_) return data_.data() + k * g_;
    read_doubles(record_, buffer, g_, k * g_);
    return buffer;
  }
  void write(int64_t k, const double* x) {
    if (memory_) {
      std::copy(x, x + g_, data_.begin() + k * g_);
    } else {
      write_doubles(record_, x, g_, k * g_);
    }
  }
  void close() {
    if (!run_state.master) return;
    if (memory_) {
      std::vector<double>().swap(data_);
    } else {
      rec_free(record_);
    }
  }

 private:
  const char* record_ = nullptr;
  int64_t g_ = 0;
  bool memory_ = true;
  std::vector<double> data_;
};

// A deterministic dense vector of norm about 1 (a fixed linear congruential
// sequence from `seed`).
void fill_sequence(double* r, int64_t g, uint64_t seed) {
  uint64_t z = seed;
  const double scale = std::sqrt(3.0 / static_cast<double>(g)) * 0x1p-52;
  for (int64_t I = 0; I < g; ++I) {
    z = z * 6364136223846793005ULL + 1442695040888963407ULL;
    r[I] = static_cast<double>(static_cast<int64_t>(z >> 11) - (int64_t{1} << 52)) * scale;
  }
}

// The states of one total spin S in the whole space: the projector
// prod_{S'} (S^2 - S'(S'+1)) / (S(S+1) - S'(S'+1)) over the other spins
// S' that the space holds (with the exchange symmetry, over the other
// spins of S's parity only), and how many states of spin S there are.
struct SpinProjection {
  int32_t na = 0, nb = 0, no = 0, twice = 0;  // twice: 2S
  double target = 0;                           // S(S+1)
  std::vector<double> others;
  bool flip = false;  // Na = Nb and S even: vectors symmetric under the spin exchange
  int64_t states = 0;

  // x = P x, with `scratch` of g doubles.
  void apply(double* x, double* scratch, int64_t g) const {
    for (const double v : others) {
      dci_cas_apply_spin_square(scratch, x, na, nb, no);
      const double f = 1.0 / (target - v);
      for (int64_t I = 0; I < g; ++I) x[I] = (scratch[I] - v * x[I]) * f;
    }
  }
};

// The Davidson iteration of the complete-space CI: the basis vectors and
// their sigma vectors live in the sets X and Y (memory, or the records
// "ci.X" and "ci.Y" when they are too large), the subspace
// matrix and a few vectors (the diagonal, the Ritz vectors, their products
// and the corrections) in the master's memory. Corrections are the
// residuals divided by (H_II - lambda); when the subspace is full it is
// collapsed onto the Ritz vectors and the newest corrections. With as
// many alpha as beta electrons the vectors are kept symmetric under the
// exchange of the alpha and beta strings, which removes the states of odd
// total spin (the triplets). With a spin projection (whole space) every
// start vector and correction is projected onto the states of one spin.
class CasDavidson {
 public:
  enum Outcome : int32_t { kGoingOn = 0, kConverged = 1, kStalled = 2, kStepLimit = 3, kAbove = 4 };
  static constexpr int64_t kVectorsPerState = 12, kKeptPerState = 3;
  static constexpr int32_t kMaxSteps = 200;
  static constexpr uint64_t kSpreadSeed = 0x9e3779b97f4a7c15ULL;

  int64_t g, ca, b, t, maxsub, nsub = 0, nnew = 0, printed_size = 0;
  bool restart, flip, spread = false;
  int32_t outcome = kGoingOn, steps = 0;
  // Within one irrep (null: the whole space): the stored vectors that
  // start a restart, and the energy above which a lowest root is of no
  // interest (the iteration then stops as kAbove once its Ritz value lies
  // well above it).
  const CasSymmetrySpace* sym = nullptr;
  std::vector<int64_t> restart_from;
  int64_t record_first = 0;  // the whole space: the state index of root 0 in the CI-vector record
  double above = std::numeric_limits<double>::infinity();

 private:
  int32_t na_, nb_, no_;
  const SpinProjection* spin_;
  int64_t room = 0;  // the dimension of the space the vectors span
  std::vector<int64_t> partner_;  // within an irrep: the determinant with the spins exchanged

 public:

  CasDavidson(int64_t size, int32_t na, int32_t nb, int32_t no, int32_t states, bool from_vectors,
              const CasSymmetrySpace* space = nullptr, const SpinProjection* spin = nullptr)
      : g(space ? space->size : size), ca(dci_binomial(no, na)), b(states), restart(from_vectors), sym(space),
        na_(na), nb_(nb), no_(no), spin_(spin) {
    int64_t even = ca * (ca + 1) / 2;
    if (sym && na == nb) {
      partner_.resize(g);
      int64_t self = 0;
      for (int32_t r = 0; r < 8; ++r) {
        const int64_t nA = sym->alpha_count(r), nB = sym->beta_count(r ^ sym->target);
        const int32_t u = r ^ sym->target;
        for (int64_t jb = 0; jb < nB; ++jb)
          for (int64_t ja = 0; ja < nA; ++ja) {
            // alpha string A of irrep r, beta B of irrep u: exchanged, the
            // alpha string B (block u) and the beta string A.
            const int64_t I = sym->offset[r] + jb * nA + ja;
            partner_[I] = sym->offset[u] + ja * sym->alpha_count(u) + jb;
            self += partner_[I] == I ? 1 : 0;
          }
      }
      even = (g + self) / 2;
    }
    flip = spin_ ? spin_->flip : na == nb && b <= even;
    room = spin_ ? spin_->states : flip ? even : g;
    t = restart ? b : std::min<int64_t>(2 * b, room);
    // A fresh start mixes a dense vector into its last unit vector: unit
    // vectors on determinants of one spatial symmetry reach no state of
    // another one, which may hold the lowest state.
    spread = !restart && t >= 2 && t < room;
    maxsub = std::min<int64_t>(room, std::max<int64_t>(kVectorsPerState * b, t + b));
    if (run_state.master) {
      diag_.assign(g, 0.0);
      x_.assign(g, 0.0);
      fresh_.assign(std::max(t, 2 * b) * g, 0.0);
      for (std::vector<double>* w : {&ritz_, &products_, &work_}) w->assign(b * g, 0.0);
      for (std::vector<double>* w : {&kept_x_, &kept_y_}) w->assign(kKeptPerState * b * g, 0.0);
    }
  }

  // The diagonal (all nodes take part) and the start vectors (master).
  // `full_diagonal`: within an irrep, the master's diagonal of the whole
  // space.
  void start(const double* h, const double* v, const char* vector_record, const double* full_diagonal = nullptr) {
    const bool master = run_state.master;
    if (!sym) dci_cas_diagonal(master ? diag_.data() : nullptr, h, v, na_, nb_, no_);
    if (!master) return;
    if (sym) dci_cas_symmetry_pack(*sym, full_diagonal, diag_.data());
    int64_t kept = 0;
    if (restart && sym) {
      const int64_t full = ca * dci_binomial(no_, nb_);
      std::vector<double> stored(full);
      for (int64_t k = 0; k < b; ++k) {
        read_doubles(vector_record, stored.data(), full, restart_from[k] * full);
        dci_cas_symmetry_pack(*sym, stored.data(), fresh_.data() + k * g);
      }
      if (flip)
        for (int64_t k = 0; k < b; ++k) symmetrise(fresh_.data() + k * g);
      kept = orthonormalise(fresh_.data(), b, 0);
    } else if (restart) {
      for (int64_t k = 0; k < b; ++k) {
        const int64_t from = restart_from.empty() ? k : restart_from[k];
        read_doubles(vector_record, fresh_.data() + k * g, g, from * g);
      }
      if (flip)
        for (int64_t k = 0; k < b; ++k) symmetrise(fresh_.data() + k * g);
      if (spin_)
        for (int64_t k = 0; k < b; ++k) spin_->apply(fresh_.data() + k * g, x_.data(), g);
      kept = orthonormalise(fresh_.data(), b, 0);
    }
    if (kept == 0 && spin_) {
      kept = projected_start(0, restart ? std::min<int64_t>(2 * b, maxsub) : t);
    } else if (kept == 0) {
      const int64_t count = restart ? std::min<int64_t>(2 * b, maxsub) : t;
      unit_start(0, count);
      kept = count;
      if (spread) {
        mix_spread(count - 1);
        kept = orthonormalise(fresh_.data(), count, 0);
      }
    }
    for (int64_t k = 0; k < kept; ++k) X.write(k, fresh_.data() + k * g);
    nsub = 0;
    nnew = kept;
  }

  // Master: unit vectors on the `count` smallest diagonal elements (with
  // the spin symmetry: on one determinant of each exchanged pair,
  // combined) into slots first .. first + count - 1 of `fresh_`.
  void unit_start(int64_t first, int64_t count) {
    std::vector<double> key(diag_);
    if (flip && sym) {
      for (int64_t I = 0; I < g; ++I)
        if (partner_[I] < I) key[I] = std::numeric_limits<double>::max();
    } else if (flip) {
      for (int64_t ib = 0; ib < ca; ++ib)
        for (int64_t ia = 0; ia < ib; ++ia) key[ib * ca + ia] = std::numeric_limits<double>::max();
    }
    std::vector<double> values(count);
    std::vector<int32_t> index(count);
    vec_select_smallest(key.data(), values.data(), index.data(), static_cast<int32_t>(g),
                        static_cast<int32_t>(count));
    for (int64_t k = 0; k < count; ++k) {
      double* x = fresh_.data() + (first + k) * g;
      std::fill(x, x + g, 0.0);
      const int64_t I = index[k], ia = I % ca, ib = I / ca;
      const int64_t J = sym ? (flip ? partner_[I] : I) : ia * ca + ib;
      if (flip && J != I) {
        x[I] = x[J] = std::sqrt(0.5);
      } else {
        x[I] = 1.0;
      }
    }
  }
  // Master: every determinant with a coefficient from a fixed sequence, of
  // norm about 1, added to slot k of `fresh_`.
  void mix_spread(int64_t k) {
    std::vector<double> r(g);
    fill_sequence(r.data(), g, kSpreadSeed);
    if (flip) symmetrise(r.data());
    vec_axpy(fresh_.data() + k * g, r.data(), 1.0, g);
  }

  // Master: `count` start vectors of one spin into slots first .. of
  // `fresh_` (the basis holds the first ones already):
  // the projections of the unit vectors on the smallest diagonal elements
  // that keep a tenth of their norm (a closed shell has no triplet part),
  // as many as there are, the last one with a dense vector mixed in; dense
  // vectors of their own where the unit vectors run out. Returns how many
  // are independent of the basis and each other.
  int64_t projected_start(int64_t first, int64_t count) {
    std::vector<double> key(diag_);
    if (flip)
      for (int64_t ib = 0; ib < ca; ++ib)
        for (int64_t ia = 0; ia < ib; ++ia) key[ib * ca + ia] = std::numeric_limits<double>::max();
    const int64_t tried = std::min<int64_t>(g, 4 * count + 8);
    std::vector<double> values(tried);
    std::vector<int32_t> index(tried);
    vec_select_smallest(key.data(), values.data(), index.data(), static_cast<int32_t>(g),
                        static_cast<int32_t>(tried));
    int64_t n = 0;
    for (int64_t k = 0; k < tried && n < count; ++k) {
      if (values[k] == std::numeric_limits<double>::max()) break;
      double* x = fresh_.data() + (first + n) * g;
      std::fill(x, x + g, 0.0);
      const int64_t I = index[k], J = (I % ca) * ca + I / ca;
      if (flip && J != I) {
        x[I] = x[J] = std::sqrt(0.5);
      } else {
        x[I] = 1.0;
      }
      spin_->apply(x, x_.data(), g);
      if (vec_dot(x, x, g) >= 1e-2) ++n;
    }
    std::vector<double> r(g);
    for (int64_t k = std::max<int64_t>(n - 1, 0), seed = 0; k < count; ++k, ++seed) {
      double* x = fresh_.data() + (first + k) * g;
      if (k >= n) std::fill(x, x + g, 0.0);
      fill_sequence(r.data(), g, kSpreadSeed + static_cast<uint64_t>(seed));
      if (flip) symmetrise(r.data());
      spin_->apply(r.data(), x_.data(), g);
      vec_axpy(x, r.data(), k >= n ? 1.0 : 0.1, g);
    }
    return orthonormalise(fresh_.data() + first * g, count, first);
  }

  // Master: vector k of the basis; null on the other nodes.
  const double* basis_vector(int64_t k) {
    if (!run_state.master) return nullptr;
    return X.read(k, x_.data());
  }
  // Master: the zeroed slot of the product of new vector k.
  double* product_slot(int64_t k) {
    if (!run_state.master) return nullptr;
    double* y = fresh_.data() + (k - nsub) * g;
    std::fill(y, y + g, 0.0);
    return y;
  }
  void store_product(int64_t k) {
    if (run_state.master) Y.write(k, fresh_.data() + (k - nsub) * g);
  }

  // Master: one subspace update after the products of the new vectors.
  void step(const char* vector_record, double threshold, double* eigenvalues, double* residuals) {
    const int64_t N = nsub + nnew;
    extend_subspace(N);
    std::vector<double> packed(N * (N + 1) / 2), V(N * N), e(N);
    for (int64_t j = 0; j < N; ++j)
      for (int64_t i = 0; i <= j; ++i) packed[j * (j + 1) / 2 + i] = S_[j * maxsub + i];
    // The Householder reduction skips couplings below about 3e-8 of the
    // diagonal, the size at which a nearly converged root couples to the
    // new directions, which then never enter its Ritz vector; the default
    // arithmetic solves the small subspace by rotations to the rounding.
    if (rt_reference_kernels())
      la_eigen_symmetric(packed.data(), V.data(), e.data(), static_cast<int32_t>(N));
    else
      la_jacobi_eigen(packed.data(), V.data(), e.data(), static_cast<int32_t>(N), 0);
    for (int64_t k = 0; k < b; ++k) eigenvalues[k] = e[k];
    combine(V.data(), N, b, N, ritz_.data(), products_.data());
    if (!sym)
      for (int64_t k = 0; k < b; ++k) write_doubles(vector_record, ritz_.data() + k * g, g, (record_first + k) * g);
    std::vector<int64_t> open;
    for (int64_t k = 0; k < b; ++k) {
      double* r = work_.data() + k * g;
      const double* z = ritz_.data() + k * g;
      const double* hz = products_.data() + k * g;
      for (int64_t I = 0; I < g; ++I) r[I] = hz[I] - e[k] * z[I];
      residuals[k] = std::sqrt(vec_dot(r, r, g));
      if (residuals[k] > threshold) open.push_back(k);
    }
    printed_size = N;
    ++steps;
    nnew = 0;
    // A lowest root that stays well above the states of interest: its Ritz
    // value is more than ten residual norms above them.
    if (steps >= 3 && e[0] - above > std::max(10.0 * residuals[0], 1e-3)) {
      outcome = kAbove;
      return;
    }
    // A basis that spans the whole space of the vectors gives its exact
    // eigenvectors: the residuals left are rounding.
    if (open.empty() || N >= room) {
      outcome = kConverged;
      return;
    }
    if (steps >= kMaxSteps) {
      outcome = kStepLimit;
      return;
    }
    // The basis never grows past maxsub: a collapse keeps the b Ritz
    // vectors and as many of the newest directions as leave room for the
    // corrections.
    int64_t m = std::min<int64_t>(static_cast<int64_t>(open.size()), maxsub - b);
    // When the whole space of the vectors fits, the basis grows to it
    // instead: a collapse there keeps directions that are mostly rounding.
    if (maxsub >= room) m = std::min<int64_t>(m, room - N);
    if (m < 1) {
      outcome = kStalled;
      return;
    }
    if (N + m > maxsub) {
      collapse(V.data(), e.data(), N, maxsub - b - m);
    } else {
      nsub = N;
    }
    // Corrections (H_II - lambda_k)^-1 r_k of the open states.
    for (int64_t j = 0; j < m; ++j) {
      const int64_t k = open[j];
      double* r = work_.data() + k * g;
      double* c = fresh_.data() + j * g;
      for (int64_t I = 0; I < g; ++I) {
        double den = diag_[I] - e[k];
        if (std::fabs(den) < 1e-4) den = den < 0 ? -1e-4 : 1e-4;
        c[I] = r[I] / den;
      }
      if (flip) symmetrise(c);
      if (spin_) spin_->apply(c, x_.data(), g);
    }
    const int64_t kept = orthonormalise(fresh_.data(), m, nsub);
    for (int64_t j = 0; j < kept; ++j) X.write(nsub + j, fresh_.data() + j * g);
    nnew = kept;
    if (kept == 0) outcome = kStalled;
  }

  // Master: the Ritz vector of state k (after the last step).
  const double* ritz(int64_t k) const { return ritz_.data() + k * g; }

  // Releases the master's vectors.
  void release() {
    for (std::vector<double>* w : {&diag_, &x_, &fresh_, &ritz_, &products_, &work_, &kept_x_, &kept_y_})
      std::vector<double>().swap(*w);
  }

 private:
  // The average of the vector and its image under the exchange of the
  // alpha and beta strings.
  void symmetrise(double* x) const {
    if (sym) {
      for (int64_t I = 0; I < g; ++I) {
        const int64_t J = partner_[I];
        if (J >= I) continue;
        const double m = 0.5 * (x[I] + x[J]);
        x[I] = x[J] = m;
      }
      return;
    }
    for (int64_t ib = 0; ib < ca; ++ib)
      for (int64_t ia = 0; ia < ib; ++ia) {
        const double m = 0.5 * (x[ib * ca + ia] + x[ia * ca + ib]);
        x[ib * ca + ia] = x[ia * ca + ib] = m;
      }
  }

  // The new columns of the subspace matrix: x_i . y_j for the new j.
  void extend_subspace(int64_t N) {
    if (S_.empty()) S_.assign(maxsub * maxsub, 0.0);
    for (int64_t i = 0; i < N; ++i) {
      const double* xi = X.read(i, x_.data());
      for (int64_t j = std::max(nsub, i); j < N; ++j) {
        const double s = vec_dot(xi, fresh_.data() + (j - nsub) * g, g);
        S_[j * maxsub + i] = S_[i * maxsub + j] = s;
      }
    }
  }

  // X c_k and Y c_k for the m coefficient rows c_k (length n) of C.
  void combine(const double* C, int64_t ldc, int64_t m, int64_t n, double* X, double* Y) {
    std::fill(X, X + m * g, 0.0);
    std::fill(Y, Y + m * g, 0.0);
    for (int64_t i = 0; i < n; ++i) {
      const double* xi = this->X.read(i, x_.data());
      for (int64_t k = 0; k < m; ++k) vec_axpy(X + k * g, xi, C[k * ldc + i], g);
      const double* yi = this->Y.read(i, x_.data());
      for (int64_t k = 0; k < m; ++k) vec_axpy(Y + k * g, yi, C[k * ldc + i], g);
    }
  }

  // The new basis: the Ritz vectors of the b states and the parts of the
  // newest basis vectors orthogonal to them (the last corrections, which
  // carry the directions the iteration is still moving in).
  void collapse(const double* V, const double* e, int64_t N, int64_t room_left) {
    const int64_t keep = std::min<int64_t>(std::min<int64_t>(kKeptPerState * b, N - b), room_left);
    std::vector<double> U((b + keep) * N, 0.0);
    std::copy(V, V + b * N, U.begin());
    int64_t q = 0;
    for (int64_t j = N - keep; j < N; ++j) {
      double* w = U.data() + (b + q) * N;
      std::fill(w, w + N, 0.0);
      w[j] = 1.0;
      for (int32_t pass = 0; pass < 2; ++pass)
        for (int64_t i = 0; i < b + q; ++i) {
          const double* u = U.data() + i * N;
          vec_axpy(w, u, -vec_dot(u, w, N), N);
        }
      const double norm = std::sqrt(vec_dot(w, w, N));
      if (!(norm > 1e-6)) continue;
      vec_scale(w, 1.0 / norm, N);
      ++q;
    }
    if (q > 0) combine(U.data() + b * N, N, q, N, kept_x_.data(), kept_y_.data());
    // The subspace matrix of the new basis, U S U^T.
    const int64_t n = b + q;
    std::vector<double> SU(n * N), T(n * n);
    for (int64_t a = 0; a < n; ++a)
      for (int64_t i = 0; i < N; ++i) SU[a * N + i] = vec_dot(S_.data() + i * maxsub, U.data() + a * N, N);
    for (int64_t a = 0; a < n; ++a)
      for (int64_t c = 0; c < n; ++c) T[a * n + c] = vec_dot(U.data() + a * N, SU.data() + c * N, N);
    for (int64_t k = 0; k < b; ++k) {
      X.write(k, ritz_.data() + k * g);
      Y.write(k, products_.data() + k * g);
    }
    for (int64_t j = 0; j < q; ++j) {
      X.write(b + j, kept_x_.data() + j * g);
      Y.write(b + j, kept_y_.data() + j * g);
    }
    std::fill(S_.begin(), S_.end(), 0.0);
    for (int64_t a = 0; a < n; ++a)
      for (int64_t c = 0; c <= a; ++c) S_[a * maxsub + c] = S_[c * maxsub + a] = 0.5 * (T[a * n + c] + T[c * n + a]);
    for (int64_t k = 0; k < b; ++k) S_[k * maxsub + k] = e[k];
    nsub = n;
  }

  // Orthonormalises the m vectors of `fresh_` against the first `against`
  // basis vectors and each other (two passes each); a vector that keeps
  // less than 1e-8 of its norm lies in the basis already and is dropped.
  // Returns how many remain, packed at the front.
  int64_t orthonormalise(double* cand, int64_t m, int64_t against) {
    std::vector<double> before(m);
    for (int64_t j = 0; j < m; ++j) before[j] = std::sqrt(vec_dot(cand + j * g, cand + j * g, g));
    // Against the basis: one pass, and a second for the vectors that lost
    // more than half their norm in it.
    std::vector<uint8_t> again(m, 1);
    for (int32_t pass = 0; pass < 2; ++pass) {
      std::vector<double> start(m);
      for (int64_t j = 0; j < m; ++j) start[j] = std::sqrt(vec_dot(cand + j * g, cand + j * g, g));
      for (int64_t i = 0; i < against; ++i) {
        const double* xi = X.read(i, x_.data());
        for (int64_t j = 0; j < m; ++j)
          if (again[j]) vec_axpy(cand + j * g, xi, -vec_dot(xi, cand + j * g, g), g);
      }
      bool any = false;
      for (int64_t j = 0; j < m; ++j) {
        again[j] = again[j] && std::sqrt(vec_dot(cand + j * g, cand + j * g, g)) < 0.5 * start[j];
        any |= again[j] != 0;
      }
      if (!any) break;
    }
    int64_t kept = 0;
    for (int64_t j = 0; j < m; ++j) {
      double* x = cand + j * g;
      for (int32_t pass = 0; pass < 2; ++pass)
        for (int64_t k = 0; k < kept; ++k) vec_axpy(x, cand + k * g, -vec_dot(cand + k * g, x, g), g);
      const double norm = std::sqrt(vec_dot(x, x, g));
        if (!(norm > 1e-8 * before[j])) continue;
      vec_scale(x, 1.0 / norm, g);
      if (kept != j) std::copy(x, x + g, cand + kept * g);
      ++kept;
    }
    return kept;
  }

  std::vector<double> diag_, x_, fresh_, ritz_, products_, work_, kept_x_, kept_y_, S_;

 public:
  VectorSet X, Y;
};

// Master: the listing of the b stored CI vectors and their coefficient
// histogram.
void print_states(const char* vector_record, const char* energy_record, int32_t na, int32_t nb, int32_t no, int32_t b,
                  int64_t g) {
  double* vectors = mem_take(int64_t{b} * (g + 1));
  double* energies = vectors + int64_t{b} * g;
  read_doubles(vector_record, vectors, int64_t{b} * g);
  read_doubles(energy_record, energies, b);
  dci_print_ci_vectors(vectors, energies, na, nb, no, b, 0.02);
  vec_print_magnitude_histogram(vectors, static_cast<int32_t>(g), b);
  mem_release(vectors);
}

// The Davidson steps: the sigma vectors of the new basis vectors, then the
// subspace update; the master decides and tells every node how many new
// vectors follow. Returns the outcome (converged, or above the states of
// interest); an iteration that fails stops the run.
template <class Sigma>
int32_t iterate(CasDavidson& dv, Sigma&& sigma, const char* vector_record, double threshold, double* eigenvalues,
                double* residuals) {
  const bool master = run_state.master;
  const int32_t b = static_cast<int32_t>(dv.b);
  for (;;) {
    for (int64_t k = dv.nsub; k < dv.nsub + dv.nnew; ++k) {
      const double* x = dv.basis_vector(k);
      double* y = dv.product_slot(k);
      sigma(y, x);
      dv.store_product(k);
    }
    int32_t state[2] = {0, 0};
    if (master) {
      dv.step(vector_record, threshold, eigenvalues, residuals);
      std::printf(" L=%3d E=", static_cast<int32_t>(dv.printed_size));
      for (int32_t k = 0; k < b; ++k) std::printf(" %12.8lf", eigenvalues[k]);
      std::printf(" g=");
      for (int32_t k = 0; k < b; ++k) std::printf(" %5.1e", residuals[k]);
      std::printf("\n");
      std::fflush(stdout);
      state[0] = static_cast<int32_t>(dv.nnew);
      state[1] = dv.outcome;
    }
    msg_transfer(state, 2, 1, 0, 'b');
    dv.nnew = state[0];
    if (state[1] == CasDavidson::kGoingOn) continue;
    // A basis with no new direction left for residuals within a few times
    // the threshold has converged as far as its subspace solver resolves (the
    // reference arithmetic's Householder step skips couplings of about 3e-8
    // of the diagonal): the roots are kept, with a note.
    int32_t close = 0;
    if (master && state[1] == CasDavidson::kStalled) {
      close = 1;
      for (int32_t k = 0; k < b; ++k) close &= residuals[k] <= kCasStallTolerance * threshold ? 1 : 0;
      if (close != 0) {
        std::printf(" The iterative CI keeps its roots: no new direction is left for residuals up to %.1e"
                    " (threshold %.1e)\n", *std::max_element(residuals, residuals + b), threshold);
        std::fflush(stdout);
      }
    }
    msg_transfer(&close, 1, 1, 0, 'b');
    if (close != 0) return CasDavidson::kConverged;
    if (state[1] != CasDavidson::kConverged && state[1] != CasDavidson::kAbove) {
      if (master) {
        int32_t worst = 0;
        for (int32_t k = 1; k < b; ++k)
          if (residuals[k] > residuals[worst]) worst = k;
        std::printf("\n The iterative CI did not converge: the residual of state %d is still %.1e (threshold"
                    " %.1e) %s; no energy is reported\n",
                    worst, residuals[worst], threshold,
                    state[1] == CasDavidson::kStalled ? "and no new direction is left"
                                                      : "after the step limit of the solver");
      }
      run_fatal_stop();
    }
    return state[1];
  }
}

// The total spins of the states of a complete space: twice S from
// |Na - Nb| up, and how many states of each spin there are (the
// determinants with M_S = S less those with M_S = S + 1).
struct SpinLadder {
  std::vector<int32_t> twice;
  std::vector<int64_t> states;

  // The projection onto the states of spin `i`.
  SpinProjection projection(size_t i, int32_t na, int32_t nb, int32_t no) const {
    SpinProjection p;
    p.na = na;
    p.nb = nb;
    p.no = no;
    p.twice = twice[i];
    p.target = 0.25 * twice[i] * (twice[i] + 2);
    p.flip = na == nb && (twice[i] / 2) % 2 == 0;
    p.states = states[i];
    for (size_t j = 0; j < twice.size(); ++j)
      if (j != i && (!p.flip || (twice[j] / 2) % 2 == 0)) p.others.push_back(0.25 * twice[j] * (twice[j] + 2));
    return p;
  }
};

SpinLadder spin_ladder(int32_t na, int32_t nb, int32_t no) {
  const int32_t electrons = na + nb;
  auto sector = [&](int32_t twice_m) -> int64_t {
    const int32_t a = (electrons + twice_m) / 2, b = (electrons - twice_m) / 2;
    if (a < 0 || b < 0 || a > no || b > no) return 0;
    return dci_binomial(no, a) * dci_binomial(no, b);
  };
  SpinLadder ladder;
  for (int32_t s2 = std::abs(na - nb); sector(s2) > 0; s2 += 2) {
    ladder.twice.push_back(s2);
    ladder.states.push_back(sector(s2) - sector(s2 + 2));
  }
  return ladder;
}

// Whether the explicit CI serves the iterative CI's request better: some
// spin whose states the b roots would mostly take (more than one root and
// more than a third of its states), in a space the explicit CI can hold.
bool explicit_states_suit(int32_t na, int32_t nb, int32_t no, int32_t b) {
  if (dci_cas_size(na, nb, no) > kExplicitCiMaxDeterminants) return false;
  const SpinLadder ladder = spin_ladder(na, nb, no);
  int64_t left = b;
  for (size_t i = 0; i < ladder.twice.size() && left > 0; ++i) {
    const int64_t roots = std::min<int64_t>(left, ladder.states[i]);
    if (roots > 1 && 3 * roots > ladder.states[i]) return true;
    left -= roots;
  }
  return false;
}

// Whether the m vectors (rows of g doubles, on the master) all have
// <S^2> = target; the master decides (x . S^2 x, one vector at a time) and
// every node gets the answer.
bool spins_are(double target, const double* vectors, int32_t m, int32_t na, int32_t nb, int32_t no) {
  int32_t pure = 1;
  if (run_state.master) {
    const int64_t g = dci_cas_size(na, nb, no);
    for (int32_t k = 0; k < m && pure; ++k)
      pure = std::fabs(dci_cas_spin_square_by_raising(vectors + k * g, na, nb, no) - target) < 1e-6;
  }
  msg_transfer(&pure, 1, 1, 0, 'b');
  return pure != 0;
}

// One Davidson iteration of the whole space from its start vectors to its
// converged roots (eigenvalues and residual norms of its b roots), with the
// basis sets opened and closed around it; the master's vectors stay.
template <class Sigma>
void run_davidson(CasDavidson& dv, const double* h, const double* v, const char* vector_record, double threshold,
                  double* eigenvalues, double* residuals, Sigma&& sigma) {
  const bool in_memory = 2 * 8 * dv.maxsub * dv.g <= VectorSet::kInMemoryBytes;
  dv.X.open("ci.X", dv.maxsub, dv.g, in_memory);
  dv.Y.open("ci.Y", dv.maxsub, dv.g, in_memory);
  dv.start(h, v, vector_record);
  int32_t first = static_cast<int32_t>(dv.nnew);
  msg_transfer(&first, 1, 1, 0, 'b');
  dv.nnew = first;
  iterate(dv, sigma, vector_record, threshold, eigenvalues, residuals);
  dv.Y.close();
  dv.X.close();
}

// The iterative CI within the irreps of an abelian group (see
// dci_cas_solve_iterative); false when it cannot serve (more singlet states
// asked for than the irreps hold, or stored vectors that mix irreps), and
// the whole-space CI runs.
bool solve_by_symmetry(const CasCiSymmetry& sy, const char* h_record, const char* v_record, const char* d1_record,
                       const char* d2_record, const char* energy_record, const char* vector_record, const double* e0,
                       const double* weights, int32_t na, int32_t nb, int32_t no, int32_t b, int32_t c, int32_t d,
                       int32_t restart, double threshold, int32_t print) {
  const bool master = run_state.master;
  const int64_t g = dci_cas_size(na, nb, no), l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  const int32_t G = sy.irreps;
  std::vector<CasSymmetrySpace> spaces;
  for (int32_t T = 0; T < G; ++T) spaces.push_back(dci_cas_symmetry_space(na, nb, no, sy.orbital, T));

  // The plan, on the master: per irrep the number of roots and (restart)
  // the stored vectors that start them, the irreps in the order of their
  // lowest diagonal elements. plan: G root counts, G irreps in order, then
  // the irrep of each stored vector; plan[0] < 0 declines.
  MasterBlock block(l + o + g);
  double* h = block.take(l);
  double* v = block.take(o);
  double* diag = block.take(g);
  read_integrals(h_record, v_record, h, v, l, o);
  dci_cas_diagonal(master ? diag : nullptr, h, v, na, nb, no);
  std::vector<int32_t> plan(2 * G + b, -1);
  if (master) {
    std::vector<int32_t> roots(G, 0);
    std::vector<double> lowest(G, std::numeric_limits<double>::infinity());
    std::vector<double> packed;
    for (int32_t T = 0; T < G; ++T) {
      packed.resize(spaces[T].size);
      dci_cas_symmetry_pack(spaces[T], diag, packed.data());
      for (const double x : packed) lowest[T] = std::min(lowest[T], x);
    }
    bool usable = true;
    if (restart) {
      std::vector<double> x(g);
      for (int32_t k = 0; k < b && usable; ++k) {
        read_doubles(vector_record, x.data(), g, int64_t{k} * g);
        const double total = vec_dot(x.data(), x.data(), g);
        int32_t best = 0;
        double most = -1.0;
        for (int32_t T = 0; T < G; ++T) {
          packed.resize(spaces[T].size);
          dci_cas_symmetry_pack(spaces[T], x.data(), packed.data());
          const double w = vec_dot(packed.data(), packed.data(), spaces[T].size);
          if (w > most) {
            most = w;
            best = T;
          }
        }
        usable = most >= (1.0 - 1e-8) * total && total > 0.0;
        plan[2 * G + k] = best;
        ++roots[best];
      }
    } else {
      int64_t room = 0;
      for (int32_t T = 0; T < G; ++T) {
        int64_t even = spaces[T].size;
        if (na == nb) {
          int64_t self = 0;
          if (T == 0)
            for (int32_t r = 0; r < 8; ++r) self += spaces[T].alpha_count(r);
          even = (spaces[T].size + self) / 2;
        }
        roots[T] = static_cast<int32_t>(std::min<int64_t>(b, even));
        room += even;
      }
      usable = room >= b;
    }
    std::vector<int32_t> order(G);
    for (int32_t T = 0; T < G; ++T) order[T] = T;
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return lowest[x] < lowest[y]; });
    for (int32_t T = 0; T < G; ++T) {
      plan[T] = roots[T];
      plan[G + T] = order[T];
    }
    if (!usable) plan[0] = -1;
  }
  msg_transfer(plan.data(), static_cast<int32_t>(plan.size()), 1, 0, 'b');
  if (plan[0] < 0) {
    block.release();
    return false;
  }

  // Each irrep in turn; the master keeps the energies and vectors found.
  struct Found {
    double energy;
    int32_t irrep;
    std::vector<double> x;
  };
  std::vector<Found> found;
  auto bth_lowest = [&]() {
    if (restart || static_cast<int32_t>(found.size()) < b) return std::numeric_limits<double>::infinity();
    std::vector<double> e;
    for (const Found& f : found) e.push_back(f.energy);
    std::nth_element(e.begin(), e.begin() + (b - 1), e.end());
    return e[b - 1];
  };
  for (int32_t i = 0; i < G; ++i) {
    const int32_t T = plan[G + i], roots = plan[T];
    const CasSymmetrySpace& space = spaces[T];
    if (roots < 1 || space.size < 1) continue;
    CasDavidson dv(g, na, nb, no, roots, restart != 0, &space);
    for (int32_t k = 0; k < b; ++k)
      if (plan[2 * G + k] == T) dv.restart_from.push_back(k);
    double above = bth_lowest();
    msg_transfer(&above, 1, 2, 0, 'b');
    dv.above = above;
    if (above < std::numeric_limits<double>::infinity()) {
      // An irrep that may hold none of the states: its lowest root from the
      // unit vectors on its smallest diagonal elements alone.
      dv.t = std::min<int64_t>(dv.t, roots);
      dv.spread = false;
    }
    const bool in_memory = 2 * 8 * dv.maxsub * dv.g <= VectorSet::kInMemoryBytes;
    dv.X.open("ci.X", dv.maxsub, dv.g, in_memory);
    dv.Y.open("ci.Y", dv.maxsub, dv.g, in_memory);
    if (master) {
      std::printf(" Symmetry %s: %lld determinants\n", sy.names[T], static_cast<long long>(space.size));
      std::fflush(stdout);
    }
    dv.start(h, v, vector_record, diag);
    int32_t first = static_cast<int32_t>(dv.nnew);
    msg_transfer(&first, 1, 1, 0, 'b');
    dv.nnew = first;
    std::vector<double> eigenvalues(roots), residuals(roots);
    const int32_t outcome = iterate(
        dv, [&](double* y, const double* x) { dci_cas_sigma_symmetry(space, y, x, h, v, dv.flip); }, vector_record,
        threshold,
        eigenvalues.data(), residuals.data());
    if (master) {
      if (outcome == CasDavidson::kConverged) {
        for (int32_t k = 0; k < roots; ++k)
          found.push_back({eigenvalues[k], T, std::vector<double>(dv.ritz(k), dv.ritz(k) + dv.g)});
      } else {
        std::printf(" Symmetry %s: none of the lowest states (its lowest root estimated above %.8lf)\n",
                    sy.names[T], eigenvalues[0] - residuals[0] + *e0);
      }
      dv.Y.close();
      dv.X.close();
    }
    dv.release();
  }

  // The b lowest states (by energy; among equal energies, the irrep solved
  // first).
  std::vector<int32_t> irrep_of(b, 0);
  std::vector<double> full(master ? int64_t{b} * g : 0);
  if (master) {
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.energy < y.energy; });
    for (int32_t k = 0; k < b; ++k)
      dci_cas_symmetry_unpack(spaces[found[k].irrep], found[k].x.data(), full.data() + int64_t{k} * g);
  }
  // The states must all have the space's lowest spin (the explicit CI's
  // order); a state of higher spin among them leaves the CI to the whole
  // space, which orders them by spin.
  if (!spins_are(0.25 * std::abs(na - nb) * (std::abs(na - nb) + 2), full.data(), b, na, nb, no)) {
    if (master) {
      std::printf(" The lowest roots hold a state of higher spin; the CI runs in the whole space\n");
      std::fflush(stdout);
    }
    block.release();
    return false;
  }
  if (master) {
    std::vector<double> energies(b);
    for (int32_t k = 0; k < b; ++k) {
      energies[k] = found[k].energy + *e0;
      irrep_of[k] = found[k].irrep;
      write_doubles(vector_record, full.data() + int64_t{k} * g, g, int64_t{k} * g);
    }
    write_doubles(energy_record, energies.data(), b);
    std::printf(" Symmetry of the states:");
    for (int32_t k = 0; k < b; ++k) std::printf(" %s", sy.names[irrep_of[k]]);
    std::printf("\n");
  }
  msg_transfer(irrep_of.data(), b, 1, 0, 'b');
  block.release();

  // Densities: weighted states or the transition density of c and d.
  std::vector<double> a1(l, 0.0), a2(o, 0.0), d1(l), d2(o);
  int32_t weighted = master ? weights != nullptr : 0;
  msg_transfer(&weighted, 1, 1, 0, 'b');
  if (!weighted) {
    if (irrep_of[c] == irrep_of[d]) {
      dci_cas_density_symmetry(spaces[irrep_of[c]], master ? found[c].x.data() : nullptr,
                               master ? found[d].x.data() : nullptr, a1.data(), a2.data());
    } else {
      std::vector<double> f1(master ? g : 0), f2(master ? g : 0);
      if (master) {
        dci_cas_symmetry_unpack(spaces[irrep_of[c]], found[c].x.data(), f1.data());
        dci_cas_symmetry_unpack(spaces[irrep_of[d]], found[d].x.data(), f2.data());
      }
      dci_cas_density(f1.data(), f2.data(), a1.data(), a2.data(), na, nb, no);
    }
  } else {
    for (int32_t k = 0; k < b; ++k) {
      int32_t use = master ? std::fabs(weights[k]) >= 1e-12 : 0;
      msg_transfer(&use, 1, 1, 0, 'b');
      if (!use) continue;
      const double* x = master ? found[k].x.data() : nullptr;
      dci_cas_density_symmetry(spaces[irrep_of[k]], x, x, d1.data(), d2.data());
      if (master) {
        vec_axpy(a1.data(), d1.data(), weights[k], l);
        vec_axpy(a2.data(), d2.data(), weights[k], o);
      }
    }
  }
  write_densities(d1_record, d2_record, a1.data(), a2.data(), l, o);

  if (master && print) print_states(vector_record, energy_record, na, nb, no, b, g);
  return true;
}

}  // namespace

void dci_cas_solve_iterative(const char* h_record, const char* v_record, const char* d1_record,
                             const char* d2_record, const char* energy_record, const char* vector_record,
                             const double* e0, const double* weights, int32_t na, int32_t nb, int32_t no, int32_t b,
                             int32_t c, int32_t d, int32_t restart, double threshold, int32_t print,
                             const CasCiSymmetry* symmetry) {
  const bool master = run_state.master;
  const int64_t g = dci_cas_size(na, nb, no), l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  check_states(g, b);
  if (g > INT32_MAX) run_fatal_stop_printf("\n The CI space of %lld determinants is too large.\n", (long long)g);
  if (explicit_states_suit(na, nb, no, b)) {
    // Roots near the size of their spin's space: the explicit CI, of which
    // the b lowest states are stored.
    solve_explicit_states(h_record, v_record, d1_record, d2_record, energy_record, vector_record, e0, weights, na,
                          nb, no, -1, b, c, d, b, 0);
    if (master && print) print_states(vector_record, energy_record, na, nb, no, b, g);
    return;
  }
  if (symmetry && symmetry->irreps > 1 && !rt_reference_kernels() &&
      solve_by_symmetry(*symmetry, h_record, v_record, d1_record, d2_record, energy_record, vector_record, e0,
                        weights, na, nb, no, b, c, d, restart, threshold, print))
    return;

  MasterBlock block(l + o);
  double* h = block.take(l);
  double* v = block.take(o);
  read_integrals(h_record, v_record, h, v, l, o);
  std::vector<double> energies(b);
  const SpinLadder ladder = spin_ladder(na, nb, no);
  // The states in the explicit CI's order: the lowest spin first, by
  // energy within one spin. The lowest spin is tried without projection
  // first (the exchange symmetry alone), which serves whenever the roots
  // found all have that spin.
  bool symmetric = true;  // every state solved with the spin-exchange symmetry
  int64_t first_state = 0;
  for (size_t i = 0; i < ladder.twice.size() && first_state < b; ++i) {
    const int32_t roots = static_cast<int32_t>(std::min<int64_t>(b - first_state, ladder.states[i]));
    const SpinProjection spin = ladder.projection(i, na, nb, no);
    for (int32_t projected = i == 0 ? 0 : 1; projected < 2; ++projected) {
      CasDavidson dv(g, na, nb, no, roots, restart != 0, nullptr, projected ? &spin : nullptr);
      dv.record_first = first_state;
      for (int32_t k = 0; k < roots; ++k) dv.restart_from.push_back(first_state + k);
      if (master && i > 0 && projected)
        std::printf(" States of total spin %g\n", 0.5 * ladder.twice[i]);
      std::vector<double> eigenvalues(roots), residuals(roots);
      run_davidson(dv, h, v, vector_record, threshold, eigenvalues.data(), residuals.data(),
                   [&](double* y, const double* x) {
                     if (dv.flip) {
                       dci_cas_sigma_exchange_symmetric(y, x, h, v, na, no);
                     } else {
                       dci_cas_sigma(y, x, h, v, na, nb, no);
                     }
                   });
      const bool keep = projected || spins_are(spin.target, master ? dv.ritz(0) : nullptr, roots, na, nb, no);
      dv.release();
      if (!keep) {
        if (master) {
          std::printf(" The lowest roots hold a state of higher spin; the CI continues with the states of total"
                      " spin %g only\n", 0.5 * ladder.twice[i]);
          std::fflush(stdout);
        }
        continue;
      }
      symmetric = symmetric && dv.flip;
      for (int32_t k = 0; k < roots; ++k) energies[first_state + k] = eigenvalues[k] + *e0;
      break;
    }
    first_state += roots;
  }
  block.release();
  if (master) write_doubles(energy_record, energies.data(), b);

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
    if (symmetric) {
      dci_cas_density_exchange_symmetric(c1, c2, a1, a2, na, no);
    } else {
      dci_cas_density(c1, c2, a1, a2, na, nb, no);
    }
  } else {
    for (int32_t k = 0; k < b; ++k) {
      int32_t use = master ? std::fabs(weights[k]) >= 1e-12 : 0;
      msg_transfer(&use, 1, 1, 0, 'b');
      if (!use) continue;
      if (master) read_doubles(vector_record, c1, g, int64_t{k} * g);
      if (symmetric) {
        dci_cas_density_exchange_symmetric(c1, c1, d1, d2, na, no);
      } else {
        dci_cas_density(c1, c1, d1, d2, na, nb, no);
      }
      if (master) {
        vec_axpy(a1, d1, weights[k], l);
        vec_axpy(a2, d2, weights[k], o);
      }
    }
  }
  write_densities(d1_record, d2_record, a1, a2, l, o);
  dens.release();

  if (master && print) print_states(vector_record, energy_record, na, nb, no, b, g);
}

void dci_solve_explicit(const char* h_record, const char* v_record, const char* d1_record, const char* d2_record,
                        const char* energy_record, const char* vector_record, const double* e0,
                        const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t c,
                        int32_t d, int32_t print) {
  solve_explicit_states(h_record, v_record, d1_record, d2_record, energy_record, vector_record, e0, weights, na, nb, n,
                        k, b, c, d, -1, print);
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
