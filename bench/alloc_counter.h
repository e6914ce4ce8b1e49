#pragma once

#include <cstdint>

// Heap allocations counted since the process started (all threads).
namespace bench {
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();
}  // namespace bench
