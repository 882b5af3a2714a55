#include "platform/large_blocks.h"

#include <malloc.h>

void map_large_blocks()
{
    // Setting the threshold also stops the library from raising it by itself.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
}
