#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class AssistantsRepository;
class Settings;
class UsersPickerStateLocal;

// The signed-in employee's calendar assistants: listed, added through the colleague picker and
// removed from an assistant's card; and the other side, the calendars the employee may open as
// someone's assistant, with the one viewed. Every action reads the stored signed-in user afresh and
// does nothing without one that has a login. Its load state is shared by the actions.
class AssistantsState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
public:
    using ConfirmPicked = std::function<void(const QList<ZanthUser>&)>;
    // Yes, no, or nothing (closed some other way, which counts as yes).
    using AddConfirmation = std::function<QCoro::Task<std::optional<bool>>(QList<ZanthUser>)>;

    struct Collaborators {
        Settings* settings = nullptr;
        AssistantsRepository* repository = nullptr;
        // The picker lives with the screens: made with the routine its "Выбрать" calls, and
        // emptied (selection, search, confirmed flag) after a change went through.
        std::function<std::shared_ptr<UsersPickerStateLocal>(ConfirmPicked)> makePicker;
        std::function<void(UsersPickerStateLocal&)> resetPicker;
        // Reloads the calendar's events for the viewed user (from scratch, with the indicator);
        // the calendar's module gives it.
        std::function<QCoro::Task<void>()> reloadEvents;
    };

    explicit AssistantsState(Collaborators collaborators, QObject* parent = nullptr);

    QList<ZanthUser> assistants() const { return m_assistants; }
    QBindable<QList<ZanthUser>> bindableAssistants() { return &m_assistants; }
    // The signed-in employee first, then those who made them an assistant; empty before a load.
    QList<ZanthUser> userCalendars() const { return m_userCalendars; }
    QBindable<QList<ZanthUser>> bindableUserCalendars() { return &m_userCalendars; }
    // Whose calendar is shown: the signed-in employee after initialize().
    std::optional<ZanthUser> selectedUser() const { return m_selectedUser; }
    QBindable<std::optional<ZanthUser>> bindableSelectedUser() { return &m_selectedUser; }
    // The assistants list is loaded whole.
    bool canLoadMore() const { return false; }
    void setReloadEvents(std::function<QCoro::Task<void>()> reload) { m_c.reloadEvents = std::move(reload); }
    UsersPickerStateLocal* usersPickerState() const { return m_usersPickerState.get(); }
    // Asked before assistants are added; the picker's route sets it.
    void setAddConfirmation(AddConfirmation confirmation) { m_addConfirmation = std::move(confirmation); }
    bool hasAddConfirmation() const { return static_cast<bool>(m_addConfirmation); }

    // Makes the picker; no request.
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;

    QCoro::Task<void> loadAssistants();
    QCoro::Task<void> loadUserCalendars();
    // The assistants, then the calendars.
    QCoro::Task<void> loadData();
    // Shows the user's calendar: the events are loaded again for them.
    QCoro::Task<void> setSelectedUser(ZanthUser user);
    QCoro::Task<void> refreshAssistants() { return loadAssistants(); }
    // Users already listed and users without a login are left out; with nobody left, the
    // unshown "Не найдены пользователи" and no request.
    QCoro::Task<void> addAssistants(QList<ZanthUser> users);
    QCoro::Task<void> deleteAssistant(QString upn);

Q_SIGNALS:
    void assistantsChanged();
    void userCalendarsChanged();
    void selectedUserChanged();

private:
    std::optional<QString> ownUpn() const;
    void resetPicker();

    Collaborators m_c;
    Lifetime m_lifetime;
    std::shared_ptr<UsersPickerStateLocal> m_usersPickerState;
    AddConfirmation m_addConfirmation;
    Q_OBJECT_BINDABLE_PROPERTY(AssistantsState, QList<ZanthUser>, m_assistants, &AssistantsState::assistantsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AssistantsState, QList<ZanthUser>, m_userCalendars,
                               &AssistantsState::userCalendarsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AssistantsState, std::optional<ZanthUser>, m_selectedUser,
                               &AssistantsState::selectedUserChanged)
};

} // namespace zanth
