// Every contraction kernel against the index-loop sum of tensor_env, for
// the code and pre-operation combinations its callers pass.  Closed-shell
// cases use No = 3, Nv = 4 (and No = 1 where the diagonal matters); the
// per-spin cases give every index range its own size, so that a swapped
// dimension shows.
#include <array>
#include <cmath>
#include <limits>

#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/tests/tensor_env.h"

namespace kelvane::tensor_test {

namespace {

// Checks the contraction kernels by running them on small records and pairing the Z they leave
// with a plain loop sum of the same formula. A helper builds an Env from index extents, fills the
// operands, calls the kernel and returns both vectors as an Outcome. Where the old Z counts, its
// values go into z0 before the call, because the kernel overwrites the record, and expect() folds
// them into the reference. Ring helpers share the code tables x_form() and y_form(), while
// singles(), pairs() and four() pick a kernel by number. kernel_cases() joins everything into one
// table of names and functions.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// All occupied letters share one size and all virtual letters another. The closed-shell references
// depend on this: they read a record declared as acik under the letters caik, or sum Z in the
// order baij, which fits just when the exchanged letters have equal extents.
Extents closed(int32_t No = 3, int32_t Nv = 4) {
  return {{'i', No}, {'j', No}, {'k', No}, {'l', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}, {'d', Nv}};
}

// beta Z0 + terms, with beta 0 ignoring Z0 (which may be NaN).
std::vector<double> expect(const Env& e, double beta, const std::vector<double>& z0,
                           const std::string& out, const std::vector<Term>& terms) {
  // The letters of out name the storage positions of Z, so the sum comes back in the element order
  // of z0 and the two can be added one by one. Passing baij for a Z declared as abij therefore
  // describes a kernel that adds its result transposed.
  std::vector<double> s = e.sum(out, terms);
  // Skipping the loop is needed and not a shortcut, because 0 * NaN would turn the reference into
  // NaN.
  if (beta != 0.0)
    for (size_t n = 0; n < s.size(); ++n) s[n] += beta * z0[n];
  return s;
}

// X' of the closed-shell ring by pre-operation, as factors of the letters
// (a,c,i,k); Y' likewise of (c,b,k,j).
std::vector<std::pair<double, Factor>> x_form(Env& e, const std::string& X, int32_t pre) {
  // Codes -1 and 2 are the ones that change X: -1 exchanges its first two letters and 2 forms 2
  // X(a,c,i,k) - X(c,a,i,k), which at a = c is just X(a,a,i,k). Any other code, -2 included, reads
  // X as stored; the case ring_x_pre_m2_as_stored pins that down.
  if (pre == -1) return {{1.0, e.f(X, "caik")}};
  if (pre == 2) return {{2.0, e.f(X, "acik")}, {-1.0, e.f(X, "caik")}};
  return {{1.0, e.f(X, "acik")}};
}
std::vector<std::pair<double, Factor>> y_form(Env& e, const std::string& Y, int32_t pre) {
  if (pre == -1) return {{1.0, e.f(Y, "bckj")}};
  if (pre == 2) return {{2.0, e.f(Y, "cbkj")}, {-1.0, e.f(Y, "bckj")}};
  // Y differs from X here: code -2 has a meaning of its own, with the double weight on the
  // exchanged order, 2 Y(b,c,k,j) - Y(c,b,k,j).
  if (pre == -2) return {{2.0, e.f(Y, "bckj")}, {-1.0, e.f(Y, "cbkj")}};
  return {{1.0, e.f(Y, "cbkj")}};
}
// Multiplies out two sums of factors into a flat list of terms. With code 2 on both sides and
// scale 0.7 the coefficients are 2.8, -1.4, -1.4 and 0.7, one term for each pairing of an X form
// with a Y form.
std::vector<Term> products(double scale, const std::vector<std::pair<double, Factor>>& xs,
                           const std::vector<std::pair<double, Factor>>& ys) {
  std::vector<Term> t;
  for (auto& [cx, fx] : xs)
    for (auto& [cy, fy] : ys) t.push_back({scale * cx * cy, {fx, fy}});
  return t;
}

// Runs the closed-shell ring for one triple of codes. The code zc acts on the result, while xp and
// yp act on the operands before the product; the number of virtuals is fixed at 4 and No can be
// lowered to reach the small occupied ranges.
Outcome ring(int32_t zc, int32_t xp, int32_t yp, bool same, double beta, int32_t No = 3) {
  Env e(closed(No, 4));
  e.rec("X", "acik");
  // With same set, no Y record exists and the kernel gets the name X twice. The reference then
  // reads X under the letters cbkj, which fits since closed() gives all virtual letters one size
  // and all occupied letters another.
  if (!same) e.rec("Y", "cbkj");
  // Fill 2 starts Z as NaN when beta is 0. A kernel that multiplied the old Z by zero instead of
  // ignoring it would return NaN and differ from the reference.
  e.rec("Z", "abij", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  const char* Y = same ? "X" : "Y";
  const double s = 0.7;
  ten_contract_vvvooo_acik_cbkj("Z", "X", Y, s, beta, No, 4, zc, xp, yp);
  // With X = Y the Y factors read the X record under Y's letters.
  return {e.read("Z"), expect(e, beta, z0, zc == -1 ? "baij" : "abij",
                              products(s, x_form(e, "X", xp), y_form(e, Y, yp)))};
}

// One product added in both orientations: s R(a,b,i,j) + w R(b,a,i,j).
Outcome ring_both(int32_t xp, int32_t yp, double beta) {
  Env e(closed(3, 4));
  e.rec("X", "acik");
  e.rec("Y", "cbkj");
  e.rec("Z", "abij", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  // The two weights differ in size and in sign, so a kernel that mixed up the two orientations, or
  // used one weight for both, would not reproduce the reference.
  const double s = 0.7, w = -1.9;
  ten_contract_vvvooo_acik_cbkj_both("Z", "X", "Y", s, w, beta, 3, 4, xp, yp);
  std::vector<double> want = expect(e, beta, z0, "abij", products(s, x_form(e, "X", xp), y_form(e, "Y", yp)));
  // The transposed share is summed on its own without beta, since the line above has already
  // counted beta * z0 once. Adding it through expect() with the same beta would count the old Z
  // twice.
  const std::vector<double> swapped = e.sum("baij", products(w, x_form(e, "X", xp), y_form(e, "Y", yp)));
  for (size_t n = 0; n < want.size(); ++n) want[n] += swapped[n];
  return {e.read("Z"), want};
}

// In the per-spin ring a code describes how a record is stored and not an operation on it. With xc
// = -1 the X record is declared as caik, so its blocks are 5 x 3 instead of 3 x 5, and the
// reference uses the same letters. The kernel receives the extents in the order i, j, k, a, b, c.
Outcome ring_open(int32_t xc, int32_t yc, int32_t zc, double beta) {
  Env e({{'i', 2}, {'j', 3}, {'k', 4}, {'a', 3}, {'b', 2}, {'c', 5}});
  e.rec("X", xc == -1 ? "caik" : "acik");
  e.rec("Y", yc == -1 ? "bckj" : "cbkj");
  e.rec("Z", zc == -1 ? "baij" : "abij", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvvooo_acik_cbkj_open("Z", "X", "Y", -1.3, beta, 2, 3, 4, 3, 2, 5, xc, yc, zc);
  return {e.read("Z"), expect(e, beta, z0, zc == -1 ? "baij" : "abij",
                              {{-1.3, {e.f("X", xc == -1 ? "caik" : "acik"),
                                       e.f("Y", yc == -1 ? "bckj" : "cbkj")}}})};
}

Outcome ring_pair(int32_t type, double beta) {
  Env e(closed());
  e.rec("X", "acik");
  e.rec("Y", "cbkj");
  e.rec("Z", "abij", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvvooo_acik_cbkj_pair("Z", "X", "Y", 0.6, beta, 3, 4, type);
  // A type other than 1, -1 and 2 leaves this list empty, and the expected result is then beta *
  // Z0 alone. The case ring_pair_other uses type 3 with beta 0.5 and so expects each element of Z
  // to be halved.
  std::vector<Term> t;
  const double s = 0.6;
  // Type 1 adds the product and its copy with a and b exchanged. Type -1 does the same with the
  // first two letters of X exchanged. Type 2 is 2 X Y minus the two products in which either Y or
  // X is read with its first two letters exchanged.
  if (type == 1)
    t = {{s, {e.f("X", "acik"), e.f("Y", "cbkj")}}, {s, {e.f("X", "bcik"), e.f("Y", "ackj")}}};
  else if (type == -1)
    t = {{s, {e.f("X", "caik"), e.f("Y", "cbkj")}}, {s, {e.f("X", "cbik"), e.f("Y", "ackj")}}};
  else if (type == 2)
    t = {{2 * s, {e.f("X", "acik"), e.f("Y", "cbkj")}},
         {-s, {e.f("X", "acik"), e.f("Y", "bckj")}},
         {-s, {e.f("X", "caik"), e.f("Y", "cbkj")}}};
  return {e.read("Z"), expect(e, beta, z0, "abij", t)};
}

// The rings with Y the product of the singles T, Y(c,b,k,j) = T(c,k) T(b,j):
// closed codes (type 0) or a pair type, against the loop sum of X' T T.
Outcome ring_singles(int32_t type, int32_t zc, int32_t xp, int32_t yp, double beta) {
  Env e(closed());
  // There is no Y record in this test: X and the replicated T are the only operands, and the
  // kernel has to form Y(c,b,k,j) = T(c,k) T(b,j) from T by itself.
  e.rec("X", "acik");
  e.rec("T", "ck", false);
  e.rec("Z", "abij", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  const double s = -0.8;
  // Y' of a code as sums of two T factors.
  const auto y_tt = [&e](int32_t code) -> std::vector<std::pair<double, std::vector<Factor>>> {
    // Exchanging c and b in T(c,k) T(b,j) gives T(b,k) T(c,j), so these two pairs play the parts
    // of Y as stored and Y exchanged. The codes below then follow y_form() one for one, with two T
    // factors in place of each Y factor.
    const std::vector<Factor> plain = {e.f("T", "ck"), e.f("T", "bj")}, swapped = {e.f("T", "bk"), e.f("T", "cj")};
    if (code == -1) return {{1.0, swapped}};
    if (code == 2) return {{2.0, plain}, {-1.0, swapped}};
    if (code == -2) return {{2.0, swapped}, {-1.0, plain}};
    return {{1.0, plain}};
  };
  // (x pre, y pre, z code, weight) of each term.
  std::vector<std::array<int32_t, 4>> forms;
  // Type 0 tests a single product with the codes given by the caller. The pair types ignore those
  // codes and are spelled out as sums of such products.
  if (type == 0) forms = {{xp, yp, zc, 1}};
  // The second product of type 1 is written with z code -1. X(a,c,i,k) T(b,k) T(c,j) added to
  // Z(b,a,i,j) becomes, after renaming a and b, X(b,c,i,k) T(a,k) T(c,j) in Z(a,b,i,j), which is
  // the second term of type 1 in ring_pair().
  if (type == 1) forms = {{1, 1, 1, 1}, {1, -1, -1, 1}};
  if (type == -1) forms = {{-1, 1, 1, 1}, {-1, -1, -1, 1}};
  // Type 2 as two products: X with 2 Y minus exchanged Y, then exchanged X with Y at weight -1.
  // Type 3 matches none of these lines, so the reference keeps beta * Z0 and nothing more.
  if (type == 2) forms = {{1, 2, 1, 1}, {-1, 1, 1, -1}};
  if (type == 0)
    ten_contract_vvvooo_acik_ck_bj("Z", "X", "T", s, beta, 3, 4, zc, xp, yp);
  else
    ten_contract_vvvooo_acik_ck_bj_pair("Z", "X", "T", s, beta, 3, 4, type);
  // Terms adding transposed (z code -1) as the loop sum over Z(b,a,i,j).
  std::vector<Term> plain_terms, swapped_terms;
  // Each form expands into one term per pairing of an X form with a T pair. Terms with z code -1
  // are collected apart because one call to the loop sum has a single output order.
  for (const auto& [x, y, z, weight] : forms)
    for (auto& [cx, fx] : x_form(e, "X", x))
      for (auto& [cy, fy] : y_tt(y)) {
        const Term term{s * weight * cx * cy, {fx, fy[0], fy[1]}};
        (z == -1 ? swapped_terms : plain_terms).push_back(term);
      }
  std::vector<double> want = expect(e, beta, z0, "abij", plain_terms);
  if (!swapped_terms.empty()) {
    // Beta is 0 here because want already contains beta * z0. The zero vector just fills the
    // argument and is not read.
    const std::vector<double> zero(z0.size(), 0.0), more = expect(e, 0.0, zero, "baij", swapped_terms);
    for (size_t n = 0; n < want.size(); ++n) want[n] += more[n];
  }
  return {e.read("Z"), want};
}

Outcome ring_bcjk_open(int32_t xc, int32_t yc, int32_t zc) {
  // Each extent is shared by at most two letters, one occupied and one virtual, so no two letters
  // of the same class can be exchanged unnoticed.
  Env e({{'i', 2}, {'j', 3}, {'k', 4}, {'a', 3}, {'b', 2}, {'c', 5}});
  const char* xi = xc == -1 ? "caik" : "acik";
  // The meaning of the Y code is easy to reverse: 1 stands for a record stored as cbjk and -1 for
  // one stored as bcjk, although the kernel's name spells bcjk. Here the summed index k is the
  // last letter of both operands, so both are distributed over it.
  const char* yi = yc == -1 ? "bcjk" : "cbjk";
  const char* zi = zc == -1 ? "baij" : "abij";
  e.rec("X", xi);
  e.rec("Y", yi);
  e.rec("Z", zi);
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvvooo_acik_bcjk_open("Z", "X", "Y", 0.9, 0.5, 2, 3, 4, 3, 2, 5, xc, yc, zc);
  return {e.read("Z"), expect(e, 0.5, z0, zi, {{0.9, {e.f("X", xi), e.f("Y", yi)}}})};
}

Outcome ring_caki_open(int32_t xc, int32_t yc, int32_t zc) {
  Env e({{'i', 2}, {'j', 3}, {'k', 4}, {'a', 3}, {'b', 2}, {'c', 5}});
  const char* xi = xc == -1 ? "acki" : "caki";
  const char* yi = yc == -1 ? "bckj" : "cbkj";
  const char* zi = zc == -1 ? "baij" : "abij";
  e.rec("X", xi);
  e.rec("Y", yi);
  // Z is always filled with NaN because the kernel is called with beta 0.0. That is also why the
  // reference below is the bare sum and no z0 is kept.
  e.rec("Z", zi, true, 2);
  ten_contract_vvvooo_caki_cbkj_open("Z", "X", "Y", 1.1, 0.0, 2, 3, 4, 3, 2, 5, xc, yc, zc);
  return {e.read("Z"), e.sum(zi, {{1.1, {e.f("X", xi), e.f("Y", yi)}}})};
}

Outcome ring_caki(int32_t zc, int32_t xc, int32_t yp) {
  Env e(closed());
  e.rec("X", "caki");
  e.rec("Y", "cbkj");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvvooo_caki_cbkj("Z", "X", "Y", 0.8, -0.5, 3, 4, zc, xc, yp);
  // Code -1 reads the one stored X as acki, with its first two letters exchanged. This is the
  // closed-shell convention; ring_caki_open() instead declares the record in the other order.
  std::vector<std::pair<double, Factor>> xs = {{1.0, e.f("X", xc == -1 ? "acki" : "caki")}};
  std::vector<Term> t;
  // Just 2 and -1 are passed on as Y codes and everything else is treated as 1. Handing yp over
  // unchanged would let -2 pick the fourth form of y_form(), which this reference does not use.
  for (auto& [cy, fy] : y_form(e, "Y", yp == 2 || yp == -1 ? yp : 1))
    t.push_back({0.8 * cy, {xs[0].second, fy}});
  return {e.read("Z"), expect(e, -0.5, z0, zc == -1 ? "baij" : "abij", t)};
}

Outcome abck_ckij(bool open) {
  // In the per-spin variant k has the extent of j and c that of a, so the kernel can do with four
  // sizes: 2 for i, 3 for j and k, 4 for a and c, and 5 for b.
  Env e = open ? Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}, {'c', 4}, {'b', 5}}) : Env(closed());
  e.rec("X", "abck");
  e.rec("Y", "ckij");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  if (open) ten_contract_vvvooo_abck_ckij_open("Z", "X", "Y", 0.3, 2, 3, 4, 5);
  else ten_contract_vvvooo_abck_ckij("Z", "X", "Y", 0.3, 3, 4);
  return {e.read("Z"), expect(e, 1.0, z0, "abij", {{0.3, {e.f("X", "abck"), e.f("Y", "ckij")}}})};
}

Outcome back_ckji() {
  // The pairing of extents differs from abck_ckij(): here the summed k goes with i and c goes with
  // b. The sizes handed over are 3 for i and k, 2 for j, 4 for a, and 5 for b and c.
  Env e({{'i', 3}, {'k', 3}, {'j', 2}, {'a', 4}, {'b', 5}, {'c', 5}});
  e.rec("X", "back");
  e.rec("Y", "ckji");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvvooo_back_ckji_open("Z", "X", "Y", -0.4, 3, 2, 4, 5);
  return {e.read("Z"), expect(e, 1.0, z0, "abij", {{-0.4, {e.f("X", "back"), e.f("Y", "ckji")}}})};
}

// Codes xm and ym exchange the last two letters of their operand, so X is read as alki and Y as
// bklj, while zc exchanges a and b in the result. The kernel adds to Z, hence the factor 1.0 on z0
// and the finite start values.
Outcome alik_bkjl(int32_t xm, int32_t ym, int32_t zc) {
  Env e(closed());
  e.rec("X", "alik");
  e.rec("Y", "bkjl");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvoooo_alik_bkjl("Z", "X", "Y", 0.45, 3, 4, xm, ym, zc);
  return {e.read("Z"), expect(e, 1.0, z0, zc == -1 ? "baij" : "abij",
                              {{0.45, {e.f("X", xm == -1 ? "alki" : "alik"),
                                       e.f("Y", ym == -1 ? "bklj" : "bkjl")}}})};
}

Outcome alik_bkjl_open() {
  // The summed letters k and l share the extent 4, which differs from both i and j, so a kernel
  // that ran a summation over an outer occupied range would give another result. The sizes are
  // passed as i, j, the common k and l, a, b.
  Env e({{'i', 2}, {'j', 3}, {'k', 4}, {'l', 4}, {'a', 3}, {'b', 5}});
  e.rec("X", "alik");
  e.rec("Y", "bkjl");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvoooo_alik_bkjl_open("Z", "X", "Y", 0.45, 2, 3, 4, 3, 5);
  return {e.read("Z"), expect(e, 1.0, z0, "abij", {{0.45, {e.f("X", "alik"), e.f("Y", "bkjl")}}})};
}

Outcome bkli_alkj_open() {
  // The summed k has the extent of i and l that of j. X carries b, k, l, i and Y carries a, l, k,
  // j, so both summed letters stand in opposite order in the two records and the kernel has to
  // pair them by meaning and not by position.
  Env e({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}, {'b', 5}});
  e.rec("X", "bkli");
  e.rec("Y", "alkj");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  ten_contract_vvoooo_bkli_alkj_open("Z", "X", "Y", 1.2, 2, 3, 4, 5);
  return {e.read("Z"), expect(e, 1.0, z0, "abij", {{1.2, {e.f("X", "bkli"), e.f("Y", "alkj")}}})};
}

// Four kernels that differ in where the summed pair k, l stands in X: in front when broadcast_x is
// set, at the back otherwise. Y and Z have the same layout in all four, and each kernel adds to Z.
Outcome hole(bool broadcast_x, bool open) {
  Env e = open ? Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}, {'b', 5}}) : Env(closed());
  const char* xi = broadcast_x ? "klij" : "ijkl";
  e.rec("X", xi);
  e.rec("Y", "abkl");
  e.rec("Z", "abij");
  const std::vector<double> z0 = e.get("Z").v;
  // The closed kernel for the order ijkl takes no scale argument, so its reference has to use 1.0;
  // the other three receive 0.35.
  const double s = open || broadcast_x ? 0.35 : 1.0;
  if (broadcast_x && open) ten_contract_vvoooo_klij_abkl_open("Z", "X", "Y", s, 2, 3, 4, 5);
  else if (broadcast_x) ten_contract_vvoooo_klij_abkl("Z", "X", "Y", s, 3, 4);
  else if (open) ten_contract_vvoooo_ijkl_abkl_open("Z", "X", "Y", s, 2, 3, 4, 5);
  else ten_contract_vvoooo_ijkl_abkl("Z", "X", "Y", 3, 4);
  return {e.read("Z"), expect(e, 1.0, z0, "abij", {{s, {e.f("X", xi), e.f("Y", "abkl")}}})};
}

