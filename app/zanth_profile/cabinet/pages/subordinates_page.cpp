/*
 * Shows the manager's team as a list with filter chips above it, and reports failed loads in a
 * dialog. The page owns a store that holds the rows, the applied filters and one network state
 * each for the list and the filters; the widgets send requests to the store and the page redraws
 * from its change notifications. updateShows picks the list, the skeletons or the loader from the
 * row count and the load state, while rebuildChips mirrors the current filter set. Teardown has a
 * fixed order: the pending load is cancelled, the widgets are deleted, and the store is disposed
 * last.
 */
#include "subordinates_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/debouncer.h"
#include "zanth_profile/cabinet/stores/subordinates_state_local.h"
#include "zanth_profile/cabinet/ui/cabinet_widgets.h"
#include "zanth_profile/cabinet/ui/subordinates_filters.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr char32_t kClearGlyph = 0xE805;


} // namespace

CabinetErrorDialogs::CabinetErrorDialogs(CabinetPagesContext::ShowError show, QObject* parent)
    : QObject(parent), m_show(std::move(show)) {}

// The dialog is asked for in a later turn of the event loop, through a zero timer. The network
// state may be gone by then, hence the QPointer; the timer has this object as its context, so it
// does not fire after this object is destroyed.
void CabinetErrorDialogs::watch(NetworkState& network) {
    QPointer<NetworkState> watched(&network);
    bind(this, network.bindableHasNetworkError(), [this, watched](bool failed) {
        if (failed)
            QTimer::singleShot(0, this, [this, watched] { showLater(watched); });
    });
}

// Checks the error again because it may have been cleared since the timer was set. The text and
// the request id are copied before clearError is called. The error is cleared even while a dialog
// is open, so a second failure in that time gets no dialog of its own and is not queued. Without a
// show callback the error stays in the network state.
void CabinetErrorDialogs::showLater(QPointer<NetworkState> network) {
    if (!network || !network->hasNetworkError() || !m_show)
        return;
    const QString error = network->error();
    const QString requestId = network->requestId();
    network->clearError();
    if (m_showing)
        return;
    m_showing = true;
    // The dialog can stay open longer than this object lives, so the coroutine works on its own
    // copies and touches m_showing only if the object still exists.
    QPointer<CabinetErrorDialogs> self(this);
    spawn(this, [self, show = m_show, error, requestId]() -> QCoro::Task<void> {
        auto showing = show(error, requestId);
        co_await std::move(showing);
        if (self)
            self->m_showing = false;
    }, "the cabinet's error dialog");
}

