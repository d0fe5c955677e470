#include "foundation/HeapPages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Durvan
{
void PreferHugeHeapPages()
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
    // The heap grows by this much beyond each request, and keeps it when blocks are freed.
    constexpr int GROWTH = 32 << 20;
    constexpr int KEPT = 2 * GROWTH;
    // Blocks under this come from the heap; larger ones are mapped on their own.
    constexpr int OWN_MAPPING = 4 << 20;
    // Larger than any gap left at the heap's top, so the heap grows now, by GROWTH.
    constexpr std::size_t FIRST_GROWTH = std::size_t(3) << 20;

    if (mallopt(M_MMAP_THRESHOLD, OWN_MAPPING) == 0 || mallopt(M_TOP_PAD, GROWTH) == 0
        || mallopt(M_TRIM_THRESHOLD, KEPT) == 0)
        return;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // volatile: a block allocated and freed unused may otherwise be left out by the compiler.
    void *volatile grown = std::malloc(FIRST_GROWTH);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(grown);
    const std::uintptr_t first = (before + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t last = after & ~(HUGE_PAGE - 1);
    // Refused where the kernel has no huge pages: the heap then works as it always did.
    if (last > first)
        (void)madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
}
} // namespace Durvan
