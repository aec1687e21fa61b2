// Reference energy of a structure: loops over atoms, pairs and triples with
// the kernels of the reference, neighbour and three-centre terms.
#include "qmmodel/reference_terms.h"

#include <algorithm>
#include <vector>

#include "qmmodel/composite_blocks.h"
#include "qmmodel/hessian_blocks.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/three_centre.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// What the terms read of one atom.
struct Atom {
  // l3 can be negative, in which case the atom is no apex in the pair-function forms of the
  // three-centre terms.
  int32_t slot, l1, l3;
  int32_t occ[4];
  // Points into the caller's coordinate array, which must outlive the Atom.
  const double* x;
  // The sum of two atoms' r0 is the cut-off of their pair; a sum of 0 means no cut-off.
  double r0, aeb;
  // This and the pointers below refer to the parameter data and may be null; the terms test them
  // before they choose a scaled or unscaled form.
  const double* agb;
  const double* avb;
  const double* bvb;
  const double* ce;
  const double* aeo;
  const double* beo;
};

double first_or(const double* p, double fallback) { return p != nullptr ? p[0] : fallback; }

Atom atom(QmData* data, const double* xyz, const int32_t* z, int32_t i) {
  Atom a{};
  a.slot = qm_slot_of(data, z[i]);
  a.l1 = qm_slot_l(data, 1, a.slot);
  a.l3 = qm_slot_l(data, 3, a.slot);
  // Occupations lie 16 apart per slot and 4 per shell, so slot 2, l = 1 is read at offset 36 from
  // the start of the table.
  for (int32_t l = 0; l < 4; ++l) a.occ[l] = qm_head_int(data, qm_head::kOccupations + 16 * a.slot + 4 * l);
  a.x = xyz + 3 * i;
  a.r0 = first_or(qm_element_values(data, kQmR0, a.slot), 0.0);
  a.aeb = first_or(qm_element_values(data, kQmAeb, a.slot), 0.0);
  a.agb = qm_element_values(data, kQmAgb, a.slot);
  a.avb = qm_element_values(data, kQmAvb, a.slot);
  a.bvb = qm_element_values(data, kQmBvb, a.slot);
  a.ce = qm_element_values(data, kQmCe, a.slot);
  a.aeo = qm_element_values(data, kQmAeo, a.slot);
  a.beo = qm_element_values(data, kQmBeo, a.slot);
  return a;
}

// Length of the eight-fold packed tensor: l = 1 has n = 4 functions, p = 10 pairs and 55 elements.
int64_t onecentre_size(int32_t l) {
  const int64_t n = (l + 1) * (l + 1), p = n * (n + 1) / 2;
  return p * (p + 1) / 2;
}

// Receives the kernels' results of one evaluation order.
struct Sink {
  // Only the pointer that belongs to the order is used, so the other two may stay null.
  double* energy = nullptr;
  double* gradient = nullptr;
  double* hessian = nullptr;
  int32_t order = 0;
  // A two-body result (value, d/dX_p, or block S) for atoms p, q.
  void pair(const double* v, int32_t p, int32_t q) const {
    if (order == 0) {
      *energy += v[0];
    } else if (order == 1) {
      for (int32_t k = 0; k < 3; ++k) {
        // The energy depends on the difference of the two positions alone, so q gets the opposite
        // of p's gradient. Swapping p and q in a call would flip the sign.
        gradient[3 * p + k] += v[k];
        gradient[3 * q + k] -= v[k];
      }
    } else {
      qm_hessian_add_two_body(hessian, v, p, q);
    }
  }
  // A three-body result with first outer atom P, second Q, apex A, weight w.
  void triple(const double* v, int32_t P, int32_t Q, int32_t A, double w) const {
    if (order == 0) {
      *energy += w * v[0];
    } else if (order == 1) {
      for (int32_t k = 0; k < 3; ++k) {
        // v holds the derivatives for P and then for Q. The apex takes minus their sum, which
        // keeps the total gradient at zero.
        gradient[3 * P + k] += w * v[k];
        gradient[3 * Q + k] += w * v[3 + k];
        gradient[3 * A + k] -= w * (v[k] + v[3 + k]);
      }
    } else {
      // The Hessian routine gets a flag, not w itself: 0 for weight 1, 1 for anything else. The
      // callers here use 1.0 and 0.5, so another weight would not reach the Hessian by value.
      qm_hessian_add_three_body(hessian, v, P, Q, A, w == 1.0 ? 0 : 1);
    }
  }
};

