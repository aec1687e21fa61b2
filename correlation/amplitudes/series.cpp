// The closed-shell Moller-Plesset series MP3 to MP4SDTQ and pt4SDTQ.
#include "correlation/amplitudes/series.h"

#include <cstdio>
#include <vector>

#include "correlation/residuals/residuals.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Computes perturbation energies order by order and then turns the amplitudes into density pieces.
// cc_mp_series sends a request to third_order or fourth_order, and both work through a Series,
// whose methods join the tensor kernels to the caller's record names. Contributions gather in the
// work record G, are symmetrised there and are divided by the orbital denominators to give
// amplitudes. G, Z and the Q records are reused, so each result must be consumed or saved before
// the next step. Pieces that share a record with an integral class are written after the last read
// of that class.
constexpr const char* kSections[] = {"vvoooo terms", "vvvooo terms", "vvvvoo terms", "vvvvooo terms"};

// Holds references, so the names and dimensions must outlive it. The methods are const because
// they change records found by name and no member.
struct Series {
  const SeriesNames& r;
  const SeriesDimensions& d;
  int32_t No, Nv;

  // Doubles record algebra.
  void zero(const char* X) const { ten_combine_vvoo_slots(X, X, nullptr, 0.0, 0, 0, 0, No, Nv, 0); }
  // Z := beta Z + c X (tilde: c X~).
  void add(const char* Z, const char* X, double c, double beta, bool tilde) const {
    // A beta of 0.0 starts Z afresh and 1.0 accumulates; the sums over several amplitudes further
    // down begin with the one and go on with the other.
    ten_combine_vvoo_slots(Z, X, &c, beta, 0, 0, 1, No, Nv, tilde ? 1 : 0);
  }
  // Z := -G / D.
  void denominator(const char* Z, const char* G) const {
    // The last argument is the power of D: -1 divides, while fock_start passes 1 to multiply. With
    // G = 0.1 and D = 2.0 the result is -0.05.
    ten_apply_denominator_vvoo(Z, G, r.eo, r.ev, 0.0, -1.0, No, Nv, -1);
  }
  // <X|Y~> on the master.
  double dot(const char* X, const char* Y) const {
    double out = 0.0;
    ten_dot_vvoo_slots(X, Y, &out, 0, 0, 1, No, Nv);
    return out;
  }

  // The Fock start of pt4SDTQ: G := -D X + 2 Fvv^T X - 2 X Foo, which after
  // the symmetrisation is (F - e) X on both sides of the pair.
  void fock_start(const char* X) const {
    // Factor 0.0 overwrites G, so no zero call is needed before it. For a diagonal Fock matrix the
    // three terms cancel: with e_a = e_b = 1 and e_i = e_j = -0.5, D is 3 and the sum is -3X + 2X
    // + X = 0.
    ten_apply_denominator_vvoo(r.G, X, r.eo, r.ev, 0.0, -1.0, No, Nv, 1);
    ten_contract_vvvoo_cbij_ca(r.G, X, r.Fvv, 2.0, 1.0, No, Nv, 1);
    ten_contract_vvooo_abkj_ki(r.G, X, r.Foo, -2.0, 1.0, No, Nv, 1);
  }

