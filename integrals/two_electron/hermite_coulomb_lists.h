// Coulomb interaction between the Hermite storage sets of two primitive-pair
// lists (the McMurchie-Davidson inner loop of the four- and three-centre
// integrals), and the potential of a list's Hermite densities at a point.
//
// Every record of one list has the same order L (the max_order of its first
// record) and its first_area holds S sets one after another: one vector of
// n(L) doubles per set for the plain members, seven per set for the
// derivative members (vector 0 the product with no terms above L - 1, vectors
// 1-6 its derivatives), four per set in the second list of the magnetic
// member. K times the vectors is the distribution. Output blocks hold the
// value of (ket set j, bra set i) at j Sb + i, blocks one after another with
// stride Sb Sk; the output is cleared first. Odd-order components of the ket's
// vectors enter sign-changed (the gathers apply the signs; the stored vectors
// are only read).
#pragma once

#include <cstdint>

namespace kelvane {

struct PrimitivePair;

// One block: the interaction of bra set i and ket set j summed over all record
// pairs; a record pair is skipped when threshold > |sqrt(alpha) K_P K_Q / (2 pi^(5/2))|.
void eri_four_centre_hermite(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                             int32_t ket_count, int32_t bra_sets, int32_t ket_sets, double threshold);

// Records of grouped lists (pair_hermite.h, eri_group_pair_hermite): each
// holds `members` blocks of `sets` plain vectors, then the members' own
// prefactors and then the smallest non-zero of them
// (eri_group_smallest_prefactors); the members first .. first + count - 1
// take part.
struct HermiteMemberRange {
  int32_t members, sets, first, count;
  // the columns of the records (eri_group_record_columns), or null: the
  // passes then read the records and their areas
  const double* columns = nullptr;
};
// The smallest non-zero of the member prefactors first .. first + count - 1
// (0 when all are 0: such a member has only zero vectors).
double eri_smallest_member_prefactor(const double* prefactors, int32_t first, int32_t count);
// Writes each record's smallest member prefactor after its `members`
// prefactors, which start `doubles` doubles into its first area.
void eri_group_smallest_prefactors(PrimitivePair* list, int32_t count, int32_t members, int64_t doubles);
// The columns of a grouped list's records that the passes select by, laid
// out once for every pass over the list: exponent sums, prefactors, centres
// x, y, z and the smallest member prefactors (as
// eri_group_smallest_prefactors writes them `doubles` doubles into the
// areas, after the `members` prefactors), column c at
// c eri_record_column_stride(count), each padded with zeros.
int64_t eri_record_column_stride(int32_t count);
void eri_group_record_columns(const PrimitivePair* list, int32_t count, int32_t members, int64_t doubles,
                              double* out);
// As eri_four_centre_hermite over the sets of the members taken (bra sets
// count x sets, member-major), each member pair of a record pair screened
// with its own prefactors as its own lists would be.
void eri_four_centre_hermite_groups(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                    int32_t bra_count, int32_t ket_count, const HermiteMemberRange& bra_members,
                                    const HermiteMemberRange& ket_members, double threshold);
// One quartet of a batch: grouped lists of one member each (plain vectors),
// their record columns (eri_group_record_columns; the column of the
// smallest member prefactors is not read) and where its block goes.
struct HermiteBatchQuartet {
  const PrimitivePair *bra, *ket;
  const double *bra_columns, *ket_columns;
  int32_t bra_count, ket_count;
  double* out;  // bra_sets ket_sets values
};
// The blocks of eri_four_centre_hermite_groups for many quartets of one
// class (the same orders of the bra and the ket records, bra_sets and
// ket_sets; one member on either side), the same bits quartet by quartet:
// the selections of every record of the batch first, then the Boys values
// of all kept record pairs in full vector lanes, their Coulomb tables eight
// at a time, and the gathers and dots quartet by quartet. The reference
// arithmetic, and machines without AVX2, run the passes one quartet at a
// time.
void eri_four_centre_hermite_batch(const HermiteBatchQuartet* quartets, int32_t count, int32_t bra_sets,
                                   int32_t ket_sets, double threshold);

// The 12 blocks of eri_four_centre_hermite_gradient over grouped lists of the
// first-derivative form (sets: component pairs of seven vectors each).
void eri_four_centre_hermite_groups_gradient(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                             int32_t bra_count, int32_t ket_count,
                                             const HermiteMemberRange& bra_members,
                                             const HermiteMemberRange& ket_members, double threshold);

// 12 blocks: 0-5 bra vectors 1-6 with the ket's vector 0, 6-11 the bra's
// vector 0 with ket vectors 1-6.
void eri_four_centre_hermite_gradient(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                      int32_t bra_count, int32_t ket_count, int32_t bra_sets, int32_t ket_sets,
                                      double threshold);

// 13 blocks: 0 the two vectors 0, 1-6 bra vectors 1-6 with ket vector 0, 7-12
// bra vector 0 with ket vectors 1-6.
void eri_four_centre_hermite_deriv(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                   int32_t bra_count, int32_t ket_count, int32_t bra_sets, int32_t ket_sets,
                                   double threshold);

// 3 blocks, no screening: block k holds at j S1 + i the interaction of set i of
// the first list (one vector per set) with vector k+1 of set j of the second
// list (four vectors per set). The second list plays the bra.
void eri_four_centre_hermite_magnetic(double* out, const PrimitivePair* first, const PrimitivePair* second,
                                      int32_t first_count, int32_t second_count, int32_t first_sets,
                                      int32_t second_sets);

// Whether the passes take the Coulomb tables and gathers of their kept
// record pairs from order 2 on in blocks of several records, and their
// selections, member tests and sums of order 1 in vector registers (the
// default), or one record pair and one value at a time; the results are the
// same bit for bit (for tests and benchmarks, not to be changed while a pass
// runs).
void eri_hermite_lists_record_blocks(bool on);


// out[s]: the potential at point of the density of set s, summed over the list.
void eri_pair_point_potential(double* out, const double* point, const PrimitivePair* list, int32_t count,
                              int32_t sets);

// out[k S + s] for the seven vectors k of each set s.
void eri_pair_point_potential_deriv(double* out, const double* point, const PrimitivePair* list, int32_t count,
                                    int32_t sets);

}  // namespace kelvane
