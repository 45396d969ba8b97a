/*
 * Draws the feed screen from two shared stores, news and the optional stories. A change in the
 * news store makes newsPageRows compute a fresh row list, m_rows takes it, and the virtual list
 * gets its hosts from makeRow and their content from bindRow. User actions go back to the store: a
 * tab tap sets the filter, a pull refreshes, and binding the trailing row loads the next page.
 * Work that could destroy or reorder widgets in use waits for a zero timer, and two flags keep the
 * next-page request and the tab ordering from being queued twice.
 */
#include "news_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/news_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/stores/news_page_state_local.h"
#include "zanth_news/stores/news_state.h"
#include "zanth_stories/stores/stories_state.h"
#include "zanth_stories/ui/list_of_stories.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace zanth::news {

namespace {

constexpr const char* kKindProperty = "newsRowKind";

} // namespace

bool NewsPageRow::operator==(const NewsPageRow& other) const {
    if (kind != other.kind || key != other.key || news.has_value() != other.news.has_value())
        return false;
    // A card follows its item's summary itself; a new object of the item is a new card.
    return !news || (news->summary == other.news->summary && news->title == other.news->title &&
                     news->status == other.news->status);
}

// Ten items with more to load give 12 rows: tabs, ten cards and the more row. No items while
// loading gives 4 rows: tabs and three placeholders. Items already present stay on show during a
// reload, since isLoading matters only for an empty list. No items but a further page on its way
// leaves just the tabs, as items may still come.
QList<NewsPageRow> newsPageRows(const NewsState& news) {
    QList<NewsPageRow> rows{{NewsPageRow::Kind::tabs, QStringLiteral("tabs"), std::nullopt}};
    const QList<CmsNews> items = news.filteredNews();
    const bool loading = news.isLoading();
    if (items.isEmpty()) {
        if (loading) {
            for (int i = 0; i < 3; ++i)
                rows.push_back({NewsPageRow::Kind::placeholder, QStringLiteral("placeholder-%1").arg(i), std::nullopt});
        } else if (!news.isLoadingMore()) {
            rows.push_back({NewsPageRow::Kind::empty, QStringLiteral("empty"), std::nullopt});
        }
        return rows;
    }
    for (const CmsNews& item : items)
        rows.push_back({NewsPageRow::Kind::item, QStringLiteral("news-%1").arg(item.id), item});
    if (news.canLoadMore() || news.isLoadingMore())
        rows.push_back({NewsPageRow::Kind::more, QStringLiteral("more"), std::nullopt});
    return rows;
}

// A section of Спорт gives: По запросу "Спорт" новостей не найдено. Null and empty sections both
// drop the quoted part, and joining by spaces then leaves no double gap.
QString NewsPage::emptyText(const std::optional<QString>& section) {
    QStringList parts{QStringLiteral("По запросу")};
    if (section && !section->isEmpty())
        parts << QLatin1Char('"') + *section + QLatin1Char('"');
    parts << QStringLiteral("новостей не найдено");
    return parts.join(QLatin1Char(' '));
}

