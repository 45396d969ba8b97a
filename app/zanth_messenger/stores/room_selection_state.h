#pragma once

#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/ui/kit/search_navigation_node.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

namespace zanth::messenger {

class RoomState;

// The two modes of the open room that change what the chat shows around the timeline: selecting
// up to eight messages, and searching the room on the server with stepping through the matches.
// They exclude each other. The observables are the room store's own.
class RoomSelectionState : public QObject, public SearchActions {
    Q_OBJECT
public:
    static constexpr int kMaxSelected = 8;
    static constexpr std::int64_t kSearchLimit = 1000;

    explicit RoomSelectionState(RoomState& room);
    ~RoomSelectionState() override;

    QStringList selectedEventsIds() const;
    bool canForwardSelectedEvents() const;
    bool canEnterSearchingMode() const;
    static bool isEventForwardable(const Event& event) { return event.type() != QLatin1String("m.poll.start"); }

    void onSelectMessage(const Event& event);
    void cancelSelection();
    void toggleSearchingMode();
    QCoro::Task<void> search() override;
    QCoro::Task<void> onSearchNavigate(SearchNavigationNodeAction action);
    void cleanSearching();
    void cancelSearching();

    // The field's debounced search, made once the room is joined.
    void wireSearch();
    void dispose();

private:
    RoomState& m_room;
    bool m_wired = false;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
