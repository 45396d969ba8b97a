/*
 * Shows whichever step the departments store is on, with one list widget per step. A change in the
 * bound store values leads to showStep, which turns the current mode into a key, builds a new
 * ContactsRowsList inside a new fade when that key differs from the one shown, and then lets fill
 * choose between skeletons, an empty result and rows. Taps travel the other way: the list's
 * actions call the store, and the page changes when the store does. The store is not owned here,
 * so the page and its callbacks hold it through QPointer.
 */
#include "departments_page.h"

#include "zanth_common/stores/departments_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QVBoxLayout>

#include <array>

namespace zanth::workspace {

namespace {

constexpr int kSkeletons = 4;
const QString kNoDepartments = QStringLiteral("Подразделения не найдены");

// searchRows walks this list, so it sets the order of the groups and also decides which types
// appear: a type left out here would drop its departments from the search results. A new type
// needs an entry here, a larger array size and a title in groupTitle.
constexpr std::array<DepartmentType, 12> kGroupOrder = {
    DepartmentType::oo,  DepartmentType::go, DepartmentType::c,   DepartmentType::d,
    DepartmentType::o,   DepartmentType::rf, DepartmentType::p,   DepartmentType::okbky,
    DepartmentType::doo, DepartmentType::y,  DepartmentType::esc, DepartmentType::unknown,
};

// The ordinal stays 0 here; ContactsRowsList::showRows numbers the rows once the list is complete.
ContactsRow departmentRow(const Department& department, int maxLines) {
    ContactsRow row;
    row.kind = ContactsRow::Kind::department;
    row.department = department;
    row.maxLines = maxLines;
    return row;
}

ContactsRow titleRow(const QString& name) {
    ContactsRow row;
    row.kind = ContactsRow::Kind::title;
    row.text = name;
    return row;
}

ContactsRow emptyRow(const QString& text) {
    ContactsRow row;
    row.kind = ContactsRow::Kind::empty;
    row.text = text;
    return row;
}

// A department the back end sent without a name has nothing to show.
bool named(const Department& department) {
    return !department.name.trimmed().isEmpty();
}

} // namespace

QString DepartmentsPage::groupTitle(DepartmentType type) {
    switch (type) {
    case DepartmentType::oo:
        return QStringLiteral("Операционные офисы");
    case DepartmentType::go:
        return QStringLiteral("Головной офис или Корвейн");
    case DepartmentType::c:
        return QStringLiteral("Службы");
    case DepartmentType::d:
        return QStringLiteral("Департаменты");
    case DepartmentType::o:
        return QStringLiteral("Отделы");
    case DepartmentType::rf:
        return QStringLiteral("Региональные филиалы");
    case DepartmentType::p:
        return QStringLiteral("Руководство");
    case DepartmentType::okbky:
        return QStringLiteral("Внешние операционные кассы");
    case DepartmentType::doo:
        return QStringLiteral("Дополнительные офисы");
    case DepartmentType::y:
        return QStringLiteral("ЦК и управления");
    case DepartmentType::esc:
        return QStringLiteral("Единый сервисный центр");
    // Shares the title after the switch, which also serves a value outside the enum.
    case DepartmentType::unknown:
        break;
    }
    return QStringLiteral("Неизвестно");
}

// Scans the found departments once per type, so they keep their found order inside a group. Two
// named departments of type o and one of type doo give seven rows: "Отделы (2)", two departments,
// a gap, "Дополнительные офисы (1)", one department, a gap.
QList<ContactsRow> DepartmentsPage::searchRows(const QList<Department>& found) {
    QList<ContactsRow> rows;
    for (const DepartmentType type : kGroupOrder) {
        QList<Department> group;
        for (const Department& department : found) {
            if (department.departmentType == type && named(department))
                group << department;
        }
        // A type without named departments gets neither header nor gap, and the count in a header
        // leaves the unnamed ones out.
        if (group.isEmpty())
            continue;
        ContactsRow header;
        header.kind = ContactsRow::Kind::header;
        header.text =
            groupTitle(type) + QStringLiteral(" (") + QString::number(group.size()) + QLatin1Char(')');
        rows << header;
        for (const Department& department : group)
            rows << departmentRow(department, 2);
        ContactsRow gap;
        gap.kind = ContactsRow::Kind::gap;
        gap.height = 12;
        rows << gap;
    }
    return rows;
}

DepartmentsPage::DepartmentsPage(KitContext& kit, DepartmentsState& state,
                                 std::function<void(const ZanthUser&)> openUser, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_openUser(std::move(openUser)) {
    setObjectName(QStringLiteral("DepartmentsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Deferred to the next turn: a tap that changes the step never sees its own row replaced.
    bindAll(this,
            {state.bindableCurrentMode(), state.bindableDepartments(), state.bindableSearchedDepartments(),
             state.bindableUsers(), state.bindableIsLoading(), state.bindableCanLoadMoreUsers()},
            [this] { showStep(); });
}

// Also runs when only the data or the loading flag changed; the key then matches, the widgets stay
// and just the rows are refilled, so no new fade starts.
void DepartmentsPage::showStep() {
    if (!m_state)
        return;
    const std::optional<DepartmentMode> mode = m_state->currentMode();
    // A department's employees are a step of their own even under the id of its level.
    const std::optional<QString> step =
        mode ? std::optional<QString>(QString::number(int(mode->kind)) + QLatin1Char(':') + mode->id)
             : std::nullopt;
    // The number of the mode's kind stands before the id, so level "7" and the employees of "7"
    // get different keys. Without a mode this branch is entered and returns early, which is why
    // fill can count on having one.
    if (step != m_shownStep || !m_part) {
        m_shownStep = step;
        if (m_fade) {
            layout()->removeWidget(m_fade);
            m_fade->deleteLater();
        }
        // deleteLater leaves the old widgets alive for now, so the QPointers would still point at
        // them. Clearing them by hand keeps part() and fade() from returning the outgoing step.
        m_fade = nullptr;
        m_part = nullptr;
        m_partName.clear();
        if (!mode)
            return;
        // Captured by the actions that call the store: a tap or a refresh that comes after the
        // store is destroyed finds null and does nothing.
        QPointer<DepartmentsState> state = m_state;
        ContactsRowsList::Actions actions;
        actions.openUser = m_openUser;
        actions.openDepartment = [state](const Department& department) {
            if (state)
                spawn(state, state->goToDepartment(department), "DepartmentsPage: department");
        };
        actions.showDepartmentUsers = [state](const Department& department) {
            if (state)
                spawn(state, state->showAllUsersByDepartment(department), "DepartmentsPage: employees");
        };
        actions.back = [state] {
            if (state)
                state->goBack();
        };
        // The skeleton row only reports that it was built; whether a page is due is decided here,
        // against the store as it is at that moment.
        actions.nextPage = [state] {
            if (state && !state->isLoading() && state->canLoadMoreUsers())
                spawn(state, state->loadMoreUsers(), "DepartmentsPage: next employees");
        };
        m_part = new ContactsRowsList(m_kit, std::move(actions));
        switch (mode->kind) {
        case DepartmentMode::DepartmentShowMode:
            m_partName = QStringLiteral("departments");
            break;
        case DepartmentMode::DepartmentUserMode:
            m_partName = QStringLiteral("departmentUsers");
            break;
        case DepartmentMode::DepartmentSearchMode:
            m_partName = QStringLiteral("search");
            break;
        }
        m_part->setObjectName(QStringLiteral("DepartmentsPage__") + m_partName);
        new PullToRefresh(
            m_part->list(),
            [state]() -> QCoro::Task<void> {
                if (!state)
                    co_return;
                auto refreshing = state->refresh();
                // The task ends only when the store's refresh has ended, so whoever awaits it
                // learns when loading is over.
                co_await std::move(refreshing);
            },
            qcolor(m_kit.theme().colors().brandGreen));
        m_fade = new AnimatedFade(m_kit, m_part, kFadeMs, 0, this);
        layout()->addWidget(m_fade);
        keepTabOrderOfTree(m_fade);
    }
    fill();
}

// Needs a current mode and a live part, both ensured by showStep, since the optional is
// dereferenced unchecked.
void DepartmentsPage::fill() {
    const DepartmentMode mode = *m_state->currentMode();
    const bool loading = m_state->isLoading();
    switch (mode.kind) {
    case DepartmentMode::DepartmentShowMode: {
        const QList<Department> level = m_state->departments();
        // Skeletons are for a level with nothing to show yet; a reload with departments already
        // there keeps the rows.
        if (loading && level.isEmpty()) {
            m_part->showLoading(kSkeletons, 12);
            return;
        }
        QList<ContactsRow> rows;
        if (!mode.title.isEmpty())
            rows << titleRow(mode.title);
        for (const Department& department : level) {
            if (named(department))
                rows << departmentRow(department, 3);
        }
        // Neither a title nor a named department: the empty result takes the whole part.
        if (rows.isEmpty()) {
            m_part->showEmpty(kNoDepartments);
            return;
        }
        // The title row holds the way back, so it has to stay; the empty result then goes below it
        // as a row of its own.
        if (rows.size() == 1 && rows.first().kind == ContactsRow::Kind::title)
            rows << emptyRow(kNoDepartments);
        m_part->showRows(rows, 12);
        return;
    }
    case DepartmentMode::DepartmentUserMode: {
        const QList<ZanthUser> users = m_state->users();
        if (loading && users.isEmpty()) {
            m_part->showLoading(kSkeletons, 0);
            return;
        }
        QList<ContactsRow> rows;
        rows << titleRow(mode.title);
        for (const ZanthUser& user : users) {
            ContactsRow row;
            row.user = user;
            rows << row;
        }
        // Emptiness is tested before paging, so the row replaced below is an employee and never
        // the title. With 20 employees and a further page due, the list is the title, 19 employees
        // and the skeleton.
        if (users.isEmpty()) {
            rows << emptyRow(QStringLiteral("Сотрудники не найдены"));
        } else if (m_state->canLoadMoreUsers()) {
            // The placeholder takes the last employee's place until the next page is there.
            rows.last() = ContactsRow();
            rows.last().kind = ContactsRow::Kind::skeleton;
        }
        m_part->showRows(rows, 16);
        return;
    }
    case DepartmentMode::DepartmentSearchMode: {
        const QList<Department> found = m_state->searchedDepartments();
        if (loading && found.isEmpty()) {
            m_part->showLoading(kSkeletons, 0);
            return;
        }
        // Can be empty although something was found, when none of the departments has a name.
        const QList<ContactsRow> rows = searchRows(found);
        if (rows.isEmpty()) {
            m_part->showEmpty(kNoDepartments);
            return;
        }
        m_part->showRows(rows, 16);
        return;
    }
    }
}

} // namespace zanth::workspace