SubordinatesPage::SubordinatesPage(CabinetPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("SubordinatesPage"));
    KitContext& kit = *m_context.kit;
    m_state = new SubordinatesStateLocal(m_context.repository, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Моя команда");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    // The department name is read once, here; an unset callback gives an empty name.
    m_department = new BossUserDepartment(kit, m_context.departmentName ? m_context.departmentName() : QString(), this);
    layout->addWidget(m_department);

    auto* filterBar = new QWidget(this);
    filterBar->setObjectName(QStringLiteral("SubordinatesFilterBar"));
    auto* filterRow = new QHBoxLayout(filterBar);
    filterRow->setContentsMargins(24, 12, 24, 8);
    m_filtersButton = new FiltersButton(kit, [this] { openFilters(); }, filterBar);
    filterRow->addWidget(m_filtersButton);
    filterRow->addStretch();
    FlatTextButton::Settings clear;
    clear.text = QStringLiteral("Очистить");
    clear.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().accentText));
    // The button receives the icon through the settings, and the pointer is also kept for the
    // theme handler below, which recolours the icon along with the label.
    auto* clearIcon = new GlyphIcon(ZanthTheme::iconFamily(), kClearGlyph, 18, qcolor(kit.theme().colors().brandGreen));
    clear.leading = clearIcon;
    clear.leadingGap = 4;
    clear.padding = QMargins(8, 6, 8, 6);
    clear.onTap = [this] { spawn(m_state, m_state->clearCurrentFilters(), "SubordinatesPage: clear"); };
    m_clear = new FlatTextButton(clear, filterBar);
    m_clear->setObjectName(QStringLiteral("SubordinatesClearButton"));
    m_clear->setAccessibleName(QStringLiteral("Очистить"));
    followTheme(kit, m_clear, [this, clearIcon](const ZanthTheme& theme) {
        m_clear->label()->setStyle(theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText)));
        clearIcon->setColour(qcolor(theme.colors().brandGreen));
    });
    filterRow->addWidget(m_clear);
    layout->addWidget(filterBar);

    m_chipsBar = new QWidget(this);
    m_chipsBar->setObjectName(QStringLiteral("SubordinatesChipsBar"));
    auto* chipsContent = new QWidget();
    m_chipsRow = new QHBoxLayout(chipsContent);
    m_chipsRow->setContentsMargins(24, 4, 24, 8);
    m_chipsRow->setSpacing(8);
    // The stretch stays last in the row and pushes the chips to the left; rebuildChips inserts
    // them in front of it.
    m_chipsRow->addStretch();
    auto* chipsScroll = layout::transparentScrollArea(chipsContent, m_chipsBar);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* chipsLayout = new QVBoxLayout(m_chipsBar);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    chipsLayout->addWidget(chipsScroll);
    m_chipsBar->setFixedHeight(52);
    layout->addWidget(m_chipsBar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    m_list = new VirtualList(body);
    m_list->setObjectName(QStringLiteral("SubordinatesList"));
    m_list->setAccessibleName(QStringLiteral("Моя команда"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    ListModel<ZanthUser, QString>& users = m_state->subordinates();
    // Joins position, full name and tag into one text. Empty parts are removed first, so an
    // employee without a position gives "name, tag" with no leading comma.
    users.setDisplay([](const ZanthUser& user) {
        QStringList parts{SubordinateTile::positionText(user), user.fullName(),
                          SubordinateTile::tagTextOf(user, SubordinateTile::Kind::team)};
        parts.removeAll(QString());
        return QVariant(parts.join(QStringLiteral(", ")));
    });
    m_list->setModel(&users);
    // The first function makes an empty tile and the second fills it from the model by row number.
    // The tile is therefore given its employee and the tap callback in showRow, not on
    // construction.
    m_list->setWidgetRows([&kit](QWidget* parent) { return new SubordinateTile(kit, SubordinateTile::Kind::team, parent); },
                          [this, &users](QWidget* widget, int row) {
                              static_cast<SubordinateTile*>(widget)->showRow(users.item(row), m_context.openEmployee);
                          });
    m_list->setKeyboardRows(true);
    // The row number is checked against the model before use, since item needs an existing row. An
    // employee without a upn is opened with an empty string.
    connect(m_list, &VirtualList::rowActivated, this, [this, &users](int row) {
        if (row >= 0 && row < users.rowCount() && m_context.openEmployee)
            m_context.openEmployee(users.item(row).upn.value_or(QString()));
    });
    // The list and the loader area both have stretch 1 and are never shown together, so whichever
    // is visible fills the body. The skeletons have no stretch and sit below the list.
    bodyLayout->addWidget(m_list, 1);
    m_skeletons = makeSubordinatesSkeletons(kit, body);
    bodyLayout->addWidget(m_skeletons);
    m_loader = new SubordinatesLoader(kit, 0.7, body);
    m_loaderArea = layout::transparentScrollArea(m_loader, body);
    m_loaderArea->setObjectName(QStringLiteral("SubordinatesLoaderArea"));
    bodyLayout->addWidget(m_loaderArea, 1);
    layout->addWidget(body, 1);
    m_department->follow(m_list);

    const QColor spinner = qcolor(kit.theme().colors().brandGreen);
    QPointer<SubordinatesStateLocal> store(m_state);
    const auto refresh = [store]() -> QCoro::Task<void> {
        // The list shows its own loading: the pull's spinner ends at once.
        if (store)
            store->refresh();
        co_return;
    };
    // Two pulls are needed because the list is hidden when it has no rows, and the loader area
    // then has to accept the refresh gesture.
    m_pull = new PullToRefresh(m_list, refresh, spinner);
    m_loaderPull = new PullToRefresh(m_loaderArea, refresh, spinner);
    // Both pulls get the same gesture object, since updateShows can swap one area for the other
    // while a wheel gesture is still running.
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    m_pull->shareWheelGesture(gesture);
    m_loaderPull->shareWheelGesture(gesture);

    // One object watches both network states, so its m_showing flag covers both: if the list and
    // the filters fail together, a single dialog opens.
    m_errors = new CabinetErrorDialogs(m_context.showError, this);
    m_errors->watch(m_state->listNetwork());
    m_errors->watch(m_state->filtersNetwork());
    bind(this, m_state->filtersNetwork().bindableIsLoading(), [this](bool busy) {
        if (!m_closing)
            m_filtersButton->setBusy(busy);
    });
    // The start of a load forgets the previous failure, so the loader can leave its blank state.
    // The flag is reset before updateShows reads it.
    bind(this, m_state->listNetwork().bindableIsLoading(), [this](bool loading) {
        if (loading)
            m_listFailed = false;
        updateShows();
    });
    // The failure is remembered in m_listFailed because the dialog code soon clears the network
    // error. Only true is acted on; taking over the later false would turn a failed load into an
    // empty result on screen.
    bind(this, m_state->listNetwork().bindableHasNetworkError(), [this](bool failed) {
        if (failed)
            m_listFailed = true;
        updateShows();
    });
    connect(&users, &QAbstractItemModel::rowsInserted, this, [this] { updateShows(); });
    connect(&users, &QAbstractItemModel::rowsRemoved, this, [this] { updateShows(); });
    // The store can replace the whole filter set, so the page moves its subscription from the old
    // object to the new one. Without the disconnect, a set no longer in use would still rebuild
    // the chips. The QPointer turns null if the old set has been deleted, and then there is
    // nothing to disconnect.
    bind(this, m_state->bindableCurrentFilters(), [this](FiltersData* current) {
        if (m_watchedFilters)
            disconnect(m_watchedFilters, nullptr, this, nullptr);
        m_watchedFilters = current;
        if (current)
            connect(current, &FiltersData::changed, this, [this] { rebuildChips(); });
        rebuildChips();
    });
    // Loading starts only after the handlers above are bound, so they can see its changes. The
    // updateShows call that follows sets the visibility even if no notification has arrived yet.
    spawn(m_state, m_state->initialize(), "SubordinatesStateLocal::initialize");
    updateShows();
}

SubordinatesPage::~SubordinatesPage() {
    // The debouncer is shared and outlives the page, so a load still waiting after a chip was
    // removed has to be cancelled by its key.
    Debouncer::shared().cancel(QStringLiteral("loadSubordinates"));
    // The widgets hold on to the store's lists and range: they go first, the store after them,
    // and nothing the store still says reaches the page meanwhile.
    m_closing = true;
    // Only direct children are collected, as each of them deletes its own descendants; a recursive
    // list would delete those twice. The store is a QObject but not a widget, so this call leaves
    // it alive.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    spawn(m_state, m_state->dispose(), "SubordinatesStateLocal::dispose");
}

// Skips chips that have been destroyed. Chips waiting for deletion are not returned either,
// because rebuildChips empties m_chips right away.
QList<ZanthChip*> SubordinatesPage::chips() const {
    QList<ZanthChip*> shown;
    for (const auto& chip : m_chips) {
        if (chip)
            shown << chip.data();
    }
    return shown;
}

// Does nothing while the filters are loading, or when the context offers no way to show a sheet.
void SubordinatesPage::openFilters() {
    if (m_state->filtersNetwork().isLoading() || !m_context.showSheet)
        return;
    runFilterCycle(this, *m_context.kit, *m_state, m_context.showSheet);
}

// With rows present the list shows, and the skeletons join it during a load; with no rows the
// loader area takes over. The loader's state is chosen in order: a running load wins over an
// earlier failure, a failure gives a blank area because the dialog reports it, and "empty" is left
// for no load and no failure. For example, 20 rows during a load show the list and skeletons,
// while 0 rows after a failed load show the blank loader.
void SubordinatesPage::updateShows() {
    if (m_closing)
        return;
    const bool any = m_state->subordinates().rowCount() > 0;
    const bool loading = m_state->listNetwork().isLoading();
    m_list->setVisible(any);
    m_skeletons->setVisible(any && loading);
    m_loaderArea->setVisible(!any);
    m_loader->setShows(loading ? SubordinatesLoader::Shows::loading
                       : m_listFailed ? SubordinatesLoader::Shows::blank
                                      : SubordinatesLoader::Shows::empty);
}

void SubordinatesPage::rebuildChips() {
    if (m_closing)
        return;
    // A chip's own remove button may be what changed the set: it goes after its click.
    for (const auto& chip : m_chips) {
        if (chip) {
            // Deletion waits for the event loop, so the old chip is hidden now; otherwise it would
            // stand beside the new ones until then.
            chip->hide();
            chip->deleteLater();
        }
    }
    m_chips.clear();
    FiltersData* current = m_state->currentFilters();
    // A missing set and an empty one are treated alike: both the chip bar and the clear button
    // disappear.
    const bool shown = current && !current->isEmpty();
    m_chipsBar->setVisible(shown);
    m_clear->setVisible(shown);
    if (!shown)
        return;
    KitContext& kit = *m_context.kit;
    QPointer<SubordinatesStateLocal> store(m_state);
    // Counts insert positions from the left, so the chips follow the order of the entries. Old
    // chips not yet deleted are pushed behind the new ones, where they stay hidden.
    int at = 0;
    for (const AnyEmployeeFilter& value : current->entries()) {
        ZanthChip::Settings chip;
        chip.label = filterOf(value).name.trimmed();
        chip.selected = true;
        // Holds its own copy of the value, as the entries may change after the chip is built. The
        // click acts on the set that is current at that moment, not on the one the chip was built
        // from.
        chip.onRemove = [store, value] {
            if (!store || !store->currentFilters())
                return;
            SubordinatesFiltersState::triggerFilter(value, *store->currentFilters());
            // The load waits for 500 ms without another removal, under the key that the destructor
            // cancels. Removals at 0, 200 and 400 ms lead to one load at about 900 ms. The store
            // is checked again when the wait ends.
            Debouncer::shared().debounce(QStringLiteral("loadSubordinates"), std::chrono::milliseconds(500), [store] {
                if (store)
                    spawn(store, store->loadSubordinates(), "SubordinatesPage: chips");
            });
        };
        auto* widget = new ZanthChip(kit, chip, m_chipsRow->parentWidget());
        widget->setObjectName(QStringLiteral("SubordinatesChip"));
        widget->setAccessibleName(chip.label);
        m_chipsRow->insertWidget(at++, widget);
        m_chips << widget;
    }
}

} // namespace zanth::profile
