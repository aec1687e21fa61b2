// The AO-to-MO integral transformations: Fock blocks on the master, the
// first quarter from the stored list, then one index per step on the
// slices each node owns.  The route keeps the packed AO pair whole as long
// as it can: (nn|no) -> (nn|oo), (nn|vo) (third index) or -> (no|no) (the
// pair opened), two more steps per class, the last always over the first
// AO index.  The intermediates stay for the density back-transformation.
#include "correlation/integral_transform.h"

#include <cstdio>
#include <string>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/quarter.h"
#include "correlation/transform.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The order of this table matters: reset_step_sections picks the leading six entries by position,
// so an entry inserted among them changes which timers are cleared.
constexpr const char* kClasses[] = {"(nn|no)", "(nn|nv)", "(no|no)", "(nn|oo)", "(nn|vo)",
                                    "(nn|vv)", "(no|oo)", "(no|vo)", "(nv|oo)", "(nv|vo)",
                                    "(nv|vv)", "(oo|oo)", "(vo|oo)", "(vo|vo)", "(vv|oo)",
                                    "(vv|vo)", "(vv|vv)"};

// Reset, start, stop and report all build their timer label here, because a section is found by
// its text and a differing spelling would address another timer.
std::string section(const char* cls) { return std::string("integral transformation ") + cls; }

// Resets the six sections of the first two quarters (the later ones
// accumulate over calls).
void reset_step_sections() {
  // The bound 6 covers entries 0 to 5, (nn|no) through (nn|vv). It has to follow the table if a
  // class is added to the first two quarters.
  for (int k = 0; k < 6; ++k) tim_section(section(kClasses[k]).c_str(), '0');
}

// One step bracketed by its section, reported at print level 2 or more.
template <class F>
void step(const char* cls, int32_t print, F f) {
  // The string is held in a local so that the pointer from c_str() stays valid for the calls
  // before and after f.
  const std::string label = section(cls);
  tim_section(label.c_str(), '-');
  f();
  tim_section(label.c_str(), '+');
  if (print >= 2) tim_section(label.c_str(), 'r');
}

}  // namespace

