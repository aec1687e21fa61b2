// The local correlation potential over fitted integrals.
#include "ri/ri_local_potential.h"

#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/local_potential.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Supplies the local-potential solver with Coulomb and exchange matrices built from fitted
// three-index integrals. scf_lcp_fitted gathers its record names and numbers into one run
// description and passes it to scf_lcp_run with a FittedBuilds object, whose overrides do the
// matrix builds. The orbital records made for the exchange outlive the call that makes them, and a
// flag carries that fact to finish, which frees them.
class FittedBuilds : public LocalPotentialBuilds {
 public:
  FittedBuilds(const char* layout, const char* values, const char* metric, const char* mno_a, const char* mno_b)
      : layout_(layout), values_(values), metric_(metric), mno_a_(mno_a), mno_b_(mno_b) {}

  void target_coulomb(const LocalPotentialRun& r) const override { coulomb(r, r.it_ua, r.da, r.it_ub, r.db); }

  void current_matrices(const LocalPotentialRun& r) const override {
    coulomb(r, r.it_va, r.it_da, r.it_vb, r.it_db);
    // Without exchange no orbital records are made, it_fa and it_fb are not written here, and
    // made_ stays false, so finish frees nothing.
    if (r.k_mode == 0) return;
    ri_transform_mnn_to_mno(mno_a_, layout_, values_, r.ca, 0, r.na, 1);
    if (r.restrict_ == 0) ri_transform_mnn_to_mno(mno_b_, layout_, values_, r.cb, 0, r.nb, 1);
    // Each call makes the records again under the same names from the orbitals in ca and cb, so
    // one flag covers repeated calls.
    made_ = true;
    if (r.closed()) {
      ri_exchange_matrix(r.it_fa, mno_a_, metric_, r.na, 0);
    } else if (r.open()) {
      // Both exchange matrices come from the alpha record, with na and nb as the two orbital
      // counts; the beta record is not read.
      ri_exchange_matrix_two_sets(r.it_fa, r.it_fb, mno_a_, metric_, r.na, r.nb, 0);
    } else {
      ri_exchange_matrix(r.it_fa, mno_a_, metric_, r.na, 0);
      ri_exchange_matrix(r.it_fb, mno_b_, metric_, r.nb, 0);
    }
  }

  void trial_matrices(const LocalPotentialRun& r) const override {
    coulomb(r, r.it_va, r.it_xa, r.it_vb, r.it_xb);
    // The Coulomb build above is reached on every calling node, while the record work below
    // belongs to the master, so this test has to stay after the build.
    if (!run_state.master) return;
    const int32_t np = static_cast<int32_t>(scf_packed_size(r.n));
    // Null sources and zero factors give a zero packed matrix: the trial step carries no exchange,
    // whatever k_mode is.
    scf_record_axpby(r.it_ya, nullptr, nullptr, 0.0, 0.0, 0, 0, 0, np);
    if (!r.closed()) scf_record_axpby(r.it_yb, nullptr, nullptr, 0.0, 0.0, 0, 0, 0, np);
  }

  bool finish(const LocalPotentialRun& r) const override {
    if (made_) {
      // Must stay the same test as the one in current_matrices, or a beta record would be freed
      // that was never made, or be left behind.
      if (r.restrict_ == 0) rec_free(mno_b_);
      rec_free(mno_a_);
    }
    return true;
  }

 private:
  // 2J[D] of the alpha (and, unless closed, beta) density.
  void coulomb(const LocalPotentialRun& r, const char* j_a, const char* d_a, const char* j_b, const char* d_b) const {
    ri_coulomb_matrix(j_a, d_a, d_a, layout_, values_, metric_, nullptr);
    if (!r.closed()) ri_coulomb_matrix(j_b, d_b, d_b, layout_, values_, metric_, nullptr);
  }

  // Held as plain pointers, so the caller's strings must outlive this object.
  const char *layout_, *values_, *metric_, *mno_a_, *mno_b_;
  mutable bool made_ = false;
};

}  // namespace

void scf_lcp_fitted(const char* h, const char* layout, const char* values, const char* metric, const char* mno_a,
                    const char* mno_b, const char* da, const char* db, const char* ca, const char* cb, const char* ea,
                    const char* eb, const char* it_fa, const char* it_fb, const char* it_va, const char* it_vb,
                    const char* it_ua, const char* it_ub, const char* it_da, const char* it_db, const char* it_ha,
                    const char* it_hb, const char* it_xa, const char* it_xb, const char* it_ya, const char* it_yb,
                    const char* it_c0a, const char* it_c0b, const char* it_g, const char* it_x, const char* it_y,
                    int32_t na, int32_t nb, int32_t n, int32_t restrict_, int32_t k_mode, double constant, double w,
                    double threshold, int32_t iteration_limit, int32_t inner_limit) {
  // The initializers are matched by position, and nearly all are const char*, so two swapped names
  // would still compile; keep this order in step with the fields of LocalPotentialRun.
  const LocalPotentialRun run{h,     nullptr, da,    db,    ca,    cb,    ea,     eb,     it_da, it_db, it_fa,
                              it_fb, it_va,   it_vb, it_ua, it_ub, it_ha, it_hb,  it_xa,  it_xb, it_ya, it_yb,
                              it_c0a, it_c0b, it_g,  it_x,  it_y,  na,    nb,     n,      restrict_, k_mode,
                              constant, w};
  // The temporary FittedBuilds lives until scf_lcp_run returns, which also keeps its made_ flag
  // alive for the whole solve.
  scf_lcp_run(run, FittedBuilds(layout, values, metric, mno_a, mno_b), threshold, iteration_limit, inner_limit);
}

}  // namespace kelvane
