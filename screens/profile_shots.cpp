// The employee's own pages of the whole program against the stand: the card of a colleague
// opened from the contacts and the signed-in user's own card.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_profile/cabinet/pages/analyze_page.h"
#include "zanth_profile/cabinet/pages/boss_page.h"
#include "zanth_profile/cabinet/pages/subordinates_page.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_profile/cabinet/stores/subordinates_state_local.h"
#include "zanth_profile/cabinet/ui/subordinates_filters.h"
#include "zanth_profile/favorites/pages/favorites_page.h"
#include "zanth_common/ui/kit/zanth_content_preview_card.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_profile/module/profile_routes.h"
#include "zanth_profile/module/user_details_routes.h"
#include "zanth_profile/profile/pages/profile_page.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/badges_history_page.h"
#include "zanth_profile/user_details/pages/user_details_page.h"
#include "zanth_profile/user_details/ui/badge_alert_dialog.h"
#include "zanth_profile/user_details/ui/badges_section.h"

#include "zanth_common/ui/primitives/ink_surface.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace zanth;
using namespace zanth::profile;

namespace screens {

namespace {

// The card of that employee, loaded and laid out.
ProgramAtStand& atCard(ScreensEnv& env, int width, const QString& upn) {
    // Later lambdas call a helper such as atTeam and then grab through a new use call, so this has
    // to hand back the one program the helper prepared, not a new one.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    // The contacts come first so that the card opens over a known page, whatever location the shot
    // before this one left in the router.
    program.router().go(QStringLiteral("/contacts/all"));
    program.reach(QStringLiteral("/contacts/all"));
    nav::goToUserDetailsPage(program.router(), upn);
    auto& user = ServiceRegistry::instance().get<UserState>();
    // The upn is compared as well as the loading flag, since UserState may still hold the person
    // shown before: going from emp01 to ivan.petrov, a loaded emp01 does not end the wait. A upn
    // that never loads uses up the whole limit.
    settleUntil([&user, &upn] { return !user.isLoading() && user.user() && user.user()->upn == upn; }, 10000);
    program.waitFor<UserDetailsPage>();
    settle(400);
    return program;
}

// The shown page swapped for another built over the same program, grabbed, and put back: the
// program runs the office flavour in production, the other pages differ from it.
QImage inPlaceOf(ProgramAtStand& program, QWidget* shown, QWidget* replacement) {
    // The function owns the replacement from the call on and deletes it on both paths. With no
    // shown page there is no parent or geometry to copy, so the program is grabbed as it stands.
    if (!shown) {
        delete replacement;
        return program.grab();
    }
    // In Qt a change of parent hides the widget, so show() has to come after this. The geometry is
    // copied by hand because the replacement is put in no layout of the parent.
    replacement->setParent(shown->parentWidget());
    replacement->setGeometry(shown->geometry());
    shown->hide();
    replacement->show();
    replacement->raise();
    settle(400);
    QImage shot = program.grab();
    // Deleted at once and not later, so that the page's own widget is alone in its place again
    // before it is shown. The picture is already held in its own QImage.
    delete replacement;
    shown->show();
    return shot;
}

// The own card scrolled to its achievements, after the expand button when asked.
ProgramAtStand& atOwnBadges(ScreensEnv& env, int width, bool expanded) {
    ProgramAtStand& program = atCard(env, width, QStringLiteral("ivan.petrov@go.lumo.test"));
    auto* page = program.waitFor<UserDetailsPage>();
    // atCard waits for the user's data alone. The grid has a wait of its own, because the expand
    // button and the scroll position below belong to the achievements.
    settleUntil([&program] { return program.find<BadgesGrid>() != nullptr; }, 5000);
    // Expanding comes before scrolling: a scroll bar cuts its value to the present range, and the
    // opened grid can make the content taller. With no button found, the section stays collapsed.
    if (expanded) {
        if (auto* button = program.find<InkSurface>(QStringLiteral("BadgesExpandBtn")))
            button->trigger();
        settle(500);
    }
    // The section's top is measured in the scrolled content and 24 is left above it: a section at
    // 700 scrolls to 676. One at 10 would give -14, which the scroll bar raises to its minimum. A
    // page, area or section that is not found leaves the card unscrolled.
    auto* area = page ? page->findChild<QScrollArea*>(QStringLiteral("UserDetailsScroll")) : nullptr;
    if (auto* section = program.find<BadgesSection>(); area && section)
        area->verticalScrollBar()->setValue(section->mapTo(area->widget(), QPoint(0, 0)).y() - 24);
    settle(600);
    return program;
}

// The profile page as the program builds it, with what differs for the shot.
QImage profileVariant(ScreensEnv& env, QSize size, const std::function<void(ProfilePagesContext&)>& change) {
    // The steps are those of the profile_page shot, but the page that reaches the picture is a
    // second one built here; the program's own page lends its place and is shown again afterwards.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home/profile"));
    program.reach(QStringLiteral("/home/profile"));
    auto* shown = program.waitFor<ProfilePage>();
    ProfilePagesContext context = profilePagesContext(ServiceRegistry::instance());
    // The change has to run before the page is built, as the context is then moved into the
    // constructor and this variable must not be read again.
    change(context);
    return inPlaceOf(program, shown, new ProfilePage(std::move(context)));
}

// The lambdas run when a shot is taken, not here, and hold env by reference, so env must outlive
// the list. Of the size they are given they use the width alone.
void addOwnPagesShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("profile_card_own_vesk"), QStringLiteral("Мои данные: Вескполис"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atCard(env, size.width(), QStringLiteral("ivan.petrov@go.lumo.test"));
                      // A navigation with nothing set in it is enough for a page that is only
                      // looked at. It outlives that page, since inPlaceOf deletes the page before
                      // the lambda returns.
                      UserDetailsNavigation navigation;
                      UserDetailsPagesContext context = userDetailsPagesContext(ServiceRegistry::instance(), navigation);
                      context.isVesk = true;
                      // The organisation's url is cleared together with the flag, so the card is
                      // drawn for an organisation that has no url.
                      context.organisation.url.reset();
                      return inPlaceOf(program, program.waitFor<UserDetailsPage>(), new UserDetailsPage(std::move(context)));
                  }});
    shots.append({QStringLiteral("profile_badges_collapsed"), QStringLiteral("Достижения: свёрнуты"), kWide,
                  [&env](QSize size) { return atOwnBadges(env, size.width(), false).grab(); }});
    shots.append({QStringLiteral("profile_badges_expanded"), QStringLiteral("Достижения: все"), kWide,
                  [&env](QSize size) { return atOwnBadges(env, size.width(), true).grab(); }});
    shots.append({QStringLiteral("profile_badges_history"), QStringLiteral("История награждений"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atOwnBadges(env, size.width(), false);
                      // The history is opened through its button, as a user would do it, which
                      // puts it over the card in the router; the pop below relies on that.
                      if (auto* all = program.find<InkSurface>(QStringLiteral("BadgesAllBtn")))
                          all->trigger();
                      program.waitFor<BadgesHistoryPage>();
                      settle(600);
                      QImage shot = program.grab();
                      // Popped after the grab, so that the router goes back to the card and the
                      // history is not left open for the next shot.
                      program.router().pop();
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("profile_badge_dialog"), QStringLiteral("Достижение"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = atOwnBadges(env, size.width(), false);
                      if (auto* item = program.find<BadgesHistoryItem>())
                          item->trigger();
                      // The result is kept because the Escape key must go to the dialog itself,
                      // and it is sent only when the dialog was found: QTest needs a real widget
                      // to send keys to.
                      auto* dialog = program.waitFor<BadgeAlertDialog>();
                      settle(600);
                      QImage shot = program.grab();
                      if (dialog)
                          QTest::keyClick(dialog, Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("profile_card_error"), QStringLiteral("Данные пользователя: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      // atCard is not used here: its wait asks for a loaded user with the
                      // requested upn, which an unknown person never gives, so it would run to its
                      // limit of 10000 before the error could be grabbed.
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().go(QStringLiteral("/contacts/all"));
                      program.reach(QStringLiteral("/contacts/all"));
                      nav::goToUserDetailsPage(program.router(), QStringLiteral("nobody@go.lumo.test"));
                      // The named widget is the holder of the button. What reacts to a press is
                      // the InkSurface inside it, which is looked up after the grab.
                      auto* button = program.waitFor<QWidget>(QStringLiteral("@idModalBtn"));
                      settle(600);
                      QImage shot = program.grab();
                      // "Понятно" closes the dialog and the card.
                      if (auto* surface = button ? button->findChild<InkSurface*>() : nullptr)
                          surface->trigger();
                      // The wait is for the button to be gone, not for a fixed pause, so that the
                      // next shot neither grabs the dialog nor finds its button by the same name.
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("@idModalBtn")) == nullptr; },
                                  5000);
                      settle(400);
                      return shot;
                  }});
    // Only the environment name differs from the usual page, so any difference between this
    // picture and profile_page comes from that value.
    shots.append({QStringLiteral("profile_page_mtest"), QStringLiteral("Кабинет (mtest)"), kWide, [&env](QSize size) {
                      return profileVariant(env, size, [](ProfilePagesContext& c) { c.environment = QStringLiteral("mtest"); });
                  }});
    // The flag and the displayed name are separate fields of the context, so both are set; the
    // flag alone would leave the name that came from the registry.
    shots.append({QStringLiteral("profile_page_vesk"), QStringLiteral("Кабинет: Вескполис"), kWide, [&env](QSize size) {
                      return profileVariant(env, size, [](ProfilePagesContext& c) {
                          c.isVesk = true;
                          c.about.name = QStringLiteral("Норвин");
                      });
                  }});
    // The signed-in user is turned into a manager in the context. If no user is there, nothing is
    // changed and the page is drawn as usual.
    shots.append({QStringLiteral("profile_page_boss"), QStringLiteral("Кабинет руководителя"), kWide, [&env](QSize size) {
                      return profileVariant(env, size, [](ProfilePagesContext& c) {
                          if (c.user)
                              c.user->isBoss = true;
                      });
                  }});
}

