#pragma once

#include "zanth_common/models/mail/mailbox_message.h"
#include "zanth_common/stores/profile/profile_sources.h"

#include <QBindable>
#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace zanth {

// What the home page reads and starts of its neighbours, one interface a neighbour. Each feature's
// module gives its own; a source nobody gave stays null: its loads are skipped and its section is
// left out of the page. The widgets a source makes are the feature's own cards, shown inside the
// home page's frames.

// The user's tasks in progress.
class HomeTasksSource {
public:
    virtual ~HomeTasksSource() = default;
    virtual QCoro::Task<void> initialize(bool showPreload) = 0;
    // At most three tasks in progress the user both wrote and is assigned.
    virtual QCoro::Task<void> loadActualTasks() = 0;
    virtual QBindable<bool> bindableLoading() = 0;
    virtual QString loadingError() const = 0;
};

// The news of the key "Важно".
class HomeNewsSource {
public:
    virtual ~HomeNewsSource() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> fetchRecentNews() = 0;
    // Any of the news store's loads.
    virtual QBindable<bool> bindableLoading() = 0;
    virtual QBindable<bool> bindableHasNetworkError() = 0;
    virtual QBindable<int> bindableImportantCount() = 0;
    // The card of the important news at `index`, and the placeholder of one card.
    virtual QWidget* makeCard(int index, QWidget* parent) = 0;
    virtual QWidget* makeSkeleton(QWidget* parent) = 0;
};

// The stories of the main page.
class HomeStoriesSource {
public:
    virtual ~HomeStoriesSource() = default;
    virtual QCoro::Task<void> initialize(bool showPreload) = 0;
    // Makes the main page's filter current without loading, then refreshes the stories.
    virtual QCoro::Task<void> refreshMainPage() = 0;
    virtual QBindable<bool> bindableLoading() = 0;
    virtual QBindable<int> bindableCount() = 0;
    // The row of stories, with its own placeholders, paging and taps.
    virtual QWidget* makeRow(QWidget* parent) = 0;
};

// The unviewed news of the section "От первого лица".
class HomeAppealsSource {
public:
    virtual ~HomeAppealsSource() = default;
    virtual QCoro::Task<void> loadAppeals(bool isInitialLoad) = 0;
    virtual QBindable<bool> bindableLoading() = 0;
    // While a reload of a shown list runs, the banner shows its placeholder.
    virtual QBindable<bool> bindableShowPreloader() = 0;
    virtual QBindable<QStringList> bindableAppealIds() = 0;
};

// The score motivation of the current quarter.
class HomeScoreSource {
public:
    virtual ~HomeScoreSource() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> refresh() = 0;
    virtual QBindable<bool> bindableHaveScoreCurrentQuarter() = 0;
    virtual QWidget* makeSection(QWidget* parent) = 0;
};

// The Dazez Notes password the calendar and the mail need.
class HomeDazezNotesSource {
public:
    virtual ~HomeDazezNotesSource() = default;
    // Asks the calendar service whether the stored password is still valid.
    virtual QCoro::Task<void> checkPasswordRequirement() = 0;
    virtual QBindable<bool> bindablePassEntryRequired() = 0;
};

// One event of the calendar's selected day, as the home page lists it.
struct HomeCalendarEvent {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    // The colour of its legend.
    QColor colour;

    bool operator==(const HomeCalendarEvent&) const = default;
};

// The corporate calendar's events of the selected day.
class HomeCalendarSource {
public:
    virtual ~HomeCalendarSource() = default;
    virtual QCoro::Task<void> initialize() = 0;
    // The assistants' data, then the selected month: reloaded from scratch with clearEvents.
    virtual QCoro::Task<void> loadEvents(bool showPreload, bool clearEvents) = 0;
    // Ends the events' loading without a load, for a password that must be entered first.
    virtual void clearEventsLoading() = 0;
    virtual QBindable<bool> bindableEventsLoading() = 0;
    // The events' last load failed, and its text.
    virtual QBindable<bool> bindableEventsHasNetworkError() = 0;
    virtual QBindable<QString> bindableEventsError() = 0;
    // The events of the selected day, in their order.
    virtual QBindable<QList<HomeCalendarEvent>> bindableCurrentDayEvents() = 0;
    // When the events last loaded; invalid: never.
    virtual QBindable<QDateTime> bindableLastSuccessUpdate() = 0;
    // The user may switch to other people's calendars.
    virtual QBindable<bool> bindableHasUserCalendars() = 0;
    // The switch between those calendars, showing the chosen user's full name; null: none.
    virtual QWidget* makeUserSelector(QWidget* parent) = 0;
    // The calendar's page (or the password dialog while the password must be entered).
    virtual void openCalendar() = 0;
    // An event's page, and its information on a long press.
    virtual void openEvent(const QString& id) = 0;
    virtual void showEventInfo(const QString& id) = 0;
    // The calendar's card of one of the day's events (by its key); null: the section draws its own.
    virtual QWidget* makeEventItem(const QString& id, QWidget* parent) {
        Q_UNUSED(id);
        Q_UNUSED(parent);
        return nullptr;
    }
};

