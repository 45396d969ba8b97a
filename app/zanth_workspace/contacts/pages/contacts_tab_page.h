#pragma once

#include "zanth_common/models/user/user_enums.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/contacts_state.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace zanth {
class KitContext;
class SearchInput;
class TabController;
class TextEditingController;
class ZanthAppBar;
class ZanthTabBar;
namespace messenger {
class MessengerMediasState;
}
} // namespace zanth

namespace zanth::workspace {

class ContactsRowsList;
class DepartmentsPage;
class FavoriteContactList;

struct ContactsPagesContext {
    KitContext* kit = nullptr;
    ContactsState* contacts = nullptr;
    // The messenger's players, for the pinned player over the field; null: none.
    messenger::MessengerMediasState* medias = nullptr;
    // The structure tab: the preference on and not the demonstration account.
    bool showDepartments = true;
    // A workspace section has no back arrow.
    bool isWorkspace = true;
    // Puts the tab's location in place of the current one.
    std::function<void(ContactsTabType)> replaceTab;
    std::function<void(const QString& upn)> openUser;
    std::function<void()> back;
    // The failure dialog with the error and the request id.
    std::function<void(const QString& error, const QString& requestId)> showFailure;
};

// The contacts section: all employees, the favourites and the department tree under one search
// field. The data lives in the app-wide directory store; the page says which tab is current.
class ContactsTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchAreaHeight = 60;

    ContactsTabPage(ContactsPagesContext context, ContactsTabType type, QWidget* parent = nullptr);
    ~ContactsTabPage() override;

    static QStringList tabTitles(bool showDepartments);
    // The route's type text: "favorites", "departments", anything else all.
    static ContactsTabType typeOf(const QString& text);
    static QString textOf(ContactsTabType type);

    int highlightedIndex() const { return m_highlighted; }
    TabController* controller() const { return m_controller; }
    ZanthTabBar* tabBar() const { return m_tabBar; }
    ZanthAppBar* appBar() const { return m_appBar; }
    SearchInput* search() const { return m_search; }
    QStackedWidget* body() const { return m_body; }
    ContactsRowsList* allContacts() const { return m_all; }
    FavoriteContactList* favorites() const { return m_favorites; }
    DepartmentsPage* departments() const { return m_departments; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onIndexChanged(int index);
    void makeTabBar();
    void fillAll();
    void openUser(const ZanthUser& user);
    void dropFocus();

    ContactsPagesContext m_context;
    QPointer<ContactsState> m_contacts;
    QStringList m_titles;
    int m_highlighted = 0;
    TabController* m_controller = nullptr;
    ZanthAppBar* m_appBar = nullptr;
    QWidget* m_tabHolder = nullptr;
    ZanthTabBar* m_tabBar = nullptr;
    SearchInput* m_search = nullptr;
    TextEditingController* m_searchText = nullptr;
    QStackedWidget* m_body = nullptr;
    ContactsRowsList* m_all = nullptr;
    FavoriteContactList* m_favorites = nullptr;
    DepartmentsPage* m_departments = nullptr;
};

} // namespace zanth::workspace