// The manager's page at that location over the stand, its first loads ended.
template <typename Page> Page& atCabinet(ScreensEnv& env, QSize size, const QString& location) {
    // Page has to be the type the router shows at the location, because waitFor searches by type.
    // The page stays the program's own; callers get a reference to change its state.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(location);
    program.reach(location);
    Page* page = program.waitFor<Page>();
    settle(300);
    return *page;
}

SubordinatesPage& atTeam(ScreensEnv& env, QSize size) {
    auto& page = atCabinet<SubordinatesPage>(env, size, QStringLiteral("/home/profile/boss/subordinates"));
    // The list and the filters load separately, so both must have ended. The pause at the end of
    // atCabinet gives them time to begin: before that both flags are false and this wait would end
    // at once.
    settleUntil([&page] {
        return !page.state().listNetwork().isLoading() && !page.state().filtersNetwork().isLoading();
    }, 10000);
    settle(300);
    return page;
}

AnalyzePage& atAnalytics(ScreensEnv& env, QSize size, bool withRange) {
    auto& page = atCabinet<AnalyzePage>(env, size, QStringLiteral("/home/profile/boss/analyze"));
    // Without the flag the range is left untouched and nothing more is waited for, which is what
    // the shots without dates and with a wrong interval start from.
    if (withRange) {
        // The range is the whole current month, from its first to its last day: in February 2024
        // it runs from the 1st to the 29th. The dates in the picture therefore follow the day of
        // the run.
        const QDate today = QDate::currentDate();
        page.state().range().fromState()->saveDate(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
        page.state().range().toState()->saveDate(
            QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(0, 0)));
        // The flags alone would not do, as they are also false before the loading that the new
        // dates cause has begun. Asking for at least one row closes that gap; a month with no rows
        // waits until the limit.
        settleUntil([&page] { return page.state().subordinates().rowCount() > 0 && !page.state().isLoading() &&
                                     !page.state().statsNetwork().isLoading(); }, 10000);
        settle(400);
    }
    return page;
}