Outcome ladder(int32_t No, bool open, int32_t triangle) {
  // No has a meaning in the closed variant alone; the open one has fixed extents, which is why its
  // table entries pass 0. There i is 3 and j is 2, so the block grid is not square and exchanging
  // the two would show.
  Env e = open ? Env({{'i', 3}, {'j', 2}, {'a', 3}, {'c', 3}, {'b', 4}, {'d', 4}})
               : Env(closed(No, 4));
  e.rec("X", "abcd");
  e.rec("Y", "cdji");
  e.rec("Z", "abji");
  const std::vector<double> z0 = e.get("Z").v;
  const double s = open ? 0.6 : 1.0;
  if (open) ten_contract_vvvvoo_abcd_cdij_open("Z", "X", "Y", s, 2, 3, 3, 4, triangle);
  else ten_contract_vvvvoo_abcd_cdij("Z", "X", "Y", No, 4);
  // This is the full sum for all pairs, without the old Z. The loop below weights it per block and
  // adds z0, which expect() cannot do because its factors apply to the whole record.
  std::vector<double> want = e.sum("abji", {{s, {e.f("X", "abcd"), e.f("Y", "cdji")}}});
  // Triangle: blocks j > i untouched, j < i doubled.
  const int32_t nj = e.ext().at('j'), ni = e.ext().at('i');
  const int64_t B = int64_t{e.ext().at('a')} * e.ext().at('b');
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int64_t p = 0; p < B; ++p) {
        // Position of element p of block (j, i) in a record with the letters abji, where i runs
        // slowest. With nj = 2 and B = 12, the block j = 1, i = 2 starts at (2 * 2 + 1) * 12 = 60.
        const int64_t n = (i * int64_t{nj} + j) * B + p;
        // With the triangle on, a block with j < i gets twice its sum, a diagonal block gets it
        // once and a block with j > i keeps the old Z exactly. For i = 1 this means weight 2 at j
        // = 0 and weight 1 at j = 1. Without the triangle each weight is 1.
        const double w = !triangle ? 1.0 : j < i ? 2.0 : j == i ? 1.0 : 0.0;
        want[n] = z0[n] + w * want[n];
      }
  return {e.read("Z"), want};
}

