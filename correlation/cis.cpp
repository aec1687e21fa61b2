// CIS: Davidson iteration over singles vectors whose products come from AO
// two-electron builds of the transition densities of the new vectors; then
// the orbital response of every state, the relaxed difference densities,
// the spectrum table and the dominant configurations.
#include "correlation/cis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/products.h"
#include "correlation/solvers.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kHartreeToWavenumber = 219474.6;

// One spin block of the singles vector.
struct SpinBlock {
  // Each orbital is a row of n coefficients, the no occupied rows first and the virtual rows after
  // them; e follows the same order. Both pointers stay null on nodes other than the master.
  const double* C;  // orbital-major
  const double* e;
  // Element (i, a) of this spin lies at offset + i * nv + a of the singles vector, which every
  // routine below relies on.
  int64_t no, nv, offset;
  // Record names, one slot per vector or state. DT holds n x n squares, DN, WN and DX hold packed
  // lower triangles. FT holds squares during the root iteration and packed matrices afterwards, so
  // a reader must know which build wrote it last.
  const char *DT, *FT, *DN, *WN, *DX;
};

// Sizes, limits and scratch shared by the helpers. The four matrix helpers below overwrite M1, so
// neither their inputs nor their outputs may be M1; callers keep their own matrices in M2 and M3.
struct Cis {
  // nn = n (n + 1) / 2 is the packed length and L the length of a singles vector over the spins in
  // use.
  int64_t n = 0, nn = 0, L = 0;
  bool closed = true;
  // nspin is 1 for a closed shell, where the alpha block stands for both spins. maxsub bounds the
  // basis vectors and sizes the subspace matrices and the TCISM and YCISM records.
  int32_t nspin = 1, nroots = 0, maxsub = 0;
  double threshold = 0, drop = 0;
  const char* list = nullptr;
  SpinBlock s[2] = {};
  double *M1 = nullptr, *M2 = nullptr, *M3 = nullptr, *P = nullptr;  // n x n scratch, packed scratch
};

const double* occ(const SpinBlock& b) { return b.C; }
// The virtual rows start after no rows of n coefficients, so vir(b, n)[a * n + mu] is coefficient
// mu of virtual a.
const double* vir(const SpinBlock& b, int64_t n) { return b.C + b.no * n; }

// D (n x n) = Co^T X Cv: D[mu][nu] = sum over i, a of C(i, mu) X(i, a) C(a, nu).
void transition_density(const Cis& c, const SpinBlock& b, const double* X, double* D) {
  // Two products through M1: X Cv (no x n), then Co^T times it. In corr_multiply the three sizes
  // are rows, inner and columns, and a flag of 1 transposes that factor while -1 takes it as
  // stored.
  corr_multiply(X, vir(b, c.n), c.M1, b.no, b.nv, c.n, -1, -1, 1.0, 0.0);
  corr_multiply(occ(b), c.M1, D, c.n, b.no, c.n, 1, -1, 1.0, 0.0);
  // With no occupied or no virtual orbital the sum has no terms, so D is set to zero explicitly;
  // otherwise the record written from it could carry the previous matrix of the scratch.
  if (b.no == 0 || b.nv == 0) vec_fill(D, 0.0, c.n * c.n);
}

// out (no x nv) = alpha Co F Cv^T + beta out.
void ov_block(const Cis& c, const SpinBlock& b, const double* F, double* out, double alpha, double beta) {
  // Co F goes to M1 first, then the virtual rows are applied. beta = 0 replaces out; beta = 1 adds
  // to it, which the orbital-response right-hand side uses to gather its second contribution.
  corr_multiply(occ(b), F, c.M1, b.no, c.n, c.n, -1, -1, 1.0, 0.0);
  corr_multiply(c.M1, vir(b, c.n), out, b.no, c.n, b.nv, -1, 1, alpha, beta);
}

// out (m x m) = Cx F Cx^T for the m orbital rows Cx.
void orbital_block(const Cis& c, const double* Cx, int64_t m, const double* F, double* out) {
  // F need not be symmetric: element (p, q) is row p of Cx times F times row q of Cx. The index
  // order matters later, where Foo and Fvv enter with explicit transposes.
  corr_multiply(Cx, F, c.M1, m, c.n, c.n, -1, -1, 1.0, 0.0);
  corr_multiply(c.M1, Cx, out, m, c.n, m, -1, 1, 1.0, 0.0);
}

// out (n x n) += alpha Cx^T M Cy (M m x k over the orbital rows Cx, Cy).
void add_to_ao(const Cis& c, const double* Cx, int64_t m, const double* M, const double* Cy, int64_t k, double* out,
               double alpha) {
  // An empty block contributes nothing and leaves out as it was, so callers zero out themselves
  // before the first term.
  if (m <= 0 || k <= 0) return;
  corr_multiply(M, Cy, c.M1, m, k, c.n, -1, -1, 1.0, 0.0);
  // The final factor 1.0 keeps what out already holds, and alpha is applied here once, so several
  // terms can be summed into one matrix.
  corr_multiply(Cx, c.M1, out, c.n, m, c.n, 1, -1, alpha, 1.0);
}

// Slot s starts at byte 8 * s * len, so every access to one record has to use the same length:
// slot 2 of vectors of length 4 starts at byte 64. Nothing is read for length zero.
void read_vec(const char* name, int64_t slot, int64_t len, double* x) {
  if (len > 0) rec_read(name, 8 * slot * len, x, 8 * len);
}
void write_vec(const char* name, int64_t slot, int64_t len, const double* x) {
  if (len > 0) rec_write(name, 8 * slot * len, x, 8 * len);
}

// Two-electron matrices of `count` densities: square transition densities
// (square = true) into n x n slots, or packed symmetric ones.
void fock_builds(const Cis& c, const char* a_out, const char* b_out, const char* a_in, const char* b_in,
                 int32_t count, bool square) {
  // All nodes call this with the same count, since the builds are not confined to the master. The
  // beta names are used only when c.closed is false.
  if (count <= 0) return;
  const int32_t n = static_cast<int32_t>(c.n);
  if (square) {
    if (c.closed)
      jk_fock_stored_multi_square(a_out, a_in, c.list, n, count);
    else
      jk_fock_stored_multi_square_uhf(a_out, b_out, a_in, b_in, c.list, n, count);
  } else {
    if (c.closed)
      jk_fock_stored_multi(a_out, a_in, c.list, n, count);
    else
      jk_fock_stored_multi_uhf(a_out, b_out, a_in, b_in, c.list, n, count);
  }
}

// Works on the count vectors of length L stored one after another in cand, against the first
// nbasis vectors of the record. The returned number replaces count in the callers, which then take
// that many vectors from the front of cand.
int32_t orthonormalise_candidates(double* cand, int32_t count, const char* basis, int64_t nbasis, int64_t L,
                                  double drop, double* work) {
  return corr_orthonormalise_candidates(cand, count, basis, nbasis, L, drop, false, work);
}

