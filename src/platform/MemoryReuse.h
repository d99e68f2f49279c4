#pragma once

// Lists and reports over ten years build buffers of tens of megabytes
// (the lines of a statistics window, sorted), drop them, and build them
// again at the next run.  By default the C library hands every block above
// 128 KiB back to the system when it is freed, so each run takes its memory
// anew, page by page.  Called once at start, before any work: freed blocks
// up to 32 MiB stay with the program for the next run, and free memory at
// the top of the heap is handed back only above 128 MiB.
namespace MemoryReuse {
void keepFreedBlocks();
}
