/*
 * Builds two pages over one shared ActivitiesState: the poster with its deck, segments and tab
 * content, and the list of a single category. Data flows one way: clicks, pulls and loading rows
 * ask the store for something, its bindables change, and the bound callbacks delete the old
 * content and build it again from what the store holds. Rebuilds carry the scroll position over.
 * The poster page initializes the store and disposes it on leaving, while the category page
 * borrows it by swapping the filter and putting the former one back in its destructor.
 */
#include "poster_events_page.h"

#include "zanth_activities/ui/activity_row.h"
#include "zanth_activities/ui/events_page_skeleton.h"
#include "zanth_activities/ui/home_activities_section.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_info_card.h"
#include "zanth_common/ui/kit/zanth_sliding_segmented_control.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::activities {

namespace {

// Installs the page's own vertical layout with the app bar as its first item. Callers append their
// content below it, and PosterEventsBySectionPage::rebuild relies on this layout being a
// QVBoxLayout.
QVBoxLayout* pageLayout(QWidget* page, KitContext& kit, const QString& title) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    layout->addWidget(new ZanthAppBar(kit, bar, page));
    return layout;
}

// Home and End take a list to its start and its end, as in a desktop list.
class HomeEndKeys : public QObject {
public:
    // The area is both parent and watched object, so the filter dies with it and m_area cannot
    // dangle. This is why scrolled() can create one without keeping the pointer.
    explicit HomeEndKeys(QScrollArea* area) : QObject(area), m_area(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_area && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QScrollBar* bar = m_area->verticalScrollBar();
            if (key == Qt::Key_End || key == Qt::Key_Home) {
                bar->setValue(key == Qt::Key_End ? bar->maximum() : bar->minimum());
                // Returning true consumes the key, so the area does not handle it a second time.
                // Other keys fall through to the area's normal handling.
                return true;
            }
        }
        return false;
    }

private:
    QScrollArea* m_area;
};

// Wraps a body in a frameless, vertical-only scroll area that takes ownership of it. The area
// itself has no parent yet, so the caller must put it into a layout.
QScrollArea* scrolled(QWidget* body, const QString& name, const QString& title) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    scroll->setAccessibleName(title);
    // This has to follow setWidget, which turns autoFillBackground on for the widget it receives.
    // Set earlier, it would be overridden and the body would paint its own background over the
    // page's.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    new HomeEndKeys(scroll);
    return scroll;
}

// Adapts a plain callback to the task that PullToRefresh expects. The task finishes as soon as run
// returns, so it does not wait for a load that run has merely spawned. The colour is read from the
// theme once, when the helper is called.
void pullToRefresh(KitContext& kit, QScrollArea* area, std::function<void()> run) {
    new PullToRefresh(
        area,
        [run = std::move(run)]() -> QCoro::Task<void> {
            run();
            co_return;
        },
        qcolor(kit.theme().colors().brandGreen));
}

ZanthEmptyResult* emptyView(KitContext& kit, const QString& title, const QString& name,
                            QWidget* parent = nullptr) {
    ZanthEmptyResult::Settings s;
    s.title = title;
    auto* view = new ZanthEmptyResult(kit, s, parent);
    view->setObjectName(name);
    return view;
}

// The empty card at a list's end while more can be loaded.
QWidget* loadingRow(KitContext& kit, double height, QWidget* parent) {
    ZanthInfoCard::Settings s;
    s.height = height;
    s.loading = true;
    auto* row = new ZanthInfoCard(kit, s, parent);
    row->setObjectName(QStringLiteral("PosterEvents__loadingRow"));
    row->setFixedHeight(int(height));
    return row;
}

} // namespace

void PosterEventsPageStateLocal::initialize(QObject* owner) {
    // The QPointer turns null when the store is destroyed, so both initialize and dispose do
    // nothing if the store went first.
    if (m_activities)
        spawn(owner, m_activities->initialize(), "ActivitiesState::initialize");
}

void PosterEventsPageStateLocal::dispose() {
    if (m_activities)
        m_activities->dispose();
}

