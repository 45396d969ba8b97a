/*
 * Drives a SearchActions store by scripted edits and a hand-moved clock, and compares the terms it
 * searched with the expected list. RecordingSearch overrides search(), so whatever path starts a
 * search ends in its list; play() turns steps into edits of the search field or jumps of the
 * clock. No real time passes, which makes limits such as 999 ms against 1 s exact. Each test first
 * runs initializeSearch, which searches at once, and most then empty the list before the part they
 * check.
 */
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/stores/base/search_actions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>
#include <vector>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::ManualTimers;

namespace {

// Records the term of every search that reaches it.
class RecordingSearch : public SearchActions {
public:
    // The base search is awaited before the term is recorded, so an entry means that the base's
    // part has finished. An exception from it would leave no entry.
    QCoro::Task<void> search() override {
        auto remembering = SearchActions::search();
        co_await std::move(remembering);
        searched.push_back(term().toStdString());
    }
    // In the order of the searches, repeats included, and with the first search of
    // initializeSearch until a test clears it.
    std::vector<std::string> searched;
};

// Replaces the whole text of the field and does not append: typing "ab" by hand is Type{"a"}
// followed by Type{"ab"}.
struct Type {
    QString text;
};
// The only step that lets time pass. Steps without a Wait between them happen at the same instant.
struct Wait {
    std::chrono::milliseconds by;
};
// Changes the selection and leaves the text alone; equal start and end just place the cursor.
struct Select {
    int start;
    int end;
};
using Step = std::variant<Type, Wait, Select>;

void play(RecordingSearch& store, ManualTimers& timers, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (const auto* type = std::get_if<Type>(&step))
            store.searchController().setText(type->text);
        else if (const auto* wait = std::get_if<Wait>(&step))
            timers.advance(wait->by);
        else if (const auto* select = std::get_if<Select>(&step))
            store.searchController().setSelection(select->start, select->end);
    }
}

// The size is tested first, so at(0) is never reached for an empty text.
bool isDigit(const QString& text) {
    return text.size() == 1 && text.at(0).isDigit();
}

} // namespace

TEST(SearchActions, DebounceRules) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> searched; // after the search that initializeSearch runs
        // True searches on each change of text without the one-second pause.
        bool immediate = false;
        SearchActions::SearchCondition condition = {};
    };
    // The first search is of the empty text, and this explains the rows that empty the field:
    // after only "ab" the last search is still "", so emptying sends nothing, while after "abc" it
    // is a change. The pause counts from the latest edit: "abc" at 0 and "abcd" at 900 ms make the
    // search due at 1900 ms, reached by the waits of 900 and 100 ms. With the cursor moved at 900
    // ms the row stops at 1800 ms, 100 ms too early for a search.
    const std::vector<Case> cases = {
        {"two characters search nothing", {Type{"a"}, Type{"ab"}, Wait{5s}}, {}},
        {"three characters wait for the whole second", {Type{"a"}, Type{"ab"}, Type{"abc"}, Wait{999ms}}, {}},
        {"... then search once", {Type{"abc"}, Wait{999ms}, Wait{1ms}, Wait{5s}}, {"abc"}},
        {"a fourth character within the second gives one search for four",
         {Type{"abc"}, Wait{900ms}, Type{"abcd"}, Wait{900ms}, Wait{100ms}},
         {"abcd"}},
        {"emptying after a search searches the empty text",
         {Type{"abc"}, Wait{1s}, Type{""}, Wait{1s}},
         {"abc", ""}},
        {"emptying when the last search was empty searches nothing",
         {Type{"ab"}, Wait{1s}, Type{""}, Wait{1s}},
         {}},
        {"one character after a longer search keeps its results",
         {Type{"abcd"}, Wait{1s}, Type{"a"}, Wait{1s}},
         {"abcd"}},
        {"padding counts towards the length, the term is trimmed and lower-cased",
         {Type{"  AbC "}, Wait{1s}},
         {"abc"}},
        {"retyping the searched text sends nothing",
         {Type{"abc"}, Wait{1s}, Type{"abcd"}, Type{"abc"}, Wait{1s}},
         {"abc"}},
        {"moving the cursor sends nothing", {Type{"abc"}, Wait{1s}, Select{0, 1}, Wait{1s}}, {"abc"}},
        {"a cursor move restarts the pause", {Type{"abc"}, Wait{900ms}, Select{1, 1}, Wait{900ms}}, {}},
        {"a condition that accepts one digit searches it", {Type{"5"}, Wait{1s}}, {"5"}, false, isDigit},
        {"... and refuses one letter", {Type{"x"}, Wait{1s}}, {}, false, isDigit},
        {"immediate mode searches every change at once",
         {Type{"a"}, Type{"ab"}, Type{""}},
         {"a", "ab", ""},
         true},
        {"immediate mode skips a text equal to the last search",
         {Type{"a"}, Select{0, 0}, Type{"a"}},
         {"a"},
         true},
    };
    for (const Case& c : cases) {
        // A new clock and store for each row, so no pending search or last term carries over. The
        // clock is declared first and therefore outlives the store.
        ManualTimers timers;
        RecordingSearch store;
        testing_support::runSync(store.initializeSearch(c.immediate, c.condition));
        // A failure here ends the whole test, because the rows build on this first search; the
        // comparison after the steps only marks its own row and goes on.
        ASSERT_EQ(store.searched, std::vector<std::string>{""})
            << c.name << ": the first search runs at once";
        store.searched.clear();
        play(store, timers, c.steps);
        EXPECT_EQ(store.searched, c.searched) << c.name;
    }
}

