// The kernels of the three-index amplitude methods and of the ionised
// states against the index-loop sum of tensor_env, with No = 3, Nv = 4:
// occupied vectors and vo, oo, vv operands on the master, voo, vvo, vooo,
// vvoo, vvvo and oooo records distributed over their last index.  Results
// that the kernels overwrite start as NaN.
#include <string>
#include <vector>

#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/tests/tensor_env.h"

namespace kelvane::tensor_test {

namespace {

// Runs one contraction kernel per numbered case and pairs what it wrote with a loop sum of the
// same formula. ionised_cases() is the table; its entries call case_of(), which builds a fresh
// Env, declares the operands and the result Z, calls the kernel and writes the formula as a list
// of terms. check() then reads Z back and evaluates the terms. The beta given to result() and the
// one given to check() have to agree on being zero, since the first decides whether Z starts as
// NaN and the second whether those starting values enter the reference.
constexpr int32_t kNo = 3, kNv = 4;
constexpr double kS = 0.7;

// Occupied letters get 3 and virtual letters 4, so exchanging an occupied with a virtual dimension
// changes a record's shape. Letters of one class share a size, which is what lets a term read a
// record with two of its letters exchanged.
Extents sizes() {
  return {{'i', kNo}, {'j', kNo}, {'k', kNo}, {'l', kNo}, {'a', kNv}, {'b', kNv}, {'c', kNv}};
}

// beta Z0 + the terms (beta 0: Z0 is NaN and not used).
Outcome check(Env& e, const std::string& out, double beta, const std::vector<double>& z0,
              const std::vector<Term>& terms) {
  std::vector<double> want = e.sum(out, terms);
  // The test on beta cannot be replaced by a plain multiplication: 0 times NaN is NaN, so a Z0
  // filled with NaN would spoil the whole reference.
  if (beta != 0.0)
    for (size_t n = 0; n < want.size(); ++n) want[n] += beta * z0[n];
  return {e.read("Z"), want};
}

// Z declared with the letters `out`, NaN when the kernel must not read it.
std::vector<double> result(Env& e, const std::string& out, bool distributed, double beta) {
  // Fill 2 is the NaN start for a result that the kernel overwrites; a kernel that still added 0 *
  // Z would carry NaN into its answer. The starting values are returned because the kernel call
  // replaces them in the record and check() needs them for beta * Z0.
  return e.rec("Z", out, distributed, beta == 0.0 ? 2 : 0).v;
}

// The number selects kernel and formula. The beta argument matters for cases 0, 8 to 11, 25 and
// 26; the others fix their own value and ignore it. The setup statements are chained with commas,
// which run left to right, so Z is declared and its start saved before the kernel call on the next
// line.
Outcome case_of(int which, double beta) {
  Env e(sizes());
  std::vector<double> z0;
  std::vector<Term> t;
  std::string out;
  auto f = [&](const char* n, const char* idx) { return e.f(n, idx); };
  switch (which) {
    case 0:
      out = "aji", e.rec("X", "akji"), e.rec("Y", "k", false), z0 = result(e, out, true, beta);
      ten_contract_vooo_akji_k("Z", "X", "Y", kS, beta, kNo, kNv);
      t = {{kS, {f("X", "akji"), f("Y", "k")}}};
      break;
    // One stored X serves both terms, the second reading it with j and k exchanged. With kS = 0.7
    // the result is 1.4 Y(i) X(a,j,k) - 0.7 Y(i) X(a,k,j), which at j = k collapses to 0.7 Y(i)
    // X(a,j,j).
    case 1:
      out = "aijk", e.rec("X", "ajk"), e.rec("Y", "i", false), z0 = result(e, out, true, 0.0);
      ten_product_vooo_ajk_i("Z", "X", "Y", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "i"), f("X", "ajk")}}, {-kS, {f("Y", "i"), f("X", "akj")}}};
      break;
    case 2:
      out = "i", e.rec("X", "ajk"), e.rec("Y", "aijk"), z0 = result(e, out, false, 1.0);
      ten_contract_vooo_ajk_aijk("X", "Y", "Z", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "aijk"), f("X", "ajk")}}, {-kS, {f("Y", "aijk"), f("X", "akj")}}};
      break;
    case 3:
      out = "a", e.rec("X", "bkj"), e.rec("Y", "bakj"), z0 = result(e, out, false, 0.0);
      ten_contract_vvoo_bkj_bakj("X", "Y", "Z", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "bakj"), f("X", "bkj")}}, {-kS, {f("Y", "abkj"), f("X", "bkj")}}};
      break;
    case 4:
      out = "abj", e.rec("X", "abji"), e.rec("Y", "i", false), z0 = result(e, out, true, 0.0);
      ten_contract_vvoo_abji_i("Z", "X", "Y", kS, kNo, kNv);
      t = {{kS, {f("X", "abji"), f("Y", "i")}}};
      break;
    case 5:
      out = "j", e.rec("X", "abij"), e.rec("Y", "abi"), z0 = result(e, out, false, 1.0);
      ten_contract_vvoo_abij_abi("X", "Y", "Z", kS, kNo, kNv);
      t = {{2 * kS, {f("X", "abij"), f("Y", "abi")}}, {-kS, {f("X", "abij"), f("Y", "bai")}}};
      break;
    case 6:
      out = "i", e.rec("X", "ai", false), e.rec("Y", "a", false), z0 = result(e, out, false, 1.0);
      ten_contract_vo_ai_a("X", "Y", "Z", kS, kNo, kNv);
      t = {{kS, {f("X", "ai"), f("Y", "a")}}};
      break;
    case 7:
      out = "aij", e.rec("X", "ijkl"), e.rec("Y", "akl"), z0 = result(e, out, true, 1.0);
      ten_contract_voooo_ijkl_akl("Z", "X", "Y", kNo, kNv);
      t = {{1.0, {f("X", "ijkl"), f("Y", "akl")}}};
      break;
    case 8:
      out = "aji", e.rec("Y", "aj", false), e.rec("W", "i", false), z0 = result(e, out, true, beta);
      ten_product_voo_aj_i("Z", "Y", "W", kS, beta, kNo, kNv);
      t = {{kS, {f("Y", "aj"), f("W", "i")}}};
      break;
    case 9:
      out = "aij", e.rec("X", "akj"), e.rec("Y", "ki", false), z0 = result(e, out, true, beta);
      ten_contract_vooo_akj_ki("Z", "X", "Y", kS, beta, kNo, kNv);
      t = {{kS, {f("X", "akj"), f("Y", "ki")}}};
      break;
    case 10:
      out = "aij", e.rec("X", "aik"), e.rec("Y", "kj", false), z0 = result(e, out, true, beta);
      ten_contract_vooo_aik_kj("Z", "X", "Y", kS, beta, kNo, kNv);
      t = {{kS, {f("X", "aik"), f("Y", "kj")}}};
      break;
    case 11:
      out = "aij", e.rec("X", "cij"), e.rec("Y", "ca", false), z0 = result(e, out, true, beta);
      ten_contract_vvoo_cij_ca("Z", "X", "Y", kS, beta, kNo, kNv);
      t = {{kS, {f("X", "cij"), f("Y", "ca")}}};
      break;
    case 12:
      out = "aij", e.rec("X", "acik"), e.rec("Y", "ckj"), z0 = result(e, out, true, 1.0);
      ten_contract_vvooo_acik_ckj("Z", "X", "Y", kNo, kNv);
      t = {{2.0, {f("X", "acik"), f("Y", "ckj")}}, {-1.0, {f("X", "acik"), f("Y", "cjk")}}};
      break;
    case 13:
      out = "aij", e.rec("X", "acki"), e.rec("Y", "ckj"), z0 = result(e, out, true, 1.0);
      ten_contract_vvooo_acki_ckj("Z", "X", "Y", kNo, kNv);
      t = {{-1.0, {f("X", "acki"), f("Y", "ckj")}}};
      break;
    case 14:
      out = "aij", e.rec("X", "ackj"), e.rec("Y", "cik"), z0 = result(e, out, true, 1.0);
      ten_contract_vvooo_ackj_cik("Z", "X", "Y", kNo, kNv);
      t = {{-1.0, {f("X", "ackj"), f("Y", "cik")}}};
      break;
    case 15:
      out = "ab", e.rec("X", "acbi"), e.rec("Y", "ci", false), z0 = result(e, out, false, 0.0);
      ten_contract_vvvo_acbi_ci("X", "Y", "Z", kNo, kNv);
      t = {{2.0, {f("X", "acbi"), f("Y", "ci")}}, {-1.0, {f("X", "cabi"), f("Y", "ci")}}};
      break;
    case 16:
    case 17:
      out = "abi", e.rec("X", "cabj"), e.rec("Y", "cij"), z0 = result(e, out, true, 0.0);
      ten_contract_vvvoo_cabj_cij("X", "Y", "Z", kNo, kNv, which == 16 ? 0 : 2);
      // Mode 0 is a single product. Mode 2 draws three terms from the same two records by
      // exchanging the first two letters of X and the last two of Y; Z is overwritten either way.
      if (which == 16) {
        t = {{1.0, {f("X", "cabj"), f("Y", "cij")}}};
      } else {
        t = {{2.0, {f("X", "acbj"), f("Y", "cji")}},
             {-1.0, {f("X", "cabj"), f("Y", "cji")}},
             {-1.0, {f("X", "acbj"), f("Y", "cij")}}};
      }
      break;
    case 18:
      out = "ij", e.rec("X", "i", false), e.rec("Y", "i", false), z0 = result(e, out, false, 0.0);
      ten_product_oo_i_j("Z", "X", "Y", kS, kNo);
      // The product is symmetrised with half the scale on each order, 0.35 and 0.35, so a diagonal
      // element gets the full 0.7 X(i) Y(i). X and Y are both declared with the letter i and can
      // be read as j because the two letters have the same size.
      t = {{kS / 2, {f("X", "i"), f("Y", "j")}}, {kS / 2, {f("Y", "i"), f("X", "j")}}};
      break;
    case 19:
      out = "ai", e.rec("X", "aij"), e.rec("Y", "j", false), z0 = result(e, out, false, 0.0);
      ten_contract_voo_aij_j("Z", "X", "Y", kS, kNo, kNv);
      t = {{2 * kS, {f("X", "aij"), f("Y", "j")}}, {-kS, {f("X", "aji"), f("Y", "j")}}};
      break;
    case 20:
      out = "ij", e.rec("Y", "aki"), e.rec("X", "akj"), z0 = result(e, out, false, 1.0);
      ten_contract_vooo_akj_aki("Z", "Y", "X", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "aki"), f("X", "akj")}},
           {-kS, {f("Y", "aik"), f("X", "akj")}},
           {2 * kS, {f("Y", "aik"), f("X", "ajk")}},
           {-kS, {f("Y", "aki"), f("X", "ajk")}}};
      break;
    case 21:
      out = "ab", e.rec("Y", "akj"), e.rec("X", "bkj"), z0 = result(e, out, false, 0.0);
      ten_contract_vvoo_bkj_akj("Z", "Y", "X", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "akj"), f("X", "bkj")}}, {-kS, {f("Y", "ajk"), f("X", "bkj")}}};
      break;
    case 22:
      out = "ijkl", e.rec("Y", "cij"), e.rec("X", "ckl"), z0 = result(e, out, true, 0.0);
      ten_contract_voooo_ckl_cij("Z", "Y", "X", kS, kNo, kNv);
      t = {{2 * kS, {f("Y", "cij"), f("X", "ckl")}}, {-kS, {f("Y", "cji"), f("X", "ckl")}}};
      break;
    case 23:
      out = "abij", e.rec("Y", "bik"), e.rec("X", "ajk"), z0 = result(e, out, true, 0.0);
      ten_contract_vvooo_ajk_bik("Z", "Y", "X", kS, kNo, kNv);
      t = {{2 * kS, {f("X", "ajk"), f("Y", "bik")}},
           {-kS, {f("X", "akj"), f("Y", "bik")}},
           {2 * kS, {f("X", "akj"), f("Y", "bki")}},
           {-kS, {f("X", "ajk"), f("Y", "bki")}}};
      break;
    case 25:
    case 26:
      // Both cases fill Z(a,j,i). The last kernel argument says which index Y carries: with 0 Y
      // holds i and X holds j, with 1 the two are exchanged.
      out = "aji", e.rec("Y", which == 25 ? "bai" : "baj"), e.rec("X", which == 25 ? "bj" : "bi", false),
      z0 = result(e, out, true, beta);
      ten_contract_vvo_bai_bj("Z", "Y", "X", kS, beta, kNo, kNv, which == 25 ? 0 : 1);
      t = {{kS, {which == 25 ? f("Y", "bai") : f("Y", "baj"), which == 25 ? f("X", "bj") : f("X", "bi")}}};
      break;
    default:
      // Number 24 arrives here. The coefficients are the expanded product of (2 Y(a,i,k) -
      // Y(a,k,i)) and (2 X(b,j,k) - X(b,k,j)) times kS, which gives 2.8, -1.4, -1.4 and 0.7.
      out = "abij", e.rec("Y", "aik"), e.rec("X", "bjk"), z0 = result(e, out, true, 0.0);
      ten_contract_vvooo_bjk_aik("Z", "Y", "X", kS, kNo, kNv);
      t = {{4 * kS, {f("Y", "aik"), f("X", "bjk")}},
           {-2 * kS, {f("Y", "aki"), f("X", "bjk")}},
           {-2 * kS, {f("Y", "aik"), f("X", "bkj")}},
           {kS, {f("Y", "aki"), f("X", "bkj")}}};
      break;
  }
  // These are the cases whose kernels take no beta and add to the Z they find, so Z0 counts with
  // weight 1. The list has to match the cases that pass 1.0 to result(): a case listed here whose
  // Z started as NaN would get a NaN reference.
  const bool reads = which == 2 || which == 5 || which == 6 || which == 7 || (which >= 12 && which <= 14) ||
                     which == 20;
  return check(e, out, reads ? 1.0 : (which == 0 || (which >= 8 && which <= 11) || which >= 25) ? beta : 0.0, z0, t);
}

}  // namespace

