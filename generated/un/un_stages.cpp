// Orbital blocks of the unrestricted orbital-optimised stages and the
// energy and gradient stage.
#include "generated/un/un_stages.h"

#include <cstdio>
#include <cstring>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/un/un.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// One parsed block name: kind 'h', 'x' or 'v' and the space of each index.
struct BlockName {
  // 'h' marks a one-electron block with two indices, 'x' a two-electron block with a direct and an
  // exchange term, 'v' one with the direct term alone.
  char kind;
  int32_t rank;
  // Values 0 to 5 index UnSpaces::C and UnSpaces::n directly. For an 'h' block the last two
  // entries stay 0, which is also the number of ca, so they must not be read as spaces.
  int32_t space[4];
};

// Turns the two letters at `two` into a space number. Only two characters are compared, so the
// pointer may stand in the middle of a block name: at "oa ca" it gives 1 and ignores the rest.
int32_t space_of(const char* two) {
  // The order must match the layout filled by oo_un_spaces: 3 * spin plus 0 for core, 1 for active
  // occupied, 2 for virtual.
  static const char* const kNames[6] = {"ca", "oa", "va", "cb", "ob", "vb"};
  for (int32_t k = 0; k < 6; ++k)
    if (std::strncmp(two, kNames[k], 2) == 0) return k;
  run_fatal_stop_printf("\n internal error: unknown orbital space in block \"%s\"\n", two);
}

// Relies on the fixed layout of the names: one kind letter, a blank, then two-letter spaces one
// blank apart. In "x va oa oa ca" the spaces start at characters 2, 5, 8 and 11, giving 2, 1, 1,
// 0.
BlockName parse(const char* name) {
  // A kind letter other than 'h' is read as a four-index block; no check is made that it is 'x' or
  // 'v'.
  BlockName b{};
  b.kind = name[0];
  b.rank = b.kind == 'h' ? 2 : 4;
  for (int32_t k = 0; k < b.rank; ++k) b.space[k] = space_of(name + 2 + 3 * k);
  return b;
}

// The product is kept in 64 bits because four-index blocks outgrow 32 bits early: four spaces of
// 250 orbitals give about 3.9e9 doubles. One empty space makes the size 0, which the callers use
// as the sign to skip a block.
int64_t block_doubles(const BlockName& b, const UnSpaces& s) {
  int64_t n = 1;
  for (int32_t k = 0; k < b.rank; ++k) n *= s.n[b.space[k]];
  return n;
}

}  // namespace

// Describes the six spaces as column ranges of Ca and Cb without copying, so both arrays must
// outlive the result. Columns must be ordered core, active occupied, virtual. With N = 10, Nc = 1
// and Noa = 4, oa starts at column 1 and va at column 5 with 5 orbitals.
UnSpaces oo_un_spaces(const double* Ca, const double* Cb, int32_t N, int32_t Nc, int32_t Noa, int32_t Nob) {
  // Widened so that the column offsets below are computed in 64 bits.
  const int64_t n = N;
  UnSpaces s{};
  s.N = N;
  const double* C[2] = {Ca, Cb};
  const int32_t no[2] = {Noa, Nob};
  for (int32_t spin = 0; spin < 2; ++spin) {
    s.C[3 * spin] = C[spin];
    s.C[3 * spin + 1] = C[spin] + n * Nc;
    s.C[3 * spin + 2] = C[spin] + n * (Nc + no[spin]);
    s.n[3 * spin] = Nc;
    s.n[3 * spin + 1] = no[spin];
    s.n[3 * spin + 2] = N - Nc - no[spin];
  }
  return s;
}

// Gives the length of the buffer that oo_un_form_blocks fills. Both take block sizes from
// block_doubles and leave no gaps, so the same names and spaces must be passed to both.
int64_t oo_un_blocks_size(const char* const* names, int32_t count, const UnSpaces& s) {
  int64_t total = 0;
  for (int32_t k = 0; k < count; ++k) total += block_doubles(parse(names[k]), s);
  return total;
}

