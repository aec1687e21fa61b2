// Closed-shell perturbative triples: the (T)-type energy of converged (or
// first-order) doubles amplitudes, with or without the singles part, and in
// the same sweep its derivatives with respect to every amplitude, integral
// and orbital energy it depends on (the pieces a relaxed density needs).
//
// Records (distributed over their last index, first index fastest):
//   T      (a,b,l,m)  doubles amplitudes, No slices of No blocks Nv x Nv
//   Rvvvo  (a,b,c,m)  = (ac|bm), No slices of Nv blocks Nv x Nv
//   Rvooo  (a,l,n,m)  = (an|lm), No slices of No blocks Nv x No
//   Rvvoo  (a,b,l,m)  = (al|bm), shaped like T
//   t      (a,l)      singles amplitudes, replicated Nv x No
//   e_o, e_v          orbital energies, replicated
// Outputs: G receives dE/dT in the closed-shell contravariant form
// (2/3 X + 1/3 X^T per block, so that <G | 2Y - Y^T> = sum dE/dT Y),
// Pvvvo, Pvooo, Pvvoo the plain derivatives with respect to the integrals,
// Y1 one half of dE/dt, d_o and d_v the orbital-energy derivatives.  All
// outputs are overwritten.  The energy sums run over the occupied triples
// (i, j, k) with j < i and every k.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective: E (master) = the triples energy of T.
void cc_triples_closed(const char* Rvvvo, const char* Rvooo, const char* T, const char* e_o,
                       const char* e_v, const char* Pvvvo, const char* Pvooo, const char* G,
                       const char* d_o, const char* d_v, double* E, int32_t No, int32_t Nv);

// Collective: E_D (master) = the doubles part (as cc_triples_closed), E_T1
// the part of W with the disconnected singles quantity Z.
void cc_triples_closed_singles(const char* Rvvoo, const char* Rvvvo, const char* Rvooo,
                               const char* t, const char* T, const char* e_o, const char* e_v,
                               const char* Pvvoo, const char* Pvvvo, const char* Pvooo,
                               const char* Y1, const char* G, const char* d_o, const char* d_v,
                               double* E_D, double* E_T1, int32_t No, int32_t Nv);

// ------------------------------------------------------------ per-triple kernels
// What the kernels read of one occupied index m: the slices of the records
// and two pre-permuted copies, so that every term of W is one block product.
struct TriplesSlice {
  const double* T = nullptr;   // T(.,.,l,m)
  const double* Tt = nullptr;  // Tt(b,c,l) = T(c,b,l,m) (index roles i and j)
  const double* R = nullptr;   // Rvvvo(.,.,.,m)
  const double* X = nullptr;   // X(d,b,c) = Rvvvo(c,b,d,m) (roles i and j)
  const double* O = nullptr;   // Rvooo(.,.,.,m)
  const double* S = nullptr;   // Rvvoo(.,.,.,m) (singles)
};
// Derivative accumulators of one occupied index (plain derivatives; Gt and
// PX in the permuted layouts of Tt and X, folded in by the driver).
struct TriplesTargets {
  double* G = nullptr;   // dE/dT(.,.,l,m)
  double* Gt = nullptr;  // dE/dTt (roles i and j)
  double* P = nullptr;   // dE/dRvvvo(.,.,.,m)
  double* PX = nullptr;  // dE/dX (roles i and j)
  double* PO = nullptr;  // dE/dRvooo(.,.,.,m)
  double* PS = nullptr;  // dE/dRvvoo(.,.,.,m) (singles)
};

// W(a,b,c) (Nv^3, first index fastest) of the triple (i, j, k): the ten
// connected terms, antisymmetrised in a and b.  Local; scratch from the pool.
void cc_triples_build_w(double* W, const TriplesSlice& sj, const TriplesSlice& si,
                        const TriplesSlice& sk, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv);
// The triple's energy [W^2 + S^2/9] / D (halved for j = i) into E_W and E_S,
// V := its derivative with respect to W, its orbital-energy derivatives
// added to d_o and d_v.  Local.
void cc_triples_energy(const double* W, double* V, const double* e_o, const double* e_v,
                       double* d_o, double* d_v, double* E_S, double* E_W, int32_t j, int32_t i,
                       int32_t k, int32_t Nv);
// Adds the derivatives of the triple's energy with respect to the amplitudes
// and integrals (the adjoint of cc_triples_build_w applied to V) to the
// targets of the three roles; dL (Nv x Nv) and dQ (Nv x No) collect the
// derivatives with respect to T(a,d,j,i) - T(d,a,j,i) and Rvooo(a,l,j,i) -
// Rvooo(a,l,i,j), which the caller folds in once per pair.
void cc_triples_gradient(const double* V, const TriplesSlice& sj, const TriplesSlice& si,
                         const TriplesSlice& sk, const TriplesTargets& gj,
                         const TriplesTargets& gi, const TriplesTargets& gk, double* dL,
                         double* dQ, int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv);

// Z(a,b,c) = Z' - Z'(b,a,c), Z' = t(c,k) Rvvoo(a,b,j,i) + t(a,j) Rvvoo(b,c,i,k)
// + t(b,i) Rvvoo(c,a,k,j).  Local.
void cc_triples_build_z(double* Z, const double* Sj, const double* Si, const double* Sk,
                        const double* t, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv);
// Doubles part E_p (S_W^2/9) + E_q (W^2), singles part E_r (S_W S_Z/9) + E_s
// (W Z), all over D; VW, VZ := the derivatives of the sum with respect to W
// and Z; orbital-energy derivatives added to d_o, d_v.  Local.
void cc_triples_energy_singles(const double* W, const double* Z, double* VW, double* VZ,
                               const double* e_o, const double* e_v, double* d_o, double* d_v,
                               double* E_p, double* E_q, double* E_r, double* E_s, int32_t j,
                               int32_t i, int32_t k, int32_t Nv);
// Adds the derivatives through Z: Pvvoo of the roles (plain) and Y1 (half).
void cc_triples_gradient_singles(const double* VZ, const double* Sj, const double* Si,
                                 const double* Sk, const double* t, double* PSj, double* PSi,
                                 double* PSk, double* Y1, int32_t j, int32_t i, int32_t k,
                                 int32_t No, int32_t Nv);

}  // namespace kelvane
