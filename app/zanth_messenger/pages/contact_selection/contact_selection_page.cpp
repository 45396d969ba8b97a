/*
 * Shows a searchable list of people to pick from and hands the chosen ones to the caller through a
 * callback. A ContactSelectionPageState holds the search results, the filters and the selection;
 * user actions change that store or report a choice, and bindings on its properties redraw the
 * parts that depend on them. The body is rebuilt as a flat list of PickerItem rows, or as a single
 * widget beside the list for notes, placeholders and a scope search without people. List rows are
 * reused while scrolling, so a text signature decides whether a row's content has to be built
 * again. Changes started from inside rows and chips wait for the next event loop turn, because
 * they can delete the widget that was tapped. On destruction the list lets go of the model and the
 * bindings are reset before the store is disposed of.
 */
#include "contact_selection_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/components/sticky_headers.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_skip_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/stores/contact_selection_page_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// These are drawn from ZanthTheme::iconFamily() and picked in buildItem by the item's filter
// index, so that array must keep the order department, branch, role.
constexpr char32_t kDepartmentGlyph = 59466;
constexpr char32_t kBranchGlyph = 59552;
constexpr char32_t kRoleGlyph = 59645;

// The fallback for a scope search with no term and nobody to list, used when the init data brings
// no description of its own.
const QString kScopeEmpty =
    QStringLiteral("Поиск производится среди сотрудников, осуществлявших авторизацию в мобильном приложении");
// Shown in place of the list for as long as the store reports showDescription() in a directory
// search.
const QString kDirectoryDescription = QStringLiteral(
    "Поиск производится по ФИО, департаменту, должности или региону среди сотрудников, осуществлявших "
    "авторизацию в мобильном приложении");

// Keeps the order and any duplicates of the input; an empty list gives an empty list. The page
// uses it to pass the excluded people to the store as plain ids.
QStringList userIdsOf(const QList<MatrixProfile>& profiles) {
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids.append(profile.userId);
    return ids;
}

// The label comes back without a parent, so the caller must put it into a layout, as the note
// helper in rebuildBody does.
TextView* pickerNote(KitContext& kit, const QString& text) {
    auto* note = new TextView(text, kit.theme().text(TextRole::bodyMedium).withColour(
                                        qcolor(kit.theme().colors().hintText)));
    note->setObjectName(QStringLiteral("ContactSelectionPage__note"));
    note->setAlignment(Qt::AlignCenter);
    note->setSoftWrap(true);
    return note;
}

// A row of the list, bound again to other items as it scrolls: it builds its content anew only
// when what the item shows changed.
class ItemHost : public QWidget {
public:
    explicit ItemHost(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ContactSelectionPage__row"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    // The signature must cover whatever the built widget shows, since an equal one skips the build
    // altogether. The content check comes first because a fresh host has an empty signature and
    // nothing to keep.
    void present(const QString& signature, const std::function<QWidget*()>& build) {
        if (m_content && signature == m_signature)
            return;
        m_signature = signature;
        // The old content is deleted at once, not later, so a handler inside it must not lead here
        // synchronously. The guarded pointer turns null by itself, which also makes the first
        // call, with nothing to delete, harmless.
        delete m_content;
        m_content = build();
        layout()->addWidget(m_content);
        // The host is the widget the list knows, so it takes over the accessible name of whatever
        // it currently holds.
        setAccessibleName(m_content->accessibleName());
    }

private:
    // A guarded pointer, so content destroyed from elsewhere reads as null and the next present()
    // builds it again even if the signature is unchanged.
    QPointer<QWidget> m_content;
    QString m_signature;
};

} // namespace