// m_c is declared before m_state and so is initialized first. The store must be read from m_c
// here, because context has already been moved from.
PosterEventsPage::PosterEventsPage(PosterPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(*m_c.activities) {
    setObjectName(QStringLiteral("PosterEventsPage"));
    KitContext& kit = *m_c.kit;
    ActivitiesState& store = *m_c.activities;
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Афиша"));

    auto* skeletonBody = new QWidget;
    auto* skeletonColumn = new QVBoxLayout(skeletonBody);
    skeletonColumn->setContentsMargins(0, 0, 0, 0);
    skeletonColumn->addWidget(new EventsPageSkeleton(kit));
    skeletonColumn->addStretch(1);
    m_skeletonView =
        scrolled(skeletonBody, QStringLiteral("PosterEventsPage__skeleton"), QStringLiteral("Афиша"));

    auto* emptyBody = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBody);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(emptyView(kit, QStringLiteral("По вашему запросу ничего не найдено"),
                                     QStringLiteral("PosterEventsPage__empty")));
    emptyColumn->addStretch(1);
    // The message sits in a scroll area of its own because pullToRefresh needs one. An empty
    // poster can thus be refreshed with the same gesture as a full one.
    m_emptyView =
        scrolled(emptyBody, QStringLiteral("PosterEventsPage__emptyScroll"), QStringLiteral("Афиша"));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PosterEventsPage__body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    HomeActivitiesSection::Settings deck;
    deck.showAll = false;
    deck.padding = QMargins(24, 24, 24, 24);
    // The callback is copied into the handler and tested at the click, so a context that leaves
    // openActivity unset gives a click without effect.
    deck.openActivity = [open = m_c.openActivity](qint64 id) {
        if (open)
            open(id);
    };
    deck.showSheet = m_c.showSheet;
    m_deck = new HomeActivitiesSection(kit, store.activitiesSwiperState(), deck, body);
    column->addWidget(m_deck);

    ZanthSlidingSegmentedControl::Settings tabs;
    tabs.segments = {
        ZanthSlidingSegmentedControl::Segment{QStringLiteral("Все"), 0, 20, QStringLiteral("Все")},
        ZanthSlidingSegmentedControl::Segment{QString(), kHeartGlyph, 20, QStringLiteral("Понравившиеся")}};
    tabs.selectedIndex = store.pageIndex();
    tabs.onChanged = [this](int index) {
        // The index is cast straight to ActivitiesSection, so other values are stopped here. The
        // handler changes only the store; the tab is rebuilt by the binding on the current
        // section, which also covers a section changed from elsewhere.
        if (index == 0 || index == 1)
            m_c.activities->setCurrentSection(ActivitiesSection(index));
    };
    m_tabs = new ZanthSlidingSegmentedControl(kit, tabs);
    m_tabs->setObjectName(QStringLiteral("PosterEventsPage__tabs"));
    m_tabs->segment(0)->setObjectName(QStringLiteral("PosterEventsPage__tabAll"));
    m_tabs->segment(1)->setObjectName(QStringLiteral("PosterEventsPage__tabLiked"));
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(24, 0, 24, 0);
    tabsRow->addWidget(m_tabs);
    column->addLayout(tabsRow);

    m_tabHolder = new QWidget(body);
    m_tabHolder->setObjectName(QStringLiteral("PosterEventsPage__tab"));
    auto* holder = new QVBoxLayout(m_tabHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabHolder);
    column->addSpacing(24);
    column->addStretch(1);
    m_contentView = scrolled(body, QStringLiteral("PosterEventsPage__scroll"), QStringLiteral("Афиша"));

    const auto refresh = [this] {
        // Forgetting the last asked count lets the liked list's loading row ask again after a
        // pull, even if the number of events has not changed.
        m_likedAskedAt = -1;
        spawn(this, m_c.activities->refresh(), "ActivitiesState::refresh");
    };
    pullToRefresh(kit, m_emptyView, refresh);
    pullToRefresh(kit, m_contentView, refresh);
    // The three views share the space under the app bar and start hidden. showWhatHolds then keeps
    // one of them visible at a time.
    for (QWidget* view :
         {m_skeletonView, static_cast<QWidget*>(m_emptyView), static_cast<QWidget*>(m_contentView)}) {
        layout->addWidget(view, 1);
        view->hide();
    }

    const auto shown = [this](const auto&) { showWhatHolds(); };
    bind(this, store.bindableIsLoading(), shown);
    bind(this, store.bindableIsFirstLoaded(), shown);
    bind(this, store.bindableActivities(), shown);
    bind(this, store.bindableCurrentSection(), [this](ActivitiesSection section) {
        m_tabs->setSelectedIndex(int(section));
        scheduleTab();
    });
    const auto tab = [this](const auto&) { scheduleTab(); };
    bind(this, store.bindableActivities(), tab);
    bind(this, store.bindableActivityCategories(), tab);
    bind(this, store.bindableActivitiesTotalCountByCategory(), tab);
    LikedActivitiesLocalState& liked = store.likedActivitiesLocalState();
    bind(this, liked.bindableLikedActivities(), tab);
    bind(this, liked.bindableIsLoading(), tab);
    bind(this, liked.bindableCanLoadMore(), tab);
    followTheme(kit, this, [this](const ZanthTheme&) { scheduleTab(); });
    // The first tab is built directly, without waiting for the queued turn. Loading starts last,
    // when the views and bindings that will receive its changes are in place.
    rebuildTab();
    m_state.initialize(this);
}

