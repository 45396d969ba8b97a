#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_common/models/user/phone.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <cstdint>
#include <functional>
#include <optional>

namespace zanth::billboards {

class BillboardsMyState;
class BillboardsRepository;
class BillboardsState;

// One ad's page: the ad, the photo the carousel shows, and the reload and the deletion that
// reach the board's two lists.
class BillboardState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<BillboardsRepository*()> repository;
        std::function<BillboardsState*()> board;
        std::function<BillboardsMyState*()> own;
    };

    // -1: the route held no number.
    BillboardState(std::int64_t id, Collaborators collaborators, QObject* parent = nullptr);
    ~BillboardState() override;

    std::int64_t billboardId() const { return m_id; }
    BillboardPtr billboard() const { return m_billboard.value(); }
    QBindable<BillboardPtr> bindableBillboard() { return &m_billboard; }
    int currentIndex() const { return m_currentIndex.value(); }
    QBindable<int> bindableCurrentIndex() { return &m_currentIndex; }
    int setCurrentIndex(int index) {
        m_currentIndex = index;
        return index;
    }
    bool hasPhotos() const;
    std::optional<Phone> authorPhone() const;

    // A handed-in ad is shown as it is; without one the ad is loaded.
    QCoro::Task<void> initialize(BillboardPtr handedIn);
    QCoro::Task<void> fetchBillboard();
    // As fetchBillboard, and the new version takes the old one's place in the board's lists.
    QCoro::Task<void> refreshBillboard();
    // True once the service marked it deleted; the ad then leaves both lists.
    QCoro::Task<bool> removeBillboard();
    void dispose() {}

private:
    QCoro::Task<bool> load();

    std::int64_t m_id;
    Collaborators m_c;
    Lifetime m_lifetime;
    // Overlapping loads: the newest one's reply is the one kept.
    quint64 m_loads = 0;
    QProperty<BillboardPtr> m_billboard;
    QProperty<int> m_currentIndex{0};
};

} // namespace zanth::billboards
