/*
 * Builds the home page's calendar and mail sections, each inside a dashboard frame whose action
 * opens the full calendar or mailbox. Both keep one permanent outer layout; when a bound source
 * property or the theme changes, they delete its contents and build the section again from the
 * source's current values. Each rebuild picks one body: skeletons while loading, an error card
 * with a retry after a failure, or what the source holds. The rules for dates and upcoming events
 * sit in free functions that need neither kit nor source.
 */
#include "home_dazez_sections.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::workspace {

namespace {

// Height left under the card for its shadow. The layout's bottom margin and the painted rectangle
// must both use it, or the child would no longer end where the card does: a widget 100 high paints
// a card 88 high.
constexpr int kShadowRoom = 12;

// A rounded card in the theme's background colour over a soft shadow, which it keeps inside its
// own bottom edge so that nothing clips it.
class ShadowCard : public QWidget {
public:
    // The card becomes the child's parent, so callers may pass a widget made without one.
    ShadowCard(KitContext& kit, QWidget* child, QWidget* parent) : QWidget(parent), m_kit(kit) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, kShadowRoom);
        child->setParent(this);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Decoration look;
        look.radii = CornerRadii::all(16);
        look.fill = qcolor(m_kit.theme().colors().background);
        look.shadows = {boxShadow(kSoftShadowBelow)};
        decoration::paint(painter, QRectF(rect().adjusted(0, 0, 0, -kShadowRoom)), look);
    }

private:
    KitContext& m_kit;
};

// The legend's dot of an event.
class Dot : public QWidget {
public:
    Dot(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
        setFixedSize(8, 8);
        // Presses on the dot pass through to the ink surface under it, so the dot leaves no dead
        // spot in the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// The style carries a colour fixed from the current theme, so text made with it has to be made
// again when the theme changes; the sections do that in rebuild().
TextStyle updateLineStyle(KitContext& kit) {
    TextStyle style = kit.theme().text(TextRole::bodySmall);
    style.colour = qcolor(kit.theme().colors().typographyGrey);
    return style;
}

TextView* updateLine(KitContext& kit, const QDateTime& lastSuccess, QWidget* parent) {
    auto* line = new TextView(lastUpdateText(lastSuccess), updateLineStyle(kit), parent);
    line->setObjectName(QStringLiteral("HomeDazezUpdateLine"));
    line->setMaxLines(1);
    line->setEllipsis(true);
    return line;
}

// The failed load's text with its retry, on a full-width card.
QWidget* errorCard(KitContext& kit, const QString& error, std::function<void()> retry, QWidget* parent) {
    ZanthRetryView::Settings settings;
    settings.errorText = error;
    settings.buttonType = ZanthRetryViewButtonType::icon;
    settings.onRetry = std::move(retry);
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new ZanthRetryView(kit, settings, inner));
    auto* card = new ShadowCard(kit, inner, parent);
    card->setObjectName(QStringLiteral("HomeDazezErrorCard"));
    return card;
}

// Empties the holder's layout but leaves the layout itself for the next build. Taking index 0 each
// time works because the remaining items move up, and the loop ends when takeAt returns null. The
// holder must already have a layout, which both section constructors install before they bind
// rebuild().
void clear(QWidget* holder) {
    QLayout* layout = holder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
}

} // namespace

QString lastUpdateText(const QDateTime& lastSuccess) {
    const QString prefix = QStringLiteral("Обновлено: ");
    if (!lastSuccess.isValid())
        return prefix + QStringLiteral("неизвестно");
    // Converted before formatting, so that the day and the hour both follow the user's clock:
    // 23:30 UTC is 2:30 of the next day at UTC+3.
    const QDateTime local = lastSuccess.toLocalTime();
    return prefix + ExtDateTime::ruFormatMonthDay(local) + QStringLiteral(", ") + local.toString(QStringLiteral("H:mm"));
}

QList<HomeCalendarEvent> actualTodayEvents(const QList<HomeCalendarEvent>& dayEvents, const QDateTime& now) {
    QList<HomeCalendarEvent> ahead;
    for (const HomeCalendarEvent& event : dayEvents) {
        // The end decides, not the start, so a meeting already running still counts, while one
        // that ends exactly at `now` or has no valid end is left out. At 11:00, meetings ending at
        // 10:00, 12:00, 15:00 and 18:00 give those of 12:00 and 15:00. Nothing is sorted, so the
        // result is as ordered as the input.
        if (event.end.isValid() && event.end > now)
            ahead << event;
        if (ahead.size() == 2)
            break;
    }
    return ahead;
}

DazezOnHomeSkeleton::DazezOnHomeSkeleton(KitContext& kit, bool showUpdateLine, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DazezOnHomeSkeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The bar stands in for the update line above the events. The calendar section asks for it
    // only with user calendars; the mail section passes false, since its update time is the
    // frame's title.
    if (showUpdateLine)
        column->addWidget(new BoxSkeleton(kit, 144, 12, 12, this), 0, Qt::AlignLeft);
    column->addWidget(new InfoCardSkeleton(kit, 48, 12, 0, this));
    column->addWidget(new InfoCardSkeleton(kit, 48, 12, 0, this));
}

