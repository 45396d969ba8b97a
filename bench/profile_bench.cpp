// The employee card of the held signed-in employee with 40 badges, the grid expanded, from the page's
// construction to its first paint at 840x720, offscreen:
//   BM_CardFirstPaint: the page over the current-user store and its badges store, as the route
//   builds it (the record's rows and the achievements come in later turns of the event loop);
//   BM_PlainSections: the same rows and the same achievements section built straight from the
//   record's values in one go.
// The card should paint first under 100 ms and within 1.5 times the plain sections. On a shared
// machine compare runs of --benchmark_min_time=1 --benchmark_repetitions=8
// --benchmark_enable_random_interleaving=true.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "ratio_reporter.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/user_details_page.h"
#include "zanth_profile/user_details/stores/badges_state_local.h"
#include "zanth_profile/user_details/ui/badges_section.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Times two ways of bringing the same employee's card to its first paint: the real page fed by its
// store, and the same rows and badges built by hand from the record. Both take their data from one
// HeldCard, built on first use and shared from then on. Each pass builds a widget tree, turns the
// event loop, renders into an image and then deletes the tree with the clock paused. The
// application is made in main before the benchmarks run, and the shared card is dropped before the
// application ends.
constexpr int kBadges = 40;
const QSize kPageSize(840, 720);

// Builds the record for both sides. BM_PlainSections dereferences the role, numbers, mail,
// address, workplace, director and department without checking them, so each of these has to stay
// filled here.
ZanthUser heldEmployee() {
    ZanthUser user(QStringLiteral("guid-ivan"));
    user.upn = QStringLiteral("ivan.petrov@go.lumo.test");
    user.surname = QStringLiteral("Петров");
    user.name = QStringLiteral("Иван");
    user.patronymic = QStringLiteral("Сергеевич");
    user.role = QStringLiteral("Ведущий инженер");
    user.internalNumber = QStringLiteral("000123");
    user.workPhone = QStringLiteral("1350");
    user.birthDate = QDate(1985, 3, 5);
    user.email = QStringLiteral("ivan.petrov@go.lumo.test");
    user.address = QStringLiteral("ул. Тестовая, 1");
    user.setWorkPlaceNumber(QStringLiteral("5-214"));
    Department unit;
    unit.name = QStringLiteral("Департамент ИТ");
    user.department = unit;
    auto boss = std::make_shared<ZanthUser>(QStringLiteral("guid-olga"));
    boss->upn = QStringLiteral("olga.smirnova@go.lumo.test");
    boss->surname = QStringLiteral("Смирнова");
    boss->name = QStringLiteral("Ольга");
    user.director = boss;
    QList<ZanthBadge> badges;
    // Ids and names count from 1, so the badges run from 1 to 40 and no two are alike.
    for (int i = 0; i < kBadges; ++i) {
        ZanthBadge badge(i + 1);
        badge.setName(QStringLiteral("Награда %1").arg(i + 1));
        badge.setDescription(QStringLiteral("За заслуги"));
        badge.assignedDate = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
        badges << badge;
    }
    user.setBadges(badges);
    return user;
}

// The signed-in employee stored and held by the current-user store.
struct HeldCard {
    // Members end in reverse order, so the folder is declared first and outlives the settings
    // whose file lies in it. The user store keeps a plain pointer to the settings and therefore
    // comes after them.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    KitContext kit;
    std::unique_ptr<UserState> user;
    ZanthUser record = heldEmployee();

    HeldCard() {
        settings = testing_support::makeSettings(dir.filePath(QStringLiteral("prefs.ini")),
                                                 std::make_shared<InMemorySecureStore>());
        // The record goes into the settings before the store exists, because the store is given
        // nothing but these settings and has to find its employee there during initialize().
        settings->setUser(record);
        kit.setOptimizedGraphics(true);
        UserState::Collaborators c;
        c.settings = settings.get();
        user = std::make_unique<UserState>(std::move(c));
        testing_support::runSync(user->initialize());
        // The badge count matters beyond the picture: BM_CardFirstPaint waits until its grid holds
        // exactly kBadges, and with any other number that wait would not end.
        if (!user->user() || !user->isCurrentUser() || user->user()->badges().size() != kBadges)
            throw std::runtime_error("the store holds no signed-in employee with the badges");
    }
};

// Made on first use, ended before the application is.
std::unique_ptr<HeldCard>& heldCard() {
    static std::unique_ptr<HeldCard> made;
    return made;
}

// Both benchmarks call this ahead of their timed loop, so the cost of storing and loading the
// employee stays out of the figures.
HeldCard& held() {
    if (!heldCard())
        heldCard() = std::make_unique<HeldCard>();
    return *heldCard();
}

// The painter ends when the function returns, so the frame is free to be saved or painted again by
// the caller.
void paint(QWidget* page, QImage& frame) {
    QPainter painter(&frame);
    page->render(&painter);
}

