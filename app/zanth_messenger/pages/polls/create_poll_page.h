#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zanth {
class KitContext;
class SwipePanes;
class ZanthActionButton;
class ZanthDropdown;
class ZanthModals;
class ZanthTextField;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::messenger {

class CreatePollStateLocal;
class MessengerState;

struct CreatePollPageContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    MessengerState* root = nullptr;
    // Closes this page.
    std::function<void()> close;
};

// The form of a new poll in a chat: its kind, the question, two to twenty answers in the order
// the user drags them to, and whether several may be chosen. Its store is born and disposed with
// it; the poll is sent as a reply when the page was opened on one.
class CreatePollPage : public QWidget {
    Q_OBJECT
public:
    CreatePollPage(CreatePollPageContext context, RoomPtr room, std::optional<Event> replyEvent,
                   bool onBehalfOfChannel, QWidget* parent = nullptr);
    ~CreatePollPage() override;

    CreatePollStateLocal& store() const { return *m_store; }
    ZanthDropdown* kindField() const { return m_kind; }
    ZanthTextField* questionField() const { return m_question; }
    // The option rows as shown, in their order.
    QList<ZanthTextField*> optionFields() const;
    // Whether the option's row has the drag handle / can be swiped to its delete action.
    bool optionHasHandle(int index) const;
    bool optionIsRemovable(int index) const;
    QString kindDescription() const;
    QString limitText() const;
    bool showsAddButton() const;
    bool isAddButtonActive() const;
    void tapAddButton();
    ZanthActionButton* submitButton() const { return m_submit; }
    bool isSubmitEnabled() const;
    // The close icon: at once on an untouched form, otherwise after the question; ends when done.
    QCoro::Task<void> requestClose();
    // "Создать опрос": ends when the page closed or showed why it did not.
    QCoro::Task<void> submit();

private:
    void rebuildOptions();
    void applyKind();
    void applyLimit();
    void applySubmit();
    void applyLoading();
    void optionFocused(ZanthTextFieldStateLocal* option);

    CreatePollPageContext m_context;
    std::unique_ptr<CreatePollStateLocal> m_store;
    ZanthDropdown* m_kind = nullptr;
    QWidget* m_kindDescription = nullptr;
    ZanthTextField* m_question = nullptr;
    QWidget* m_optionsHost = nullptr;
    QWidget* m_optionsList = nullptr;
    QWidget* m_limitHost = nullptr;
    QWidget* m_limit = nullptr;
    QWidget* m_addButton = nullptr;
    QWidget* m_submitHost = nullptr;
    ZanthActionButton* m_submit = nullptr;
    QWidget* m_veil = nullptr;
    QList<ZanthTextField*> m_optionFields;
    QList<SwipePanes*> m_optionPanes;
    QList<QWidget*> m_optionHandles;
    // The options shown before the last rebuild: a new one takes the focus.
    QList<ZanthTextFieldStateLocal*> m_shownOptions;
    QPointer<ZanthTextFieldStateLocal> m_focusedOption;
    bool m_closing = false;
    // The store's rules as observables, so that the page redraws only what changed.
    QProperty<bool> m_isValid;
    QProperty<bool> m_addActive;
    QProperty<int> m_optionCount;
    QProperty<bool> m_multipleChoice;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Escape is the close icon: a draft is not dropped without the question.
    void keyPressEvent(QKeyEvent* event) override;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
