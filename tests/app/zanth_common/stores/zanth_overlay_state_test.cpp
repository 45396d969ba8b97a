/*
 * Drives ZanthOverlayState with a fake host and fake entries that write to one shared journal, so
 * a test can compare the exact order of inserts, removals and callbacks. The fixture empties the
 * journal before a test starts and gives the store a lambda that looks up the host, which lets a
 * test take the host away. The last test needs no fixture: it passes an empty lookup and expects
 * an exception.
 */
#include "zanth_common/stores/zanth_overlay_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zanth;

namespace {

std::vector<std::string> journal;

class Host final : public OverlayHost {
public:
    void insert(OverlayEntry& entry) override;
};

class Entry final : public OverlayEntry {
public:
    explicit Entry(std::string name) : name(std::move(name)) {}
    void remove() override { journal.push_back("remove " + name); }
    std::string name;
};

// Defined below Entry because the downcast needs the complete type. The cast holds as long as the
// tests show nothing but Entry objects.
void Host::insert(OverlayEntry& entry) {
    journal.push_back("insert " + static_cast<Entry&>(entry).name);
}

class OverlayStore : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Host host;
    // The lambda reads this pointer when it is called, so a test can null it after the store is
    // built.
    OverlayHost* current = &host;
    ZanthOverlayState state{[this] { return current; }};
};

} // namespace

TEST_F(OverlayStore, SecondLayerReplacesTheFirstAfterItsCallback) {
    QSignalSpy open(&state, &ZanthOverlayState::isOverlayOpenChanged);
    state.showOverlay(std::make_shared<Entry>("a"), [] { journal.push_back("callback a"); });
    EXPECT_TRUE(state.isOverlayOpen());
    auto b = std::make_shared<Entry>("b");
    state.showOverlay(b, [] { journal.push_back("callback b"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"insert a", "remove a", "callback a", "insert b"}));
    EXPECT_EQ(state.currentOverlayEntry(), b);

    state.removeOverlay();
    state.removeOverlay(); // nothing open: no callback again
    EXPECT_EQ(journal.back(), "callback b");
    // Four lines from above plus "remove b" and "callback b"; the second removeOverlay() adds
    // none.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_FALSE(state.isOverlayOpen());
    EXPECT_EQ(open.count(), 2); // open once, closed once: replacing is not seen as closing
}

TEST_F(OverlayStore, WithoutHostTheEntryIsRecordedButNeverRemovedFromOne) {
    current = nullptr;
    int callbacks = 0;
    state.showOverlay(std::make_shared<Entry>("a"), [&] { ++callbacks; });
    EXPECT_TRUE(state.isOverlayOpen());
    state.removeOverlay();
    // Entry::remove() would have written a line, so the entry was dropped without that call.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(state.isOverlayOpen());
}

TEST_F(OverlayStore, CallbackThatOpensAnotherLayerRunsOnce) {
    int callbacks = 0;
    state.showOverlay(std::make_shared<Entry>("a"), [&] {
        ++callbacks;
        // Passes no callback of its own, so closing "a" is the one thing that can raise the count.
        state.showOverlay(std::make_shared<Entry>("b"));
    });
    state.removeOverlay();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(state.isOverlayOpen());
    EXPECT_EQ(journal, (std::vector<std::string>{"insert a", "remove a", "insert b"}));
}

TEST(OverlayStoreWiring, WithoutAHostSourceItRefusesToBeBuilt) {
    EXPECT_THROW(ZanthOverlayState{ZanthOverlayState::HostSource{}}, std::invalid_argument);
}
