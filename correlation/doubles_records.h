// Distributed doubles records of the closed-shell doubles programs CCD_OLD
// and CID_OLD, and the kernels that work on them block by block.
//
// A doubles record holds one block per outer occupied index i; block i lies
// on node i mod nodes at local position i div nodes, so a node keeps L =
// (outer + nodes - 1 - node) div nodes blocks (none when there are more
// nodes than outer indices; such a node still takes part in every
// collective step). A block is [inner][row][fastest], with `inner` matrices
// of n2 x n2 doubles; records with several slots (the DIIS histories) hold
// slot after slot, each of L blocks.
//
// Names and contents (closed shell, one orbital set; a, b, c virtual, i, j,
// k, l correlated occupied; X(x j, y i) is element [j][y][x] of block i):
//   Rvovopq (aj|bi), Rvvoopq (ab|ji), Roooopq (kj|li)   integral blocks
//   Tvovopq, Gvovopq                                    amplitudes, residual
//   Qoooopq, Qvovopp, Qvovop                            quadratic intermediates
//   TpqK, GpqK                                          DIIS histories (4 slots)
// Amplitude-like records keep the pair symmetry T(a j, b i) = T(b i, a j):
// matrix (i, j) is the transpose of matrix (j, i).
//
// Every operation is collective: all nodes call it with the same arguments.
// Scalar results are summed onto the master and meaningful there only.
#pragma once

#include <cstdint>