// Products of the new basis vectors nsub .. nsub+nnew-1 of `basis`: the
// caller's `densities` step writes the AO densities of vector j to slot j,
// the builds run, and product j = two-electron part + d x b is written to
// `products` at nsub + j and kept in Y.
template <class DensityStep, class ProductStep>
void new_products(const Cis& c, const char* basis, const char* products, int64_t nsub, int32_t nnew,
                  const double* d, double* Y, double* b, DensityStep densities, ProductStep two_electron,
                  bool square, const char* fa, const char* fb, const char* da, const char* db) {
  // The density and Fock records and Y have one slot per root, so nnew must not exceed nroots.
  // Slots there are numbered from 0 in each call, while the basis and product records are
  // addressed by nsub + j.
  if (run_state.master)
    for (int32_t j = 0; j < nnew; ++j) {
      read_vec(basis, nsub + j, c.L, b);
      densities(j, b);
    }
  tim_section(square ? "Integral Transformation" : "Fock Matrix", '-');
  // Outside the master branches on purpose: every node takes part in the build, so skipping it on
  // some nodes would break the parallel run.
  fock_builds(c, fa, fb, da, db, nnew, square);
  tim_section(square ? "Integral Transformation" : "Fock Matrix", '+');
  if (!run_state.master) return;
  for (int32_t j = 0; j < nnew; ++j) {
    // b was reused for each vector in the density loop and now holds the last one, so vector j has
    // to be read again for the diagonal term.
    read_vec(basis, nsub + j, c.L, b);
    double* y = Y + j * c.L;
    two_electron(j, y);
    // The two-electron step has replaced y, so the orbital-energy part d x b must be added after
    // it.
    for (int64_t t = 0; t < c.L; ++t) y[t] += d[t] * b[t];
    write_vec(products, nsub + j, c.L, y);
  }
}

// S(k, i) = b_i . (A b_k) for the new k >= i.
void extend_subspace(double* S, const char* basis, int64_t nsub, int32_t nnew, const double* Y, int64_t L,
                     double* b) {
  // Fills only the new rows of the packed lower triangle and keeps the old ones. With nsub = 2 and
  // nnew = 1, row k = 2 goes to elements 3, 4 and 5. Reading each b_i once in the outer loop needs
  // only one vector of scratch.
  for (int64_t i = 0; i < nsub + nnew; ++i) {
    read_vec(basis, i, L, b);
    for (int32_t j = 0; j < nnew; ++j) {
      const int64_t k = nsub + j;
      // The test keeps to the lower triangle. Without it k = 0, i = 1 would be written to element
      // 1, which belongs to S(1, 0).
      if (k >= i) S[k * (k + 1) / 2 + i] = vec_dot(b, Y + j * L, L);
    }
  }
}

// x_r = sum over i of coef[r][i] v_i for the vectors of a record.
void combine(const char* record, int64_t N, const double* coef, int64_t stride, int32_t count, double* out,
             int64_t L, double* b) {
  // The N vectors pass through b one at a time, each added to all count results, so memory holds
  // only the results. Row r of coef starts at r * stride, matching eigenvectors stored as rows.
  vec_fill(out, 0.0, count * L);
  for (int64_t i = 0; i < N; ++i) {
    read_vec(record, i, L, b);
    for (int32_t r = 0; r < count; ++r) vec_axpy(out + r * L, b, coef[r * stride + i], L);
  }
}

// Prints the largest residual and then one residual per root. w is null for the orbital response,
// which has no energies to show, and the energy line is left out.
void print_pass(int32_t pass, int64_t nsub, const double* r, int32_t count, double seconds, const double* w) {
  double rmax = 0;
  for (int32_t k = 0; k < count; ++k) rmax = std::max(rmax, r[k]);
  std::printf(" iteration %2d: subspace = %3lld, rmax = %7.1e, time = %6.1lf\n", pass, static_cast<long long>(nsub),
              rmax, seconds);
  if (w != nullptr) {
    std::printf(" E:");
    for (int32_t k = 0; k < count; ++k) std::printf("%8.5lf", w[k]);
    std::printf("\n");
  }
  std::printf(" r:");
  for (int32_t k = 0; k < count; ++k) std::printf(" %6.0e ", r[k]);
  std::printf("\n");
  std::fflush(stdout);
}

// The orbital-energy differences, alpha block then beta block.
void singles_diagonal(const Cis& c, double* d) {
  // Virtual a has energy e[no + a]. With e = {-0.5, 0.2, 0.6} and one occupied orbital the block
  // holds 0.7 and 1.1.
  for (int32_t k = 0; k < c.nspin; ++k) {
    const SpinBlock& b = c.s[k];
    for (int64_t i = 0; i < b.no; ++i)
      for (int64_t a = 0; a < b.nv; ++a) d[b.offset + i * b.nv + a] = b.e[b.no + a] - b.e[i];
  }
}

// The diagonal of the singles matrix, A(ia, ia) = e_a - e_i + 2 (ia|ia) -
// (ii|aa) for closed shells (singlets) and e_a - e_i + (ia|ia) - (ii|aa) per
// spin otherwise, from the Coulomb and exchange matrices of the orbital
// densities c_i c_i^T, in batches of `batch` through the first slots of the
// transition records. All nodes call it; the master writes `diagonal`.
void singles_exact_diagonal(const Cis& c, double* diagonal, int32_t batch, const char* densities,
                            const char* fock, const char* exchange) {
  const int64_t n = c.n, NN = n * n;
  for (int32_t k = 0; k < c.nspin; ++k) {
    const SpinBlock& sb = c.s[k];
    // The batch equals the number of density slots used, and the last one takes the remainder:
    // five occupied orbitals with batch 2 run as 2, 2 and 1. batch must be positive or the loop
    // would not advance.
    for (int64_t i0 = 0; i0 < sb.no; i0 += batch) {
      const int32_t count = static_cast<int32_t>(std::min<int64_t>(batch, sb.no - i0));
      if (run_state.master)
        for (int32_t j = 0; j < count; ++j) {
          const double* ci = occ(sb) + (i0 + j) * n;
          // The density of one orbital, c_i c_i^T, without an occupation factor, so the matrices
          // built from it are the bare Coulomb and exchange matrices of orbital i.
          for (int64_t p = 0; p < n; ++p)
            for (int64_t q = 0; q < n; ++q) c.M2[p * n + q] = ci[p] * ci[q];
          rec_write(densities, 8 * j * NN, c.M2, 8 * NN);
        }
      // The closed-shell builder serves both spins of an unrestricted reference too, because J and
      // K of one orbital are separated below and combined there with the right factors.
      jk_fock_stored_multi_square(fock, densities, c.list, static_cast<int32_t>(n), count);
      jk_exchange_stored_multi_square(exchange, densities, c.list, static_cast<int32_t>(n), count);
      if (!run_state.master) continue;
      std::vector<double> J(sb.nv * sb.nv), K(sb.nv * sb.nv);
      for (int32_t j = 0; j < count; ++j) {
        // 2J - K and -K: J = (F - X) / 2 and K = -X.
        rec_read(fock, 8 * j * NN, c.M2, 8 * NN);
        rec_read(exchange, 8 * j * NN, c.M3, 8 * NN);
        for (int64_t t = 0; t < NN; ++t) {
          // Both values are saved before M2 and M3 are overwritten in place. With J = 3 and K = 1
          // the records hold f = 5 and x = -1, and 0.5 * (5 + 1) = 3 and 1 come back.
          const double f = c.M2[t], x = c.M3[t];
          c.M2[t] = 0.5 * (f - x);
          c.M3[t] = -x;
        }
        orbital_block(c, vir(sb, n), sb.nv, c.M2, J.data());
        orbital_block(c, vir(sb, n), sb.nv, c.M3, K.data());
        const int64_t i = i0 + j;
        for (int64_t a = 0; a < sb.nv; ++a) {
          // In the virtual orbitals the diagonal of J is (ii|aa) and that of K is (ia|ia).
          const double Jaa = J[a * sb.nv + a], Kaa = K[a * sb.nv + a];
          // With e_a - e_i = 1.0, (ia|ia) = 0.1 and (ii|aa) = 0.5 the element is 1.0 + 0.2 - 0.5 =
          // 0.7 for a closed shell and 1.0 + 0.1 - 0.5 = 0.6 per spin otherwise.
          diagonal[sb.offset + i * sb.nv + a] = sb.e[sb.no + a] - sb.e[i] + (c.closed ? 2 * Kaa : Kaa) - Jaa;
        }
      }
    }
  }
}

