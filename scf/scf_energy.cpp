// SCF energy, Fock matrices, orbital gradient and energy-weighted density.
#include "scf/scf_energy.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Combines one-electron, Coulomb and exchange records into Fock matrices and energies, and derives
// the orbital gradient and the energy-weighted density from Fock and orbital records. The energy
// step adds H into the Coulomb record itself, so that record needs a fresh build before the step
// runs on it again. The master holds the matrices in one workspace block; in the collective
// routines the other nodes pass null pointers but must still reach the same multiplications in the
// same order. The gradient's largest element then goes through a broadcast and a finiteness test,
// so that the nodes stop together.
bool same_record(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// K' = scale K, or zeros without reading K when the scale is 0.
void read_scaled_exchange(const char* name, double* K, double scale, int64_t np) {
  if (scale == 0) {
    vec_fill(K, 0.0, np);
    return;
  }
  scf_read_doubles(name, 0, K, np);
  vec_scale(K, scale, np);
}

// F = (H + J) + K', plus the previous content of the Fock record when the
// exchange record is another record; written to the Fock record.
void assemble_fock(const char* fock, const char* exchange, double* F, const double* HJ,
                   const double* K, double* old, int64_t np) {
  vec_copy(F, HJ, np);
  vec_axpy(F, K, 1.0, np);
  // With a shared record, the stored content is the exchange matrix already added through K, and
  // adding it again would count it twice. With separate records, whatever the Fock record holds is
  // kept as a further contribution, so a repeated call without resetting it accumulates.
  if (!same_record(exchange, fock)) {
    scf_read_doubles(fock, 0, old, np);
    vec_axpy(F, old, 1.0, np);
  }
  scf_write_doubles(fock, 0, F, np);
}

}  // namespace

int64_t scf_rotation_count(int32_t count, int32_t na, int32_t nb, int32_t restricted) {
  // Must equal the summed block lengths in scf_orbital_gradient. With count 10, na 5 and nb 3, the
  // restricted form gives 5*5 + 3*2 = 31, which is closed-open 6, closed-virtual 15 and
  // open-virtual 10. For na = nb the second term vanishes. Unrestricted gives 5*5 + 3*7 = 46.
  if (restricted)
    return static_cast<int64_t>(na) * (count - na) + static_cast<int64_t>(nb) * (na - nb);
  return static_cast<int64_t>(na) * (count - na) + static_cast<int64_t>(nb) * (count - nb);
}

void scf_energy_and_fock(const char* h, const char* j, const char* ka, const char* kb, const char* fa,
                         const char* fb, const char* da, const char* db, const char* total_density,
                         const double* constant, double* one_electron, double* coulomb, double* exchange,
                         double* total, double exchange_scale, int32_t n, int32_t closed_shell) {
  if (!run_state.master) return;
  const int64_t np = scf_packed_size(n);
  double* H = mem_take(7 * np);
  double* J = H + np;
  double* Da = J + np;
  double* Db = Da + np;
  double* K = Db + np;
  double* F = K + np;
  double* old = F + np;
  scf_read_doubles(h, 0, H, np);
  scf_read_doubles(j, 0, J, np);
  scf_read_doubles(da, 0, Da, np);
  double e1, ej, ek;
  if (closed_shell) {
    read_scaled_exchange(ka, K, exchange_scale, np);
    // Da is one spin only, and the total density is 2 Da. That doubles the one-electron trace,
    // cancels the half in the Coulomb energy, and lets two equal spin halves add up to one full
    // exchange trace.
    e1 = 2 * vec_trace_product(H, Da, n, 0, 0);
    ej = vec_trace_product(J, Da, n, 0, 0);
    ek = vec_trace_product(K, Da, n, 0, 0);
    // The Coulomb energy has to be taken before this line, because from here on J holds H + J and
    // its trace would include one-electron energy.
    vec_axpy(J, H, 1.0, np);
    scf_write_doubles(j, 0, J, np);
    assemble_fock(fa, ka, F, J, K, old, np);
    if (total_density != nullptr) {
      // F is free once the Fock matrix is written, so it serves as the buffer for the total
      // density.
      vec_copy(F, Da, np);
      vec_axpy(F, Da, 1.0, np);
      scf_write_doubles(total_density, 0, F, np);
    }
  } else {
    scf_read_doubles(db, 0, Db, np);
    e1 = vec_trace_product(H, Da, n, 0, 0) + vec_trace_product(H, Db, n, 0, 0);
    ej = vec_trace_product(J, Da, n, 0, 0) / 2 + vec_trace_product(J, Db, n, 0, 0) / 2;
    read_scaled_exchange(ka, K, exchange_scale, np);
    // K is shared by both spins. The alpha trace and the alpha Fock matrix must be finished before
    // the beta exchange is read over it.
    ek = vec_trace_product(K, Da, n, 0, 0) / 2;
    vec_axpy(J, H, 1.0, np);
    scf_write_doubles(j, 0, J, np);
    assemble_fock(fa, ka, F, J, K, old, np);
    read_scaled_exchange(kb, K, exchange_scale, np);
    ek += vec_trace_product(K, Db, n, 0, 0) / 2;
    assemble_fock(fb, kb, F, J, K, old, np);
    if (total_density != nullptr) {
      vec_copy(F, Da, np);
      vec_axpy(F, Db, 1.0, np);
      scf_write_doubles(total_density, 0, F, np);
    }
  }
  *one_electron = e1;
  *coulomb = ej;
  *exchange = ek;
  *total = e1 + *constant + ej + ek;
  mem_release(H);
}

