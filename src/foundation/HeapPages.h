#pragma once

// Start-up makes tens of thousands of small objects (widgets, strings, style data), and the
// first touch of each new 4 KiB page of the heap is a page fault; on virtual machines, where
// faults are dear, they were a third of the time to the first painted invoice. Where the kernel
// hands out transparent huge pages on request (its "madvise" mode), the heap asks for them: it
// grows in large steps whose 2 MiB-aligned part is marked for huge pages, and blocks under
// 4 MiB are taken from it rather than mapped one by one. Memory is still only used where it is
// touched. With another C library, or with huge pages off, nothing changes.
namespace Durvan
{
// Call first thing in main, before the heap has grown.
void PreferHugeHeapPages();
} // namespace Durvan