namespace kelvane {

// The shape of one doubles record on one node.
struct DoublesRecord {
  int32_t outer = 0;  // outer indices of the whole record
  int32_t inner = 0;  // matrices per block
  int32_t n2 = 0;     // matrix dimension
  int32_t slots = 1;
  int64_t local = 0;  // blocks of this node per slot
  int64_t block() const { return int64_t{inner} * n2 * n2; }
  int64_t doubles() const { return slots * local * block(); }
  // Byte offset of block i (held by this node) in slot s.
  int64_t byte(int32_t i, int32_t s = 0) const;
};

// Blocks that node `node` of `nodes` holds of a record over `outer` indices.
int64_t corr_doubles_local_blocks(int32_t outer, int32_t nodes, int32_t node);
// The shape on this node of a record of outer x inner x n2 x n2 doubles.
DoublesRecord corr_doubles_record(int32_t outer, int32_t inner, int32_t n2, int32_t slots = 1);
inline int32_t corr_doubles_owner(int32_t i, int32_t nodes) { return i % nodes; }

// Declares `name` for slots x L x No x N2 x N2 doubles (N2 = Nv for the vovo
// and vvoo records, No for the oooo records).
void corr_doubles_size_record(const char* name, int32_t No, int32_t N2, int32_t slots);

// X[sx] := alpha X[sx] + beta Y'[sy], Y' = Y or with `exchange` 2Y - Y^T
// matrix by matrix. X is not read when alpha is 0; X and Y may be the same
// record. The master's alpha and beta are used.
void corr_doubles_record_axpby(const char* X, const char* Y, double alpha, double beta, int32_t sx, int32_t sy,
                               int32_t No, int32_t Nv, int32_t exchange);
// On the master: *same = 1/2 sum X (Y - Y^T) (= 1/4 <X^T - X, Y^T - Y>) and
// *opposite = sum X Y over all matrices.
void corr_doubles_record_dots(const char* X, const char* Y, double* same, double* opposite, int32_t sx, int32_t sy,
                              int32_t No, int32_t Nv);
// One DIIS step of the doubles iterations held in records: the amplitudes
// "Tvovopq" and residual "Gvovopq" go into slot *slot of the four-slot
// histories "TpqK" and "GpqK", the new row of the residual overlaps B
// (packed, 10 doubles) is formed, the master finds the weights w (4
// doubles; printed newest first as " diis:" with `print`) and every node
// replaces T and G by the weighted sums. *count (at most 4) and *slot
// advance.
void corr_doubles_record_diis_extrapolate(double* B, double* w, int32_t* slot, int32_t* count, bool print,
                                          int32_t No, int32_t Nv);
// For every pair j < i: matrix (outer j, inner i) := transpose of matrix
// (outer i, inner j).
void corr_doubles_complete_pairs(const char* X, int32_t No, int32_t Nv);
// With D = e_a + e_b - e_j - e_i from the energy record (master, offset
// Nc): X := alpha X + (beta Y) / D for mode -1, X := alpha X + D (beta Y)
// otherwise. No test for small denominators.
void corr_doubles_apply_denominator(const char* X, const char* Y, const char* energies, double alpha, double beta,
                                    int32_t Nc, int32_t No, int32_t Nv, int32_t mode);

// The orbital integral blocks from the (no|no) record Rnono and the (nn|oo)
// record Rnnoo of the four-index transformation. Rvvoo and Roooo may be
// null; Rnnoo is read only with Rvvoo. The outputs must exist.
void corr_doubles_integral_blocks(const char* Rvovo, const char* Rvvoo, const char* Roooo, const char* Rnono,
                                  const char* Rnnoo, const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                                  int32_t Nv);

// G(a j, b i) += sum over k, l of (jl|ik) T(a l, b k). Declares G if missing.
void corr_doubles_ladder_occupied(const char* G, const char* T, const char* Roooo, int32_t No, int32_t Nv);
// The ring terms of the spin-adapted doubles residual, added to G(a j, b i)
// and its mirror G(b i, a j):
//   - sum_kc T(a k, c i) (cb|jk) - sum_kc (ac|jk) T(c k, b i)
//   + 2 sum_kc (aj|ck) [T(c k, b i) - 1/2 T(b k, c i)].
void corr_doubles_ring(const char* G, const char* T, const char* Rvvoo, const char* Rvovo, int32_t No, int32_t Nv);
// The particle-particle ladder G(a j, b i) += sum over c, d of (ac|bd)
// T(c j, d i) for j <= i through the stored basis-function integrals
// `list`: pair matrices C_v T_ij C_v^T (C_v the n x Nv virtual
// coefficients) in the scratch record `pairs`, contracted in the exchange
// pattern into the scratch record `out`, projected back onto the virtual
// orbitals. The blocks j > i are left for corr_doubles_complete_pairs.
void corr_doubles_ladder_virtual_direct(const char* G, const char* T, const char* list, const char* orbitals,
                                        const char* pairs, const char* out, int32_t Nc, int32_t No, int32_t Nv, int32_t n);

// Quadratic coupled-cluster terms (closed shell), with R = Rvovopq and T
// the amplitudes; Q records must exist (shapes of the header comment),
// Qoo and Qvv are master records of No^2 and Nv^2 doubles:
//   Qoooo(l j, k i) = sum_ab R(a l, b k) T(a j, b i)
//   Qvovop(a j, b i) = sum_kc R(c j, a k) T(c i, b k)
//   Qvovopp(a j, b i) = sum_kc [R(a j, c k) - R(c j, a k)/2] [2 T(b i, c k) - T(c i, b k)]
//   Qoo(i, j) = sum_kab [R(a j, b k) - R(b j, a k)/2] T(a i, b k)
//   Qvv(b, a) = sum_ikc [R(a i, c k) - R(c i, a k)/2] T(b i, c k)
void corr_ccd_build_q_oooo(const char* Qoooo, const char* R, const char* T, int32_t No, int32_t Nv);
void corr_ccd_build_q_vovo(const char* R, const char* T, const char* Qvovopp, const char* Qvovop, const char* Qoo,
                           const char* Qvv, int32_t No, int32_t Nv);
// G(a j, b i) += sum_kl T(a l, b k) Qoooo(l j, k i).
void corr_ccd_add_q_oooo(const char* G, const char* T, const char* Qoooo, int32_t No, int32_t Nv);
// G(a j, b i) += 2 tr(Qoo) T(a j, b i)
//   - 2 sum_c [Qvv(b, c) T(a j, c i) + Qvv(a, c) T(c j, b i)]
//   - 2 sum_k [Qoo(j, k) T(a k, b i) + Qoo(i, k) T(a j, b k)]
//   + sum_kc [T(c j, a k) Qvovop(c k, b i) / 2 + T(c j, b k) Qvovop(c k, a i)
//             + (2 T(a j, c k) - T(c j, a k)) Qvovopp(c k, b i)].
// The first term is the unlinked product E(T) T; the driver's shift of the
// residual by the energy estimate removes it at convergence.
void corr_ccd_add_q_vovo(const char* G, const char* T, const char* Qvovopp, const char* Qvovop, const char* Qoo,
                         const char* Qvv, int32_t No, int32_t Nv);

// One-particle density blocks of a closed-shell doubles wave function from
// the scaled amplitudes S and the amplitudes T, with S' = 2S - S^T:
//   Doo(j, k) = -1/2 sum_iab [S'(a j, b i) T(a k, b i) + T(a j, b i) S'(a k, b i)]
//   Dvv(a, c) = +1/2 sum_ijb [S'(a j, b i) T(c j, b i) + T(a j, b i) S'(c j, b i)]
// The master writes a packed triangle of order nc + no + nv over the
// orbitals (core rows and the occupied-virtual block zero) at offset 0 of
// `density`.
void corr_doubles_density_blocks(const char* S, const char* T, const char* density, int32_t nc, int32_t no,
                                 int32_t nv);

// The four-index densities of the closed-shell CI doubles energy at the
// amplitudes T and c0^2 (ClosedDoublesDensities' dK, dJ, dO of doubles.h),
// distributed by their last occupied index j: block j of PK holds
// dK[(i a),(j b)] at [i][a][b], of PJ dJ[(m e),(j b)] at [m][e][b], of PO
// dO(m, i, n, j) at [m][i][n]. Declares the three records in this order.
void corr_cid_density_records(const char* PK, const char* PJ, const char* PO, const char* T, double c0sq,
                              int32_t no, int32_t nv);

// Pieces the kernels of the doubles records share (collective helpers of
// one block at a time; every node calls them in the same order).
namespace doubles_detail {

// Whether this node holds outer index i, which node does, and where it
// lies among this node's blocks.
bool mine(int32_t i);
int32_t owner(int32_t i);
int64_t local_of(int32_t i);

// M := a M + b M^T for each of `count` square matrices of dimension n.
void combine_transposed(double* M, int64_t count, double a, double b, int32_t n);
// Block i (`doubles` doubles at byte `byte` of `name` on its owner) on
// every node.
void broadcast_owned(const char* name, int64_t byte, int64_t doubles, int32_t i, double* out);
// Sums `count` doubles onto node `root`, in pieces a message can hold.
void sum_onto(double* x, int64_t count, int32_t root);
// Node `root`'s `count` doubles to every node.
void broadcast(double* x, int64_t count, int32_t root);
// The master reads `count` doubles at double offset `first` of `name`;
// every node gets them.
void read_broadcast(const char* name, int64_t first, double* out, int64_t count);
// `doubles` doubles at byte offset `byte` of `name`: viewed in place where
// the store allows, otherwise copied into `buffer`.
const double* block_view(const char* name, int64_t byte, int64_t doubles, double* buffer);

// One pool block for the work buffers of a kernel, carved in order.
class Work {
 public:
  explicit Work(int64_t doubles);
  ~Work();
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  double* take(int64_t doubles) {
    double* p = base_ + used_;
    used_ += doubles;
    return p;
  }

 private:
  double* base_;
  int64_t used_ = 0;
};

}  // namespace doubles_detail

}  // namespace kelvane