TEST(SearchActions, ClearSearchSearchesOnlyAfterANonEmptySearch) {
    ManualTimers timers;
    RecordingSearch store;
    testing_support::runSync(store.initializeSearch());
    store.searched.clear();

    testing_support::runSync(store.clearSearch()); // the last search was already empty
    EXPECT_TRUE(store.searched.empty());

    play(store, timers, {Type{"abc"}, Wait{1s}});
    // With false the field is emptied but no search is started by the call itself, so the list
    // still ends with "abc".
    testing_support::runSync(store.clearSearch(false));
    EXPECT_EQ(store.searched, std::vector<std::string>{"abc"}) << "no search of its own";
    timers.advance(1s); // but the emptied field is a change like any other
    EXPECT_EQ(store.searched, (std::vector<std::string>{"abc", ""}));

    play(store, timers, {Type{"abcd"}, Wait{1s}});
    testing_support::runSync(store.clearSearch());
    // Far beyond the one-second pause, so a second search caused by the emptied field would appear
    // as an extra "" at the end.
    timers.advance(5s);
    EXPECT_EQ(store.searched, (std::vector<std::string>{"abc", "", "abcd", ""}))
        << "one search for the clear";
    EXPECT_TRUE(store.searchController().text().isEmpty());
}

TEST(SearchActions, DisposeCancelsThePendingSearch) {
    ManualTimers timers;
    RecordingSearch store;
    testing_support::runSync(store.initializeSearch());
    store.searched.clear();
    play(store, timers, {Type{"abc"}, Wait{500ms}});
    store.disposeSearch();
    // Half a second of the pause is left at this point. The count shows that the timer itself is
    // gone, not merely that its search is ignored.
    EXPECT_EQ(timers.activeCount(), 0);
    // The first wait covers the cancelled search, the second one a search that typing after the
    // dispose might start.
    play(store, timers, {Wait{5s}, Type{"later"}, Wait{5s}});
    EXPECT_TRUE(store.searched.empty());
}

TEST(SearchActions, TwoStoresStartedAtTheSameInstantKeepTheirOwnSearches) {
    ManualTimers timers; // the clock stands still, so both stores read the same time
    RecordingSearch first;
    RecordingSearch second;
    testing_support::runSync(first.initializeSearch());
    testing_support::runSync(second.initializeSearch());
    EXPECT_NE(first.debouncerTag(), second.debouncerTag());
    EXPECT_TRUE(first.debouncerTag().startsWith("search-actions-debouncer"));
    EXPECT_EQ(first.debouncerTag().size(), QString("search-actions-debouncer").size() + 16);

    first.searched.clear();
    second.searched.clear();
    first.searchController().setText("abc");
    // The pauses overlap: "abc" is due at 1000 ms, "xyz", typed at 500 ms, at 1500 ms. If the
    // second store's typing replaced the pending search of the first, "abc" would be missing
    // below.
    timers.advance(500ms);
    second.searchController().setText("xyz");
    timers.advance(1s);
    EXPECT_EQ(first.searched, std::vector<std::string>{"abc"});
    EXPECT_EQ(second.searched, std::vector<std::string>{"xyz"});
}

TEST(SearchActions, TheFirstSearchUsesWhatTheFieldHolds) {
    ManualTimers timers;
    RecordingSearch store;
    // Set before initializeSearch, so this text belongs to the first search and needs no wait.
    store.searchController().setText(" Ivan ");
    testing_support::runSync(store.initializeSearch());
    EXPECT_EQ(store.searched, std::vector<std::string>{"ivan"});
    // lastTerm keeps the text as typed, whereas the recorded term() is trimmed and lower-cased.
    EXPECT_EQ(store.lastTerm(), " Ivan ");
}

TEST(SearchActions, ADestroyedStoreLeavesNoSearchBehind) {
    ManualTimers timers;
    {
        RecordingSearch store;
        testing_support::runSync(store.initializeSearch());
        // Leaves a search pending when the store goes out of scope, while the clock lives on and
        // can still fire.
        store.searchController().setText("abc");
    }
    timers.advance(5s); // would crash on a dangling store
    EXPECT_EQ(timers.activeCount(), 0);
}
