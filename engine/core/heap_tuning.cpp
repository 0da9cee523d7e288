#include "engine/core/heap_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has mallopt

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sky {

void TuneHeapForFrames() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB come from the heap rather than their own mapping; up to 128 MiB
  // free at the heap's top stays mapped; the heap grows 16 MiB at a time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

}  // namespace sky
