// The home page over fake neighbours, in the states a user meets: loading, content, empty, a
// failed load, the Dazez Notes card in place of the tabs, and the mail's rows; office and Vesk.

#include "shots.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_workspace/home/pages/home_page.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;
using namespace zanth::workspace;

namespace screens {

namespace {

QCoro::Task<void> nothing() {
    co_return;
}

// A card of the fakes: a title and a grey line on the theme's background, rounded like the real ones.
QWidget* fakeCard(KitContext& kit, const QString& title, const QString& line, int height, QWidget* parent) {
    Decoration look;
    look.fill = qcolor(kit.theme().colors().background);
    look.radii = CornerRadii::all(16);
    auto* card = new DecoratedBox(look, parent);
    card->setFixedHeight(height);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new TextView(title, kit.theme().text(TextRole::titleMedium), card));
    TextStyle small = kit.theme().text(TextRole::bodySmall);
    small.colour = qcolor(kit.theme().colors().typographyGrey);
    column->addWidget(new TextView(line, small, card));
    column->addStretch();
    return card;
}

struct FakeNews : HomeNewsSource {
    explicit FakeNews(KitContext& k) : kit(k) {}
    QCoro::Task<void> initialize() override { return nothing(); }
    QCoro::Task<void> fetchRecentNews() override { return nothing(); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableHasNetworkError() override { return &failed; }
    QBindable<int> bindableImportantCount() override { return &count; }
    QWidget* makeCard(int index, QWidget* parent) override {
        static const char* titles[] = {"Компания открыла новый офис в Казани",
                                       "Итоги квартала: рост по всем направлениям",
                                       "Стартует приём заявок на обучение"};
        return fakeCard(kit, QString::fromUtf8(titles[index % 3]), QStringLiteral("Важно · 5 мар."), 88,
                        parent);
    }
    QWidget* makeSkeleton(QWidget* parent) override { return new InfoCardSkeleton(kit, 88, 16, 0, parent); }
    KitContext& kit;
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    QProperty<int> count{3};
};

struct FakeStories : HomeStoriesSource {
    explicit FakeStories(KitContext& k) : kit(k) {}
    QCoro::Task<void> initialize(bool) override { return nothing(); }
    QCoro::Task<void> refreshMainPage() override { return nothing(); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<int> bindableCount() override { return &count; }
    QWidget* makeRow(QWidget* parent) override {
        auto* row = new QWidget(parent);
        row->setFixedHeight(100);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(24, 0, 24, 0);
        layout->setSpacing(12);
        for (int i = 0; i < 6; ++i) {
            Decoration look;
            look.radii = CornerRadii::all(16);
            look.fill = qcolor(kit.theme().colors().background);
            look.border = Border{qcolor(kit.theme().colors().brandGreen), 2};
            auto* story = new DecoratedBox(look, row);
            story->setFixedSize(80, 100);
            layout->addWidget(story);
        }
        layout->addStretch();
        return row;
    }
    KitContext& kit;
    QProperty<bool> loading{false};
    QProperty<int> count{6};
};

struct FakeAppeals : HomeAppealsSource {
    QCoro::Task<void> loadAppeals(bool) override { return nothing(); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableShowPreloader() override { return &reloading; }
    QBindable<QStringList> bindableAppealIds() override { return &ids; }
    QProperty<bool> loading{false};
    QProperty<bool> reloading{false};
    QProperty<QStringList> ids{QStringList{QStringLiteral("17")}};
};

struct FakeNotes : HomeDazezNotesSource {
    QCoro::Task<void> checkPasswordRequirement() override { return nothing(); }
    QBindable<bool> bindablePassEntryRequired() override { return &required; }
    QProperty<bool> required{false};
};

struct FakeCalendar : HomeCalendarSource {
    QCoro::Task<void> initialize() override { return nothing(); }
    QCoro::Task<void> loadEvents(bool, bool) override { return nothing(); }
    void clearEventsLoading() override { loading = false; }
    QBindable<bool> bindableEventsLoading() override { return &loading; }
    QBindable<bool> bindableEventsHasNetworkError() override { return &failed; }
    QBindable<QString> bindableEventsError() override { return &error; }
    QBindable<QList<HomeCalendarEvent>> bindableCurrentDayEvents() override { return &dayEvents; }
    QBindable<QDateTime> bindableLastSuccessUpdate() override { return &updated; }
    QBindable<bool> bindableHasUserCalendars() override { return &otherCalendars; }
    QWidget* makeUserSelector(QWidget*) override { return nullptr; }
    void openCalendar() override {}
    void openEvent(const QString&) override {}
    void showEventInfo(const QString&) override {}
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    QProperty<QString> error;
    QProperty<QList<HomeCalendarEvent>> dayEvents;
    QProperty<QDateTime> updated;
    QProperty<bool> otherCalendars{false};
};

struct FakeMail : HomeMailSource {
    QCoro::Task<void> refresh(bool) override { return nothing(); }
    QCoro::Task<void> refreshInbox() override { return nothing(); }
    void clearLoading() override { loading = false; }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableHasNetworkError() override { return &failed; }
    QBindable<QString> bindableError() override { return &error; }
    QBindable<bool> bindableHasMailbox() override { return &hasMailbox; }
    QBindable<QDateTime> bindableLastSuccessUpdate() override { return &updated; }
    QBindable<QList<MailboxMessage>> bindableRecentInbox() override { return &recent; }
    void openMessage(const QString&) override {}
    void openMailbox() override {}
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    QProperty<QString> error;
    QProperty<bool> hasMailbox{true};
    QProperty<QDateTime> updated;
    QProperty<QList<MailboxMessage>> recent;
};

enum class HomeState { loading, content, calendar, empty, error, dazezNotes, mail, channels };

// A fixed morning, so that the meetings and the mail's dates read the same from run to run.
QDateTime morning(int hour, int minute = 0, int daysBack = 0) {
    return QDateTime(QDate(2026, 3, 5).addDays(-daysBack), QTime(hour, minute));
}

MailboxMessage mail(const char* from, const char* subject, QDateTime date, bool read) {
    MailboxMessage m;
    m.from = MailboxUser{QString::fromUtf8(from), {}, {}, {}};
    m.subject = QString::fromUtf8(subject);
    m.href = QStringLiteral("/mail/") + QString::number(date.toSecsSinceEpoch());
    m.date = date;
    m.isRead = read;
    return m;
}

// One page over its fakes, drawn alone at the shot's size.
struct HomeFakes {
    explicit HomeFakes(ScreensEnv& env) : kit(env.brightness()) {}
    ~HomeFakes() { clock::setNow({}); }

