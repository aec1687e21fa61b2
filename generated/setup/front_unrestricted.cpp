// The unrestricted front end ("U_" theories).
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
#include "generated/setup/density_check_unrestricted.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"
#include "generated/setup/mo_block_set.h"
#include "generated/setup/mo_block_prepare.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The pointers borrow the characters held by names, so that vector must outlive them and must not
// grow or change afterwards. The callers below therefore complete each list before they call this.
std::vector<const char*> pointers(const std::vector<std::string>& names) {
  std::vector<const char*> p;
  for (const std::string& s : names) p.push_back(s.c_str());
  return p;
}

}  // namespace

int64_t gen_unrestricted_record_doubles(const char* name, int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  const char* tail = name + 4;  // after "ci_" and the quantity letter
  const size_t n = std::strlen(tail) == 3 ? 2 : 4;
  int64_t doubles = 1;
  for (size_t k = 0; k < n; ++k) {
    // In a four-index name, positions 0 and 2 take tail[4] and positions 1 and 3 take tail[5]. For
    // "ci_Rvoooba" with noa=4, nob=3, nvb=6 the factors are nvb, noa, nob, noa, so 6*4*3*4 = 288
    // doubles.
    const char spin = n == 2 ? tail[2] : tail[4 + k % 2];
    const bool beta = spin == 'b';
    doubles *= tail[k] == 'o' ? (beta ? nob : noa) : (beta ? nvb : nva);
  }
  return doubles;
}

std::vector<std::string> gen_unrestricted_names21(char quantity) {
  std::vector<std::string> out;
  for (int32_t c = 0; c < 6; ++c) {
    const bool four = c == kVooo || c == kVovo || c == kVvvo;
    for (const char* spins : {"aa", "bb", "ab", "ba"}) {
      // Three classes keep "ba" and three drop it, which gives 3*4 + 3*3 = 21 names, the fixed
      // length of r21 and p21 in GenUnrestrictedArgs.
      if (!four && std::strcmp(spins, "ba") == 0) continue;
      out.push_back(std::string("ci_") + quantity + kMoClassNames[c] + spins);
    }
  }
  return out;
}

// Either order yields 6 + 6*4 = 30 names. Every class has all four spin pairs here, so
// "ci_Rvvooba" is in this list although gen_unrestricted_names21 leaves it out.
std::vector<std::string> gen_unrestricted_block_names(bool creation_order) {
  std::vector<std::string> blocks(kMoFockRecordsU, kMoFockRecordsU + 6);
  const char* const creation[4] = {"aa", "ba", "ab", "bb"};
  for (int32_t c = 0; c < 6; ++c)
    for (int32_t p = 0; p < 4; ++p)
      blocks.push_back(std::string("ci_R") + kMoClassNames[c] + (creation_order ? creation[p] : kMoSpinPairNames[p]));
  return blocks;
}