// The two-electron blocks that end in one space share its first quarter
// step Q(mu,nu,lambda,z) = sum_sigma V(mu,nu,lambda,sigma) C(sigma,z), and
// the blocks whose second electron also starts from one space t share the
// half step R_t(mu,nu,tau,z) = sum_lambda Q(mu,nu,lambda,z) C_t(lambda,tau).
// A block <p q|r s> = (p r|q s) is then finished from R_q over nu with C_r
// and over mu with C_p; the exchange part of <p q||r s> is -(q r|p s), from
// R_p over nu with C_r and over mu with C_q. All steps are blocked
// multiplies of column-major operands.
namespace {

// C (m x n) = beta C + op(A) op(B), every array column after column; code
// -1 reads an operand as its transpose.
void multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t code_a,
              double beta, int32_t code_b = 1) {
  // The dimensions are narrowed to 32 bits here. The largest one passed in this file is at most
  // N^3, which fits up to N = 1290.
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), code_a,
                      code_b, 1, 1.0, beta);
}

// The terms of the two-electron blocks of a list that end in space `last`,
// in list order, the direct term of a block before its exchange term:
// f(k, b, exchange, t) with t the space whose half step the term reads.
// Returns whether there was any.
template <class F>
bool for_each_term(const char* const* names, int32_t count, const UnSpaces& s, int32_t last, F&& f) {
  // Also serves as a test: with an empty callback the return value tells whether any work exists
  // for `last`, before large arrays are taken.
  bool any = false;
  for (int32_t k = 0; k < count; ++k) {
    const BlockName b = parse(names[k]);
    // The kind is tested first because an 'h' block carries 0 in space[3] and would otherwise be
    // taken for a block ending in ca. Blocks of size 0 are dropped here, so callbacks never see an
    // empty dimension.
    if (b.kind == 'h' || b.space[3] != last || block_doubles(b, s) == 0) continue;
    any = true;
    // The direct term reads the half step of the second space, the exchange term that of the
    // first. For "x va oa oa ca" the calls are t = 1 (oa) and then t = 2 (va); a 'v' block makes
    // only the first call.
    for (int32_t term = 0; term < (b.kind == 'x' ? 2 : 1); ++term) f(k, b, term == 1, b.space[term == 0 ? 1 : 0]);
  }
  return any;
}

// Doubles of the work arrays of one term (S and M).
int64_t term_work(const BlockName& b, const UnSpaces& s, bool exchange) {
  // nt is the space already transformed in the half step and nu the one still open; the exchange
  // term swaps the two. With N = 10, nu = 5, nr = 4, nt = 4 and nz = 1 the result is 15 * 16 = 240
  // doubles.
  const int64_t nr = s.n[b.space[2]], nz = s.n[b.space[3]], nt = s.n[b.space[exchange ? 0 : 1]],
                nu = s.n[b.space[exchange ? 1 : 0]];
  return (s.N + nu) * nr * nt * nz;
}

// One term of a block: out(w,x,y,z) += sign M(u,y,t,z) with (u,t) = (w,x)
// for the direct term and (x,w) for the exchange term.
void finish_term(double* out, const double* R, const UnSpaces& s, const BlockName& b, bool exchange,
                 double* work) {
  // The term is built in two multiplies, nu to y and then mu to u, and afterwards sorted into the
  // index order of the block.
  const int64_t N = s.N;
  const int32_t* p = b.space;
  const int64_t np = s.n[p[0]], nq = s.n[p[1]], nr = s.n[p[2]], nz = s.n[p[3]];
  const int64_t nu = exchange ? nq : np, nt = exchange ? np : nq;
  const double* Cu = s.C[exchange ? p[1] : p[0]];
  double* S = work;                     // S(mu,y,t,z): N nr nt nz
  double* M = S + N * nr * nt * nz;     // M(u,y,t,z): nu nr nt nz
  // Each (t,z) slice of R is an N x N matrix in (mu,nu), so the sum over nu is a plain product
  // with C_r from the right.
  for (int64_t tz = 0; tz < nt * nz; ++tz) multiply(R + N * N * tz, s.C[p[2]], S + N * nr * tz, N, N, nr, 1, 0.0);
  // Here S is viewed as one matrix with N rows and nr nt nz columns, which lets a single multiply
  // with the transpose of Cu do the sum over mu for all slices.
  multiply(Cu, S, M, nu, N, nr * nt * nz, -1, 0.0);
  const double sign = exchange ? -1.0 : 1.0;
  for (int64_t z = 0; z < nz; ++z)
    for (int64_t t = 0; t < nt; ++t)
      for (int64_t y = 0; y < nr; ++y) {
        const double* m = M + nu * (y + nr * (t + nt * z));
        for (int64_t u = 0; u < nu; ++u) {
          // M is always ordered (u,y,t,z), but u is the first index of the block in the direct
          // term and the second in the exchange term. With np = 2, nq = 3, nr = 1 and an exchange
          // term, u = 1 and t = 1 move M[4] to out[3].
          const int64_t w = exchange ? t : u, x = exchange ? u : t;
          // Adds rather than assigns, since an 'x' block receives two terms; the block must be
          // zero before its first term.
          out[w + np * (x + nq * (y + nr * z))] += sign * m[u];
        }
      }
}