// The optional carries two facts: no value means a row without a checkbox, while false means a
// checkbox that is not ticked. The tile does not change its own tick; a new state arrives with a
// newly built tile.
MatrixProfileListTile::MatrixProfileListTile(KitContext& kit, const MatrixProfile& profile,
                                             std::function<void()> onTap, std::optional<bool> checked,
                                             QWidget* parent)
    : QWidget(parent), m_profile(profile), m_onTap(std::move(onTap)), m_hasCheckbox(checked.has_value()) {
    setObjectName(QStringLiteral("MatrixProfileListTile"));
    // The row can be reached with Tab but does not take focus on a click, so clicking a person
    // leaves the focus where it was, for example in the search field.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    const QString name = profile.displayName.value_or(QString());
    // A profile whose display name is missing or empty is announced by its user id; the visible
    // title uses the name alone.
    setAccessibleName(name.isEmpty() ? profile.userId : name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    MessengerAvatar::Settings avatar;
    avatar.size = 40;
    avatar.name = profile.displayName;
    avatar.avatarUrl = profile.avatarUrl;
    avatar.semanticLabel = QStringLiteral("@idIconText");
    avatar.corvaneBadge = isCorvaneProfile(profile);
    row->addWidget(new MessengerAvatar(kit, avatar));
    auto* title = new TextView(name, kit.theme().text(TextRole::bodyLarge));
    title->setObjectName(QStringLiteral("@idFIOContact"));
    title->setMaxLines(1);
    title->setEllipsis(true);
    row->addWidget(title, 1);
    // This tests whether a value was given, not whether it is true.
    if (checked) {
        ZanthCheckbox::Settings box;
        box.value = *checked;
        // The new value is ignored on purpose of the design here: the box runs the same callback
        // as the row, and the owner decides what becomes of the selection.
        box.onChanged = [this](bool) {
            if (m_onTap)
                m_onTap();
        };
        box.semanticLabelCheckbox = QStringLiteral("@idCheckBoxContact");
        auto* checkbox = new ZanthCheckbox(kit, box);
        checkbox->setObjectName(QStringLiteral("contactCheckbox"));
        row->addWidget(checkbox);
    }
}

// A release counts only with the left button and inside the row, so a press that is dragged off
// the row can be abandoned. The callback stays the last statement, as it belongs to the owner and
// may have wide effects.
void MatrixProfileListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

// Without a callback even Return and Space go on to the base class, which leaves them unhandled so
// that a parent can use them.
void MatrixProfileListTile::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_onTap)
        m_onTap();
    else
        QWidget::keyPressEvent(event);
}