Outcome density_piece(bool open, double beta) {
  Env e = open ? Env({{'i', 2}, {'j', 3}, {'a', 3}, {'c', 3}, {'b', 4}, {'d', 4}}) : Env(closed());
  e.rec("Y", "cdij");
  e.rec("X", "abij");
  e.rec("Z", "abcd", true, beta == 0.0 ? 2 : 0);
  const std::vector<double> z0 = e.get("Z").v;
  if (open) ten_contract_vvvvoo_abij_cdij_open("Z", "Y", "X", 0.5, beta, 2, 3, 3, 4);
  else ten_contract_vvvvoo_abij_cdij("Z", "Y", "X", 0.5, beta, 3, 4);
  // The closed kernel is called with 0.5 but its leading coefficient is twice that, 1.0, followed
  // by -0.5 for Y with its first two letters exchanged. The per-spin kernel applies its 0.5 once
  // and has no exchanged term.
  std::vector<Term> t = {{open ? 0.5 : 1.0, {e.f("X", "abij"), e.f("Y", "cdij")}}};
  if (!open) t.push_back({-0.5, {e.f("X", "abij"), e.f("Y", "dcij")}});
  // beta selects the old Z, it does not scale it.
  return {e.read("Z"), expect(e, beta != 0.0 ? 1.0 : 0.0, z0, "abcd", t)};
}

// ------------------------------------------------------------ replicated results
Outcome singles(int32_t which) {
  // Numbers below 100 are closed-shell kernels and those from 100 up their per-spin forms. The Env
  // chosen here serves 100 to 102; later per-spin cases replace it with one whose extents tie
  // together the letters their kernel expects to be equal.
  const bool open = which >= 100;
  Env e = open ? Env({{'i', 2}, {'j', 3}, {'k', 3}, {'l', 4}, {'a', 4}, {'b', 4}, {'c', 5}})
               : Env(closed());
  const double s = 0.55, beta = 0.25;
  std::vector<Term> t;
  std::string out = "ai";
  // b is the weight of the old Z in the reference. It starts as 1.0 for kernels that add to Z; a
  // case sets it to beta when its kernel takes one, or to 0.0 when the kernel overwrites a
  // NaN-filled Z.
  double b = 1.0;
  // The lambda captures by reference and declares Z with whatever out and e hold at the time of
  // the call. A case that changes either of them has to do so before calling z().
  auto z = [&] { e.rec("Z", out, false); };
  std::vector<double> z0;
  switch (which) {
    case 0:
      e.rec("X", "bcaj"), e.rec("Y", "bcij"), z(), z0 = e.get("Z").v;
      ten_contract_vvvoo_bcaj_bcij("X", "Y", "Z", 3, 4);
      t = {{2.0, {e.f("X", "bcaj"), e.f("Y", "bcij")}}, {-1.0, {e.f("X", "bcaj"), e.f("Y", "cbij")}}};
      break;
    // Both modes use the same pair of terms and move the double weight. With s = 0.55, mode 0
    // gives 1.1 on X(a,b,c,j) and -0.55 on X(b,a,c,j), and mode -2 gives -0.55 and 1.1.
    case 1:
    case 2:
      e.rec("X", "abcj"), e.rec("Y", "cbij"), z(), z0 = e.get("Z").v;
      ten_contract_vvvoo_abcj_cbij("X", "Y", "Z", s, 3, 4, which == 1 ? 0 : -2);
      t = {{(which == 1 ? 2.0 : -1.0) * s, {e.f("X", "abcj"), e.f("Y", "cbij")}},
           {(which == 1 ? -1.0 : 2.0) * s, {e.f("X", "bacj"), e.f("Y", "cbij")}}};
      break;
    case 3:
      // Z is declared directly with the NaN fill instead of through z(), and z0 stays empty. That
      // is in order since b becomes 0.0 and expect() then never indexes z0.
      e.rec("X", "bijk"), e.rec("Y", "bajk"), e.rec("Z", out, false, 2);
      ten_contract_vvooo_bijk_bajk("X", "Y", "Z", s, 0.0, 3, 4);
      t = {{2 * s, {e.f("X", "bijk"), e.f("Y", "bajk")}}, {-s, {e.f("X", "bijk"), e.f("Y", "abjk")}}};
      b = 0.0;
      break;
    // Cases 4 and 5 differ in where X holds the free index i: third here, last in case 5. Since
    // the last index is the distributed one, the outer index of X is summed over here and is free
    // there.
    case 4:
      e.rec("X", "bjik"), e.rec("Y", "abjk"), z(), z0 = e.get("Z").v;
      ten_contract_vvooo_bjik_abjk("X", "Y", "Z", s, 3, 4);
      t = {{s, {e.f("X", "bjik"), e.f("Y", "abjk")}}};
      break;
    case 5:
      e.rec("X", "bjki"), e.rec("Y", "abjk"), z(), z0 = e.get("Z").v;
      ten_contract_vvooo_bjki_abjk("X", "Y", "Z", s, 3, 4);
      t = {{s, {e.f("X", "bjki"), e.f("Y", "abjk")}}};
      break;
    case 6:
      e.rec("X", "ajkl"), e.rec("Y", "ijkl"), z(), z0 = e.get("Z").v;
      ten_contract_voooo_ajkl_ijkl("X", "Y", "Z", s, 3, 4);
      t = {{2 * s, {e.f("X", "ajkl"), e.f("Y", "ijkl")}}, {-s, {e.f("X", "ajkl"), e.f("Y", "jikl")}}};
      break;
    case 7:
      e.rec("X", "ajkl"), e.rec("Y", "klij"), z(), z0 = e.get("Z").v;
      ten_contract_voooo_ajkl_klij("X", "Y", "Z", s, 3, 4);
      t = {{s, {e.f("X", "ajkl"), e.f("Y", "klij")}}};
      break;
    // The three codes select how X is read: 1 as stored, -1 with a and b exchanged, -2 as 2
    // X(a,b,i,j) - X(b,a,i,j). All three use the same stored record and beta 0.25.
    case 8:
    case 9:
    case 10:
      e.rec("X", "abij"), e.rec("Y", "bj", false), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_vvoo_abij_bj("X", "Y", "Z", s, beta, 3, 4, which == 8 ? 1 : which == 9 ? -1 : -2);
      if (which == 8) t = {{s, {e.f("X", "abij"), e.f("Y", "bj")}}};
      if (which == 9) t = {{s, {e.f("X", "baij"), e.f("Y", "bj")}}};
      if (which == 10)
        t = {{2 * s, {e.f("X", "abij"), e.f("Y", "bj")}}, {-s, {e.f("X", "baij"), e.f("Y", "bj")}}};
      break;
    case 11:
      // The result of this kernel is a vector over i, so out has to be changed before z() declares
      // the record.
      out = "i";
      e.rec("X", "aji"), e.rec("Y", "aj", false), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_voo_aji_aj("X", "Y", "Z", s, beta, 3, 4);
      t = {{2 * s, {e.f("X", "aji"), e.f("Y", "aj")}}, {-s, {e.f("X", "aij"), e.f("Y", "aj")}}};
      break;
    case 12:
      e.rec("X", "akij"), e.rec("Y", "kj", false), z(), z0 = e.get("Z").v;
      // The scale passed is -0.5 and the pattern is again 2 s and -s, which gives -1.0 for X as
      // stored and +0.5 for X with its last two letters exchanged.
      ten_contract_vooo_akij_kj("X", "Y", "Z", -0.5, 3, 4);
      t = {{-1.0, {e.f("X", "akij"), e.f("Y", "kj")}}, {0.5, {e.f("X", "akji"), e.f("Y", "kj")}}};
      break;
    case 13:
      e.rec("X", "cabi"), e.rec("Y", "bc", false), z(), z0 = e.get("Z").v;
      ten_contract_vvvo_cabi_bc("X", "Y", "Z", 0.5, 3, 4);
      t = {{1.0, {e.f("X", "cabi"), e.f("Y", "bc")}}, {-0.5, {e.f("X", "acbi"), e.f("Y", "bc")}}};
      break;
    case 14:
    case 15:
      e.rec("X", "ci", false), e.rec("Y", "ca", false), z(), z0 = e.get("Z").v;
      // The kernel takes the square matrix ahead of the ci operand, so Y comes before X in the
      // call. Code -1 transposes that matrix, which the reference expresses by reading it as ac.
      ten_contract_vvo_ci_ca("Z", "Y", "X", s, 3, 4, which == 14 ? 1 : -1);
      t = {{s, {e.f("X", "ci"), e.f("Y", which == 14 ? "ca" : "ac")}}};
      break;
    case 16:
    case 17:
      e.rec("X", "ak", false), e.rec("Y", "ki", false), e.rec("Z", out, false, 2);
      b = 0.0;
      ten_contract_voo_ak_ki("Z", "Y", "X", s, 0.0, 3, 4, which == 16 ? 1 : -1);
      t = {{s, {e.f("X", "ak"), e.f("Y", which == 16 ? "ki" : "ik")}}};
      break;
    case 18:
      // The letter j appears twice in one record. Its repetition in a factor picks the elements
      // with equal second and fourth index, and summing over it yields the partial trace 2
      // X(a,j,i,j) - X(a,j,j,i).
      e.rec("X", "ajij"), e.rec("Z", out, false, 2);
      b = 0.0;
      ten_trace_vooo_ajij("X", "Z", 3, 4);
      t = {{2.0, {e.f("X", "ajij")}}, {-1.0, {e.f("X", "ajji")}}};
      break;
    // ------------------------------------------------ per spin
    case 100:  // n_i 2, n_j 3, n_ab 4, n_c 5
      e.rec("X", "bcaj"), e.rec("Y", "bcij"), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_vvvoo_bcaj_bcij_open("X", "Y", "Z", s, beta, 2, 3, 4, 5);
      t = {{s, {e.f("X", "bcaj"), e.f("Y", "bcij")}}};
      break;
    case 101:
    case 102:  // n_i 2, n_j 3, n_a 4, n_b 4, n_c 5
      // The per-spin code states the storage order: for -1 the record itself is declared as bacj.
      // The closed cases 1 and 2 instead keep one layout and change the coefficients.
      e.rec("X", which == 101 ? "abcj" : "bacj"), e.rec("Y", "cbij"), z(), z0 = e.get("Z").v;
      ten_contract_vvvoo_abcj_cbij_open("X", "Y", "Z", s, 2, 3, 4, 4, 5, which == 101 ? 1 : -1);
      t = {{s, {e.f("X", which == 101 ? "abcj" : "bacj"), e.f("Y", "cbij")}}};
      break;
    case 103:  // n_j 3, n_ik (i, k) 2, n_b 5, n_a 4
      // The Env is replaced before any record is declared, since extents belong to the Env and
      // decide the shapes. The kernel's sizes follow in the order j, the common i and k, b, a.
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'b', 5}, {'a', 4}});
      e.rec("X", "bijk"), e.rec("Y", "bajk"), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_vvooo_bijk_bajk_open("X", "Y", "Z", s, beta, 3, 2, 5, 4);
      t = {{s, {e.f("X", "bijk"), e.f("Y", "bajk")}}};
      break;
    case 104:  // n_i 2, n_jk 3, n_v 4
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}, {'b', 4}});
      e.rec("X", "bjik"), e.rec("Y", "abjk"), z(), z0 = e.get("Z").v;
      ten_contract_vvooo_bjik_abjk_open("X", "Y", "Z", s, 2, 3, 4);
      t = {{s, {e.f("X", "bjik"), e.f("Y", "abjk")}}};
      break;
    case 105:  // n_ij 2, n_k 3, n_a 4, n_b 5
      e = Env({{'i', 2}, {'j', 2}, {'k', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "bjki"), e.rec("Y", "abjk"), z(), z0 = e.get("Z").v;
      ten_contract_vvooo_bjki_abjk_open("X", "Y", "Z", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "bjki"), e.f("Y", "abjk")}}};
      break;
    case 106:  // n_ij 2, n_kl 3, n_v 4
      e = Env({{'i', 2}, {'j', 2}, {'k', 3}, {'l', 3}, {'a', 4}});
      e.rec("X", "ajkl"), e.rec("Y", "ijkl"), z(), z0 = e.get("Z").v;
      ten_contract_voooo_ajkl_ijkl_open("X", "Y", "Z", s, 2, 3, 4);
      t = {{s, {e.f("X", "ajkl"), e.f("Y", "ijkl")}}};
      break;
    case 107:  // jilk: n_ik 2, n_jl 3, n_v 4
      // Two occupied ranges alternate here: i and k have extent 2, j and l have 3. In Y(j,i,l,k)
      // neighbouring positions therefore have different sizes, so reading Y as ijkl would not even
      // fit the shape.
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}});
      e.rec("X", "ajkl"), e.rec("Y", "jilk"), z(), z0 = e.get("Z").v;
      ten_contract_voooo_ajkl_jilk_open("X", "Y", "Z", s, 2, 3, 4);
      t = {{s, {e.f("X", "ajkl"), e.f("Y", "jilk")}}};
      break;
    case 108:
    case 109:  // klij / lkji: n_ik 2, n_jl 3, n_v 4
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}});
      e.rec("X", "ajkl"), e.rec("Y", which == 108 ? "klij" : "lkji"), z(), z0 = e.get("Z").v;
      b = beta;
      if (which == 108) ten_contract_voooo_ajkl_klij_open("X", "Y", "Z", s, beta, 2, 3, 4);
      else ten_contract_voooo_ajkl_lkji_open("X", "Y", "Z", s, beta, 2, 3, 4);
      t = {{s, {e.f("X", "ajkl"), e.f("Y", which == 108 ? "klij" : "lkji")}}};
      break;
    case 110:
    case 111:  // abij_bj: n_i 2, n_j 3, n_a 4, n_b 5
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", which == 110 ? "abij" : "baij"), e.rec("Y", "bj", false), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_vvoo_abij_bj_open("X", "Y", "Z", s, beta, 2, 3, 4, 5, which == 110 ? 1 : -1);
      t = {{s, {e.f("X", which == 110 ? "abij" : "baij"), e.f("Y", "bj")}}};
      break;
    case 112:
    case 113:  // baji_bj: n_j 3, n_i 2, n_b 5, n_a 4
      // Compared with the two cases before, X now has the free index i last and the summed j
      // third. The sizes are passed with the summed letters first in each class: 3 for j, 2 for i,
      // 5 for b, 4 for a.
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", which == 112 ? "baji" : "abji"), e.rec("Y", "bj", false), z(), z0 = e.get("Z").v;
      b = beta;
      ten_contract_vvoo_baji_bj_open("X", "Y", "Z", s, beta, 3, 2, 5, 4, which == 112 ? 1 : -1);
      t = {{s, {e.f("X", which == 112 ? "baji" : "abji"), e.f("Y", "bj")}}};
      break;
    case 114:  // akij_kj: n_i 2, n_jk 3, n_a 4
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}});
      e.rec("X", "akij"), e.rec("Y", "kj", false), z(), z0 = e.get("Z").v;
      ten_contract_vooo_akij_kj_open("X", "Y", "Z", s, 2, 3, 4);
      t = {{s, {e.f("X", "akij"), e.f("Y", "kj")}}};
      break;
    case 115:  // cabi_bc: n_i 2, n_bc 3, n_a 4
      e = Env({{'i', 2}, {'b', 3}, {'c', 3}, {'a', 4}});
      e.rec("X", "cabi"), e.rec("Y", "bc", false), z(), z0 = e.get("Z").v;
      ten_contract_vvvo_cabi_bc_open("X", "Y", "Z", s, 2, 3, 4);
      t = {{s, {e.f("X", "cabi"), e.f("Y", "bc")}}};
      break;
    case 116:  // trace: n_i 2, n_j 3, n_a 4
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}});
      e.rec("X", "ajij"), e.rec("Z", out, false, 2);
      b = 0.0;
      // The per-spin trace has a single term and a scale and beta of its own; beta 0.0 goes with
      // the NaN start of Z. Since i is 2 and j is 3, taking the trace over the wrong index would
      // run over the wrong range.
      ten_trace_vooo_ajij_open("X", "Z", s, 0.0, 2, 3, 4);
      t = {{s, {e.f("X", "ajij")}}};
      break;
  }
  return {e.read("Z"), expect(e, b, z0, out, t)};
}

