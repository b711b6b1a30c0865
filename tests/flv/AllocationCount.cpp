#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local std::size_t t_allocated = 0;

} // namespace

AllocationCount::AllocationCount()
{
    t_allocated = 0;
    t_counting = true;
}

AllocationCount::~AllocationCount()
{
    t_counting = false;
}

std::size_t AllocationCount::bytes() const
{
    return t_allocated;
}

void* operator new(std::size_t size)
{
    if (t_counting)
        t_allocated += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

// The library's temporary buffers come from these: they must pair with the
// same allocator as the rest.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_counting)
        t_allocated += size;
    return std::malloc(size ? size : 1);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