// The context must carry a valid kit, which is dereferenced straight away. The body reads m_data
// and m_context, not the parameters, because those have been moved from. The widgets are made from
// top to bottom and the bindings to the store come last, since their handlers touch the title, the
// chips, the bottom host and the list.
ContactSelectionPage::ContactSelectionPage(ContactSelectionPageContext context, ContactSelectionPageInitData data,
                                           QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_data(std::move(data)) {
    setObjectName(QStringLiteral("ContactSelectionPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    m_store = std::make_unique<ContactSelectionPageState>(m_data.canSkip, userIdsOf(m_data.excludedProfiles),
                                                          m_data.scopeProfiles, m_data.showSelection, m_data.mode,
                                                          m_context.repository);
    // The task is tied to the store rather than to the page, because the store outlives the page
    // until its disposal has run.
    spawn(m_store.get(), m_store->initialize(), "ContactSelectionPage: initialize");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 8);
    m_title = new TextView(QString(), theme.text(TextRole::headlineSmall));
    m_title->setObjectName(QStringLiteral("@idPickerTitle"));
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    bar->addWidget(m_title, 1, Qt::AlignVCenter);
    ZanthCloseCircleButton::Settings close;
    // Both this handler and the callback it looks up are optional in effect: without a close
    // callback the button does nothing.
    close.onTap = [this] {
        if (m_context.close)
            m_context.close();
    };
    close.outline = qcolor(theme.colors().outline);
    close.semanticLabel = QStringLiteral("Закрыть");
    bar->addWidget(new ZanthCloseCircleButton(kit, close));
    column->addLayout(bar);

    // The input field edits this controller while the store searches by its own, so the two are
    // joined right after this one takes the store's current text as its start.
    m_searchText = new TextEditingController(m_store->searchController().text(), this);
    mirrorSearchText(this, *m_searchText, m_store->searchController());
    SearchInput::Settings search;
    search.hint = m_data.searchHint;
    search.textCapitalization = TextCapitalization::words;
    search.semanticLabel = QStringLiteral("@idSearchFIO");
    search.onSearch = [this] { spawn(m_store.get(), m_store->search(), "ContactSelectionPage: search"); };
    search.onClear = [this] { spawn(m_store.get(), m_store->clearSearch(true), "ContactSelectionPage: clear"); };
    m_search = new SearchInput(kit, *m_searchText, search);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 8);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("ContactSelectionPage__chips"));
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(16, 0, 16, 8);
    chips->setSpacing(8);
    auto* chipsScroll = new QScrollArea;
    // setWidget() switches on the background fill of the widget it receives, so the fill has to be
    // turned off after this call and not before. It also moves the chips under the scroll area's
    // viewport, which rebuildChips relies on.
    chipsScroll->setWidget(m_chips);
    m_chips->setAutoFillBackground(false);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipsScroll->setFixedHeight(48);
    chipsScroll->setObjectName(QStringLiteral("ContactSelectionPage__chipsRow"));
    column->addWidget(chipsScroll);

    m_bodyStack = new QStackedWidget;
    // The key is the identity of a row across rebuilds, so keys must be unique within one list.
    // The prefixes given in rebuildBody keep the different kinds of row apart.
    m_model = new ListModel<PickerItem, QString>([](const PickerItem& item) { return item.key; }, this);
    // Items alike by key may show something else (a tick): each is bound again and keeps its
    // widget while what it shows held.
    m_model->setEquality([](const PickerItem&, const PickerItem&) { return false; });
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("ContactSelectionPage__list"));
    m_list->setEstimatedRowHeight(56);
    // The first function makes bare hosts and the second fills one for a given row. The cast in it
    // holds because this factory creates nothing but ItemHost.
    m_list->setWidgetRows([this](QWidget* parent) -> QWidget* { return new ItemHost(parent); },
                          [this](QWidget* widget, int row) {
                              const PickerItem& item = m_model->item(row);
                              // The item is copied into the builder, so what it builds does not
                              // lean on a reference into the model.
                              static_cast<ItemHost*>(widget)->present(signatureOf(item),
                                                                   [this, item] { return buildItem(item); });
                          });
    m_list->setModel(m_model);
    // The first callback tells which rows are section headers, the second builds a separate copy
    // of such a header to stay at the top while its rows scroll by.
    m_sticky = new VirtualListStickyHeaders(
        m_list, [this](int row) { return m_model->item(row).kind == PickerItem::Kind::section; },
        [this](int row, QWidget* parent) -> QWidget* {
            QWidget* pinned = buildItem(m_model->item(row));
            pinned->setObjectName(QStringLiteral("ContactSelectionPage__pinnedSection"));
            pinned->setParent(parent);
            // A section header has no background of its own; without this fill the rows passing
            // beneath the pinned copy would show through it.
            pinned->setAutoFillBackground(true);
            QPalette palette = pinned->palette();
            palette.setColor(QPalette::Window, qcolor(m_context.kit->theme().colors().background));
            pinned->setPalette(palette);
            return pinned;
        },
        this);
    m_bodyStack->addWidget(m_list);
    m_other = new QWidget;
    // The layout installs itself on m_other, and rebuildBody later finds it through
    // m_other->layout(), so no pointer is kept.
    new QVBoxLayout(m_other);
    m_bodyStack->addWidget(m_other);
    column->addWidget(m_bodyStack, 1);

    // A permanent slot at the bottom of the column: rebuildBottom swaps the widget inside it and
    // the position in the page stays the same.
    m_bottomHost = new QWidget;
    auto* bottomLayout = new QVBoxLayout(m_bottomHost);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bottomHost);

    // The veil is a direct child outside the column layout, so it can lie over everything else.
    // Its size must therefore be set by hand, here when it appears and in resizeEvent afterwards.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("ContactSelectionPage__progress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    // The alpha is 77 of 255, about 30 percent black, so the page remains visible underneath.
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();
    // The direct chat state is optional; without it nothing ever shows the veil.
    if (m_context.directChat) {
        m_bindings.push_back(bind(this, m_context.directChat->bindableIsLoading(), [this](bool loading) {
            m_veil->setVisible(loading);
            if (loading) {
                m_veil->setGeometry(rect());
                // Widgets added to the page later could lie above the veil, so it is brought to
                // the front every time it is shown.
                m_veil->raise();
            }
        }));
    }

    ContactSelectionPageState& store = *m_store;
    // The title, the chips and the bottom actions depend on the selection, so they are refreshed
    // together and at once, unlike the body, which is queued.
    m_bindings.push_back(bindAll(this, {store.bindableSelectedProfiles(), store.bindableHasSelected()}, [this] {
        applyTitle();
        rebuildChips();
        rebuildBottom();
    }));
    // Typing changes what the scope view says before any search has run.
    connect(&store.searchController(), &SearchController::textChanged, this, [this] { rebuildBody(); });
    // The selection is on this list as well, because the ticks in the rows and the label of the
    // select-all button are part of the items.
    m_bindings.push_back(bindAll(this,
            {store.bindableProfiles(), store.bindableSelectedProfiles(), store.bindableBranches(),
             store.bindableDepartments(), store.bindableRoles(), store.bindableShowLoading(),
             store.bindableShowDescription(), store.bindableIsFiltered(), store.bindableBranch(),
             store.bindableDepartment(), store.bindableRole(), store.bindableAreAllProfilesSelected()},
            [this] { rebuildBody(); }));
}

