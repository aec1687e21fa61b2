// The molecular-orbital blocks of the three flavours against a naive
// transformation of the dense AO integrals, after real SCF runs: every
// element of every block, exact zeros where spin forbids an integral, the
// closed-shell relations between the flavours, canonical Fock diagonals,
// an empty beta space, the dipole blocks and the local virtual set, and a
// store and pool left as they were found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/tests/transform_test_support.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/mo_block_set.h"
#include "scf/tests/gradient_test_support.h"
#include "runtime/record_query.h"

namespace kelvane {
namespace {

using gradient_test::System;
using scf_test::get;
using scf_test::put;

// Holds one SCF run copied out of the record store, so the reference values rest on plain vectors
// while the code under test reads the records by name. Coefficients lie orbital by orbital: AO mu
// of orbital p is Ca[p * n + mu]. Fa, Fb and S are packed lower triangles of n(n+1)/2 elements.
struct Scf {
  System sys;
  int n = 0;
  std::vector<double> Ca, Cb, ea, eb, Fa, Fb, S;
  // The element (PQ|RS) lies at ((P * M + Q) * M + R) * M + S. The array grows as 16 n^4: n = 24
  // gives 48^4 = 5308416 doubles, about 42 MB, which limits the basis sets these tests can use.
  std::vector<double> G;  // (PQ|RS) over [Ca | Cb], M = 2n
};

// SCF (restricted = 1: the beta records equal the alpha ones) and the dense
// integrals over both orbital sets.
Scf run_scf(const std::vector<basis_test::TestAtom>& atoms, const char* library, int na, int nb, int restricted) {
  Scf s;
  s.sys.load(atoms, 1, library);
  s.sys.scf(na, nb, restricted);
  s.n = s.sys.n;
  // The 64-bit copy of n keeps the products below out of int arithmetic. np is the packed length,
  // for example 66 for n = 11.
  const int64_t n = s.n, np = n * (n + 1) / 2;
  s.Ca = get("Ca", n * n);
  s.Cb = get("Cb", n * n);
  s.ea = get("ea", n);
  s.eb = get("eb", n);
  s.Fa = get("Fa", np);
  s.Fb = get("Fb", np);
  s.S = get("S", np);
  if (restricted) {  // the closed-shell runs pass the alpha records for both spins
    s.Cb = s.Ca;
    s.eb = s.ea;
    s.Fb = s.Fa;
  }
  // B has to be built after the restricted copy above, because it takes the beta columns from
  // s.Cb. Its column order, alpha 0..n-1 and then beta n..2n-1, is the numbering that
  // Orbital::column relies on.
  std::vector<double> B = s.Ca;
  B.insert(B.end(), s.Cb.begin(), s.Cb.end());
  // The frozen orbitals are transformed as well, so a column number counts from the first orbital
  // of its spin and not from the first active one.
  s.G = transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", s.n), B, s.n, 2 * s.n);
  return s;
}

// A spin orbital: its spin and its column in [Ca | Cb].
struct Orbital {
  // The column already contains the spin offset: beta orbital k has spin 1 and column n + k. The
  // two fields must agree, since the Fock reference subtracts spin * n from the column again.
  int spin, column;
};

// <pq|rs> = (pr|qs) when p, r and q, s have equal spins, else 0.
double plain_mo_block_prepare(const Scf& s, Orbital p, Orbital q, Orbital r, Orbital t) {
  if (p.spin != r.spin || q.spin != t.spin) return 0.0;
  const int64_t M = 2 * s.n;
  // The second and third indices change places between <pq|rs> and the stored (pr|qs). With M = 4
  // and columns p = 1, q = 0, r = 2, t = 3 the position is ((1 * 4 + 2) * 4 + 0) * 4 + 3 = 99.
  return s.G[((p.column * M + r.column) * M + q.column) * M + t.column];
}

// Reads a symmetric matrix from its lower triangle, stored row by row, by putting the larger index
// first. Both (3, 1) and (1, 3) give 3 * 4 / 2 + 1 = 7.
double packed_at(const std::vector<double>& P, int64_t i, int64_t j) {
  return i >= j ? P[i * (i + 1) / 2 + j] : P[j * (j + 1) / 2 + i];
}

// C_p^T F C_q for same-spin orbitals, else 0.
double fock_mo_block_prepare(const Scf& s, Orbital p, Orbital q) {
  if (p.spin != q.spin) return 0.0;
  const std::vector<double>& F = p.spin == 0 ? s.Fa : s.Fb;
  const int64_t n = s.n;
  const std::vector<double>& C = p.spin == 0 ? s.Ca : s.Cb;
  // Each spin has its own coefficient array here, so the beta offset comes off again: with n = 11,
  // beta column 15 is orbital 4 of Cb.
  const int64_t cp = p.column - p.spin * n, cq = q.column - q.spin * n;
  double v = 0;
  for (int64_t mu = 0; mu < n; ++mu)
    for (int64_t nu = 0; nu < n; ++nu) v += C[cp * n + mu] * packed_at(F, mu, nu) * C[cq * n + nu];
  return v;
}

// The active orbitals of one class in the spin-orbital numbering: alpha
// first, then beta.
struct Layout {
  // noa and nob count active occupied orbitals, with the nf frozen ones already subtracted by the
  // caller. For n = 11, nf = 1, noa = 4, nob = 3 there are 6 alpha and 7 beta virtuals, hence no()
  // = 7 and nv() = 13.
  int n, nf, noa, nob;
  int nact() const { return n - nf; }
  int nva() const { return nact() - noa; }
  int nvb() const { return nact() - nob; }
  int no() const { return noa + nob; }
  int nv() const { return nva() + nvb(); }
  // With n = 11, nf = 1, noa = 4, index 3 is the last alpha orbital in column 4, and index 4 is
  // the first beta one in column 11 + 1 = 12, just past the frozen beta orbital.
  Orbital occ(int i) const { return i < noa ? Orbital{0, nf + i} : Orbital{1, n + nf + i - noa}; }
  // The beta virtuals start after nob occupied orbitals, not noa. With nob = 3 and nva() = 6,
  // index 6 gives column 11 + 1 + 3 = 15, while index 5 is still alpha column 10.
  Orbital vir(int a) const { return a < nva() ? Orbital{0, nf + noa + a} : Orbital{1, n + nf + nob + a - nva()}; }
  Orbital of(char cls, int k) const { return cls == 'o' ? occ(k) : vir(k); }
  int extent(char cls) const { return cls == 'o' ? no() : nv(); }
};

// The spin-orbital call writes into records that must already have their full size, so this runs
// first. Sizes are in bytes, 8 per double.
void declare_spin_orbital_records(const Layout& L) {
  for (const char* name : kMoFockRecords) {
    // In a name such as ci_Fvo, characters 4 and 5 give the class of the rows and of the columns.
    const int64_t rows = name[4] == 'o' ? L.no() : L.nv(), cols = name[5] == 'o' ? L.no() : L.nv();
    rec_allocate(name, 8 * rows * cols);
  }
  for (int c = 0; c < 6; ++c) {
    int64_t size = 1;
    for (int k = 0; k < 4; ++k) size *= L.extent(kMoClassNames[c][k]);
    rec_allocate(kMoIntegralRecords[c], 8 * size);
  }
}

// Walks the list backwards, so records allocated in list order are released newest first.
void free_records(const char* const* names, int count) {
  for (int k = count - 1; k >= 0; --k) rec_free(names[k]);
}

// The closed-shell test passes "Ca" and "Fa" for the beta arguments, which makes both spins use
// the same orbitals without separate beta records.
void prepare_spin_orbital(const Layout& L, const char* Cb = "Cb", const char* Fb = "Fb") {
  declare_spin_orbital_records(L);
  testing_support::printed([&] {
    gen_prepare_blocks_spin_orbital("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo",
                                    "ci_Rvvvo", "ci_Rvvvv", "Ca", Cb, "Fa", Fb, "VNNNN", L.n, L.nf, L.noa, L.nob);
  });
}

// The integrals go first because declare_spin_orbital_records allocates them after the Fock
// records.
void free_spin_orbital_records() {
  free_records(kMoIntegralRecords, 6);
  free_records(kMoFockRecords, 3);
}

// Largest deviation of the S_ blocks from the naive values; counts the
// elements whose spin pattern is forbidden and checks they are exactly 0.
double spin_orbital_error(const Scf& s, const Layout& L, int* forbidden_nonzero) {
  double e = 0;
  *forbidden_nonzero = 0;
  for (const char* name : kMoFockRecords) {
    const char r = name[4], c = name[5];
    const std::vector<double> got = get(name, int64_t{L.extent(r)} * L.extent(c));
    for (int q = 0; q < L.extent(c); ++q)
      for (int p = 0; p < L.extent(r); ++p) {
        // Blocks are stored with the first index running fastest, so element (p, q) is at p + rows
        // * q.
        const double x = got[p + int64_t{L.extent(r)} * q];
        // The comparison with 0.0 is exact on purpose: a small rounding residue in a
        // spin-forbidden element would pass the error bound but still counts here.
        if (L.of(r, p).spin != L.of(c, q).spin && x != 0.0) ++*forbidden_nonzero;
        e = std::max(e, std::fabs(x - fock_mo_block_prepare(s, L.of(r, p), L.of(c, q))));
      }
  }
  for (int c = 0; c < 6; ++c) {
    const char* k = kMoClassNames[c];
    const int d0 = L.extent(k[0]), d1 = L.extent(k[1]), d2 = L.extent(k[2]), d3 = L.extent(k[3]);
    const std::vector<double> got = get(kMoIntegralRecords[c], int64_t{d0} * d1 * d2 * d3);
    // The counter follows the storage order, first index fastest. It stays in step only while w is
    // the innermost loop and z the outermost.
    int64_t at = 0;
    for (int z = 0; z < d3; ++z)
      for (int y = 0; y < d2; ++y)
        for (int x = 0; x < d1; ++x)
          for (int w = 0; w < d0; ++w, ++at) {
            const Orbital p = L.of(k[0], w), q = L.of(k[1], x), r = L.of(k[2], y), t = L.of(k[3], z);
            // Spin-orbital blocks are antisymmetrised: <pq|rs> - <pq|sr>. For spins alpha, beta,
            // beta, alpha the first term is zero and the element is minus the exchange integral.
            const double want = plain_mo_block_prepare(s, p, q, r, t) - plain_mo_block_prepare(s, p, q, t, r);
            // An element survives if either the direct or the exchange pairing conserves spin.
            // Alpha, beta, beta, alpha is allowed through the second pairing; alpha, alpha, alpha,
            // beta fits neither.
            const bool allowed = (p.spin == r.spin && q.spin == t.spin) || (p.spin == t.spin && q.spin == r.spin);
            // Equal indices mean the same spin orbital only when both positions have the same
            // class: in vovo, index 0 is a virtual in one place and an occupied orbital in the
            // other. A repeated orbital within a pair cancels the two terms.
            const bool repeated = (k[0] == k[1] && w == x) || (k[2] == k[3] && y == z);
            if ((!allowed || repeated) && got[at] != 0.0) ++*forbidden_nonzero;
            e = std::max(e, std::fabs(got[at] - want));
          }
  }
  return e;
}

// Snapshot taken before and after a call to show that it returned its pool memory and removed its
// scratch records.
struct Usage {
  int64_t pool_free;
  int32_t scratch_left;
};

Usage usage() {
  int32_t left = 0;
  // These are scratch names, not results. Their existence flags are added up, so the expected
  // total of 0 means that none remains in the store. A scratch record under a new name has to be
  // added here to be noticed.
  for (const char* name : {"ci_Rnnna", "ci_Rnnnb", "ci_Rnana", "ci_Rnbna", "ci_Rnbnb", "ci_Rnanb", "ci_Rnnnp",
                           "ci_Rnnnq", "ci_Rnpnp", "ci_Rnqnp", "ci_Rnqnq", "ci_Rnpnq", "ci_Cno_tmp", "ci_Rnnno",
                           "ci_Rnono"})
    left += rec_exists(name);
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return {free_bytes, left};
}

// The open-shell systems of the tests: OH (UHF, 6-31G, one frozen core
// orbital) and the hydrogen atom (one electron, no beta occupied orbital).
struct OpenCase {
  const char* label;
  std::vector<basis_test::TestAtom> atoms;
  // na and nb count all occupied orbitals, frozen ones included; the tests subtract nf when they
  // fill a Layout.
  int na, nb, nf;
};

std::vector<OpenCase> open_cases() {
  // OH leaves 4 alpha and 3 beta active occupied orbitals, so mixed-up spin extents show. Hydrogen
  // has nob = 0, which makes the blocks with a beta occupied index empty.
  return {{"OH", gradient_test::hydroxyl(), 5, 4, 1}, {"H", {{1, 0, 0, 0}}, 1, 0, 0}};
}

TEST(MoBlockPrepare, SpinOrbitalBlocksEqualNaiveTransformation) {
  for (const OpenCase& c : open_cases()) {
    SCOPED_TRACE(c.label);
    const Scf s = run_scf(c.atoms, "6-31g.bas", c.na, c.nb, 0);
    const Layout L{s.n, c.nf, c.na - c.nf, c.nb - c.nf};
    // Taken after the SCF run, so that whatever the SCF holds appears in both snapshots and
    // cancels.
    const Usage before = usage();
    prepare_spin_orbital(L);
    const Usage after = usage();
    EXPECT_EQ(after.pool_free, before.pool_free);
    EXPECT_EQ(after.scratch_left, 0);
    int forbidden = 0;
    EXPECT_LT(spin_orbital_error(s, L, &forbidden), 1e-12);
    EXPECT_EQ(forbidden, 0);
    // The next system uses the same record names with other sizes, so the records must go before
    // the loop continues.
    free_spin_orbital_records();
  }
}

// Fixes the layout the unrestricted tests index by: six Fock names, then four spin pairs per
// class, so class c and pair p sit at 6 + 4 * c + p. Class 2, pair 3 is entry 17.
std::vector<std::string> unrestricted_names() {
  std::vector<std::string> names(kMoFockRecordsU, kMoFockRecordsU + 6);
  for (const char* cls : kMoClassNames)
    for (const char* pair : kMoSpinPairNames) names.push_back(std::string("ci_R") + cls + pair);
  return names;
}

void prepare_unrestricted(const Layout& L, const std::vector<std::string>& names, const char* Cb = "Cb",
                          const char* Fb = "Fb") {
  // The pointers borrow the strings' storage, so names must stay alive and unchanged during the
  // call. Unlike the other two flavours, no records are allocated beforehand, yet the caller still
  // has to free the results.
  const char* out[kMoUnrestrictedRecordCount];
  for (int k = 0; k < kMoUnrestrictedRecordCount; ++k) out[k] = names[k].c_str();
  testing_support::printed([&] { gen_prepare_blocks_unrestricted(out, "Ca", Cb, "Fa", Fb, "VNNNN", L.n, L.nf, L.noa, L.nob); });
}

// Frees the U_ records newest first (creation order: Fock, then per class
// aa, ba, ab, bb).
void free_unrestricted(const std::vector<std::string>& names) {
  for (int c = 5; c >= 0; --c)
    for (int pair : {kBb, kAb, kBa, kAa}) rec_free(names[6 + 4 * c + pair].c_str());
  for (int k = 5; k >= 0; --k) rec_free(names[k].c_str());
}

TEST(MoBlockPrepare, UnrestrictedBlocksEqualNaiveTransformation) {
  const std::vector<std::string> names = unrestricted_names();
  for (const OpenCase& c : open_cases()) {
    SCOPED_TRACE(c.label);
    const Scf s = run_scf(c.atoms, "6-31g.bas", c.na, c.nb, 0);
    const Layout L{s.n, c.nf, c.na - c.nf, c.nb - c.nf};
    const Usage before = usage();
    prepare_unrestricted(L, names);
    EXPECT_EQ(usage().pool_free, before.pool_free);
    EXPECT_EQ(usage().scratch_left, 0);
    const int no[2] = {L.noa, L.nob}, nv[2] = {L.nva(), L.nvb()};
    // Indices here count within one spin, without the alpha-then-beta joining of Layout. For OH,
    // beta virtual 0 is column 11 + 1 + 3 = 15, the same orbital as Layout's virtual 6.
    auto orbital = [&](char cls, int spin, int k) {
      return Orbital{spin, spin * s.n + L.nf + (cls == 'o' ? k : no[spin] + k)};
    };
    double e = 0;
    for (int spin = 0; spin < 2; ++spin)
      for (int f = 0; f < 3; ++f) {
        // f = 0, 1, 2 stands for oo, vo, vv, and the alpha and beta records of one block are
        // neighbours, hence the index 2 * f + spin.
        const char r = f == 0 ? 'o' : 'v', col = f == 2 ? 'v' : 'o';
        const int R = r == 'o' ? no[spin] : nv[spin], C = col == 'o' ? no[spin] : nv[spin];
        const std::vector<double> got = get(names[2 * f + spin].c_str(), int64_t{R} * C);
        for (int q = 0; q < C; ++q)
          for (int p = 0; p < R; ++p)
            e = std::max(e, std::fabs(got[p + int64_t{R} * q] - fock_mo_block_prepare(s, orbital(r, spin, p), orbital(col, spin, q))));
      }
    // Spins of positions 1 and 3 and of positions 2 and 4 for each pair index. Read by column this
    // is aa, ba, bb, ab, which differs from the creation order aa, ba, ab, bb; the tables must
    // follow the index order of the pair names.
    const int s13[4] = {0, 1, 1, 0}, s24[4] = {0, 0, 1, 1};
    int repeated_nonzero = 0;
    for (int cls = 0; cls < 6; ++cls)
      for (int pair = 0; pair < 4; ++pair) {
        const char* k = kMoClassNames[cls];
        int sp[4], d[4];
        for (int x = 0; x < 4; ++x) {
          sp[x] = x % 2 == 0 ? s13[pair] : s24[pair];
          // Each extent depends on class and spin together. The ba block of vvoo for OH is 7 x 6 x
          // 3 x 4 = 504 elements. A zero extent gives size 0 and the loops below do not run.
          d[x] = k[x] == 'o' ? no[sp[x]] : nv[sp[x]];
        }
        const std::vector<double> got = get(names[6 + 4 * cls + pair].c_str(), int64_t{d[0]} * d[1] * d[2] * d[3]);
        const bool same = pair == kAa || pair == kBb;
        int64_t at = 0;
        for (int z = 0; z < d[3]; ++z)
          for (int y = 0; y < d[2]; ++y)
            for (int x = 0; x < d[1]; ++x)
              for (int w = 0; w < d[0]; ++w, ++at) {
                const Orbital p = orbital(k[0], sp[0], w), q = orbital(k[1], sp[1], x), r = orbital(k[2], sp[2], y),
                              t = orbital(k[3], sp[3], z);
                // Same-spin blocks are antisymmetrised and mixed ones are plain integrals. For a
                // mixed pair the exchange term would be zero by spin anyway.
                const double want = plain_mo_block_prepare(s, p, q, r, t) - (same ? plain_mo_block_prepare(s, p, q, t, r) : 0.0);
                e = std::max(e, std::fabs(got[at] - want));
                const bool repeated = (k[0] == k[1] && w == x) || (k[2] == k[3] && y == z);
                // In a mixed block equal indices name orbitals of different spin, whose integral
                // need not vanish, so exact zeros are required of aa and bb only.
                if (same && repeated && got[at] != 0.0) ++repeated_nonzero;
              }
      }
    EXPECT_LT(e, 1e-12);
    EXPECT_EQ(repeated_nonzero, 0);
    free_unrestricted(names);
  }
}

void declare_restricted_records(int no, int nv) {
  rec_allocate(kMoOverlapRecord, 8 * int64_t{nv} * nv);
  // Each restricted Fock record holds four matrices in a row: block 0 is the Fock matrix, blocks 1
  // to 3 belong to the property record. For no = 4 that is 4 * 8 * 16 = 512 bytes.
  rec_allocate("ci_Foo", 4 * 8 * int64_t{no} * no);
  rec_allocate("ci_Fvo", 4 * 8 * int64_t{nv} * no);
  rec_allocate("ci_Fvv", 4 * 8 * int64_t{nv} * nv);
  for (int c = 0; c < 6; ++c) {
    int64_t size = 1;
    for (int k = 0; k < 4; ++k) size *= kMoClassNames[c][k] == 'o' ? no : nv;
    rec_allocate(kMoIntegralRecords[c], 8 * size);
  }
}

void free_restricted_records() {
  free_records(kMoIntegralRecords, 6);
  for (const char* name : {"ci_Fvv", "ci_Fvo", "ci_Foo", kMoOverlapRecord}) rec_free(name);
}

// Used in two ways: local = 0 with a null Cvirt, where the virtuals come from C, and local = 1
// with a record of replacement functions. A null properties name means that there are no dipole
// matrices to transform.
void prepare_restricted(int n, int nf, int no, const char* C, const char* Cvirt, const char* properties, int local) {
  testing_support::printed([&] {
    gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", kMoOverlapRecord, "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                  "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", C, Cvirt, "S", "Fa", "VNNNN", properties, n, nf,
                                  no, local);
  });
}

TEST(MoBlockPrepare, ClosedShellFlavoursAgreeAndFockDiagonalsAreOrbitalEnergies) {
  // Water, cc-pVDZ, one frozen core orbital; beta records equal the alpha
  // ones, so the spin-orbital blocks hold the closed-shell ones twice.
  const Scf s = run_scf(gradient_test::water(), "cc-pvdz.bas", 5, 5, 1);
  const int n = s.n, nf = 1, no = 4, nv = n - nf - no;
  const Layout L{n, nf, no, no};
  // R_ with a dipole record of three random packed matrices; blocks 1..3
  // are C^T M C of them.
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> sxyz(3 * np);
  // The sine gives the same values on each run, and the three matrices differ, so a swapped dipole
  // block or index would show.
  for (int64_t k = 0; k < 3 * np; ++k) sxyz[k] = std::sin(0.7 * k + 0.1);
  put("Sxyz", sxyz);
  declare_restricted_records(no, nv);
  const Usage before = usage();
  prepare_restricted(n, nf, no, "Ca", nullptr, "Sxyz", 0);
  EXPECT_EQ(usage().pool_free, before.pool_free);
  EXPECT_EQ(usage().scratch_left, 0);
  const std::vector<double> Foo = get("ci_Foo", 4 * int64_t{no} * no), Fvv = get("ci_Fvv", 4 * int64_t{nv} * nv);
  const std::vector<double> Fvo = get("ci_Fvo", 4 * int64_t{nv} * no), Svv = get(kMoOverlapRecord, int64_t{nv} * nv);
  double efock = 0, eoverlap = 0, edipole = 0;
  // Stepping by no + 1 walks the diagonal: for no = 4, i = 2 reads element 10 = 2 + 4 * 2. The
  // energies are offset by nf because the frozen orbital has no row in the block.
  for (int i = 0; i < no; ++i) efock = std::max(efock, std::fabs(Foo[i * (no + 1)] - s.ea[nf + i]));
  for (int a = 0; a < nv; ++a) efock = std::max(efock, std::fabs(Fvv[a * (nv + 1)] - s.ea[nf + no + a]));
  for (int b = 0; b < nv; ++b)
    for (int a = 0; a < nv; ++a) eoverlap = std::max(eoverlap, std::fabs(Svv[a + nv * b] - (a == b ? 1.0 : 0.0)));
  for (int k = 1; k < 4; ++k)
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        double v = 0;
        const double* ca = &s.Ca[int64_t{nf + no + a} * n];
        const double* ci = &s.Ca[int64_t{nf + i} * n];
        for (int mu = 0; mu < n; ++mu)
          for (int nu = 0; nu < n; ++nu) {
            const int64_t hi = std::max(mu, nu), lo = std::min(mu, nu);
            // The source matrices are numbered from 0 but their results from 1, since block 0 of
            // Fvo is the Fock part; hence k - 1 here and k below.
            v += ca[mu] * sxyz[(k - 1) * np + hi * (hi + 1) / 2 + lo] * ci[nu];
          }
        edipole = std::max(edipole, std::fabs(Fvo[int64_t{k} * nv * no + a + int64_t{nv} * i] - v));
      }
  // The looser bound applies because this compares a transformed Fock matrix with the stored
  // orbital energies, which agree only as far as the SCF has converged.
  EXPECT_LT(efock, 1e-9);
  EXPECT_LT(eoverlap, 1e-12);
  EXPECT_LT(edipole, 1e-12);
  std::vector<std::vector<double>> r(6);
  for (int c = 0; c < 6; ++c) {
    int64_t size = 1;
    for (int k = 0; k < 4; ++k) size *= kMoClassNames[c][k] == 'o' ? no : nv;
    r[c] = get(kMoIntegralRecords[c], size);
  }
  // The spin-orbital flavour declares the same names with its own sizes, so the restricted records
  // must be gone first. The copies in r keep their values for the comparison.
  free_restricted_records();