// Work arrays that exist on the master only; elsewhere the pointers stay null and may be passed on
// but not read.
struct Master {
  // d holds orbital-energy differences and dx the exact diagonal. S is the packed subspace matrix,
  // Scopy its copy for the eigensolver, V and lam the eigenvectors by row and the eigenvalues. Y
  // keeps the products of the newest vectors, b is one vector of scratch, X and AX are solutions
  // and their products, R residuals and then candidates, r the largest element of each residual.
  double *d, *dx, *S, *Scopy, *V, *lam, *Y, *b, *X, *AX, *R, *r;
};

// After pass `pass` of the iteration `what`: the accepted candidates (m.R)
// are appended when they fit (tested before anything is written); otherwise
// the current solutions (m.X) restart the basis for the final pass.
// Candidates beyond the subspace limit of the roots (`roots`) end the run:
// the roots reached are no result; those of the orbital response, which
// feeds the densities only, give a warning and the final pass. count is the
// master's, broadcast here.
void next_basis(const Cis& c, const char* basis, const Master& m, int32_t count, int64_t* nsub, int32_t* nnew,
                int32_t* final_pass, bool roots, int32_t pass) {
  msg_transfer(&count, 1, 1, 0, 'b');
  // Filling the basis exactly is allowed: with maxsub = 10 and 8 vectors, two candidates fit and
  // three do not.
  const bool full = count > 0 && c.maxsub < *nsub + count;
  if (roots) {
    double worst = 0.0;
    if (full && run_state.master)
      for (int32_t k = 0; k < c.nroots; ++k) worst = std::max(worst, m.r[k]);
    corr_stop_unless_converged(!full, "CIS", pass + 1, worst, c.threshold, "the largest residual element");
  } else if (full && run_state.master) {
    std::printf(" warning: the singles iteration reached its subspace limit of %d vectors before convergence; "
                "the final pass uses the vectors reached\n",
                c.maxsub);
    std::fflush(stdout);
  }
  // The solutions overwrite the first slots of the basis and nsub returns to 0, so the next pass
  // computes their products afresh. final_pass tells the caller to take these vectors as they are
  // and then stop.
  if (count == 0 || full) {
    if (run_state.master)
      for (int32_t k = 0; k < c.nroots; ++k) write_vec(basis, k, c.L, m.X + k * c.L);
    *nsub = 0;
    *nnew = c.nroots;
    *final_pass = 1;
  } else {
    // m.R holds the accepted candidates without gaps, so they continue the basis record from slot
    // nsub.
    if (run_state.master)
      for (int32_t k = 0; k < count; ++k) write_vec(basis, *nsub + k, c.L, m.R + k * c.L);
    *nnew = count;
  }
}

}  // namespace