namespace {

// What the two-space and two-virtual-space forms change in the closed-shell
// route: the large occupied space of the first quarter (NO >= No, its
// record holding the small one's outer indices first) with its own (no|no),
// (no|vo), (vo|vo) steps, or all NU virtual orbitals for (no|vo) and (vo|vo).
struct RouteOptions {
  // A null pointer selects the plain route. A non-null large needs NO and NV set with it, a
  // non-null wide needs NU; the callers here set at most one of the two.
  const TwoSpaceTransformNames* large = nullptr;
  int32_t NO = 0, NV = 0;
  const TwoVirtualTransformNames* wide = nullptr;
  int32_t NU = 0;
};

// The quarter steps of the closed-shell route; S the first virtual column.
void closed_route(const char* list, const char* C, const ClosedTransformNames& r, int32_t N, int32_t Nc,
                  int32_t No, int32_t Nv, int32_t S, int32_t singles, int32_t level, int32_t print,
                  const RouteOptions& o) {
  // The four-virtual path depends on the level alone, the three-virtual path also on singles. With
  // singles = 0 and level = 4, L4 is true and V3 false, so (vv|vv) is made while (nn|vo), (nv|vo)
  // and (vv|vo) are skipped.
  const bool L4 = level >= 4, S1 = singles != 0, V3 = S1 && level >= 3;
  // With a large space the stored list is transformed once, over NO orbitals, and the small steps
  // read the leading No outer indices of that record. The small Rnnno is then not written by this
  // route.
  const char* nnno = o.large != nullptr ? o.large->RnnnO : r.Rnnno;
  const int32_t first_count = o.large != nullptr ? o.NO : No;
  // This step has to come first: (no|no), (nn|oo) and (nn|vo) all read its record.
  step("(nn|no)", print, [&] { corr_transform_first_index(nnno, list, C, N, Nc, first_count); });
  // This goes back to the AO list, since the occupied first-quarter record holds no virtual outer
  // index. Its only use in this route is as the source of (nn|vv).
  if (L4) step("(nn|nv)", print, [&] { corr_transform_first_index(r.Rnnnv, list, C, N, S, Nv); });
  step("(no|no)", print, [&] {
    if (o.large != nullptr) ten_transform_packed_pair_index(o.large->RnnOO, nnno, C, N, Nc, o.NO, o.NO);
    ten_transform_packed_pair_index(r.Rnnoo, nnno, C, N, Nc, No, No);
  });
  // Same source record as (no|no), but the new index goes into the other electron's pair, so the
  // AO pair stays packed until (nv|oo) opens it.
  step("(nn|oo)", print, [&] { ten_transform_pair_record_index(r.Rnono, nnno, C, N, Nc, No, No); });
  if (V3) step("(nn|vo)", print, [&] { ten_transform_pair_record_index(r.Rnvno, nnno, C, N, S, Nv, No); });
  if (L4) step("(nn|vv)", print, [&] { ten_transform_pair_record_index(r.Rnvnv, r.Rnnnv, C, N, S, Nv, Nv); });
  step("(no|oo)", print, [&] { ten_transform_block_second_index(r.Rnooo, r.Rnnoo, C, N, Nc, No, No, No); });
  step("(no|vo)", print, [&] {
    if (o.large != nullptr)
      ten_transform_block_second_index(o.large->RnVOO, o.large->RnnOO, C, N, S, o.NV, o.NO, o.NO);
    // In the wide form Rnuoo takes the place of Rnvoo, which is then not written, so later steps
    // must not read Rnvoo when o.wide is set.
    if (o.wide != nullptr) ten_transform_block_second_index(o.wide->Rnuoo, r.Rnnoo, C, N, S, o.NU, No, No);
    else ten_transform_block_second_index(r.Rnvoo, r.Rnnoo, C, N, S, Nv, No, No);
  });
  step("(nv|oo)", print,
       [&] { ten_transform_packed_pair_index_blockwise(r.Rnovo, r.Rnono, C, N, S, Nv, No, No); });
  // Rnvno exists only if V3 held at the (nn|vo) step, so this step and (vv|vo) must keep the same
  // condition.
  if (V3)
    step("(nv|vo)", print,
         [&] { ten_transform_packed_pair_index_general(r.Rnvvo, r.Rnvno, C, N, S, Nv, Nv, No); });
  if (L4)
    step("(nv|vv)", print,
         [&] { ten_transform_packed_pair_index_general(r.Rnvvv, r.Rnvnv, C, N, S, Nv, Nv, Nv); });
  step("(oo|oo)", print,
       [&] { ten_transform_block_first_index(r.Roooo, r.Rnooo, C, N, Nc, No, No, No, No); });
  // Singles alone decide here, with no level test, because the source Rnooo is made on every run
  // for (oo|oo) anyway.
  if (S1)
    step("(vo|oo)", print,
         [&] { ten_transform_block_first_index(r.Rvooo, r.Rnooo, C, N, S, Nv, No, No, No); });
  step("(vo|vo)", print, [&] {
    if (o.large != nullptr)
      ten_transform_block_first_index(o.large->RVVOO, o.large->RnVOO, C, N, S, o.NV, o.NV, o.NO, o.NO);
    if (o.wide != nullptr) {
      ten_transform_block_first_index(o.wide->Ruuoo, o.wide->Rnuoo, C, N, S, o.NU, o.NU, No, No);
      // The small class is cut out of the large one instead of being transformed again, so the
      // copy must follow the step that fills Ruuoo. It relies on the Nv virtual orbitals being the
      // leading ones of the NU.
      ten_copy_vvoo_subblock(o.wide->Ruuoo, r.Rvvoo, No, o.NU, No, Nv, 1);
    } else {
      ten_transform_block_first_index(r.Rvvoo, r.Rnvoo, C, N, S, Nv, Nv, No, No);
    }
  });
  step("(vv|oo)", print,
       [&] { ten_transform_block_first_index(r.Rvovo, r.Rnovo, C, N, S, Nv, Nv, No, No); });
  if (V3)
    step("(vv|vo)", print,
         [&] { ten_transform_block_first_index(r.Rvvvo, r.Rnvvo, C, N, S, Nv, Nv, Nv, No); });
  if (L4)
    step("(vv|vv)", print,
         [&] { ten_transform_block_first_index(r.Rvvvv, r.Rnvvv, C, N, S, Nv, Nv, Nv, Nv); });
}

}  // namespace