const std::vector<KernelCase>& ionised_cases() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Names ending in beta0 run a kernel on a NaN-filled Z, and the twin without the suffix
  // runs the same kernel with a nonzero beta.
  static const std::vector<KernelCase> all = {
      {"vooo_akji_k_beta0", [] { return case_of(0, 0.0); }},
      {"vooo_akji_k", [] { return case_of(0, -0.4); }},
      {"product_vooo_ajk_i", [] { return case_of(1, 0.0); }},
      {"vooo_ajk_aijk", [] { return case_of(2, 1.0); }},
      {"vvoo_bkj_bakj", [] { return case_of(3, 0.0); }},
      {"vvoo_abji_i", [] { return case_of(4, 0.0); }},
      {"vvoo_abij_abi", [] { return case_of(5, 1.0); }},
      {"vo_ai_a", [] { return case_of(6, 1.0); }},
      {"voooo_ijkl_akl", [] { return case_of(7, 1.0); }},
      {"product_voo_aj_i_beta0", [] { return case_of(8, 0.0); }},
      {"product_voo_aj_i", [] { return case_of(8, 0.5); }},
      {"vooo_akj_ki_beta0", [] { return case_of(9, 0.0); }},
      {"vooo_akj_ki", [] { return case_of(9, 1.0); }},
      {"vooo_aik_kj_beta0", [] { return case_of(10, 0.0); }},
      {"vooo_aik_kj", [] { return case_of(10, 1.0); }},
      {"vvoo_cij_ca_beta0", [] { return case_of(11, 0.0); }},
      {"vvoo_cij_ca", [] { return case_of(11, 1.0); }},
      {"vvooo_acik_ckj", [] { return case_of(12, 1.0); }},
      {"vvooo_acki_ckj", [] { return case_of(13, 1.0); }},
      {"vvooo_ackj_cik", [] { return case_of(14, 1.0); }},
      {"vvvo_acbi_ci", [] { return case_of(15, 0.0); }},
      {"vvvoo_cabj_cij_0", [] { return case_of(16, 0.0); }},
      {"vvvoo_cabj_cij_2", [] { return case_of(17, 0.0); }},
      {"product_oo_i_j", [] { return case_of(18, 0.0); }},
      {"voo_aij_j", [] { return case_of(19, 0.0); }},
      {"vooo_akj_aki", [] { return case_of(20, 1.0); }},
      {"vvoo_bkj_akj", [] { return case_of(21, 0.0); }},
      {"voooo_ckl_cij", [] { return case_of(22, 0.0); }},
      {"vvooo_ajk_bik", [] { return case_of(23, 0.0); }},
      {"vvooo_bjk_aik", [] { return case_of(24, 0.0); }},
      {"vvo_bai_bj_beta0", [] { return case_of(25, 0.0); }},
      {"vvo_bai_bj", [] { return case_of(25, -0.3); }},
      {"vvo_baj_bi", [] { return case_of(26, 1.0); }},
  };
  return all;
}

}  // namespace kelvane::tensor_test