// A favourites list of the screens' own: the content modules that fill these are still to come.
class ShotFavorites final : public FavoritesTabSource {
public:
    // The count is taken from m_titles because titles has already been moved from. This needs
    // m_titles declared before m_count, since members are initialised in the order of declaration.
    // The kit is kept by reference and must outlive the list.
    ShotFavorites(KitContext& kit, QStringList titles, bool loading = false)
        : m_kit(kit), m_titles(std::move(titles)), m_loading(loading), m_count(int(m_titles.size())) {}
    // Both tasks end at once and touch nothing, so the loading flag given to the constructor stays
    // as it is and a list built as loading can be grabbed at any moment.
    QCoro::Task<void> initialize() override { co_return; }
    QCoro::Task<void> refresh() override { co_return; }
    // The bindables refer to the properties of this object, so whoever observes them depends on
    // this source staying alive.
    QBindable<bool> bindableLoading() override { return &m_loading; }
    QBindable<int> bindableCount() override { return &m_count; }
    QBindable<bool> bindableHasNetworkError() override { return &m_failed; }
    QString error() const override { return {}; }
    QString requestId() const override { return {}; }
    void clearError() override {}
    // The holder becomes a child of the given parent, which then deletes it with the card inside.
    // An index past the titles gives a card with an empty title, because value() returns a default
    // instead of failing.
    QWidget* makeCard(int index, QWidget* parent) override {
        ZanthContentPreviewCard::Settings card;
        card.title = m_titles.value(index);
        card.topLabel = QStringLiteral("НОВОСТИ");
        card.padding = QMargins(16, 16, 16, 16);
        auto* holder = new QWidget(parent);
        auto* layout = new QVBoxLayout(holder);
        // With these margins and the fixed height below, a card takes 12 + 156 + 12 = 180 in
        // height, and two cards placed one under the other are 24 apart.
        layout->setContentsMargins(24, 12, 24, 12);
        auto* preview = new ZanthContentPreviewCard(m_kit, card, holder);
        preview->setFixedHeight(156);
        layout->addWidget(preview);
        return holder;
    }

private:
    KitContext& m_kit;
    // Keep this above m_count, whose starting value is read from it.
    QStringList m_titles;
    QProperty<bool> m_loading;
    QProperty<int> m_count;
    // No method of the class sets this, so the list begins without a network error, in line with
    // the empty texts of error() and requestId().
    QProperty<bool> m_failed{false};
};