PosterEventsPage::~PosterEventsPage() {
    m_state.dispose();
}

QString PosterEventsPage::allLinkText(int total) {
    return SectionWrapper::linkText(QStringLiteral("Все"), total);
}

void PosterEventsPage::showWhatHolds() {
    ActivitiesState& store = *m_c.activities;
    QWidget* wanted = m_contentView;
    // The order of the tests matters: loading wins even while older events are held. After that, a
    // store not yet loaded or without events gives the empty view, which replaces the deck and the
    // segments too, whichever segment is selected.
    if (store.isLoading())
        wanted = m_skeletonView;
    else if (!store.isFirstLoaded() || store.activities().isEmpty())
        wanted = m_emptyView;
    for (QWidget* view :
         {m_skeletonView, static_cast<QWidget*>(m_emptyView), static_cast<QWidget*>(m_contentView)})
        view->setVisible(view == wanted);
}

void PosterEventsPage::scheduleTab() {
    // Merges bursts of changes: if activities, categories and totals change in one turn, the first
    // call queues the timer and the other two return, giving one rebuild. Deferring also keeps
    // rebuildTab from deleting a row whose click handler is still running.
    if (std::exchange(m_tabQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change reported during rebuildTab queues another pass
        // and is not lost.
        m_tabQueued = false;
        rebuildTab();
    });
}

