// Bullet makes and frees small blocks whenever two bodies start or stop touching (a pair's
// collision algorithm, a compound's list of child algorithms, contact manifolds past the
// dispatcher's pool). Freed blocks wait on a free list of their size class and are handed out
// again, so flights and falls do not touch the heap once the first ones have warmed it up.
// Single-threaded, as the world is.

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/physics/world_internal.h"

namespace eng::physics::detail {

namespace {

constexpr std::size_t kHeader = 16;  // keeps the payload on the 16 bytes Bullet asks for
constexpr std::array<std::size_t, 8> kClassBytes{32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr std::uint32_t kUnpooled = 0xffffffffu;

struct Header {
    std::uint32_t sizeClass;
    std::uint32_t offset;  // from the block's start to the payload
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClassBytes.size()> freeLists{};

std::byte* Payload(std::byte* block, std::size_t offset, std::uint32_t sizeClass) {
    std::byte* payload = block + offset;
    *reinterpret_cast<Header*>(payload - kHeader) = Header{sizeClass, static_cast<std::uint32_t>(offset)};
    return payload;
}

void* Allocate(std::size_t size, int alignment) {
    const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
    if (align <= kHeader) {
        for (std::size_t c = 0; c < kClassBytes.size(); ++c) {
            if (size > kClassBytes[c]) continue;
            std::byte* block;
            if (FreeBlock* f = freeLists[c]) {
                freeLists[c] = f->next;
                block = reinterpret_cast<std::byte*>(f);
            } else {
                block = static_cast<std::byte*>(::operator new(kHeader + kClassBytes[c]));
            }
            return Payload(block, kHeader, static_cast<std::uint32_t>(c));
        }
    }
    // large or over-aligned: straight from the heap, given back on free
    auto* block = static_cast<std::byte*>(::operator new(kHeader + align + size));
    const auto start = reinterpret_cast<std::uintptr_t>(block) + kHeader;
    const std::size_t offset = kHeader + (align - start % align) % align;
    return Payload(block, offset, kUnpooled);
}

void Free(void* p) {
    if (p == nullptr) return;
    auto* payload = static_cast<std::byte*>(p);
    const Header h = *reinterpret_cast<const Header*>(payload - kHeader);
    std::byte* block = payload - h.offset;
    if (h.sizeClass == kUnpooled) {
        ::operator delete(block);
        return;
    }
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = freeLists[h.sizeClass];
    freeLists[h.sizeClass] = f;
}

}  // namespace

bool InstallBulletMemory() {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
}

}  // namespace eng::physics::detail
