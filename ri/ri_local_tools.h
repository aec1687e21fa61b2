// Index lists, pair blocks and domain tools of the local correlation
// methods: ascending index lists and their merges, blocks cut from packed
// matrices along lists, patterns, and the orbital-space tools (Fock blocks
// in orbitals, virtual and atomic domains, the projector onto the
// complement of an orbital space). Plain functions on arrays unless the
// comment names records; the record tools are called by every node, the
// master reads, computes and writes.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ index lists

// Ascending union of two ascending lists (common entries once); returns its
// length. out holds na + nb entries.
int32_t ri_merge_index_lists(int32_t* out, const int32_t* a, const int32_t* b, int32_t na, int32_t nb);
// One line " '%s'" per row: `width` blanks with '*' at each listed position.
void ri_print_pattern(const int32_t* lists, const int32_t* counts, int32_t width, int32_t rows);
// out (packed n x n) = A(list[i], list[j]), A packed.
void ri_extract_packed_subtriangle(const double* A, double* out, const int32_t* list, int32_t n);
// Per row i of the packed n x n matrix the ascending columns k with |A_ik| >=
// threshold (lists of stride n, -1 after the last entry of a shorter row).
void ri_list_significant_packed(const double* A, int32_t* lists, int32_t* counts, int32_t n, double threshold);
// Row i's listed elements A(i, list_i[k]) of a packed n x n matrix as one
// compact run per row: gathered into the runs when mode > 0, scattered back
// when mode <= 0; pointers[i] is set to the start of row i's run, the runs
// following each other from pointers[0].
void ri_pack_significant_elements(double* A, double** pointers, const int32_t* lists, const int32_t* counts, int32_t n,
                                  int32_t mode);
// Y(p, q) += factor X(p', q') for the indices common to both lists (Y nY x
// nY over listY, X nX x nX over listX, row-major).
void ri_add_common_index_block(double* Y, const double* X, const int32_t* listY, const int32_t* listX, int32_t nY,
                               int32_t nX, double factor);
// Row q of X (width w) is added to row p of Y where listY[p] = listX[q].
void ri_add_common_index_rows(double* Y, const double* X, const int32_t* listY, const int32_t* listX, int64_t w,
                              int32_t nY, int32_t nX);
// Dense block of a packed matrix: rows over the segments of list B, columns
// over those of list A.
void ri_extract_packed_block(const double* A, double* out, const int32_t* offsets, const int32_t* listA,
                             const int32_t* listB, int32_t countA, int32_t countB);

// The block (rows over the segments of list B, columns over those of list
// A) added into the packed matrix as block + block^T: an off-diagonal
// element once, a diagonal element twice.
void ri_add_symmetrized_block_to_packed(double* A, const double* block, const int32_t* offsets, const int32_t* listA,
                                        const int32_t* listB, int32_t countA, int32_t countB);
// Y += factor X on the segments common to both ascending segment lists,
// whole segment rows at a time (Y and X square over their lists' functions).
void ri_add_common_segment_block(double* Y, const double* X, const int32_t* offsets, const int32_t* listY,
                                 const int32_t* listX, int32_t nY, int32_t nX, double factor);

// ------------------------------------------------------------ significant blocks
// Per segment a of a packed matrix the ascending segments b whose block has
// sum A^2 >= threshold^2 (lists of stride s, no terminator).
void ri_list_significant_packed_blocks(const double* A, const int32_t* offsets, int32_t* lists, int32_t* counts,
                                       int32_t s, double threshold);
// Per column segment c of a dense matrix (row length column_offsets[columns])
// the ascending row segments r whose block has sum M^2 >= threshold^2
// (lists of stride rows).
void ri_list_significant_dense_blocks(const double* M, const int32_t* column_offsets, const int32_t* row_offsets,
                                      int32_t* lists, int32_t* counts, int32_t columns, int32_t rows,
                                      double threshold);
