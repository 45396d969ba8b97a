/*
 * Reads, reloads and deletes one ad by its id. load() is the one path that reads from the
 * repository: fetchBillboard() ignores its answer, while refreshBillboard() uses it to decide
 * whether the two lists get the new ad. load() and removeBillboard() take a lifetime guard before
 * they suspend and check it afterwards, because the destructor ends the lifetime while a reply may
 * still be on its way. Failures go to finish() with a retry that starts the same kind of request
 * again.
 */
#include "billboard_state.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::billboards {

BillboardState::BillboardState(std::int64_t id, Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_id(id), m_c(std::move(collaborators)) {}

BillboardState::~BillboardState() { m_lifetime.end(); }

bool BillboardState::hasPhotos() const {
    const BillboardPtr ad = m_billboard.value();
    return ad && ad->hasPhotos();
}

std::optional<Phone> BillboardState::authorPhone() const {
    const BillboardPtr ad = m_billboard.value();
    // An ad without an author, an author without a phone and a phone with an empty number all give
    // the same answer, so a caller that gets a value can count on a non-empty number.
    if (!ad || !ad->author() || !ad->author()->phone)
        return std::nullopt;
    const Phone& phone = *ad->author()->phone;
    if (!phone.phone() || phone.phone()->isEmpty())
        return std::nullopt;
    return phone;
}

QCoro::Task<void> BillboardState::initialize(BillboardPtr handedIn) {
    if (handedIn) {
        m_billboard = handedIn;
        co_return;
    }
    auto fetching = fetchBillboard();
    co_await std::move(fetching);
}

QCoro::Task<bool> BillboardState::load() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Taken before the first suspension. If loads 1 and 2 overlap, m_loads is 2 when the reply to
    // load 1 arrives, so that reply is dropped whichever order the two come back in.
    const quint64 mine = ++m_loads;
    setLoading(true);
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    LoadResult<BillboardPtr> result;
    if (repository) {
        auto fetching = repository->fetchBillboardById(m_id);
        result = co_await std::move(fetching);
    } else {
        result = LoadResult<BillboardPtr>::failure(QStringLiteral("Не удалить загрузить объявление"));
    }
    // The guard is tested first because m_loads is a member and must not be read once the object
    // is gone. An overtaken load also leaves the loading flag alone, as it now belongs to the
    // newer load.
    if (!guard.alive() || mine != m_loads)
        co_return false;
    if (result.isSuccess()) {
        // A success without data stores a null ad and still returns true, which is why
        // refreshBillboard() tests the pointer as well as the result.
        m_billboard = result.data.value_or(BillboardPtr());
        setLoading(false);
        co_return true;
    }
    // The retry may be called long after this coroutine has ended; the QPointer turns null if the
    // state is destroyed before then.
    QPointer<BillboardState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self, self->fetchBillboard(), "BillboardState::fetchBillboard retry");
    });
    co_return false;
}

QCoro::Task<void> BillboardState::fetchBillboard() {
    auto loading = load();
    co_await std::move(loading);
}

QCoro::Task<void> BillboardState::refreshBillboard() {
    auto loading = load();
    const bool loaded = co_await std::move(loading);
    const BillboardPtr ad = m_billboard.value();
    if (!loaded || !ad)
        co_return;
    // The lists are looked up after the reply, not before the wait. An unset function and a null
    // result both mean that there is no such list to update.
    if (BillboardsState* board = m_c.board ? m_c.board() : nullptr)
        board->replaceBillboard(ad);
    if (BillboardsMyState* own = m_c.own ? m_c.own() : nullptr)
        own->replaceBillboard(ad);
}

QCoro::Task<bool> BillboardState::removeBillboard() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    LoadResult<BillboardPtr> result;
    if (repository) {
        auto removing = repository->removeBillboard(m_id);
        result = co_await std::move(removing);
    } else {
        result = LoadResult<BillboardPtr>::failure(QStringLiteral("Не удалось удалить объявление"));
    }
    if (!guard.alive())
        co_return false;
    if (result.isSuccess()) {
        // By id: a list that holds an older version of the ad drops it as well.
        BillboardPtr ad = m_billboard.value();
        // The ad may never have been loaded. One built from the id alone is enough, since
        // removeById() also matches by id.
        if (!ad)
            ad = std::make_shared<Billboard>(m_id);
        if (BillboardsState* board = m_c.board ? m_c.board() : nullptr)
            board->removeBillboard(ad);
        if (BillboardsMyState* own = m_c.own ? m_c.own() : nullptr)
            own->removeBillboard(ad);
        co_return true;
    }
    // Saved before finish(), which may change the flag; a load running beside a failed deletion
    // must still show as loading.
    const bool wasLoading = isLoading();
    QPointer<BillboardState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self, [self]() -> QCoro::Task<void> {
                auto removing = self->removeBillboard();
                co_await std::move(removing);
            }, "BillboardState::removeBillboard retry");
    });
    // The deletion leaves the loading flag to the loads.
    setLoading(wasLoading);
    co_return false;
}

} // namespace zanth::billboards