// Shows what is known: two valid times give "9:00 – 10:30", one gives that time alone, and none
// gives an empty string. Both are turned to local time first.
QString HomeCalendarEventItem::hours(const HomeCalendarEvent& event) {
    const auto time = [](const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("H:mm")); };
    if (!event.start.isValid())
        return event.end.isValid() ? time(event.end) : QString();
    return event.end.isValid() ? time(event.start) + QStringLiteral(" – ") + time(event.end)
                               : time(event.start);
}

HomeCalendarEventItem::HomeCalendarEventItem(KitContext& kit, HomeCalendarEvent event,
                                             HomeCalendarSource& source, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeCalendarEventItem"));
    const ZanthTheme& theme = kit.theme();
    m_surface = new InkSurface(this);
    Decoration look;
    look.radii = CornerRadii::all(16);
    look.fill = qcolor(theme.colors().background);
    m_surface->setDecoration(look);
    // The handlers keep a pointer to the source and a copy of the id, not the `event` parameter,
    // which ends with the constructor. The source must therefore outlive the item.
    HomeCalendarSource* events = &source;
    const QString id = event.id;
    m_surface->setOnTap([events, id] { events->openEvent(id); });
    m_surface->setOnLongPress([events, id](QPoint) { events->showEventInfo(id); });
    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    const QColor legend = event.colour.isValid() ? event.colour : qcolor(theme.colors().brandGreen);
    row->addWidget(new Dot(legend, m_surface), 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    // An outside title: at most three lines of at most a few hundred characters.
    auto* title = new TextView(event.title.left(512), theme.text(TextRole::bodyLarge), m_surface);
    title->setMaxLines(3);
    title->setEllipsis(true);
    text->addWidget(title);
    auto* span = new TextView(hours(event), updateLineStyle(kit), m_surface);
    text->addWidget(span);
    row->addLayout(text, 1);
    m_surface->setAccessibleName(title->text() + QStringLiteral(", ") + span->text());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
}

HomeDazezCalendarSection::HomeDazezCalendarSection(KitContext& kit, HomeCalendarSource& source,
                                                   HomeTabsState& tabs, HomeNavigation navigation,
                                                   QWidget* parent)
    : QWidget(parent), m_kit(kit), m_source(source), m_tabs(tabs), m_navigation(std::move(navigation)) {
    setObjectName(QStringLiteral("HomeDazezCalendarSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each source property that rebuild() reads is listed here; one read there but left out could
    // change without the section showing it. The layout is installed earlier because rebuild()
    // works through it.
    bindAll(this,
            {source.bindableEventsLoading(), source.bindableEventsHasNetworkError(),
             source.bindableEventsError(), source.bindableCurrentDayEvents(),
             source.bindableLastSuccessUpdate(), source.bindableHasUserCalendars()},
            [this] { rebuild(); });
    // The texts take their colours when made: a new theme makes them again.
    connect(&kit, &KitContext::themeChanged, this, &HomeDazezCalendarSection::rebuild);
}

void HomeDazezCalendarSection::rebuild() {
    // The old frame is deleted here, so `m_frame` must not be used until it is set again at the
    // end.
    clear(this);
    // Read once, so that the skeleton, the update line and the frame's header agree within one
    // rebuild.
    const bool calendars = m_source.bindableHasUserCalendars().value();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Loading is tested before the error, so skeletons show even if an earlier error is still set.
    // The events are worked out only when neither holds, and an empty result falls through to the
    // card that offers to add a meeting.
    if (m_source.bindableEventsLoading().value()) {
        column->addWidget(new DazezOnHomeSkeleton(m_kit, calendars, content));
    } else {
        // With other calendars the selector stands beside the title and the update time above
        // the events; without, the update time stands beside the title.
        if (calendars)
            column->addWidget(updateLine(m_kit, m_source.bindableLastSuccessUpdate().value(), content));
        if (m_source.bindableEventsHasNetworkError().value()) {
            // The retry goes through the tabs state, not straight to the calendar source as the
            // mail section's does, and the closure holds that state's pointer instead of this
            // section.
            HomeTabsState* tabs = &m_tabs;
            column->addWidget(errorCard(
                m_kit, m_source.bindableEventsError().value(),
                [tabs] { spawn(tabs, tabs->loadEvents(true), "HomeTabsState::loadEvents"); }, content));
        } else if (const QList<HomeCalendarEvent> ahead =
                       actualTodayEvents(m_source.bindableCurrentDayEvents().value(), clock::now());
                   !ahead.isEmpty()) {
            for (const HomeCalendarEvent& event : ahead) {
                // The calendar's own card where its module gives one.
                QWidget* item = m_source.makeEventItem(event.id, content);
                column->addWidget(item ? item : new HomeCalendarEventItem(m_kit, event, m_source, content));
            }
        } else {
            auto* inner = new QWidget;
            auto* empty = new QVBoxLayout(inner);
            empty->setContentsMargins(16, 16, 16, 16);
            empty->setSpacing(12);
            auto* words = new TextView(QStringLiteral("На сегодня встречи не запланированы"),
                                       m_kit.theme().text(TextRole::bodyLarge), inner);
            empty->addWidget(words);
            ZanthActionButton::Settings add;
            add.text = QStringLiteral("Добавить");
            add.height = 36;
            add.horizontalPadding = 20;
            add.verticalPadding = 8;
            add.textStyle = m_kit.theme().text(TextRole::bodyMedium).withColour(qcolor(m_kit.theme().colors().white));
            // The navigation is copied into the closure. Its functions may be empty, and calling
            // an empty std::function throws, hence the test before the push.
            add.onTap = [navigation = m_navigation] {
                if (navigation.push)
                    navigation.push(QStringLiteral("dazez_calendar_create_event"));
            };
            auto* button = new ZanthActionButton(m_kit, add, inner);
            button->setObjectName(QStringLiteral("HomeDazezAddEvent"));
            empty->addWidget(button, 0, Qt::AlignLeft);
            auto* card = new ShadowCard(m_kit, inner, content);
            card->setObjectName(QStringLiteral("HomeDazezEmptyCard"));
            column->addWidget(card);
        }
    }
    ZanthDashboardSection::Settings frame;
    // The place after the title holds one of two things. With user calendars it is the selector,
    // if the source makes one, as the update time is already above the events. Without them it is
    // the update time, left out while loading.
    if (calendars) {
        if (QWidget* selector = m_source.makeUserSelector(nullptr))
            frame.afterTitle = selector;
    } else if (!m_source.bindableEventsLoading().value()) {
        frame.afterTitle = updateLine(m_kit, m_source.bindableLastSuccessUpdate().value(), nullptr);
    }
    frame.actionText = QStringLiteral("Все");
    HomeCalendarSource* source = &m_source;
    frame.onAction = [source, navigation = m_navigation] {
        source->openCalendar();
        // The workspace's tab follows whether the page opened or the password was asked for.
        if (navigation.calendarTab)
            navigation.calendarTab();
    };
    frame.child = content;
    frame.contentPadding = QMargins(0, 8, 0, 0);
    m_frame = new ZanthDashboardSection(m_kit, frame, this);
    layout()->addWidget(m_frame);
}

HomeMailSection::HomeMailSection(KitContext& kit, HomeMailSource& source, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_source(source) {
    setObjectName(QStringLiteral("HomeMailSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bindAll(this,
            {source.bindableLoading(), source.bindableHasNetworkError(), source.bindableError(),
             source.bindableHasMailbox(), source.bindableLastSuccessUpdate(), source.bindableRecentInbox()},
            [this] { rebuild(); });
    // The grey of the title and the other text styles are fixed when made, so a new theme needs a
    // rebuild and not just a repaint.
    connect(&kit, &KitContext::themeChanged, this, &HomeMailSection::rebuild);
}

void HomeMailSection::rebuild() {
    clear(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    HomeMailSource* source = &m_source;
    // Loading hides an earlier error, and an error hides a missing mailbox. The plain failure text
    // is therefore reached only when the source is neither loading nor in error and has no
    // mailbox.
    if (m_source.bindableLoading().value()) {
        column->addWidget(new DazezOnHomeSkeleton(m_kit, false, content));
    } else if (m_source.bindableHasNetworkError().value()) {
        column->addWidget(errorCard(
            m_kit, m_source.bindableError().value(),
            [source] { spawn(nullptr, source->refresh(true), "HomeMailSource::refresh"); }, content));
    } else if (!m_source.bindableHasMailbox().value()) {
        auto* failed = new TextView(QStringLiteral("Не удалось загрузить почту"),
                                    m_kit.theme().text(TextRole::bodyLarge), content);
        failed->setObjectName(QStringLiteral("HomeMailFailed"));
        column->addWidget(failed);
    } else {
        // A copy, so all tiles come from one snapshot. Its first entries are taken without
        // sorting: five messages give two tiles, one gives one, and an empty inbox leaves just the
        // frame.
        const QList<MailboxMessage> recent = m_source.bindableRecentInbox().value();
        for (int i = 0; i < std::min<int>(kShown, int(recent.size())); ++i) {
            MailMessageTile::Settings tile;
            tile.compact = true;
            tile.onOpen = [source](const QString& href) { source->openMessage(href); };
            // Made without a parent, because ShadowCard takes it over on the next line.
            auto* row = new MailMessageTile(m_kit, recent.at(i), tile);
            column->addWidget(new ShadowCard(m_kit, row, content));
        }
    }
    ZanthDashboardSection::Settings frame;
    // The update time is the frame's title in every state, so it stays visible above the skeletons
    // and the error card too.
    frame.title = lastUpdateText(m_source.bindableLastSuccessUpdate().value());
    frame.titleStyle = updateLineStyle(m_kit);
    frame.actionText = QStringLiteral("Все");
    frame.onAction = [source] { source->openMailbox(); };
    frame.child = content;
    frame.contentPadding = QMargins(0, 8, 0, 0);
    m_frame = new ZanthDashboardSection(m_kit, frame, this);
    layout()->addWidget(m_frame);
}

} // namespace zanth::workspace