Outcome pairs(int32_t which) {
  Env e(closed());
  const double s = 0.65, beta = -0.75;
  std::vector<Term> t;
  std::string out;
  // In contrast to singles(), the default weight of the old Z is beta, here -0.75, because most
  // kernels in this switch take one. The overwriting case 6 and the cases 7 and 8 set their own.
  double b = beta;
  std::vector<double> z0;
  // Unlike the lambda in singles(), this one also sets out and stores z0, so a case needs one
  // call. It has to follow any replacement of e and come before the kernel call.
  auto z = [&](const char* idx) {
    out = idx;
    e.rec("Z", out, false);
    z0 = e.get("Z").v;
  };
  switch (which) {
    case 0:
      e.rec("X", "abik"), e.rec("Y", "abjk"), z("ij");
      ten_contract_vvooo_abik_abjk("X", "Y", "Z", s, beta, 3, 4);
      t = {{2 * s, {e.f("X", "abik"), e.f("Y", "abjk")}}, {-s, {e.f("X", "abik"), e.f("Y", "bajk")}}};
      break;
    case 1:
      e = Env({{'i', 2}, {'j', 2}, {'k', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "abik"), e.rec("Y", "abjk"), z("ij");
      // i and j have to share an extent because the result is a square matrix over one occupied
      // range; k, a and b are summed and each has a size of its own. The sizes are passed as i and
      // j, then k, a, b.
      ten_contract_vvooo_abik_abjk_open("X", "Y", "Z", s, beta, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abik"), e.f("Y", "abjk")}}};
      break;
    case 2:
      e = Env({{'i', 2}, {'j', 2}, {'k', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "abki"), e.rec("Y", "abkj"), z("ij");
      // The summed occupied index is third and the free one last, so the sizes are handed over in
      // the reverse order of case 1: 3 for k first, then 2 for i and j.
      ten_contract_vvooo_abki_abkj_open("X", "Y", "Z", s, beta, 3, 2, 4, 5);
      t = {{s, {e.f("X", "abki"), e.f("Y", "abkj")}}};
      break;
    case 3:
      e.rec("X", "acij"), e.rec("Y", "bcij"), z("ab");
      ten_contract_vvvoo_acij_bcij("X", "Y", "Z", s, beta, 3, 4);
      t = {{2 * s, {e.f("X", "acij"), e.f("Y", "bcij")}}, {-s, {e.f("X", "acij"), e.f("Y", "cbij")}}};
      break;
    case 4:
    case 5:
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', 4}, {'c', 5}});
      // One code governs both operands: with -1 X and Y are both stored with c in front. The free
      // letters a and b have extent 4 and c has 5, so reading one record in the wrong order would
      // not fit its shape.
      e.rec("X", which == 4 ? "acij" : "caij"), e.rec("Y", which == 4 ? "bcij" : "cbij"), z("ab");
      ten_contract_vvvoo_acij_bcij_open("X", "Y", "Z", s, beta, 2, 3, 4, 5, which == 4 ? 1 : -1);
      t = {{s, {e.f("X", which == 4 ? "acij" : "caij"), e.f("Y", which == 4 ? "bcij" : "cbij")}}};
      break;
    case 6:
      e.rec("X", "ckji"), e.rec("Y", "cj", false);
      out = "ik";
      // This kernel has neither scale nor beta and overwrites Z, so the record is declared here
      // with the NaN fill, without z().
      e.rec("Z", out, false, 2);
      b = 0.0;
      ten_contract_vooo_ckji_cj("X", "Y", "Z", 3, 4);
      t = {{2.0, {e.f("X", "ckji"), e.f("Y", "cj")}}, {-1.0, {e.f("X", "ckij"), e.f("Y", "cj")}}};
      break;
    case 7:
    case 8:
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'c', 4}});
      // The code selects the orientation of the result, ki for 1 and ik for -1. Both letters have
      // extent 2, so a missing transposition would not show in the shape and has to show in the
      // values.
      e.rec("X", "ckji"), e.rec("Y", "cj", false), z(which == 7 ? "ki" : "ik");
      b = 0.5;
      ten_contract_vooo_ckji_cj_open("X", "Y", "Z", s, 0.5, 3, 2, 4, which == 7 ? 1 : -1);
      t = {{s, {e.f("X", "ckji"), e.f("Y", "cj")}}};
      break;
    case 9:
      e.rec("X", "ai", false), e.rec("Y", "aj", false), z("ij");
      ten_contract_voo_ai_aj("Z", "X", "Y", s, beta, 3, 4);
      t = {{s, {e.f("X", "ai"), e.f("Y", "aj")}}};
      break;
    case 10:
      e.rec("X", "ai", false), e.rec("Y", "bi", false), z("ab");
      ten_contract_vvo_ai_bi("Z", "X", "Y", s, beta, 3, 4);
      t = {{s, {e.f("X", "ai"), e.f("Y", "bi")}}};
      break;
  }
  return {e.read("Z"), expect(e, b, z0, out, t)};
}

// ------------------------------------------------------------ four-index results
Outcome four(int32_t which) {
  Env e(closed());
  const double s = 0.85;
  std::vector<Term> t;
  std::string out;
  // Kernels without a beta add to Z, which is the default weight 1.0. The cases that overwrite set
  // b to 0.0 and request the NaN fill from z().
  double b = 1.0;
  std::vector<double> z0;
  // The fill code defaults to 0, the start for a Z that is read. Passing 2 makes Z start as NaN,
  // and such a case needs b = 0.0 as well, or the NaN values would enter the reference through z0.
  auto z = [&](const char* idx, int fill = 0) {
    out = idx;
    e.rec("Z", out, true, fill);
    z0 = e.get("Z").v;
  };
  switch (which) {
    // singles-driven doubles and intermediates
    case 0:
      e.rec("X", "abcj"), e.rec("Y", "ci", false), z("abij");
      ten_contract_vvvoo_abcj_ci("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("X", "abcj"), e.f("Y", "ci")}}};
      break;
    case 1:
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'c', 4}, {'b', 5}});
      e.rec("X", "abcj"), e.rec("Y", "ci", false), z("abij");
      ten_contract_vvvoo_abcj_ci_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abcj"), e.f("Y", "ci")}}};
      break;
    case 2:
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', 5}, {'c', 5}});
      e.rec("X", "baci"), e.rec("Y", "cj", false), z("abij");
      ten_contract_vvvoo_baci_cj_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "baci"), e.f("Y", "cj")}}};
      break;
    case 3:
    case 4:
      // The code is applied to one stored X: 1 reads it as cbaj and -1 as bcaj. The kernel has no
      // scale argument, so the coefficient is 1.0.
      e.rec("X", "cbaj"), e.rec("Y", "ci", false), z("abij", 2);
      b = 0.0;
      ten_contract_vvvoo_cbaj_ci("Z", "X", "Y", 3, 4, which == 3 ? 1 : -1);
      t = {{1.0, {e.f("X", which == 3 ? "cbaj" : "bcaj"), e.f("Y", "ci")}}};
      break;
    case 5:
    case 6:
      e = Env({{'i', 2}, {'j', 3}, {'a', 3}, {'b', 4}, {'c', 5}});
      // Same pair of codes per spin, but the record is now declared in the order the code names.
      // With a = 3, b = 4 and c = 5 all virtual extents differ, so they are passed one by one.
      e.rec("X", which == 5 ? "cbaj" : "bcaj"), e.rec("Y", "ci", false), z("abij", 2);
      b = 0.0;
      ten_contract_vvvoo_cbaj_ci_open("Z", "X", "Y", 2, 3, 3, 4, 5, which == 5 ? 1 : -1);
      t = {{1.0, {e.f("X", which == 5 ? "cbaj" : "bcaj"), e.f("Y", "ci")}}};
      break;
    case 7:
      e.rec("X", "akij"), e.rec("Y", "bk", false), z("abij");
      ten_contract_vvooo_akij_bk("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("X", "akij"), e.f("Y", "bk")}}};
      break;
    case 8:
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "akij"), e.rec("Y", "bk", false), z("abij");
      ten_contract_vvooo_akij_bk_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "akij"), e.f("Y", "bk")}}};
      break;
    case 9:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "bkji"), e.rec("Y", "ak", false), z("abij");
      ten_contract_vvooo_bkji_ak_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("Y", "ak"), e.f("X", "bkji")}}};
      break;
    case 10:
      e.rec("X", "abji"), e.rec("Y", "cj", false), z("abci", 2);
      b = 0.0;
      ten_contract_vvvoo_abji_cj("Z", "X", "Y", s, 0.0, 3, 4);
      // X is combined with its copy exchanged in a and b, weighted 1.7 and -0.85 for s = 0.85. The
      // summed occupied index j is third in X, and the free i stays the outer, distributed index
      // of both X and Z.
      t = {{2 * s, {e.f("X", "abji"), e.f("Y", "cj")}}, {-s, {e.f("X", "baji"), e.f("Y", "cj")}}};
      break;
    case 11:
      e = Env({{'j', 2}, {'i', 3}, {'a', 4}, {'c', 4}, {'b', 5}});
      e.rec("X", "abji"), e.rec("Y", "cj", false), z("abci");
      b = 0.5;
      ten_contract_vvvoo_abji_cj_open("Z", "X", "Y", s, 0.5, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abji"), e.f("Y", "cj")}}};
      break;
    case 12:
    case 13:
      e = Env({{'k', 2}, {'i', 3}, {'a', 4}, {'b', 5}, {'c', 3}});
      // The code concerns the result here: -1 declares Z as baci, with 5 x 4 blocks instead of 4 x
      // 5. The reference needs no other change, as out follows the declaration and the term is
      // written with the same letters.
      e.rec("X", "cbki"), e.rec("Y", "ak", false), z(which == 12 ? "abci" : "baci");
      b = -1.5;
      ten_contract_vvvoo_cbki_ak_open("Z", "X", "Y", s, -1.5, 2, 3, 4, 5, 3, which == 12 ? 1 : -1);
      t = {{s, {e.f("Y", "ak"), e.f("X", "cbki")}}};
      break;
    case 14:
    case 15:
      // In the closed form both orders of Z have the same shape, so code 1 and code -1 differ just
      // in which elements are filled. The sum follows through the letters given to z().
      e.rec("X", "bcij"), e.rec("Y", "aj", false), z(which == 14 ? "abci" : "baci", 2);
      b = 0.0;
      ten_contract_vvvoo_bcij_aj("Z", "X", "Y", s, 0.0, 3, 4, which == 14 ? 1 : -1);
      t = {{s, {e.f("Y", "aj"), e.f("X", "bcij")}}};
      break;
    case 16:
      // The virtual pair b, c is summed over and the result keeps a and k from X and i and j from
      // Y. It takes three occupied and one virtual letter, so Z is declared as akij and
      // overwritten.
      e.rec("X", "bcak"), e.rec("Y", "bcij"), z("akij", 2);
      b = 0.0;
      ten_contract_vvvooo_bcak_bcij("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("X", "bcak"), e.f("Y", "bcij")}}};
      break;
    case 17:
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}, {'b', 4}, {'c', 5}});
      e.rec("X", "bcak"), e.rec("Y", "bcij"), z("akij", 2);
      b = 0.0;
      ten_contract_vvvooo_bcak_bcij_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "bcak"), e.f("Y", "bcij")}}};
      break;
    case 18:
      e.rec("X", "acki"), e.rec("Y", "cj", false), z("aijk");
      ten_contract_vvooo_acki_cj("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("X", "acki"), e.f("Y", "cj")}}};
      break;
    case 19:
      e.rec("X", "acji"), e.rec("Y", "ck", false), z("aijk");
      ten_contract_vvooo_acji_ck("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("X", "acji"), e.f("Y", "ck")}}};
      break;
    case 20:
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'a', 4}, {'c', 5}});
      // The extents tie i to k and leave j on its own, and the sizes are passed as j, the common i
      // and k, a, c. Cases 21 and 24 use the same Env, so the three kernels differ in which of the
      // three occupied indices comes from the small matrix.
      e.rec("X", "caij"), e.rec("Y", "ck", false), z("aijk");
      ten_contract_vvooo_caij_ck_open("Z", "X", "Y", s, 3, 2, 4, 5);
      t = {{s, {e.f("X", "caij"), e.f("Y", "ck")}}};
      break;
    case 21:
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'a', 4}, {'c', 5}});
      e.rec("X", "caik"), e.rec("Y", "cj", false), z("aijk");
      ten_contract_vvooo_caik_cj_open("Z", "X", "Y", s, 3, 2, 4, 5);
      t = {{s, {e.f("X", "caik"), e.f("Y", "cj")}}};
      break;
    case 22:
    case 23:
      e.rec("X", "acjk"), e.rec("Y", "ci", false), z("aijk");
      b = 0.3;
      ten_contract_vvooo_acjk_ci("Z", "X", "Y", s, 0.3, 3, 4, which == 22 ? 1 : -2);
      // Code 1 is the plain product. Code -2 takes 2 X(a,c,j,k) - X(c,a,j,k) in its place, with
      // coefficients 1.7 and -0.85. The old Z is scaled by 0.3 in both.
      if (which == 22) t = {{s, {e.f("X", "acjk"), e.f("Y", "ci")}}};
      else t = {{2 * s, {e.f("X", "acjk"), e.f("Y", "ci")}}, {-s, {e.f("X", "cajk"), e.f("Y", "ci")}}};
      break;
    case 24:
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'a', 4}, {'c', 5}});
      e.rec("X", "acjk"), e.rec("Y", "ci", false), z("aijk");
      b = 1.0;  // beta 0.5 selects the unscaled old Z
      ten_contract_vvooo_acjk_ci_open("Z", "X", "Y", s, 0.5, 3, 2, 4, 5);
      t = {{s, {e.f("X", "acjk"), e.f("Y", "ci")}}};
      break;
    // Fock-type terms and singles products
    case 30:
    case 31:
      e.rec("X", "ijkl"), e.rec("Y", "ak", false), e.rec("W", "bl", false), z("abij");
      ten_contract_vvoooo_ijkl_ak_bl("Z", "X", "Y", "W", s, 3, 4, which == 30 ? 0 : 1);
      // Three operands in one term: X is contracted over k with Y and over l with W. With the last
      // kernel argument 1, a second term with Y and W exchanged is added at the same scale.
      t = {{s, {e.f("Y", "ak"), e.f("X", "ijkl"), e.f("W", "bl")}}};
      if (which == 31) t.push_back({s, {e.f("W", "ak"), e.f("X", "ijkl"), e.f("Y", "bl")}});
      break;
    case 32:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "ijkl"), e.rec("Y", "ak", false), e.rec("W", "bl", false), z("abij");
      ten_contract_vvoooo_ijkl_ak_bl_open("Z", "X", "Y", "W", s, 2, 3, 4, 5);
      t = {{s, {e.f("Y", "ak"), e.f("X", "ijkl"), e.f("W", "bl")}}};
      break;
    case 33:
    case 34:
      e.rec("X", "abkj"), e.rec("Y", "ki", false), z("abij", 2);
      b = 0.0;
      // Code -1 transposes the square matrix Y. Both versions read the same stored ki record, and
      // the reference expresses the transposition by the letters ik.
      ten_contract_vvooo_abkj_ki("Z", "X", "Y", s, 0.0, 3, 4, which == 33 ? 1 : -1);
      t = {{s, {e.f("X", "abkj"), e.f("Y", which == 33 ? "ki" : "ik")}}};
      break;
    case 35:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "abkj"), e.rec("Y", "ki", false), z("abij");
      ten_contract_vvooo_abkj_ki_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abkj"), e.f("Y", "ki")}}};
      break;
    case 36:
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "abik"), e.rec("Y", "kj", false), z("abij");
      ten_contract_vvooo_abik_kj_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abik"), e.f("Y", "kj")}}};
      break;
    case 37:
    case 38:
      e.rec("X", "cbij"), e.rec("Y", "ca", false), z("abij");
      b = 0.4;
      ten_contract_vvvoo_cbij_ca("Z", "X", "Y", s, 0.4, 3, 4, which == 37 ? 1 : -1);
      // The matrix Y is read as ca for code 1 and as ac for code -1, again from a single stored
      // record. Beta 0.4 scales the old Z, which is why z() is called without the NaN fill.
      t = {{s, {e.f("Y", which == 37 ? "ca" : "ac"), e.f("X", "cbij")}}};
      break;
    case 39:
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'c', 4}, {'b', 5}});
      e.rec("X", "cbij"), e.rec("Y", "ac", false), z("abij");
      ten_contract_vvvoo_cbij_ca_open("Z", "X", "Y", s, 2, 3, 4, 5, -1);
      t = {{s, {e.f("Y", "ac"), e.f("X", "cbij")}}};
      break;
    case 40:
    case 41:
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', 5}, {'c', 5}});
      e.rec("X", "acij"), e.rec("Y", which == 40 ? "cb" : "bc", false), z("abij");
      // Here the matrix acts on the second virtual index. Since b and c share the extent 5, a
      // matrix stored as bc has the same shape as one stored as cb, and the two codes can be told
      // apart by values alone.
      ten_contract_vvvoo_acij_cb_open("Z", "X", "Y", s, 2, 3, 4, 5, which == 40 ? 1 : -1);
      t = {{s, {e.f("X", "acij"), e.f("Y", which == 40 ? "cb" : "bc")}}};
      break;
    case 42:
    case 43:
      e.rec("X", "ai", false), e.rec("Y", "bj", false), z("abij", which == 42 ? 2 : 0);
      b = which == 42 ? 0.0 : 2.0;
      ten_product_vvoo_ai_bj("Z", "X", "Y", s, b, 3, 4, which == 42 ? 1 : -1);
      // For code -1 out is changed after Z was declared as abij. The storage stays as it is while
      // the terms are summed in the order baij, which amounts to adding the product transposed in
      // a and b.
      out = which == 42 ? "abij" : "baij";
      t = {{s, {e.f("X", "ai"), e.f("Y", "bj")}}, {s, {e.f("Y", "ai"), e.f("X", "bj")}}};
      break;
    case 44:
    case 45:
    case 46: {
      // In mode 0 a and b have to share an extent, because the second term exchanges them between
      // X and Y. The other two modes keep b at 5 so that the two virtual ranges differ.
      e = Env({{'i', 2}, {'j', 3}, {'a', 4}, {'b', which == 46 ? 4 : 5}});
      e.rec("X", "ai", false), e.rec("Y", "bj", false), z(which == 45 ? "baij" : "abij");
      b = 0.5;
      const int32_t mode = which == 44 ? 1 : which == 45 ? -1 : 0;
      ten_product_vvoo_ai_bj_open("Z", "X", "Y", s, 0.5, 2, 3, 4, which == 46 ? 4 : 5, mode);
      t = {{s, {e.f("X", "ai"), e.f("Y", "bj")}}};
      // Mode -1 stores Z as baij and also turns the sign, so the coefficient changes from 0.85 to
      // -0.85.
      if (which == 45) t[0].coef = -s;
      // Mode 0 is antisymmetric in a and b: X(a,i) Y(b,j) - X(b,i) Y(a,j). At a = b the two terms
      // cancel and 0.5 * Z0 is left.
      if (which == 46) t.push_back({-s, {e.f("X", "bi"), e.f("Y", "aj")}});
      break;
    }
    // four-occupied intermediates
    case 50:
    case 51:
      e.rec("X", "abkl"), e.rec("Y", "abij"), z("klij", which == 50 ? 2 : 0);
      b = which == 50 ? 0.0 : 0.5;
      ten_contract_vvoooo_abkl_abij("Z", "X", "Y", s, b, 3, 4, which == 50 ? 1 : -2);
      // Code 1 uses the single coefficient s. Code -2 doubles it and subtracts Y with a and b
      // exchanged, giving 1.7 and -0.85. The first runs on a NaN-filled Z with beta 0.0, the
      // second with beta 0.5.
      t = {{which == 50 ? s : 2 * s, {e.f("X", "abkl"), e.f("Y", "abij")}}};
      if (which == 51) t.push_back({-s, {e.f("X", "abkl"), e.f("Y", "baij")}});
      break;
    case 52:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'a', 4}, {'b', 5}});
      e.rec("X", "abkl"), e.rec("Y", "abij"), z("klij");
      b = 0.5;
      ten_contract_vvoooo_abkl_abij_open("Z", "X", "Y", s, 0.5, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abkl"), e.f("Y", "abij")}}};
      break;
    case 53:
    case 54:
      e.rec("X", "cdkl"), e.rec("Y", "ci", false), e.rec("W", "dj", false), z("ijkl", 2);
      b = 0.0;
      ten_contract_vvoooo_cdkl_ci_dj("Z", "X", "Y", "W", 3, 4, which == 53 ? 0 : 1);
      // Both virtual letters of X are replaced by occupied ones, c through Y and d through W. The
      // kernel has no scale argument, and its last argument 1 adds the term with Y and W
      // exchanged.
      t = {{1.0, {e.f("Y", "ci"), e.f("X", "cdkl"), e.f("W", "dj")}}};
      if (which == 54) t.push_back({1.0, {e.f("W", "ci"), e.f("X", "cdkl"), e.f("Y", "dj")}});
      break;
    case 55:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'c', 4}, {'d', 5}});
      e.rec("X", "cdkl"), e.rec("Y", "ci", false), e.rec("W", "dj", false), z("ijkl", 2);
      b = 0.0;
      ten_contract_vvoooo_cdkl_ci_dj_open("Z", "X", "Y", "W", 2, 3, 4, 5);
      t = {{1.0, {e.f("Y", "ci"), e.f("X", "cdkl"), e.f("W", "dj")}}};
      break;
    case 56:
      e.rec("X", "cjkl"), e.rec("Y", "ci", false), z("ijkl", 2);
      b = 0.0;
      ten_contract_voooo_cjkl_ci("Z", "X", "Y", s, 3, 4);
      t = {{s, {e.f("Y", "ci"), e.f("X", "cjkl")}}};
      break;
    case 57:
      // The letter q stands for the two middle occupied indices taken as one, with 6 = 2 * 3
      // values. That is enough because the kernel changes just the first index: each column of X
      // over c is multiplied by Y, whatever the other indices are.
      e = Env({{'i', 2}, {'q', 6}, {'l', 3}, {'c', 4}});
      e.rec("X", "cql"), e.rec("Y", "ci", false), z("iql", 2);
      b = 0.0;
      ten_contract_voooo_cjkl_ci_open("Z", "X", "Y", s, 2, 3, 4);
      t = {{s, {e.f("Y", "ci"), e.f("X", "cql")}}};
      break;
    case 58:
      e = Env({{'i', 2}, {'k', 2}, {'j', 3}, {'l', 3}, {'c', 4}});
      // X lists its last two occupied letters as l, k while Z ends in k, l. The outer index of X
      // is therefore k and that of Z is l, so the kernel has to regroup the result between the two
      // distributions.
      e.rec("X", "cilk"), e.rec("Y", "cj", false), z("ijkl");
      ten_contract_voooo_cilk_cj_open("Z", "X", "Y", s, 2, 3, 4);
      t = {{s, {e.f("X", "cilk"), e.f("Y", "cj")}}};
      break;
    // three-occupied and three-virtual intermediates
    case 60:
      e.rec("X", "bikl"), e.rec("Y", "bajl"), z("akij", 2);
      b = 0.0;
      ten_contract_vvoooo_bikl_bajl("Z", "X", "Y", 3, 4);
      // Two terms are formed in one call from the same X and Y. The second has i and j exchanged
      // between the operands and reads Y with a in front, so a kernel that dropped either half
      // would differ from the reference.
      t = {{1.0, {e.f("X", "bikl"), e.f("Y", "bajl")}}, {1.0, {e.f("X", "bjkl"), e.f("Y", "abil")}}};
      break;
    case 61:
      e.rec("X", "bjkl"), e.rec("Y", "abil"), z("akij", 2);
      b = 0.0;
      ten_contract_vvoooo_bjkl_abil("Z", "X", "Y", 3, 4);
      // Same operands as case 60 but with the weights -2 and 1, where the positive term reads Y
      // with its first two letters exchanged. Z starts as NaN and is overwritten.
      t = {{-2.0, {e.f("Y", "abil"), e.f("X", "bjkl")}}, {1.0, {e.f("Y", "bail"), e.f("X", "bjkl")}}};
      break;
    case 62:
    case 63:
    case 64: {
      e = Env({{'i', 2}, {'j', 3}, {'k', 3}, {'l', 4}, {'a', 5}, {'b', 3}});
      // The three kernels share one Env and differ in the order of their operands. The two strings
      // are used both to declare the records and to read them in the reference, so the layouts
      // cannot drift apart.
      const char* xi = which == 62 ? "bilk" : which == 63 ? "bikl" : "bjlk";
      const char* yi = which == 62 ? "balj" : which == 63 ? "ablj" : "abil";
      e.rec("X", xi), e.rec("Y", yi), z("akij", 2);
      b = 0.0;
      if (which == 62) ten_contract_vvoooo_bilk_balj_open("Z", "X", "Y", s, 0.0, 2, 3, 4, 5, 3);
      if (which == 63) ten_contract_vvoooo_bikl_ablj_open("Z", "X", "Y", s, 0.0, 2, 3, 4, 5, 3);
      if (which == 64) ten_contract_vvoooo_bjlk_abil_open("Z", "X", "Y", s, 0.0, 2, 3, 4, 5, 3);
      t = {{s, {e.f("X", xi), e.f("Y", yi)}}};
      break;
    }
    case 65:
      e.rec("X", "abjk"), e.rec("Y", "cijk"), z("abci");
      ten_contract_vvvooo_abjk_cijk("Z", "X", "Y", s, 3, 4);
      // The combination 2 X(a,b,j,k) - X(b,a,j,k) is contracted with Y over the pair j, k. With s
      // = 0.85 the coefficients are 1.7 and -0.85, and the result is added to the old Z.
      t = {{2 * s, {e.f("X", "abjk"), e.f("Y", "cijk")}}, {-s, {e.f("X", "bajk"), e.f("Y", "cijk")}}};
      break;
    case 66:
      e = Env({{'j', 2}, {'i', 3}, {'k', 3}, {'a', 4}, {'c', 4}, {'b', 5}});
      e.rec("X", "abjk"), e.rec("Y", "cijk"), z("abci");
      ten_contract_vvvooo_abjk_cijk_open("Z", "X", "Y", s, 2, 3, 4, 5);
      t = {{s, {e.f("X", "abjk"), e.f("Y", "cijk")}}};
      break;
    case 67:
      e.rec("X", "lijk"), e.rec("Y", "al", false), z("aijk");
      ten_contract_voooo_lijk_al("Z", "X", "Y", s, 3, 4);
      // The exchanged term swaps the first two letters of X, which are both occupied here. The
      // index l is summed over, so a is brought in by Y in its place.
      t = {{2 * s, {e.f("Y", "al"), e.f("X", "lijk")}}, {-s, {e.f("Y", "al"), e.f("X", "iljk")}}};
      break;
    case 68:
      e = Env({{'j', 3}, {'l', 3}, {'i', 2}, {'k', 2}, {'a', 4}});
      e.rec("X", "lijk"), e.rec("Y", "al", false), z("aijk");
      ten_contract_voooo_lijk_al_open("Z", "X", "Y", s, 3, 2, 4);
      t = {{s, {e.f("Y", "al"), e.f("X", "lijk")}}};
      break;
    case 69:
    case 70:
      e.rec("X", "aj", false), e.rec("Y", "ik", false), z("aijk");
      ten_product_vooo_aj_ik("Z", "X", "Y", s, 3, 4, -1, which == 69 ? 1 : -1);
      // Y code -1: Y~(i,k) = Y(k,i).
      if (which == 69) t = {{s, {e.f("X", "aj"), e.f("Y", "ki")}}};
      else t = {{s, {e.f("X", "ak"), e.f("Y", "ji")}}};
      break;
    case 71:
      e = Env({{'j', 3}, {'i', 2}, {'k', 2}, {'a', 4}});
      e.rec("X", "aj", false), e.rec("Y", "ik", false), z("aijk");
      ten_product_vooo_aj_ik_open("Z", "X", "Y", s, 3, 2, 4, 1);
      t = {{s, {e.f("X", "aj"), e.f("Y", "ik")}}};
      break;
    case 72:
    case 73:
      e.rec("X", "ca", false), e.rec("Y", "bi", false), z(which == 72 ? "abci" : "baci");
      // The -1 before the last argument says that X is to be transposed, so the stored ca matrix
      // supplies the ac factor in the kernel's name. The last argument gives the order of Z, abci
      // for 1 and baci for -1.
      ten_product_vvvo_ac_bi("Z", "X", "Y", s, 3, 4, -1, which == 72 ? 1 : -1);
      t = {{s, {e.f("X", "ca"), e.f("Y", "bi")}}};
      break;
    case 74:
      e = Env({{'i', 2}, {'a', 3}, {'c', 3}, {'b', 4}});
      e.rec("X", "ac", false), e.rec("Y", "bi", false), z("baci");
      // The per-spin form is tested with the other X code, 1, so X is declared as ac, together
      // with the transposed order baci for Z.
      ten_product_vvvo_ac_bi_open("Z", "X", "Y", s, 2, 3, 4, 1, -1);
      t = {{s, {e.f("X", "ac"), e.f("Y", "bi")}}};
      break;
  }
  return {e.read("Z"), expect(e, b, z0, out, t)};
}

