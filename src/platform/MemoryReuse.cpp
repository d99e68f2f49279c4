#include "platform/MemoryReuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryReuse::keepFreedBlocks() {
#if defined(__GLIBC__)
    // 32 MiB is the most the C library accepts for the first setting.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}