ContactSelectionPage::~ContactSelectionPage() {
    // The rows read the model as they go.
    m_list->setModel(nullptr);
    // The bindings go before the store is disposed of, so a property that changes during disposal
    // cannot call into a page that is being destroyed.
    for (Binding& binding : m_bindings)
        binding.reset();
    // The store's own tasks may still be out: it goes once its disposal has run.
    disposeThenDelete(m_store, "ContactSelectionPage: dispose");
}

QString ContactSelectionPage::title() const {
    return m_title->text();
}

// With the title "People" and three people selected this gives "People (3)"; with nobody selected,
// or with showSelection off, it stays "People".
void ContactSelectionPage::applyTitle() {
    QString text = m_data.title;
    if (m_store->hasSelected() && m_data.showSelection)
        text += QStringLiteral(" (") + QString::number(m_store->selectedProfiles().size()) + QLatin1Char(')');
    m_title->setText(text);
    m_title->setAccessibleName(text);
}

bool ContactSelectionPage::showsChips() const {
    return m_store->displaySelectedChips();
}

// Correct only because rebuildBottom sets the pointer to null whenever it leaves without building
// a bar.
bool ContactSelectionPage::showsBottomActions() const {
    return m_bottom != nullptr;
}

void ContactSelectionPage::rebuildChips() {
    auto* layout = static_cast<QHBoxLayout*>(m_chips->layout());
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is read from the item. The trailing stretch has no widget, and deleting
    // null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool shown = m_store->displaySelectedChips();
    // The first parent is the viewport and the second the scroll area. Hiding the scroll area
    // frees its fixed height of 48, which hiding the chips alone would not do.
    m_chips->parentWidget()->parentWidget()->setVisible(shown);
    if (!shown)
        return;
    for (const MatrixProfile& profile : m_store->selectedProfiles()) {
        ZanthChip::Settings chip;
        chip.label = profile.displayName.value_or(QString());
        chip.onRemove = [this, profile] {
            // Removing a person leads back to rebuildChips, which deletes this very chip. The
            // timer lets the chip finish its handler first, and with the page as context it does
            // not fire once the page is gone.
            QTimer::singleShot(0, this, [this, profile] { m_store->removeProfileFromSelected(profile); });
        };
        auto* widget = new ZanthChip(*m_context.kit, chip);
        widget->setMaximumWidth(180);
        layout->addWidget(widget);
    }
    // Keeps a few chips together at the left instead of spreading them over the width.
    layout->addStretch();
}