// The adjoint of finish_term: R(mu,nu,t,z) += sum of the block's term
// turned back over y with C_r and over u with C_u.
void unfinish_term(const double* in, double* R, const UnSpaces& s, const BlockName& b, bool exchange, double* work) {
  // Runs the steps of finish_term backwards: sort the block into M, expand u to mu, then expand y
  // to nu. Each multiply uses the transpose of its forward counterpart.
  const int64_t N = s.N;
  const int32_t* p = b.space;
  const int64_t np = s.n[p[0]], nq = s.n[p[1]], nr = s.n[p[2]], nz = s.n[p[3]];
  const int64_t nu = exchange ? nq : np, nt = exchange ? np : nq;
  const double* Cu = s.C[exchange ? p[1] : p[0]];
  // M comes first in the work array here and S second, the reverse of finish_term; the total is
  // the same, so term_work serves both.
  double* M = work;                  // M(u,y,t,z)
  double* S = M + nu * nr * nt * nz;  // S(mu,y,t,z)
  const double sign = exchange ? -1.0 : 1.0;
  for (int64_t z = 0; z < nz; ++z)
    for (int64_t t = 0; t < nt; ++t)
      for (int64_t y = 0; y < nr; ++y) {
        double* m = M + nu * (y + nr * (t + nt * z));
        for (int64_t u = 0; u < nu; ++u) {
          const int64_t w = exchange ? t : u, x = exchange ? u : t;
          // Assigned, not added, so the work array needs no clearing. The same sign as in the
          // forward direction keeps the two routines adjoint.
          m[u] = sign * in[w + np * (x + nq * (y + nr * z))];
        }
      }
  multiply(Cu, M, S, N, nu, nr * nt * nz, 1, 0.0);
  // The final argument -1 applies C_r transposed, and beta 1 accumulates into R, because several
  // blocks and terms share one half step. The caller must clear R before the first term.
  for (int64_t tz = 0; tz < nt * nz; ++tz) multiply(S + N * nr * tz, s.C[p[2]], R + N * N * tz, N, nr, N, 1, 1.0, -1);
}

}  // namespace

void oo_un_form_blocks(double* out, double** block, const char* const* names, int32_t count, const UnSpaces& s,
                       const double* H, const double* V) {
  // Works in two passes: the first lays out all blocks, completes the 'h' blocks and clears the
  // others; the second adds the two-electron terms, grouped by the last space so that each costly
  // quarter step is done once per space.
  const int64_t N = s.N;
  for (int32_t k = 0; k < count; ++k) {
    const BlockName b = parse(names[k]);
    const int64_t size = block_doubles(b, s);
    // Set even for an empty block, which then has the same start as the block after it. Kernel
    // arguments therefore keep their positions when a space has no orbitals.
    block[k] = out;
    out += size;
    if (size == 0) continue;
    if (b.kind == 'h') {
      oo_transform_two_index(block[k], H, s.C[b.space[0]], s.C[b.space[1]], s.N, s.n[b.space[0]], s.n[b.space[1]],
                             0);
    } else {
      // finish_term only adds, so the two-electron blocks have to start from zero.
      vec_fill(block[k], 0.0, size);
    }
  }
  for (int32_t last = 0; last < 6; ++last) {
    const int64_t nz = s.n[last];
    // A dry pass: if no non-empty block ends in this space, the N^3 nz array and its multiply are
    // skipped.
    if (!for_each_term(names, count, s, last, [](int32_t, const BlockName&, bool, int32_t) {})) continue;
    double* Q = mem_take(N * N * N * nz);
    // V is treated as a matrix with N^3 rows and N columns, so the sum over sigma is one multiply.
    multiply(V, s.C[last], Q, N * N * N, N, nz, 1, 0.0);
    double* R[6] = {};
    for_each_term(names, count, s, last, [&](int32_t k, const BlockName& b, bool exchange, int32_t t) {
      // A half step is formed when the first term asks for it and reused by later terms with the
      // same t and last space. Its contents depend only on those two spaces, not on the block.
      if (R[t] == nullptr) {
        R[t] = mem_take(N * N * s.n[t] * nz);
        // For one z, Q is a matrix with N^2 rows (mu,nu) and N columns lambda, which C_t turns
        // into nt columns.
        for (int64_t z = 0; z < nz; ++z)
          multiply(Q + N * N * N * z, s.C[t], R[t] + N * N * s.n[t] * z, N * N, N, s.n[t], 1, 0.0);
      }
      double* work = mem_take(term_work(b, s, exchange));
      finish_term(block[k], R[t], s, b, exchange, work);
      mem_release(work);
    });
    mem_release(Q);
  }
}