// Turns three ring codes into a function without arguments, so that the table below can name it
// directly. Each instance uses separate X and Y records, beta 0.4 and the default occupied size 3.
template <int32_t A, int32_t B, int32_t C>
Outcome ring_c() { return ring(A, B, C, false, 0.4); }

}  // namespace

// These wrappers stand outside the unnamed namespace, so other source files can run the ring
// checks with codes and beta of their own. This one always uses separate X and Y records.
Outcome ring_closed_case(int32_t z_code, int32_t x_pre, int32_t y_pre, double beta) {
  return ring(z_code, x_pre, y_pre, false, beta);
}
Outcome ring_both_case(int32_t x_pre, int32_t y_pre, double beta) { return ring_both(x_pre, y_pre, beta); }
Outcome ring_open_case(int32_t x_code, int32_t y_code, int32_t z_code, double beta) {
  return ring_open(x_code, y_code, z_code, beta);
}

// The views of a ring with singles: G(a,i) += s sum w_v V_v, the views as
// three-factor sums over the letters of X'(a,c,i,k) Y'(c,b,k,j) T(b,j)
// relabelled per view.
std::vector<std::pair<double, Factor>> pre_form(Env& e, const std::string& R, std::string idx, int32_t pre) {
  // The letters arrive by value and the first two are exchanged in a copy, so both orders are at
  // hand below. Unlike x_form() and y_form(), this works for any relabelling of a record, which
  // the four views need.
  std::string swapped = idx;
  std::swap(swapped[0], swapped[1]);
  if (pre == -1) return {{1.0, e.f(R, swapped)}};
  if (pre == 2) return {{2.0, e.f(R, idx)}, {-1.0, e.f(R, swapped)}};
  return {{1.0, e.f(R, idx)}};
}

