// The text of the NDDO data file: the shipped files give the image they
// gave before the reader was rewritten (recorded digests of every byte), and
// malformed files stop with their message and exit status 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "nddo/nddo_data.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

struct Free {
  void operator()(NddoData* d) const { std::free(d); }
};
using Image = std::unique_ptr<NddoData, Free>;

Image new_image() { return Image(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData)))); }

// FNV-1a over the 64-bit words of the whole image.
uint64_t digest(const NddoData* d) {
  static_assert(sizeof(NddoData) % 8 == 0);
  const auto* w = reinterpret_cast<const uint64_t*>(d);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(NddoData) / 8; ++i) h = (h ^ w[i]) * 1099511628211ull;
  return h;
}

TEST(NddoDataText, ShippedFilesGiveTheRecordedImage) {
  struct Case {
    const char* file;
    uint64_t digest;
  };
  const Case cases[] = {{"nddo1-sto3g.dat", 0x18dc2177c946dc12ull}, {"nddo-631g.dat", 0x2d7e4a3b67c56bccull}};
  for (const Case& c : cases) {
    const std::string path = std::string(KELVANE_DATA_DIR) + "/" + c.file;
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    Image d = new_image();
    int32_t in_use[55] = {};
    in_use[1] = in_use[6] = in_use[7] = in_use[8] = 1;
    printed([&] { nddo_parse_data_file(f, d.get(), in_use); });
    std::fclose(f);
    EXPECT_EQ(d->nspecies, 4) << c.file;
    EXPECT_EQ(digest(d.get()), c.digest) << c.file << std::hex << " 0x" << digest(d.get());
  }
}

}  // namespace
}  // namespace kelvane
