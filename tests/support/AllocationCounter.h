#pragma once

namespace arena::test {

// Counts the heap allocations (global operator new, every form) made on any
// thread while at least one counter is alive. This file pair replaces the
// global operator new of the program that links it (the tests and the
// benchmarks that count); all other code is unaffected and only pays one
// relaxed atomic load per allocation.
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    ~AllocationCounter();

    // Allocations since this counter was made.
    long Count() const;

    // Prints the call stacks of the next n allocations made while a counter is
    // alive to stderr, to find where they come from; 0 stops.
    static void TraceNext(int n);

private:
    long start_;
};

}  // namespace arena::test
