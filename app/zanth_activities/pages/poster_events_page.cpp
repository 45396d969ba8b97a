#include "poster_events_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::activities {

namespace {

QVBoxLayout* pageLayout(QWidget* page, KitContext& kit, const QString& title) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    layout->addWidget(new ZanthAppBar(kit, bar, page));
    return layout;
}

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

QWidget* activityRow(PosterPagesContext& c, const BaseCmsActivity& activity, QWidget* parent) {
    ZanthMenuListTile::Settings s;
    s.title = activity.title;
    s.borderColour = qcolor(c.kit->theme().colors().divider);
    s.borderWidth = 1;
    s.semanticLabel = activity.title;
    s.onTap = [open = c.openActivity, activity] {
        if (open)
            open(activity);
    };
    auto* row = new ZanthMenuListTile(*c.kit, s, parent);
    row->setObjectName(QStringLiteral("PosterEvents__activity_%1").arg(activity.id));
    nameStops(row, activity.title);
    return row;
}

QScrollArea* scrolled(QWidget* body, const QString& name, const QString& title) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    scroll->setAccessibleName(title);
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The wrapper's own scroll area takes the keys too: it reads out as the page.
void nameScrolls(QWidget* frame, const QString& title) {
    for (QScrollArea* scroll : frame->findChildren<QScrollArea*>())
        if (scroll->accessibleName().isEmpty())
            scroll->setAccessibleName(title);
}

ZanthEmptyResult* emptyView(KitContext& kit, const QString& title, const QString& name) {
    ZanthEmptyResult::Settings s;
    s.title = title;
    auto* view = new ZanthEmptyResult(kit, s);
    view->setObjectName(name);
    return view;
}

} // namespace