// Starts from scratch on each change. The next button needs a selection and the skip button needs
// canSkip(), so the bar can hold either or both.
void ContactSelectionPage::rebuildBottom() {
    delete m_bottom;
    m_bottom = nullptr;
    if (!m_store->displayBottomActions())
        return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    if (m_store->hasSelected()) {
        ZanthActionButton::Settings main;
        main.text = m_data.buttonText;
        main.semanticLabel = QStringLiteral("@idNextBtn");
        // The selection is read when the button is tapped, not when it is built.
        main.onTap = [this] { choose(m_store->selectedProfiles()); };
        auto* next = new ZanthActionButton(*m_context.kit, main);
        next->setObjectName(QStringLiteral("@idNextBtn"));
        column->addWidget(next);
    }
    if (m_store->canSkip()) {
        // Skipping goes through the same callback as a choice, with an empty list, so the receiver
        // must be ready for one.
        column->addWidget(new ZanthSkipButton(*m_context.kit, [this] { choose({}); }));
    }
    BottomActionWrapper::Settings wrapper;
    wrapper.child = content;
    wrapper.positioned = false;
    m_bottom = new BottomActionWrapper(*m_context.kit, wrapper);
    m_bottom->setObjectName(QStringLiteral("ContactSelectionPage__bottomActions"));
    m_bottomHost->layout()->addWidget(m_bottom);
}

// The one way out for results: a tap in single mode, the next button and the skip button all end
// here. The page may be gone when this returns, so callers must not touch members afterwards.
void ContactSelectionPage::choose(const QList<MatrixProfile>& chosen) {
    // A choice usually closes this page, and with it m_data: the callback runs from a copy, so
    // neither it nor its captures go while it runs.
    const auto onSelect = m_data.onSelect;
    if (onSelect)
        onSelect(chosen);
}

// Single mode reports the person at once as a list of one and leaves the store's selection alone;
// multi mode only changes the store and waits for the next button.
void ContactSelectionPage::tapProfile(const MatrixProfile& profile) {
    if (m_data.mode == ContactSelectionMode::single) {
        choose({profile});
        return;
    }
    m_store->handleProfileSelect(profile);
}

// Must include everything buildItem shows that can change under the same key, or a reused row
// keeps outdated content. A ticked person "p:@a" named Ann without an avatar gives the parts
// "p:@a", "", "", "Ann", "", "1"; unticking turns the last into "0", and in single mode it is
// empty. The separator is a control character, so neighbouring parts do not run together in
// ordinary text.
QString ContactSelectionPage::signatureOf(const PickerItem& item) const {
    QStringList parts{item.key, item.text, item.count ? QString::number(*item.count) : QString()};
    if (item.kind == PickerItem::Kind::profile) {
        parts << item.profile.displayName.value_or(QString()) << item.profile.avatarUrl.value_or(QUrl()).toString()
              << (item.checked ? QStringLiteral("1") : item.multi ? QStringLiteral("0") : QString());
    }
    return parts.join(QChar(0x1f));
}

