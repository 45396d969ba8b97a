/*
 * Runs several loads side by side and resumes the caller when the last ends, counting them down in
 * a shared Left.
 */
#include "all_of.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"

#include <memory>

namespace zanth::workspace {

namespace {

struct Left {
    int count = 0;
    Completer done;
};

} // namespace

QCoro::Task<void> allOf(std::vector<std::function<QCoro::Task<void>()>> loads) {
    auto left = std::make_shared<Left>();
    // Counted in full before any starts: otherwise a load ending without suspending could bring
    // the count to zero too early.
    for (const auto& load : loads) {
        if (load)
            ++left->count;
    }
    if (left->count == 0)
        co_return;
    // All are started before any is waited for.
    for (auto& load : loads) {
        if (!load)
            continue;
        spawn(
            nullptr,
            [load = std::move(load), left]() -> QCoro::Task<void> {
                // Counting down in a destructor covers a load that throws, which would otherwise
                // leave the caller waiting forever.
                struct Done {
                    std::shared_ptr<Left> left;
                    ~Done() {
                        if (--left->count == 0)
                            left->done.complete();
                    }
                } done{left};
                auto running = load();
                co_await std::move(running);
            },
            "a home page load");
    }
    auto waiting = left->done.wait();
    co_await waiting;
}

} // namespace zanth::workspace
