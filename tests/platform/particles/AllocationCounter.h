#pragma once

namespace arena::test {

// Counts the heap allocations (global operator new, every form) made on any
// thread while at least one counter is alive. This file pair replaces the
// global operator new of the test program; all other code is unaffected and
// only pays one relaxed atomic load per allocation.
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    ~AllocationCounter();

    // Allocations since this counter was made.
    long Count() const;

private:
    long start_;
};

}  // namespace arena::test
