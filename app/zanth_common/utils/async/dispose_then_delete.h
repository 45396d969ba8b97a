#pragma once

#include "spawn.h"

#include <QCoroTask>

#include <memory>
#include <utility>

namespace zanth {

// Hands a page's store over to its own disposal: the store outlives the page until its dispose()
// has finished, and is then deleted in a later turn, so that nothing it still does while
// disposing reaches a deleted object. The label names the work in failure reports and must be a
// string that lives for the whole program.
template <typename Store> void disposeThenDelete(Store* store, const char* label) {
    if (!store)
        return;
    spawn(
        store,
        [store]() -> QCoro::Task<void> {
            auto disposing = store->dispose();
            co_await std::move(disposing);
            store->deleteLater();
        },
        label);
}

template <typename Store> void disposeThenDelete(std::unique_ptr<Store>& store, const char* label) {
    disposeThenDelete(store.release(), label);
}

} // namespace zanth
