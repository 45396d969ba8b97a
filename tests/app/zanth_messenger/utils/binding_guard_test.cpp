#include "zanth_messenger/utils/binding_guard.h"

#include <gtest/gtest.h>

#include <QProperty>

#include <malloc.h>

#include <array>
#include <utility>

using namespace zanth::messenger;

namespace {

// The heap a binding reading `reads` properties takes, beside one reading none.
long long heapOfBindingReading(int reads) {
    static std::array<QProperty<int>, 16> sources;
    const auto measure = [](int n) {
        QProperty<int> target;
        const struct mallinfo2 before = mallinfo2();
        target.setBinding([n] {
            int sum = 0;
            for (int i = 0; i < n; ++i)
                sum += sources[std::size_t(i)].value();
            return sum;
        });
        const struct mallinfo2 after = mallinfo2();
        return static_cast<long long>(after.uordblks) - static_cast<long long>(before.uordblks);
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
    const struct mallinfo2 before = mallinfo2();
    // One read of the count and one of each source.
    reads = kReservedDependencies - 1;
    EXPECT_EQ(target.value(), kReservedDependencies - 1);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.uordblks, before.uordblks);
}
