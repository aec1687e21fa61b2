// Three-index records of the fitted-integral methods and the walk that
// every kernel uses to read them.
//
// Head (int32, at byte 0 of a layout record and of every (m|no) record):
//   ns1, ns2, offs1 (ns1 + 1), offs2 (ns2 + 1), nlocal, local (ns1 slots).
// Layout record ("IMNN"): the head, then per local shell one list block of
//   ns1 + ns2 + 2 int32: npartner, partner (ns1 slots), nfit, fit (ns2 slots).
// (m|nn) values ("VMNN"): per local shell, per function n, per component, a
//   w(s) x A(s) block (partner function rows, listed fitting columns).
// (m|no) record: the head, then per local shell nfit and the ns2 fit slots,
//   then per function and component an nmo x A(s) block.
// Dense blocks (m|xo): block o (nx x M, m fastest) held by node o mod nodes
//   at block position o div nodes.
// The metric record "VMM" holds V^-1 in its first packed triangle.
#pragma once

#include <cstdint>

namespace kelvane {

// A timing section for the span of one step, reported at its end when asked.
class RiTimedSection {
 public:
  RiTimedSection(const char* label, bool report);
  ~RiTimedSection();
  RiTimedSection(const RiTimedSection&) = delete;
  RiTimedSection& operator=(const RiTimedSection&) = delete;

 private:
  const char* label_;
  bool report_;
};

// The head of a three-index record read on this node (pool storage: release
// with release(), which frees everything taken after it too).
struct RiHead {
  int32_t ns1 = 0, ns2 = 0, nlocal = 0;
  int32_t* words = nullptr;  // the head as stored
  int32_t* offs1 = nullptr;  // ns1 + 1
  int32_t* offs2 = nullptr;  // ns2 + 1
  int32_t* local = nullptr;  // nlocal used
  int32_t* list = nullptr;   // scratch for one list block: ns1 + ns2 + 2
  int64_t N = 0, M = 0;      // orbital and fitting functions
  int64_t t = 0;             // local orbital-basis functions
  // Reads the head from byte 0 of `record`; the record's position is left
  // just after it.
  explicit RiHead(const char* record);
  int64_t head_words() const { return 2 * int64_t{ns1} + ns2 + 5; }
  int64_t head_bytes() const { return 4 * head_words(); }
  int64_t list_words() const { return int64_t{ns1} + ns2 + 2; }
  int32_t nfun(int32_t shell) const { return offs1[shell + 1] - offs1[shell]; }
  // Writes the head at byte 0 of `record`.
  void write(const char* record) const;
  // Bytes of an (m|no) record of nmo orbitals and ncomp components: the
  // bound that the integral-direct half transformation declares too (head,
  // a fit part per local function at most, nmo x M doubles per function and
  // component), so that either writer may declare an existing record again.
  int64_t mno_bytes(int64_t nmo, int64_t ncomp) const {
    return head_bytes() + 4 * t * (int64_t{ns2} + 1) + 8 * t * nmo * ncomp * M;
  }
  // The list block of the next local shell of a layout record (into list)
  // and the fit part (nfit, ns2 slots) of an (m|no) record (into fit()).
  void read_layout_block(const char* layout) const;
  void read_fit_part(const char* mno) const;
  void write_fit_part(const char* mno) const;
  int32_t npartner() const { return list[0]; }
  const int32_t* partners() const { return list + 1; }
  int32_t* fit() const { return list + 1 + ns1; }  // nfit, then the fit shells
  int32_t nfit() const { return fit()[0]; }
  const int32_t* fit_shells() const { return fit() + 1; }
  int64_t partner_functions() const;  // w(s)
  int64_t fit_functions() const;      // A(s)
  void release() const;
};

// Copies the compact columns (listed fitting shells, list order) of `rows`
// rows into full rows of M at the fitting function positions (set, not add);
// the other positions are left as they are.
void ri_scatter_fit_columns(double* full, int64_t full_stride, const double* compact, int64_t compact_stride,
                            int64_t rows, const RiHead& h);
// Adds the listed fitting positions of full rows into compact rows.
void ri_gather_fit_columns(double* compact, int64_t compact_stride, const double* full, int64_t full_stride,
                           int64_t rows, const RiHead& h);

// count orbitals of N coefficients from orbital `first` of an orbital record,
// read on the master and broadcast.
void ri_read_orbitals(double* C, const char* record, int64_t first, int64_t count, int64_t N);
// The V^-1 triangle of the metric record, read on the master, broadcast and
// unpacked into a full symmetric M x M matrix.
void ri_read_inverse_metric(double* full, double* packed_scratch, const char* metric, int64_t M);
// A factor F (M x r, row-major, r returned) with F F^T = V^-1 from the
// triangle of the metric record: the metric's scaled eigenvectors where the
// inversion by eigenvalue cut kept them for this record
// (intd_kept_inverse_factor), else the Cholesky factor with diagonal pivoting,
// which stops where the remaining diagonal falls below 1e-13 of the largest
// (an inverse without its dropped eigenvalues is singular), or -1 when F F^T
// does not give the matrix back (it is not positive semidefinite). Formed on
// the master and broadcast; F needs M x M doubles. Products through F avoid the cancellation of
// products with V^-1 itself, whose elements reach 1/lambda_min.
int64_t ri_read_inverse_metric_factor(double* F, const char* metric, int64_t M);
// The same factor only where the inversion kept it (-1 otherwise: no
// Cholesky factor is formed). All nodes call together; F needs M x M.
int64_t ri_read_kept_inverse_metric_factor(double* F, const char* metric, int64_t M);

// Collective helpers over n doubles, in message-sized pieces.
void ri_sum_onto(double* x, int64_t n, int32_t node);
void ri_sum_and_broadcast(double* x, int64_t n);
// Orbitals per pass over a sparse record: the free pool doubles over the
// per-orbital slab (t x M x per_orbital_factor), clamped to 1 .. count; the
// minimum over the nodes.
int32_t ri_batch_size(int64_t slab_doubles, int32_t count);
// Blocks that this node holds of a dense record of nblocks blocks.
int64_t ri_held_blocks(int64_t nblocks);
// Declares a dense (m|xo) record for nblocks blocks of rows x M.
void ri_declare_dense(const char* record, int64_t nblocks, int64_t rows, int64_t M);

// C (m x n, code cc) = beta C + alpha op(A) op(B) with the blocked multiply
// (storage codes of la_multiply_blocked); an empty inner dimension leaves
// beta C (zero for beta 0 and a dense result).
void ri_multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca,
                 int32_t cb, double alpha, double beta, int32_t cc = -1);
