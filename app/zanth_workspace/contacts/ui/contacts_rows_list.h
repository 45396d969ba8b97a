#pragma once

#include "zanth_common/models/user/department.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace zanth {
class KitContext;
class VirtualList;
} // namespace zanth

namespace zanth::workspace {

// One row of a contacts list.
struct ContactsRow {
    enum class Kind {
        user,       // an employee: opens the card
        department, // a department: its level or its employees
        title,      // the level's name with the back arrow
        header,     // a group title of the department search
        gap,        // empty space
        skeleton,   // a placeholder that asks for the next page once built
        empty,      // the empty result under a title row; text is its title
    };
    Kind kind = Kind::user;
    ZanthUser user;
    Department department;
    QString text;
    int height = 0;   // gaps only
    int maxLines = 3; // department names
    int ordinal = 0;  // told apart when keys would repeat
};

// A row per employee, and the skeleton row that asks for the next page while one is due.
QList<ContactsRow> userRows(const QList<ZanthUser>& users, bool morePages);

// What the tabs of the contacts page show: skeletons while a first load runs, the empty result
// when there is nothing, else the rows in a virtual list, so a thousand employees scroll as fast as
// ten. The skeleton row at the end asks for the next page after the frame it was built in, once
// per length of the list.
class ContactsRowsList : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const ZanthUser&)> openUser;
        std::function<void(const Department&)> openDepartment;
        std::function<void(const Department&)> showDepartmentUsers;
        std::function<void()> back;
        // Asked by a shown skeleton row; the owner checks that a page is due.
        std::function<void()> nextPage;
    };

    static constexpr char32_t kHasChildGlyph = 59466;
    static constexpr char32_t kAllUsersGlyph = 59703;
    static constexpr char32_t kBackGlyph = 59717;

    ContactsRowsList(KitContext& kit, Actions actions, QWidget* parent = nullptr);
    ~ContactsRowsList() override;

    // A column of placeholders, `top` below the top.
    void showLoading(int skeletons, int top);
    void showEmpty(const QString& text);
    void showRows(const QList<ContactsRow>& rows, int top = 0, int bottom = 0);

    enum class Mode { loading, empty, rows };
    Mode mode() const { return m_mode; }
    const QList<ContactsRow>& rows() const { return m_rows; }
    VirtualList* list() const { return m_list; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }

private:
    class RowsModel;
    QWidget* buildRow(const ContactsRow& row);
    QWidget* userRow(const ZanthUser& user);
    QWidget* departmentRow(const Department& department, int maxLines);
    QWidget* titleRow(const QString& text);
    void askNextPage();
    // Enter on a row, or its menu key.
    void activate(int row, bool menu);

    KitContext& m_kit;
    Actions m_actions;
    Mode m_mode = Mode::loading;
    QList<ContactsRow> m_rows;
    RowsModel* m_model = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    VirtualList* m_list = nullptr;
    QPointer<ZanthEmptyResult> m_empty;
    QString m_emptyText;
    int m_skeletons = -1;
    // The list length a skeleton asked at: a further skeleton of the same list asks nothing more.
    int m_askedAt = -1;
};

// The tile of an employee as every contacts tab shows it, with its labels for tests.
QWidget* contactsUserTile(KitContext& kit, const ZanthUser& user, std::function<void()> onTap);

} // namespace zanth::workspace
