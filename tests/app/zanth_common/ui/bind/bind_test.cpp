#include "common/qt_printers.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/ui/bind/bind.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace zanth;

namespace {

// What a widget bound to isLoading saw: the flag and, at that moment, the error.
using Seen = std::vector<std::pair<bool, QString>>;

Binding watchLoading(QObject* owner, NetworkState& state, Seen& seen) {
    return bind(owner, state.bindableIsLoading(),
                [&state, &seen](bool loading) { seen.emplace_back(loading, state.error()); });
}

} // namespace

TEST(Bind, ABatchArrivesOnceWithEveryWriteDone) {
    QWidget widget;
    NetworkState state;
    Seen seen;
    watchLoading(&widget, state, seen);
    EXPECT_EQ(seen, (Seen{{false, QString()}})) << "applied at once";

    {
        PropertyBatch batch;
        state.setLoading(true);
        state.setLoading(false);
        state.setLoading(true);
        state.setError("Сбой");
    }
    EXPECT_EQ(seen, (Seen{{false, QString()}, {true, "Сбой"}}));

    seen.clear();
    state.setLoading(true);
    {
        PropertyBatch batch;
        state.setLoading(false);
        state.setLoading(true);
    }
    EXPECT_TRUE(seen.empty()) << "an equal value, written directly or back within a batch, is no change";

    // Bound inside a batch after its write: the batch's end brings nothing new.
    QWidget late;
    Seen lateSeen;
    {
        PropertyBatch batch;
        state.setLoading(false);
        watchLoading(&late, state, lateSeen);
    }
    EXPECT_EQ(lateSeen, (Seen{{false, "Сбой"}}));
}

TEST(Bind, AFailedCallEndsLoadingTogetherWithItsError) {
    NetworkState state;
    state.begin();
    // The NOTIFY signal fires at the write, inside the batch: the error is written first, so even
    // a slot on it sees the failure.
    Seen bySignal;
    QObject::connect(&state, &NetworkState::isLoadingChanged,
                     [&] { bySignal.emplace_back(state.isLoading(), state.error()); });
    QWidget widget;
    Seen seen;
    watchLoading(&widget, state, seen);

    EXPECT_FALSE(state.finish(LoadResult<int>::failure("Не удалось загрузить", QString("rid")), {}));
    EXPECT_EQ(seen, (Seen{{true, QString()}, {false, "Не удалось загрузить"}}));
    EXPECT_EQ(bySignal, (Seen{{false, "Не удалось загрузить"}}));
}

TEST(Bind, NothingReachesAGoneOwnerOrAnEndedBinding) {
    NetworkState state;
    int calls = 0;
    const auto count = [&calls](const QString&) { ++calls; };

    auto widget = std::make_unique<QWidget>();
    const Binding ownedByWidget = bind(widget.get(), state.bindableError(), count);
    widget.reset();
    state.setError("a");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ownedByWidget.isActive());

    QWidget owner;
    Binding ended = bind(&owner, state.bindableError(), count);
    ended.reset();
    ended.reset();
    state.setError("b");
    EXPECT_EQ(calls, 2);

    // The owner goes after a write but before the end of the batch.
    widget = std::make_unique<QWidget>();
    bind(widget.get(), state.bindableError(), count);
    {
        PropertyBatch batch;
        state.setError("c");
        widget.reset();
    }
    EXPECT_EQ(calls, 3);

    // apply deletes its own owner.
    auto* selfClosing = new QWidget;
    Binding closing = bind(selfClosing, state.bindableError(), [&](const QString& error) {
        ++calls;
        if (error == "close")
            delete selfClosing;
    });
    state.setError("close");
    state.setError("after");
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(closing.isActive());

    // The store goes first; the owner and the handle outlive it.
    auto store = std::make_unique<NetworkState>();
    Binding outlived = bind(&owner, store->bindableError(), count);
    store.reset();
    outlived.reset();
    EXPECT_EQ(calls, 6);
}

// A view of several properties is drawn once per turn, from the last values of all of them, and
// not at all once its owner or its binding is gone.
TEST(Bind, AllOfSeveralPropertiesArriveOncePerTurn) {
    NetworkState state;
    std::vector<std::pair<bool, QString>> drawn;
    auto owner = std::make_unique<QWidget>();
    Binding binding = bindAll(owner.get(), {state.bindableIsLoading(), state.bindableError()},
                              [&] { drawn.emplace_back(state.isLoading(), state.error()); });
    EXPECT_EQ(drawn.size(), 1u) << "drawn at once";

    state.setLoading(true);
    state.setError("Сбой");
    state.setLoading(false);
    EXPECT_EQ(drawn.size(), 1u) << "not inside the turn of the writes";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.back(), std::make_pair(false, QString("Сбой")));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drawn.size(), 2u) << "nothing changed since";

    state.setError("Другой");
    binding.reset();
    QCoreApplication::sendPostedEvents();
    state.setLoading(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drawn.size(), 2u) << "an ended binding draws nothing, not even what was waiting";

    bindAll(owner.get(), {state.bindableIsLoading()},
            [&] { drawn.emplace_back(state.isLoading(), state.error()); });
    ASSERT_EQ(drawn.size(), 3u);
    state.setLoading(false);
    owner.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drawn.size(), 3u) << "a gone owner is drawn no more";
}

// Called by its plain name, as widgets do, bind() is the one that binds even when the property's
// type comes from std (argument lookup also finds std::bind there).
TEST(Bind, APropertyOfAStdTypeIsBoundByThePlainName) {
    QWidget owner;
    QProperty<std::optional<int>> chosen;
    QProperty<QList<std::shared_ptr<const int>>> cards;
    QList<std::optional<int>> seenChosen;
    QList<qsizetype> seenCards;
    bind(&owner, QBindable<std::optional<int>>(&chosen),
         [&](const std::optional<int>& value) { seenChosen << value; });
    bind(&owner, QBindable<QList<std::shared_ptr<const int>>>(&cards),
         [&](const QList<std::shared_ptr<const int>>& value) { seenCards << value.size(); });
    chosen = 7;
    cards = QList<std::shared_ptr<const int>>{std::make_shared<const int>(1), std::make_shared<const int>(2)};
    EXPECT_EQ(seenChosen, (QList<std::optional<int>>{std::nullopt, 7}));
    EXPECT_EQ(seenCards, (QList<qsizetype>{0, 2}));
}