    QImage draw(QSize size, bool vesk, HomeState state) {
        clock::setNow([] { return morning(10, 30); });
        page.reset();
        sources = {};
        news = std::make_shared<FakeNews>(kit);
        stories = std::make_shared<FakeStories>(kit);
        appeals = std::make_shared<FakeAppeals>();
        notes = std::make_shared<FakeNotes>();
        calendar = std::make_shared<FakeCalendar>();
        mailbox = std::make_shared<FakeMail>();
        sources.news = news;
        sources.stories = stories;
        sources.appeals = appeals;
        sources.dazezNotes = notes;
        sources.calendar = calendar;
        sources.mail = mailbox;
        calendar->updated = morning(9, 5);
        calendar->dayEvents = QList<HomeCalendarEvent>{
            {"1", QStringLiteral("Планёрка отдела"), morning(9), morning(10), {}},
            {"2", QStringLiteral("Обзор квартальных планов"), morning(11), morning(12), {}},
            {"3", QStringLiteral("Собеседование"), morning(14), morning(15), {}},
        };
        mailbox->updated = morning(9, 5);
        mailbox->recent = QList<MailboxMessage>{
            mail("Соколова Анна", "Отчёт за февраль: правки к пятнице", morning(9, 5), false),
            mail("Орлова Елена", "Пропуск на парковку", morning(17, 20, 3), true),
        };
        switch (state) {
        case HomeState::loading:
            news->loading = true;
            stories->count = 0;
            stories->loading = true;
            appeals->reloading = true;
            calendar->loading = true;
            break;
        case HomeState::content:
        case HomeState::calendar:
        case HomeState::mail:
        case HomeState::channels:
            break;
        case HomeState::empty:
            news->count = 0;
            stories->count = 0;
            appeals->ids = QStringList{};
            calendar->dayEvents = QList<HomeCalendarEvent>{};
            break;
        case HomeState::error:
            news->failed = true;
            appeals->ids = QStringList{};
            calendar->failed = true;
            calendar->error = QStringLiteral("Не удалось загрузить события календаря");
            break;
        case HomeState::dazezNotes:
            notes->required = true;
            calendar->updated = QDateTime();
            break;
        }
        HomeTabsState::Collaborators t;
        t.calendar = [this] { return calendar.get(); };
        t.mail = [this] { return mailbox.get(); };
        t.dazezNotes = [this] { return notes.get(); };
        t.isVesk = vesk;
        tabs = std::make_unique<HomeTabsState>(std::move(t));
        HomePageState::Collaborators p;
        p.sources = sources;
        p.tabs = tabs.get();
        p.isVesk = vesk;
        home = std::make_unique<HomePageState>(std::move(p));
        home->setDynamicBackground(true);
        HomePagesContext context;
        context.kit = &kit;
        context.state = home.get();
        context.tabs = tabs.get();
        context.channelRoomId = [](messenger::MessengerKnownChannel) {
            return QStringLiteral("!room:stand");
        };
        page = std::make_unique<HomePage>(context);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(size);
        page->show();
        settle(400);
        if (state == HomeState::mail) {
            spawn(tabs.get(), tabs->setCurrentTab(int(HomeTabType::mail)), "the shot's mail tab");
            settle(200);
        }
        // The board's lower part and the channels' cards, each with its picture.
        if (state == HomeState::channels) {
            if (QWidget* channels = page->findChild<QWidget*>(QStringLiteral("HomeChannelsSection")))
                page->sections()->verticalScrollBar()->setValue(channels->y() - 160);
        } else if (!vesk && state != HomeState::content && state != HomeState::loading) {
            // The tabs (or the card in their place) at the top of the view: the states differ there.
            if (QWidget* tabsSection = page->findChild<QWidget*>(QStringLiteral("HomeTabsSection")))
                page->sections()->verticalScrollBar()->setValue(tabsSection->y());
        }
        settle(400);
        return page->grab().toImage();
    }