// The Dazez Notes inbox.
class HomeMailSource {
public:
    virtual ~HomeMailSource() = default;
    virtual QCoro::Task<void> refresh(bool showPreload) = 0;
    // Chooses the inbox again and reloads it, as after a long absence.
    virtual QCoro::Task<void> refreshInbox() = 0;
    // Ends the mail's loading without a load, for a password that must be entered first.
    virtual void clearLoading() = 0;
    virtual QBindable<bool> bindableLoading() = 0;
    // The mail's last load failed, and its text.
    virtual QBindable<bool> bindableHasNetworkError() = 0;
    virtual QBindable<QString> bindableError() = 0;
    // A mailbox was chosen.
    virtual QBindable<bool> bindableHasMailbox() = 0;
    // When the inbox's messages last loaded; invalid: never.
    virtual QBindable<QDateTime> bindableLastSuccessUpdate() = 0;
    // The inbox's most recent messages, newest first.
    virtual QBindable<QList<MailboxMessage>> bindableRecentInbox() = 0;
    // A message's page and the mailbox (or the password dialog while the password must be entered).
    virtual void openMessage(const QString& href) = 0;
    virtual void openMailbox() = 0;
};

// The cards of the events section "Афиша".
class HomeEventsSwiperSource {
public:
    virtual ~HomeEventsSwiperSource() = default;
    // Reloads the cards.
    virtual QCoro::Task<void> initialize() = 0;
    virtual QWidget* makeSection(QWidget* parent) = 0;
};

// One favourites list of a content module (news, stories, events, discounts) as the favourites
// page shows it: its store's loads and state, and the module's own cards of its items.
class FavoritesTabSource {
public:
    virtual ~FavoritesTabSource() = default;
    // Loads the first page.
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> refresh() = 0;
    virtual QBindable<bool> bindableLoading() = 0;
    virtual QBindable<int> bindableCount() = 0;
    virtual QBindable<bool> bindableHasNetworkError() = 0;
    virtual QString error() const = 0;
    virtual QString requestId() const = 0;
    virtual void clearError() = 0;
    // The card of the item at index, which opens the item's page on a tap.
    virtual QWidget* makeCard(int index, QWidget* parent) = 0;
    // The page is left: the stories put their home page's filter back; the others do nothing.
    virtual void leave() {}
};

// Every source the modules gave; the workspace's module hands the home ones to the home page, the
// profile's the last two to the employee card.
struct FeatureSources {
    std::shared_ptr<HomeTasksSource> tasks;
    std::shared_ptr<HomeNewsSource> news;
    std::shared_ptr<HomeStoriesSource> stories;
    std::shared_ptr<HomeAppealsSource> appeals;
    std::shared_ptr<HomeScoreSource> score;
    std::shared_ptr<HomeDazezNotesSource> dazezNotes;
    std::shared_ptr<HomeCalendarSource> calendar;
    std::shared_ptr<HomeMailSource> mail;
    std::shared_ptr<HomeEventsSwiperSource> eventsSwiper;
    std::shared_ptr<ProfileInsuranceSource> insurance;
    std::shared_ptr<ProfileBadgesCounter> motivationBadges;
    // The favourites page's tabs: FavoriteNewsState, FavoriteStoriesState, FavoriteActivitiesState
    // (each banner over its own ActivityState) and FavoriteDiscountsState.
    std::shared_ptr<FavoritesTabSource> favoriteNews;
    std::shared_ptr<FavoritesTabSource> favoriteStories;
    std::shared_ptr<FavoritesTabSource> favoriteActivities;
    std::shared_ptr<FavoritesTabSource> favoriteDiscounts;
    // Whether the content service has a story about the running version (false on a failure too);
    // the start-up shows it once after an update.
    std::function<QCoro::Task<bool>()> hasAppUpdateStory;
};

} // namespace zanth