// Returns a new widget without a parent, which the caller has to place: a row host puts it in its
// layout, the sticky header sets its parent. Handlers copy what they need from the item, as the
// model may have replaced it by the time of a tap.
QWidget* ContactSelectionPage::buildItem(const PickerItem& item) {
    KitContext& kit = *m_context.kit;
    ContactSelectionPageState& store = *m_store;
    // Deferred handlers check this pointer before they start a store task, since the store could
    // be gone by then.
    QPointer<ContactSelectionPageState> target(&store);
    using Setter = QCoro::Task<void> (ContactSelectionPageState::*)(std::optional<QString>);
    // Fixes the meaning of the filter index: 0 is department, 1 is branch and 2 is role. The
    // values array, the glyph array and the addNames calls must follow the same numbering.
    const auto setterOf = [](int filter) -> Setter {
        if (filter == 0)
            return &ContactSelectionPageState::setDepartment;
        if (filter == 1)
            return &ContactSelectionPageState::setBranch;
        return &ContactSelectionPageState::setRole;
    };
    switch (item.kind) {
    case PickerItem::Kind::filters: {
        auto* filterBar = new QWidget;
        filterBar->setObjectName(QStringLiteral("ContactSelectionPage__bar"));
        auto* filters = new QHBoxLayout(filterBar);
        filters->setContentsMargins(16, 20, 16, 0);
        filters->setSpacing(8);
        const std::optional<QString> values[] = {store.department(), store.branch(), store.role()};
        // Only the display order differs from the index order: branch, department, role. The index
        // still selects the matching value and setter.
        for (int filter : {1, 0, 2}) {
            const std::optional<QString>& value = values[filter];
            if (!value || value->trimmed().isEmpty())
                continue;
            ZanthChip::Settings chip;
            chip.label = *value;
            chip.selected = true;
            const Setter setter = setterOf(filter);
            // Removing the chip clears its filter by passing no value to the setter. It is
            // deferred because the store change rebuilds the row this chip sits in.
            chip.onRemove = [this, target, setter] {
                QTimer::singleShot(0, this, [target, setter] {
                    if (target)
                        spawn(target.data(), (target.data()->*setter)(std::nullopt), "ContactSelectionPage: filter");
                });
            };
            auto* chipView = new ZanthChip(kit, chip);
            chipView->setObjectName(QStringLiteral("ContactSelectionPage__barItem"));
            chipView->setMaximumWidth(200);
            filters->addWidget(chipView);
        }
        filters->addStretch();
        return filterBar;
    }
    case PickerItem::Kind::section: {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("ContactSelectionPage__section"));
        header->setAccessibleName(item.text);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(16, 16, 16, 8);
        auto* text = new TextView(item.text, kit.theme().text(TextRole::titleMedium).withWeight(600));
        text->setObjectName(QStringLiteral("ContactSelectionPage__sectionTitle"));
        row->addWidget(text);
        // A missing count draws no number at all, which is how the users section looks when nobody
        // was found.
        if (item.count) {
            auto* number = new TextView(QString::number(*item.count), kit.theme().text(TextRole::bodyMedium).withColour(
                                                                          qcolor(kit.theme().colors().hintText)));
            row->addWidget(number);
        }
        row->addStretch();
        return header;
    }
    case PickerItem::Kind::name: {
        static constexpr char32_t glyphs[] = {kDepartmentGlyph, kBranchGlyph, kRoleGlyph};
        ZanthListTile::Settings tile;
        tile.value = item.text;
        tile.valueMaxLines = 2;
        tile.leading = new GlyphIcon(ZanthTheme::iconFamily(), glyphs[item.filter], 24,
                                     qcolor(kit.theme().colors().brandGreen));
        const Setter setter = setterOf(item.filter);
        // The text is copied for the handler, which may run after the item itself has been
        // replaced; tapping the row sets this name as the filter.
        const QString entry = item.text;
        tile.onTap = [this, target, setter, entry] {
            QTimer::singleShot(0, this, [target, setter, entry] {
                if (target)
                    spawn(target.data(), (target.data()->*setter)(entry), "ContactSelectionPage: filter");
            });
        };
        auto* view = new ZanthListTile(kit, tile);
        view->setAccessibleName(entry);
        return view;
    }
    case PickerItem::Kind::selectAll: {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(16, 0, 16, 0);
        FlatTextButton::Settings all;
        all.text = item.text;
        all.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().accentText));
        all.padding = QMargins(0, 8, 0, 8);
        // Deferred because the toggle changes both the ticks and this button's own label, and so
        // replaces the row.
        all.onTap = [this] { QTimer::singleShot(0, this, [this] { m_store->toggleSelectProfiles(); }); };
        auto* toggle = new FlatTextButton(all);
        toggle->setObjectName(QStringLiteral("ContactSelectionPage__selectAll"));
        row->addWidget(toggle, 0, Qt::AlignLeft);
        return holder;
    }
    case PickerItem::Kind::empty: {
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        empty.description = item.text;
        return new ZanthEmptyResult(kit, empty);
    }
    // The one case that leaves the switch; the others return inside it, and the code below builds
    // the person's tile.
    case PickerItem::Kind::profile:
        break;
    }
    const MatrixProfile profile = item.profile;
    QPointer<ContactSelectionPage> self(this);
    // A tap rebuilds the list that holds the row: the change waits for the tap to end.
    auto onTap = [self, profile] {
        QTimer::singleShot(0, self.data(), [self, profile] {
            if (self)
                self->tapProfile(profile);
        });
    };
    // In single mode no value is passed, so the tile has no checkbox; in multi mode an unselected
    // person still gets one, not ticked.
    return new MatrixProfileListTile(kit, profile, onTap,
                                     item.multi ? std::optional<bool>(item.checked) : std::nullopt);
}

