// Contracted four-centre electron-repulsion integrals of shell-block quartets
// (all contracted shells of one angular momentum on one atom: a generally
// contracted block) by the McMurchie-Davidson Hermite route, under the plain
// Coulomb operator or an attenuated one, and the pair size estimates used for
// integral screening.
//
// Pair lists: PrimitivePair records of one shell-block pair (la on the first
// centre, lb on the second), every record of one order L; the record's
// first_area holds S = (2la+1)(2lb+1) Hermite vectors of n(L) doubles, vector
// s = ma + (2la+1) mb the product of the two real solid-harmonic components.
// K times the vectors is the primitive product; the contraction coefficients
// are applied here through the records' primitive indices.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Two-electron operator w1/r + w2 erf(omega r)/r; a null pointer means 1/r.
// {omega^2, 0, 1} is the long-range erf operator, {omega^2, 1, -1} the
// short-range erfc operator.
struct CoulombAttenuation {
  double omega_squared;
  double coulomb_weight;
  double erf_weight;
};

// Integrals of one bra primitive pair (h vectors) with one ket primitive pair
// (g vectors): out[kc h + bc] (overwritten). Returns 1 without writing when
// threshold >= |sqrt(alpha) K_P K_Q / (2 pi^(5/2))| (alpha = pq/(p+q)), else 0.
int eri_primitive_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                          const PrimitivePair* ket, int32_t h, int32_t g, double threshold);

// Contracted block of the shell-block quartet (A la, B lb | C lc, D ld), cleared
// first: integral (fa fb | fc fd) of components (ma mb | mc md) at
// ((((fd nC + fc) nB + fb) nA + fa) g + kc) h + bc, bc = ma + (2la+1) mb,
// kc = mc + (2lc+1) md, nX the number of shells of lX on atom X.
void eri_shell_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                       const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                       const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count,
                       int32_t la, int32_t lb, int32_t lc, int32_t ld, double threshold);

// Whether eri_shell_quartet forms the blocks of record pairs with one side of
// Hermite order 0 by its own single-row products (the default where the
// machine lacks AVX-512) or through the general gathers and dots; the results
// are the same bit for bit (for tests and benchmarks, not to be changed while
// a kernel runs). Returns the setting before.
bool eri_shell_quartet_one_side_products(bool on);

// Schwarz-type bounds: out[fb nA + fa] >= sqrt|(ab|ab)| of every component pair
// of the contracted shells fa (la on A) and fb (lb on B), cleared first.
void eri_shell_pair_estimates(double* out, const PrimitivePair* list, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, int32_t count, int32_t la, int32_t lb, double threshold);

// ---------------------------------------------------------------------------
// Pieces shared with the derivative quartets and the list kernels.

// Short-vector updates of the per-primitive loops, inline (the same
// arithmetic as vec_axpy and vec_fill, without a call per tiny block).
inline void eri_add_scaled(double* y, const double* x, double a, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] += a * x[i];
}
// eri_add_scaled in steps of four elements where the machine has AVX2: per
// element the same product and sum, bit for bit.
void eri_add_scaled_wide(double* y, const double* x, double a, int64_t n);
inline void eri_clear(double* y, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] = 0.0;
}

constexpr int kQuartetTableDoubles = 68921 + 41;  // Hermite Coulomb table, then the Boys values

// Scratch of one quartet kernel call: the Coulomb table, the Boys values and
// the Hermite index list of the Cartesian tables.
struct QuartetTables {
  double* R;       // 68921 doubles, R(t,u,v) at t + 41 u + 1681 v
  double* boys;    // 41 doubles
  const int32_t* index;
};

// Points the tables into scratch (kQuartetTableDoubles doubles) and fetches the index list.
void eri_quartet_tables_init(QuartetTables* tables, double* scratch);

// The largest max_order of the records of a list (0 for an empty list).
int eri_pair_list_max_order(const PrimitivePair* list, int32_t count);

// The record-pair screening quantity |sqrt(alpha) c| with c = K_P K_Q / (2 pi^(5/2)).
double eri_record_pair_size(const PrimitivePair* bra, const PrimitivePair* ket, double* alpha, double* c);

// The bra records of one ket record that survive screening, with the Boys
// values of all of them taken in one batch (bit for bit one call per
// record): per survivor its record number, R_PQ^2, alpha, c, P - Q and a
// row of kRecordBatchRow Boys values.
constexpr int kRecordBatchRow = 41;
struct RecordBatch {
  int32_t* survivors;
  double *R2, *alpha, *c, *pq, *boys;
  // the bra list's exponent sums, prefactors and centres (x, y, z) as
  // columns of `columns_for` records each (-1: not filled)
  double* columns;
  int32_t columns_for;
};
// Doubles of the batch of a bra list of `count` records, and the batch laid
// out in such an area.
int64_t eri_record_batch_doubles(int32_t count);
RecordBatch eri_record_batch_at(double* area, int32_t count);
// Fills the columns of the batch from the bra list, for the selection below
// to screen several records at a time (the same arithmetic).
void eri_record_batch_columns(RecordBatch* b, const PrimitivePair* bra, int32_t count);
// The survivors of ket record q (threshold < |sqrt(alpha) c|, as the
// one-record kernels test), in list order; returns their number. The
// entries of the columns past the survivors are left undefined.
int32_t eri_record_batch_select(const RecordBatch& b, const PrimitivePair* bra, int32_t bra_count,
                                const PrimitivePair* q, double threshold);
// Boys values of the count survivors up to order L_bra + L_ket - drop
// (runs of equal order in one call each).
void eri_record_batch_boys(const RecordBatch& b, const PrimitivePair* bra, const PrimitivePair* q, int32_t count,
                           int drop);

// The non-zero contraction products x_ab = c_a c_b of each bra record
// (fb outer, fa inner: the order of the one-record loops) with their
// offsets fb nA + fa, and their number per record.
struct BraProducts {
  double* products;  // nab per record
  int32_t* offsets;  // nab per record
  int32_t* count;    // one per record
  int64_t nab;
};
int64_t eri_bra_products_doubles(const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t la, int32_t lb,
                                 int32_t count);
BraProducts eri_bra_products(double* area, const PrimitivePair* bra, int32_t count, const AtomBasis* basis_a,
                             const AtomBasis* basis_b, int32_t la, int32_t lb);

// Boys values (with the attenuation rules) and the Hermite Coulomb table R for
// the vector P - Q up to the given order, for the reduced exponent alpha and
// prefactor c of the record pair.
void eri_record_pair_table(const QuartetTables* tables, const CoulombAttenuation* attenuation,
                           const PrimitivePair* bra, const PrimitivePair* ket, double alpha, double c, int order);

// Whole-quartet contraction loops. The primitive kernel fills block (v
// doubles) for one bra and one ket record, returning non-zero when screened.
using QuartetBlockKernel = int (*)(void* context, double* block, const PrimitivePair* bra,
                                   const PrimitivePair* ket);
struct ShellQuartetShape {
  const AtomBasis* basis[4];
  int32_t l[4];
};
// out (nA nB nC nD v, cleared first) = sum over record pairs of the
// coefficient products times the primitive blocks; scratch is nA nB v + v doubles.
void eri_shell_quartet_contract(double* out, double* scratch, const ShellQuartetShape* shape, int64_t v,
                                const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                                int32_t ket_count, QuartetBlockKernel kernel, void* context);

}  // namespace kelvane
