// The third atom's potential on the four o/v blocks of a pair in one pass.
//
// The o and v functions of a species are contractions over the same
// primitives, so every term is bilinear in the contraction coefficients of
// the two sides. The primitive-pair lists are built with unit coefficients
// (each record then carries the bare primitive product) and every record's
// Hermite vectors are copied once per o/v member scaled by that member's
// coefficient product: one Coulomb pass over the records serves all members.
// C's core and o electrons form one density per l on the ket side; the
// exchange lists pair A (or B) with C's core and o functions as members.
#include "nddo/third_atom_classes.h"

#include <algorithm>

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "nddo/matrix_elements.h"
#include "nddo/matrix_sets.h"
#include "runtime/runtime.h"

namespace kelvane {

using nddo_sets::pair_list;
using nddo_sets::set_coefficients;
using nddo_sets::set_l;
using nddo_sets::set_size;

namespace {

constexpr double kThreshold = 1e-20;
constexpr int32_t kMaxMembers = 14;  // 2 o/v sets x (core functions + o) of one l

const double kUnit[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// A list of unit-coefficient records whose Hermite vectors were replaced by
// `members` weighted copies (member-major, sets per member as built).
struct MemberList {
  PrimitivePair* records = nullptr;
  int32_t count = 0;
  int32_t sets = 0;  // sets of one member
  int32_t members = 0;
};

// Unit-coefficient list of shells la on A and lb on B, with its records'
// vectors copied into `members` blocks, member m's scaled by
// weight(m, primitive_a, primitive_b).
template <class Weight>
MemberList member_list(const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb, int32_t la,
                       int32_t lb, int32_t members, Weight&& weight) {
  MemberList out;
  if (members == 0) return out;
  int32_t count = 0;
  PrimitivePair* list = pair_list(&count, A, B, sa->exponent[la], sb->exponent[lb], kUnit, kUnit, sa->nprim[la],
                                  sb->nprim[lb], la, lb, 0);
  if (!list) return out;
  const int32_t sets = (2 * la + 1) * (2 * lb + 1);
  const int64_t block = int64_t{sets} * prim_hermite_length(la + lb);
  double* storage = mem_take<double>(block * members * count);
  for (int32_t r = 0; r < count; ++r) {
    const double* src = list[r].first_area;
    double* dst = storage + r * block * members;
    for (int32_t m = 0; m < members; ++m) {
      const double w = weight(m, list[r].primitive_a, list[r].primitive_b);
      for (int64_t i = 0; i < block; ++i) dst[m * block + i] = w * src[i];
    }
    list[r].first_area = dst;
  }
  out.records = list;
  out.count = count;
  out.sets = sets;
  out.members = members;
  return out;
}

// The o/v members of one species present for shell l: is_v of each.
int32_t ov_members(int32_t* is_v, const NddoSpecies* s, int32_t l) {
  int32_t n = 0;
  if (l <= s->Lo) is_v[n++] = 0;
  if (l <= s->Lv) is_v[n++] = 1;
  return n;
}

// Adds f times a shell block (rows 2lb+1, columns 2la+1, a fastest) into the
// class block of row stride nA.
void add_shell(double* out, const double* src, double f, int32_t nA, int32_t la, int32_t lb) {
  for (int32_t b = 0; b < 2 * lb + 1; ++b)
    for (int32_t a = 0; a < 2 * la + 1; ++a)
      out[int64_t{lb * lb + b} * nA + la * la + a] += f * src[b * (2 * la + 1) + a];
}

// C's functions of shell l taking part in the exchange, with their weights:
// the core functions (-1 each, with explicit core electrons) and the o
// function (-x n_l / 2 with the occupation n_l of one component).
int32_t exchange_functions(const double** coefficients, double* weights, const NddoSpecies* c, int32_t l,
                           double exchange_fraction) {
  int32_t n = 0;
  if (c->ncore_el != 0 && l <= c->lcore)
    for (int32_t k = 0; k < c->nc[l]; ++k) {
      coefficients[n] = c->cc[l][k];
      weights[n++] = -1.0;
    }
  if (exchange_fraction != 0.0 && l <= c->Lo) {
    coefficients[n] = c->co[l];
    weights[n++] = -0.5 * exchange_fraction * (double(c->ne[l]) / (2 * l + 1));
  }
  return n;
}

}  // namespace

void nddo_third_atom_potential_classes(double* out, const double* centre_a, const double* centre_b,
                                       const double* centre_c, const NddoSpecies* species_a,
                                       const NddoSpecies* species_b, const NddoSpecies* species_c,
                                       double exchange_fraction) {
  const NddoSpecies *sa = species_a, *sb = species_b, *sc = species_c;
  const int32_t LA = std::max(sa->Lo, sa->Lv), LB = std::max(sb->Lo, sb->Lv);
  int32_t nA[2], nB[2];
  for (int32_t v = 0; v < 2; ++v) nA[v] = set_size(sa, v), nB[v] = set_size(sb, v);
  for (int32_t k = 0; k < 4; ++k)
    if (nA[k & 1] > 0 && nB[k >> 1] > 0)
      vec_fill(out + k * kNddoClassBlockStride, 0.0, int64_t{nA[k & 1]} * nB[k >> 1]);
  // Everything below is taken after `work` and goes with its release.
  const int32_t Lc = std::max(sc->Lo, sc->ncore_el != 0 ? sc->lcore : -1);
  int64_t most = 4 * 25;
  for (int32_t l = 0; l <= std::max(Lc, 0); ++l) {
    const int32_t m = 2 * l + 1;
    most = std::max(most, int64_t{kMaxMembers} * 5 * m * kMaxMembers * 5 * m);
  }
  double* work = mem_take<double>(most + 4 * 25 + kMaxMembers * 49);
  double* values = work + most;
  double* shell = values + 4 * 25;

  // C's density per l: core (2 per function) and o electrons, the m
  // components summed; one set per record.
  MemberList density[4];
  for (int32_t l = 0; l <= Lc; ++l) {
    const double occupation = l <= sc->Lo ? double(sc->ne[l]) / (2 * l + 1) : 0.0;
    const int32_t core = sc->ncore_el != 0 && l <= sc->lcore ? sc->nc[l] : 0;
    int32_t count = 0;
    PrimitivePair* list =
        pair_list(&count, centre_c, centre_c, sc->exponent[l], sc->exponent[l], kUnit, kUnit, sc->nprim[l],
                  sc->nprim[l], l, l, 0);
    if (!list) continue;
    const int32_t m = 2 * l + 1, nH = prim_hermite_length(2 * l);
    double* storage = mem_take<double>(int64_t{nH} * count);
    for (int32_t r = 0; r < count; ++r) {
      const int32_t p = list[r].primitive_a, q = list[r].primitive_b;
      double w = 0.0;
      if (l <= sc->Lo) w += occupation * sc->co[l][p] * sc->co[l][q];
      for (int32_t k = 0; k < core; ++k) w += 2.0 * sc->cc[l][k][p] * sc->cc[l][k][q];
      double* dst = storage + int64_t{r} * nH;
      vec_fill(dst, 0.0, nH);
      for (int32_t mm = 0; mm < m; ++mm) vec_axpy(dst, list[r].first_area + int64_t{mm * m + mm} * nH, w, nH);
      list[r].first_area = dst;
    }
    density[l] = {list, count, 1, 1};
  }

  // Nucleus and density of C on every A-B primitive pair, all members.
  const double Zc = double(sc->nel) + sc->ncore_el;
  for (int32_t lb = 0; lb <= LB; ++lb)
    for (int32_t la = 0; la <= LA; ++la) {
      int32_t va[2], vb[2], cls[4];
      const int32_t na = ov_members(va, sa, la), nb = ov_members(vb, sb, lb);
      int32_t members = 0;
      for (int32_t j = 0; j < nb; ++j)
        for (int32_t i = 0; i < na; ++i) cls[members++] = va[i] + 2 * vb[j];
      const MemberList bra = member_list(centre_a, centre_b, sa, sb, la, lb, members, [&](int32_t m, int32_t p, int32_t q) {
        return set_coefficients(sa, cls[m] & 1, la)[p] * set_coefficients(sb, cls[m] >> 1, lb)[q];
      });
      if (bra.count == 0) continue;
      const int32_t sets = bra.sets * members;
      eri_pair_point_potential(values, centre_c, bra.records, bra.count, sets);
      for (int32_t m = 0; m < members; ++m)
        add_shell(out + cls[m] * kNddoClassBlockStride, values + m * bra.sets, -Zc, nA[cls[m] & 1], la, lb);
      for (int32_t l = 0; l <= Lc; ++l) {
        if (density[l].count == 0) continue;
        eri_four_centre_hermite(work, bra.records, density[l].records, bra.count, density[l].count, sets, 1,
                                kThreshold);
        for (int32_t m = 0; m < members; ++m)
          add_shell(out + cls[m] * kNddoClassBlockStride, work + m * bra.sets, 1.0, nA[cls[m] & 1], la, lb);
      }
    }

  // Exchange with C's core and o functions: (a k|b k) summed over the m
  // components of each function k of C, weighted.
  for (int32_t l = 0; l <= Lc; ++l) {
    const double* ck[kMaxMembers / 2];
    double wk[kMaxMembers / 2];
    const int32_t nk = exchange_functions(ck, wk, sc, l, exchange_fraction);
    if (nk == 0) continue;
    const int32_t m = 2 * l + 1;
    MemberList kets[4];
    int32_t kv[4][2], nkv[4];
    for (int32_t lb = 0; lb <= LB; ++lb) {
      nkv[lb] = ov_members(kv[lb], sb, lb);
      kets[lb] = member_list(centre_b, centre_c, sb, sc, lb, l, nkv[lb] * nk, [&](int32_t u, int32_t p, int32_t q) {
        return set_coefficients(sb, kv[lb][u / nk], lb)[p] * ck[u % nk][q] * wk[u % nk];
      });
    }
    for (int32_t la = 0; la <= LA; ++la) {
      int32_t va[2];
      const int32_t na = ov_members(va, sa, la);
      const MemberList bra = member_list(centre_a, centre_c, sa, sc, la, l, na * nk, [&](int32_t u, int32_t p, int32_t q) {
        return set_coefficients(sa, va[u / nk], la)[p] * ck[u % nk][q];
      });
      if (bra.count == 0) continue;
      const int32_t ma = 2 * la + 1, bsets = bra.sets * bra.members;
      for (int32_t lb = 0; lb <= LB; ++lb) {
        const MemberList& ket = kets[lb];
        if (ket.count == 0) continue;
        const int32_t mb = 2 * lb + 1;
        eri_four_centre_hermite(work, bra.records, ket.records, bra.count, ket.count, bsets, ket.sets * ket.members,
                                kThreshold);
        // Bra set (A member i, function k) (c ma + a); ket set (B member j,
        // function k) (c mb + b).
        for (int32_t j = 0; j < nkv[lb]; ++j)
          for (int32_t i = 0; i < na; ++i) {
            for (int32_t b = 0; b < mb; ++b)
              for (int32_t a = 0; a < ma; ++a) {
                double s = 0.0;
                for (int32_t k = 0; k < nk; ++k)
                  for (int32_t c = 0; c < m; ++c) {
                    const int64_t ks = int64_t{j * nk + k} * ket.sets + c * mb + b;
                    const int64_t bs = int64_t{i * nk + k} * bra.sets + c * ma + a;
                    s += work[ks * bsets + bs];
                  }
                shell[b * ma + a] = s;
              }
            const int32_t cls = va[i] + 2 * kv[lb][j];
            add_shell(out + cls * kNddoClassBlockStride, shell, 1.0, nA[cls & 1], la, lb);
          }
      }
    }
  }
  mem_release(work);

  // The short-range core terms, per class.
  double* block = mem_take<double>(kNddoClassBlockStride);
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t av = k & 1, bv = k >> 1;
    if (nA[av] == 0 || nB[bv] == 0) continue;
    if (sc->ecp >= 1)
      nddo_ecp_block(block, centre_a, centre_b, centre_c, sa, sb, sc, av, bv, 0);
    else
      nddo_core_projector_block(block, centre_a, centre_b, centre_c, sa, sb, sc, av, bv, 0);
    vec_axpy(out + k * kNddoClassBlockStride, block, 1.0, int64_t{nA[av]} * nB[bv]);
  }
  mem_release(block);
}

}  // namespace kelvane