  // S_: the alpha-beta window of every block equals the R_ block, and the
  // diagonals of both spins are the orbital energies.
  prepare_spin_orbital(L, "Ca", "Fa");
  int forbidden = 0;
  EXPECT_LT(spin_orbital_error(s, L, &forbidden), 1e-12);
  EXPECT_EQ(forbidden, 0);
  const std::vector<double> sfoo = get("ci_Foo", int64_t{L.no()} * L.no()), sfvv = get("ci_Fvv", int64_t{L.nv()} * L.nv());
  // The modulo folds the beta half onto the alpha energies: with no = 4, index 6 is beta orbital
  // 2.
  for (int i = 0; i < L.no(); ++i) EXPECT_NEAR(sfoo[i * (L.no() + 1)], s.ea[nf + i % no], 1e-9);
  for (int a = 0; a < L.nv(); ++a) EXPECT_NEAR(sfvv[a * (L.nv() + 1)], s.ea[nf + no + a % nv], 1e-9);
  double eflavour = 0;
  for (int c = 0; c < 6; ++c) {
    const char* k = kMoClassNames[c];
    // d is the restricted extent, D the spin-orbital one and off the start of the window. For vvoo
    // with no = 4 and nv = 19, off is 0, 19, 0, 4 and D is 38, 38, 8, 8. With p, r alpha and q, s
    // beta the exchange term vanishes, leaving the plain integral that the restricted block
    // stores.
    int d[4], D[4], off[4];
    for (int x = 0; x < 4; ++x) {
      d[x] = k[x] == 'o' ? no : nv;
      D[x] = L.extent(k[x]);
      off[x] = x % 2 == 0 ? 0 : (k[x] == 'o' ? no : nv);  // p, r alpha; q, s beta
    }
    const std::vector<double> so = get(kMoIntegralRecords[c], int64_t{D[0]} * D[1] * D[2] * D[3]);
    for (int z = 0; z < d[3]; ++z)
      for (int y = 0; y < d[2]; ++y)
        for (int x = 0; x < d[1]; ++x)
          for (int w = 0; w < d[0]; ++w) {
            const int64_t rs = w + int64_t{d[0]} * (x + int64_t{d[1]} * (y + int64_t{d[2]} * z));
            const int64_t ss = (off[0] + w) + int64_t{D[0]} * ((off[1] + x) + int64_t{D[1]} * ((off[2] + y) +
                                                                                       int64_t{D[2]} * (off[3] + z)));
            eflavour = std::max(eflavour, std::fabs(so[ss] - r[c][rs]));
          }
  }
  EXPECT_LT(eflavour, 1e-12);
  free_spin_orbital_records();

