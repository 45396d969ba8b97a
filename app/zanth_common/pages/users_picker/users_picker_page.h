#pragma once

#include "users_picker_page_state_local.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace zanth {

class ContactsState;
class KitContext;
class SearchInput;
class TextEditingController;
class TextView;
class UserSelectionResults;
class UsersPickerStateLocal;
class ZanthActionButton;
class ZanthListTile;

// The full-page picker of employees from the directory: a search, the chosen ones as chips with
// their count, the list with a box per user, and one button. Leaving without the button puts the
// caller's selection back as it was.
class UsersPickerPage : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<ZanthUser> lockedUsers;
        QString title;
        QString actionText;
        QString searchHint;
        // Closes the page.
        std::function<void()> close;
    };

    UsersPickerPage(KitContext& kit, UsersPickerStateLocal& picker, ContactsState& contacts,
                    Settings settings, QWidget* parent = nullptr);
    ~UsersPickerPage() override;

    // "5 человек", "2 человека".
    static QString usersPluralForm(qint64 count);
    // The chosen users other than the locked ones (by login).
    int numberOfSelected() const;
    bool isLocked(const ZanthUser& user) const;

    void back();
    void confirm();

    TextView* titleView() const { return m_title; }
    TextView* counterView() const { return m_counter; }
    QWidget* selectionPart() const { return m_selection; }
    UserSelectionResults* results() const { return m_results; }
    // The row of an address the directory does not know; null unless it shows.
    ZanthListTile* emailRow() const { return m_emailRow; }
    ZanthActionButton* actionButton() const { return m_action; }
    SearchInput* searchInput() const { return m_search; }
    UsersPickerPageStateLocal& store() { return *m_store; }

private:
    QWidget* buildRow(const ZanthUser& user);
    void refreshSelection();
    void refreshBody();

    KitContext& m_kit;
    QPointer<UsersPickerStateLocal> m_picker;
    QPointer<ContactsState> m_contacts;
    Settings m_settings;
    std::unique_ptr<UsersPickerPageStateLocal> m_store;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    TextView* m_title = nullptr;
    QWidget* m_selection = nullptr;
    TextView* m_counter = nullptr;
    QStackedLayout* m_body = nullptr;
    UserSelectionResults* m_results = nullptr;
    QWidget* m_emailBox = nullptr;
    QPointer<ZanthListTile> m_emailRow;
    QWidget* m_actionBox = nullptr;
    QPointer<ZanthActionButton> m_action;
    bool m_syncingText = false;
};

} // namespace zanth