// Runs the root iteration, the response right-hand sides, the response iteration and the final
// densities and tables, in that order, as each stage reads records left by the one before.
// energies[0] is the reference energy on entry and energies[1 + k] receives state k. weights may
// be null; otherwise weights[0] belongs to the reference and weights[k + 1] to state k. The DT,
// DN, WN and D records are not allocated here, and remain after the call.
void corr_cis(const char* list, const char* Sxyz, const char* Ca, const char* Cb, const char* ea, const char* eb,
              const char* D, const char* DaT, const char* DbT, const char* DaN, const char* DbN,
              const char* WaCIS, const char* WbCIS, const char* FaT, const char* FbT, const char* DaX,
              const char* DbX, const char* TCIS, const char* YCIS, const char* XCIS, const char* TCISM,
              const char* YCISM, double* energies, const double* weights, int32_t na, int32_t nb, int32_t n,
              int32_t restricted, int32_t nroots, int32_t iterations, double threshold) {
  for (const char* label : {"CI-Singles", "Integral Transformation", "Fock Matrix", "Matrix Multiply"})
    tim_section(label, '0');
  tim_section("CI-Singles", '-');
  Cis c;
  c.n = n;
  c.nn = int64_t{n} * (n + 1) / 2;
  // Equal electron numbers are needed as well as a restricted reference, since one block then
  // stands for both spins.
  c.closed = restricted != 0 && na == nb;
  c.nspin = c.closed ? 1 : 2;
  c.list = list;
  const int64_t nva = n - na, nvb = n - nb;
  c.L = int64_t{na} * nva + (c.closed ? 0 : int64_t{nb} * nvb);
  if (restricted != 0 && !c.closed) c.L -= int64_t{nb} * nva;  // the header's count for the refused case
  // There are no more roots than substitutions, so a larger request is cut down. With 5 occupied
  // and 8 virtual orbitals of a closed shell, L = 40 and a request for 50 roots gives 40.
  c.nroots = static_cast<int32_t>(std::min<int64_t>(nroots, c.L));
  // The product is formed in 64 bits before it is cut to L, since more than L independent vectors
  // cannot exist. For L = 40, 3 roots and 20 iterations give 40 and not 60.
  c.maxsub = static_cast<int32_t>(std::min<int64_t>(int64_t{iterations} * c.nroots, c.L));
  c.threshold = threshold;
  c.drop = 0.01 * threshold;
  if (run_state.master) {
    std::printf("\n Configuration Interaction with Single Substitutions:\n N = %4d, Na = %3d, Nb = %3d, Nvo = %6lld\n",
                n, na, nb, static_cast<long long>(c.L));
    std::fflush(stdout);
  }
  // Tested before any record or pool memory is taken. Only the master prints, but all nodes reach
  // the stop.
  if (restricted != 0 && !c.closed) {
    if (run_state.master)
      std::printf("\n CIS of a restricted open-shell reference is not available in this build; "
                  "use an unrestricted reference ($scf restrict=0 $end)\n");
    run_fatal_stop();
  }
  const int64_t L = c.L, NN = int64_t{n} * n, nn = c.nn;
  const int32_t nr = c.nroots;
  // Reached when there is no occupied or no virtual orbital, or when no root is requested; the
  // batch loops and start vectors below need at least one.
  if (nr <= 0) {
    if (run_state.master) std::printf("\n CIS: there are no single substitutions\n");
    run_fatal_stop();
  }
  if (run_state.master) {
    rec_allocate(TCIS, 8 * L * nr);
    // Slot nr of this record receives the orbital-energy differences, behind the nr product
    // vectors.
    rec_allocate(YCIS, 8 * L * (nr + 3));
    rec_allocate(XCIS, 8 * L * nr);
    rec_allocate(TCISM, 8 * L * c.maxsub);
    rec_allocate(YCISM, 8 * L * c.maxsub);
    // Sized for square matrices; the packed matrices of the response stages reuse the same record
    // and need less room.
    rec_allocate(FaT, 8 * NN * nr);
    // Needed for a closed shell too, where the exact diagonal uses it for the exchange matrices.
    rec_allocate(FbT, 8 * NN * nr);
    rec_allocate(DaX, 8 * nn * nr);
    rec_allocate(DbX, 8 * nn * nr);
  }

  // Master storage.
  double* base = mem_take(1);
  // The one-element allocation base marks where this function's pool memory begins. The arrays
  // taken after it are not released singly; the release of base at the end covers them.
  Master m = {};
  double *Cam = nullptr, *Cbm = nullptr, *eam = nullptr, *ebm = nullptr;
  if (run_state.master) {
    Cam = mem_take(NN);
    eam = mem_take(n);
    rec_read(Ca, 0, Cam, 8 * NN);
    rec_read(ea, 0, eam, 8 * n);
    if (!c.closed) {
      Cbm = mem_take(NN);
      ebm = mem_take(n);
      rec_read(Cb, 0, Cbm, 8 * NN);
      rec_read(eb, 0, ebm, 8 * n);
    }
    c.M1 = mem_take(NN);
    c.M2 = mem_take(NN);
    c.M3 = mem_take(NN);
    c.P = mem_take(nn);
    const int64_t ms = c.maxsub;
    m.d = mem_take(L);
    m.dx = mem_take(L);
    m.S = mem_take(ms * (ms + 1) / 2);
    m.Scopy = mem_take(ms * (ms + 1) / 2);
    m.V = mem_take(ms * ms);
    m.lam = mem_take(ms);
    m.Y = mem_take(L * nr);
    m.b = mem_take(L);
    m.X = mem_take(L * nr);
    m.AX = mem_take(L * nr);
    m.R = mem_take(L * nr);
    m.r = mem_take(nr);
  }
  c.s[0] = {Cam, eam, na, nva, 0, DaT, FaT, DaN, WaCIS, DaX};
  // The beta block follows the na * nva alpha elements. For a closed shell its pointers are null,
  // and loops over nspin stop before it.
  c.s[1] = {Cbm, ebm, nb, nvb, int64_t{na} * nva, DbT, FbT, DbN, WbCIS, DbX};

  // Diagonal and start vectors.
  if (run_state.master) {
    singles_diagonal(c, m.d);
    write_vec(YCIS, nr, L, m.d);
    // R serves as a scratch copy of the diagonal. Each pick is masked with 1e8 so that the next
    // search finds another element: {0.7, 0.4, 0.9} with two roots picks positions 1 and 0. The
    // unit vectors are distinct, hence orthonormal, because nr does not exceed L.
    vec_copy(m.R, m.d, L);
    for (int32_t k = 0; k < nr; ++k) {
      const int64_t at = vec_index_min(m.R, L);
      m.R[at] = 1e8;
      vec_fill(m.b, 0.0, L);
      m.b[at] = 1.0;
      write_vec(TCISM, k, L, m.b);
    }
  }

  // The exact diagonal, for the check against missed roots.
  singles_exact_diagonal(c, m.dx, nr, DaT, FaT, FbT);

  // Products of singles vectors: transition densities, square builds.
  auto transition_step = [&](int32_t j, const double* x) {
    // The density is built in M2 because transition_density uses M1 for its half-transformed
    // product.
    for (int32_t k = 0; k < c.nspin; ++k) {
      const SpinBlock& sb = c.s[k];
      transition_density(c, sb, x + sb.offset, c.M2);
      rec_write(sb.DT, 8 * j * NN, c.M2, 8 * NN);
    }
  };
  auto transition_products = [&](int32_t j, double* y) {
    for (int32_t k = 0; k < c.nspin; ++k) {
      const SpinBlock& sb = c.s[k];
      rec_read(sb.FT, 8 * j * NN, c.M2, 8 * NN);
      // beta = 0 overwrites y, so this must run before new_products adds the diagonal term.
      ov_block(c, sb, c.M2, y + sb.offset, 1.0, 0.0);
    }
  };

  int64_t nsub = 0;
  int32_t nnew = nr, pass = 0, final_pass = 0;
  const double E0 = run_state.master ? energies[0] : 0.0;
  while (true) {
    new_products(c, TCISM, YCISM, nsub, nnew, m.d, m.Y, m.b, transition_step, transition_products, true, FaT, FbT,
                 DaT, DbT);
    int32_t count = 0;
    if (run_state.master) {
      // Must come before nsub grows, since nsub still marks the first new row here.
      extend_subspace(m.S, TCISM, nsub, nnew, m.Y, L, m.b);
      nsub += nnew;
      const int64_t N = nsub;
      // The basis now consists of the nr solutions, so nothing is mixed: V is the identity and
      // each eigenvalue is the diagonal element of S. Keeping the order leaves the transition
      // density and Fock matrix of root k in slot k of DT and FT, where the response stage and the
      // spectrum table read them. A new diagonalisation could reorder or rotate the roots and
      // break that match.
      if (final_pass != 0) {
        vec_fill(m.V, 0.0, N * N);
        for (int64_t k = 0; k < N; ++k) {
          m.V[k * N + k] = 1.0;
          m.lam[k] = m.S[k * (k + 1) / 2 + k];
        }
      } else {
        // S is extended in the next pass, so the eigensolver works on a copy.
        vec_copy(m.Scopy, m.S, N * (N + 1) / 2);
        la_eigen_symmetric(m.Scopy, m.V, m.lam, static_cast<int32_t>(N));
      }
      combine(TCISM, N, m.V, N, nr, m.X, L, m.b);
      // The products of the solutions are the same combinations of the stored products, so no
      // further two-electron build is needed for the residuals.
      combine(YCISM, N, m.V, N, nr, m.AX, L, m.b);
      for (int32_t k = 0; k < nr; ++k) {
        write_vec(TCIS, k, L, m.X + k * L);
        write_vec(YCIS, k, L, m.AX + k * L);
        // Residuals are packed: a converged root leaves count unchanged and the next root
        // overwrites its place. If roots 0 and 2 of three are unconverged, they end up in places 0
        // and 1.
        double* R = m.R + count * L;
        vec_copy(R, m.AX + k * L, L);
        vec_axpy(R, m.X + k * L, -m.lam[k], L);
        m.r[k] = vec_max_abs(R, L);
        if (m.r[k] >= threshold) {
          // Dividing the residual A x - lam x by the orbital-energy differences turns it into a
          // correction vector; m.r was taken before this and measures the plain residual.
          for (int64_t t = 0; t < L; ++t) R[t] /= m.d[t];
          ++count;
        }
      }
      // If no candidate is left, count is 0 and the run goes on as for converged roots.
      count = orthonormalise_candidates(m.R, count, TCISM, N, L, c.drop, m.b);
      // Converged: unit vectors on configurations the subspace has missed
      // whose diagonal lies below the highest root, while they fit.
      if (count == 0 && final_pass == 0) {
        const MissingRootSubspace sub = {TCISM, YCISM, N, m.S, m.V, m.lam, nr};
        // At most nr vectors, because Y and the transition records hold no more, and at most the
        // free places of the basis, so these additions do not trip the subspace limit.
        count = corr_davidson_missing_directions(m.R, static_cast<int32_t>(std::min<int64_t>(nr, c.maxsub - N)),
                                                 sub, m.dx, m.d, L, threshold, m.b);
      }
      for (int32_t k = 0; k < nr; ++k) energies[1 + k] = E0 + m.lam[k];
    }
    const double seconds = tim_section("CI-Singles", 't');
    if (run_state.master) print_pass(pass, nsub, m.r, nr, seconds, m.lam);
    // Leaves before next_basis, which would otherwise restart the basis again.
    if (final_pass != 0) break;
    next_basis(c, TCISM, m, count, &nsub, &nnew, &final_pass, true, pass);
    ++pass;
  }

  // ---------------------------------------------------------------- response
  // Right-hand sides, unrelaxed difference densities and energy-weighted
  // densities of every state from the roots' transition matrices.
  if (run_state.master) {
    for (int32_t k = 0; k < nr; ++k) {
      read_vec(TCIS, k, L, m.b);
      // The first vector of m.R is used as scratch for the right-hand side of one state.
      double* rhs = m.R;
      for (int32_t sp = 0; sp < c.nspin; ++sp) {
        const SpinBlock& sb = c.s[sp];
        const int64_t no = sb.no, nv = sb.nv;
        const double* X = m.b + sb.offset;
        const double *Co = occ(sb), *Cv = vir(sb, n);
        double* F = c.M2;
        // Slot k holds the square Fock matrix of root k from the final pass. The whole loop must
        // finish before the packed builds below overwrite this record.
        rec_read(sb.FT, 8 * k * NN, F, 8 * NN);
        std::vector<double> Poo(no * no), Pvv(nv * nv), Foo(no * no), Fvv(nv * nv), Fov(no * nv), Y(no * nv),
            Q;
        // The occupied block is -X X^T and the virtual block X^T X, so their traces cancel and the
        // number of electrons is unchanged. For one occupied orbital and X = (0.6, 0.8) they are
        // -1 and a matrix of trace 0.36 + 0.64 = 1.
        corr_multiply(X, X, Poo.data(), no, nv, no, -1, 1, -1.0, 0.0);
        corr_multiply(X, X, Pvv.data(), nv, no, nv, 1, -1, 1.0, 0.0);
        vec_fill(c.M3, 0.0, NN);
        add_to_ao(c, Co, no, Poo.data(), Co, no, c.M3, 1.0);
        add_to_ao(c, Cv, nv, Pvv.data(), Cv, nv, c.M3, 1.0);
        corr_pack_lower(c.M3, c.P, n);
        // This is the unrelaxed part, without the closed-shell factor of one half; the response
        // density and the factor come in at the end.
        rec_write(sb.DN, 8 * k * nn, c.P, 8 * nn);
        orbital_block(c, Co, no, F, Foo.data());
        orbital_block(c, Cv, nv, F, Fvv.data());
        ov_block(c, sb, F, Fov.data(), 1.0, 0.0);
        // L = X Fvv^T - Foo^T X.
        double* Lk = rhs + sb.offset;
        corr_multiply(X, Fvv.data(), Lk, no, nv, nv, -1, 1, 1.0, 0.0);
        // The last factor 1.0 adds to the term written just above, so the two calls must stay in
        // this order.
        corr_multiply(Foo.data(), X, Lk, no, no, nv, 1, -1, -1.0, 1.0);
        // W = -(Co Y Cv + transpose) - 0.5 Co Qoo Co - 0.5 Cv Qvv Cv.
        corr_multiply(Foo.data(), X, Y.data(), no, no, nv, 1, -1, 1.0, 0.0);
        Q.assign(no * no, 0.0);
        corr_multiply(Fov.data(), X, Q.data(), no, nv, no, -1, 1, 1.0, 0.0);
        corr_multiply(X, Fov.data(), Q.data(), no, nv, no, -1, 1, 1.0, 1.0);
        // Added to the symmetric sum Fov X^T + X Fov^T, the orbital-energy term is symmetric too,
        // so a packed lower triangle can hold the result. The virtual block below is formed the
        // same way.
        for (int64_t i = 0; i < no; ++i)
          for (int64_t j = 0; j < no; ++j) Q[i * no + j] += (sb.e[i] + sb.e[j]) * Poo[i * no + j];
        vec_fill(c.M3, 0.0, NN);
        add_to_ao(c, Co, no, Y.data(), Cv, nv, c.M3, -1.0);
        add_to_ao(c, Co, no, Q.data(), Co, no, c.M3, -0.5);
        Q.assign(nv * nv, 0.0);
        corr_multiply(Fov.data(), X, Q.data(), nv, no, nv, 1, -1, 1.0, 0.0);
        corr_multiply(X, Fov.data(), Q.data(), nv, no, nv, 1, -1, 1.0, 1.0);
        for (int64_t a = 0; a < nv; ++a)
          for (int64_t b2 = 0; b2 < nv; ++b2) Q[a * nv + b2] += (sb.e[no + a] + sb.e[no + b2]) * Pvv[a * nv + b2];
        add_to_ao(c, Cv, nv, Q.data(), Cv, nv, c.M3, -0.5);
        // The transpose of the first term (F is no longer needed).
        vec_fill(c.M2, 0.0, NN);
        add_to_ao(c, Co, no, Y.data(), Cv, nv, c.M2, -1.0);
        // Only the lower triangle gets the transposed term, because the packing reads only that
        // triangle. The upper half of M3 is incomplete from here on.
        for (int64_t p = 0; p < n; ++p)
          for (int64_t q = 0; q <= p; ++q) c.M3[p * n + q] += c.M2[q * n + p];
        corr_pack_lower(c.M3, c.P, n);
        rec_write(sb.WN, 8 * k * nn, c.P, 8 * nn);
      }
      // Overwrites the root's product vector, which is no longer needed; from here on YCIS holds
      // right-hand sides.
      write_vec(YCIS, k, L, rhs);
    }
  }
  // Packed builds from the unrelaxed difference densities. They replace the square matrices in FT,
  // so slot offsets count nn and no longer n * n elements.
  fock_builds(c, FaT, FbT, DaN, DbN, nr, false);
  if (run_state.master) {
    for (int32_t k = 0; k < nr; ++k) {
      read_vec(YCIS, k, L, m.R);
      for (int32_t sp = 0; sp < c.nspin; ++sp) {
        const SpinBlock& sb = c.s[sp];
        rec_read(sb.FT, 8 * k * nn, c.P, 8 * nn);
        corr_unpack(c.P, c.M2, n);
        // beta = 1 adds the occupied-virtual block of this matrix to the right-hand side read back
        // from YCIS.
        ov_block(c, sb, c.M2, m.R + sb.offset, 1.0, 1.0);
        std::vector<double> Goo(sb.no * sb.no);
        orbital_block(c, occ(sb), sb.no, c.M2, Goo.data());
        rec_read(sb.WN, 8 * k * nn, c.P, 8 * nn);
        corr_unpack(c.P, c.M3, n);
        // The occupied block of the same matrix is taken off the energy-weighted density. M3 was
        // unpacked to a full square, so it can be packed again after the addition.
        add_to_ao(c, occ(sb), sb.no, Goo.data(), occ(sb), sb.no, c.M3, -1.0);
        corr_pack_lower(c.M3, c.P, n);
        rec_write(sb.WN, 8 * k * nn, c.P, 8 * nn);
      }
      write_vec(YCIS, k, L, m.R);
    }
  }

  // Orbital response of all states: A Z = -L with the singlet (or
  // unrestricted) orbital Hessian, a subspace iteration like the one above.
  auto response_density_step = [&](int32_t j, const double* z) {
    for (int32_t k = 0; k < c.nspin; ++k) {
      const SpinBlock& sb = c.s[k];
      transition_density(c, sb, z + sb.offset, c.M2);
      // The packed element is D(p, q) + D(q, p), which makes the density symmetric and doubles the
      // diagonal. The same symmetrised matrix is later added to the difference density.
      for (int64_t p = 0, t = 0; p < n; ++p)
        for (int64_t q = 0; q <= p; ++q, ++t) c.P[t] = c.M2[p * n + q] + c.M2[q * n + p];
      rec_write(sb.DX, 8 * j * nn, c.P, 8 * nn);
    }
  };
  auto response_products = [&](int32_t j, double* y) {
    for (int32_t k = 0; k < c.nspin; ++k) {
      const SpinBlock& sb = c.s[k];
      rec_read(sb.FT, 8 * j * nn, c.P, 8 * nn);
      corr_unpack(c.P, c.M2, n);
      ov_block(c, sb, c.M2, y + sb.offset, 1.0, 0.0);
    }
  };
  std::vector<double> B;  // projections B[k][r] = b_k . L_r (master)
  nnew = 0;
  if (run_state.master) {
    B.assign(static_cast<size_t>(c.maxsub) * nr, 0.0);
    for (int32_t k = 0; k < nr; ++k) {
      // The start vectors are the right-hand sides over the orbital-energy differences. Their sign
      // does not matter, as only the space they span is used.
      read_vec(YCIS, k, L, m.R + k * L);
      for (int64_t t = 0; t < L; ++t) m.R[k * L + t] /= m.d[t];
    }
    // With 0 basis vectors the candidates are compared only among themselves, and TCISM is filled
    // again from slot 0. Fewer than nr vectors may remain, for example when states share a
    // right-hand side.
    nnew = orthonormalise_candidates(m.R, nr, TCISM, 0, L, c.drop, m.b);
    for (int32_t k = 0; k < nnew; ++k) write_vec(TCISM, k, L, m.R + k * L);
  }
  // The other nodes need nnew to enter the loop and join the builds.
  msg_transfer(&nnew, 1, 1, 0, 'b');
  nsub = 0;
  pass = 0;
  final_pass = 0;
  std::vector<double> rhs;
  if (run_state.master) {
    // Kept in memory throughout the iteration, as m.R is overwritten with residuals in each pass.
    rhs.resize(static_cast<size_t>(L) * nr);
    for (int32_t k = 0; k < nr; ++k) read_vec(YCIS, k, L, rhs.data() + k * L);
    // Right-hand sides that all vanish (one electron in one substitution,
    // whose energy no orbital rotation changes) leave no basis vector and the
    // iteration below does not run: the responses and their densities are
    // zero.
    if (nnew == 0) {
      vec_fill(m.X, 0.0, static_cast<int64_t>(L) * nr);
      vec_fill(c.P, 0.0, nn);
      for (int32_t r = 0; r < nr; ++r) {
        write_vec(XCIS, r, L, m.X + r * L);
        for (int32_t sp = 0; sp < c.nspin; ++sp) rec_write(c.s[sp].DX, 8 * r * nn, c.P, 8 * nn);
      }
    }
  }
  while (nnew > 0) {
    new_products(c, TCISM, YCISM, nsub, nnew, m.d, m.Y, m.b, response_density_step, response_products, false, FaT,
                 FbT, DaX, DbX);
    int32_t count = 0;
    if (run_state.master) {
      extend_subspace(m.S, TCISM, nsub, nnew, m.Y, L, m.b);
      for (int32_t j = 0; j < nnew; ++j) {
        read_vec(TCISM, nsub + j, L, m.b);
        // B grows by one row per new basis vector and is indexed like the basis, so this too must
        // run before nsub is increased.
        for (int32_t r = 0; r < nr; ++r) B[(nsub + j) * nr + r] = vec_dot(m.b, rhs.data() + r * L, L);
      }
      nsub += nnew;
      const int64_t N = nsub;
      // Coefficients c_r = -S^-1 B_r; in the final pass the basis holds the
      // solutions themselves, which are kept.
      std::vector<double> coef(static_cast<size_t>(nr) * N, 0.0);
      if (final_pass != 0) {
        // The basis holds the solutions themselves, so slot r of the DX and FT records ends with
        // the response density and Fock matrix of state r.
        for (int32_t r = 0; r < nr && r < N; ++r) coef[r * N + r] = 1.0;
      } else {
        vec_copy(m.Scopy, m.S, N * (N + 1) / 2);
        la_eigen_symmetric(m.Scopy, m.V, m.lam, static_cast<int32_t>(N));
        for (int32_t r = 0; r < nr; ++r)
          for (int64_t i = 0; i < N; ++i) {
            // Solves S c = -B through the eigenvectors of S: project B, divide by the eigenvalue
            // and transform back. With one vector, S = 0.5 and B = 0.2 give c = -0.4, and S c + B
            // = 0. A component with eigenvalue exactly zero is left out.
            double g = 0;
            for (int64_t k = 0; k < N; ++k) g += m.V[i * N + k] * B[k * nr + r];
            g = m.lam[i] != 0.0 ? -g / m.lam[i] : 0.0;
            for (int64_t k = 0; k < N; ++k) coef[r * N + k] += m.V[i * N + k] * g;
          }
      }
      combine(TCISM, N, coef.data(), N, nr, m.X, L, m.b);
      combine(YCISM, N, coef.data(), N, nr, m.AX, L, m.b);
      for (int32_t r = 0; r < nr; ++r) {
        write_vec(XCIS, r, L, m.X + r * L);
        double* R = m.R + count * L;
        vec_copy(R, m.AX + r * L, L);
        // The residual of A Z = -L is A Z + L, hence the plus sign where the root iteration
        // subtracts lam x.
        vec_axpy(R, rhs.data() + r * L, 1.0, L);
        m.r[r] = vec_max_abs(R, L);
        if (m.r[r] >= threshold) {
          for (int64_t t = 0; t < L; ++t) R[t] /= m.d[t];
          ++count;
        }
      }
      count = orthonormalise_candidates(m.R, count, TCISM, N, L, c.drop, m.b);
    }
    const double seconds = tim_section("CI-Singles", 't');
    if (run_state.master) print_pass(pass, nsub, m.r, nr, seconds, nullptr);
    if (final_pass != 0) break;
    next_basis(c, TCISM, m, count, &nsub, &nnew, &final_pass, false, pass);
    ++pass;
  }

  // Relaxed difference densities, energy-weighted densities and the
  // state-weighted total density.
  if (run_state.master) {
    // A closed-shell vector is normalised over both spins together, so its alpha densities are
    // half of what the single block gives.
    const double half = c.closed ? 0.5 : 1.0;
    double* Dtot = mem_take(nn);
    vec_fill(Dtot, 0.0, nn);
    // The loop runs to nr inclusive because weights has an entry for the reference as well as for
    // each state.
    double wsum = 0;
    for (int32_t k = 0; k <= nr; ++k) wsum += weights != nullptr ? weights[k] : 0.0;
    for (int32_t sp = 0; sp < c.nspin; ++sp) {
      const SpinBlock& sb = c.s[sp];
      // Each state is the reference plus its difference density, so the reference density enters
      // with the sum of all weights: {0.5, 0.25, 0.25} counts it once. The factor 2 supplies the
      // beta electrons of a closed shell.
      corr_multiply(occ(sb), occ(sb), c.M3, n, sb.no, n, 1, -1, c.closed ? 2.0 : 1.0, 0.0);
      if (sb.no == 0) vec_fill(c.M3, 0.0, NN);
      corr_pack_lower(c.M3, c.P, n);
      vec_axpy(Dtot, c.P, wsum, nn);
    }
    for (int32_t k = 0; k < nr; ++k) {
      read_vec(XCIS, k, L, m.b);
      const double w = weights != nullptr ? weights[k + 1] : 0.0;
      for (int32_t sp = 0; sp < c.nspin; ++sp) {
        const SpinBlock& sb = c.s[sp];
        std::vector<double> dp(nn), dz(nn), Goo(sb.no * sb.no), eZ(sb.no * sb.nv);
        rec_read(sb.DN, 8 * k * nn, dp.data(), 8 * nn);
        rec_read(sb.DX, 8 * k * nn, dz.data(), 8 * nn);
        // The response density is added before the halving, so that both parts get the same
        // factor. DN is then overwritten with the relaxed density.
        vec_axpy(dp.data(), dz.data(), 1.0, nn);
        vec_scale(dp.data(), half, nn);
        rec_write(sb.DN, 8 * k * nn, dp.data(), 8 * nn);
        // dp now holds one spin only, so a closed shell takes it twice in the total density.
        vec_axpy(Dtot, dp.data(), c.closed ? 2.0 * w : w, nn);
        // W -= Co G^Z_oo Co + (Co e_o Z Cv + transpose), halved for a closed shell.
        rec_read(sb.FT, 8 * k * nn, c.P, 8 * nn);
        corr_unpack(c.P, c.M2, n);
        orbital_block(c, occ(sb), sb.no, c.M2, Goo.data());
        const double* Z = m.b + sb.offset;
        for (int64_t i = 0; i < sb.no; ++i)
          for (int64_t a = 0; a < sb.nv; ++a) eZ[i * sb.nv + a] = sb.e[i] * Z[i * sb.nv + a];
        vec_fill(c.M3, 0.0, NN);
        add_to_ao(c, occ(sb), sb.no, Goo.data(), occ(sb), sb.no, c.M3, 1.0);
        vec_fill(c.M2, 0.0, NN);
        add_to_ao(c, occ(sb), sb.no, eZ.data(), vir(sb, n), sb.nv, c.M2, 1.0);
        rec_read(sb.WN, 8 * k * nn, c.P, 8 * nn);
        // M3 is symmetric already, while M2 holds only the occupied-virtual term and gets its
        // transpose here. The factor half covers the stored W and the new terms alike.
        for (int64_t p = 0, t = 0; p < n; ++p)
          for (int64_t q = 0; q <= p; ++q, ++t)
            c.P[t] = half * (c.P[t] - (c.M3[p * n + q] + c.M2[p * n + q] + c.M2[q * n + p]));
        rec_write(sb.WN, 8 * k * nn, c.P, 8 * nn);
      }
    }
    rec_write(D, 0, Dtot, 8 * nn);

    // Spectrum table.
    std::vector<double> dip(3 * nn);
    // Three packed matrices of nn elements, one per direction, one after another.
    rec_read(Sxyz, 0, dip.data(), 8 * 3 * nn);
    std::printf("\n st.      Total       Excitation   Wavelength   Transition    Dipole  \n"
                " No.      Energy      Energy         (nm)       Moment        Change  \n");
    for (int32_t k = 0; k < nr; ++k) {
      double mu[3] = {0, 0, 0}, tm[3] = {0, 0, 0};
      for (int32_t sp = 0; sp < c.nspin; ++sp) {
        const SpinBlock& sb = c.s[sp];
        rec_read(sb.DN, 8 * k * nn, c.P, 8 * nn);
        rec_read(sb.DT, 8 * k * NN, c.M2, 8 * NN);
        // f doubles the one-spin density of a closed shell. For the transition moment each spin
        // carries the vector over the square root of two, and two spins give 2 * 0.7071 = 1.4142.
        const double f = c.closed ? 2.0 : 1.0, ft = c.closed ? 2.0 * 0.7071067811865476 : 1.0;
        for (int32_t x = 0; x < 3; ++x) {
          mu[x] += f * vec_trace_product(dip.data() + x * nn, c.P, n, 0, 0);
          tm[x] += ft * vec_trace_product(dip.data() + x * nn, c.M2, n, 0, 1);
        }
      }
      const double w = energies[1 + k] - E0;
      // A state degenerate with the reference (w = 0) has no wavelength: "-".
      const double wavelength = 1e7 / (w * kHartreeToWavenumber);
      char column[32] = "           -";
      if (std::isfinite(wavelength)) std::snprintf(column, sizeof column, "%12.6lf", wavelength);
      std::printf(" %3d %14.8lf %12.8lf %s %12.8lf %10.6lf\n", k + 1, energies[1 + k], w, column,
                  std::sqrt(vec_dot(tm, tm, 3)), std::sqrt(vec_dot(mu, mu, 3)));
    }

    // Dominant configurations.
    std::printf("\n dominant configurations:\n");
    for (int32_t k = 0; k < nr; ++k) {
      std::printf("\n st. %2d : E = %11.7lf\n\n", k + 1, energies[1 + k] - E0);
      read_vec(TCIS, k, L, m.b);
      double sum = 0;
      // Prints the largest coefficients until their squares reach 0.99. Coefficients 0.9, 0.4 and
      // 0.1732 give 0.81, 0.97 and 1.00, so all three are listed.
      while (sum < 0.99) {
        const int64_t at = vec_index_max_abs(m.b, L);
        const double x = m.b[at];
        // Ends the loop when no non-zero element is left, for a vector whose squares sum to less
        // than 0.99.
        if (x == 0.0) break;
        if (c.closed || at < c.s[1].offset) {
          // The inverse of i * nva + a: with nva = 8 and na = 5, position 19 is i = 2, a = 3,
          // printed as 3 -> 9 since orbitals are numbered from 1.
          const int64_t i = at / nva, a = at % nva;
          std::printf(c.closed ? " %3lld -> %4lld : %10.7lf\n" : " %3lld" "a -> %4lld" "a : %10.7lf\n",
                      static_cast<long long>(i + 1), static_cast<long long>(na + a + 1), x);
        } else {
          const int64_t J = at - c.s[1].offset, i = J / nvb, a = J % nvb;
          std::printf(" %3lldb -> %4lldb : %10.7lf\n", static_cast<long long>(i + 1),
                      static_cast<long long>(nb + a + 1), x);
        }
        sum += x * x;
        // Clears the printed element so that the next search finds another; only the copy in
        // memory changes.
        m.b[at] = 0.0;
      }
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  mem_release(base);
  // Frees in reverse order the records allocated above.
  if (run_state.master)
    for (const char* name : {DbX, DaX, FbT, FaT, YCISM, TCISM, XCIS, YCIS, TCIS}) rec_free(name);
  tim_section("CI-Singles", '+');
  for (const char* label : {"Integral Transformation", "Fock Matrix", "Matrix Multiply", "CI-Singles"})
    tim_section(label, 'r');
}

// Substitutions that take an alpha electron to a beta virtual orbital. The singles helpers are
// reused with a mixed block, and corr_davidson_step carries the subspace on records. The roots go
// to energies[1 + k] when energies is not null; the vectors are freed at the end.
void corr_cism(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb, const char* D,
               const char* DaT, const char* DaN, const char* DbN, const char* WaCIS, const char* WbCIS,
               const char* FaT, const char* FbT, const char* DaX, const char* DbX, const char* TCIS,
               const char* YCIS, const char* XCIS, const char* TK, const char* GK, const char* Evo, const char* HKK,
               double* energies, int32_t na, int32_t nb, int32_t n, int32_t nroots, int32_t state,
               int32_t iterations, double threshold) {
  for (const char* label : {"CI-Singles", "Integral Transformation", "Fock Matrix", "Matrix Multiply"})
    tim_section(label, '0');
  tim_section("CI-Singles", '-');
  // With na = 3, nb = 1 and n = 5 there are 3 * 4 = 12 substitutions.
  const int64_t nvb = n - nb, L = int64_t{na} * nvb, NN = int64_t{n} * n;
  const int32_t nr = static_cast<int32_t>(std::min<int64_t>(nroots, L));
  const int32_t maxsub = static_cast<int32_t>(std::min<int64_t>(32 * int64_t{nr}, L));
  if (run_state.master) {
    std::printf("\n CIS: N=%4d, Na=%3d, Nb=%3d, Nvo=%6lld\n", n, na, nb, static_cast<long long>(L));
    std::fflush(stdout);
  }
  if (nr <= 0) {
    if (run_state.master) std::printf("\n CISM: there are no spin-flip single substitutions\n");
    run_fatal_stop();
  }
  // The basis and product records hold the vectors a last step may append
  // beyond maxsub.
  const int64_t room = int64_t{maxsub} + 3 * int64_t{nr};
  bool own_dat = false, own_fat = false;
  if (run_state.master) {
    rec_allocate(TCIS, 8 * L * nr);
    rec_allocate(Evo, 8 * L);
    // The caller may have these two records already; only those created here are freed at the end.
    // An existing one is overwritten in its first nr square slots and so must be large enough.
    own_dat = rec_exists(DaT) == 0;
    if (own_dat) rec_allocate(DaT, 8 * NN * nr);
    own_fat = rec_exists(FaT) == 0;
    if (own_fat) rec_allocate(FaT, 8 * NN * nr);
    rec_allocate(TK, 8 * L * room);
    rec_allocate(GK, 8 * L * room);
    rec_allocate(HKK, 8 * int64_t{maxsub} * maxsub);
  }
  double* base = mem_take(1);
  Cis c;
  c.n = n;
  c.nn = int64_t{n} * (n + 1) / 2;
  c.L = L;
  double *C2 = nullptr, *e2 = nullptr, *d = nullptr, *b = nullptr, *y = nullptr;
  std::vector<double> w(nr, 0.0), g(nr, 0.0);
  if (run_state.master) {
    // One block with the alpha occupied rows followed by the beta virtual
    // rows, so the transition densities are those of a singles block
    // (na + nvb rows: more than n when alpha electrons are in excess).
    C2 = mem_take((na + nvb) * n);
    e2 = mem_take(na + nvb);
    std::vector<double> tmp(n);
    rec_read(Ca, 0, C2, 8 * int64_t{na} * n);
    // The beta virtual rows start after nb rows of Cb and are placed behind the na alpha rows,
    // where vir() looks for them. The energies follow the same pattern.
    rec_read(Cb, 8 * int64_t{nb} * n, C2 + int64_t{na} * n, 8 * nvb * n);
    rec_read(ea, 0, e2, 8 * int64_t{na});
    rec_read(eb, 8 * int64_t{nb}, e2 + na, 8 * nvb);
    c.M1 = mem_take(NN);
    c.M2 = mem_take(NN);
    d = mem_take(L);
    b = mem_take(L);
    y = mem_take(L);
    for (int64_t i = 0; i < na; ++i)
      for (int64_t a = 0; a < nvb; ++a) d[i * nvb + a] = e2[na + a] - e2[i];
    // The start vectors and the Davidson step take the diagonal by record name, so it is written
    // before both.
    rec_write(Evo, 0, d, 8 * L);
  }
  const SpinBlock sb = {C2, e2, na, nvb, 0, DaT, FaT, nullptr, nullptr, nullptr};
  corr_unit_start_vectors(TK, Evo, static_cast<int32_t>(L), nr);
  int32_t nsub = 0, nnew = nr, steps = 0;
  const double E0 = run_state.master && energies != nullptr ? energies[0] : 0.0;
  while (true) {
    // The products of the new vectors, nr at a time (the transition records
    // hold nr matrices).
    for (int32_t first = nsub; first < nsub + nnew; first += nr) {
      // The last batch takes the rest: five new vectors with nr = 3 run as 3 and 2.
      const int32_t count = std::min(nr, nsub + nnew - first);
      if (run_state.master)
        for (int32_t j = 0; j < count; ++j) {
          read_vec(TK, first + j, L, b);
          transition_density(c, sb, b, c.M2);
          rec_write(DaT, 8 * j * NN, c.M2, 8 * NN);
        }
      tim_section("Integral Transformation", '-');
      // Exchange only: the alpha-to-beta transition density has no Coulomb interaction. The record
      // receives -K, so the block is added below with factor +1.
      jk_exchange_stored_multi_square(FaT, DaT, list, n, count);
      tim_section("Integral Transformation", '+');
      if (run_state.master)
        for (int32_t j = 0; j < count; ++j) {
          read_vec(TK, first + j, L, b);
          rec_read(FaT, 8 * j * NN, c.M2, 8 * NN);
          ov_block(c, sb, c.M2, y, 1.0, 0.0);
          for (int64_t t = 0; t < L; ++t) y[t] += d[t] * b[t];
          write_vec(GK, first + j, L, y);
        }
    }
    // Updates nsub and nnew through the pointers; the loop condition and the convergence test
    // after it rest on these values.
    corr_davidson_step(TCIS, TK, GK, Evo, HKK, w.data(), g.data(), &threshold, &nsub, &nnew,
                       static_cast<int32_t>(L), nr, nr, 1);
    ++steps;
    if (run_state.master) {
      std::printf(" K=%3d: E=", nsub);
      for (int32_t k = 0; k < nr; ++k) std::printf("%10.8lf,", w[k]);
      std::printf(" g=");
      for (int32_t k = 0; k < nr; ++k) std::printf("%5.0e%c", g[k], k + 1 < nr ? ',' : '\n');
      std::fflush(stdout);
      if (energies != nullptr)
        for (int32_t k = 0; k < nr; ++k) energies[1 + k] = E0 + w[k];
    }
    // Goes on while there are new vectors and they fit within maxsub. Leaving with nnew still
    // positive means the limit was reached first, and the check below then counts the roots as
    // unconverged.
    if (!(nnew > 0 && nsub + nnew <= maxsub)) break;
  }
  double worst = 0.0;
  if (run_state.master)
    for (int32_t k = 0; k < nr; ++k) worst = std::max(worst, g[k]);
  corr_stop_unless_converged(nnew == 0, "Spin-flip CIS", steps, worst, threshold);
  (void)D;
  (void)DaN;
  (void)DbN;
  (void)WaCIS;
  (void)WbCIS;
  (void)FbT;
  (void)DaX;
  (void)DbX;
  (void)YCIS;
  (void)XCIS;
  (void)state;
  (void)iterations;
  mem_release(base);
  if (run_state.master) {
    for (const char* name : {HKK, GK, TK}) rec_free(name);
    if (own_fat) rec_free(FaT);
    if (own_dat) rec_free(DaT);
    rec_free(Evo);
    rec_free(TCIS);
  }
  tim_section("CI-Singles", '+');
  for (const char* label : {"Integral Transformation", "Fock Matrix", "Matrix Multiply", "CI-Singles"})
    tim_section(label, 'r');
}

}  // namespace kelvane