  // U_ on the same orbitals for both spins: every aa record equals its bb
  // partner, element for element.
  const std::vector<std::string> names = unrestricted_names();
  prepare_unrestricted(L, names, "Ca", "Fa");
  // Equality is exact, not within a tolerance, because both spins get identical input. The step of
  // 2 visits the alpha records, each followed by its beta partner; dividing the length by 8 turns
  // bytes into doubles.
  for (int k = 0; k < 6; k += 2) EXPECT_EQ(get(names[k].c_str(), rec_length(names[k].c_str(), nullptr) / 8),
                                           get(names[k + 1].c_str(), rec_length(names[k + 1].c_str(), nullptr) / 8));
  for (int c = 0; c < 6; ++c) {
    const std::string& aa = names[6 + 4 * c + kAa];
    const std::string& bb = names[6 + 4 * c + kBb];
    const std::vector<double> x = get(aa.c_str(), rec_length(aa.c_str(), nullptr) / 8);
    EXPECT_EQ(x, get(bb.c_str(), rec_length(bb.c_str(), nullptr) / 8)) << aa;
  }
  const std::vector<double> ufoo = get(names[0].c_str(), int64_t{no} * no);
  for (int i = 0; i < no; ++i) EXPECT_NEAR(ufoo[i * (no + 1)], s.ea[nf + i], 1e-9);
  free_unrestricted(names);
  rec_free("Sxyz");
}