// Transforms the Fock matrix in two passes, AO to half-transformed to MO, takes the orbital
// energies from the diagonals, then runs closed_route with default options, which means one
// occupied and one virtual space.
void ten_transform_integrals(const char* list, const char* fock, const char* C,
                             const ClosedTransformNames& r, int32_t N, int32_t Nc, int32_t No,
                             int32_t Nv, int32_t singles, int32_t level, int32_t print) {
  // Virtual columns start after the core and occupied ones: Nc = 2 and No = 4 give S = 6, so C(mu,
  // 6) is the first virtual orbital.
  const int32_t S = Nc + No;
  const bool S1 = singles != 0;
  if (run_state.master && print != 0) {
    std::printf("\n Integral Transformation:\n N=%3d, Nc=%2d, No=%2d, Nv=%3d\n", N, Nc, No, Nv);
    std::fflush(stdout);
  }
  reset_step_sections();
  tim_section("integral transformation", '0');
  tim_section("integral transformation", '-');

  // Fock blocks and orbital energies (master).
  ten_transform_packed_matrix_index(r.Fno, fock, C, N, Nc, No);
  ten_transform_packed_matrix_index(r.Fnv, fock, C, N, S, Nv);
  // The second Fock pass reads the half-transformed record, so Fno must be complete before Foo,
  // and likewise Fnv before Fvv.
  ten_transform_matrix_row_index(r.Foo, r.Fno, C, N, Nc, No, No);
  // Only the diagonal goes into eo. Off-diagonal elements, present when the orbitals are not
  // canonical, remain in Foo alone.
  ten_extract_diagonal(r.eo, r.Foo, No);
  if (S1) {
    ten_transform_packed_matrix_index(r.Fnc, fock, C, N, 0, Nc);
    ten_transform_matrix_row_index(r.Fcc, r.Fnc, C, N, 0, Nc, Nc);
    ten_extract_diagonal(r.ec, r.Fcc, Nc);
    // Foc and Fvc reuse Fnc, the AO by core half-transform, and change only the row range: columns
    // from Nc for occupied rows, from S for virtual rows.
    ten_transform_matrix_row_index(r.Foc, r.Fnc, C, N, Nc, No, Nc);
    ten_transform_matrix_row_index(r.Fvc, r.Fnc, C, N, S, Nv, Nc);
    ten_transform_matrix_row_index(r.Fvo, r.Fno, C, N, S, Nv, No);
  }
  // This stays outside the singles branch because ev is produced with or without singles.
  ten_transform_matrix_row_index(r.Fvv, r.Fnv, C, N, S, Nv, Nv);
  ten_extract_diagonal(r.ev, r.Fvv, Nv);

  closed_route(list, C, r, N, Nc, No, Nv, S, singles, level, print, RouteOptions{});

  tim_section("integral transformation", '+');
  // The total is reported from print level 1 on, while the single steps need level 2.
  if (print != 0) tim_section("integral transformation", 'r');
}

// Runs the closed-shell route for two nested spaces at once: the half-transformed Fock records are
// made in the large space, and the small blocks are read from their leading columns.
void ten_transform_integrals_two_spaces(const char* list, const char* fock, const char* C,
                                        const TwoSpaceTransformNames& r, int32_t N, int32_t Nc,
                                        int32_t No, int32_t Nv, int32_t NO, int32_t NV,
                                        int32_t singles, int32_t level) {
  // Virtual columns start after the large occupied space, also for the small classes. With Nc = 2,
  // No = 3 and NO = 5, S is 7, and columns 5 and 6 belong to neither small space.
  const int32_t S = Nc + NO;
  const ClosedTransformNames& q = r.small;
  if (run_state.master) {
    std::printf("\n Integral Transformation:\n N=%3d, Nc=%2d, No=%2d, Nv=%3d, NO=%2d, NV=%3d\n", N, Nc, No,
                Nv, NO, NV);
    std::fflush(stdout);
  }
  tim_section("Integral Transformation", '0');
  tim_section("Integral Transformation", '-');
  reset_step_sections();
  ten_transform_packed_matrix_index(r.FnO, fock, C, N, Nc, NO);
  ten_transform_packed_matrix_index(r.FnV, fock, C, N, S, NV);
  ten_transform_matrix_row_index(r.FOO, r.FnO, C, N, Nc, NO, NO);
  // Reads just the first No outer columns of FnO, so no separate Fno is written here.
  ten_transform_matrix_row_index(q.Foo, r.FnO, C, N, Nc, No, No);
  // Although eo is named in the small structure, it receives all NO energies, and ev below all NV,
  // so both records must be declared with the large dimensions.
  ten_extract_diagonal(q.eo, r.FOO, NO);
  if (singles != 0) ten_transform_matrix_row_index(q.Fvo, r.FnO, C, N, S, Nv, No);
  ten_transform_matrix_row_index(r.FVV, r.FnV, C, N, S, NV, NV);
  ten_transform_matrix_row_index(q.Fvv, r.FnV, C, N, S, Nv, Nv);
  ten_extract_diagonal(q.ev, r.FVV, NV);
  RouteOptions o;
  o.large = &r;
  o.NO = NO;
  o.NV = NV;
  closed_route(list, C, q, N, Nc, No, Nv, S, singles, level, 2, o);
  tim_section("Integral Transformation", '+');
  tim_section("Integral Transformation", 'r');
}

