/*
 * Replaces the global operator new and delete so that heap allocations can be counted and, on
 * request, traced. The new operators go through two helpers, which note the request before
 * allocating. The total only grows while a counter is alive, and a counter reports the difference
 * from its own starting value, so counters can nest.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The browser build's C library has no backtrace: there a trace prints a bare line.
#if __has_include(<execinfo.h>) && !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#define ARENA_HAS_BACKTRACE 1
#endif

namespace {

std::atomic<int> gCounting{0};
std::atomic<long> gAllocations{0};
std::atomic<int> gTraceLeft{0};
// Per thread, so one thread printing a trace does not silence another.
thread_local bool gInTrace = false;

void Trace() {
    // The plain load keeps the usual case cheap, and fetch_sub then claims a trace: if two threads
    // see 1 left, only one gets it. The recursion check comes in between, so nested allocations
    // use up no traces.
    if (gTraceLeft.load(std::memory_order_relaxed) <= 0 || gInTrace || gTraceLeft.fetch_sub(1) <= 0) {
        return;
    }
    gInTrace = true;  // backtrace may allocate the first time it runs
    std::fputs("--- allocation while counting:\n", stderr);
#ifdef ARENA_HAS_BACKTRACE
    void* frames[24];
    const int depth = backtrace(frames, 24);
    // Writes straight to descriptor 2 without building strings on the heap, unlike
    // backtrace_symbols.
    backtrace_symbols_fd(frames, depth, 2);
#endif
    gInTrace = false;
}

void Note() {
    if (gCounting.load(std::memory_order_relaxed) > 0) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
    }
}

void* Allocate(std::size_t size) {
    Note();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at 32 become
    // (40 + 31) / 32 * 32 = 64.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// The replacements allocate with malloc, so every matching delete frees with
// free: the sanitizers then see malloc paired with free throughout.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// The nothrow forms too: left to the sanitizer's own allocator they would be
// freed here with free, which it reports as a mismatch (std::stable_sort uses them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so failure becomes null.
        // The failed attempt has already been counted.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace arena::test {

AllocationCounter::AllocationCounter() : start_(gAllocations.load()) {
    gCounting.fetch_add(1);
}

AllocationCounter::~AllocationCounter() {
    gCounting.fetch_sub(1);
}

long AllocationCounter::Count() const {
    // With a total of 120 at construction and 125 now, the result is 5. Other threads' allocations
    // are included.
    return gAllocations.load() - start_;
}

void AllocationCounter::TraceNext(int n) {
    // Replaces whatever was left from an earlier call instead of adding to it.
    gTraceLeft = n;
}

}  // namespace arena::test