// Position is meaningful: the calls below pass b[0] to b[60] by index, so reordering needs the
// same change in every kernel call. oo_un_densities uses the list too, and its order table assumes
// that the twelve 'h' blocks come first.
const char* const kUnEnergyGradientBlocks[61] = {
    "h ca ca", "h cb cb", "h oa ca", "h ob cb", "h va ca", "h vb cb", "h oa oa", "h ob ob", "h va oa",
    "h vb ob", "h va va", "h vb vb",
    "x ca ca ca ca", "x cb cb cb cb", "v ca cb ca cb",
    "x oa ca ca ca", "x ob cb cb cb", "v oa cb ca cb", "v ob ca cb ca",
    "x va ca ca ca", "x vb cb cb cb", "v va cb ca cb", "v vb ca cb ca",
    "x oa ca oa ca", "x ob cb ob cb", "v oa cb oa cb", "v ob ca ob ca",
    "x va ca oa ca", "x vb cb ob cb", "v va cb oa cb", "v vb ca ob ca",
    "x va ca va ca", "x vb cb vb cb", "v va cb va cb", "v vb ca vb ca",
    "x oa oa oa ca", "x ob ob ob cb", "v oa ob oa cb", "v ob oa ob ca",
    "x va oa oa ca", "x vb ob ob cb", "v va ob ca ob", "v vb oa cb oa",
    "x oa oa oa oa", "x ob ob ob ob", "v oa ob oa ob",
    "x va oa oa oa", "x vb ob ob ob", "v va ob oa ob", "v vb oa ob oa",
    "x va oa va oa", "x vb ob vb ob", "v va ob va ob", "v vb oa vb oa",
    "x va va oa oa", "x vb vb ob ob", "v va vb oa ob",
    "x va va va oa", "x vb vb vb ob", "v va vb va ob", "v vb va vb oa",
};

void oo_un_energy_gradient(const double* H, const double* V, const double* Ca, const double* Cb,
                           const double* T2aa, const double* T2bb, const double* T2ab, double* E0, double* E2,
                           double* Gcoa, double* Gcob, double* Gcva, double* Gcvb, double* Gova, double* Govb,
                           double* Gaa, double* Gbb, double* Gab, double* Fcc_a, double* Fcc_b, double* Foo_a,
                           double* Foo_b, double* Fvv_a, double* Fvv_b, int32_t N, int32_t Nc, int32_t Noa,
                           int32_t Nob) {
  // The stage sizes one buffer for all 61 blocks, forms them from H and V, and hands them to the
  // kernel. The blocks live only until the kernel returns.
  const UnSpaces s = oo_un_spaces(Ca, Cb, N, Nc, Noa, Nob);
  // These must agree with the virtual counts in s, since the kernel reads the blocks with these
  // dimensions.
  const int32_t Nva = N - Nc - Noa, Nvb = N - Nc - Nob;
  double* scratch = mem_take(oo_un_blocks_size(kUnEnergyGradientBlocks, 61, s));
  double* b[61];
  oo_un_form_blocks(scratch, b, kUnEnergyGradientBlocks, 61, s, H, V);
  oo_un_kernel_energy_gradient(E0, E2, Gcoa, Gcob, Gcva, Gcvb, Gova, Govb, Gaa, Gbb, Gab, Fcc_a, Fcc_b, Foo_a,
                               Foo_b, Fvv_a, Fvv_b, T2aa, T2bb, T2ab, b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                               b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15], b[16], b[17], b[18],
                               b[19], b[20], b[21], b[22], b[23], b[24], b[25], b[26], b[27], b[28], b[29], b[30],
                               b[31], b[32], b[33], b[34], b[35], b[36], b[37], b[38], b[39], b[40], b[41], b[42],
                               b[43], b[44], b[45], b[46], b[47], b[48], b[49], b[50], b[51], b[52], b[53], b[54],
                               b[55], b[56], b[57], b[58], b[59], b[60], Nc, Noa, Nob, Nva, Nvb);
  mem_release(scratch);
}

