/*
 * Builds the task tracker's start page and keeps its menu in step with the stores. Two layers of
 * bindings drive the menu. Those made in the constructor follow loading flags and the list of
 * smart filters and call rebuildMenu directly. Those made by watchCounts follow single entries and
 * go through scheduleRebuild, which merges several changes into one redraw. Each rebuildMenu
 * discards the rows, renews the entry watches and draws what the page store's listItems returns,
 * while loading and refreshing are left to that store.
 */
#include "zanth_tasks/pages/tasks_page.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/pages/tasks_page_state_local.h"
#include "zanth_tasks/router/tasks_navigation.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"

#include <QLocale>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

constexpr char32_t kSmartFiltersGlyph = 0xE875;
constexpr char32_t kFilterGlyph = 0xE958;
constexpr char32_t kCreateGlyph = 0xE884;
const QString kHeaderPicture = QStringLiteral("packages/zanth_common/assets/images/pages/task_page.png");
const QString kDefaultIcon = QStringLiteral("packages/zanth_common/assets/images/menu/okay.png");

// Starts the navigation without making the caller wait, since a tap handler cannot await. The task
// is moved into the coroutine, which keeps it until the push ends. Without a router the tap does
// nothing.
void startPush(ZanthRouter* router, const QString& name) {
    if (!router)
        return;
    auto pushing = router->pushNamed(name);
    spawn(router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "TasksPage push");
}

} // namespace

TasksPage::TasksPage(TasksUiContext context, QWidget* parent) : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("TasksPage"));
    KitContext& kit = *m_c.kit;
    m_store = new TasksPageStateLocal(m_c, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Задачи");
    bar.backButtonKey = QStringLiteral("TaskAppBarBackButton");
    // The kit's back arrow closes the page through the router.
    if (ZanthRouter* router = m_c.router)
        bar.onBack = [router] { router->pop(); };
    // One builder for both header buttons: the label serves as tooltip and as accessible name, and
    // the key becomes the object name. The router may be null here, which startPush checks at the
    // tap.
    const auto action = [&kit, this](char32_t glyph, const QString& label, const QString& key, const QString& route) {
        ZanthIconButton::Settings s;
        s.icon = glyph;
        s.iconSize = 24;
        s.size = 24;
        s.tooltip = label;
        s.semanticLabel = label;
        ZanthRouter* router = m_c.router;
        s.onTap = [router, route] { startPush(router, route); };
        auto* button = new ZanthIconButton(kit, s);
        button->setObjectName(key);
        return button;
    };
    bar.actions << action(kSmartFiltersGlyph, QStringLiteral("Смарт-фильтры"), QStringLiteral("TasksSmartFiltersButton"),
                          QStringLiteral("tasks_smart_filters"))
                << action(kFilterGlyph, QStringLiteral("Фильтр задач"), QStringLiteral("TasksFilterButton"),
                          QStringLiteral("tasks_filter_page"));
    auto* appBar = new ZanthAppBar(kit, bar, this);
    // The key names the control for drivers, as the semantic ids name the kit's.
    if (AppBarBack* back = appBar->backButton())
        back->setObjectName(QStringLiteral("TaskAppBarBackButton"));
    layout->addWidget(appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("TasksPageList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has no parent until setWidget hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    UIImageView::Settings picture;
    picture.source = kHeaderPicture;
    picture.height = 164;
    picture.cornerRadius = CornerRadii{0, 0, 24, 24};
    auto* header = new UIImageView(kit, picture, content);
    header->setObjectName(QStringLiteral("TasksPageHeader"));
    header->setFixedHeight(164);
    column->addWidget(header);
    auto* menuBox = new QWidget(content);
    menuBox->setObjectName(QStringLiteral("TasksPage__listFilters"));
    m_menu = new QVBoxLayout(menuBox);
    m_menu->setContentsMargins(16, 16, 16, 0);
    m_menu->setSpacing(16);
    column->addWidget(menuBox);
    // Room for the floating button over the last row.
    column->addSpacing(ZanthFloatingActionButton::side + 32);
    column->addStretch(1);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // Awaits the page store's refresh, which ends as soon as the store refreshes have been
    // started; the loading flags bound below show their progress in the menu.
    m_pull = new PullToRefresh(m_scroll, [this]() -> QCoro::Task<void> {
        auto refreshing = m_store->refresh();
        co_await std::move(refreshing);
    }, qcolor(kit.theme().app().colorScheme.primary));

    ZanthRouter* router = m_c.router;
    m_fab = new ZanthFloatingActionButton(kit, [router] {
        if (router)
            nav::goToTaskCreation(*router);
    }, kCreateGlyph, this);
    m_fab->setObjectName(QStringLiteral("TasksCreateButton"));
    m_fab->setAccessibleName(QStringLiteral("Создать задачу"));
    // The button belongs to no layout and overlaps the scroll area that fills the page, so it has
    // to be on top to be seen and tapped. resizeEvent gives it its place.
    m_fab->raise();

    SettingFiltersState& standard = *m_c.settingFilters;
    TaskSmartFiltersState& smart = *m_c.smartFilters;
    // The first rebuildMenu runs right here, as a binding calls its handler once when made. It
    // uses m_store, m_menu and m_fab, so all three have to be set before this point.
    bindAll(this, {standard.bindableIsLoadingGeneralCounts(), standard.bindableIsInitialized(),
                   smart.bindableIsLoading(), smart.bindableAllFilters()},
            [this] { rebuildMenu(); });
    // Started after the bindings, so the loading flags this raises already reach the menu.
    spawn(this, m_store->initialize(), "TasksPageStateLocal::initialize");
}

TasksPage::~TasksPage() {
    // The store is a child of this widget and is deleted only after this body, so it can still be
    // called. Its own destructor disposes once more, which does nothing further.
    m_store->dispose();
}

// Leaves out the skeleton rows, so while the smart filters load this list is shorter than
// menuRows().
QList<ZanthMenuListTile*> TasksPage::menuTiles() const {
    QList<ZanthMenuListTile*> tiles;
    for (QWidget* row : m_rows)
        if (auto* tile = qobject_cast<ZanthMenuListTile*>(row))
            tiles << tile;
    return tiles;
}

void TasksPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int side = ZanthFloatingActionButton::side;
    // The button's top edge is side + 24 above the bottom of the page. The list ends in a space of
    // side + 32, so a last row scrolled fully up stops at least 8 pixels above the button.
    m_fab->setGeometry(width() - side - 24, height() - side - 24, side, side);
}

void TasksPage::scheduleRebuild() {
    // The watches call it once as they are made.
    if (m_arming || m_rebuildPending)
        return;
    // Ten counts that change in one turn set this flag once and cost one rebuild. It is cleared
    // before rebuildMenu runs, so a change that comes later can queue the next one.
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuildMenu();
    });
}