// Turns the state of the store into either a list of items or one widget for m_other, never both:
// whenever other is set, items stays empty. The result appears on a later event loop turn, so code
// that reads the page right after a store change still sees the old body.
void ContactSelectionPage::rebuildBody() {
    // Several properties change in one step: one rebuild for all of them.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work starts, so a change made during the rebuild queues another one
        // instead of being lost.
        m_rebuildQueued = false;
        KitContext& kit = *m_context.kit;
        ContactSelectionPageState& store = *m_store;
        const bool multi = m_data.mode == ContactSelectionMode::multi;
        QList<PickerItem> items;
        // What is no list (a note, the empty result, the placeholders) shows beside it.
        QWidget* other = nullptr;
        // One copy serves the whole rebuild, so the rows, the count and the check for an empty
        // result agree with one another.
        const QList<MatrixProfile> profiles = store.profiles();
        const auto addProfiles = [&] {
            for (const MatrixProfile& profile : profiles) {
                PickerItem item;
                item.kind = PickerItem::Kind::profile;
                item.key = QStringLiteral("p:") + profile.userId;
                item.profile = profile;
                item.multi = multi;
                item.checked = multi && store.isProfileSelected(profile.userId);
                items.append(item);
            }
        };
        const auto note = [&](const QString& text) {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 24, 0, 16);
            column->addWidget(pickerNote(kit, text));
            column->addStretch();
            return holder;
        };
        // Without a picture the widget keeps the one its settings start with.
        const auto emptyResult = [&](const std::optional<QString>& picture, const QString& text) {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 16);
            ZanthEmptyResult::Settings empty;
            if (picture)
                empty.picture = *picture;
            empty.description = text;
            column->addWidget(new ZanthEmptyResult(kit, empty));
            column->addStretch();
            return holder;
        };
        // The order of the tests matters: a scope search is settled first and never shows the
        // directory note or the placeholders. With nobody to list, a term means that nothing
        // matched, while no term calls for the hint.
        if (store.isScopeSearch()) {
            if (profiles.isEmpty() && !store.term().isEmpty())
                other = emptyResult(std::nullopt, QStringLiteral("По вашему запросу ничего не найдено"));
            else if (profiles.isEmpty())
                other = note(m_data.description.value_or(kScopeEmpty));
            else
                addProfiles();
        } else if (store.showDescription()) {
            other = note(kDirectoryDescription);
        } else if (store.showLoading()) {
            other = new QWidget;
            auto* column = new QVBoxLayout(other);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            for (int i = 0; i < 20; ++i)
                column->addWidget(new UserSkeleton(kit));
            column->addStretch();
        } else {
            if (store.isFiltered()) {
                PickerItem bar;
                bar.kind = PickerItem::Kind::filters;
                // The literal is split because a hex escape takes in all the hex digits that
                // follow: written as one, the "f" of "filters" would become part of the escape.
                // The same goes for "all" and "empty" below.
                bar.key = QStringLiteral("\x1f" "filters");
                // This text is not displayed. It feeds the signature, so that the bar is rebuilt
                // when a filter changes while its key stays the same.
                bar.text = QStringList{store.branch().value_or(QString()), store.department().value_or(QString()),
                                       store.role().value_or(QString())}
                               .join(QChar(0x1f));
                items.append(bar);
            }
            const auto addNames = [&](const QString& title, const QStringList& names, int filter) {
                // An empty group leaves no header behind, unlike the users section below, which is
                // added even when it has no people.
                if (names.isEmpty())
                    return;
                PickerItem section;
                section.kind = PickerItem::Kind::section;
                section.key = QStringLiteral("s:") + title;
                section.text = title;
                section.count = int(names.size());
                items.append(section);
                for (const QString& entry : names) {
                    PickerItem name;
                    name.kind = PickerItem::Kind::name;
                    // The filter index keeps equal names apart: "Sales" as a department has the
                    // key "n0:Sales" and as a role "n2:Sales".
                    name.key = QStringLiteral("n%1:").arg(filter) + entry;
                    name.text = entry;
                    name.filter = filter;
                    items.append(name);
                }
            };
            addNames(QStringLiteral("Департаменты"), store.departments(), 0);
            addNames(QStringLiteral("Регионы"), store.branches(), 1);
            addNames(QStringLiteral("Должности"), store.roles(), 2);
            PickerItem users;
            users.kind = PickerItem::Kind::section;
            users.key = QStringLiteral("s:Пользователи");
            users.text = QStringLiteral("Пользователи");
            if (!profiles.isEmpty())
                users.count = int(profiles.size());
            items.append(users);
            if (!profiles.isEmpty()) {
                if (multi) {
                    PickerItem all;
                    all.kind = PickerItem::Kind::selectAll;
                    all.key = QStringLiteral("\x1f" "all");
                    // The label is part of the signature, so switching it is enough to have the
                    // button built anew.
                    all.text = store.areAllProfilesSelected() ? QStringLiteral("Снять выделение")
                                                              : QStringLiteral("Выбрать всех пользователей");
                    items.append(all);
                }
                addProfiles();
            }
        }
        // The directory found no users: its sections stay listed above the lighthouse.
        const bool usersEmpty = !store.isScopeSearch() && !store.showDescription() && !store.showLoading() &&
                                profiles.isEmpty();
        if (usersEmpty) {
            PickerItem empty;
            empty.kind = PickerItem::Kind::empty;
            empty.key = QStringLiteral("\x1f" "empty");
            empty.text = QStringLiteral("Пользователи не найдены");
            items.append(empty);
        }
        // This also runs when other is set; the list is then emptied, so no old rows remain behind
        // the other page.
        m_model->setItems(std::move(items));
        QLayout* layout = m_other->layout();
        // The former note or placeholder is removed in either case, so m_other holds at most one
        // widget, and none while the list is shown.
        while (QLayoutItem* old = layout->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        if (other) {
            layout->addWidget(other);
            m_bodyStack->setCurrentWidget(m_other);
        } else {
            m_bodyStack->setCurrentWidget(m_list);
        }
    });
}