void BM_CardFirstPaint(benchmark::State& state) {
    HeldCard& f = held();
    QImage frame(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Made anew on each pass since the page takes it by move. The kit and the store in it are
        // borrowed from the shared HeldCard and outlive the page.
        UserDetailsPagesContext context;
        context.kit = &f.kit;
        context.user = f.user.get();
        auto* page = new UserDetailsPage(std::move(context));
        // Called on the fresh page before it is shown, so that opening the grid is part of the
        // measured time. The check after the paint confirms that all the badges are shown.
        page->badges().showOrHideBadges();
        page->resize(kPageSize);
        page->show();
        // The grid appears only in later turns of the event loop, so it is looked up again on each
        // turn. The null test comes first in the condition, which keeps the other two from
        // touching a grid that is not there yet.
        BadgesGrid* grid = nullptr;
        // Painted once the content and its achievements stand in the page.
        while (!(grid = page->findChild<BadgesGrid*>()) || grid->badgeCount() != kBadges || !grid->isVisible())
            QCoreApplication::processEvents();
        paint(page, frame);
        benchmark::DoNotOptimize(frame.constBits());
        // Saving the picture, checking the grid and tearing down the page are kept out of the
        // measured time.
        state.PauseTiming();
        // With the variable set, each pass writes over the same file, so the picture of the last
        // pass remains.
        if (!qEnvironmentVariableIsEmpty("PROFILE_BENCH_FRAMES"))
            frame.save(qEnvironmentVariable("PROFILE_BENCH_FRAMES") + QStringLiteral("/card.png"));
        // A grid can hold 40 badges and show fewer, which the wait above would let through. The
        // comparison needs them all shown, as the plain sections are built expanded.
        if (grid->shownBadges().size() != kBadges)
            state.SkipWithError("the grid is not expanded");
        delete page;
        // Qt leaves deleteLater() objects pending when processEvents() is called with no event
        // loop running. Sending their events here frees them now, so they do not pile up over the
        // passes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardFirstPaint)->Unit(benchmark::kMillisecond);

// The visible title and value double as the semantic labels. An empty title is allowed: the
// business card row passes one.
ZanthListTile* plainRow(KitContext& kit, const QString& title, const QString& value, QWidget* parent,
                        QWidget* leading = nullptr) {
    ZanthListTile::Settings settings;
    settings.title = title;
    settings.value = value;
    settings.leading = leading;
    settings.semanticLabelTitle = title;
    settings.semanticLabelValue = value;
    return new ZanthListTile(kit, settings, parent);
}

void BM_PlainSections(benchmark::State& state) {
    HeldCard& f = held();
    KitContext& kit = f.kit;
    const ZanthUser& u = f.record;
    QImage frame(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* page = new QScrollArea;
        // Lets the content follow the width of the viewport instead of keeping its own size hint.
        page->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(plainRow(kit, QStringLiteral("ФИО"), u.fullName(), content, Avatar::user(kit, u, 90, std::nullopt, nullptr)));
        column->addWidget(plainRow(kit, QStringLiteral("Должность"), *u.role, content));
        column->addWidget(plainRow(kit, QString(), QStringLiteral("Электронная визитка"), content));
        auto* top = new QWidget(content);
        // Equal stretch factors of 1 share the width among the three tiles.
        auto* topRow = new QHBoxLayout(top);
        topRow->addWidget(plainRow(kit, QStringLiteral("Табельный номер"), *u.internalNumber, top), 1);
        topRow->addWidget(plainRow(kit, QStringLiteral("Рабочий телефон"), *u.workPhone, top), 1);
        topRow->addWidget(plainRow(kit, QStringLiteral("День рождения"), QStringLiteral("5 марта"), top), 1);
        column->addWidget(top);
        column->addWidget(plainRow(kit, QStringLiteral("Корпоративная почта"), *u.email, content));
        column->addWidget(plainRow(kit, QStringLiteral("Руководитель"), u.director->fullName(), content));
        column->addWidget(plainRow(kit, QStringLiteral("Департамент / Подразделение"), u.department->name, content));
        column->addWidget(plainRow(kit, QStringLiteral("Адрес офиса"), *u.address, content));
        column->addWidget(plainRow(kit, QStringLiteral("Номер рабочего места"), *u.workPlaceNumber(), content));
        BadgesViewContext badges;
        badges.kit = &kit;
        BadgesSection::Values values;
        values.badges = u.badges();
        values.expanded = true;
        values.isCurrentUser = true;
        column->addWidget(new BadgesSection(badges, std::move(values), content));
        column->addStretch();
        // The scroll area takes ownership of the content here, so deleting the page below frees
        // every row with it.
        page->setWidget(content);
        page->resize(kPageSize);
        page->show();
        // A single turn is enough, with no wait as in BM_CardFirstPaint, because all the widgets
        // were built directly above.
        QCoreApplication::processEvents();
        paint(page, frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (!qEnvironmentVariableIsEmpty("PROFILE_BENCH_FRAMES"))
            frame.save(qEnvironmentVariable("PROFILE_BENCH_FRAMES") + QStringLiteral("/plain.png"));
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainSections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so the default has to be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    // Debug and info messages are switched off so that writing them does not add to the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_PlainSections", "BM_CardFirstPaint", "the card over its plain sections");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    // The holder is a function's static and would otherwise be destroyed only after main returns,
    // when the local QApplication is already gone.
    heldCard().reset();
    return 0;
}
