// Open-shell MP2 in semicanonical orbitals of each spin.
#include "generated/restricted_full_space/full_space_mp2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

using full_space::add_row_density;
using full_space::diagonalise_block;
using full_space::dot;

namespace {

// Stops on an energy denominator that vanishes (degenerate occupied and
// virtual semicanonical energies of one spin).
void check_denominators(const double* Foo, int32_t no, const double* Fvv, int32_t nv, const char* spin) {
  // The indices are filled in by degenerate_pair for the message. This must run on the Fock blocks
  // rebuilt after diagonalisation and before the amplitude updates, which use the same blocks.
  int32_t i = 0, a = 0;
  if (full_space::degenerate_pair(Foo, no, Fvv, nv, &i, &a))
    run_fatal_stop_printf("\n full-space open-shell MP2: %s occupied orbital %d and virtual orbital %d are "
                          "degenerate; the energy denominator vanishes\n",
                          spin, i, a);
}

}  // namespace

void oo_run_open_shell_mp2(const char* H, const char* V, const char* C, double* energy, int32_t N, int32_t Nc,
                           int32_t No, int32_t Ns) {
  const int64_t n = N, n2 = n * n, n4 = n2 * n2, act = N - Nc;
  // Singly occupied orbitals count as occupied for alpha and virtual for beta. With N = 10, Nc =
  // 1, No = 3, Ns = 2, alpha has 5 occupied and 4 virtual, beta 3 and 6; both add up to the 9
  // active rows.
  const int32_t Noa = No + Ns, Nva = N - Nc - No - Ns, Nob = No, Nvb = N - Nc - No;
  const int64_t ooa = int64_t{Noa} * Noa, oob = int64_t{Nob} * Nob, vva = int64_t{Nva} * Nva,
                vvb = int64_t{Nvb} * Nvb, ova = int64_t{Noa} * Nva, ovb = int64_t{Nob} * Nvb;
  const int64_t aa = vva * ooa, bb = vvb * oob, ab = int64_t{Nva} * Nvb * Noa * Nob;
  // One pool block holds everything and is released through h. The sum must match the pointer
  // chain below, and the order matters: the fills of T1 and T2 further down rely on their spin
  // parts being adjacent.
  double* h = mem_take(2 * n2 + n4 + 4 * n2 + 2 * act * n + 2 * act + ooa + oob + vva + vvb + 2 * (ova + ovb) +
                       2 * (aa + bb + ab) + n2);
  double* c = h + n2;
  double* v = c + n2;
  double* Da = v + n4;
  double* Db = Da + n2;
  double* Fa = Db + n2;
  double* Fb = Fa + n2;
  double* Ca = Fb + n2;  // active rows, alpha copy then beta copy
  double* Cb = Ca + act * n;
  double* e = Cb + act * n;
  double* Fooa = e + 2 * act;
  double* Foob = Fooa + ooa;
  double* Fvva = Foob + oob;
  double* Fvvb = Fvva + vva;
  double* Fova = Fvvb + vvb;
  double* Fovb = Fova + ova;
  double* T1a = Fovb + ovb;
  double* T1b = T1a + ova;
  double* Vaa = T1b + ovb;
  double* Vbb = Vaa + aa;
  double* Vab = Vbb + bb;
  double* Taa = Vab + ab;
  double* Tbb = Taa + aa;
  double* Tab = Tbb + bb;
  double* packed = Tab + ab;
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, v, 8 * n4);
  rec_read(C, 0, c, 8 * n2);

  // Core rows enter both densities although they are absent from the active sets, so the frozen
  // core acts on the correlation energy through the Fock matrices. Alpha is the beta density plus
  // the singly occupied rows.
  add_row_density(Db, c, Nc + No, N, 0.0);
  std::copy(Db, Db + n2, Da);
  add_row_density(Da, c + (Nc + No) * n, Ns, N, 1.0);
  full_space::open_shell_fock(Fa, Fb, h, Da, Db, v, N);

  const double* occ = c + Nc * n;  // the active rows as read
  // Each spin gets its own copy because its occupied and virtual rows are rotated separately. The
  // same rows are split after Noa for alpha and after Nob for beta.
  std::copy(occ, occ + act * n, Ca);
  std::copy(occ, occ + act * n, Cb);
  double* ao = Ca;
  double* av = Ca + Noa * n;
  double* bo = Cb;
  double* bv = Cb + Nob * n;
  double* ea = e;
  double* eb = e + act;
  // Called twice: first to supply the matrices to diagonalise, then to express the Fock blocks in
  // the rotated orbitals.
  auto blocks = [&] {
    oo_transform_two_index(Fooa, Fa, ao, ao, N, Noa, Noa, 0);
    oo_transform_two_index(Foob, Fb, bo, bo, N, Nob, Nob, 0);
    oo_transform_two_index(Fvva, Fa, av, av, N, Nva, Nva, 0);
    oo_transform_two_index(Fvvb, Fb, bv, bv, N, Nvb, Nvb, 0);
  };
  blocks();
  // Occupied and virtual rows are diagonalised apart and not mixed, so the densities, and with
  // them Fa and Fb, stay valid without a rebuild. The occupied-virtual block is not removed and
  // drives the singles.
  diagonalise_block(Fooa, packed, ao, ea, Noa, N);
  diagonalise_block(Fvva, packed, av, ea + Noa, Nva, N);
  diagonalise_block(Foob, packed, bo, eb, Nob, N);
  diagonalise_block(Fvvb, packed, bv, eb + Nob, Nvb, N);
  std::puts("ea,eb:");
  vec_print_matrix(e, static_cast<int32_t>(act), 2, 0);

  blocks();
  // Formed after the rotations, so the rows match the energies in the diagonal blocks.
  oo_transform_two_index(Fova, Fa, av, ao, N, Nva, Noa, 0);
  oo_transform_two_index(Fovb, Fb, bv, bo, N, Nvb, Nob, 0);
  check_denominators(Fooa, Noa, Fvva, Nva, "alpha");
  check_denominators(Foob, Nob, Fvvb, Nvb, "beta");
  // One fill clears both spins, as T1b directly follows T1a.
  std::fill(T1a, T1a + ova + ovb, 0.0);
  gk_u_amp_t1_update(T1a, T1b, Fova, Fovb, Fooa, Foob, Fvva, Fvvb, 0.0, Noa, Nob, Nva, Nvb);
  const double E1a = dot(T1a, Fova, ova), E1b = dot(T1b, Fovb, ovb), E1 = E1a + E1b;
  std::printf(" E1a  =%17.10lf\n", E1a);
  std::printf(" E1b  =%17.10lf\n", E1b);
  std::printf(" E1   =%17.10lf\n", E1);

  // Virtuals come first in each block. Equal spins use flag 1, <ab|ij> - <ba|ij>; opposite spins
  // have no exchange term and use flag 0.
  oo_transform_four_index(Vaa, v, av, av, ao, ao, N, Nva, Nva, Noa, Noa, 1, 0);
  oo_transform_four_index(Vbb, v, bv, bv, bo, bo, N, Nvb, Nvb, Nob, Nob, 1, 0);
  oo_transform_four_index(Vab, v, av, bv, ao, bo, N, Nva, Nvb, Noa, Nob, 0, 0);
  std::fill(Taa, Taa + aa + bb + ab, 0.0);
  gk_u_amp_t2_update(Taa, Tbb, Tab, Vaa, Vbb, Vab, Fooa, Foob, Fvva, Fvvb, 0.0, Noa, Nob, Nva, Nvb);
  // The equal-spin sums run over all index orders, so each pair a < b with i < j appears four
  // times with the signs of T and V cancelling; 0.25 corrects this. Each opposite-spin element
  // occurs once.
  const double E2aa = 0.25 * dot(Taa, Vaa, aa), E2bb = 0.25 * dot(Tbb, Vbb, bb), E2ab = dot(Tab, Vab, ab);
  const double E2 = E2aa + E2bb + E2ab;
  *energy += E1 + E2;
  std::printf(" E2aa =%17.10lf\n", E2aa);
  std::printf(" E2bb =%17.10lf\n", E2bb);
  std::printf(" E2ab =%17.10lf\n", E2ab);
  std::printf(" E2   =%17.10lf\n", E2);
  std::printf(" E2   =%17.10lf\n", E1 + E2);
  std::printf(" E    =%17.10lf\n", *energy);
  std::fflush(stdout);
  mem_release(h);
}

}  // namespace kelvane
