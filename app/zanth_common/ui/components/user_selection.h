#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class SearchInput;
class TextEditingController;
class UserSelectionResults;
class ZanthActionButton;

enum class UserSelectionMode { single, multiple };

// The users sheet: "Поиск по ФИО" over the contacts store's search, the results, and "Выбрать",
// which hands the working copy to the selection action and closes the sheet. Nothing reaches the
// caller without "Выбрать". One employee at most is chosen, whatever the mode.
class UserSelection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<ZanthUser> selectedUsers;
        std::function<void(const QList<ZanthUser>&)> onSelect;
        UserSelectionMode mode = UserSelectionMode::single;
    };

    // windowHeight: the height of the window the sheet opens in; the sheet takes half of it.
    UserSelection(KitContext& kit, ContactsState& contacts, int windowHeight, Settings settings,
                  QWidget* parent = nullptr);

    const QList<ZanthUser>& workingCopy() const { return m_working; }
    void toggle(const ZanthUser& user);
    SearchInput* searchInput() const { return m_search; }
    UserSelectionResults* results() const { return m_results; }
    ZanthActionButton* confirmButton() const { return m_confirm; }
    void confirm();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* userRow(const ZanthUser& user);

    KitContext& m_kit;
    QPointer<ContactsState> m_contacts;
    Settings m_settings;
    QList<ZanthUser> m_working;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    QWidget* m_swiper = nullptr;
    UserSelectionResults* m_results = nullptr;
    QWidget* m_panel = nullptr;
    ZanthActionButton* m_confirm = nullptr;
};

} // namespace zanth