TEST(MoBlockPrepare, RestrictedWithoutDipolesKeepsBlocksAndLocalVirtualsUseTheirOverlap) {
  const Scf s = run_scf(gradient_test::water(), "sto-3g.bas", 5, 5, 1);
  const int n = s.n, nf = 0, no = 5;
  // Normal path, no property record: blocks 1..3 keep what they held.
  {
    const int nv = n - no;
    declare_restricted_records(no, nv);
    const std::vector<double> mark(4 * int64_t{nv} * nv, 7.0);
    // The marker goes in after the declaration and before the call, so that a 7.0 found later
    // shows an element the call did not write.
    put("ci_Fvv", mark);
    prepare_restricted(n, nf, no, "Ca", nullptr, nullptr, 0);
    const std::vector<double> Fvv = get("ci_Fvv", 4 * int64_t{nv} * nv);
    for (int64_t k = int64_t{nv} * nv; k < 4 * int64_t{nv} * nv; ++k) ASSERT_EQ(Fvv[k], 7.0);
    // Confirms that block 0 was overwritten: its first element is the energy of the lowest virtual
    // orbital, not the marker.
    EXPECT_NEAR(Fvv[0], s.ea[no], 1e-9);
    free_restricted_records();
  }
  // Local path: the N functions of "loc_Bmm" (here the AO basis itself)
  // replace the virtual orbitals; Svv is then the AO overlap and the blocks
  // follow the naive transformation over [occupied | AO functions].
  {
    // All n AO functions serve as virtuals, more than the n - no canonical ones, so the records
    // are declared anew with larger extents. These functions are neither orthonormal nor
    // orthogonal to the occupied orbitals.
    const int nv = n;
    std::vector<double> identity(int64_t{n} * n, 0.0);
    for (int k = 0; k < n; ++k) identity[int64_t{k} * n + k] = 1.0;
    put("loc_Bmm", identity);
    declare_restricted_records(no, nv);
    prepare_restricted(n, nf, no, "Ca", "loc_Bmm", nullptr, 1);
    const std::vector<double> Svv = get(kMoOverlapRecord, int64_t{nv} * nv);
    double eoverlap = 0;
    for (int b = 0; b < nv; ++b)
      for (int a = 0; a < nv; ++a) eoverlap = std::max(eoverlap, std::fabs(Svv[a + nv * b] - packed_at(s.S, a, b)));
    EXPECT_LT(eoverlap, 1e-14);
    // Taking the first no columns is enough because nf is 0 here; with frozen orbitals the copy
    // would have to start at column nf. The virtual functions then begin at column no, which base
    // relies on.
    std::vector<double> B(s.Ca.begin(), s.Ca.begin() + int64_t{no} * n);
    B.insert(B.end(), identity.begin(), identity.end());
    const int M = no + nv;
    const std::vector<double> G = transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", n), B, n, M);
    double e = 0;
    for (int c = 0; c < 6; ++c) {
      const char* k = kMoClassNames[c];
      int d[4], base[4];
      for (int x = 0; x < 4; ++x) {
        d[x] = k[x] == 'o' ? no : nv;
        base[x] = k[x] == 'o' ? 0 : no;
      }
      const std::vector<double> got = get(kMoIntegralRecords[c], int64_t{d[0]} * d[1] * d[2] * d[3]);
      int64_t at = 0;
      for (int z = 0; z < d[3]; ++z)
        for (int y = 0; y < d[2]; ++y)
          for (int x = 0; x < d[1]; ++x)
            for (int w = 0; w < d[0]; ++w, ++at) {
              const int64_t p = base[0] + w, q = base[1] + x, r = base[2] + y, t = base[3] + z;
              // Restricted blocks hold plain integrals, so no exchange term is subtracted. The
              // index order is again (pr|qs).
              e = std::max(e, std::fabs(got[at] - G[((p * M + r) * M + q) * M + t]));
            }
    }
    EXPECT_LT(e, 1e-12);
    free_restricted_records();
    // This record was put by the test itself, before the others were declared, so it is released
    // last.
    rec_free("loc_Bmm");
  }
}

}  // namespace
}  // namespace kelvane