// The counts and switches of the entries shown now: a change of any redraws the menu.
void TasksPage::watchCounts() {
    if (m_countWatch)
        m_countWatch->deleteLater();
    // The entries can differ from one rebuild to the next, so the bindings are made anew on a
    // fresh object and the earlier ones go with the object that carried them.
    m_countWatch = new QObject(this);
    // Without this flag the calls made while binding would schedule a rebuild, which would bind
    // again and schedule another, without end.
    m_arming = true;
    // Goes through allList and not the listSections that the menu draws, so that an entry switched
    // on while it is hidden is noticed too.
    for (const TaskSettingDataPtr& entry : m_c.settingFilters->allList()) {
        bindAll(m_countWatch, {entry->bindable_isEnabled(), entry->bindable_taskFilterCount()},
                [this] { scheduleRebuild(); });
        // Two levels are watched: the binding above sees the count object being replaced, this one
        // sees the number inside it change. An entry may have no count object yet; the rebuild
        // after it arrives adds this watch.
        if (const TaskFilterCountPtr count = entry->taskFilterCount())
            bindAll(m_countWatch, {count->bindable_taskCount()}, [this] { scheduleRebuild(); });
    }
    for (const TaskFilterCountPtr& entry : m_c.smartFilters->allFilters()) {
        if (entry)
            bindAll(m_countWatch, {entry->bindable_taskCount(), entry->bindable_filter()},
                    [this] { scheduleRebuild(); });
    }
    m_arming = false;
}

// Redraws the whole menu instead of patching rows, so the tiles, their order and their tap targets
// come from one reading of the stores.
void TasksPage::rebuildMenu() {
    KitContext& kit = *m_c.kit;
    for (QWidget* row : std::as_const(m_rows)) {
        // Gone from now on, not at its deletion: no Tab stop of the old menu.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Comes before the early return, so that an empty menu is still watched and an entry that
    // changes can bring it back.
    watchCounts();
    if (m_store->isEmpty())
        return;
    QWidget* box = m_menu->parentWidget();
    for (const TaskFilterListItem& item : m_store->listItems()) {
        QWidget* row = nullptr;
        if (item.isSkeleton) {
            auto* skeleton = new BoxSkeleton(kit, 0, 68, 16, box);
            skeleton->setObjectName(QStringLiteral("TasksPage__listItemSkeleton"));
            skeleton->setAccessibleName(QStringLiteral("Загрузка"));
            skeleton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row = skeleton;
        } else {
            ZanthMenuListTile::Settings tile;
            tile.title = item.title;
            tile.picture = item.icon.value_or(kDefaultIcon);
            // While the counts load, the title is shown already and only the number is replaced by
            // a skeleton; the tile can be tapped if it has a filter.
            if (item.isLoading) {
                tile.trailing = new ListItemCountSkeleton(kit);
            } else {
                // A count of 0 shows nothing; a large one stays a plain number.
                const QString count = item.count == 0 ? QString() : QString::number(item.count);
                tile.trailing = themedText(kit, count, [](const ZanthTheme& theme) {
                    return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText));
                }, nullptr);
                tile.trailing->setObjectName(QStringLiteral("TaskFilterCount"));
            }
            // Without a filter the tile gets no tap handler, as there would be nothing to open.
            const TaskFilterPtr filter = item.taskFilterCount ? item.taskFilterCount->filter() : nullptr;
            if (filter) {
                ZanthRouter* router = m_c.router;
                // Holds the filter itself, not the list item, which lives only for this pass of
                // the loop. The tap therefore opens the filter that was drawn, even if the store
                // has since replaced its list.
                tile.onTap = [router, filter] {
                    if (router)
                        goToTasksFilterResult(*router, filter, filter->id(), filter->uriParam());
                };
            }
            // Says what the tile shows: a title with a count of 7 is read as the title, a comma
            // and 7, while a count of 0 or one still loading leaves the title alone.
            tile.semanticLabel = item.count == 0 || item.isLoading
                                     ? item.title
                                     : item.title + QStringLiteral(", ") + QString::number(item.count);
            row = new ZanthMenuListTile(kit, std::move(tile), box);
            row->setObjectName(QStringLiteral("TaskFilterRow"));
        }
        m_menu->addWidget(row);
        m_rows << row;
    }
    // The rows are made after the floating button over them, which reads last.
    keepTabOrderOfTree(m_fab);
}

} // namespace zanth::tasks
