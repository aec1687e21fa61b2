// The memory pool: one arena per process, handed out as a stack of blocks
// aligned to 64 bytes. All sizes are 64-bit byte counts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "runtime/runtime.h"

namespace kelvane {

MemoryHookFn mem_hook = mem_stack_allocator;

namespace {

constexpr int64_t kAlign = 64;
constexpr int64_t kMegabyte = 1048576;

struct MemoryPool {
  void* raw = nullptr;           // what the system allocator returned
  char* start = nullptr;         // arena start, 64-byte aligned
  int64_t size = 0;              // arena size in bytes
  int64_t top = 0;               // offset of the next free byte
  int64_t* blocks = nullptr;     // offsets of the live blocks, oldest first
  int32_t capacity = 0;
  int32_t live = 0;
  int64_t peak = 0;
};
MemoryPool pool;

// The setting that sizes this node's pool: the first value of memory= on
// the master, the second on the other nodes.
const char* memory_setting() {
  return run_state.master ? "$system memory=MB" : "$system memory=MB0,MB (the second value, for the other nodes)";
}

[[noreturn]] void fail_need(int64_t in_use, int64_t rounded) {
  std::printf("\n we need %lld + %lld = %lld bytes of memory...\n", static_cast<long long>(in_use),
              static_cast<long long>(rounded), static_cast<long long>(in_use + rounded));
  // The arena must end beyond the block: one megabyte more than it holds.
  const long long need = (in_use + rounded) / kMegabyte + 1;
  std::printf(" the memory pool holds %lld MB and this step needs at least %lld MB: give more with %s, at least "
              "memory=%lld\n",
              static_cast<long long>(pool.size / kMegabyte), need, memory_setting(), need);
  run_fatal_stop();
}

// Debugging aid of the sanitizer build: fresh memory reads as NaN, so a read
// of pool memory nobody wrote shows up in the results. Only the first 64 MiB
// of a region are filled, so that a huge block stays cheap to place.
void poison(char* from, int64_t bytes) {
#ifdef KELVANE_POISON_POOL
  constexpr int64_t kPoisonLimit = int64_t{64} << 20;
  if (bytes > kPoisonLimit) bytes = kPoisonLimit;
  if (bytes > 0) std::memset(from, 0xFF, static_cast<size_t>(bytes));
#else
  (void)from;
  (void)bytes;
#endif
}

// Moves top to `offset + bytes` rounded up to 64 for a block at `offset`;
// the block must end strictly below the arena end.
void place_top(int64_t offset, int64_t bytes) {
  if (bytes < 0 || bytes > pool.size) fail_need(offset, bytes);
  int64_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
  if (offset + rounded >= pool.size) fail_need(offset, rounded);
  pool.top = offset + rounded;
  if (pool.top > pool.peak) pool.peak = pool.top;
}

// Megabytes of this process's address space (field 0 of /proc/self/statm)
// or of its data and stack (field 5); 0 where the file cannot be read.
int64_t mapped_megabytes(int32_t field) {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long v[6] = {};
  const bool read = std::fscanf(f, "%lld %lld %lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6;
  std::fclose(f);
  return read ? v[field] * static_cast<int64_t>(sysconf(_SC_PAGE_SIZE)) / kMegabyte : 0;
}

}  // namespace

void mem_explain_refusal(int64_t bytes, const char* what, const char* noun, const char* setting) {
  const long long want = static_cast<long long>(bytes / kMegabyte);
  struct Limit {
    int resource;
    const char* what;
    int32_t field;
  };
  const Limit limits[] = {{RLIMIT_AS, "address-space limit of this process (ulimit -v, RLIMIT_AS)", 0},
                          {RLIMIT_DATA, "data-segment limit of this process (ulimit -d, RLIMIT_DATA)", 5}};
  for (const Limit& l : limits) {
    struct rlimit r {};
    if (getrlimit(l.resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) continue;
    const long long limit = static_cast<long long>(r.rlim_cur / kMegabyte), used = mapped_megabytes(l.field);
    if (used + want < limit) continue;
    std::printf(" the %s is %lld MB, %lld MB of it in use: it refuses the %s of %lld MB; give a smaller %s with "
                "%s or raise the limit\n",
                l.what, limit, used, what, want, noun, setting);
    return;
  }
  const long long physical =
      static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * static_cast<long long>(sysconf(_SC_PAGE_SIZE)) / kMegabyte;
  std::printf(" the system cannot give the %s of %lld MB: give a smaller %s with %s (this machine has %lld MB)\n",
              what, want, noun, setting, physical);
}

namespace {

void* create(int64_t bytes) {
  std::free(pool.raw);
  std::free(pool.blocks);
  pool = MemoryPool{};
  if (bytes < 0) bytes = 0;
  void* raw = std::malloc(static_cast<size_t>(bytes + kAlign));
  if (!raw) {
    std::printf("\n malloc(%lld) failed.\n", static_cast<long long>(bytes));
    mem_explain_refusal(bytes, "memory pool", "pool", memory_setting());
    run_fatal_stop();
  }
  auto address = reinterpret_cast<uintptr_t>(raw);
#ifdef MADV_HUGEPAGE
  // The arena is used from its start up, like a stack: huge pages where the
  // system offers them make a fault per 2 MB instead of one per 4 KB page
  // the first time the arena grows (advice only; small pages serve as well).
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  const uintptr_t first = (address + kHuge - 1) / kHuge * kHuge;
  const uintptr_t end = (address + static_cast<uintptr_t>(bytes + kAlign)) / kHuge * kHuge;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
  pool.raw = raw;
  pool.start = static_cast<char*>(raw) + ((kAlign - address % kAlign) % kAlign);
  pool.size = bytes;
  return pool.start;
}

void* allocate(int64_t bytes) {
  if (pool.live == pool.capacity) {
    int32_t capacity = pool.capacity + 1024;
    auto* grown = static_cast<int64_t*>(std::realloc(pool.blocks, sizeof(int64_t) * capacity));
    if (!grown) {
      std::printf("\n %d memory blocks!\n", capacity);
      run_fatal_stop();
    }
    pool.blocks = grown;
    pool.capacity = capacity;
  }
  int64_t offset = pool.top;
  place_top(offset, bytes);
  pool.blocks[pool.live++] = offset;
  poison(pool.start + offset, pool.top - offset);
  return pool.start + offset;
}

void* resize(void* block, int64_t bytes) {
  if (pool.live == 0 || pool.start + pool.blocks[pool.live - 1] != block) {
    std::printf("\n newmem...");
    run_fatal_stop();
  }
  const int64_t old_top = pool.top;
  place_top(pool.blocks[pool.live - 1], bytes);
  poison(pool.start + old_top, pool.top - old_top);  // the grown part, if any
  return block;
}

void* release(void* block) {
  for (int32_t i = pool.live - 1; i >= 0; --i) {
    if (pool.start + pool.blocks[i] == block) {
      pool.live = i;
      pool.top = pool.blocks[i];
      return nullptr;
    }
  }
  std::printf("\n freemem...");
  run_fatal_stop();
}

}  // namespace

void* mem_stack_allocator(void* block, int64_t bytes, int32_t op) {
  switch (op) {
    case 0: return create(bytes);
    case 1: return block ? resize(block, bytes) : allocate(bytes);
    case -1: return release(block);
    case 'm': {
      int64_t free_bytes = pool.size - pool.top - kAlign;
      std::memcpy(block, &free_bytes, sizeof free_bytes);
      return block;
    }
    case 't':  // bytes in use (the peak of 'u' is the most ever in use)
      std::memcpy(block, &pool.top, sizeof pool.top);
      return block;
    case 'u':
      std::memcpy(block, &pool.peak, sizeof pool.peak);
      return block;
    case 'z':
      for (int32_t i = 0; i < pool.live; ++i) {
        int64_t end = i + 1 < pool.live ? pool.blocks[i + 1] : pool.top;
        std::printf("%lld\n", static_cast<long long>(end - pool.blocks[i]));
      }
      return block;
    default:
      return block;
  }
}

void mem_advise_pages(void* first, int64_t bytes, bool small) {
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
  constexpr uintptr_t kPage = 4096;
  const auto address = reinterpret_cast<uintptr_t>(first);
  const uintptr_t from = (address + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (address + static_cast<uintptr_t>(bytes)) & ~(kPage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, small ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
#else
  (void)first;
  (void)bytes;
  (void)small;
#endif
}

}  // namespace kelvane