    KitContext kit;
    FeatureSources sources;
    std::shared_ptr<FakeNews> news;
    std::shared_ptr<FakeStories> stories;
    std::shared_ptr<FakeAppeals> appeals;
    std::shared_ptr<FakeNotes> notes;
    std::shared_ptr<FakeCalendar> calendar;
    std::shared_ptr<FakeMail> mailbox;
    std::unique_ptr<HomeTabsState> tabs;
    std::unique_ptr<HomePageState> home;
    std::unique_ptr<HomePage> page;
};

} // namespace

void addWorkspaceHomeShots(QList<Shot>& shots, ScreensEnv& env) {
    struct Entry {
        const char* name;
        const char* label;
        bool vesk;
        HomeState state;
        QSize size = kWide;
    };
    const Entry entries[] = {
        {"home_office_loading", "Главный, загрузка", false, HomeState::loading},
        {"home_office_content", "Главный: истории, баннер, вкладки", false, HomeState::content},
        {"home_office_calendar", "Главный: встречи дня", false, HomeState::calendar},
        {"home_office_empty", "Главный: нет встреч и новостей", false, HomeState::empty},
        {"home_office_error", "Главный: ошибки календаря и новостей", false, HomeState::error},
        {"home_office_dazez_notes", "Главный: карточка Dazez Notes", false, HomeState::dazezNotes},
        {"home_office_mail", "Главный: письма", false, HomeState::mail},
        {"home_vesk_loading", "Вескполис, загрузка", true, HomeState::loading},
        {"home_vesk_content", "Вескполис", true, HomeState::content},
        {"home_vesk_empty", "Вескполис: нет новостей", true, HomeState::empty},
        {"home_office_channels", "Главный: доска и популярные каналы", false, HomeState::channels, QSize(820, 1400)},
        {"home_vesk_channels", "Вескполис: каналы", true, HomeState::channels, QSize(820, 1100)},
    };
    for (const Entry& e : entries) {
        const bool vesk = e.vesk;
        const HomeState state = e.state;
        shots.append(
            {QString::fromLatin1(e.name), QString::fromUtf8(e.label), e.size,
             [&env, vesk, state](QSize size) { return env.use<HomeFakes>().draw(size, vesk, state); }});
    }
}

const ShotsArea kWorkspaceHomeShotsArea(QStringLiteral("workspace_home"), addWorkspaceHomeShots);

} // namespace screens