// These terms do not depend on the positions, which is why they have no derivative form and only
// the energy calls them.
void one_centre_terms(double* energy, QmData* data, const double* xyz, const int32_t* z, int32_t n) {
  const int32_t k_flag = qm_head_int(data, qm_head::kKFlag);
  for (int32_t i = 0; i < n; ++i) {
    const Atom a = atom(data, xyz, z, i);
    *energy += first_or(qm_element_values(data, kQmEa, a.slot), 0.0);
    const double* ga = qm_element_values(data, kQmGa, a.slot);
    double e = 0.0;
    if (ga != nullptr) {
      if (k_flag) {
        // The tensor is sized for this atom's l1 and released within the loop pass.
        double* tensor = mem_take<double>(onecentre_size(a.l1));
        qm_build_onecentre_eri_tensor(tensor, ga, a.l1, a.l1, a.l1, a.l1, 0, 0, 0);
        qm_eval_atom_reference_eri_energy(&e, tensor, a.occ, a.l1, 1);
        mem_release(tensor);
      } else {
        // Without the flag, the monopole entries are read straight from the list and no tensor is
        // built.
        qm_eval_atom_reference_monopole_energy(&e, ga, a.occ, a.l1);
      }
      *energy += e;
    }
    const double* ha = qm_element_values(data, kQmHa, a.slot);
    if (ha != nullptr) {
      // The kernel overwrites e, so the value added above is not counted twice.
      qm_eval_atom_reference_three_body_energy(&e, ha, a.occ, a.l1);
      *energy += e;
    }
  }
}

// Whether the pair function of atoms a and b with cut-off rc vanishes at
// their distance (with all its derivatives): rc > 0 and r >= rc.
bool beyond_cutoff(const double* xa, const double* xb, double rc) {
  // Zero or negative rc means no cut-off, so such a pair is never dropped.
  if (!(rc > 0.0)) return false;
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  // Compares squares to avoid the root; r = rc counts as beyond, as in the radial functions.
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] >= rc * rc;
}

void pair_terms(const Sink& sink, QmData* data, const double* xyz, const int32_t* z, int32_t n) {
  const int32_t k_flag = qm_head_int(data, qm_head::kKFlag);
  // Components per result: one energy, three gradient entries or six packed second derivatives.
  const int32_t nd = sink.order == 0 ? 1 : sink.order == 1 ? 3 : 6;
  std::vector<Atom> atoms(n);
  int64_t size = 1;
  for (int32_t i = 0; i < n; ++i) {
    atoms[i] = atom(data, xyz, z, i);
    // The largest tensor of the structure sets the buffer, so one allocation serves every centre.
    size = std::max(size, onecentre_size(atoms[i].l1));
  }
  double* tensor = mem_take<double>(nd * size);
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      // The atom with the smaller z comes first, and for equal z the one with the lower index, j.
      // The order matters because the shells of the two atoms take different loops in the walk of
      // the "gb" list.
      const int32_t p = z[i] < z[j] ? i : j, q = p == i ? j : i;
      const Atom& A = atoms[p];
      const Atom& B = atoms[q];
      // The lists are looked up by ascending slot, independent of which atom is A.
      const int32_t lo = std::min(A.slot, B.slot), hi = std::max(A.slot, B.slot);
      const QmPairFunction* eb = qm_pair_values(data, kQmEb, lo, hi);
      const QmPairFunction* gb = qm_pair_values(data, kQmGb, lo, hi);
      if (eb != nullptr && gb != nullptr) {
        double v[6];
        qm_eval_pair_reference_energy(v, A.x, B.x, eb, gb, &A.aeb, &B.aeb, A.agb, B.agb, A.occ, B.occ, A.r0 + B.r0,
                                      A.l1, B.l1, sink.order);
        // v is the derivative with respect to A, so p has to be passed first.
        sink.pair(v, p, q);
      }
      // The neighbour change of each atom's reference repulsion: centre j
      // with neighbour i, then centre i with neighbour j.
      if (beyond_cutoff(A.x, B.x, A.r0 + B.r0)) continue;
      // Both directions are needed: the change at C caused by K has its own list, looked up by (C,
      // K) and not by sorted slots.
      for (int32_t c : {j, i}) {
        const int32_t k = c == j ? i : j;
        const Atom& C = atoms[c];
        const Atom& K = atoms[k];
        const QmPairFunction* vb = qm_pair_values(data, kQmVb, C.slot, K.slot);
        if (vb == nullptr) continue;
        const int64_t s = onecentre_size(C.l1);
        // Scaling needs the arrays of both atoms; if one is missing, both are passed as null.
        const bool scaled = C.avb != nullptr && K.bvb != nullptr;
        qm_build_onecentre_eri_neighbour(tensor, C.x, K.x, vb, scaled ? C.avb : nullptr, scaled ? K.bvb : nullptr,
                                         C.r0 + K.r0, C.l1, 4 * C.l1, sink.order);
        double v[6];
        // The contraction is linear in the tensor, so it turns each derivative tensor into the
        // matching derivative of the energy. The tensors follow one another at the spacing s of
        // this centre, not at the buffer's maximum size.
        for (int32_t t = 0; t < nd; ++t)
          qm_eval_atom_reference_eri_energy(&v[t], tensor + t * s, C.occ, C.l1, k_flag);
        // The centre c comes first, as the tensor was built with C.x before K.x.
        sink.pair(v, c, k);
      }
    }
  mem_release(tensor);
}

