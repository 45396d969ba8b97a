/*
 * Draws a contacts list in one of three states, each a page of a stacked layout: skeletons, an
 * empty result or a virtual list of rows. showRows numbers the rows and hands them to RowsModel,
 * and the virtual list calls back into buildRow for the widgets it needs. Pointer taps go from the
 * row widgets, and keys through activate, to the same set of actions. Building a skeleton row
 * leads to askNextPage, which remembers the list length it asked at so that one length asks once.
 */
#include "contacts_rows_list.h"

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::workspace {

namespace {

// Identifies an employee between two versions of the list: a non-empty upn first, then the email,
// and the full name when there is no email.
QString userKey(const ZanthUser& user) {
    if (user.upn && !user.upn->isEmpty())
        return *user.upn;
    return user.email.value_or(user.fullName());
}

} // namespace

// The kind is left at its default, which is user. Unlike the employees step of DepartmentsPage,
// the skeleton here comes after the last employee and replaces nobody.
QList<ContactsRow> userRows(const QList<ZanthUser>& users, bool morePages) {
    QList<ContactsRow> rows;
    rows.reserve(users.size() + 1);
    for (const ZanthUser& user : users) {
        ContactsRow row;
        row.user = user;
        rows << row;
    }
    if (morePages) {
        ContactsRow more;
        more.kind = ContactsRow::Kind::skeleton;
        rows << more;
    }
    return rows;
}

// The options carry "@id" labels, so the spoken name has to be set separately.
QWidget* contactsUserTile(KitContext& kit, const ZanthUser& user, std::function<void()> onTap) {
    ListTileUserOptions options;
    options.semanticLabelTitle = QStringLiteral("@idEmployeePositionContact");
    options.semanticLabelValue = QStringLiteral("@idFIOContact");
    options.semanticLabelSubTitle = QStringLiteral("@idDepartmentContact");
    ZanthListTile* tile = ZanthListTile::user(kit, user, std::move(onTap), options);
    // A screen reader names the row by what it shows.
    tile->setAccessibleName(user.fullName());
    return tile;
}

// Rows by what they show, so a new page reaches the list as inserted rows and the rows already
// built stay where they are.
class ContactsRowsList::RowsModel : public ListModel<ContactsRow, QString> {
public:
    // Keys tell which row is which, and this comparison tells whether a row with the same key
    // changed. The ordinal is left out of it, so a row that merely moved does not count as
    // changed.
    explicit RowsModel(QObject* parent) : ListModel<ContactsRow, QString>(&keyOf, parent) {
        setEquality([](const ContactsRow& a, const ContactsRow& b) {
            return a.kind == b.kind && a.user == b.user && a.department == b.department && a.text == b.text &&
                   a.height == b.height && a.maxLines == b.maxLines;
        });
    }

private:
    // An employee's key has no position in it, so it survives a shift of the list; a department's
    // key does include its ordinal, which keeps repeated guids apart.
    static QString keyOf(const ContactsRow& row) {
        switch (row.kind) {
        case ContactsRow::Kind::user:
            return QStringLiteral("user:") + userKey(row.user);
        case ContactsRow::Kind::department:
            return QStringLiteral("department:") + row.department.guid + QLatin1Char(':') +
                   QString::number(row.ordinal);
        case ContactsRow::Kind::title:
            return QStringLiteral("title");
        case ContactsRow::Kind::header:
            return QStringLiteral("header:") + row.text;
        case ContactsRow::Kind::empty:
            return QStringLiteral("empty:") + row.text;
        case ContactsRow::Kind::gap:
        case ContactsRow::Kind::skeleton:
            break;
        }
        // Gaps and skeletons have no content to be known by, so the position serves. A skeleton at
        // position 20 is "place:5:20"; once the next page moves it to 40 it is "place:5:40", a
        // different row, which is built anew and can ask again.
        return QStringLiteral("place:%1:%2").arg(int(row.kind)).arg(row.ordinal);
    }
};

ContactsRowsList::ContactsRowsList(KitContext& kit, Actions actions, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_actions(std::move(actions)) {
    m_stack = new QStackedLayout(this);
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("ContactsLoading"));
    // showLoading casts this layout to QVBoxLayout, so the type must stay the same.
    new QVBoxLayout(m_loading);
    m_stack->addWidget(m_loading);

    m_model = new RowsModel(this);
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("ContactsRows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEstimatedRowHeight(72);
    m_list->setModel(m_model);
    // One Tab stop: the arrows walk the rows, Enter opens one, the menu key shows a department's
    // employees, as the round button does.
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) { activate(row, false); });
    connect(m_list, &VirtualList::rowMenuRequested, this, [this](int row) { activate(row, true); });
    // The first function makes an empty holder and the second fills it for a given row. Filling
    // starts by clearing the holder, so the same one can be filled more than once.
    m_list->setWidgetRows(
        [](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            return holder;
        },
        [this](QWidget* holder, int row) {
            QLayout* layout = holder->layout();
            // takeAt hands the item over to the caller, and deleting a layout item does not delete
            // its widget, so both are deleted.
            while (QLayoutItem* item = layout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            // A row number outside the model leaves the holder empty.
            if (row < 0 || row >= m_model->rowCount())
                return;
            QWidget* content = buildRow(m_model->item(row));
            // The list takes Tab for its rows; a row's own controls answer the pointer.
            content->setFocusPolicy(Qt::NoFocus);
            // findChildren goes through all levels, so the round button inside a department tile
            // is covered as well.
            for (QWidget* part : content->findChildren<QWidget*>())
                part->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(content);
            // What a screen reader hears for the list's row: the employee's or the department's name.
            holder->setAccessibleName(content->accessibleName().startsWith(QLatin1Char('@'))
                                          ? QString()
                                          : content->accessibleName());
        });
    m_stack->addWidget(m_list);
    m_stack->setCurrentWidget(m_loading);
}

ContactsRowsList::~ContactsRowsList() = default;

void ContactsRowsList::showLoading(int skeletons, int top) {
    m_mode = Mode::loading;
    // Forgets the last request, so that a list which comes back at the same length after loading
    // may ask for its next page again.
    m_askedAt = -1;
    // The count starts at -1, so the first call builds the column even for 0 skeletons; later
    // calls with the same count reuse it.
    if (m_skeletons != skeletons) {
        m_skeletons = skeletons;
        auto* column = static_cast<QVBoxLayout*>(m_loading->layout());
        // This also takes out the stretch from the previous build, whose widget() is null, and
        // deleting null does nothing.
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        column->setContentsMargins(0, top, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < skeletons; ++i)
            column->addWidget(new UserSkeleton(m_kit));
        // Takes up the spare height, so the skeletons stay together at the top.
        column->addStretch();
    }
    m_stack->setCurrentWidget(m_loading);
}

void ContactsRowsList::showEmpty(const QString& text) {
    m_mode = Mode::empty;
    m_askedAt = -1;
    // The same text again reuses the widget; a new text replaces it, because the title is handed
    // over when the widget is made.
    if (!m_empty || m_emptyText != text) {
        if (m_empty) {
            m_stack->removeWidget(m_empty);
            m_empty->deleteLater();
        }
        ZanthEmptyResult::Settings s;
        s.title = text;
        m_empty = new ZanthEmptyResult(m_kit, s);
        m_empty->setObjectName(QStringLiteral("ContactsEmpty"));
        m_empty->setAccessibleName(text);
        m_emptyText = text;
        m_stack->addWidget(m_empty);
    }
    m_stack->setCurrentWidget(m_empty);
}

// Margins become gap rows, so they scroll with the content. Three rows with top 12 and bottom 36
// become five, with ordinals 0 to 4 and the gaps at 0 and 4.
void ContactsRowsList::showRows(const QList<ContactsRow>& given, int top, int bottom) {
    m_mode = Mode::rows;
    QList<ContactsRow> rows;
    ContactsRow gap;
    gap.kind = ContactsRow::Kind::gap;
    if (top > 0) {
        gap.height = top;
        rows.push_back(gap);
    }
    rows << given;
    if (bottom > 0) {
        gap.height = bottom;
        rows.push_back(gap);
    }
    // Numbered after the gaps are in, because the keys use the final position; ordinals set by the
    // caller are overwritten. This must come before setItems, which receives the numbered rows.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].ordinal = i;
    m_rows = rows;
    m_model->setItems(rows);
    m_stack->setCurrentWidget(m_list);
}

// The widget is returned without a parent; adding it to the holder's layout gives it one.
QWidget* ContactsRowsList::buildRow(const ContactsRow& row) {
    switch (row.kind) {
    case ContactsRow::Kind::user:
        return userRow(row.user);
    case ContactsRow::Kind::department:
        return departmentRow(row.department, row.maxLines);
    case ContactsRow::Kind::title:
        return titleRow(row.text);
    case ContactsRow::Kind::header: {
        TextStyle style = m_kit.theme().text(TextRole::bodyLarge).withSize(12);
        style.colour = qcolor(m_kit.theme().colors().typographyGrey);
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(24, 8, 24, 4);
        auto* header = new TextView(row.text, style);
        header->setObjectName(QStringLiteral("DepartmentsGroupHeader"));
        header->setAccessibleName(row.text);
        layout->addWidget(header);
        return holder;
    }
    case ContactsRow::Kind::empty: {
        ZanthEmptyResult::Settings s;
        s.title = row.text;
        auto* empty = new ZanthEmptyResult(m_kit, s);
        empty->setObjectName(QStringLiteral("ContactsEmpty"));
        empty->setAccessibleName(row.text);
        return empty;
    }
    case ContactsRow::Kind::gap: {
        auto* gap = new QWidget;
        gap->setFixedHeight(row.height);
        return gap;
    }
    case ContactsRow::Kind::skeleton:
        break;
    }
    // The timer below has this widget as its context, so it does not fire once the list is
    // destroyed.
    auto* skeleton = new UserSkeleton(m_kit);
    skeleton->setObjectName(QStringLiteral("ContactsNextPageSkeleton"));
    // Built means shown: the next page, after this frame.
    QTimer::singleShot(0, this, [this] { askNextPage(); });
    return skeleton;
}

// Enter and the menu key share this path. Employees and titles ignore the menu key, a department
// answers both, and the remaining kinds answer neither.
void ContactsRowsList::activate(int index, bool menu) {
    if (index < 0 || index >= m_model->rowCount())
        return;
    // A local copy, because the action receives a reference into it and may lead to new rows being
    // set before it returns.
    const ContactsRow row = m_model->item(index);
    switch (row.kind) {
    case ContactsRow::Kind::user:
        if (!menu && m_actions.openUser)
            m_actions.openUser(row.user);
        return;
    case ContactsRow::Kind::department:
        if (menu && m_actions.showDepartmentUsers)
            m_actions.showDepartmentUsers(row.department);
        else if (!menu && m_actions.openDepartment)
            m_actions.openDepartment(row.department);
        return;
    case ContactsRow::Kind::title:
        if (!menu && m_actions.back)
            m_actions.back();
        return;
    case ContactsRow::Kind::header:
    case ContactsRow::Kind::gap:
    case ContactsRow::Kind::skeleton:
    case ContactsRow::Kind::empty:
        return;
    }
}

void ContactsRowsList::askNextPage() {
    // The request arrives a turn after the skeleton was built, and by then the list may have
    // switched to loading or to the empty result.
    if (m_mode != Mode::rows || m_askedAt == int(m_rows.size()))
        return;
    // Stored before the call, so a skeleton built again at this length finds the request already
    // made. With 22 rows the value is 22; a next page that makes 42 rows lets the list ask again.
    m_askedAt = int(m_rows.size());
    if (m_actions.nextPage)
        m_actions.nextPage();
}

// The tap holds its own copies of the action and the employee, so it does not depend on the row
// data staying in the model.
QWidget* ContactsRowsList::userRow(const ZanthUser& user) {
    const auto open = m_actions.openUser;
    return contactsUserTile(m_kit, user, [open, user] {
        if (open)
            open(user);
    });
}

// One row with two targets: the tile opens the department, while the round button at its end shows
// the employees.
QWidget* ContactsRowsList::departmentRow(const Department& department, int maxLines) {
    const ZanthTheme& theme = m_kit.theme();
    ZanthListTile::Settings s;
    s.value = department.name;
    TextStyle style = theme.text(TextRole::bodyLarge).withSize(14);
    style.colour = qcolor(theme.colors().primaryText);
    s.valueTextStyle = style;
    s.valueMaxLines = maxLines;
    // The icon and its indent appear only for a department with children below it; the others
    // start with the name.
    if (department.hasChild) {
        s.leading = new GlyphIcon(ZanthTheme::iconFamily(), kHasChildGlyph, 16, qcolor(theme.colors().icon));
        s.indentLeading = 12;
    }
    ZanthIconButton::Settings round;
    round.icon = kAllUsersGlyph;
    round.iconSize = 16;
    round.size = 16;
    // Outlined: the row's own background inside a grey ring.
    round.background = qcolor(theme.colors().background);
    round.greyBorder = true;
    round.padding = QMargins(6, 6, 6, 6);
    round.semanticLabel = QStringLiteral("@idDepartmentAllUsers");
    round.tooltip = QStringLiteral("Сотрудники: ") + department.name;
    const auto showUsers = m_actions.showDepartmentUsers;
    round.onTap = [showUsers, department] {
        if (showUsers)
            showUsers(department);
    };
    auto* button = new ZanthIconButton(m_kit, round);
    // The semantic label is an "@id" string, so the tooltip with the department's name doubles as
    // the spoken name.
    button->setAccessibleName(round.tooltip);
    s.trailing = button;
    const auto open = m_actions.openDepartment;
    s.onTap = [open, department] {
        if (open)
            open(department);
    };
    auto* tile = new ZanthListTile(m_kit, std::move(s));
    tile->setObjectName(QStringLiteral("DepartmentRow"));
    // The holder in the virtual list takes over this name for screen readers.
    tile->setAccessibleName(department.name);
    return tile;
}

// The whole row is the tap target for going back; the arrow is only a picture.
QWidget* ContactsRowsList::titleRow(const QString& text) {
    const ZanthTheme& theme = m_kit.theme();
    auto* row = new InkSurface;
    row->setObjectName(QStringLiteral("DepartmentsPage__title"));
    row->setAccessibleName(text);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->setSpacing(8);
    auto* back = new GlyphIcon(ZanthTheme::iconFamily(), kBackGlyph, 20, qcolor(theme.colors().icon));
    back->setObjectName(QStringLiteral("DepartmentsTitleBack"));
    // Aligned to the top, so the arrow stays beside the first line when the title wraps to two.
    layout->addWidget(back, 0, Qt::AlignTop);
    TextStyle style = theme.text(TextRole::bodyLarge).withSize(16).withWeight(600);
    style.colour = qcolor(theme.colors().primaryText);
    auto* title = new TextView(text, style);
    title->setObjectName(QStringLiteral("DepartmentsTitleText"));
    title->setMaxLines(2);
    layout->addWidget(title, 1);
    const auto back_ = m_actions.back;
    row->setOnTap([back_] {
        if (back_)
            back_();
    });
    return row;
}

} // namespace zanth::workspace