QImage favoritesShot(ScreensEnv& env, QSize size, const QString& key) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home/profile"));
    program.reach(QStringLiteral("/home/profile"));
    auto* shown = program.waitFor<ProfilePage>();
    KitContext& kit = ServiceRegistry::instance().get<KitContext>();
    // The sources cover three states: two news items, stories and activities that are empty and
    // still loading, and discounts that are empty with the loading over.
    FeatureSources sources;
    sources.favoriteNews = std::make_shared<ShotFavorites>(
        kit, QStringList{QStringLiteral("Банк открыл новый офис в Казани"), QStringLiteral("Итоги квартала: рост на 12 %")});
    sources.favoriteStories = std::make_shared<ShotFavorites>(kit, QStringList{}, true);
    sources.favoriteActivities = std::make_shared<ShotFavorites>(kit, QStringList{}, true);
    sources.favoriteDiscounts = std::make_shared<ShotFavorites>(kit, QStringList{});
    FavoritesPagesContext context;
    // The cards and the page share the registry's kit, which is passed on as a plain pointer and
    // not owned here.
    context.kit = &kit;
    context.tabs = favoritesTabs(sources, false);
    context.tabKey = key;
    // The page has no parent yet and is not shown. inPlaceOf takes it over, puts it where the
    // profile page is and deletes it.
    auto* page = new FavoritesPage(context);
    settle(300);
    return inPlaceOf(program, shown, page);
}