// Runs the closed-shell route with all NU virtual orbitals in the exchange classes. On the virtual
// side it makes only Fnu, Fuu and eu; Fvv, Fvo and ev of the small structure are not written.
void ten_transform_integrals_two_virtual_spaces(const char* list, const char* fock, const char* C,
                                                const TwoVirtualTransformNames& r, int32_t N,
                                                int32_t Nc, int32_t No, int32_t Nv, int32_t NU) {
  const int32_t S = Nc + No;
  const ClosedTransformNames& q = r.small;
  if (run_state.master) {
    // The last number printed is the count of further virtual orbitals, not NU: Nv = 30 and NU =
    // 50 print as 30, 20.
    std::printf("\n integral transformation: N=%3d, Nc=%2d, No=%2d, Nv=%3d,%3d\n", N, Nc, No, Nv, NU - Nv);
    std::fflush(stdout);
  }
  tim_section("Integral Transformation", '0');
  tim_section("Integral Transformation", '-');
  reset_step_sections();
  ten_transform_packed_matrix_index(q.Fno, fock, C, N, Nc, No);
  ten_transform_packed_matrix_index(r.Fnu, fock, C, N, S, NU);
  ten_transform_matrix_row_index(q.Foo, q.Fno, C, N, Nc, No, No);
  ten_extract_diagonal(q.eo, q.Foo, No);
  ten_transform_matrix_row_index(r.Fuu, r.Fnu, C, N, S, NU, NU);
  ten_extract_diagonal(r.eu, r.Fuu, NU);
  RouteOptions o;
  o.wide = &r;
  o.NU = NU;
  // Singles 1 and level 4 turn on every optional branch of the route, and print 2 reports each
  // step.
  closed_route(list, C, q, N, Nc, No, Nv, S, 1, 4, 2, o);
  tim_section("Integral Transformation", '+');
  tim_section("Integral Transformation", 'r');
}

namespace {

// Spins (electron 1, electron 2) of the blocks aa, bb, ab, ba.
constexpr int kE1[4] = {0, 1, 0, 1};
// Read together with kE1, k = 2 gives spins (0, 1), block ab, and k = 3 gives (1, 0), block ba.
// Same-spin blocks are exactly k < 2, a test used further down.
constexpr int kE2[4] = {0, 1, 1, 0};

}  // namespace