void gen_run_unrestricted(const char* calpha, const char* cbeta, const char* falpha, const char* fbeta,
                          const char* integrals, const char* method, int32_t N, int32_t Nf, int32_t Noa,
                          int32_t Nob, int32_t nstates, int32_t state, double* energy) {
  const int32_t Nva = N - Nf - Noa, Nvb = N - Nf - Nob;
  std::printf(" No=%2d,%2d, Nv=%2d,%2d\n", Noa, Nob, Nva, Nvb);

  // The molecular-orbital blocks, created by the preparation in the order
  // Fooa .. Fvvb, then for each class aa, ba, ab, bb.
  const std::vector<std::string> blocks = gen_unrestricted_block_names(false),
                                 created = gen_unrestricted_block_names(true);
  const std::vector<const char*> block_names = pointers(blocks);
  // The preparation creates these records itself, so they are not declared first as in the other
  // front ends. It takes the names in output order; the list in creation order is kept for the
  // freeing at the end.
  gen_prepare_blocks_unrestricted(block_names.data(), calpha, cbeta, falpha, fbeta, integrals, N, Nf, Noa, Nob);

  // Printed before every method.
  gen_u_mp2("ci_Fooa", "ci_Foob", "ci_Fvva", "ci_Fvvb", "ci_Rvvooaa", "ci_Rvvoobb", "ci_Rvvooab", Noa, Nob, Nva,
            Nvb);
  // Takes "ci_Rvvooba", which r21 does not contain, so the name is spelled out. Neither this call
  // nor the MP2 one is given the energy cell, and the method's result stays separate from both.
  gen_u_cis("ci_Fooa", "ci_Foob", "ci_Fvva", "ci_Fvvb", "ci_Rvovoaa", "ci_Rvovobb", "ci_Rvvooba", "ci_Rvvooab",
            Noa, Nob, Nva, Nvb, nstates);

  GenUnrestrictedArgs args{};
  const std::vector<std::string> r21 = gen_unrestricted_names21('R'), p21 = gen_unrestricted_names21('P');
  const char* t5[5] = {"ci_Tvoa", "ci_Tvob", "ci_Tvvooaa", "ci_Tvvoobb", "ci_Tvvooab"};
  const char* d6[6] = {"ci_Dooa", "ci_Doob", "ci_Dvoa", "ci_Dvob", "ci_Dvva", "ci_Dvvb"};
  for (int32_t k = 0; k < 6; ++k) args.f6[k] = kMoFockRecordsU[k];
  for (int32_t k = 0; k < 21; ++k) {
    // The strings belong to the local vectors r21 and p21, which stay unchanged until this
    // function returns, so the pointers hold through the dispatch and the density check.
    args.r21[k] = r21[k].c_str();
    args.p21[k] = p21[k].c_str();
  }
  for (int32_t k = 0; k < 5; ++k) args.t5[k] = t5[k];
  for (int32_t k = 0; k < 6; ++k) args.d6[k] = d6[k];
  *energy = std::numeric_limits<double>::quiet_NaN();
  args.energy = energy;
  args.noa = Noa;
  args.nob = Nob;
  args.nva = Nva;
  args.nvb = Nvb;
  args.state = state;
  args.nstates = nstates;

  if (std::strcmp(method, "MP2_DIAG") == 0) {
    // Its analysis runs on the blocks alone, before the amplitude records.
    gen_run_table_row(gen_find_unrestricted_row(method), args, "U_", method);
  } else {
    // The amplitude and density records, the singles amplitudes first (the
    // drivers that name them find them declared).
    std::vector<std::string> amplitudes(t5, t5 + 5);
    amplitudes.insert(amplitudes.end(), d6, d6 + 6);
    amplitudes.insert(amplitudes.end(), p21.begin(), p21.end());
    std::vector<int64_t> sizes;
    // Each size is worked out from the record's own name, so the two lists stay in step whatever
    // the order. There are 5 + 6 + 21 = 32 records.
    for (const std::string& name : amplitudes) sizes.push_back(gen_unrestricted_record_doubles(name.c_str(), Noa, Nob, Nva, Nvb));
    const std::vector<const char*> amplitude_names = pointers(amplitudes);
    gen_declare_records(amplitude_names.data(), sizes.data(), static_cast<int32_t>(amplitudes.size()));
    gen_dispatch_unrestricted(args, method);
    std::fflush(stdout);
    const GenUnrestrictedSource source{calpha, cbeta, falpha, fbeta, integrals, block_names.data(), N, Nf};
    // Has to run while both the amplitude and density records and the orbital blocks still exist,
    // so it stands before either group is freed. The "MP2_DIAG" branch skips it, having declared
    // no density records.
    gen_check_densities_unrestricted(args, method, &source);
    gen_free_records(amplitude_names.data(), static_cast<int32_t>(amplitudes.size()));
  }
  const std::vector<const char*> created_names = pointers(created);
  gen_free_records(created_names.data(), static_cast<int32_t>(created.size()));
}

}  // namespace kelvane