// Covers only rows that have a widget at the moment; people scrolled out of reach may be missing,
// and the result is empty while the other page is shown.
QList<MatrixProfileListTile*> ContactSelectionPage::profileRows() const {
    QList<MatrixProfileListTile*> rows;
    if (m_bodyStack->currentWidget() != m_list)
        return rows;
    for (int row : m_list->builtRows())
        if (QWidget* widget = m_list->widgetForRow(row))
            if (auto* tile = widget->findChild<MatrixProfileListTile*>())
                rows.append(tile);
    return rows;
}

// Reads the model rather than the widgets, so sections outside the visible part are included, in
// list order.
QStringList ContactSelectionPage::sectionTitles() const {
    QStringList titles;
    if (m_bodyStack->currentWidget() != m_list)
        return titles;
    for (const PickerItem& item : m_model->items())
        if (item.kind == PickerItem::Kind::section)
            titles.append(item.text);
    return titles;
}

// For the list this leaves out the filter bar, whose text is a joined key and not something the
// user reads, and also the person rows, whose text is empty.
QStringList ContactSelectionPage::bodyTexts() const {
    QStringList texts;
    if (m_bodyStack->currentWidget() == m_list) {
        for (const PickerItem& item : m_model->items())
            if (!item.text.isEmpty() && item.kind != PickerItem::Kind::filters)
                texts.append(item.text);
        return texts;
    }
    for (TextView* view : m_other->findChildren<TextView*>())
        texts.append(view->text());
    // An empty result is read through its accessible name, in addition to the text views collected
    // above.
    for (ZanthEmptyResult* empty : m_other->findChildren<ZanthEmptyResult*>())
        texts.append(empty->accessibleName());
    return texts;
}

void ContactSelectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The check allows for a resize that arrives before the veil exists.
    if (m_veil)
        m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
