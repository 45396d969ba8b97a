/*
 * Builds a sheet about half a window high where one employee can be searched for and picked. Typed
 * text goes through a text controller into the contacts store's search controller and comes back
 * through a binding, while the results widget follows the same store and calls back here to build
 * its user rows. A tap on a row changes the working list, which is handed to the results on a
 * later turn of the event loop. The confirm button gives that list to the selection callback, then
 * closes the sheet and clears the search.
 */
#include "user_selection.h"

#include "search_input.h"
#include "user_selection_results.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/base/search_controller.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kSide = 24;
constexpr int kResultsTop = 80;
constexpr int kButtonHeight = 48;

bool sameLogin(const ZanthUser& a, const ZanthUser& b) {
    // Two missing logins do not count as equal, so users without a upn are not taken for one
    // another.
    return a.upn && b.upn && *a.upn == *b.upn;
}

// The panel under the results: rounded at the top, holding "Выбрать".
class ConfirmPanel : public QWidget {
public:
    explicit ConfirmPanel(QColor fill) : m_fill(std::move(fill)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        path.addRoundedRect(r, 16, 16);
        // This square-cornered rectangle starts 16 px down and covers the rounded bottom corners,
        // so just the top two stay round.
        path.addRect(r.adjusted(0, 16, 0, 0));
        // The two shapes overlap, and the default odd-even fill would leave the overlap unpainted;
        // simplified() merges them into one outline first.
        p.fillPath(path.simplified(), m_fill);
    }

private:
    QColor m_fill;
};

} // namespace

UserSelection::UserSelection(KitContext& kit, ContactsState& contacts, int windowHeight, Settings settings,
                             QWidget* parent)
    : QWidget(parent), m_kit(kit), m_contacts(&contacts), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("UserSelection"));
    // Keeps the first of the users passed in: three preselected users become one, and an empty
    // list stays empty.
    m_working = m_settings.selectedUsers.mid(0, 1);
    const int bottomPadding = BottomActionWrapper::calculateBottomPadding(0);
    setFixedHeight(windowHeight / 2 + bottomPadding);

    // The sheet's field edits the store's search text; the store's debounce decides when to search.
    m_searchText = new TextEditingController(contacts.searchController().text(), this);
    SearchController* searchController = &contacts.searchController();
    connect(m_searchText, &TextEditingController::valueChanged, this, [this, searchController] {
        // Both directions compare before they write, so a change stops after one round instead of
        // bouncing between the field and the store.
        if (searchController->text() != m_searchText->text())
            searchController->setText(m_searchText->text());
    });
    zanth::bind(this, searchController->bindableText(), [this](const QString& text) {
        if (m_searchText->text() != text)
            m_searchText->setText(text);
    });
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск по ФИО");
    search.textCapitalization = TextCapitalization::words;
    // The clear action may be called after the store has gone, so it holds a guarded pointer and
    // not the reference.
    QPointer<ContactsState> guarded(&contacts);
    search.onClear = [guarded] {
        if (!guarded)
            return;
        spawn(
            guarded,
            [guarded]() -> QCoro::Task<void> {
                auto clearing = guarded->clearSearch();
                co_await std::move(clearing);
            },
            "UserSelection::clearSearch");
    };
    m_search = new SearchInput(kit, *m_searchText, search, this);
    // The name drivers find the field by.
    m_search->setObjectName(QStringLiteral("UserSelectionSearch"));
    m_swiper = new BottomSheetSwiper(kit, this);

    UserSelectionResults::Settings results;
    results.rowBuilder = [this](const ZanthUser& user) { return userRow(user); };
    results.showFavoritesTitle = true;
    results.loadMore = true;
    // The results keep their own copy of the choice; toggle() has to renew it through setChosen().
    results.chosen = m_working;
    // In a window 800 high the list gets 400 - 80 - 12 - 48 = 260. In one 200 high the sum is -40,
    // which the results widget turns into 0.
    results.height = windowHeight / 2 - kResultsTop - 12 - kButtonHeight;
    m_results = new UserSelectionResults(kit, contacts, results, this);

    m_panel = new ConfirmPanel(kit.theme().isDark() ? qcolor(kit.theme().colors().background)
                                                    : QColor(0xF5, 0xF7, 0xF9));
    m_panel->setParent(this);
    auto* panelLayout = new QVBoxLayout(m_panel);
    // The bottom padding is in both the sheet's height and this margin, so the panel's fill runs
    // on below the button.
    panelLayout->setContentsMargins(24, 12, 24, 12 + bottomPadding);
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Выбрать");
    button.type = ZanthActionButtonType::main;
    button.height = kButtonHeight;
    button.onTap = [this] { confirm(); };
    m_confirm = new ZanthActionButton(kit, button);
    m_confirm->setProperty("key", QStringLiteral("ConfirmButtonKey"));
    m_confirm->setObjectName(QStringLiteral("ConfirmButtonKey"));
    panelLayout->addWidget(m_confirm);
}