// Follows the closed-shell scheme with every record doubled by spin, except that the packed pair
// is never opened into an (no|no) record, so all second-stage classes come from (nn|oo), (nn|vo)
// and (nn|vv).
void ten_transform_integrals_open(const char* list, const char* fock_a, const char* fock_b,
                                  const char* Ca, const char* Cb, const OpenTransformNames& r,
                                  int32_t N, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva,
                                  int32_t Nvb, int32_t level) {
  const bool L4 = level >= 4;
  const char* F[2] = {fock_a, fock_b};
  const char* C[2] = {Ca, Cb};
  // The first virtual column differs between the spins: Nc = 1, Noa = 5 and Nob = 4 give S = {6,
  // 5}. Each use must take S, C and the counts of the same spin.
  const int32_t No[2] = {Noa, Nob}, Nv[2] = {Nva, Nvb}, S[2] = {Nc + Noa, Nc + Nob};
  if (run_state.master) {
    std::printf("\n Integral Transformation:\n N=%3d, Nc=%2d, No=%2d,%2d, Nv=%3d,%3d\n", N, Nc, Noa, Nob,
                Nva, Nvb);
    std::fflush(stdout);
  }
  reset_step_sections();
  for (int s = 0; s < 2; ++s) ten_transform_packed_matrix_index(r.Fno[s], F[s], C[s], N, Nc, No[s]);
  for (int s = 0; s < 2; ++s) ten_transform_packed_matrix_index(r.Fnv[s], F[s], C[s], N, S[s], Nv[s]);
  for (int s = 0; s < 2; ++s) ten_transform_matrix_row_index(r.Foo[s], r.Fno[s], C[s], N, Nc, No[s], No[s]);
  for (int s = 0; s < 2; ++s) ten_transform_matrix_row_index(r.Fvo[s], r.Fno[s], C[s], N, S[s], Nv[s], No[s]);
  for (int s = 0; s < 2; ++s) ten_transform_matrix_row_index(r.Fvv[s], r.Fnv[s], C[s], N, S[s], Nv[s], Nv[s]);
  for (int s = 0; s < 2; ++s) ten_extract_diagonal(r.eo[s], r.Foo[s], No[s]);
  for (int s = 0; s < 2; ++s) ten_extract_diagonal(r.ev[s], r.Fvv[s], Nv[s]);

  constexpr int32_t kAll = 2;
  step("(nn|no)", kAll, [&] {
    for (int s = 0; s < 2; ++s) corr_transform_first_index(r.Rnnno[s], list, C[s], N, Nc, No[s]);
  });
  if (L4)
    step("(nn|nv)", kAll, [&] {
      for (int s = 0; s < 2; ++s) corr_transform_first_index(r.Rnnnv[s], list, C[s], N, S[s], Nv[s]);
    });
  step("(nn|oo)", kAll, [&] {
    for (int s = 0; s < 2; ++s)
      ten_transform_pair_record_index(r.Rnono[s], r.Rnnno[s], C[s], N, Nc, No[s], No[s]);
  });
  // Needed at every level, unlike the closed-shell step, because (no|vo) is built from this record
  // here.
  step("(nn|vo)", kAll, [&] {
    for (int s = 0; s < 2; ++s)
      ten_transform_pair_record_index(r.Rnvno[s], r.Rnnno[s], C[s], N, S[s], Nv[s], No[s]);
  });
  if (L4)
    step("(nn|vv)", kAll, [&] {
      for (int s = 0; s < 2; ++s)
        ten_transform_pair_record_index(r.Rnvnv[s], r.Rnnnv[s], C[s], N, S[s], Nv[s], Nv[s]);
    });
  // Second stage: the new index belongs to electron 1 (its spin the block's
  // first letter), the record it comes from to electron 2.
  const int kOrder[4] = {0, 3, 2, 1};  // aa, ba, ab, bb
  step("(no|oo)", kAll, [&] {
    for (int k : kOrder) {
      // For k = 3 (ba) the beta coefficients open the AO pair of the alpha record Rnono[0]. Mixing
      // up e1 and e2 would go unnoticed for aa and bb and spoil only the mixed blocks.
      const int e1 = kE1[k], e2 = kE2[k];
      ten_transform_packed_pair_index_general(r.Rnooo[k], r.Rnono[e2], C[e1], N, Nc, No[e2], No[e1], No[e2]);
    }
  });
  step("(nv|oo)", kAll, [&] {
    for (int k : kOrder) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_transform_packed_pair_index_blockwise(r.Rnovo[k], r.Rnono[e2], C[e1], N, S[e1], Nv[e1], No[e2],
                                                No[e2]);
    }
  });
  step("(no|vo)", kAll, [&] {
    // Index 3 is left out because this class has no ba block; its default record name is null.
    for (int k : {0, 2, 1}) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_transform_packed_pair_index_general(r.Rnvoo[k], r.Rnvno[e2], C[e1], N, Nc, Nv[e2], No[e1], No[e2]);
    }
  });
  // All four blocks are made, since electron 1 carries a virtual pair and electron 2 a
  // virtual-occupied pair, so ab and ba are different integrals.
  step("(nv|vo)", kAll, [&] {
    for (int k : kOrder) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_transform_packed_pair_index_general(r.Rnvvo[k], r.Rnvno[e2], C[e1], N, S[e1], Nv[e2], Nv[e1],
                                              No[e2]);
    }
  });
  if (L4)
    step("(nv|vv)", kAll, [&] {
      for (int k : {0, 2, 1}) {
        const int e1 = kE1[k], e2 = kE2[k];
        ten_transform_packed_pair_index_general(r.Rnvvv[k], r.Rnvnv[e2], C[e1], N, S[e1], Nv[e2], Nv[e1],
                                                Nv[e2]);
      }
    });
  // Last index: the first MO index, electron 1; same-spin blocks
  // antisymmetrised (mode -1, or the exchange term subtracted).
  auto first_index = [&](const char* Z, const char* X, int k, int32_t first, const int32_t* n1,
                         const int32_t* m2, const int32_t* b1, const int32_t* d2, bool antisym) {
    // In <pq|rs> the indices p and r belong to electron 1, q and s to electron 2. The callers
    // therefore pass whole two-spin count arrays, and n1 and b1 are read at e1, m2 and d2 at e2.
    const int e1 = kE1[k], e2 = kE2[k];
    // The mode is -1 only when the caller asks for it and the spins agree: k = 0 gives -1, k = 2
    // gives 1, as electrons of different spin have no exchange term.
    ten_transform_block_first_index_antisym(Z, X, C[e1], N, first, n1[e1], m2[e2], b1[e1], d2[e2],
                                            antisym && e1 == e2 ? -1 : 1);
  };
  step("(oo|oo)", kAll, [&] {
    for (int k : {0, 1, 2}) first_index(r.Roooo[k], r.Rnooo[k], k, Nc, No, No, No, No, true);
  });
  step("(vo|oo)", kAll, [&] {
    for (int k : {0, 1, 3, 2}) {
      const int e1 = kE1[k];
      // Antisymmetrisation is off because p is virtual and q occupied, so swapping them leads out
      // of this record. The exchange part has to come from another class.
      first_index(r.Rvooo[k], r.Rnooo[k], k, S[e1], Nv, No, No, No, false);
      // Transforming Rnvoo with the occupied columns gives <ia|jk>, which equals the exchange
      // integral <ai|kj>. It is subtracted after the direct term is in place, and Rnvoo must still
      // be intact from the (no|vo) step.
      if (k < 2)
        ten_subtract_block_first_index_transposed(r.Rvooo[k], r.Rnvoo[k], C[e1], N, Nc, Nv[e1], No[e1],
                                                  No[e1], No[e1]);
    }
  });
  step("(vo|vo)", kAll, [&] {
    // Both leading indices are virtual and of one spin in aa and bb, so the exchange integrals lie
    // in the same class and no second record is needed.
    for (int k : {0, 1, 2}) first_index(r.Rvvoo[k], r.Rnvoo[k], k, S[kE1[k]], Nv, Nv, No, No, true);
  });
  step("(vv|oo)", kAll, [&] {
    for (int k : {0, 1, 3, 2}) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_transform_block_first_index(r.Rvovo[k], r.Rnovo[k], C[e1], N, S[e1], Nv[e1], Nv[e1], No[e2], No[e2]);
      // As for (vo|oo), the exchange part comes from Rnvoo, this time with the virtual columns:
      // <ab|ji> equals the exchange partner <ai|jb> of <ai|bj>. The mixed blocks keep the direct
      // term alone.
      if (k < 2)
        ten_subtract_block_first_index_transposed(r.Rvovo[k], r.Rnvoo[k], C[e1], N, S[e1], Nv[e1], Nv[e1],
                                                  No[e1], No[e1]);
    }
  });
  step("(vv|vo)", kAll, [&] {
    // Block ba is included although the other antisymmetrised classes stop at ab, because the
    // single occupied index sits on electron 2 and its spin tells the two mixed blocks apart.
    for (int k : {0, 1, 3, 2}) first_index(r.Rvvvo[k], r.Rnvvo[k], k, S[kE1[k]], Nv, Nv, Nv, No, true);
  });
  if (L4)
    step("(vv|vv)", kAll, [&] {
      // The source Rnvvv is made only at level 4, so both steps must keep the same condition.
      for (int k : {0, 1, 2}) first_index(r.Rvvvv[k], r.Rnvvv[k], k, S[kE1[k]], Nv, Nv, Nv, Nv, true);
    });
}

}  // namespace kelvane