// The selected tab's content, built anew; the scroll position stays where it was.
void PosterEventsPage::rebuildTab() {
    KitContext& kit = *m_c.kit;
    ActivitiesState& store = *m_c.activities;
    // Must be read before the old tab is deleted: the shorter content would shrink the bar's range
    // and clamp its value.
    const int scrolledTo = m_contentView->verticalScrollBar()->value();
    delete m_tab;
    m_tab = new QWidget(m_tabHolder);
    auto* column = new QVBoxLayout(m_tab);
    column->setContentsMargins(24, 12, 24, 0);
    column->setSpacing(12);

    if (store.pageIndex() == 0) {
        m_tab->setObjectName(QStringLiteral("PosterEventsPage__collection"));
        const QMap<QString, int> totals = store.activitiesTotalCountByCategory();
        for (const auto& [category, events] : store.activitiesByCategory()) {
            if (events.isEmpty())
                continue;
            auto* rows = new QWidget;
            auto* rowsColumn = new QVBoxLayout(rows);
            rowsColumn->setContentsMargins(0, 0, 0, 0);
            rowsColumn->setSpacing(12);
            for (int i = 0; i < std::min<int>(kRowsPerCategory, int(events.size())); ++i)
                rowsColumn->addWidget(
                    activityRow(kit, events[i], [open = m_c.openActivity, id = events[i].id] {
                        if (open)
                            open(id);
                    }));
            ZanthSectionWrapper::Settings section;
            section.title = category;
            section.child = rows;
            section.childPadding = QMargins(0, 12, 0, 0);
            section.titlePadding = QMargins(0, 12, 0, 0);
            // Fewer than three loaded events are already shown in full and get no link. With
            // exactly three there may be more in the store's total: a total of 12 gives an item
            // count of 12, and a category without a total falls back to the number loaded.
            if (events.size() >= kRowsPerCategory) {
                section.itemCount = totals.value(category, int(events.size()));
                section.onShowAll = [open = m_c.openCategory, category] {
                    if (open)
                        open(category);
                };
            }
            auto* wrapper = new ZanthSectionWrapper(kit, section, m_tab);
            wrapper->setObjectName(QStringLiteral("PosterEventsPage__category"));
            // The link can be null, as for a section without onShowAll. Adding the category to the
            // name tells apart links that would otherwise read the same in several sections.
            if (FlatTextButton* link = wrapper->link()) {
                link->setObjectName(QStringLiteral("PosterEventsPage__all"));
                nameStops(link, allLinkText(totals.value(category, int(events.size()))) +
                                    QStringLiteral(", ") + category);
            }
            column->addWidget(wrapper);
        }
    } else if (store.pageIndex() == 1) {
        m_tab->setObjectName(QStringLiteral("PosterEventsPage__liked"));
        LikedActivitiesLocalState& liked = store.likedActivitiesLocalState();
        const QList<BaseCmsActivity> events = liked.likedActivities();
        // The empty message needs a finished load and the placeholders need a running one, both
        // with no events. Once there are events they stay on screen during further loading.
        if (!liked.isLoading() && events.isEmpty()) {
            column->addWidget(emptyView(kit, QStringLiteral("События отсутствуют"),
                                        QStringLiteral("PosterEventsPage__likedEmpty"), m_tab));
        } else if (liked.isLoading() && events.isEmpty()) {
            for (int i = 0; i < 5; ++i)
                column->addWidget(new InfoCardSkeleton(kit, 86, 16, 0, m_tab));
        } else {
            for (const BaseCmsActivity& activity : events)
                column->addWidget(activityRow(
                    kit, activity,
                    [open = m_c.openActivity, id = activity.id] {
                        if (open)
                            open(id);
                    },
                    m_tab));
            if (liked.canLoadMore()) {
                QWidget* row = loadingRow(kit, 86, m_tab);
                column->addWidget(row);
                // Once for each count: a row rebuilt after a failure waits for a pull or to come into
                // view anew.
                whenInView(
                    m_contentView, row,
                    [this, count = int(events.size())] {
                        // If the row asks at 20 events and the load fails, the rebuilt row still
                        // sees 20 and stays quiet. After a success with 40 events the counts
                        // differ, so the next request goes out.
                        if (m_likedAskedAt == count)
                            return;
                        m_likedAskedAt = count;
                        LikedActivitiesLocalState& l = m_c.activities->likedActivitiesLocalState();
                        spawn(&l, l.loadMore(), "LikedActivitiesLocalState::loadMore");
                    },
                    [this] { m_likedAskedAt = -1; });
            }
        }
    }
    m_tabHolder->layout()->addWidget(m_tab);
    m_tab->show();
    // The new rows get their geometry only when the layout runs, and until then the bar's range
    // may be too short for the old value. The zero timer restores the position after that.
    QTimer::singleShot(0, this,
                       [this, scrolledTo] { m_contentView->verticalScrollBar()->setValue(scrolledTo); });
}

