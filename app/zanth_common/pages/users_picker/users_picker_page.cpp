/*
 * Lets the user edit a selection that belongs to the caller, and either keep the result or undo
 * it. Rows and chips change the shared picker store, whose binding then redraws the counter, the
 * list's marks and the button; search text goes to the contacts store, whose bindings choose what
 * the body shows. The page's own store remembers the selection at opening. Confirming sets a flag
 * in the picker, and without that flag the old selection comes back on the way out. Picker and
 * contacts are held through QPointer, so callbacks check them before use.
 */
#include "users_picker_page.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_common/ui/components/users_chips.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_common/utils/text_utils.h"

#include <QBoxLayout>
#include <QStackedLayout>
#include <QTimer>

namespace zanth {

// m_store is built from m_settings, which already holds the moved-in settings because it is
// declared earlier in the class. Swapping the two members would make the store read an
// unconstructed list.
UsersPickerPage::UsersPickerPage(KitContext& kit, UsersPickerStateLocal& picker, ContactsState& contacts,
                                 Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_picker(&picker), m_contacts(&contacts), m_settings(std::move(settings)),
      m_store(std::make_unique<UsersPickerPageStateLocal>(picker, m_settings.lockedUsers)) {
    setObjectName(QStringLiteral("UsersPickerPage"));
    // Must come before anything can edit the selection, as this is the copy that leaving
    // unconfirmed restores. The task has no await inside, so the copy is complete when this line
    // returns.
    spawn(m_store.get(), m_store->initialize(), "UsersPickerPage: initialize");
    const ZanthTheme& theme = kit.theme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 8, 16, 0);
    AppBarBack::Settings back;
    // The explicit this-> is needed: the local settings variable has the same name and hides the
    // method.
    back.onTap = [this] { this->back(); };
    bar->addWidget(new AppBarBack(kit, back));
    m_title = new TextView(m_settings.title, theme.text(TextRole::headlineSmall));
    m_title->setMaxLines(1);
    m_title->setAlignment(Qt::AlignCenter);
    // On the back arrow's line: the text draws from its own top.
    bar->addWidget(m_title, 1, Qt::AlignVCenter);
    // Space opposite the back arrow, so that the title is not centred only in what the arrow
    // leaves free.
    bar->addSpacing(44);
    column->addLayout(bar);

    // Starts from the term already in the contacts store, so the field and the store agree from
    // the outset.
    m_searchText = new TextEditingController(contacts.searchController().text(), this);
    connect(m_searchText, &TextEditingController::valueChanged, this, [this] {
        if (m_syncingText || !m_contacts)
            return;
        // The two handlers write to each other's source, and the flag breaks the loop. Typing "ab"
        // raises it, the store takes "ab" and announces the change, the handler below sees the
        // flag and returns, and then the flag drops.
        m_syncingText = true;
        if (m_contacts->searchController().text() != m_searchText->text())
            m_contacts->searchController().setText(m_searchText->text());
        m_syncingText = false;
    });
    // The other direction: a term changed in the store, for example by clearing the search
    // elsewhere, reaches the field.
    connect(&contacts.searchController(), &SearchController::textChanged, this, [this] {
        if (m_syncingText || !m_contacts)
            return;
        m_syncingText = true;
        if (m_searchText->text() != m_contacts->searchController().text())
            m_searchText->setText(m_contacts->searchController().text());
        m_syncingText = false;
    });
    SearchInput::Settings search;
    search.hint = m_settings.searchHint;
    search.textCapitalization = TextCapitalization::words;
    search.onSearch = [this] {
        if (m_contacts)
            spawn(m_contacts.data(), m_contacts->search(), "UsersPickerPage: search");
    };
    search.onClear = [this] {
        if (m_contacts)
            spawn(m_contacts.data(), m_contacts->clearSearch(), "UsersPickerPage: clear");
    };
    m_search = new SearchInput(kit, *m_searchText, search);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_selection = new QWidget;
    auto* selection = new QVBoxLayout(m_selection);
    selection->setContentsMargins(16, 0, 16, 0);
    m_counter = new TextView(QString(), theme.text(TextRole::bodyMedium));
    m_counter->setObjectName(QStringLiteral("usersPickerCounter"));
    selection->addWidget(m_counter);
    UsersChips::Settings chips;
    chips.locked = m_settings.lockedUsers;
    // Only the picker is changed here; the chips, counter and rows follow through the binding on
    // its selected users.
    chips.onRemove = [this](const ZanthUser& user) {
        if (m_picker)
            m_picker->removeUser(user);
    };
    selection->addWidget(new UsersChips(kit, picker.bindableSelectedUsers(), chips));
    column->addWidget(m_selection);

    auto* bodyHost = new QWidget;
    m_body = new QStackedLayout(bodyHost);
    UserSelectionResults::Settings results;
    results.rowBuilder = [this](const ZanthUser& user) { return buildRow(user); };
    results.showFavoritesTitle = false;
    results.loadMore = false;
    results.alwaysShowSearchResults = true;
    results.height = 0;
    results.padding = QMargins(0, 8, 0, 72);
    m_results = new UserSelectionResults(kit, contacts, results);
    // The sheet's list has a fixed height; here it fills the page.
    m_results->setMinimumHeight(0);
    m_results->setMaximumHeight(QWIDGETSIZE_MAX);
    m_body->addWidget(m_results);
    // The second card of the stack, for the single row of an unknown address. The stretch stays
    // last, and refreshBody inserts the row before it at index 0.
    m_emailBox = new QWidget;
    auto* emailLayout = new QVBoxLayout(m_emailBox);
    emailLayout->setContentsMargins(0, 8, 0, 0);
    emailLayout->addStretch();
    m_body->addWidget(m_emailBox);
    column->addWidget(bodyHost, 1);

    m_actionBox = new QWidget;
    auto* actionLayout = new QHBoxLayout(m_actionBox);
    actionLayout->setContentsMargins(16, 12, 16, 16);
    column->addWidget(m_actionBox);

    // Bound last, because the callbacks use the counter, the results, the stack and the action box
    // made above. The four contacts values can change in whatever order a search sets them: each
    // change decides the body again, so the last one settles it.
    bind(this, picker.bindableSelectedUsers(), [this](const QList<ZanthUser>&) { refreshSelection(); });
    bind(this, contacts.bindableAllUsers(), [this](const QList<ZanthUser>&) { refreshBody(); });
    bind(this, contacts.bindableIsLoading(), [this](bool) { refreshBody(); });
    bind(this, contacts.bindableListAnswered(), [this](bool) { refreshBody(); });
    bind(this, contacts.bindableIsSearchInProgress(), [this](bool) { refreshBody(); });
}

// Covers a page that goes away without back() or confirm(). QCoro starts a task at once and
// dispose() awaits nothing, so it has finished before m_store is destroyed.
UsersPickerPage::~UsersPickerPage() {
    spawn(m_store.get(), m_store->dispose(), "UsersPickerPage: dispose");
}

QString UsersPickerPage::usersPluralForm(qint64 count) {
    // Three of the four forms are the same word; just the second, as in "2 человека", differs.
    const QString word = plural::ruPluralForm(count, QStringLiteral("человек"), QStringLiteral("человека"),
                                              QStringLiteral("человек"), QStringLiteral("человек"));
    return QString::number(count) + QLatin1Char(' ') + word;
}

// With logins a, b and c selected and b locked the result is 2. Zero when the picker is gone.
int UsersPickerPage::numberOfSelected() const {
    if (!m_picker)
        return 0;
    int count = 0;
    for (const ZanthUser& user : m_picker->selectedUsers()) {
        const bool locked = std::any_of(m_settings.lockedUsers.cbegin(), m_settings.lockedUsers.cend(),
                                        [&](const ZanthUser& l) { return l.upn == user.upn; });
        if (!locked)
            ++count;
    }
    return count;
}

bool UsersPickerPage::isLocked(const ZanthUser& user) const {
    return std::any_of(m_settings.lockedUsers.cbegin(), m_settings.lockedUsers.cend(),
                       [&](const ZanthUser& l) {
                           // A login, when there is one, decides alone, and the email is not
                           // consulted. The email serves users without a login, such as the row
                           // for a typed address.
                           if (user.upn && !user.upn->isEmpty())
                               return l.upn == user.upn;
                           // Two absent emails would compare equal as optionals, so the user must
                           // really have one.
                           return user.email.has_value() && l.email == user.email;
                       });
}

// A locked user gets a plain row with neither box nor tap action. For the others the row and its
// box toggle the same user in the picker.
QWidget* UsersPickerPage::buildRow(const ZanthUser& user) {
    if (isLocked(user))
        return ZanthListTile::user(m_kit, user, {});
    // The callbacks live as long as the row, so they take a guarded pointer and their own copy of
    // the user instead of references into this call.
    QPointer<UsersPickerStateLocal> picker = m_picker;
    ZanthCheckbox::Settings box;
    // Read once, when the row is built; a later change of the selection needs a new row or an
    // update from outside.
    box.value = picker && picker->contains(user);
    box.shape = ZanthCheckboxShape::roundedRectangle;
    box.onChanged = [picker, user](bool) {
        if (picker)
            picker->triggerUser(user);
    };
    ListTileUserOptions options;
    auto* checkbox = new ZanthCheckbox(m_kit, box);
    checkbox->setObjectName(QStringLiteral("usersPickerCheckbox"));
    options.trailing = checkbox;
    return ZanthListTile::user(
        m_kit, user,
        [picker, user] {
            if (picker)
                picker->triggerUser(user);
        },
        options);
}

void UsersPickerPage::refreshSelection() {
    const QList<ZanthUser> chosen = m_picker ? m_picker->selectedUsers() : QList<ZanthUser>();
    m_selection->setVisible(!chosen.isEmpty());
    m_counter->setText(QStringLiteral("Всего: ") + usersPluralForm(numberOfSelected()));
    m_results->setChosen(chosen);
    // The button is made anew each time because its tap action depends on the selection: with
    // nobody chosen it gets none. On the first call the pointer is null and the delete does
    // nothing.
    delete m_action;
    ZanthActionButton::Settings action;
    action.text = m_settings.actionText;
    if (!chosen.isEmpty())
        action.onTap = [this] { confirm(); };
    m_action = new ZanthActionButton(m_kit, action);
    m_action->setObjectName(QStringLiteral("usersPickerAction"));
    m_actionBox->layout()->addWidget(m_action);
    // The boxes follow the selection.
    refreshBody();
}

void UsersPickerPage::refreshBody() {
    if (!m_contacts)
        return;
    // True only once a search has finished with an answer, found nobody, and its term is an email.
    // Without the loading and answered checks an address that is in the directory could appear as
    // unknown while its result is still on the way.
    const bool emailOnly = m_contacts->isSearchInProgress() && !m_contacts->isLoading() &&
                           m_contacts->listAnswered() && m_contacts->allUsers().isEmpty() &&
                           text::isEmail(m_contacts->term());
    // Goes first on both paths: the old row is either no longer wanted or replaced by one with the
    // current term and box state.
    delete m_emailRow;
    if (emailOnly) {
        ZanthUser outsider;
        outsider.email = m_contacts->term();
        QWidget* row = buildRow(outsider);
        m_emailRow = qobject_cast<ZanthListTile*>(row);
        // At the top: the tile's own centring stretches would otherwise share the box's height with
        // the stretch below it.
        static_cast<QVBoxLayout*>(m_emailBox->layout())->insertWidget(0, row, 0, Qt::AlignTop);
        m_body->setCurrentWidget(m_emailBox);
        return;
    }
    m_body->setCurrentWidget(m_results);
}

void UsersPickerPage::back() {
    if (m_picker) {
        // Restoring comes before closing, since close may take the page down. If the destructor
        // then restores once more, it sets the same list.
        m_picker->setConfirmed(false);
        m_store->setUsersInit();
    }
    if (m_settings.close)
        m_settings.close();
}

// The button has no action for an empty selection, but the method is public and checks again.
void UsersPickerPage::confirm() {
    if (!m_picker || m_picker->selectedUsers().isEmpty())
        return;
    // From here dispose() leaves the selection alone. When closeOnConfirm() is false the page
    // stays open, and a later back() withdraws the confirmation and restores the opening
    // selection.
    m_picker->setConfirmed(true);
    if (m_picker->closeOnConfirm()) {
        if (m_contacts)
            spawn(m_contacts.data(), m_contacts->clearSearch(), "UsersPickerPage: confirm");
        if (m_settings.close)
            m_settings.close();
    }
}

} // namespace zanth
