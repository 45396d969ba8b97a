/*
 * Declares the state of a poll form that a view can bind to, together with the limits it enforces.
 * The predicates tell the view which actions are open, while the changing methods apply their own
 * checks and do nothing when an action is not allowed. Fields are handed out as plain pointers
 * that the form owns as their Qt parent.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/polls.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
// Lives in the outer namespace, unlike Room below, so the two forward declarations cannot share a
// block.
class MessengerRepository;
}

namespace zanth::messenger {

class Room;

// The poll form: the question, up to 20 answer options, the kind and the multiple-choice switch;
// it decides when the poll may be sent and sends it to the room.
class CreatePollStateLocal : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kMaxOptions = 20;
    // Applies to the question and to each answer alike.
    static constexpr int kMaxLength = 340;
    static constexpr int kMinQuestionLength = 5;

    // The poll goes out through the repository `repository` gives at the send (null: it fails).
    CreatePollStateLocal(bool onBehalfOfChannel, std::optional<Event> replyEvent, std::shared_ptr<Room> room,
                         std::function<MessengerRepository*()> repository, QObject* parent = nullptr);
    ~CreatePollStateLocal() override;

    const QList<PollKindOption>& pollKinds() const { return m_pollKinds; }
    std::optional<PollKindOption> checkedPollKind() const { return m_checkedPollKind; }
    QBindable<std::optional<PollKindOption>> bindableCheckedPollKind() { return &m_checkedPollKind; }
    ZanthTextFieldStateLocal* articleState() const { return m_articleState; }
    QList<ZanthTextFieldStateLocal*> options() const { return m_options; }
    QBindable<QList<ZanthTextFieldStateLocal*>> bindableOptions() { return &m_options; }
    bool multipleChoice() const { return m_multipleChoice; }

    bool isNotOptionsLimit() const { return m_options.value().size() < kMaxOptions; }
    bool canAddAnotherOption() const { return isNotOptionsLimit(); }
    bool prevOptionsValid() const;
    // Stricter than addEmptyOption(), which checks the limit only: a blank or overlong answer
    // keeps the button inactive.
    bool optionAddButtonActive() const { return canAddAnotherOption() && prevOptionsValid(); }
    // One field must remain, so removal needs at least two; removeAt() relies on this.
    bool canRemoveOptions() const { return m_options.value().size() > 1; }
    bool canReorderOptions() const { return m_options.value().size() > 1; }
    bool isValid() const;
    bool isDraft() const;
    std::optional<QString> checkedPollTypeDesc() const;
    QString optionsLimitDesc() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    PollKindOption setPollType(const PollKindOption& option);
    bool setMultipleChoice(bool value);
    void addEmptyOption();
    // The form still owns the returned field; null means nothing was removed.
    ZanthTextFieldStateLocal* removeAt(int index);
    void removeAllEmpties(int keepIndex);
    // newIndex is the place in the list without the moved field.
    void reoderItems(int oldIndex, int newIndex);
    QCoro::Task<void> submit();

private:
    bool m_onBehalfOfChannel;
    std::optional<Event> m_replyEvent;
    std::shared_ptr<Room> m_room;
    std::function<MessengerRepository*()> m_repository;
    QList<PollKindOption> m_pollKinds;
    // Created in the constructor and kept for the form's whole life, so it can be used without a
    // null check.
    ZanthTextFieldStateLocal* m_articleState;
    QProperty<std::optional<PollKindOption>> m_checkedPollKind;
    // Order matters: submit() sends the answers in this order.
    QProperty<QList<ZanthTextFieldStateLocal*>> m_options;
    QProperty<bool> m_multipleChoice{false};
    // Lets submit() notice after its co_await that the form is gone.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