NewsPage::NewsPage(NewsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_rows([](const NewsPageRow& row) { return row.key; }) {
    setObjectName(QStringLiteral("NewsPage"));
    KitContext& kit = *m_context.kit;
    NewsState& news = *m_context.news;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Новости");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    if (m_context.stories) {
        m_strip = new QWidget;
        m_strip->setObjectName(QStringLiteral("NewsPage__stories"));
        // The strip's 124 and the bare bar's 56 add up to kBarWithStrip, 180, and the margins of
        // 12 leave 100 for the stories. Changing one height means changing the others.
        m_strip->setFixedHeight(kStripArea);
        auto* area = new QVBoxLayout(m_strip);
        area->setContentsMargins(0, 12, 0, 12);
        area->addWidget(stories::ListOfStories::over(kit, *m_context.stories, m_context.openStory, m_strip));
        bar.bottom = m_strip;
    }
    m_appBar = new ZanthAppBar(kit, bar, this);
    m_appBar->setObjectName(QStringLiteral("NewsPageAppBar"));
    layout->addWidget(m_appBar);
    if (m_context.stories) {
        stories::StoriesState* stories = m_context.stories;
        bindAll(this, {stories->bindableFilteredStories(), stories->bindableIsLoading()}, [this, stories] {
            // An empty strip stays visible while stories load, so the bar does not shrink and grow
            // again. Once loading ends with nothing to show, the strip hides and the bar goes from
            // 180 to 56 in the same step.
            const bool shown = !stories->filteredStories().isEmpty() || stories->isLoading();
            m_strip->setVisible(shown);
            m_appBar->setFixedHeight(shown ? kBarWithStrip : kBarWithoutStrip);
        });
    } else {
        m_appBar->setFixedHeight(kBarWithoutStrip);
    }

    m_list = newsListView(this, QStringLiteral("NewsList"), QStringLiteral("Новости"), 320);
    m_list->setModel(&m_rows);
    m_list->setWidgetRows([this](QWidget* parent) { return makeRow(parent); },
                          [this](QWidget* host, int row) { bindRow(host, row); });
    layout->addWidget(m_list, 1);
    stories::StoriesState* stories = m_context.stories;
    m_pull = new PullToRefresh(
        m_list,
        [&news, stories]() -> QCoro::Task<void> {
            // Both at once; the pull ends when both have.
            auto feed = news.refresh();
            // A QCoro task starts running when it is called, so the feed is already under way
            // here, and awaiting the strip first does not delay it.
            if (stories) {
                auto strip = stories->refresh();
                co_await std::move(strip);
            }
            co_await std::move(feed);
        },
        qcolor(kit.theme().colors().brandGreen));

    bindAll(this,
            {news.bindableFilteredNews(), news.bindableIsLoading(), news.bindableIsLoadingMore(),
             news.bindableCanLoadMore(), news.bindableCurrentFilter()},
            [this, &news] {
                // Reset before the new rows go in, so a more row bound for the new state can ask
                // for a page again.
                m_moreAsked = false;
                m_rows.setItems(newsPageRows(news));
            });
    bind(this, news.bindableHasNetworkError(), [this](bool failed) {
        if (failed)
            QTimer::singleShot(0, this, [this] { maybeShowError(); });
    });

    m_local = new NewsPageStateLocal(news, m_context.stories, this);
    m_local->initialize();
}

NewsPage::~NewsPage() {
    m_local->dispose();
}

QWidget* NewsPage::makeRow(QWidget* parent) {
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("NewsRow"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 0, 24, 24);
    layout->setSpacing(0);
    return host;
}

// Fills a host in three steps: drop content that can't be reused, create or update the widget for
// the row's kind, then stamp it with that kind and show it. The host's layout holds at most one
// widget, the current content. A row number outside the model is ignored, leaving the host as it
// was.
void NewsPage::bindRow(QWidget* host, int row) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const NewsPageRow& item = m_rows.item(row);
    auto* layout = static_cast<QVBoxLayout*>(host->layout());
    QWidget* current = layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
    const int kind = int(item.kind);
    // A card host keeps its card for the next item; any other change makes the row anew. A section
    // tab chosen by keyboard makes the tabs anew: the keyboard stays on it.
    std::optional<FocusAcrossRebuild> keyboard;
    // A host moving from news 5 to news 8 keeps its card and gets setNews below; one moving from a
    // card to a placeholder, or from tabs to tabs, loses its content here.
    if (current && (current->property(kKindProperty).toInt() != kind || item.kind != NewsPageRow::Kind::item)) {
        // Taken before the delete, as the focus goes with the widget, and restored at the end,
        // once the replacement is in the layout and shown.
        keyboard.emplace(current);
        layout->removeWidget(current);
        // Destroyed at once rather than by deleteLater, which is why a tab's tap handler must not
        // change the filter while it is still running.
        delete current;
        current = nullptr;
    }
    KitContext& kit = *m_context.kit;
    layout->setContentsMargins(item.kind == NewsPageRow::Kind::tabs ? QMargins(16, 8, 16, 16) : QMargins(24, 0, 24, 24));
    switch (item.kind) {
    case NewsPageRow::Kind::tabs:
        current = makeTabs(host);
        break;
    case NewsPageRow::Kind::empty: {
        ZanthEmptyResult::Settings empty;
        empty.title = emptyText(m_context.news->currentFilter().section);
        empty.semanticLabel = empty.title;
        current = new ZanthEmptyResult(kit, empty, host);
        current->setObjectName(QStringLiteral("NewsEmpty"));
        break;
    }
    case NewsPageRow::Kind::placeholder:
        current = new NewsSkeleton(kit, true, 0, host);
        break;
    case NewsPageRow::Kind::more:
        current = new NewsSkeleton(kit, true, 0, host);
        current->setObjectName(QStringLiteral("NewsLoadingMore"));
        // The next page once this frame has been drawn; once per state of the feed.
        if (!m_moreAsked) {
            // Set before the timer fires, so binding this row again in the meantime queues no
            // second request.
            m_moreAsked = true;
            NewsState* news = m_context.news;
            QTimer::singleShot(0, this, [this, news] { spawn(this, news->loadMore(), "NewsState::loadMore"); });
        }
        break;
    case NewsPageRow::Kind::item: {
        auto* card = qobject_cast<NewsItem*>(current);
        if (!card) {
            card = new NewsItem(m_context.cards, NewsItem::Settings{}, host);
            current = card;
        }
        card->setNews(*item.news);
        card->setProperty("newsId", qlonglong(item.news->id));
        break;
    }
    }
    current->setProperty(kKindProperty, kind);
    if (layout->indexOf(current) < 0)
        layout->addWidget(current);
    current->show();
    if (keyboard)
        keyboard->restore(current);
    // Row widgets are recycled and made anew in any order, so their place in the window's tree
    // says nothing of the row they show: the order is set once the list has bound its rows.
    if (!m_tabOrderPending) {
        m_tabOrderPending = true;
        QTimer::singleShot(0, this, [this] { orderTabStops(); });
    }
}

