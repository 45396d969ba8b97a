#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class MessengerState;

// The items a room picker sends; messages make it forward them, otherwise it shares the one item.
struct RoomSelectionItems {
    QList<Event> messages;
    std::optional<ZanthUser> contact;
    std::optional<BaseCmsActivity> activity;
    std::optional<CmsNews> news;
    std::optional<CmsStory> story;
    std::optional<CmsDiscount> discount;
};

// The room picker's store: the rooms the user may write in, searched by title and newest first,
// the rooms chosen, and the forward or share to all of them at once.
class RoomSelectionPageState : public NetworkState {
    Q_OBJECT
public:
    // Without `repository` the store reads the root store's.
    RoomSelectionPageState(MessengerState& root, RoomSelectionItems items,
                           std::function<MessengerRepository*()> repository = {}, QObject* parent = nullptr);
    ~RoomSelectionPageState() override;

    const RoomSelectionItems& items() const { return m_items; }
    TextEditingController& searchController() { return *m_searchController; }
    bool isForwardMode() const { return !m_items.messages.isEmpty(); }
    bool isMultipleMessages() const { return m_items.messages.size() > 1; }

    QList<RoomPtr> selectedRooms() const { return m_selectedRooms; }
    QBindable<QList<RoomPtr>> bindableSelectedRooms() { return &m_selectedRooms; }
    QStringList selectedIds() const;
    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    std::optional<QString> term() const { return m_term; }

    void onSearch(std::optional<QString> text);
    void toggleRoom(const RoomPtr& room);
    QCoro::Task<void> sendMessages();
    QCoro::Task<void> forwardMessages();
    QCoro::Task<void> dispose();

private:
    void recomputeRooms();
    void checkWritableRooms();
    void failWith(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry);
    MessengerRepository* repository() const;

    MessengerState& m_root;
    RoomSelectionItems m_items;
    std::function<MessengerRepository*()> m_repository;
    std::unique_ptr<TextEditingController> m_searchController;
    QProperty<QList<RoomPtr>> m_selectedRooms;
    QProperty<std::optional<QString>> m_term;
    QProperty<QList<RoomPtr>> m_rooms;
    QPropertyNotifier m_writableReaction;
    QPropertyNotifier m_revisionReaction;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
