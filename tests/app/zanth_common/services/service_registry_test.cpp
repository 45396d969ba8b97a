/*
 * Checks how ServiceRegistry makes, hands out, replaces and disposes of services held by type.
 * Small local types play the services, and Repository takes a Clock by reference, so its factory
 * has to call back into the registry. Counters and a list of names record when factories and
 * disposers run.
 */
#include "zanth_common/services/service_registry.h"

#include <gtest/gtest.h>

using zanth::ServiceRegistry;

namespace {

struct Clock {
    int now = 1;
};
struct Repository {
    explicit Repository(Clock& clock) : clock(clock) {}
    Clock& clock;
};

} // namespace

TEST(ServiceRegistry, SingletonsAndLazySingletons) {
    ServiceRegistry registry;
    auto clock = std::make_shared<Clock>();
    registry.registerSingleton(clock);
    int made = 0;
    registry.registerLazySingleton<Repository>([&] {
        ++made;
        return std::make_shared<Repository>(registry.get<Clock>());
    });

    EXPECT_EQ(&registry.get<Clock>(), clock.get());
    EXPECT_TRUE(registry.isRegistered<Repository>());
    // Registered but not ready: the factory waits for the first get, and a second get returns the
    // same object without running it again.
    EXPECT_FALSE(registry.isReady<Repository>());
    EXPECT_EQ(made, 0);
    Repository& repository = registry.get<Repository>();
    EXPECT_EQ(&registry.get<Repository>(), &repository);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(&repository.clock, clock.get());

    auto replacement = std::make_shared<Clock>();
    // Registering a type again replaces the earlier instance.
    registry.registerSingleton(replacement);
    EXPECT_EQ(&registry.get<Clock>(), replacement.get());
    // For an unknown type find gives null, while get throws.
    EXPECT_EQ(registry.find<int>(), nullptr);
    EXPECT_THROW(registry.get<int>(), zanth::ServiceNotRegistered);
}

TEST(ServiceRegistry, UnregisterDisposesWhatWasMadeLastFirst) {
    ServiceRegistry registry;
    std::vector<std::string> disposed;
    registry.registerSingleton(std::make_shared<Clock>(), [&](Clock&) { disposed.push_back("clock"); });
    registry.registerLazySingleton<Repository>(
        [&] { return std::make_shared<Repository>(registry.get<Clock>()); },
        [&](Repository&) { disposed.push_back("repository"); });
    // Nobody asks for this one, so it is never made and its disposer must not run.
    registry.registerLazySingleton<int>([] { return std::make_shared<int>(1); },
                                        [&](int&) { disposed.push_back("never made"); });
    // Makes the repository after the clock, so reset disposes of it first, while the clock it
    // refers to still exists.
    registry.get<Repository>();

    registry.reset();
    EXPECT_EQ(disposed, (std::vector<std::string>{"repository", "clock"}));
    EXPECT_FALSE(registry.isRegistered<Clock>());

    // After unregistering, a type can be registered again.
    registry.registerSingleton(std::make_shared<Clock>());
    registry.unregister<Clock>();
    EXPECT_FALSE(registry.isRegistered<Clock>());
}

TEST(ServiceRegistry, LazySingletonThatNeedsItselfFails) {
    ServiceRegistry registry;
    // The factory asks for the type it is making; the registry must throw instead of recursing
    // without end.
    registry.registerLazySingleton<Clock>([&] {
        registry.get<Clock>();
        return std::make_shared<Clock>();
    });
    EXPECT_THROW(registry.get<Clock>(), std::logic_error);
}
