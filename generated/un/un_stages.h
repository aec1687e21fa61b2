// The stages of the unrestricted orbital-optimised method: each forms, from
// the core Hamiltonian, the integrals over the basis and the current
// orbitals of both spins, the orbital blocks its kernel reads, in one pool
// block, and calls the kernel.
//
// An orbital block is named by its kind and spaces: "h oa ca" is
// h(oa,ca)(k,l) = C(oa)^T H C(ca); "x va oa oa oa" the antisymmetrised
// <va oa||oa oa>, "v va ob oa ob" the plain <va ob|oa ob>, first index
// fastest. Spaces: ca oa va (alpha core, active occupied, virtual) and
// cb ob vb (beta).
#pragma once

#include <cstdint>

namespace kelvane {

// The coefficient blocks of the six orbital spaces of one run.
struct UnSpaces {
  const double* C[6];  // ca, oa, va, cb, ob, vb: first orbital of each
  int32_t n[6];        // orbital counts
  int32_t N;
};

UnSpaces oo_un_spaces(const double* Ca, const double* Cb, int32_t N, int32_t Nc, int32_t Noa, int32_t Nob);

// Doubles of the blocks named in `names` (64-bit), and their formation into
// `out`, one after another; block[k] receives the start of block k.
int64_t oo_un_blocks_size(const char* const* names, int32_t count, const UnSpaces& s);
void oo_un_form_blocks(double* out, double** block, const char* const* names, int32_t count, const UnSpaces& s,
                       const double* H, const double* V);

// The 61 blocks of the energy and gradient kernel, in its argument order.
extern const char* const kUnEnergyGradientBlocks[61];

// E0 (electronic), E2, the gradient set (co_a co_b cv_a cv_b ov_a ov_b aa
// bb ab) and the six Fock blocks at the orbitals Ca, Cb and amplitudes.
void oo_un_energy_gradient(const double* H, const double* V, const double* Ca, const double* Cb,
                           const double* T2aa, const double* T2bb, const double* T2ab, double* E0, double* E2,
                           double* Gcoa, double* Gcob, double* Gcva, double* Gcvb, double* Gova, double* Govb,
                           double* Gaa, double* Gbb, double* Gab, double* Fcc_a, double* Fcc_b, double* Foo_a,
                           double* Foo_b, double* Fvv_a, double* Fvv_b, int32_t N, int32_t Nc, int32_t Noa,
                           int32_t Nob);

// The right-hand side of the response equations at the final orbitals and
// amplitudes (overwritten): d(E0 + E2) by parameter, each block over its
// weight (4 for ab, 1 otherwise).
void oo_un_response_rhs(const double* H, const double* V, const double* Ca, const double* Cb, const double* T2aa,
                        const double* T2bb, const double* T2ab, double* Rcoa, double* Rcob, double* Rcva, double* Rcvb,
                        double* Rova, double* Rovb, double* Raa, double* Rbb, double* Rab, int32_t N, int32_t Nc,
                        int32_t Noa, int32_t Nob);

// The 93 orbital blocks of the response product, in the kernels' order.
extern const char* const kUnProductBlocks[93];

// Adds to the residual set R the product of the response operator with the
// multiplier set Z: with flag 1 the transpose, in the metric that counts
// the ab block four times, of the derivative of the gradient set; with
// flag 0 the derivative itself, the change of the gradient set along Z.
void oo_un_response_product(const double* H, const double* V, const double* Ca, const double* Cb,
                            const double* T2aa, const double* T2bb, const double* T2ab, double* Rcoa, double* Rcob,
                            double* Rcva, double* Rcvb, double* Rova, double* Rovb, double* Raa, double* Rbb,
                            double* Rab, const double* Zcoa, const double* Zcob, const double* Zcva,
                            const double* Zcvb, const double* Zova, const double* Zovb, const double* Zaa,
                            const double* Zbb, const double* Zab, int32_t N, int32_t Nc, int32_t Noa, int32_t Nob,
                            int32_t flag);
// The same product from the 93 blocks formed once (the orbitals do not
// change during the response iterations): b[k] the start of block k.
void oo_un_product_with_blocks(double* const* b, const double* T2aa, const double* T2bb, const double* T2ab,
                               double* Rcoa, double* Rcob, double* Rcva, double* Rcvb, double* Rova, double* Rovb,
                               double* Raa, double* Rbb, double* Rab, const double* Zcoa, const double* Zcob,
                               const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb,
                               const double* Zaa, const double* Zbb, const double* Zab, int32_t N, int32_t Nc,
                               int32_t Noa, int32_t Nob, int32_t flag);

// Relaxed densities over the basis from the amplitudes and multipliers:
// Dnn (N^2, symmetric) and Pnnnn (N^4, eight-fold symmetric), both
// overwritten; prints "Dnn:" and the density at half weight.
void oo_un_densities(double* Dnn, double* Pnnnn, const double* Ca, const double* Cb, const double* T2aa,
                     const double* T2bb, const double* T2ab, const double* Zcoa, const double* Zcob,
                     const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb,
                     const double* Zaa, const double* Zbb, const double* Zab, int32_t N, int32_t Nc, int32_t Noa,
                     int32_t Nob);

}  // namespace kelvane