  // W2 to W7: the doubles interaction of X added to G, then symmetrised.
  void interaction(const char* X, const char* Tnn, const char* Gnn) const {
    // All terms add to G, so the caller must first clear it or give it a start. The closing
    // symmetrisation covers everything in G, including what was put there before the call.
    ten_contract_vvoooo_ijkl_abkl(r.G, r.oooo, X, No, Nv);
    ten_contract_vvvooo_acik_cbkj(r.G, r.K, X, 2.0, 1.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_cbkj(r.G, r.vovo, X, -2.0, 1.0, No, Nv, 1, -1, 1);
    ten_contract_vvvooo_acik_cbkj(r.G, r.vovo, X, -2.0, 1.0, No, Nv, -1, -1, -1);
    if (d.ao_direct != 0) cc_ladder_ao_direct(r.list, r.C, Tnn, Gnn, X, r.G, d.N, d.Nc, No, Nv);
    else ten_contract_vvvvoo_abcd_cdij(r.G, r.vvvv, X, No, Nv);
    ten_symmetrize_vvoo_baji(r.G, No, Nv, 0);
  }

  // The quadruples sequence Q(X, Y, W) added to G.
  void quadruples(const char* X, const char* Y, const char* W) const {
    // Qvvoo is an intermediate used twice: this first form is contracted with W and traced into
    // Qvv and Qoo before the second form overwrites it. G is left unsymmetrised, so that a caller
    // can add several sequences and symmetrise once.
    ten_contract_vvvooo_acik_cbkj(r.Qvvoo, X, Y, 0.5, 0.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_cbkj(r.Qvvoo, X, Y, -0.5, 1.0, No, Nv, 1, -1, 1);
    ten_contract_vvvooo_acik_cbkj(r.G, r.Qvvoo, W, 2.0, 1.0, No, Nv, 1, 1, 2);
    ten_trace_vvoo_abii(r.Qvvoo, r.Qvv, 1.0, 0.0, No, Nv, -1);
    ten_trace_vvoo_aaij(r.Qvvoo, r.Qoo, 1.0, 0.0, No, Nv, -1);
    ten_contract_vvvooo_acik_cbkj(r.Qvvoo, X, Y, 0.5, 0.0, No, Nv, 1, -1, -1);
    ten_contract_vvvooo_acik_cbkj(r.G, r.Qvvoo, W, 2.0, 1.0, No, Nv, 1, 1, 1);
    ten_contract_vvvooo_acik_cbkj(r.G, r.Qvvoo, W, 2.0, 1.0, No, Nv, -1, 1, -1);
    // Factor 1.0 adds the traces of the second form to those of the first; Qvv and Qoo are
    // complete only after these two calls, and the terms below need them whole.
    ten_trace_vvoo_abii(r.Qvvoo, r.Qvv, 2.0, 1.0, No, Nv, -1);
    ten_trace_vvoo_aaij(r.Qvvoo, r.Qoo, 2.0, 1.0, No, Nv, -1);
    double x = 0.0;
    ten_trace_replicated(r.Qoo, &x, No);
    ten_combine_vvoo_slots(r.G, W, &x, 1.0, 0, 0, 1, No, Nv, 0);
    ten_contract_vvvoo_cbij_ca(r.G, W, r.Qvv, -2.0, 1.0, No, Nv, 1);
    ten_contract_vvooo_abkj_ki(r.G, W, r.Qoo, -2.0, 1.0, No, Nv, 1);
    ten_contract_vvoooo_abkl_abij(r.Qoooo, X, Y, 1.0, 0.0, No, Nv, 1);
    ten_contract_vvoooo_ijkl_abkl(r.G, r.Qoooo, W, No, Nv);
  }

  // The two-particle pieces of the amplitude combination Z with T: oooo,
  // the two vovo terms and the ring term of the vvoo piece.
  void pair_pieces(const char* Zc) const {
    const ClosedDensityPieces& p = r.pieces;
    // oooo and vovo start from factor 0.0, but the vvoo call adds, so the amplitude part of that
    // piece must already be in place. The integrals in records of the same names are gone
    // afterwards.
    ten_contract_vvoooo_abkl_abij(p.oooo, Zc, r.T, 1.0, 0.0, No, Nv, -2);
    ten_contract_vvvooo_acik_cbkj(p.vovo, Zc, r.T, -2.0, 0.0, No, Nv, -1, 1, 2);
    ten_contract_vvvooo_acik_cbkj(p.vovo, Zc, r.T, -2.0, 1.0, No, Nv, -1, -1, -2);
    ten_contract_vvvooo_acik_cbkj(p.vvoo, Zc, r.T, 2.0, 1.0, No, Nv, 1, 2, 2);
  }

  // The one-particle blocks -2 sum X(ab,ik) Y~(ab,jk) and 2 sum X(ac,ij) Y~(bc,ij).
  void full_blocks(const char* X, const char* Y, double beta) const {
    // The products are not symmetric when X and Y differ, so callers symmetrise Doo and Dvv after
    // the last addition.
    ten_contract_vvooo_abik_abjk(X, Y, r.Doo, -2.0, beta, No, Nv);
    ten_contract_vvvoo_acij_bcij(X, Y, r.Dvv, 2.0, beta, No, Nv);
  }

  // The singles block: Gvo from the vooo and vvvo integrals with T, the
  // second-order singles T1 = -Gvo/d and E(4)1 = 2 T1.Gvo.
  double singles() const {
    // Needs the first-order T and intact vooo and vvvo integrals, and leaves T1 for the coupling
    // and density steps. An element G = 0.1 with d = 2.0 gives T1 = -0.05 and contributes 2
    // (-0.05)(0.1) = -0.01.
    ten_combine_replicated_slots(r.Gvo, r.Gvo, nullptr, 0.0, 0, 0, 0, Nv, No);
    ten_contract_vvooo_bijk_bajk(r.vooo, r.T, r.Gvo, -1.0, 1.0, No, Nv);
    ten_contract_vvvoo_bcaj_bcij(r.vvvo, r.T, r.Gvo, No, Nv);
    ten_apply_denominator_vo(r.T1, r.Gvo, r.eo, r.ev, 0.0, -1.0, No, Nv, -1);
    double e = 0.0;
    ten_dot_replicated_slots(r.T1, r.Gvo, &e, 0, 0, 1, Nv, No);
    return e;
  }

  // The singles coupling of the second doubles pass.
  void singles_coupling() const {
    // Must run between the start of G and the interaction, whose final symmetrisation has to
    // include these one-sided terms.
    ten_contract_vvvoo_abcj_ci(r.G, r.vvvo, r.T1, 2.0, No, Nv);
    ten_contract_vvooo_akij_bk(r.G, r.vooo, r.T1, -2.0, No, Nv);
  }

  // The singles density pieces (beta 0 overwrites, 1 adds).
  void singles_pieces(const char* vvvo, const char* vooo, double beta) const {
    ten_contract_vvvoo_abji_cj(vvvo, r.T, r.T1, 4.0, beta, No, Nv);
    ten_contract_vvooo_acjk_ci(vooo, r.T, r.T1, -4.0, beta, No, Nv, -2);
  }

  // P_vvvv from Z with T, or nothing in the AO-direct mode (the driver forms
  // the ladder part of the Lagrangian from the AO integrals).
  void ladder_piece(const char* Zc) const {
    if (d.ao_direct == 0 && r.pieces.vvvv != nullptr)
      ten_contract_vvvvoo_abij_cdij(r.pieces.vvvv, Zc, r.T, 1.0, 0.0, No, Nv);
  }
};

void print_line(const char* label, double value) {
  if (!run_state.master) return;
  std::printf(" %s = %15.10lf\n", label, value);
  std::fflush(stdout);
}

void sections(char code, bool triples) {
  // The triples section is last in the table, so leaving it out only shortens the loop. Start and
  // end of a series must pass the same flag.
  for (int k = 0; k < (triples ? 4 : 3); ++k) tim_section(kSections[k], code);
}

SeriesEnergies third_order(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  const Series s{r, d, d.No, d.Nv};
  const int32_t No = d.No, Nv = d.Nv;
  const int64_t nvo = int64_t{No} * Nv;
  if (run_state.master) {
    std::printf("\n\n MP3:\n No=%d, Nv=%d, Nvvoo=%lld\n", No, Nv, static_cast<long long>(nvo * nvo));
    std::fflush(stdout);
  }
  sections('0', false);
  SeriesEnergies e;
  // The integrals in K serve E(2) here and are not read again in this function, so P_vvoo may
  // later take their record.
  s.denominator(r.T, r.K);
  e.e2 = s.dot(r.T, r.K);
  print_line("E(2)", e.e2);
  s.zero(r.G);
  s.interaction(r.T, r.Tnn, r.Gnn);
  e.e3 = s.dot(r.T, r.G);
  e.total = reference + e.e2 + e.e3;
  print_line("E(3)", e.e3);
  print_line("E(c)", e.e2 + e.e3);
  print_line("E   ", e.total);
  // Second-order amplitudes and the MP3 density pieces.
  const ClosedDensityPieces& p = r.pieces;
  // G still holds W(T), so this yields the second-order doubles. P_vvoo takes them in pure form
  // before Z is changed into a mixture.
  s.denominator(r.Z, r.G);
  s.add(p.vvoo, r.T, 2.0, 0.0, true);
  s.add(p.vvoo, r.Z, 2.0, 1.0, true);
  // Adding T/2 lets one contraction with factor 4 give both orders: 4 (T/2) T is the 2 T T term,
  // and 4 Z T the cross term with the second-order doubles.
  s.add(r.Z, r.T, 0.5, 1.0, false);
  ten_contract_vvooo_abik_abjk(r.Z, r.T, r.Doo, -4.0, 0.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(r.Z, r.T, r.Dvv, 4.0, 0.0, No, Nv);
  ten_symmetrize_replicated(r.Doo, No);
  ten_symmetrize_replicated(r.Dvv, Nv);
  ten_contract_vvoooo_abkl_abij(p.oooo, r.T, r.T, 1.0, 0.0, No, Nv, -2);
  // The one-particle blocks have used the mixture by now, so Z can be overwritten with T for the
  // AO-direct case.
  if (d.ao_direct != 0) s.add(r.Z, r.T, 1.0, 0.0, false);
  else if (p.vvvv != nullptr) ten_contract_vvvvoo_abij_cdij(p.vvvv, r.T, r.T, 1.0, 0.0, No, Nv);
  ten_contract_vvvooo_acik_cbkj(p.vovo, r.T, r.T, -2.0, 0.0, No, Nv, -1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(p.vovo, r.T, r.T, -2.0, 1.0, No, Nv, -1, -1, -2);
  ten_contract_vvvooo_acik_cbkj(p.vvoo, r.T, r.T, 2.0, 1.0, No, Nv, 1, 2, 2);
  sections('r', false);
  return e;
}

const char* header(SeriesOrder o) {
  switch (o) {
    case SeriesOrder::kMp4d: return "MP4D";
    case SeriesOrder::kMp4dq: return "MP4DQ";
    case SeriesOrder::kMp4sdq: return "MP4SDQ";
    case SeriesOrder::kMp4sdtq: return "MP4SDTQ";
    default: return "pt4SDTQ";
  }
}

SeriesEnergies fourth_order(SeriesOrder o, const SeriesNames& r, const SeriesDimensions& d, double reference) {
  const Series s{r, d, d.No, d.Nv};
  const int32_t No = d.No, Nv = d.Nv;
  // The flags build each order from one sequence: MP4SDQ, for example, sets quadruples and singles
  // but neither triples nor pt.
  const bool quadruples = o != SeriesOrder::kMp4d;
  const bool singles = o == SeriesOrder::kMp4sdq || o == SeriesOrder::kMp4sdtq || o == SeriesOrder::kPt4sdtq;
  const bool triples = o == SeriesOrder::kMp4sdtq || o == SeriesOrder::kPt4sdtq;
  const bool pt = o == SeriesOrder::kPt4sdtq;
  const int64_t nvo = int64_t{No} * Nv;
  if (run_state.master) {
    std::printf("\n\n %s:\n No=%2d, Nv=%3d", header(o), No, Nv);
    if (singles) std::printf(", Nvo=%5lld", static_cast<long long>(nvo));
    std::printf(", Nvvoo=%9lld", static_cast<long long>(nvo * nvo));
    if (triples) std::printf(", Nvvvooo=%17lld", static_cast<long long>(nvo * nvo * nvo));
    std::printf("\n");
    std::fflush(stdout);
  }
  sections('0', triples);
  // Scratch doubles, released newest first.
  std::vector<const char*> scratch = {"ci.T22", "ci.T23"};
  if (quadruples) scratch.push_back("ci.X23");
  if (triples) scratch.push_back("ci.Y23");
  if (quadruples) {
    scratch.push_back("ci.U23");
    scratch.push_back("ci.Q23");
  }
  // The triples parts of pt4SDTQ's vooo and vvvo pieces, in the caller's
  // records of these names where they exist.
  std::vector<const char*> own;
  if (pt)
    for (const char* x : {"ci.Qvooo", "ci.Qvvvo"})
      if (rec_exists(x) == 0) {
        ten_size_record(x, Nv, x[4] == 'v' ? Nv : No, x[4] == 'v' ? Nv : No, No, 1);
        own.push_back(x);
      }
  for (const char* x : scratch) ten_size_record(x, Nv, Nv, No, No, 1);

  SeriesEnergies e;
  s.denominator(r.T, r.K);
  e.e2 = s.dot(r.T, r.K);
  print_line("E(2) ", e.e2);
  if (pt) s.fock_start(r.T);
  else s.zero(r.G);
  s.interaction(r.T, r.Tnn, r.Gnn);
  e.e3 = s.dot(r.T, r.G);
  print_line("E(3) ", e.e3);
  if (singles) {
    e.e41 = s.singles();
    print_line("E(4)1", e.e41);
  }
  // W(T) is saved as T22 here because G is cleared for the quadruples next.
  s.denominator("ci.T22", r.G);
  e.e42 = s.dot("ci.T22", r.G);
  print_line("E(4)2", e.e42);
  double n = 0.0;
  if (quadruples) {
    s.zero(r.G);
    s.quadruples(r.T, r.K, r.T);
    ten_symmetrize_vvoo_baji(r.G, No, Nv, 0);
    const double q = s.dot(r.T, r.G);
    n = s.dot(r.T, r.T);
    s.denominator("ci.X23", r.G);
    // Removes the disconnected part: q = -0.012, E(2) = -0.2 and n = 0.05 give -0.012 + 0.01 =
    // -0.002.
    e.e44 = q - e.e2 * n;
    e.q = q;
    e.n = n;
    print_line("E(4)4", e.e44);
  }
  // For pt4SDTQ the triples parts wait in records of their own, since the singles coupling below
  // still reads the vvvo and vooo integrals and the singles pieces later overwrite the final
  // records.
  const char* vvvo_piece = pt ? "ci.Qvvvo" : r.pieces.vvvo;
  const char* vooo_piece = pt ? "ci.Qvooo" : r.pieces.vooo;
  if (triples) {
    cc_triples_closed(r.vvvo, r.vooo, r.T, r.eo, r.ev, vvvo_piece, vooo_piece, r.G, r.d_o, r.d_v, &e.e43, No, Nv);
    ten_symmetrize_vvoo_baji(r.G, No, Nv, 0);
    s.denominator("ci.Y23", r.G);
    print_line("E(4)3", e.e43);
  }
  const double e4 = e.e41 + e.e42 + e.e43 + e.e44;
  e.total = reference + e.e2 + e.e3 + e4;
  // MP4D has no other fourth-order part than E(4)2, already printed, so the sum is left out there.
  if (quadruples) print_line("E(4) ", e4);
  print_line("E(c) ", e.e2 + e.e3 + e4);
  print_line("E    ", e.total);

  // Third-order doubles: the second interaction pass on T22 (with the
  // singles coupling), the quadruples amplitudes and the disconnected part.
  if (pt) s.fock_start("ci.T22");
  else s.zero(r.G);
  // Comes before the interaction so that its symmetrisation includes the coupling.
  if (singles) s.singles_coupling();
  s.interaction("ci.T22", r.Znn, r.Ynn);
  s.denominator("ci.T23", r.G);
  if (quadruples) {
    s.zero(r.G);
    // Together with the earlier Q(T, K, T) behind X23, K now has stood in each of the three places
    // of the sequence. Both sums share G and one symmetrisation.
    s.quadruples(r.T, r.T, r.K);
    s.quadruples(r.K, r.T, r.T);
    ten_symmetrize_vvoo_baji(r.G, No, Nv, 0);
    s.denominator("ci.U23", r.G);
    // Q23 is first -T/D and then becomes E(2) T/D - n T. With T = -0.05, D = 2.0, E(2) = -0.2 and
    // n = 0.05 that is 0.005 + 0.0025 = 0.0075.
    s.denominator("ci.Q23", r.T);
    const double weight = -n;
    ten_combine_vvoo_slots("ci.Q23", r.T, &weight, -e.e2, 0, 0, 1, No, Nv, 0);
    // Q(T, T, T) stays in G, undivided, until P_vvoo has taken it; no step in between may use G as
    // scratch.
    s.zero(r.G);
    s.quadruples(r.T, r.T, r.T);
    ten_symmetrize_vvoo_baji(r.G, No, Nv, 0);
  }

  // The vvoo piece and the amplitude combination of the one-particle blocks.
  const ClosedDensityPieces& p = r.pieces;
  // Factor 0.0 restarts this record, which may be that of K; the quadruples sequences above were
  // the last to read K.
  s.add(p.vvoo, r.T, 2.0, 0.0, true);
  s.add(p.vvoo, "ci.T22", 2.0, 1.0, true);
  s.add(p.vvoo, "ci.T23", 2.0, 1.0, true);
  if (quadruples) {
    s.add(p.vvoo, "ci.Q23", 2.0, 1.0, true);
    s.add(p.vvoo, "ci.X23", 1.0, 1.0, true);
    if (triples) s.add(p.vvoo, "ci.Y23", 1.0, 1.0, true);
    s.add(p.vvoo, "ci.U23", 1.0, 1.0, true);
    s.add(p.vvoo, r.G, 1.0, 1.0, true);
  }
  s.add(r.Z, r.T, 1.0, 0.0, false);
  s.add(r.Z, "ci.T22", 2.0, 1.0, false);
  s.add(r.Z, "ci.T23", 2.0, 1.0, false);
  if (quadruples) {
    // Q23 becomes 2 E(2) T/D - n T, which halves the weight of the n part against the other. The
    // 0.0075 above turns into 0.015 - 0.0025 = 0.0125. P_vvoo must have read the old form first.
    ten_combine_vvoo_slots("ci.Q23", r.T, &n, 2.0, 0, 0, 1, No, Nv, 0);
    s.add(r.Z, "ci.X23", 1.0, 1.0, false);
    if (triples) s.add(r.Z, "ci.Y23", 1.0, 1.0, false);
    s.add(r.Z, "ci.U23", 1.0, 1.0, false);
    s.add(r.Z, "ci.Q23", 1.0, 1.0, false);
  }
  if (triples) {
    // Diagonal densities onto the triples values.
    ten_add_doubles_diagonal_density(r.Z, r.T, r.d_o, r.d_v, 2.0, 1.0, No, Nv);
    ten_add_singles_diagonal_density(r.T1, r.T1, r.d_o, r.d_v, 2.0, 1.0, No, Nv);
    ten_add_doubles_diagonal_density("ci.T22", "ci.T22", r.d_o, r.d_v, 2.0, 1.0, No, Nv);
  } else {
    // The first call overwrites the blocks and the later ones add, so this order matters;
    // symmetrisation waits until all terms are in.
    s.full_blocks(r.Z, r.T, 0.0);
    if (singles) {
      ten_contract_voo_ai_aj(r.Doo, r.T1, r.T1, -2.0, 1.0, No, Nv);
      ten_contract_vvo_ai_bi(r.Dvv, r.T1, r.T1, 2.0, 1.0, No, Nv);
    }
    s.full_blocks("ci.T22", "ci.T22", 1.0);
    ten_symmetrize_replicated(r.Doo, No);
    ten_symmetrize_replicated(r.Dvv, Nv);
  }
  // Z drops its third-order and quadruples parts here, because the two-particle pieces need just T
  // + 2 T22.
  s.add(r.Z, r.T, 1.0, 0.0, false);
  s.add(r.Z, "ci.T22", 2.0, 1.0, false);
  // Z, now T + 2 T22, was part of the combination added to the diagonals with weight 2.0. Weight
  // -2.0 takes it out again, so that it is not counted in both the diagonals and the full blocks.
  if (pt) {
    // The full blocks carry the (T + 2 T22) with T part, the diagonals the rest.
    ten_add_doubles_diagonal_density(r.Z, r.T, r.d_o, r.d_v, -2.0, 1.0, No, Nv);
    s.full_blocks(r.Z, r.T, 0.0);
    ten_symmetrize_replicated(r.Doo, No);
    ten_symmetrize_replicated(r.Dvv, Nv);
  }
  s.pair_pieces(r.Z);
  // MP4SDTQ adds, because its triples have already written to these records; the other orders
  // overwrite.
  if (singles) s.singles_pieces(p.vvvo, p.vooo, o == SeriesOrder::kMp4sdtq ? 1.0 : 0.0);
  s.ladder_piece(r.Z);
  if (pt) {
    const double one = 1.0;
    // The waiting triples parts go in only now, since the singles pieces have just overwritten the
    // records with factor 0.0.
    ten_combine_distributed_slots(p.vvvo, "ci.Qvvvo", &one, 1.0, 0, 0, 1, Nv, No, Nv, Nv);
    ten_combine_distributed_slots(p.vooo, "ci.Qvooo", &one, 1.0, 0, 0, 1, No, No, Nv, No);
  }
  for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) rec_free(*it);
  // Only records created here are in the list, so those the caller provided survive. They were
  // sized before the scratch and are therefore released after it.
  for (auto it = own.rbegin(); it != own.rend(); ++it) rec_free(*it);
  sections('r', triples);
  return e;
}

}  // namespace

SeriesEnergies cc_mp_series(SeriesOrder order, const SeriesNames& r, const SeriesDimensions& d, double reference) {
  // MP3 has to branch off here: fourth_order treats anything but kMp4d as having quadruples and
  // would run them for it.
  if (order == SeriesOrder::kMp3) return third_order(r, d, reference);
  return fourth_order(order, r, d, reference);
}

// The named functions choose only the order; records, dimensions and reference pass through
// unchanged.
SeriesEnergies cc_mp3(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kMp3, r, d, reference);
}
SeriesEnergies cc_mp4d(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kMp4d, r, d, reference);
}
SeriesEnergies cc_mp4dq(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kMp4dq, r, d, reference);
}
SeriesEnergies cc_mp4sdq(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kMp4sdq, r, d, reference);
}
SeriesEnergies cc_mp4sdtq(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kMp4sdtq, r, d, reference);
}
SeriesEnergies cc_pt4sdtq(const SeriesNames& r, const SeriesDimensions& d, double reference) {
  return cc_mp_series(SeriesOrder::kPt4sdtq, r, d, reference);
}

}  // namespace kelvane
