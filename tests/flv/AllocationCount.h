// Counts the bytes this thread asks of operator new while an AllocationCount
// lives, so a test can tell a parser that reserves what a count claims from
// one that reserves what the bytes hold. (The binary's operator new is
// replaced for this, in AllocationCount.cpp.)
#pragma once

#include <cstddef>

class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    std::size_t bytes() const;
};