// Tests a kernel that evaluates up to four relabelled copies of a ring contracted with T(b,j),
// each with its own weight, and adds them to the replicated G(a,i).
Outcome ring_views(int32_t xp, int32_t yp, std::array<double, 4> w) {
  Env e(closed());
  e.rec("X", "acik");
  e.rec("Y", "cbkj");
  e.rec("T", "bj", false);
  e.rec("G", "ai", false);
  const std::vector<double> g0 = e.get("G").v;
  const double s = -0.6;
  ten_ring_views_bj("G", "X", "Y", "T", s, w.data(), xp, yp, 3, 4);
  // Each row holds the letters of X and Y for one view. The first is the ring itself; the second
  // exchanges a with b and i with j, the third just a with b and the fourth just i with j. T(b,j)
  // and the result G(a,i) keep their letters throughout.
  const char* view_letters[4][2] = {{"acik", "cbkj"}, {"bcjk", "caki"}, {"bcik", "cakj"}, {"acjk", "cbki"}};
  std::vector<Term> t;
  // Views of weight 0 contribute no term, so a case such as {0, 1, 0, 0} compares a single view.
  // In the mixed cases view v enters with s * w[v]; for s = -0.6 and a weight of 2 that is -1.2,
  // multiplied by the coefficients of the two operand codes.
  for (int v = 0; v < 4; ++v)
    for (auto& [cx, fx] : pre_form(e, "X", view_letters[v][0], xp))
      for (auto& [cy, fy] : pre_form(e, "Y", view_letters[v][1], yp))
        if (w[v] != 0.0) t.push_back({s * w[v] * cx * cy, {fx, fy, e.f("T", "bj")}});
  return {e.read("G"), expect(e, 1.0, g0, "ai", t)};
}