// m_previous takes the store's filter in the initializer list, before the body replaces it.
// Reading it any later would save this page's own filter and the poster would not get its filter
// back.
PosterEventsBySectionPage::PosterEventsBySectionPage(PosterPagesContext context, QString section,
                                                     QString title, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_section(std::move(section)),
      m_previous(m_c.activities->currentFilter()), m_title(std::move(title)) {
    setObjectName(QStringLiteral("PosterEventsBySectionPage"));
    pageLayout(this, *m_c.kit, m_title);
    ActivitiesState& store = *m_c.activities;
    bind(this, store.bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, store.bindableActivities(), [this](const QList<BaseCmsActivity>&) { schedule(); });
    bind(this, store.bindableCanLoadMore(), [this](bool) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    // The first body is built from what the store already holds, so events of this section loaded
    // for the poster can appear at once. The request with only the section set follows, after the
    // bindings are made.
    rebuild();
    spawn(this, store.setCurrentFilter(CmsEventsFilter(std::nullopt, m_section, std::nullopt)),
          "ActivitiesState::setCurrentFilter");
}

PosterEventsBySectionPage::~PosterEventsBySectionPage() {
    // The poster's own filter comes back without a request.
    if (m_c.activities)
        spawn(m_c.activities, m_c.activities->setCurrentFilter(m_previous, false),
              "ActivitiesState::setCurrentFilter");
}

void PosterEventsBySectionPage::schedule() {
    m_turn.schedule();
}

void PosterEventsBySectionPage::rebuild() {
    KitContext& kit = *m_c.kit;
    ActivitiesState& store = *m_c.activities;
    QList<BaseCmsActivity> events;
    // The store may still hold other categories, for example just after entry, so only the list
    // filed under this section is taken. Without a match the list stays empty.
    for (const auto& [category, list] : store.activitiesByCategory())
        if (category == m_section)
            events = list;
    // On the first call there is no body and the position is 0. Later the area is looked up inside
    // the old body, which must happen before the delete below destroys it.
    const auto* old = m_body ? m_body->findChild<QScrollArea*>() : nullptr;
    const int scrolledTo = old ? old->verticalScrollBar()->value() : 0;
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    // Placeholders appear only when there is nothing to show; a reload with events in hand keeps
    // the rows.
    if (store.isLoading() && events.isEmpty()) {
        ZanthMenuListTileSkeleton::Settings s;
        s.count = 8;
        s.height = 68;
        auto* skeleton = new ZanthMenuListTileSkeleton(kit, s);
        skeleton->setObjectName(QStringLiteral("PosterEventsBySectionPage__skeleton"));
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(24, 16, 24, 24);
        column->addWidget(skeleton);
        column->addStretch(1);
        frame->addWidget(scrolled(box, QStringLiteral("PosterEventsBySectionPage__scroll"), m_title));
    } else {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(12);
        if (events.isEmpty()) {
            column->setContentsMargins(24, 0, 24, 24);
            column->addWidget(emptyView(kit, QStringLiteral("Ничего не найдено"),
                                        QStringLiteral("PosterEventsBySectionPage__empty")));
        } else {
            column->setContentsMargins(24, 12, 24, 24);
            for (const BaseCmsActivity& activity : events) {
                QWidget* row = activityRow(kit, activity, [open = m_c.openActivity, id = activity.id] {
                    if (open)
                        open(id);
                });
                row->setObjectName(QStringLiteral("PosterEventsBySectionPage__row"));
                column->addWidget(row);
            }
        }
        column->addStretch(1);
        QScrollArea* scroll = scrolled(box, QStringLiteral("PosterEventsBySectionPage__scroll"),
                                       m_title.isEmpty() ? m_section : m_title);
        if (!events.isEmpty() && store.canLoadMore()) {
            QWidget* row = loadingRow(kit, 88, box);
            // The last layout item is the stretch, so the row goes just before it. With 50 events
            // the column holds 51 items and the row lands at index 50, right after the last event.
            column->insertWidget(column->count() - 1, row);
            // Once for each count: a row rebuilt after a failure waits for a pull or to come into
            // view anew.
            whenInView(
                scroll, row,
                [this, count = int(events.size())] {
                    // The same guard as in the liked list: asked at 50, a rebuild still at 50 does
                    // nothing, while 100 events allow the next request.
                    if (m_askedAt == count)
                        return;
                    m_askedAt = count;
                    spawn(m_c.activities, m_c.activities->loadMore(), "ActivitiesState::loadMore");
                },
                [this] { m_askedAt = -1; });
        }
        // Each rebuild makes a new scroll area, so the gesture has to be attached again. Resetting
        // the count lets the loading row ask again even if the refresh brings back the same number
        // of events.
        pullToRefresh(kit, scroll, [this] {
            m_askedAt = -1;
            spawn(m_c.activities, m_c.activities->refreshByCurrentFilter(),
                  "ActivitiesState::refreshByCurrentFilter");
        });
        frame->addWidget(scroll);
        // The scroll area is the timer's context, so if another rebuild deletes it before the
        // timer fires, the call is dropped and the captured pointer is not used.
        QTimer::singleShot(0, scroll,
                           [scroll, scrolledTo] { scroll->verticalScrollBar()->setValue(scrolledTo); });
    }
    // The cast gives access to the stretch argument, which lets the body fill the space below the
    // app bar. Deleting the former body already took it out of the layout, so bodies do not pile
    // up.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

} // namespace zanth::activities
