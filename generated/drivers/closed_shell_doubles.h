// Closed-shell doubles and singles-doubles drivers of the generated engines:
// CID, CCD (with its lambda equations and densities), CCSD, CCSD_1 and
// QCISD. Arguments are record names of the restricted front end, the energy
// cell, the orbital counts last; each driver takes one pool block (CCD a
// second one for its DIIS history) and releases it before it returns.
#pragma once

#include <cstdint>

namespace kelvane {

// CI doubles with intermediate normalisation; flag 1 forms the linear
// doubles terms by dense matrix products. Stores E and writes the density
// pieces of the normalised wave function.
void gen_r_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv, int32_t flag);

// Coupled-cluster doubles with DIIS, then its lambda equations and the six
// density pieces; writes the amplitudes to `tvvoo`. Flag 1: matrix-product
// kernels in both loops.
void gen_r_ccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* tvvoo, const char* doo, const char* dvv, const char* poooo,
               const char* pvvoo, const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv,
               int32_t flag);

// CCD with one array for the amplitudes and the multipliers (residual the
// mean of the two), energy (V,T) + (R,T); records as gen_r_ccd.
void gen_r_sccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* tvvoo, const char* doo, const char* dvv, const char* poooo,
                const char* pvvoo, const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// Linearised CCD: the doubles equations linear in T, energy (V,T) + (R,T);
// flag 1 forms the linear terms by matrix products. The density is that of
// the pair (T, T); no amplitude record.
void gen_r_ccd1(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
                const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv, int32_t flag);

// CCD with the normalised energy, then the singles from the converged
// doubles (whole Fock blocks) added to the stored energy, the lambda
// equations with those singles in their source and nine density records
// (Dvo written as zeros).
void gen_r_ccd4s(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                 const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                 const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// The singles-doubles amplitude drivers: record names of Foo, Fvo, Fvv,
// Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv, of the singles and doubles
// results, the energy cell, the counts and the threshold on the residual
// norm. Each stores its energy and writes T1 and T2; CCSD then prints the
// overlap and Hamiltonian products of its amplitudes with the first-order
// ones.
void gen_r_ccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);
void gen_r_ccsd_1(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                  const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);
// VQCISD and VCCSD: the mean of the QCISD (CCSD_1) amplitude residual and
// its lambda residual at Z = T; records as the drivers above.
void gen_r_vqcisd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                  const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);
void gen_r_vccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);
// SCCSD: Jacobi steps on the gradient of an energy functional of the
// singles and doubles; stores the functional's value.
void gen_r_sccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);
void gen_r_qcisd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold);

// The lambda stages after those drivers: the nine blocks, the nine density
// records (Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv), the
// amplitude records, the right-hand-side records Y1, Y2, (CCSD only) the
// ground-state energy, the counts, the flag and the threshold. Flag 0 starts
// Z from T and builds the densities from the reference terms; flag 1 starts
// from one Jacobi step of Y and adds to the densities the records hold.
// CCSD_1 writes only the reference terms; its right-hand side with flag 0 is
// formed from Fvo and Rvvoo.
void gen_r_ccsd_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                       const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                       const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                       const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                       const char* yvo, const char* yvvoo, const double* energy, int32_t no, int32_t nv,
                       int32_t flag, double threshold);
void gen_r_ccsd_1_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                         const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                         const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                         const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                         const char* yvo, const char* yvvoo, int32_t no, int32_t nv, int32_t flag, double threshold);
void gen_r_qcisd_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                        const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                        const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                        const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                        const char* yvo, const char* yvvoo, int32_t no, int32_t nv, int32_t flag, double threshold);

}  // namespace kelvane