// Compact significant-block storage: per column segment c one block of
// (functions of c) x R_c, R_c the functions of its significant row segments
// (element (k, rho) at k R_c + rho). Gathers from M when mode > 0, scatters
// back when mode <= 0; pointers[c] is set to the start of c's block, the
// blocks following each other from pointers[0].
void ri_pack_significant_blocks(double* M, double** pointers, const int32_t* column_offsets,
                                const int32_t* row_offsets, const int32_t* lists, const int32_t* counts,
                                int32_t columns, int32_t rows, int32_t mode);
// Dense block, rows over the functions of the source list's column segments,
// columns over those of the target list's row segments: the compact values
// where the target segment is significant for the source segment, zero
// elsewhere (list stride `stride`).
void ri_expand_significant_blocks(double* dense, double* const* pointers, const int32_t* row_offsets,
                                  const int32_t* column_offsets, const int32_t* lists, const int32_t* counts,
                                  const int32_t* target, const int32_t* source, int32_t ntarget, int32_t nsource,
                                  int32_t stride);
// The reverse: adds the dense block into the compact storage at the
// significant positions; the rest is dropped.
void ri_accumulate_significant_blocks(const double* dense, double* const* pointers, const int32_t* row_offsets,
                                      const int32_t* column_offsets, const int32_t* lists, const int32_t* counts,
                                      const int32_t* target, const int32_t* source, int32_t ntarget,
                                      int32_t nsource, int32_t stride);

// ------------------------------------------------------------ orbital-space tools (records)

// Z (packed count x count) = C_b^T A C_b, C_b orbitals first .. first+count-1
// of C (N coefficients each), A packed N x N.
void ten_transform_packed_matrix_block(const char* Z, const char* A, const char* C, int32_t N, int32_t first,
                                       int32_t count);
// E (Nv x No, element (a, i) at i Nv + a) becomes E^2 / (F_v(a,a) - F_o(i,i));
// the domain of i lists the virtual a with a value >= threshold. Prints
// "Evo:", "Lv:" and "Kvo:"; writes counts[No] then lists [No][Nv] (-1 after
// the last entry of a shorter list) to K.
void ten_select_virtual_domains(const char* E, const char* Fo, const char* Fv, const char* K, int32_t No,
                                int32_t Nv, double threshold);

}  // namespace kelvane

namespace kelvane {

// With the n orbitals of C (N x n): P = 1 - C C^T S (dense N x N, column
// P(mu, nu) at nu N + mu), S' = S - S C C^T S and F' = (1 - S C C^T) F (1 -
// C C^T S) (packed), written in the order P, S', F' by the master.
void ten_project_orbital_space(const char* S, const char* F, const char* C, const char* S_out, const char* F_out,
                               const char* P_out, int32_t N, int32_t n);
// For each row of `width` values the positions with a value >= fraction
// max(0, row maximum), ascending (the rest of the row 0), and their count.
void ten_select_by_fraction(const double* values, int32_t* lists, int32_t* counts, int32_t width, int32_t rows,
                            double fraction);
// T = S C_b (C_b orbitals first .. first+n-1, S packed: the overlap, or its
// square root for Loewdin populations); Q(i, A) = sum over the functions of
// atom A of T^2; the atoms with Q >= fraction max Q per orbital. Prints
// "Qro:" and "kro:"; writes counts[n] then lists [n][natom] to K.
void ten_select_atom_domains(const char* S, const char* C, const int32_t* atom_offsets, const char* K, int32_t N,
                             int32_t first, int32_t n, int32_t natom, double fraction);

// Z (n orbitals of N, as C) += -Q S C - S Q^T C: the derivative of
// sum Q(mu, nu) P(mu, nu), P = 1 - C C^T S, with respect to C; Q dense N x N
// stored like P (Q(mu, nu) at nu N + mu). F, D and W do not enter. The
// master prints "<Z>:" and the rows.
void ten_add_projector_gradient(const char* Z, const char* C, const char* S, const char* F, const char* Q,
                                const char* D, const char* W, int32_t N, int32_t n);

}  // namespace kelvane