// Clearing the flag first lets a later bind queue a new pass. The bar leads the chain, and the
// rows follow in the sequence builtRows gives.
void NewsPage::orderTabStops() {
    m_tabOrderPending = false;
    QList<QWidget*> parts{m_appBar};
    for (int row : m_list->builtRows())
        parts << m_list->widgetForRow(row);
    chainTabOrder(parts);
}

// Builds the tabs from the store's present sections and filter. The selection is fixed at build
// time, so a different choice shows only after bindRow makes a new set.
QWidget* NewsPage::makeTabs(QWidget* parent) {
    KitContext& kit = *m_context.kit;
    NewsState* news = m_context.news;
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("NewsTabs"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* row = new QWidget(scroll);
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto* tabs = new QHBoxLayout(row);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(8);
    const QString selected = news->currentFilter().section.value_or(QString());
    for (CmsNewsSection section : news->sections()) {
        const QString code = sectionCode(section);
        const QString title = sectionTitle(section);
        const bool chosen = code == selected;
        auto* label = themedText(kit, title, [chosen](const ZanthTheme& t) {
            TextStyle style = t.text(TextRole::titleMedium);
            style.colour = qcolor(chosen ? t.pick(kNewsStyle.selectedTab) : t.colors().secondaryText);
            return style;
        }, nullptr);
        label->setObjectName(QStringLiteral("NewsTabLabel"));
        auto* pad = new QWidget;
        auto* padding = new QHBoxLayout(pad);
        padding->setContentsMargins(12, 8, 12, 8);
        padding->addWidget(label);
        ZanthClickable::Settings tap;
        // The section code is copied and the timer hangs on the store, not on the tab, so the
        // filter change still runs if the tab is gone by then.
        tap.onTap = [news, code] {
            // Once the tap has returned: the tabs are made anew by the change.
            QTimer::singleShot(0, news, [news, code] {
                spawn(news, news->setCurrentFilter(newsSectionFilter(code)), "NewsState::setCurrentFilter");
            });
        };
        auto* tab = new ZanthClickable(kit, pad, tap, row);
        tab->setObjectName(QStringLiteral("NewsTab-%1").arg(title));
        tab->inkSurface()->setAccessibleName(title);
        tab->setProperty("selected", chosen);
        tabs->addWidget(tab);
    }
    tabs->addStretch();
    scroll->setWidget(row);
    // QScrollArea::setWidget turns autoFillBackground on, so this has to come after it; otherwise
    // the row would paint its own background.
    row->setAutoFillBackground(false);
    scroll->setFixedHeight(row->sizeHint().height());
    return scroll;
}

// Shows one error at a time: while the dialog is open, a further error does not open a second one.
// Without a showError callback the error stays in the store.
void NewsPage::maybeShowError() {
    NewsState* news = m_context.news;
    if (m_dialogShowing || !news->hasNetworkError() || !m_context.showError)
        return;
    m_dialogShowing = true;
    QPointer<NewsPage> self(this);
    spawn(this, [self, news, show = m_context.showError, error = news->error(),
                 requestId = news->requestId()]() -> QCoro::Task<void> {
        auto showing = show(error, requestId);
        co_await std::move(showing);
        // The page can be destroyed while the dialog is open; the store's error is then left
        // uncleared.
        if (!self)
            co_return;
        // Lowered before clearError, so a change of the error flag finds the page ready for the
        // next dialog.
        self->m_dialogShowing = false;
        news->clearError();
    }, "NewsPage::showError");
}

} // namespace zanth::news