void three_centre_terms(const Sink& sink, QmData* data, const double* xyz, const int32_t* z, int32_t n) {
  const int32_t e_mode = qm_head_int(data, qm_head::kEMode);
  // Mode 0 has no three-centre terms.
  if (e_mode == 0) return;
  std::vector<Atom> atoms(n);
  for (int32_t i = 0; i < n; ++i) atoms[i] = atom(data, xyz, z, i);
  // The outer atoms of apex a in index order: with the pair-function forms
  // (e-modes 1, 2) only those inside the cut-off of their pair with a, as a
  // triple with a factor beyond its cut-off is exactly zero with all its
  // derivatives; the "ec" records have no cut-off.
  std::vector<int32_t> outer;
  outer.reserve(n);
  for (int32_t a = 0; a < n; ++a) {
    const Atom& A = atoms[a];
    outer.clear();
    for (int32_t j = 0; j < n; ++j) {
      if (j == a) continue;
      // Dropping atoms here shortens the double loop below without changing the result.
      if (e_mode != 3 && beyond_cutoff(A.x, atoms[j].x, A.r0 + atoms[j].r0)) continue;
      outer.push_back(j);
    }
    for (size_t ib = 0; ib < outer.size(); ++ib) {
      const int32_t b = outer[ib];
      const Atom& B = atoms[b];
      // ic < ib takes each pair of outer atoms once and, as outer is ascending, makes c the
      // smaller index.
      for (size_t ic = 0; ic < ib; ++ic) {
        const int32_t c = outer[ic];
        const Atom& C = atoms[c];
        // Room for the largest order: the packed triangle over six coordinates of the two outer
        // atoms, 6 * 7 / 2 = 21.
        double v[21];
        if (e_mode == 3) {
          // The outer atom with the smaller z goes first, and c for equal z. The list lookup sorts
          // by slot instead.
          const int32_t first = z[b] < z[c] ? b : c, second = first == b ? c : b;
          const QmThreeCentreEntry* e =
              qm_triple_values(data, kQmEc, A.slot, std::min(B.slot, C.slot), std::max(B.slot, C.slot));
          if (e == nullptr) continue;
          qm_eval_three_centre_term(v, xyz + 3 * first, xyz + 3 * second, A.x, e, sink.order);
          // Must name the atoms in the order given to the kernel, or the two gradients would be
          // exchanged.
          sink.triple(v, first, second, a, 1.0);
          continue;
        }
        // Outer atoms in index order: C (the smaller index) first.
        auto F = [&](const QmPairFunction* list_c, const QmPairFunction* list_b, double w) {
          // A triple that lacks a list or the apex coefficients contributes nothing, and v is not
          // read.
          if (list_c == nullptr || list_b == nullptr || A.ce == nullptr || A.l3 < 0) return;
          const bool scaled = A.aeo != nullptr && B.beo != nullptr && C.beo != nullptr;
          qm_eval_three_centre_energy(v, C.x, B.x, A.x, list_c, list_b, A.ce, C.beo, B.beo, scaled ? A.aeo : nullptr,
                                      A.r0 + C.r0, B.r0 + A.r0, A.l3, sink.order);
          // c comes before b because C.x was the kernel's first position.
          sink.triple(v, c, b, a, w);
        };
        const QmPairFunction* eo_c = qm_pair_values(data, kQmEo, A.slot, C.slot);
        const QmPairFunction* eo_b = qm_pair_values(data, kQmEo, A.slot, B.slot);
        if (e_mode == 1) {
          F(eo_c, eo_b, 1.0);
        } else {
          const QmPairFunction* es_c = qm_pair_values(data, kQmEs, A.slot, C.slot);
          const QmPairFunction* es_b = qm_pair_values(data, kQmEs, A.slot, B.slot);
          // The two mixed products at half weight treat both outer atoms alike. If the "es" and
          // "eo" lists were equal, their energies would add up to the mode 1 value.
          F(eo_c, es_b, 0.5);
          F(es_c, eo_b, 0.5);
        }
      }
    }
  }
}

}  // namespace

void qm_eval_reference_energy(double* energy, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                              int32_t order_mode) {
  *energy = 0.0;
  if (n < 1) return;
  // order_mode selects the terms: 0 or more takes all of them, -1 leaves out the one-centre terms,
  // and anything lower keeps only the three-centre terms.
  if (order_mode >= 0) one_centre_terms(energy, data, xyz, z, n);
  Sink sink;
  sink.energy = energy;
  if (order_mode >= -1) pair_terms(sink, data, xyz, z, n);
  three_centre_terms(sink, data, xyz, z, n);
}

void qm_eval_reference_gradient(double* gradient, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  if (n < 1) return;
  Sink sink;
  // The array is added to and not cleared here, unlike the energy; the caller sets its start
  // values.
  sink.gradient = gradient;
  sink.order = 1;
  pair_terms(sink, data, xyz, z, n);
  three_centre_terms(sink, data, xyz, z, n);
}

void qm_eval_reference_hessian(double* hessian, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  if (n < 1) return;
  Sink sink;
  // As with the gradient, contributions are added to what the array holds, and n < 1 leaves it
  // untouched.
  sink.hessian = hessian;
  sink.order = 2;
  pair_terms(sink, data, xyz, z, n);
  three_centre_terms(sink, data, xyz, z, n);
}

}  // namespace kelvane