void addCabinetShots(QList<Shot>& shots, ScreensEnv& env) {
    // The key is captured by value because the loop variable is gone when the shot is taken. It
    // also completes the shot's name, so news gives favorites_news.
    for (const QString& key : {QStringLiteral("news"), QStringLiteral("events"), QStringLiteral("discounts")})
        shots.append({QStringLiteral("favorites_") + key, QStringLiteral("Избранное: ") + key, kWide,
                      [&env, key](QSize size) { return favoritesShot(env, size, key); }});
    shots.append({QStringLiteral("cabinet_boss"), QStringLiteral("Кабинет руководителя"), kWide, [&env](QSize size) {
                      atCabinet<BossPage>(env, size, QStringLiteral("/home/profile/boss"));
                      settle(300);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_team"), QStringLiteral("Моя команда"), kWide, [&env](QSize size) {
                      atTeam(env, size);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_team_loading"), QStringLiteral("Моя команда: загрузка"), kWide,
                  [&env](QSize size) {
                      // The page is loaded fully first and the loading look is then set by hand. A
                      // real load could end before the grab, while flags set here stay until they
                      // are cleared below.
                      SubordinatesPage& page = atTeam(env, size);
                      page.state().subordinates().setItems({});
                      page.state().listNetwork().setLoading(true);
                      page.state().filtersNetwork().setLoading(true);
                      settle(300);
                      QImage shot = env.use<ProgramAtStand>().grab();
                      // The flags are cleared and the rows loaded again to undo what was done to
                      // the page's state. The picture is already taken, so the reload is not
                      // waited for.
                      page.state().listNetwork().setLoading(false);
                      page.state().filtersNetwork().setLoading(false);
                      spawn(&page.state(), page.state().loadSubordinates(), "screens: reload");
                      return shot;
                  }});
    shots.append({QStringLiteral("cabinet_team_chips"), QStringLiteral("Моя команда: фильтры"), kWide,
                  [&env](QSize size) {
                      SubordinatesPage& page = atTeam(env, size);
                      SubordinatesStateLocal& state = page.state();
                      state.onShowSelectFilters();
                      const auto statuses = state.filters().statuses().items();
                      // At most two statuses are chosen: five give two, one gives one, none gives
                      // none. The type is named in std::min because 2 and size() may be of
                      // different integer types, which it would not accept together.
                      for (int i = 0; i < std::min<int>(2, statuses.size()); ++i)
                          SubordinatesFiltersState::triggerFilter(statuses[i], state.selectedFilters());
                      // first() must not be called on an empty list, so with no departments the
                      // chips come from the statuses alone.
                      if (!state.filters().departments().items().isEmpty())
                          SubordinatesFiltersState::triggerFilter(state.filters().departments().items().first(),
                                                                  state.selectedFilters());
                      // Applying is a task that ends later, so the list's loading flag is waited
                      // for before the grab; otherwise the picture could show the rows from before
                      // the filters.
                      spawn(&state, state.applyFilters(), "screens: filters");
                      settleUntil([&state] { return !state.listNetwork().isLoading(); }, 10000);
                      settle(400);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_team_empty"), QStringLiteral("Моя команда: никого"), kWide,
                  [&env](QSize size) {
                      SubordinatesPage& page = atTeam(env, size);
                      // The rows are removed while both loading flags are false, which sets this
                      // picture apart from cabinet_team_loading, where the same empty list has
                      // them raised.
                      page.state().subordinates().setItems({});
                      settle(300);
                      QImage shot = env.use<ProgramAtStand>().grab();
                      spawn(&page.state(), page.state().loadSubordinates(), "screens: reload");
                      return shot;
                  }});
    shots.append({QStringLiteral("cabinet_team_sheet"), QStringLiteral("Моя команда: окно фильтров"), kWide,
                  [&env](QSize size) {
                      SubordinatesPage& page = atTeam(env, size);
                      page.openFilters();
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.waitFor<SubordinatesFilters>();
                      settle(600);
                      QImage shot = program.grab();
                      // Escape goes to the widget with the focus, as it would from a keyboard, and
                      // Qt passes an unhandled key on to the parents. The window takes it when
                      // nothing has the focus.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("cabinet_analytics"), QStringLiteral("Аналитика: без дат"), kWide, [&env](QSize size) {
                      atAnalytics(env, size, false);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_analytics_loading"), QStringLiteral("Аналитика: загрузка"), kWide,
                  [&env](QSize size) {
                      AnalyzePage& page = atAnalytics(env, size, true);
                      // The range is already set and its rows have come, so emptying the list and
                      // raising the flags leaves a page that has dates but waits for data.
                      // refresh() below asks for that data again.
                      page.state().subordinates().setItems({});
                      page.state().listNetwork().setLoading(true);
                      page.state().statsNetwork().setLoading(true);
                      settle(300);
                      QImage shot = env.use<ProgramAtStand>().grab();
                      page.state().listNetwork().setLoading(false);
                      page.state().statsNetwork().setLoading(false);
                      page.state().refresh();
                      return shot;
                  }});
    shots.append({QStringLiteral("cabinet_analytics_diagrams"), QStringLiteral("Аналитика: диаграммы"), kWide,
                  [&env](QSize size) {
                      atAnalytics(env, size, true);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_analytics_segments"), QStringLiteral("Аналитика: кольцо"), kWide,
                  [&env](QSize size) {
                      AnalyzePage& page = atAnalytics(env, size, true);
                      // The parts add up to the staff: 1100 + 80 + 30 + 20 + 4 = 1234. They are
                      // far apart in size, so the ring gets one large segment, about 89 %, and a
                      // very small one, about 0.3 %.
                      AbsenceStats stats;
                      stats.staffCount = 1234;
                      stats.workingCount = 1100;
                      stats.vacationsCount = 80;
                      stats.illCount = 30;
                      stats.workTripCount = 20;
                      stats.otherCount = 4;
                      // Set after atAnalytics has seen the real statistics arrive, so that their
                      // loading does not overwrite these figures.
                      page.state().bindableStats().setValue(stats);
                      settle(600);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("cabinet_analytics_list"), QStringLiteral("Аналитика: список"), kWide,
                  [&env](QSize size) {
                      AnalyzePage& page = atAnalytics(env, size, true);
                      // The toggle is called for its effect on the page; its result only decides
                      // whether there is a pause. The call after the grab switches the chart back.
                      if (!page.state().togglePieChart())
                          settle(300);
                      // Rows count from zero, so with 40 rows the last one is 39. The number comes
                      // from the rows the list itself shows.
                      page.list()->scrollToRow(page.rows()->rowCount() - 1);
                      settle(600);
                      QImage shot = env.use<ProgramAtStand>().grab();
                      page.state().togglePieChart();
                      return shot;
                  }});
    shots.append({QStringLiteral("cabinet_analytics_invalid"), QStringLiteral("Аналитика: неверный интервал"), kWide,
                  [&env](QSize size) {
                      AnalyzePage& page = atAnalytics(env, size, false);
                      const QDate today = QDate::currentDate();
                      // The start is put after the end on purpose: on 15 June the interval runs
                      // from the 20th back to the 10th. No rows are waited for, just a pause for
                      // the page to react.
                      page.state().range().fromState()->saveDate(QDateTime(today.addDays(5), QTime(0, 0)));
                      page.state().range().toState()->saveDate(QDateTime(today.addDays(-5), QTime(0, 0)));
                      settle(400);
                      return env.use<ProgramAtStand>().grab();
                  }});
}

} // namespace

// Fills the list in a fixed order: the user's own pages, the manager's and favourites pages, then
// the plain cards. Nothing is opened here; the work is done when a shot's function is called.
void addProfileShots(QList<Shot>& shots, ScreensEnv& env) {
    addOwnPagesShots(shots, env);
    addCabinetShots(shots, env);
    shots.append({QStringLiteral("profile_card_other"), QStringLiteral("Данные пользователя: коллега"), kWide,
                  [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("emp01@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_card_own"), QStringLiteral("Мои данные"), kWide, [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("ivan.petrov@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_card_other_narrow"), QStringLiteral("Данные пользователя: узкое окно"),
                  kNarrow, [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("emp01@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_business_card"), QStringLiteral("Электронная визитка"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atCard(env, size.width(), QStringLiteral("ivan.petrov@go.lumo.test"));
                      auto* row = program.waitFor<QWidget>(QStringLiteral("@idBusinessCard"));
                      // Here the named row is itself the surface to press, unlike in the error
                      // dialog, so it is cast and not searched. The cast gives null for another
                      // type of widget or for none, and the press is then skipped.
                      if (auto* surface = qobject_cast<InkSurface*>(row))
                          surface->trigger();
                      program.waitFor<QWidget>(QStringLiteral("@idContactQr"));
                      settle(600);
                      QImage shot = program.grab();
                      // The business card is closed after the grab so that it does not cover the
                      // next shot.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : row, Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("profile_page"), QStringLiteral("Кабинет"), kWide, [&env](QSize size) {
                      // This is the page just as the program builds it, with no replacement, and
                      // so the picture to compare the profile_page variants with.
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().go(QStringLiteral("/home/profile"));
                      program.reach(QStringLiteral("/home/profile"));
                      program.waitFor<ProfilePage>();
                      settle(400);
                      return program.grab();
                  }});
}

// Built during static initialisation, before main, when there is no list or env yet; that is why
// the function is passed here and not called.
const ShotsArea kProfileShotsArea(QStringLiteral("profile"), addProfileShots);

} // namespace screens
