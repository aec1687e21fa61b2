// The probe's determinant-CI family: every block kernel on every block pair
// of small spaces, on one, two and three nodes (a space whose blocks have a
// single hole pair leaves nodes without work). The inputs are the master's;
// the other nodes pass other values, and their arrays must come back
// untouched ("ci.untouched" counts the elements that changed there).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/tests/dci_kernel_table.h"
#include "correlation/ci/tests/dci_test_support.h"
#include "correlation/ci/tests/dci_whole_sigma.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

using namespace dci_test;

// Elements of the node's own arrays that differ from their copies.
double changed(const std::vector<double>& a, const std::vector<double>& copy) {
  // Exact comparison, so one changed bit in a nonzero value counts, and so does a NaN on either
  // side. The count is a double so that run_ci can sum it over the nodes together with its other
  // tallies. The copy must be at least as long as a.
  double count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != copy[i];
  return count;
}

}  // namespace

// Each step draws seeded inputs, keeps copies of the output arrays, calls the kernel, counts
// changes off the master and emits the result. The nodes stay in step because loop bounds, skips
// and seeds depend on the sizes and the kernel tables, not on the rank. A skip that depended on
// the node would shift every later seed and leave the nodes in different calls.
void run_ci() {
  const int systems[][3] = {{2, 2, 5}, {2, 1, 4}, {1, 1, 2}};
  double untouched = 0;
  for (const auto& s : systems) {
    const int Na = s[0], Nb = s[1], n = s[2];
    // Every number in a tag is a single digit, as n is at most 5, so the digits can be run
    // together: {2, 1, 4} gives "ci.214." and levels 1 and 2 give "12".
    const std::string sys = "ci." + std::to_string(Na) + std::to_string(Nb) + std::to_string(n) + ".";
    const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 7);
    const ReferenceFock f = reference_fock(x, Na, Nb);
    const std::vector<double> Fa = held_by_master(f.Fa), Fb = held_by_master(f.Fb), V = held_by_master(x.v);
    // Length of a packed triangle over n orbitals; the two-particle arrays are packed triangles
    // over m in turn. For n = 5, m is 15 and they hold 120 elements.
    const int64_t m = int64_t{n} * (n + 1) / 2;
    unsigned seed = 1;
    for (const SigmaKernel& k : sigma_kernels())
      for (int ka = 0; ka <= n; ++ka)
        for (int kb = 0; kb <= n; ++kb) {
          // The loop labels name C's block for some kernels and sigma's for the others; in the
          // second case C's labels follow by subtracting the kernel's shift. With ka = 0 and da =
          // 1 that gives ca = -1, so the size test below must come before any allocation or call.
          const int ca = k.levels_of_c ? ka : ka - k.da, cb = k.levels_of_c ? kb : kb - k.db;
          const int64_t NS = block_size(Na, Nb, n, ca + k.da, cb + k.db), NC = block_size(Na, Nb, n, ca, cb);
          if (NS == 0 || NC == 0) continue;
          const std::vector<double> C = held_by_master(shared_vector(NC, ++seed));
          std::vector<double> sigma = held_by_master(shared_vector(NS, ++seed));
          const std::vector<double> before = sigma;
          k.call(sigma.data(), C.data(), Fa.data(), Fb.data(), V.data(), Na, Nb, n, ka, kb);
          // The master is left out because its sigma is the result and is meant to change.
          if (!run_state.master) untouched += changed(sigma, before);
          emit(sys + "sigma." + k.name + "." + std::to_string(ka) + std::to_string(kb), sigma, kSumTolerance);
        }
    for (const DensityClass& c : density_classes())
      for (int ka = 0; ka <= n; ++ka)
        for (int kb = 0; kb <= n; ++kb) {
          const int64_t NR = block_size(Na, Nb, n, ka + c.da, kb + c.db), NC = block_size(Na, Nb, n, ka, kb);
          if (NR == 0 || NC == 0) continue;
          const std::string tag = std::string(c.name) + "." + std::to_string(ka) + std::to_string(kb);
          const std::vector<double> bra = held_by_master(shared_vector(NR, ++seed));
          const std::vector<double> ket = held_by_master(shared_vector(NC, ++seed));
          // One weight for each bra and ket determinant pair, so this is a full NR by NC array and
          // not a packed one.
          const std::vector<double> P = held_by_master(shared_vector(NR * NC, ++seed));
          for (int which = 0; which < 2; ++which) {
            // Pass 0 takes the bra and ket vectors, pass 1 the matrix P; a class without a matrix
            // form has a null pointer here and gets the first pass only.
            if (which == 1 && !c.density) continue;
            std::vector<double> Da = held_by_master(shared_vector(m, ++seed));
            std::vector<double> Db = held_by_master(shared_vector(m, ++seed));
            std::vector<double> D2 = held_by_master(shared_vector(m * (m + 1) / 2, ++seed));
            const std::vector<double> a0 = Da, b0 = Db, d0 = D2;
            // A class with a single one-particle density that is not alpha gets Db in this slot,
            // so the call then receives the same array twice.
            double* d1 = c.nd == 1 && !c.alpha_d1 ? Db.data() : Da.data();
            if (which == 0)
              c.tdm(bra.data(), ket.data(), d1, Db.data(), D2.data(), Na, Nb, n, ka, kb);
            else
              c.density(P.data(), d1, Db.data(), D2.data(), Na, Nb, n, ka, kb);
            if (!run_state.master) untouched += changed(Da, a0) + changed(Db, b0) + changed(D2, d0);
            // All three arrays are emitted, including one the kernel does not use, so a stray
            // write on the master shows up as well.
            std::vector<double> all = Da;
            all.insert(all.end(), Db.begin(), Db.end());
            all.insert(all.end(), D2.begin(), D2.end());
            emit(sys + (which ? "density." : "tdm.") + tag, all, kSumTolerance);
          }
        }
    // The excitation-limited drivers over the kernels: the explicit block
    // Hamiltonian, its diagonal and denominators, and the densities of a
    // CI-space matrix, at every level of the space.
    for (int K = 0; K <= std::min(Na, n - Na) + std::min(Nb, n - Nb); ++K) {
      // K runs up to the highest excitation the space allows: 2 + 2 = 4 for {2, 2, 5}, 2 + 1 = 3
      // for {2, 1, 4}.
      const std::string lev = sys + "K" + std::to_string(K) + ".";
      int64_t nk = 0, mt = 0;
      // Called with null tables just for the counts; nk is the dimension of the packed Hamiltonian
      // and of the matrix A below.
      dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, &mt, Na, Nb, n, K);
      const std::vector<double> h = held_by_master(x.h);
      std::vector<double> H = held_by_master(shared_vector(nk * (nk + 1) / 2, ++seed));
      const std::vector<double> H0 = H;
      double E = 0.0;
      dci_build_hamiltonian_blocks(H.data(), &E, h.data(), V.data(), Na, Nb, n, K);
      if (!run_state.master) untouched += changed(H, H0);
      emit(lev + "hamiltonian", H, kSumTolerance);
      const std::vector<double> A = held_by_master(shared_vector(nk * (nk + 1) / 2, ++seed));
      std::vector<double> d1 = held_by_master(shared_vector(m, ++seed));
      std::vector<double> d2 = held_by_master(shared_vector(m * (m + 1) / 2, ++seed));
      const std::vector<double> e1 = d1, e2 = d2;
      dci_density_blocks(A.data(), d1.data(), d2.data(), Na, Nb, n, K, 1);
      if (!run_state.master) untouched += changed(d1, e1) + changed(d2, e2);
      // Joined only after the comparison above, since changed() runs over the length of its first
      // argument and would read past the end of e1.
      d1.insert(d1.end(), d2.begin(), d2.end());
      emit(lev + "density_blocks", d1, kSumTolerance);
    }
    for (int ka = 0; ka <= n; ++ka)
      for (int kb = 0; kb <= n; ++kb) {
        const int64_t NC = block_size(Na, Nb, n, ka, kb);
        if (NC == 0) continue;
        const std::string tag = std::to_string(ka) + std::to_string(kb);
        std::vector<double> d = held_by_master(shared_vector(NC, ++seed));
        const std::vector<double> d0 = d;
        dci_block_diagonal(d.data(), Fa.data(), Fb.data(), V.data(), Na, Nb, n, ka, kb);
        const std::vector<double> R = held_by_master(shared_vector(NC, ++seed));
        std::vector<double> X = held_by_master(shared_vector(NC, ++seed));
        const std::vector<double> X0 = X;
        dci_divide_by_denominators(X.data(), R.data(), Fa.data(), Fb.data(), -3.5, Na, Nb, n, ka, kb);
        if (!run_state.master) untouched += changed(d, d0) + changed(X, X0);
        // The diagonal and the quotients share one block; as above, the append has to follow the
        // check against d0.
        d.insert(d.end(), X.begin(), X.end());
        emit(sys + "diagonal." + tag, d, kSumTolerance);
      }
  }
  // Must stay outside the loops and be reached by every node, as it sums the separate tallies;
  // without it the master would emit its own count, which is always zero.
  msg_transfer(&untouched, 1, 2, 0, '+');
  // The tally is a sum of whole numbers, exact in a double, hence the zero tolerance.
  emit("ci.untouched", &untouched, 1, 0.0);
}

}  // namespace kelvane::library_probe

namespace kelvane::library_probe {

// Not a check: the seconds of one whole sigma of water 6-31G's shape at
// K = 4 and the full CI on this node count (family "ci_speed", run by hand).
void run_ci_speed() {
  for (int K : {4, 10}) {
    const dci_test::BlockSpace sp(K);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(dci_test::kN, 1);
    const ReferenceFock f = reference_fock(x, dci_test::kNa, dci_test::kNb);
    std::vector<double> C(sp.total, 0.5), sigma(sp.total, 0.0);
    // Lines the nodes up before the clock starts, so that uneven set-up time is not measured.
    msg_barrier();
    const auto start = std::chrono::steady_clock::now();
    dci_test::whole_sigma(sp, sigma.data(), C.data(), f.Fa.data(), f.Fb.data(), x.v.data());
    // The master waits here for the slowest node, so its clock covers the whole parallel step and
    // not just its own share.
    msg_barrier();
    if (run_state.master)
      std::printf(" ci speed K=%d determinants=%lld nodes=%d seconds=%.3f\n", K, static_cast<long long>(sp.total),
                  run_state.nodes,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

}  // namespace kelvane::library_probe