const std::vector<KernelCase>& kernel_cases() {
  // The digits in a name are the codes, with m for minus, but their order follows the helper: z,
  // x, y for the closed rings, ring_singles and ring_caki; x, y for ring_both and the views; x, y,
  // z for the open rings and alik_bkjl.
  static const std::vector<KernelCase> cases = {
      {"ring_1_1_2", ring_c<1, 1, 2>},
      {"ring_1_m1_1", ring_c<1, -1, 1>},
      {"ring_m1_m1_m1", ring_c<-1, -1, -1>},
      {"ring_m1_1_2", ring_c<-1, 1, 2>},
      {"ring_m1_m1_m2", ring_c<-1, -1, -2>},
      {"ring_1_2_2", ring_c<1, 2, 2>},
      {"ring_1_1_1", ring_c<1, 1, 1>},
      {"ring_m1_1_m1", ring_c<-1, 1, -1>},
      {"ring_x_pre_m2_as_stored", ring_c<1, -2, 1>},
      {"ring_beta0_nan_z", [] { return ring(1, 2, 2, false, 0.0); }},
      {"ring_x_same_as_y", [] { return ring(1, 1, 2, true, 1.0); }},
      {"ring_no_1", [] { return ring(-1, -1, -1, false, 0.4, 1); }},
      {"ring_no_2", [] { return ring(1, 2, 2, false, 0.0, 2); }},
      {"ring_both_1_m1", [] { return ring_both(1, -1, 0.4); }},
      {"ring_both_2_2_beta0_nan_z", [] { return ring_both(2, 2, 0.0); }},
      {"ring_both_m1_m2", [] { return ring_both(-1, -2, 1.0); }},
      {"ring_open_1_1_1", [] { return ring_open(1, 1, 1, 0.3); }},
      {"ring_open_m1_m1_m1", [] { return ring_open(-1, -1, -1, 0.0); }},
      {"ring_open_m1_1_1", [] { return ring_open(-1, 1, 1, 1.0); }},
      {"ring_open_1_m1_m1", [] { return ring_open(1, -1, -1, 0.3); }},
      {"ring_pair_1", [] { return ring_pair(1, 0.5); }},
      {"ring_pair_m1", [] { return ring_pair(-1, 0.0); }},
      {"ring_pair_2", [] { return ring_pair(2, 1.0); }},
      {"ring_pair_other", [] { return ring_pair(3, 0.5); }},
      {"ring_singles_1_1_1", [] { return ring_singles(0, 1, 1, 1, 0.4); }},
      {"ring_singles_m1_1_m1", [] { return ring_singles(0, -1, 1, -1, 0.0); }},
      {"ring_singles_1_m1_2", [] { return ring_singles(0, 1, -1, 2, 1.0); }},
      {"ring_singles_m1_2_m2", [] { return ring_singles(0, -1, 2, -2, 0.4); }},
      {"ring_singles_1_2_2", [] { return ring_singles(0, 1, 2, 2, 0.0); }},
      {"ring_singles_m1_m1_m1", [] { return ring_singles(0, -1, -1, -1, 0.4); }},
      {"ring_singles_pair_1", [] { return ring_singles(1, 0, 0, 0, 0.5); }},
      {"ring_singles_pair_m1", [] { return ring_singles(-1, 0, 0, 0, 0.0); }},
      {"ring_singles_pair_2", [] { return ring_singles(2, 0, 0, 0, 1.0); }},
      {"ring_singles_pair_other", [] { return ring_singles(3, 0, 0, 0, 0.5); }},
      {"ring_bcjk_open_1_1_1", [] { return ring_bcjk_open(1, 1, 1); }},
      {"ring_bcjk_open_m1_m1_m1", [] { return ring_bcjk_open(-1, -1, -1); }},
      {"ring_caki_open_1_1_1", [] { return ring_caki_open(1, 1, 1); }},
      {"ring_caki_open_m1_m1_m1", [] { return ring_caki_open(-1, -1, -1); }},
      {"ring_caki_1_1_2", [] { return ring_caki(1, 1, 2); }},
      {"ring_caki_1_m1_1", [] { return ring_caki(1, -1, 1); }},
      {"ring_caki_m1_m1_m1", [] { return ring_caki(-1, -1, -1); }},
      {"views_of_ring_1_2_v1", [] { return ring_views(1, 2, {1.0, 0.0, 0.0, 0.0}); }},
      {"views_of_ring_1_2_v2", [] { return ring_views(1, 2, {0.0, 1.0, 0.0, 0.0}); }},
      {"views_of_ring_1_2_v3", [] { return ring_views(1, 2, {0.0, 0.0, 1.0, 0.0}); }},
      {"views_of_ring_1_2_v4", [] { return ring_views(1, 2, {0.0, 0.0, 0.0, 1.0}); }},
      {"views_of_ring_m1_1", [] { return ring_views(-1, 1, {2.0, 2.0, -1.0, -1.0}); }},
      {"views_of_ring_m1_m1", [] { return ring_views(-1, -1, {-1.0, -1.0, 2.0, 2.0}); }},
      {"abck_ckij", [] { return abck_ckij(false); }},
      {"abck_ckij_open", [] { return abck_ckij(true); }},
      {"back_ckji_open", back_ckji},
      {"alik_bkjl_1_1_1", [] { return alik_bkjl(1, 1, 1); }},
      {"alik_bkjl_m1_1_1", [] { return alik_bkjl(-1, 1, 1); }},
      {"alik_bkjl_1_m1_1", [] { return alik_bkjl(1, -1, 1); }},
      {"alik_bkjl_m1_m1_m1", [] { return alik_bkjl(-1, -1, -1); }},
      {"alik_bkjl_open", alik_bkjl_open},
      {"bkli_alkj_open", bkli_alkj_open},
      {"hole_ijkl_abkl", [] { return hole(false, false); }},
      {"hole_ijkl_abkl_open", [] { return hole(false, true); }},
      {"hole_klij_abkl", [] { return hole(true, false); }},
      {"hole_klij_abkl_open", [] { return hole(true, true); }},
      {"ladder", [] { return ladder(3, false, 1); }},
      {"ladder_no_1", [] { return ladder(1, false, 1); }},
      {"ladder_no_2", [] { return ladder(2, false, 1); }},
      {"ladder_open_triangle", [] { return ladder(0, true, 1); }},
      {"ladder_open_full", [] { return ladder(0, true, 0); }},
      {"density_piece_beta0", [] { return density_piece(false, 0.0); }},
      {"density_piece_beta_selects", [] { return density_piece(false, 0.5); }},
      {"density_piece_open", [] { return density_piece(true, 1.0); }},
  };
  // The lambda runs once, on the first call, after cases has been built, and copies it to the
  // front of the full list. Later calls return the same vector, so references to its entries stay
  // valid.
  static std::vector<KernelCase> all = [] {
    std::vector<KernelCase> v = cases;
    // Names and functions are matched by position. A new entry has to go to the same place in both
    // arrays, or every later name would be attached to the wrong kernel.
    static const char* names[] = {
        "bcaj_bcij", "abcj_cbij_mode0", "abcj_cbij_mode_m2", "bijk_bajk_beta0", "bjik_abjk",
        "bjki_abjk", "ajkl_ijkl", "ajkl_klij", "abij_bj_1", "abij_bj_m1", "abij_bj_m2",
        "voo_aji_aj", "vooo_akij_kj", "vvvo_cabi_bc", "vvo_ci_ca_1", "vvo_ci_ca_m1",
        "voo_ak_ki_1", "voo_ak_ki_m1", "trace_vooo_ajij"};
    static Outcome (*const closed_fns[])() = {
        [] { return singles(0); }, [] { return singles(1); }, [] { return singles(2); },
        [] { return singles(3); }, [] { return singles(4); }, [] { return singles(5); },
        [] { return singles(6); }, [] { return singles(7); }, [] { return singles(8); },
        [] { return singles(9); }, [] { return singles(10); }, [] { return singles(11); },
        [] { return singles(12); }, [] { return singles(13); }, [] { return singles(14); },
        [] { return singles(15); }, [] { return singles(16); }, [] { return singles(17); },
        [] { return singles(18); }};
    // The loop bound comes from the names alone, so the function array needs at least as many
    // entries. There are 19 of each here, for the numbers 0 to 18.
    for (size_t n = 0; n < sizeof names / sizeof *names; ++n) v.push_back({names[n], closed_fns[n]});
    static const char* open_names[] = {
        "bcaj_bcij_open", "abcj_cbij_open_1", "abcj_cbij_open_m1", "bijk_bajk_open",
        "bjik_abjk_open", "bjki_abjk_open", "ajkl_ijkl_open", "ajkl_jilk_open",
        "ajkl_klij_open", "ajkl_lkji_open", "abij_bj_open_1", "abij_bj_open_m1",
        "baji_bj_open_1", "baji_bj_open_m1", "akij_kj_open", "cabi_bc_open", "trace_ajij_open"};
    // Entry n runs number 100 + n, which reaches from 100 to 116 for the 17 names above.
    static Outcome (*const open_fns[])() = {
        [] { return singles(100); }, [] { return singles(101); }, [] { return singles(102); },
        [] { return singles(103); }, [] { return singles(104); }, [] { return singles(105); },
        [] { return singles(106); }, [] { return singles(107); }, [] { return singles(108); },
        [] { return singles(109); }, [] { return singles(110); }, [] { return singles(111); },
        [] { return singles(112); }, [] { return singles(113); }, [] { return singles(114); },
        [] { return singles(115); }, [] { return singles(116); }};
    for (size_t n = 0; n < sizeof open_names / sizeof *open_names; ++n)
      v.push_back({open_names[n], open_fns[n]});
    static const char* pair_names[] = {"abik_abjk", "abik_abjk_open", "abki_abkj_open",
                                       "acij_bcij", "acij_bcij_open_1", "acij_bcij_open_m1",
                                       "ckji_cj", "ckji_cj_open_1", "ckji_cj_open_m1",
                                       "voo_ai_aj", "vvo_ai_bi"};
    static Outcome (*const pair_fns[])() = {
        [] { return pairs(0); }, [] { return pairs(1); }, [] { return pairs(2); },
        [] { return pairs(3); }, [] { return pairs(4); }, [] { return pairs(5); },
        [] { return pairs(6); }, [] { return pairs(7); }, [] { return pairs(8); },
        [] { return pairs(9); }, [] { return pairs(10); }};
    for (size_t n = 0; n < sizeof pair_names / sizeof *pair_names; ++n)
      v.push_back({pair_names[n], pair_fns[n]});
    // Here name and function sit side by side, so no positions have to be kept in step. The
    // numbers jump from 24 to 30, 46 to 50 and 58 to 60, as the switch in four() does; a kernel
    // added there is not run from this table until it gets an entry here.
    static const std::pair<const char*, Outcome (*)()> fours[] = {
        {"abcj_ci", [] { return four(0); }},          {"abcj_ci_open", [] { return four(1); }},
        {"baci_cj_open", [] { return four(2); }},     {"cbaj_ci_1", [] { return four(3); }},
        {"cbaj_ci_m1", [] { return four(4); }},       {"cbaj_ci_open_1", [] { return four(5); }},
        {"cbaj_ci_open_m1", [] { return four(6); }},  {"akij_bk", [] { return four(7); }},
        {"akij_bk_open", [] { return four(8); }},     {"bkji_ak_open", [] { return four(9); }},
        {"abji_cj_beta0", [] { return four(10); }},   {"abji_cj_open", [] { return four(11); }},
        {"cbki_ak_open_1", [] { return four(12); }},  {"cbki_ak_open_m1", [] { return four(13); }},
        {"bcij_aj_1", [] { return four(14); }},       {"bcij_aj_m1", [] { return four(15); }},
        {"bcak_bcij", [] { return four(16); }},       {"bcak_bcij_open", [] { return four(17); }},
        {"acki_cj", [] { return four(18); }},         {"acji_ck", [] { return four(19); }},
        {"caij_ck_open", [] { return four(20); }},    {"caik_cj_open", [] { return four(21); }},
        {"acjk_ci_1", [] { return four(22); }},       {"acjk_ci_m2", [] { return four(23); }},
        {"acjk_ci_open", [] { return four(24); }},    {"ijkl_ak_bl_0", [] { return four(30); }},
        {"ijkl_ak_bl_1", [] { return four(31); }},    {"ijkl_ak_bl_open", [] { return four(32); }},
        {"abkj_ki_1", [] { return four(33); }},       {"abkj_ki_m1", [] { return four(34); }},
        {"abkj_ki_open", [] { return four(35); }},    {"abik_kj_open", [] { return four(36); }},
        {"cbij_ca_1", [] { return four(37); }},       {"cbij_ca_m1", [] { return four(38); }},
        {"cbij_ca_open", [] { return four(39); }},    {"acij_cb_open_1", [] { return four(40); }},
        {"acij_cb_open_m1", [] { return four(41); }}, {"product_ai_bj_1", [] { return four(42); }},
        {"product_ai_bj_m1", [] { return four(43); }},
        {"product_ai_bj_open_1", [] { return four(44); }},
        {"product_ai_bj_open_m1", [] { return four(45); }},
        {"product_ai_bj_open_0", [] { return four(46); }},
        {"abkl_abij_1", [] { return four(50); }},     {"abkl_abij_m2", [] { return four(51); }},
        {"abkl_abij_open", [] { return four(52); }},  {"cdkl_ci_dj_0", [] { return four(53); }},
        {"cdkl_ci_dj_1", [] { return four(54); }},    {"cdkl_ci_dj_open", [] { return four(55); }},
        {"cjkl_ci", [] { return four(56); }},         {"cjkl_ci_open", [] { return four(57); }},
        {"cilk_cj_open", [] { return four(58); }},    {"bikl_bajl", [] { return four(60); }},
        {"bjkl_abil", [] { return four(61); }},       {"bilk_balj_open", [] { return four(62); }},
        {"bikl_ablj_open", [] { return four(63); }},  {"bjlk_abil_open", [] { return four(64); }},
        {"abjk_cijk", [] { return four(65); }},       {"abjk_cijk_open", [] { return four(66); }},
        {"lijk_al", [] { return four(67); }},         {"lijk_al_open", [] { return four(68); }},
        {"product_aj_ik_1", [] { return four(69); }}, {"product_aj_ik_m1", [] { return four(70); }},
        {"product_aj_ik_open", [] { return four(71); }},
        {"product_ac_bi_1", [] { return four(72); }}, {"product_ac_bi_m1", [] { return four(73); }},
        {"product_ac_bi_open", [] { return four(74); }}};
    for (auto& [n, f] : fours) v.push_back({n, f});
    return v;
  }();
  return all;
}

}  // namespace kelvane::tensor_test