void scf_orbital_gradient(const char* out, const char* fa, const char* fb, const char* ca, const char* cb,
                          double* largest, int32_t n, int32_t first, int32_t count, int32_t na, int32_t nb,
                          int32_t restricted) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), nc = static_cast<int64_t>(n) * count;
  const int64_t length = scf_rotation_count(count, na, nb, restricted);
  const int32_t nv = count - na;
  double *T = nullptr, *C = nullptr, *F = nullptr, *G = nullptr;
  if (master) {
    // T has room for na vectors and is reused for the beta products, so nb must not exceed na.
    T = mem_take(static_cast<int64_t>(n) * na + nc + np + length);
    C = T + static_cast<int64_t>(n) * na;
    F = C + nc;
    G = F + np;
    // Row 0 of C is orbital `first`, so na and nb count occupied orbitals from there on and leave
    // out those before it.
    scf_read_doubles(ca, static_cast<int64_t>(n) * first, C, nc);
    scf_read_doubles(fa, 0, F, np);
  }
  // These two give null on the other nodes instead of offsetting a null pointer, so every node can
  // make the same collective calls.
  auto row = [&](int32_t k) { return master ? C + static_cast<int64_t>(n) * k : nullptr; };
  auto at = [&](int64_t offset) { return master ? G + offset : nullptr; };
  if (restricted && na > nb) {
    const int32_t no = na - nb, nvr = count - na;
    // T holds Fa times each occupied orbital, one per row; the open orbitals start at row nb.
    double* Topen = master ? T + static_cast<int64_t>(n) * nb : nullptr;
    la_matrix_multiply(F, C, T, n, n, na, 0, 1, 1, 1.0, 0.0);
    // First half of the closed-virtual block; the Fb half is added below with a factor of 1.0 on
    // the existing content. With nb 3, no 2 and nvr 5, this block starts at 6 and the open-virtual
    // block at 3*7 = 21.
    la_matrix_multiply(row(na), T, at(static_cast<int64_t>(nb) * no), nvr, n, nb, -1, 1, 1, 0.5, 0.0);
    la_matrix_multiply(row(na), Topen, at(static_cast<int64_t>(nb) * (no + nvr)), nvr, n, no, -1, 1, 1, 1.0,
                       0.0);
    // Fb replaces Fa in the same buffer, and the next product overwrites the closed rows of T, so
    // all Fa blocks must be complete by now.
    if (master) scf_read_doubles(fb, 0, F, np);
    la_matrix_multiply(F, C, T, n, n, nb, 0, 1, 1, 1.0, 0.0);
    la_matrix_multiply(row(nb), T, at(0), no, n, nb, -1, 1, 1, 1.0, 0.0);
    la_matrix_multiply(row(na), T, at(static_cast<int64_t>(nb) * no), nvr, n, nb, -1, 1, 1, 0.5, 1.0);
  } else {
    la_matrix_multiply(F, C, T, n, n, na, 0, 1, 1, 1.0, 0.0);
    la_matrix_multiply(row(na), T, at(0), nv, n, na, -1, 1, 1, 1.0, 0.0);
    if (!restricted) {
      if (master) {
        scf_read_doubles(fb, 0, F, np);
        scf_read_doubles(cb, static_cast<int64_t>(n) * first, C, nc);
      }
      la_matrix_multiply(F, C, T, n, n, nb, 0, 1, 1, 1.0, 0.0);
      // The beta block follows the na*nv alpha elements. Its virtual space starts at row nb, so it
      // has count - nb virtuals rather than nv.
      la_matrix_multiply(row(nb), T, at(static_cast<int64_t>(na) * nv), count - nb, n, nb, -1, 1, 1, 1.0,
                         0.0);
    }
  }
  if (master) {
    *largest = vec_max_abs(G, length);
    scf_write_doubles(out, 0, G, length);
    mem_release(T);
  }
}