// Ordered as oo_un_kernel_response_rhs is called below, with four 'h' blocks first. It has its own
// numbering, so blocks formed for another stage cannot be passed in its place.
const char* const kUnResponseRhsBlocks[35] = {
    "h va ca", "h vb cb", "h va oa", "h vb ob", "x va ca ca ca", "x vb cb cb cb", "v va cb ca cb", "v vb ca cb ca",
    "x va ca oa ca", "x vb cb ob cb", "v va cb oa cb", "v vb ca ob ca", "x va oa oa ca", "x vb ob ob cb",
    "v va ob ca ob", "v vb oa cb oa", "x oa oa va ca", "x ob ob vb cb", "v oa ob va cb", "v ob oa vb ca",
    "x va va oa ca", "x vb vb ob cb", "v va vb oa cb", "v vb va ob ca", "x va oa oa oa", "x vb ob ob ob",
    "v va ob oa ob", "v vb oa ob oa", "x va va oa oa", "x vb vb ob ob", "v va vb oa ob", "x va va va oa",
    "x vb vb vb ob", "v va vb va ob", "v vb va vb oa",
};

// The first 31 names agree with kUnEnergyGradientBlocks, then the lists part: entry 31 is "v ca vb
// oa cb" here and "x va ca va ca" there. The closing all-virtual blocks grow with the fourth power
// of the virtual counts; 50 orbitals already give 6.25 million doubles each.
const char* const kUnProductBlocks[93] = {
    "h ca ca", "h cb cb", "h oa ca", "h ob cb", "h va ca", "h vb cb", "h oa oa", "h ob ob", "h va oa", "h vb ob",
    "h va va", "h vb vb", "x ca ca ca ca", "x cb cb cb cb", "v ca cb ca cb", "x oa ca ca ca", "x ob cb cb cb",
    "v oa cb ca cb", "v ob ca cb ca", "x va ca ca ca", "x vb cb cb cb", "v va cb ca cb", "v vb ca cb ca",
    "x oa ca oa ca", "x ob cb ob cb", "v oa cb oa cb", "v ob ca ob ca", "x va ca oa ca", "x vb cb ob cb",
    "v va cb oa cb", "v vb ca ob ca", "v ca vb oa cb", "v cb va ob ca", "x va oa ca ca", "x vb ob cb cb",
    "v va ob ca cb", "v vb oa cb ca", "x va ca va ca", "x vb cb vb cb", "v va cb va cb", "v vb ca vb ca",
    "x va va ca ca", "x vb vb cb cb", "v va vb ca cb", "x oa oa oa ca", "x ob ob ob cb", "v oa ob oa cb",
    "v ob oa ob ca", "x va oa oa ca", "x vb ob ob cb", "v va ob oa cb", "v vb oa ob ca", "v va ob ca ob",
    "v vb oa cb oa", "x oa oa va ca", "x ob ob vb cb", "v oa ob va cb", "v ob oa vb ca", "x va oa va ca",
    "x vb ob vb cb", "v va ob va cb", "v vb oa vb ca", "v oa vb va cb", "v ob va vb ca", "x va va oa ca",
    "x vb vb ob cb", "v va vb oa cb", "v vb va ob ca", "x va va va ca", "x vb vb vb cb", "v va vb va cb",
    "v vb va vb ca", "x oa oa oa oa", "x ob ob ob ob", "v oa ob oa ob", "x va oa oa oa", "x vb ob ob ob",
    "v va ob oa ob", "v vb oa ob oa", "x va oa va oa", "x vb ob vb ob", "v va ob va ob", "v vb oa vb oa",
    "x va va oa oa", "x vb vb ob ob", "v va vb oa ob", "x va va va oa", "x vb vb vb ob", "v va vb va ob",
    "v vb va vb oa", "x va va va va", "x vb vb vb vb", "v va vb va vb",
};


