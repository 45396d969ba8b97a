#include "zanth_messenger/utils/binding_guard.h"

#include <gtest/gtest.h>

#include <QProperty>

#include <array>
#include <cstdlib>
#include <new>
#include <utility>

using namespace zanth::messenger;

namespace {

// Bytes asked of operator new on this thread while counting (-1: not counting). The allocator's
// own figures cannot stand in: a chunk its per-thread cache hands out again counts as in use both
// before and after, so a test run after others in one process saw no allocation at all.
thread_local long long t_newBytes = -1;

} // namespace

void* operator new(std::size_t size) {
    if (t_newBytes >= 0)
        t_newBytes += static_cast<long long>(size);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// The heap a binding reading `reads` properties takes, beside one reading none.
long long heapOfBindingReading(int reads) {
    static std::array<QProperty<int>, 16> sources;
    const auto measure = [](int n) {
        QProperty<int> target;
        t_newBytes = 0;
        target.setBinding([n] {
            int sum = 0;
            for (int i = 0; i < n; ++i)
                sum += sources[std::size_t(i)].value();
            return sum;
        });
        return std::exchange(t_newBytes, -1);
    };
    return measure(reads) - measure(0);
}

} // namespace

// The views that take no reserve rely on Qt keeping the first kInlineDependencies dependencies
// inside the binding: up to that count a binding has no list that a re-evaluation could outgrow.
// A Qt that keeps fewer breaks that reliance here rather than in a crash.
TEST(BindingDependencies, QtKeepsTheFirstFewInsideTheBinding) {
    for (int reads = 1; reads <= kInlineDependencies; ++reads)
        EXPECT_EQ(heapOfBindingReading(reads), 0) << reads << " reads";
    EXPECT_GT(heapOfBindingReading(kInlineDependencies + 1), 0);
}

// The reserve gives a binding its room on the first evaluation: reading more properties later,
// up to kReservedDependencies, takes no further heap.
TEST(BindingDependencies, TheReserveHoldsTheReadsThatFollow) {
    static std::array<QProperty<int>, kReservedDependencies> sources;
    QProperty<int> reads{1};
    QProperty<int> target;
    target.setBinding([&reads, first = true]() mutable {
        if (std::exchange(first, false))
            reserveBindingDependencies();
        const int n = reads.value();
        int sum = n;
        for (int i = 0; i < n; ++i)
            sum += sources[std::size_t(i)].value();
        return sum;
    });
    t_newBytes = 0;
    // One read of the count and one of each source.
    reads = kReservedDependencies - 1;
    EXPECT_EQ(target.value(), kReservedDependencies - 1);
    EXPECT_EQ(std::exchange(t_newBytes, -1), 0);
}
