/*
 * Serves Bullet's allocations from free lists, one for each 16-byte step in size, and puts a
 * Header in front of each block so that it can find its way back. Take pops a block, calling
 * Refill when the list is empty, or goes to the heap for a large one; Give reads the Header to
 * choose between the free list and std::free. Both share the one Pool, which has no lock, so calls
 * must not overlap.
 */
#include "platform/physics/BulletMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

namespace arena {
namespace {

constexpr size_t kHeader = 16;  // keeps Bullet's own alignment arithmetic intact
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 4096;  // larger blocks go straight to the heap
constexpr size_t kClasses = kLargest / kGrain + 1;
constexpr size_t kChunk = 4096;  // bytes fetched at once for a size class
constexpr uint32_t kMagic = 0xB0117E75u;
constexpr uint32_t kUnpooled = 0xFFFFFFFFu;

struct Header {
    uint32_t magic;
    uint32_t sizeClass;
};

struct Pool {
    void* free[kClasses] = {};
    long heapAllocations = 0;
    bool installed = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Fills a size class's free list with a chunk of blocks (about 4 KB of them) in one allocation.
bool Refill(Pool& pool, size_t sizeClass) {
    // A free block holds the pointer to the next one in its own first bytes, so even class 0 needs
    // room for a pointer. Class 7 gives a stride of 16 + 112 = 128 bytes and 32 blocks a chunk;
    // the largest classes fall back to 4 blocks.
    const size_t stride = kHeader + std::max(sizeof(void*), sizeClass * kGrain);
    const size_t count = std::max<size_t>(4, kChunk / stride);
    char* chunk = static_cast<char*>(std::malloc(stride * count));
    if (chunk == nullptr) {
        return false;
    }
    ++pool.heapAllocations;
    for (size_t i = 0; i < count; ++i) {
        void* block = chunk + i * stride + kHeader;
        *static_cast<void**>(block) = pool.free[sizeClass];
        pool.free[sizeClass] = block;
    }
    return true;
}

// Rounds up to a class: 100 bytes become class 7, a block of 112. Returns null when the heap has
// nothing left.
void* Take(size_t size) {
    Pool& pool = ThePool();
    const size_t sizeClass = (size + kGrain - 1) / kGrain;
    void* block = nullptr;
    if (sizeClass < kClasses) {
        if (pool.free[sizeClass] == nullptr && !Refill(pool, sizeClass)) {
            return nullptr;
        }
        block = pool.free[sizeClass];
        pool.free[sizeClass] = *static_cast<void**>(block);
    } else {
        block = std::malloc(kHeader + size);
        if (block == nullptr) {
            return nullptr;
        }
        ++pool.heapAllocations;
        block = static_cast<char*>(block) + kHeader;
    }
    Header* header = reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader);
    header->magic = kMagic;
    header->sizeClass = sizeClass < kClasses ? static_cast<uint32_t>(sizeClass) : kUnpooled;
    return block;
}

void Give(void* block) {
    if (block == nullptr) {
        return;
    }
    Header* header = reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader);
    if (header->magic != kMagic) {
        std::free(block);  // allocated before the pool took over
        return;
    }
    if (header->sizeClass == kUnpooled) {
        header->magic = 0;
        std::free(header);
        return;
    }
    Pool& pool = ThePool();
    *static_cast<void**>(block) = pool.free[header->sizeClass];
    pool.free[header->sizeClass] = block;
}

}  // namespace

void BulletMemory::Install() {
    Pool& pool = ThePool();
    if (pool.installed) {
        return;
    }
    pool.installed = true;
    btAlignedAllocSetCustom(&Take, &Give);
}

long BulletMemory::HeapAllocations() {
    return ThePool().heapAllocations;
}

}  // namespace arena