QWidget* UserSelection::userRow(const ZanthUser& user) {
    const bool ticked = std::any_of(m_working.cbegin(), m_working.cend(),
                                    [&](const ZanthUser& u) { return sameLogin(u, user); });
    ZanthCheckbox::Settings box;
    box.value = ticked;
    box.shape = ZanthCheckboxShape::circle;
    box.tapTargetSize = CheckboxTapTarget::shrinkWrap;
    QPointer<UserSelection> self(this);
    // The checkbox's new value is ignored: box and tile both call toggle(), and m_working alone
    // decides what the tap means.
    box.onChanged = [self, user](bool) {
        if (self)
            self->toggle(user);
    };
    ListTileUserOptions options;
    options.trailing = new ZanthCheckbox(m_kit, box);
    return ZanthListTile::user(
        m_kit, user,
        [self, user] {
            if (self)
                self->toggle(user);
        },
        options);
}

void UserSelection::toggle(const ZanthUser& user) {
    const bool chosen = std::any_of(m_working.cbegin(), m_working.cend(),
                                    [&](const ZanthUser& u) { return sameLogin(u, user); });
    // With A chosen, a tap on A leaves the list empty and a tap on B gives {B}, never {A, B}.
    if (chosen)
        m_working.clear();
    else
        m_working = {user};
    // Rebuilt after the tap: the row that was tapped goes with the rebuild.
    QPointer<UserSelection> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_results->setChosen(self->m_working);
        },
        Qt::QueuedConnection);
}

void UserSelection::confirm() {
    // The callback may destroy the sheet, so the list is copied and the guard set before it runs.
    // An empty choice is passed on too.
    const QList<ZanthUser> chosen = m_working;
    QPointer<UserSelection> self(this);
    if (m_settings.onSelect)
        m_settings.onSelect(chosen);
    if (!self)
        return;
    modalPop(m_kit, this);
    if (QPointer<ContactsState> contacts = m_contacts) {
        // The clearing task runs against the store and holds no pointer to the sheet, which is
        // closing by now.
        spawn(
            contacts,
            [contacts]() -> QCoro::Task<void> {
                auto clearing = contacts->clearSearch();
                co_await std::move(clearing);
            },
            "UserSelection::confirm");
    }
}

void UserSelection::resizeEvent(QResizeEvent*) {
    const int w = width();
    // The sheet has no layout, so its children are placed by hand here; a width under 48 gives the
    // field width 0.
    m_search->setGeometry(kSide, kSide, std::max(0, w - 2 * kSide), SearchInput::kHeight);
    const QSize swiper = m_swiper->sizeHint();
    m_swiper->setGeometry(w / 2 - 20, 8, swiper.width(), swiper.height());
    m_results->setGeometry(0, kResultsTop, w, m_results->height());
    const int panelHeight = m_panel->sizeHint().height();
    m_panel->setGeometry(0, height() - panelHeight, w, panelHeight);
}

} // namespace zanth