void oo_un_response_rhs(const double* H, const double* V, const double* Ca, const double* Cb, const double* T2aa,
                        const double* T2bb, const double* T2ab, double* Rcoa, double* Rcob, double* Rcva, double* Rcvb,
                        double* Rova, double* Rovb, double* Raa, double* Rbb, double* Rab, int32_t N, int32_t Nc,
                        int32_t Noa, int32_t Nob) {
  // Follows the same path as oo_un_energy_gradient with its own list of 35 blocks. Nothing formed
  // here is kept for the response products.
  const UnSpaces s = oo_un_spaces(Ca, Cb, N, Nc, Noa, Nob);
  const int32_t Nva = N - Nc - Noa, Nvb = N - Nc - Nob;
  double* scratch = mem_take(oo_un_blocks_size(kUnResponseRhsBlocks, 35, s));
  double* b[35];
  oo_un_form_blocks(scratch, b, kUnResponseRhsBlocks, 35, s, H, V);
  oo_un_kernel_response_rhs(
      Rcoa, Rcob, Rcva, Rcvb, Rova, Rovb, Raa, Rbb, Rab, T2aa, T2bb, T2ab, b[0], b[1], b[2], b[3], b[4], b[5],
      b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21],
      b[22], b[23], b[24], b[25], b[26], b[27], b[28], b[29], b[30], b[31], b[32], b[33], b[34], Nc, Noa, Nob, Nva,
      Nvb);
  mem_release(scratch);
}

// Takes no memory and transforms nothing, which makes it the cheaper entry for repeated products.
// The array b must come from kUnProductBlocks with the same orbital counts and must stay valid
// across the calls.
void oo_un_product_with_blocks(double* const* b, const double* T2aa, const double* T2bb, const double* T2ab,
                               double* Rcoa, double* Rcob, double* Rcva, double* Rcvb, double* Rova, double* Rovb,
                               double* Raa, double* Rbb, double* Rab, const double* Zcoa, const double* Zcob,
                               const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb,
                               const double* Zaa, const double* Zbb, const double* Zab, int32_t N, int32_t Nc,
                               int32_t Noa, int32_t Nob, int32_t flag) {
  // N is used only to derive the virtual counts.
  const int32_t Nva = N - Nc - Noa, Nvb = N - Nc - Nob;
  // Any nonzero flag selects the first kernel. Both kernels take the same arguments in the same
  // order, so a change to the block list has to be made in both calls.
  if (flag != 0)
    oo_un_kernel_product(
        Rcoa, Rcob, Rcva, Rcvb, Rova, Rovb, Raa, Rbb, Rab, T2aa, T2bb, T2ab, Zcoa, Zcob, Zcva, Zcvb, Zova, Zovb,
        Zaa, Zbb, Zab, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
        b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23], b[24], b[25], b[26], b[27], b[28],
        b[29], b[30], b[31], b[32], b[33], b[34], b[35], b[36], b[37], b[38], b[39], b[40], b[41], b[42], b[43],
        b[44], b[45], b[46], b[47], b[48], b[49], b[50], b[51], b[52], b[53], b[54], b[55], b[56], b[57], b[58],
        b[59], b[60], b[61], b[62], b[63], b[64], b[65], b[66], b[67], b[68], b[69], b[70], b[71], b[72], b[73],
        b[74], b[75], b[76], b[77], b[78], b[79], b[80], b[81], b[82], b[83], b[84], b[85], b[86], b[87], b[88],
        b[89], b[90], b[91], b[92], Nc, Noa, Nob, Nva, Nvb);
  else
    oo_un_kernel_product_base(
        Rcoa, Rcob, Rcva, Rcvb, Rova, Rovb, Raa, Rbb, Rab, T2aa, T2bb, T2ab, Zcoa, Zcob, Zcva, Zcvb, Zova, Zovb,
        Zaa, Zbb, Zab, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
        b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23], b[24], b[25], b[26], b[27], b[28],
        b[29], b[30], b[31], b[32], b[33], b[34], b[35], b[36], b[37], b[38], b[39], b[40], b[41], b[42], b[43],
        b[44], b[45], b[46], b[47], b[48], b[49], b[50], b[51], b[52], b[53], b[54], b[55], b[56], b[57], b[58],
        b[59], b[60], b[61], b[62], b[63], b[64], b[65], b[66], b[67], b[68], b[69], b[70], b[71], b[72], b[73],
        b[74], b[75], b[76], b[77], b[78], b[79], b[80], b[81], b[82], b[83], b[84], b[85], b[86], b[87], b[88],
        b[89], b[90], b[91], b[92], Nc, Noa, Nob, Nva, Nvb);
}

