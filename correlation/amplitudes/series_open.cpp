// Open-shell MP3 and the fourth-order singles of open-shell CCD.
#include "correlation/amplitudes/series_open.h"

#include <cstdio>
#include <string>
#include <vector>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// "ci." + class + block.
std::string rec(const char* cls, const char* block) { return std::string("ci.") + cls + block; }

// The dimensions (n_i, n_j, n_a, n_b) of a doubles block.
struct Block {
  // The first letter is the spin of i and a, the second that of j and b; denominator() tests these
  // characters, so the order matters.
  const char* name;
  int32_t ni, nj, na, nb;
};

// Holds the sizes by reference, so the OpenSizes passed in must outlive it. Its methods run one
// operation over one spin block and take record names already completed with the block.
struct Open {
  const OpenSizes& s;
  Block aa() const { return {"aa", s.Noa, s.Noa, s.Nva, s.Nva}; }
  Block bb() const { return {"bb", s.Nob, s.Nob, s.Nvb, s.Nvb}; }
  Block ab() const { return {"ab", s.Noa, s.Nob, s.Nva, s.Nvb}; }

  // Z := -G / D over the block's orbital energies.
  void denominator(const std::string& Z, const std::string& G, const Block& b) const {
    // For "ab" this picks ci.eoa and ci.eva for i and a, and ci.eob and ci.evb for j and b.
    const bool a_i = b.name[0] == 'a', a_j = b.name[1] == 'a';
    ten_apply_denominator_vvoo_open(Z.c_str(), G.c_str(), a_i ? "ci.eoa" : "ci.eob", a_j ? "ci.eoa" : "ci.eob",
                                    a_i ? "ci.eva" : "ci.evb", a_j ? "ci.eva" : "ci.evb", 0.0, -1.0, b.ni, b.nj, b.na,
                                    b.nb, -1);
  }
  // A plain sum over the whole stored block with no spin weight; the callers apply the 1/4 of the
  // same-spin blocks.
  double dot(const std::string& X, const std::string& Y, const Block& b) const {
    double out = 0.0;
    ten_dot_distributed_slots(X.c_str(), Y.c_str(), &out, 0, 0, 1, b.ni, b.nj, b.na, b.nb);
    return out;
  }
  // Z := beta Z + c Y (count 0: zero).
  void combine(const std::string& Z, const std::string& Y, double c, double beta, int32_t count,
               const Block& b) const {
    // The kernel takes an array of coefficients, here the single value c. With count 0 neither Y
    // nor c contributes, so callers that only want zeros pass Z as its own Y.
    ten_combine_distributed_slots(Z.c_str(), Y.c_str(), &c, beta, 0, 0, count, b.ni, b.nj, b.na, b.nb);
  }
};

void print(const char* label, double value) {
  if (run_state.master) std::printf(" %s = %15.10lf\n", label, value);
}

// Passes one code to the three contraction timers: '0' resets them on entry to the MP3 run and 'r'
// reports them at its end.
void sections(char code) {
  for (const char* x : {"vvoooo terms", "vvvooo terms", "vvvvoo terms"}) tim_section(x, code);
}

}  // namespace

