/*
 * Checks the defaults of a fresh filter context and then, on the same object, a failed load and
 * the values its owner sets.
 */
#include "zanth_common/stores/filter_context_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;

TEST(FilterContextState, FreshStateAndOwnerWrites) {
    FilterContextState state;
    EXPECT_EQ(state.total(), 0);
    EXPECT_FALSE(state.isFirstLoaded());
    EXPECT_FALSE(state.isLoadingMore());
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.error().isNull());
    EXPECT_FALSE(state.payload().isValid());

    // A failed first load still counts as loaded once.
    QSignalSpy loaded(&state, &FilterContextState::isFirstLoadedChanged);
    state.begin();
    state.finish(LoadResult<int>::failure("Не удалось загрузить заявки"), {});
    state.setFirstLoaded(true);
    // Setting true again emits nothing, so the spy still counts one signal.
    state.setFirstLoaded(true);
    EXPECT_TRUE(state.hasNetworkError());
    EXPECT_EQ(loaded.count(), 1);
    state.setTotal(12);
    EXPECT_EQ(state.total(), 12);
}