void oo_un_response_product(const double* H, const double* V, const double* Ca, const double* Cb,
                            const double* T2aa, const double* T2bb, const double* T2ab, double* Rcoa, double* Rcob,
                            double* Rcva, double* Rcvb, double* Rova, double* Rovb, double* Raa, double* Rbb,
                            double* Rab, const double* Zcoa, const double* Zcob, const double* Zcva,
                            const double* Zcvb, const double* Zova, const double* Zovb, const double* Zaa,
                            const double* Zbb, const double* Zab, int32_t N, int32_t Nc, int32_t Noa, int32_t Nob,
                            int32_t flag) {
  // Forms all 93 blocks anew on each call and then delegates. When several Z are applied at fixed
  // orbitals, forming the blocks once and calling oo_un_product_with_blocks avoids repeating the
  // transformation.
  const UnSpaces s = oo_un_spaces(Ca, Cb, N, Nc, Noa, Nob);
  double* scratch = mem_take(oo_un_blocks_size(kUnProductBlocks, 93, s));
  double* b[93];
  oo_un_form_blocks(scratch, b, kUnProductBlocks, 93, s, H, V);
  oo_un_product_with_blocks(b, T2aa, T2bb, T2ab, Rcoa, Rcob, Rcva, Rcvb, Rova, Rovb, Raa, Rbb, Rab, Zcoa, Zcob,
                            Zcva, Zcvb, Zova, Zovb, Zaa, Zbb, Zab, N, Nc, Noa, Nob, flag);
  mem_release(scratch);
}

// Adds to P the sum over the two-particle blocks of their back
// transformation B (the adjoint of oo_un_form_blocks), sharing the steps of
// the blocks that end in one space, then replaces P by its average over the
// eight index permutations once: the average is linear and idempotent, so
// this is the sum of the blocks' symmetrised contributions.
void back_transform_blocks(double* P, double* const* block, const char* const* names, int32_t count,
                           const UnSpaces& s) {
  // The passes run opposite to oo_un_form_blocks: blocks are gathered into half steps, half steps
  // into Q, and Q into P. The 'h' blocks are passed over by for_each_term, so the full list can be
  // given.
  const int64_t N = s.N;
  for (int32_t last = 0; last < 6; ++last) {
    const int64_t nz = s.n[last];
    if (!for_each_term(names, count, s, last, [](int32_t, const BlockName&, bool, int32_t) {})) continue;
    double* Q = mem_take(N * N * N * nz);
    // Cleared because each half step is added to it below.
    vec_fill(Q, 0.0, N * N * N * nz);
    double* R[6] = {};
    for_each_term(names, count, s, last, [&](int32_t k, const BlockName& b, bool exchange, int32_t t) {
      if (R[t] == nullptr) {
        R[t] = mem_take(N * N * s.n[t] * nz);
        // Cleared on first use only; later terms with the same t add to what is already there.
        vec_fill(R[t], 0.0, N * N * s.n[t] * nz);
      }
      double* work = mem_take(term_work(b, s, exchange));
      unfinish_term(block[k], R[t], s, b, exchange, work);
      mem_release(work);
    });
    // Runs after all terms of this last space have been gathered, so each half step is expanded
    // from tau to lambda once, however many blocks fed it.
    for (int32_t t = 0; t < 6; ++t) {
      if (R[t] == nullptr) continue;
      for (int64_t z = 0; z < nz; ++z)
        multiply(R[t] + N * N * s.n[t] * z, s.C[t], Q + N * N * N * z, N * N, s.n[t], N, 1, 1.0, -1);
    }
    // Beta 1 keeps the contributions of the last spaces handled before. The averaging must wait
    // until this loop has finished, as it works on the complete sum.
    multiply(Q, s.C[last], P, N * N * N, nz, N, 1, 1.0, -1);
    mem_release(Q);
  }
  auto at = [N](int64_t p, int64_t q, int64_t r, int64_t t) { return p + N * (q + N * (r + N * t)); };
  for (int64_t t = 0; t < N; ++t)
    for (int64_t r = 0; r <= t; ++r)
      for (int64_t q = 0; q < N; ++q)
        for (int64_t p = 0; p <= q; ++p) {
          // The pairs are compared by their codes p + N q and r + N t. For N = 2 the codes are 0,
          // 2 and 3, so 3 of the 9 combinations are skipped and 6 classes remain; a skipped one is
          // covered by the swapped positions in e.
          if (r + N * t < p + N * q) continue;  // each class once: (p,q) <= (r,t) as pairs
          // Positions coincide when indices are equal, but each distinct one then occurs equally
          // often, so dividing by 8 still gives the mean. For p = q with r < t and both different
          // from p, four positions occur twice each.
          const int64_t e[8] = {at(p, q, r, t), at(q, p, r, t), at(p, q, t, r), at(q, p, t, r),
                                at(r, t, p, q), at(t, r, p, q), at(r, t, q, p), at(t, r, q, p)};
          double sum = 0.0;
          // All eight values are read before any is written, so the sum uses only unaveraged
          // elements.
          for (int64_t x : e) sum += P[x];
          const double mean = sum / 8;
          for (int64_t x : e) P[x] = mean;
        }
}