PosterEventsPage::PosterEventsPage(PosterPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("PosterEventsPage"));
    pageLayout(this, *m_c.kit, QStringLiteral("Афиша"));
    const auto schedule = [this] {
        if (std::exchange(m_rebuildQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    bind(this, m_c.activities->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_c.activities->bindableActivities(), [schedule](const QList<BaseCmsActivity>&) { schedule(); });
    bind(this, m_c.activities->bindableActivitiesTotalCountByCategory(),
         [schedule](const QMap<QString, int>&) { schedule(); });
    rebuild();
    spawn(this, m_c.activities->initialize(), "ActivitiesState::initialize");
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { rebuild(); });
}

PosterEventsPage::~PosterEventsPage() {
    if (m_c.activities)
        m_c.activities->dispose();
}

QString PosterEventsPage::allLinkText(int total) {
    return total > kRowsPerCategory ? QStringLiteral("Все %1").arg(total) : QStringLiteral("Все");
}

void PosterEventsPage::rebuild() {
    delete m_frame;
    ForHomiesContentWrapper::Settings s;
    s.loading = m_c.activities->isLoading() && m_c.activities->activities().isEmpty();
    s.onRefresh = [this] { spawn(this, m_c.activities->refresh(), "ActivitiesState::refresh"); };
    if (!s.loading)
        s.content = column();
    m_frame = new ForHomiesContentWrapper(*m_c.kit, s, this);
    m_frame->setObjectName(QStringLiteral("PosterEventsPage__frame"));
    nameScrolls(m_frame, QStringLiteral("Афиша"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame, 1);
    m_frame->show();
}

QWidget* PosterEventsPage::column() {
    KitContext& kit = *m_c.kit;
    const auto groups = m_c.activities->activitiesByCategory();
    bool any = false;
    for (const auto& group : groups)
        any = any || !group.second.isEmpty();
    if (!any)
        return emptyView(kit, QStringLiteral("По вашему запросу ничего не найдено"),
                         QStringLiteral("PosterEventsPage__empty"));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PosterEventsPage__column"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    const QMap<QString, int> totals = m_c.activities->activitiesTotalCountByCategory();
    for (const auto& [category, events] : groups) {
        if (events.isEmpty())
            continue;
        auto* header = new QHBoxLayout;
        auto* title = new TextView(category, kit.theme().text(TextRole::headlineSmall), body);
        title->setObjectName(QStringLiteral("PosterEventsPage__category"));
        header->addWidget(title, 1);
        if (events.size() > kRowsPerCategory) {
            const QString text = allLinkText(totals.value(category, int(events.size())));
            ZanthLink::Settings link;
            link.text = text;
            link.onTap = [open = m_c.openCategory, category] {
                if (open)
                    open(category);
            };
            auto* all = new ZanthLink(kit, link, body);
            all->setObjectName(QStringLiteral("PosterEventsPage__all"));
            nameStops(all, text + QStringLiteral(", ") + category);
            header->addWidget(all);
        }
        column->addLayout(header);
        for (int i = 0; i < std::min<int>(kRowsPerCategory, int(events.size())); ++i)
            column->addWidget(activityRow(m_c, events[i], body));
        column->addSpacing(12);
    }
    column->addStretch(1);
    return scrolled(body, QStringLiteral("PosterEventsPage__scroll"), QStringLiteral("Афиша"));
}

PosterEventsBySectionPage::PosterEventsBySectionPage(PosterPagesContext context, QString section, QString title,
                                                     QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_previous(m_c.activities->currentFilter()) {
    setObjectName(QStringLiteral("PosterEventsBySectionPage"));
    m_title = title.isEmpty() ? QStringLiteral("Афиша") : title;
    pageLayout(this, *m_c.kit, title);
    const auto schedule = [this] {
        if (std::exchange(m_rebuildQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    bind(this, m_c.activities->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_c.activities->bindableFilteredActivities(), [schedule](const QList<BaseCmsActivity>&) { schedule(); });
    rebuild();
    spawn(this, m_c.activities->setCurrentFilter(CmsEventsFilter(std::nullopt, section, std::nullopt)),
          "ActivitiesState::setCurrentFilter");
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { rebuild(); });
}

PosterEventsBySectionPage::~PosterEventsBySectionPage() {
    // The poster's own filter comes back without a request.
    if (m_c.activities)
        spawn(m_c.activities, m_c.activities->setCurrentFilter(m_previous, false), "ActivitiesState::setCurrentFilter");
}

void PosterEventsBySectionPage::rebuild() {
    delete m_frame;
    const QList<BaseCmsActivity> events = m_c.activities->filteredActivities();
    ForHomiesContentWrapper::Settings s;
    s.loading = m_c.activities->isLoading() && events.isEmpty();
    if (!m_c.activities->error().isEmpty())
        s.errorText = m_c.activities->error();
    if (!s.loading && !s.errorText) {
        if (events.isEmpty()) {
            s.content = emptyView(*m_c.kit, QStringLiteral("Ничего не найдено"),
                                  QStringLiteral("PosterEventsBySectionPage__empty"));
        } else {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(24, 20, 24, 24);
            column->setSpacing(12);
            for (const BaseCmsActivity& activity : events)
                column->addWidget(activityRow(m_c, activity, body));
            column->addStretch(1);
            QScrollArea* scroll =
                scrolled(body, QStringLiteral("PosterEventsBySectionPage__scroll"), m_title);
            // The next page is asked for once the list's end comes into view.
            QScrollBar* bar = scroll->verticalScrollBar();
            connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
                if (value >= bar->maximum())
                    spawn(this, m_c.activities->loadMore(), "ActivitiesState::loadMore");
            });
            s.content = scroll;
        }
    }
    m_frame = new ForHomiesContentWrapper(*m_c.kit, s, this);
    m_frame->setObjectName(QStringLiteral("PosterEventsBySectionPage__frame"));
    nameScrolls(m_frame, m_title);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame, 1);
    m_frame->show();
}

} // namespace zanth::activities