double cc_mp3_open(const char* P, double reference, const OpenSizes& s) {
  const Open o{s};
  const int32_t Noa = s.Noa, Nob = s.Nob, Nva = s.Nva, Nvb = s.Nvb;
  if (run_state.master) std::printf("\n\n MP3:\n No=%2d,%2d, Nv=%3d,%3d\n", Noa, Nob, Nva, Nvb);
  sections('0');
  const Block blocks[3] = {o.aa(), o.bb(), o.ab()};
  // The product blocks, where the caller has none of those names.
  std::vector<std::string> own;
  // Only names that do not exist yet are created and remembered. A block the caller already holds
  // is used as scratch, loses its contents and is left in place at the end.
  for (const Block& b : blocks)
    if (rec_exists(rec("Gvvoo", b.name).c_str()) == 0) {
      own.push_back(rec("Gvvoo", b.name));
      ten_size_record(own.back().c_str(), b.na, b.nb, b.ni, b.nj, 1);
    }
  double e2[3], e3[3];
  // First-order amplitudes T = -R / D. They must be formed while "ci.Rvvoo" still holds integrals,
  // because P may name that same record further down.
  for (int k = 0; k < 3; ++k) o.denominator(rec("Tvvoo", blocks[k].name), rec("Rvvoo", blocks[k].name), blocks[k]);
  for (int k = 0; k < 3; ++k) e2[k] = o.dot(rec("Tvvoo", blocks[k].name), rec("Rvvoo", blocks[k].name), blocks[k]);
  // In a same-spin block each distinct pair i<j, a<b is stored four times, and the signs of T and
  // R cancel in the product, hence 1/4. The ab block stores each pair once. With sums -0.4, -0.4
  // and -0.3 the energy is -0.1 - 0.1 - 0.3 = -0.5.
  const double E2 = e2[0] / 4 + e2[1] / 4 + e2[2];
  print("E(2)aa", e2[0] / 4);
  print("E(2)bb", e2[1] / 4);
  print("E(2)ab", e2[2]);
  print("E(2)  ", E2);
  if (run_state.master) std::fflush(stdout);
  // The third-order contractions below all add to G, so every block has to start from zero,
  // including one the caller supplied.
  for (const Block& b : blocks) o.combine(rec("Gvvoo", b.name), rec("Gvvoo", b.name), 0.0, 0.0, 0, b);
  const char *Gaa = "ci.Gvvooaa", *Gbb = "ci.Gvvoobb", *Gab = "ci.Gvvooab";
  // Tba is not filled yet; it is written from Tab after the energies, and only the density pieces
  // read it.
  const char *Taa = "ci.Tvvooaa", *Tbb = "ci.Tvvoobb", *Tab = "ci.Tvvooab", *Tba = "ci.Tvvooba";
  const char *Kab = "ci.Rvvooab";
  const char *Jaa = "ci.Rvovoaa", *Jbb = "ci.Rvovobb", *Jba = "ci.Rvovoba", *Jab = "ci.Rvovoab";
  // Third-order terms.
  ten_contract_vvoooo_ijkl_abkl_open(Gaa, "ci.Rooooaa", Taa, 0.5, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_ijkl_abkl_open(Gbb, "ci.Roooobb", Tbb, 0.5, Nob, Nob, Nvb, Nvb);
  // The mixed ladder has factor 1 where the same-spin ones have 0.5: k and l differ in spin here,
  // so the free sum meets each pair once instead of twice.
  ten_contract_vvoooo_ijkl_abkl_open(Gab, "ci.Rooooab", Tab, 1.0, Noa, Nob, Nva, Nvb);
  // The same-spin ring terms are added in one index arrangement with weight 4, standing for the
  // four signed exchanges of i with j and a with b. Until the antisymmetrization below, Gaa and
  // Gbb are therefore not antisymmetric.
  ten_contract_vvvooo_acik_cbkj_open(Gaa, Jaa, Taa, -4, 1, Noa, Noa, Noa, Nva, Nva, Nva, -1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gbb, Jbb, Tbb, -4, 1, Nob, Nob, Nob, Nvb, Nvb, Nvb, -1, 1, 1);
  ten_contract_vvvooo_acik_bcjk_open(Gaa, Kab, Tab, 4, 1, Noa, Noa, Nob, Nva, Nva, Nvb, 1, -1, 1);
  ten_contract_vvvooo_caki_cbkj_open(Gbb, Kab, Tab, 4, 1, Nob, Nob, Noa, Nvb, Nvb, Nva, 1, 1, 1);
  // In the ab block i and j have different spins, so there is no exchange to fold in: the six ring
  // products are written out one by one with factor 1 or -1.
  ten_contract_vvvooo_acik_cbkj_open(Gab, Kab, Tbb, 1, 1, Noa, Nob, Nob, Nva, Nvb, Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_bcjk_open(Gab, Tab, Jbb, -1, 1, Noa, Nob, Nob, Nva, Nvb, Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gab, Taa, Kab, 1, 1, Noa, Nob, Noa, Nva, Nvb, Nva, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gab, Jaa, Tab, -1, 1, Noa, Nob, Noa, Nva, Nvb, Nva, -1, 1, 1);
  // The last two products use the mixed-spin vovo blocks and pass the virtual sizes in exchanged
  // order, Nvb before Nva here, although the target is still the ab block.
  ten_contract_vvvooo_acik_bcjk_open(Gab, Tab, Jab, -1, 1, Noa, Nob, Nob, Nvb, Nva, Nva, -1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(Gab, Jba, Tab, -1, 1, Noa, Nob, Noa, Nvb, Nva, Nvb, -1, -1, -1);
  ten_contract_vvvvoo_abcd_cdij_open(Gaa, "ci.Rvvvvaa", Taa, 0.5, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvvvoo_abcd_cdij_open(Gbb, "ci.Rvvvvbb", Tbb, 0.5, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvvvoo_abcd_cdij_open(Gab, "ci.Rvvvvab", Tab, 1.0, Noa, Nob, Nva, Nvb, 0);
  // Has to follow every same-spin contribution and precede both the E(3) sums and the denominators
  // that turn G into Z.
  ten_antisymmetrize_vvoo_baji_open(Gaa, Noa, Nva);
  ten_antisymmetrize_vvoo_baji_open(Gbb, Nob, Nvb);
  for (int k = 0; k < 3; ++k) e3[k] = o.dot(rec("Tvvoo", blocks[k].name), rec("Gvvoo", blocks[k].name), blocks[k]);
  const double E3 = e3[0] / 4 + e3[1] / 4 + e3[2];
  const double total = reference + E2 + E3;
  print("E(3)aa", e3[0] / 4);
  print("E(3)bb", e3[1] / 4);
  print("E(3)ab", e3[2]);
  print("E(3)  ", E3);
  print("E(c)  ", E2 + E3);
  print("E     ", total);
  if (run_state.master) std::fflush(stdout);
  // Second-order amplitudes, the mirror block, the vvoo pieces and Z + T/2.
  for (const Block& b : blocks) o.denominator(rec("Zvvoo", b.name), rec("Gvvoo", b.name), b);
  // The mirror block is needed from here on, where the vovo pieces contract Tab with Tba.
  ten_transpose_vvoo_baji_open(Tba, Tab, 0.0, 1.0, Noa, Nob, Nva, Nvb);
  const std::string p(P);
  // If P is "ci.Rvvoo" this destroys the vvoo integrals, which is why it waits until the last
  // contraction with Kab is done.
  for (const Block& b : blocks) o.combine(p + b.name, rec("Tvvoo", b.name), 0.5, 0.0, 1, b);
  // P is now (T + Z) / 2 and needs the bare Z. After the next loop Z already contains T/2, and the
  // same line would give 0.75 T + 0.5 Z.
  for (const Block& b : blocks) o.combine(p + b.name, rec("Zvvoo", b.name), 0.5, 1.0, 1, b);
  for (const Block& b : blocks) o.combine(rec("Zvvoo", b.name), rec("Tvvoo", b.name), 0.5, 1.0, 1, b);
  const char *Zaa = "ci.Zvvooaa", *Zbb = "ci.Zvvoobb", *Zab = "ci.Zvvooab";
  // Contracting Z + T/2 with T gives the T T term at half weight and the Z T cross term in one
  // pass. The first product into each D record has beta 0 and replaces old contents; the second
  // has beta 1 and adds, so the two cannot be swapped.
  ten_contract_vvooo_abik_abjk_open(Zaa, Taa, "ci.Dooa", -1, 0, Noa, Noa, Nva, Nva);
  // Twice the same-spin factor, because the free same-spin sum over a and b counts each virtual
  // pair twice and the mixed one counts it once.
  ten_contract_vvooo_abik_abjk_open(Zab, Tab, "ci.Dooa", -2, 1, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_abik_abjk_open(Zbb, Tbb, "ci.Doob", -1, 0, Nob, Nob, Nvb, Nvb);
  // The beta occupied index is the second one of the ab block, so this product needs the abki form
  // of the kernel.
  ten_contract_vvooo_abki_abkj_open(Zab, Tab, "ci.Doob", -2, 1, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_acij_bcij_open(Zaa, Taa, "ci.Dvva", 1, 0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvvoo_acij_bcij_open(Zab, Tab, "ci.Dvva", 2, 1, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvvoo_acij_bcij_open(Zbb, Tbb, "ci.Dvvb", 1, 0, Nob, Nob, Nvb, Nvb, 1);
  // The beta virtual index is the second one of the ab block; the same kernel serves with the
  // virtual sizes exchanged and the last argument -1.
  ten_contract_vvvoo_acij_bcij_open(Zab, Tab, "ci.Dvvb", 2, 1, Noa, Nob, Nvb, Nva, -1);
  // The Z T products are not symmetric in their two free indices, so the one-particle blocks are
  // symmetrized once all terms are in.
  ten_symmetrize_replicated("ci.Dooa", Noa);
  ten_symmetrize_replicated("ci.Doob", Nob);
  ten_symmetrize_replicated("ci.Dvva", Nva);
  ten_symmetrize_replicated("ci.Dvvb", Nvb);
  // Two-particle pieces in place of the integrals.
  ten_contract_vvoooo_abkl_abij_open("ci.Rooooaa", Taa, Taa, 0.125, 0, Noa, Noa, Nva, Nva);
  // Beta 0 overwrites the integrals. From here on the oooo, vovo and vvvv records hold density
  // pieces, and another MP3 run needs the integrals put back first.
  ten_contract_vvoooo_abkl_abij_open("ci.Roooobb", Tbb, Tbb, 0.125, 0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open("ci.Rooooab", Tab, Tab, 0.25, 0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_acik_cbkj_open(Jaa, Taa, Taa, -1, 0, Noa, Noa, Noa, Nva, Nva, Nva, 1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(Jaa, Tab, Tba, -1, 1, Noa, Noa, Nob, Nva, Nva, Nvb, 1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(Jbb, Tbb, Tbb, -1, 0, Nob, Nob, Nob, Nvb, Nvb, Nvb, 1, 1, -1);
  ten_contract_vvvooo_caki_cbkj_open(Jbb, Tab, Tab, -1, 1, Nob, Nob, Noa, Nvb, Nvb, Nva, 1, 1, -1);
  ten_contract_vvvooo_caki_cbkj_open(Jab, Tab, Tab, -1, 0, Nob, Nob, Noa, Nva, Nva, Nvb, -1, -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Jba, Tab, Tba, -1, 0, Noa, Noa, Nob, Nvb, Nvb, Nva, -1, -1, 1);
  const std::string Pab = p + "ab";
  // Kab was a factor in the ring terms of G, so the ab vvoo piece also gets T T products, added to
  // (T + Z) / 2. The aa and bb vvoo integrals entered none of those terms, so their pieces stay as
  // they are.
  ten_contract_vvvooo_acik_cbkj_open(Pab.c_str(), Tab, Tbb, 0.5, 1, Noa, Nob, Nob, Nva, Nvb, Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Pab.c_str(), Taa, Tab, 0.5, 1, Noa, Nob, Noa, Nva, Nvb, Nva, 1, 1, 1);
  ten_contract_vvvvoo_abij_cdij_open("ci.Rvvvvaa", Taa, Taa, 0.125, 0, Noa, Noa, Nva, Nva);
  ten_contract_vvvvoo_abij_cdij_open("ci.Rvvvvbb", Tbb, Tbb, 0.125, 0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvvoo_abij_cdij_open("ci.Rvvvvab", Tab, Tab, 0.25, 0, Noa, Nob, Nva, Nvb);
  // Frees only the blocks created here, last one first.
  for (auto it = own.rbegin(); it != own.rend(); ++it) rec_free(it->c_str());
  sections('r');
  return total;
}

double cc_singles_ccd4s_open(const OpenSizes& s) {
  const int32_t Noa = s.Noa, Nob = s.Nob, Nva = s.Nva, Nvb = s.Nvb;
  // The singles residuals, where the caller has none of those names.
  const bool own_a = rec_exists("ci.Gvoa") == 0, own_b = rec_exists("ci.Gvob") == 0;
  if (own_a) ten_size_record("ci.Gvoa", Nva, Noa, 0, 0, 1);
  if (own_b) ten_size_record("ci.Gvob", Nvb, Nob, 0, 0, 1);
  // Rebuilt from the current Tab, since the ba contractions below would otherwise read a mirror of
  // older amplitudes.
  ten_transpose_vvoo_baji_open("ci.Tvvooba", "ci.Tvvooab", 0.0, 1.0, Noa, Nob, Nva, Nvb);
  // The two same-spin products come first with beta 0 and start the residuals; all later ones add
  // to them.
  ten_contract_vvooo_bijk_bajk_open("ci.Rvoooaa", "ci.Tvvooaa", "ci.Gvoa", -0.5, 0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_bijk_bajk_open("ci.Rvooobb", "ci.Tvvoobb", "ci.Gvob", -0.5, 0, Nob, Nob, Nvb, Nvb);
  // With the vooo integrals the ab block feeds the beta residual and ba the alpha one. With the
  // vvvo integrals below it is the other way round.
  ten_contract_vvooo_bijk_bajk_open("ci.Rvoooab", "ci.Tvvooab", "ci.Gvob", -1, 1, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bijk_bajk_open("ci.Rvoooba", "ci.Tvvooba", "ci.Gvoa", -1, 1, Nob, Noa, Nvb, Nva);
  ten_contract_vvvoo_bcaj_bcij_open("ci.Rvvvoaa", "ci.Tvvooaa", "ci.Gvoa", 0.5, 1, Noa, Noa, Nva, Nva);
  ten_contract_vvvoo_bcaj_bcij_open("ci.Rvvvobb", "ci.Tvvoobb", "ci.Gvob", 0.5, 1, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvoo_bcaj_bcij_open("ci.Rvvvoab", "ci.Tvvooab", "ci.Gvoa", 1, 1, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_bcaj_bcij_open("ci.Rvvvoba", "ci.Tvvooba", "ci.Gvob", 1, 1, Nob, Noa, Nvb, Nva);
  // Singles amplitudes T = -G / D, kept in "ci.Tvoa" and "ci.Tvob" for the doubles source below
  // and for the density routine.
  ten_apply_denominator_vo("ci.Tvoa", "ci.Gvoa", "ci.eoa", "ci.eva", 0.0, -1.0, Noa, Nva, -1);
  ten_apply_denominator_vo("ci.Tvob", "ci.Gvob", "ci.eob", "ci.evb", 0.0, -1.0, Nob, Nvb, -1);
  double ea = 0.0, eb = 0.0;
  ten_dot_replicated_slots("ci.Tvoa", "ci.Gvoa", &ea, 0, 0, 1, Nva, Noa);
  ten_dot_replicated_slots("ci.Tvob", "ci.Gvob", &eb, 0, 0, 1, Nvb, Nob);
  const Open o{s};
  // The contractions into Y take no beta and add to it, so it is cleared first.
  for (const Block& b : {o.aa(), o.bb(), o.ab()}) o.combine(rec("Yvvoo", b.name), rec("Yvvoo", b.name), 0.0, 0.0, 0, b);
  // As in MP3, the same-spin blocks take one arrangement with weight 4 and are antisymmetrized at
  // the end.
  ten_contract_vvvoo_abcj_ci_open("ci.Yvvooaa", "ci.Rvvvoaa", "ci.Tvoa", 4, Noa, Noa, Nva, Nva);
  ten_contract_vvvoo_abcj_ci_open("ci.Yvvoobb", "ci.Rvvvobb", "ci.Tvob", 4, Nob, Nob, Nvb, Nvb);
  // The ab block gets separate products with the alpha and the beta singles, since no
  // antisymmetrization can generate one from the other.
  ten_contract_vvvoo_abcj_ci_open("ci.Yvvooab", "ci.Rvvvoab", "ci.Tvoa", 2, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_baci_cj_open("ci.Yvvooab", "ci.Rvvvoba", "ci.Tvob", 2, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_akij_bk_open("ci.Yvvooaa", "ci.Rvoooaa", "ci.Tvoa", -4, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_akij_bk_open("ci.Yvvoobb", "ci.Rvooobb", "ci.Tvob", -4, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_akij_bk_open("ci.Yvvooab", "ci.Rvoooab", "ci.Tvob", -2, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bkji_ak_open("ci.Yvvooab", "ci.Rvoooba", "ci.Tvoa", -2, Noa, Nob, Nva, Nvb);
  ten_antisymmetrize_vvoo_baji_open("ci.Yvvooaa", Noa, Nva);
  ten_antisymmetrize_vvoo_baji_open("ci.Yvvoobb", Nob, Nvb);
  if (own_b) rec_free("ci.Gvob");
  if (own_a) rec_free("ci.Gvoa");
  return 0.5 * eb + 0.5 * ea;
}

// Needs the singles left by cc_singles_ccd4s_open. If the pieces go into "ci.Rvooo" and
// "ci.Rvvvo", that call must be finished first, because it still reads those records as integrals.
void cc_density_ccd4s_singles_open(const char* Pvooo, const char* Pvvvo, const OpenSizes& s, int32_t full,
                                   int32_t accumulate) {
  const int32_t Noa = s.Noa, Nob = s.Nob, Nva = s.Nva, Nvb = s.Nvb;
  // One beta serves the whole routine because each output record is written by exactly one call.
  const double beta = accumulate != 0 ? 1.0 : 0.0;
  if (full != 0) {
    // Occupied blocks get -1 and virtual blocks +1, so the trace is unchanged: a single amplitude
    // of 0.1 takes 0.01 from its occupied diagonal element and adds 0.01 to its virtual one.
    ten_contract_voo_ai_aj("ci.Dooa", "ci.Tvoa", "ci.Tvoa", -1.0, beta, Noa, Nva);
    ten_contract_voo_ai_aj("ci.Doob", "ci.Tvob", "ci.Tvob", -1.0, beta, Nob, Nvb);
    ten_contract_vvo_ai_bi("ci.Dvva", "ci.Tvoa", "ci.Tvoa", 1.0, beta, Noa, Nva);
    ten_contract_vvo_ai_bi("ci.Dvvb", "ci.Tvob", "ci.Tvob", 1.0, beta, Nob, Nvb);
  } else {
    // One call for each spin handles the occupied and virtual diagonals together; the full blocks
    // are not touched.
    ten_add_singles_diagonal_density("ci.Tvoa", "ci.Tvoa", "ci.doa", "ci.dva", 1.0, beta, Noa, Nva);
    ten_add_singles_diagonal_density("ci.Tvob", "ci.Tvob", "ci.dob", "ci.dvb", 1.0, beta, Nob, Nvb);
  }
  ten_transpose_vvoo_baji_open("ci.Tvvooba", "ci.Tvvooab", 0.0, 1.0, Noa, Nob, Nva, Nvb);
  const std::string o(Pvooo), v(Pvvvo);
  ten_contract_vvooo_acjk_ci_open((o + "aa").c_str(), "ci.Tvvooaa", "ci.Tvoa", -1, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_acjk_ci_open((o + "bb").c_str(), "ci.Tvvoobb", "ci.Tvob", -1, beta, Nob, Nob, Nvb, Nvb);
  // The summed virtual c is the second index of the doubles, so block ab pairs with the beta
  // singles and ba with the alpha ones.
  ten_contract_vvooo_acjk_ci_open((o + "ab").c_str(), "ci.Tvvooab", "ci.Tvob", -2, beta, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_acjk_ci_open((o + "ba").c_str(), "ci.Tvvooba", "ci.Tvoa", -2, beta, Nob, Noa, Nvb, Nva);
  ten_contract_vvvoo_abji_cj_open((v + "aa").c_str(), "ci.Tvvooaa", "ci.Tvoa", 1, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvvoo_abji_cj_open((v + "bb").c_str(), "ci.Tvvoobb", "ci.Tvob", 1, beta, Nob, Nob, Nvb, Nvb);
  // Here the summed index is the first occupied one, so ab pairs with the alpha singles, opposite
  // to the vooo pieces above.
  ten_contract_vvvoo_abji_cj_open((v + "ab").c_str(), "ci.Tvvooab", "ci.Tvoa", 2, beta, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_abji_cj_open((v + "ba").c_str(), "ci.Tvvooba", "ci.Tvob", 2, beta, Nob, Noa, Nvb, Nva);
}

}  // namespace kelvane