void oo_un_densities(double* Dnn, double* Pnnnn, const double* Ca, const double* Cb, const double* T2aa,
                     const double* T2bb, const double* T2ab, const double* Zcoa, const double* Zcob,
                     const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb,
                     const double* Zaa, const double* Zbb, const double* Zab, int32_t N, int32_t Nc, int32_t Noa,
                     int32_t Nob) {
  // The density blocks pair one to one with the orbital blocks of the
  // energy: the same spaces in the same order.
  const char* const* names = kUnEnergyGradientBlocks;
  // The densities take the reverse route of the energy: the kernel fills blocks over the orbitals,
  // and these are then carried back to the basis, one-particle blocks into Dnn and two-particle
  // blocks into Pnnnn.
  const UnSpaces s = oo_un_spaces(Ca, Cb, N, Nc, Noa, Nob);
  const int32_t Nva = N - Nc - Noa, Nvb = N - Nc - Nob;
  const int64_t size = oo_un_blocks_size(names, 61, s);
  double* scratch = mem_take(size);
  vec_fill(scratch, 0.0, size);
  double* b[61];
  // Repeats the packing of oo_un_form_blocks without forming integrals, since here the blocks are
  // output of the kernel.
  double* at = scratch;
  for (int32_t k = 0; k < 61; ++k) {
    const BlockName n = parse(names[k]);
    b[k] = at;
    at += block_doubles(n, s);
  }
  oo_un_kernel_densities(
      b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15], b[16],
      b[17], b[18], b[19], b[20], b[21], b[22], b[23], b[24], b[25], b[26], b[27], b[28], b[29], b[30], b[31],
      b[32], b[33], b[34], b[35], b[36], b[37], b[38], b[39], b[40], b[41], b[42], b[43], b[44], b[45], b[46],
      b[47], b[48], b[49], b[50], b[51], b[52], b[53], b[54], b[55], b[56], b[57], b[58], b[59], b[60], T2aa, T2bb,
      T2ab, Zcoa, Zcob, Zcva, Zcvb, Zova, Zovb, Zaa, Zbb, Zab, Nc, Noa, Nob, Nva, Nvb);
  // Kept in 64 bits because its square is the length of Pnnnn: N^4 passes the 32-bit limit from N
  // = 216 on.
  const int64_t n2 = int64_t{N} * N;
  vec_fill(Dnn, 0.0, n2);
  // diagonal blocks first, then the couplings
  static const int32_t kOneParticleOrder[12] = {0, 1, 6, 7, 10, 11, 2, 3, 4, 5, 8, 9};
  // The table holds positions in the name list, such as 6 for "h oa oa" and 8 for "h va oa"; they
  // select both the block and its spaces.
  for (int32_t k : kOneParticleOrder) {
    const BlockName n = parse(names[k]);
    if (block_doubles(n, s) == 0) continue;
    oo_symmetric_product(b[k], Dnn, s.C[n.space[0]], s.C[n.space[1]], N, s.n[n.space[0]], s.n[n.space[1]]);
  }
  // Averages Dnn with its transpose, which makes it symmetric after the off-diagonal space pairs
  // have been added.
  vec_add_transposed(Dnn, Dnn, 0.5, 0.5, N);
  vec_fill(Pnnnn, 0.0, n2 * n2);
  back_transform_blocks(Pnnnn, b, names, 61, s);
  // The half weight is for the printout only. Scaling by 0.5 and then by 2 changes just the binary
  // exponent, so barring underflow the caller gets back the same values as before printing.
  vec_scale(Dnn, 0.5, n2);
  std::printf("Dnn:\n");
  vec_print_matrix(Dnn, N, N, 0);
  vec_scale(Dnn, 2.0, n2);
  mem_release(scratch);
}

}  // namespace kelvane