namespace {

// W = beta W - C_o^T e C_o with e = C_o F C_o^T over k occupied rows; F is
// overwritten by e and T holds the products (collective).
void add_weighted_density_term(double* W, double* F, const double* C, double* T, int32_t n, int32_t k,
                               double beta) {
  // T = F C^T, stored as k rows of n, which keeps each F c_i contiguous for the next product.
  la_matrix_multiply(F, C, T, n, n, k, 0, 1, 1, 1.0, 0.0);
  // The packed k x k block e fits where F was because k <= n. The Fock matrix is lost here, so a
  // caller must read F again before another term.
  la_matrix_multiply(C, T, F, k, n, k, -1, 1, 0, 1.0, 0.0);
  la_matrix_multiply(F, C, T, k, k, n, 0, -1, -1, 1.0, 0.0);
  la_matrix_multiply(C, T, W, n, k, n, 1, -1, 0, -1.0, beta);
}

}  // namespace

void scf_energy_weighted_density(const char* w, const char* fa, const char* fb, const char* ca,
                                 const char* cb, int32_t n, int32_t na, int32_t nb, int32_t restricted) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), no = static_cast<int64_t>(n) * na;
  double *W = nullptr, *F = nullptr, *C = nullptr, *T = nullptr;
  if (master) {
    W = mem_take(2 * np + 2 * no);
    F = W + np;
    C = F + np;
    T = C + no;
    scf_read_doubles(fa, 0, F, np);
    scf_read_doubles(ca, 0, C, no);
  }
  add_weighted_density_term(W, F, C, T, n, na, 0.0);
  // Both spins contribute equally in a closed shell, so the alpha term is doubled and neither fb
  // nor cb is read.
  if (restricted && na == nb) {
    if (master) vec_scale(W, 2.0, np);
  } else if (nb > 0) {
    if (master) {
      scf_read_doubles(fb, 0, F, np);
      // A restricted open shell keeps the orbitals already in C, whose first nb rows are the
      // closed ones. Only separate beta orbitals need reading.
      if (!restricted) scf_read_doubles(cb, 0, C, static_cast<int64_t>(n) * nb);
    }
    add_weighted_density_term(W, F, C, T, n, nb, 1.0);
  }
  if (master) {
    scf_write_doubles(w, 0, W, np);
    mem_release(W);
  }
}

void scf_stop_unless_finite(double g, int32_t iteration) {
  // Both infinities and NaN fail this test. The nodes decide separately, so g must be the same on
  // each of them or only some would stop.
  if (std::isfinite(g)) return;
  if (run_state.master)
    std::printf("\n SCF iteration %d: the energy or the orbital gradient is not a finite number;"
                " no energy is reported\n", iteration);
  run_fatal_stop();
}

void scf_share_gradient_or_stop(double* g, double energy, int32_t iteration) {
  // An energy that is no number (from input the checks let through) is
  // passed on to every node as a gradient that is no number.
  if (run_state.master && !std::isfinite(energy)) *g = std::nan("");
  // Only g is sent, not the energy, so the replacement above must come first: an infinite energy
  // with g = 0.001 reaches the other nodes as NaN.
  msg_transfer(g, 1, 2, 0, 'b');
  scf_stop_unless_finite(*g, iteration);
}

}  // namespace kelvane