// The global orbital-basis index of every local function, local order.
void ri_local_functions(int32_t* index, const RiHead& h);
// Streams an (m|no) record of nocc orbitals and ncomp components once and
// scatters orbitals o0 .. o0 + b - 1 into slabs of t x M (slab (o, c) at
// (o ncomp + c) t M), zero outside the fit lists; `block` holds nocc x M.
void ri_fill_slabs(double* slabs, const char* mno, const RiHead& h, double* block, int32_t nocc, int32_t o0,
                   int32_t b, int32_t ncomp = 1);

// Adds orbitals o0 .. o0 + b - 1 of the slabs (t x M each, full fitting
// rows) into the (m|no) record `out` of nocc orbitals on the fit lists of
// `templ` (out itself when `same`; otherwise out gets the template's fit
// lists). Every block starts from zero when `fresh`, otherwise from its
// stored values. out's head must be written.
void ri_store_slabs(const char* out, const char* templ, bool same, const RiHead& h, const double* slabs,
                    double* block, int32_t nocc, int32_t o0, int32_t b, bool fresh);

}  // namespace kelvane

namespace kelvane {

// sub (packed) = full (packed) restricted to the functions of the listed
// shells (shell s: functions offsets[s] .. offsets[s + 1] - 1), list order:
// sub(r, c) = full(f_r, f_c) for c <= r. Returns the function count.
int64_t ri_extract_packed_subblock(const double* full, double* sub, const int32_t* offsets, const int32_t* shells,
                                   int32_t count);

}  // namespace kelvane
