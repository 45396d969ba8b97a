/*
 * Runs the idea detail page as a live widget over the signed-in stand. A test calls open() with an
 * id and perhaps a handmade idea, spins the event loop until loading ends, and then reads labels,
 * counts and positions from the widget tree. For the stand's own ideas the end is a loaded state;
 * several tests with handmade ideas expect the load to fail and take the first entry in errors as
 * the signal. What the page asks of its surroundings lands in the fixture's lists. open() builds
 * the context afresh, so a window for dialogs must exist before it is called.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_media/media_test_files.h"
#include "zanth_common/ui/components/files/zanth_file_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace zanth::ideas {
namespace {

// One address in two spellings, lower case and mixed case. Its upn is optional, so a test that
// needs the plain string unwraps it.
const IdeaViewer kDetailIvan{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};

// Owns what the page borrows. The context handed to the page holds raw pointers and lambdas that
// capture this fixture, so the page may not outlive it.
class IdeaDetail : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // Comes after the base SetUp because api() and userErrors() belong to the signed-in stand.
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
    }
    void TearDown() override {
        // The page goes first: its context points into the window's modals and reaches the
        // repository through a lambda. The stand goes last, since the repository was built on its
        // api().
        page.reset();
        window.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    IdeaDetailContext context() {
        IdeaDetailContext c;
        c.kit = &kit;
        c.store.repository = [this] { return repository.get(); };
        c.store.viewer = [] { return kDetailIvan; };
        // The pointer is read once, here. A window made after open() would not reach a page
        // already built, and without a window modals keeps its default.
        if (window)
            c.modals = window->modals.get();
        // A null idea is recorded as -1, so a wrong call shows up as a failed comparison instead
        // of a crash.
        c.openWizard = [this](IdeaPtr idea) { wizardFor.push_back(idea ? idea->id : -1); };
        c.openEstimate = [this](IdeaPtr idea) { estimateFor.push_back(idea ? idea->id : -1); };
        c.openUser = [this](const QString& upn) { usersOpened << upn; };
        // Records the name of every file in the list handed over and drops the index, so the
        // length of filesOpened also tells how many files were passed.
        c.openFiles = [this](const QList<AttachedFile>& files, int) {
            for (const AttachedFile& file : files)
                filesOpened << file.name();
        };
        // Keeps the first string and ends at once, so the page never waits here for a user to
        // close an error. Several tests poll errors to learn that a load has failed.
        c.showError = [this](QString error, QString) -> QCoro::Task<void> {
            errors << error;
            co_return;
        };
        return c;
    }
    // Returns without waiting for the load; the caller follows with one of the waits. On a second
    // call the new page is built before the old one is destroyed, because make_unique runs before
    // the assignment.
    void open(std::int64_t id, IdeaPtr idea = {}) {
        page = std::make_unique<IdeaDetailPage>(context(), id, std::move(idea));
        page->resize(900, 1600);
        page->show();
    }
    // Running out of the ten seconds is not a failure in itself: the method simply returns, and
    // the caller's own expectations have to notice that the condition was not met.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The condition can turn true in the middle of a chain of events. A few more rounds let
        // queued follow-up work reach the widgets before the test reads them.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asks for an idea as well as for the end of loading, so a load that fails with no idea at
    // hand uses up the whole deadline. Tests that expect a failure wait on errors instead.
    void waitLoaded() {
        waitUntil([this] { return !page->state().isLoading() && page->state().idea(); });
    }
    // Gathers accessible names, not drawn text, and skips views hidden inside the page. That is
    // how a collapsed tile's content counts as not shown.
    QStringList texts() {
        QStringList all;
        for (TextView* view : page->frame()->findChildren<TextView*>())
            if (view->isVisibleTo(page.get()))
                all << view->accessibleName();
        return all;
    }
    // Counts only widgets visible within the page, so a control that exists but is hidden gives 0,
    // the same as one that was never built.
    int count(const QString& objectName) {
        int n = 0;
        for (QWidget* w : page->frame()->findChildren<QWidget*>(objectName))
            n += w->isVisibleTo(page.get()) ? 1 : 0;
        return n;
    }

    KitContext kit;
    std::unique_ptr<testsupport::MediaWindow> window; // set: the page's dialogs open over it
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<IdeaDetailPage> page;
    std::vector<std::int64_t> wizardFor;
    std::vector<std::int64_t> estimateFor;
    QStringList usersOpened;
    QStringList filesOpened;
    QStringList errors;
};

TEST_F(IdeaDetail, TheStandsIdeasOfferTheirOneBottomActionUnderTheirTitle) {
    struct Case {
        std::int64_t id;
        const char* title;
        const char* button; // "" : none
        bool bin;
    };
    const std::vector<Case> cases{
        {1, "Черновик", "Редактировать черновик", true},
        {2, "Моя идея №2", "Редактировать", true},
        {19, "Идея №19", "", false},
        {10, "Идея №10", "", false},
    };
    for (const Case& c : cases) {
        open(c.id);
        waitLoaded();
        ASSERT_TRUE(page->state().idea()) << c.id;
        EXPECT_EQ(page->state().pageTitle().toStdString(), c.title) << c.id;
        EXPECT_EQ(count(QStringLiteral("IdeaDetailPage__delete")), c.bin ? 1 : 0) << c.id;
        ZanthActionButton* button = page->bottomButton();
        // An idea with no action must have no button at all, not a disabled one, and there is
        // nothing further to press for this case.
        if (std::string(c.button).empty()) {
            EXPECT_EQ(button, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->accessibleName().toStdString(), c.button) << c.id;
        // Emptied for each case so that the comparison below holds one id: for idea 2 it must be
        // {2}, not {1, 2}.
        wizardFor.clear();
        // trigger() reports whether the press was taken, so an inert button fails here, before the
        // wizard check.
        ASSERT_TRUE(button->findChild<InkSurface*>() && button->findChild<InkSurface*>()->trigger()) << c.id;
        EXPECT_EQ(wizardFor, std::vector<std::int64_t>{c.id});
    }
    // Checked once after the loop, so it covers the loads of all four ideas.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(IdeaDetail, AHandedIdeaShowsAtOnceAndStaysWhenItsLoadFails) {
    auto idea = std::make_shared<Idea>();
    idea->id = 9999;
    idea->name = QStringLiteral("Умные переговорные");
    idea->description = QStringLiteral("Бронирование с экрана у двери");
    idea->rawStatus = IdeaStatus::inWork;
    idea->finalDecision = QStringLiteral("Внедряем в трёх офисах");
    IdeaPreliminaryAnswer answer;
    answer.id = 7;
    answer.task = QStringLiteral("Оценить стоимость экранов");
    idea->preliminaryAnswers = {answer};
    const QDateTime at(QDate(2026, 2, 1), QTime(9, 30));
    // Only the middle step carries a text of its own. The steps lie two days apart, on 1, 3 and 5
    // February, and are given in that order.
    idea->progress = {IdeaProgress{at, IdeaGroupedStatus::review, std::nullopt},
                      IdeaProgress{at.addDays(2), IdeaGroupedStatus::inWork, QStringLiteral("Передана в отдел АХО")},
                      IdeaProgress{at.addDays(4), IdeaGroupedStatus::inWork, std::nullopt}};
    open(9999, idea);
    // The stand's load of this id ends in an error, and only after that error is it worth checking
    // that the handed idea is still there.
    waitUntil([this] { return !errors.isEmpty(); });
    ASSERT_TRUE(page->state().idea());
    EXPECT_EQ(page->state().idea()->name, idea->name) << "the failed load keeps the handed copy";
    QStringList shown = texts();
    for (const char* text : {"Умные переговорные", "Не удалось найти автора идеи", "Предварительный ответ №7",
                             "Финальный ответ", "Рассмотрение", "Передана в отдел АХО", "В работе"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    // indexOf gives -1 for a text that is missing, so this comparison means something only
    // together with the loop above, which checks that both headings are present.
    EXPECT_LT(shown.indexOf(QStringLiteral("Предварительный ответ №7")), shown.indexOf(QStringLiteral("Финальный ответ")));
    // The answers start collapsed and open on a tap.
    EXPECT_FALSE(shown.contains(QStringLiteral("Оценить стоимость экранов")));
    const auto tiles = page->frame()->findChildren<ZanthExpandedTileWidget*>();
    // One tile for the single preliminary answer and one for the final decision.
    ASSERT_EQ(tiles.size(), 2);
    for (ZanthExpandedTileWidget* tile : tiles)
        tile->trigger();
    // The tiles open with an animation, so the texts are read again only when both have come to
    // rest.
    waitUntil([&] { return std::all_of(tiles.begin(), tiles.end(), [](auto* t) { return !t->isAnimating(); }); });
    shown = texts();
    for (const char* text : {"Оценить стоимость экранов", "Внедряем в трёх офисах", "Предварительный срок реализации"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(count(QStringLiteral("IdeaDetailPage__progressEntry")), 3);
    // Three steps: three markers joined by two lines, each level with its entry.
    QList<QWidget*> markers;
    for (QWidget* w : page->frame()->findChildren<QWidget*>(QStringLiteral("IdeaDetailPage__progressMarker")))
        markers << w;
    ASSERT_EQ(markers.size(), 3);
    const auto entries = page->frame()->findChildren<QWidget*>(QStringLiteral("IdeaDetailPage__progressEntry"));
    // Markers and entries are paired by their order in the widget tree. Their own coordinates are
    // relative to their parents, so both are mapped to the page before the heights are compared.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(markers[i]->mapTo(page.get(), QPoint()).y(), entries[i]->mapTo(page.get(), QPoint()).y()) << i;
    // The line of a marker runs down its row: all but the last are taller than the circle.
    EXPECT_GT(markers[0]->height(), 40);
    EXPECT_GT(markers[1]->height(), 40);
    // No author: the row names it and leads nowhere.
    auto* author = page->frame()->findChild<InkSurface*>(QStringLiteral("IdeaDetailPage__author"));
    ASSERT_TRUE(author);
    EXPECT_FALSE(author->isInteractive());
    EXPECT_EQ(page->bottomButton(), nullptr) << "another's idea in work offers nothing";
}

// Two limits in one test: a draft's single history entry brings up no progress block, and a rating
// of 9 fills 5 stars.
TEST_F(IdeaDetail, ADraftsHistoryAndAnEstimateBeyondFiveStarsAreHeldInBounds) {
    auto draft = std::make_shared<Idea>();
    draft->id = 9998;
    draft->rawStatus = IdeaStatus::draft;
    draft->progress = {IdeaProgress{QDateTime::currentDateTime(), IdeaGroupedStatus::draft, std::nullopt}};
    open(9998, draft);
    waitUntil([this] { return !errors.isEmpty(); });
    EXPECT_EQ(count(QStringLiteral("IdeaDetailPage__ideaProgress")), 0);

    // Without this the error left by the draft's load would satisfy the next wait at once, before
    // the second page had finished its own.
    errors.clear();
    auto rated = std::make_shared<Idea>();
    rated->id = 9997;
    rated->rawStatus = IdeaStatus::completed;
    ZanthUser author;
    // The author is the viewer himself, and the same upn is what a tap on the author row must hand
    // to openUser further down.
    author.upn = kDetailIvan.upn;
    rated->author = author;
    rated->progress = {IdeaProgress{QDateTime::currentDateTime().addDays(-3), IdeaGroupedStatus::completed, std::nullopt}};
    rated->estimateRating = 9;
    rated->estimateComment = QStringLiteral("Работает отлично");
    open(9997, rated);
    waitUntil([this] { return !errors.isEmpty(); });
    auto* rating = page->frame()->findChild<Rating*>(QStringLiteral("IdeaDetailPage__rating"));
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->filledCount(), 5);
    EXPECT_TRUE(texts().contains(QStringLiteral("Работает отлично")));
    // An author the directory knows is a link to the card.
    auto* authorRow = page->frame()->findChild<InkSurface*>(QStringLiteral("IdeaDetailPage__author"));
    ASSERT_TRUE(authorRow);
    ASSERT_TRUE(authorRow->trigger());
    EXPECT_EQ(usersOpened, QStringList{*kDetailIvan.upn});
}

TEST_F(IdeaDetail, AttachedFilesAreNamedByTheirStoredNamesOnTheTileAndWhenOpened) {
    open(3);
    waitLoaded();
    ASSERT_TRUE(page->state().idea());
    QStringList tiles;
    ZanthFileWrapper* pdf = nullptr;
    for (ZanthFileWrapper* tile : page->frame()->findChildren<ZanthFileWrapper*>()) {
        tiles << tile->accessibleName();
        if (tile->accessibleName() == QStringLiteral("смета.pdf"))
            pdf = tile;
    }
    // Sorting makes the check independent of tile order. The Latin name comes before the Cyrillic
    // one because QString compares by code unit.
    tiles.sort();
    EXPECT_EQ(tiles, (QStringList{QStringLiteral("plan.png"), QStringLiteral("смета.pdf")}));
    QStringList written;
    // Looks at the drawn text too: a tile could announce the right name through its accessible
    // name and still show something else.
    for (ZanthFileWrapper* tile : page->frame()->findChildren<ZanthFileWrapper*>())
        for (TextView* view : tile->findChildren<TextView*>())
            written << view->text();
    EXPECT_TRUE(written.contains(QStringLiteral("смета.pdf"))) << written.join('|').toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("9202")));
    // The viewer is handed the same name, from the keyboard as from the mouse.
    ASSERT_NE(pdf, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the result can be checked on the next line.
    QApplication::sendEvent(pdf, &enter);
    // Two files are attached, yet one entry is expected: the tile passes on its own file only.
    EXPECT_EQ(filesOpened, QStringList{QStringLiteral("смета.pdf")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(IdeaDetail, EachEffectTileExplainsItsFigureInAPopupFromATapOrTheKeyboard) {
    auto idea = std::make_shared<Idea>();
    idea->id = 9996;
    idea->rawStatus = IdeaStatus::inWork;
    idea->effectType = IdeaEffectType::economy;
    IdeaEconomicEffect economy;
    // The page is given finished figures. The two parts add up to the total, 2408250 + 1605500 =
    // 4013750, while the inputs such as 10 operations of 3 minutes are what the popups list.
    economy.operationPerDay = 10;
    economy.timePerOperation = 3;
    economy.calculatedEconomy = 2408250;
    economy.resourceName = QStringLiteral("Бумага");
    economy.consumptionPerDay = 2;
    economy.consumptionPrice = 50;
    economy.calculatedResourceEconomy = 1605500;
    economy.totalEconomy = 4013750;
    idea->economicEffect = economy;
    // tile is a position among the effect tiles: 0 for time, 1 for the resource, 2 for the total.
    // shown lists texts the popup must contain; others may be there as well.
    struct Case {
        int tile;
        bool viaKeyboard;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {0, false, {"Введенные данные:", "Кол-во операций в день", "10", "Время на одну операцию, мин", "3"}},
        {1, true, {"Введенные данные:", "Наименование ресурса", "Бумага", "Расход ресурса в день, шт", "2", "Стоимость ресурса, руб", "50"}},
        {2, true, {"Итоговый экономический эффект рассчитывается путем сложения двух предыдущих, либо одного из рассчитанных"}},
    };
    for (const Case& c : cases) {
        // Made before open(), because context() takes the modals from the window at that moment. A
        // new window for each case also means that the search below cannot find the previous
        // popup.
        window = std::make_unique<testsupport::MediaWindow>(QSize(800, 1000));
        open(idea->id, idea);
        // Runs the window's own step and the application's events by turns, since the popup needs
        // both to appear and settle.
        const auto settle = [this] {
            for (int i = 0; i < 5; ++i) {
                window->run();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        };
        settle();
        const auto tiles = page->frame()->findChildren<IdeaEffectStatistic*>();
        ASSERT_EQ(tiles.size(), 3) << "time, resource and the total";
        ZanthClickable* clickable = tiles[c.tile]->clickable();
        ASSERT_TRUE(clickable);
        // The tile presses in as a card does: its tap and keys come through the scaling card.
        QWidget* control = clickable->scaleTap() ? static_cast<QWidget*>(clickable->scaleTap())
                                                 : static_cast<QWidget*>(clickable->inkSurface());
        ASSERT_TRUE(control);
        if (c.viaKeyboard) {
            EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << "a Tab stop";
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
            QApplication::sendEvent(control, &space);
            // The release follows the press so that the control sees a complete keystroke, as from
            // a real keyboard.
            QKeyEvent released(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
            QApplication::sendEvent(control, &released);
        } else {
            const QPointF at = QRectF(control->rect()).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(control, &press);
            // On release the button that changed is still the left one, but the set of buttons
            // held down is already empty, as Qt reports it for a real mouse.
            QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(control, &release);
        }
        QWidget* popup = nullptr;
        QDeadlineTimer deadline(5000);
        // The popup is looked for under the window, not the page, because dialogs open over the
        // page. It may take several rounds to appear, so the search repeats for up to five
        // seconds.
        while (!(popup = window->window.findChild<QWidget*>(QStringLiteral("YourIdeasDialogs__popupInformation"))) &&
               !deadline.hasExpired())
            settle();
        ASSERT_TRUE(popup) << "tile " << c.tile;
        settle();
        QStringList texts;
        for (TextView* view : popup->findChildren<TextView*>())
            texts << view->text();
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << "tile " << c.tile << ": " << text.toStdString() << " in "
                                              << texts.join(QLatin1Char('|')).toStdString();
        // The page leaves before the window whose modals it points to. If an assertion ends the
        // test early, TearDown releases them in the same order.
        page.reset();
        window.reset();
    }
}

TEST_F(IdeaDetail, FiveHundredStepsTwoHundredAnswersAndAHundredKilobyteDecisionAllShow) {
    auto idea = std::make_shared<Idea>();
    idea->id = 9995;
    idea->rawStatus = IdeaStatus::inWork;
    QString decision;
    // The size counts UTF-16 units. The sentence has 27 of them, so the loop stops after 3793
    // rounds at 102411, the first multiple not below 102400.
    while (decision.size() < 100 * 1024)
        decision += QStringLiteral("Решение принято комиссией. ");
    // A distinct ending, so that a text cut short cannot equal the full one.
    decision += QStringLiteral("Конец решения");
    idea->finalDecision = decision;
    for (int i = 1; i <= 200; ++i) {
        IdeaPreliminaryAnswer answer;
        answer.id = i;
        answer.task = QStringLiteral("Задача %1").arg(i);
        idea->preliminaryAnswers.append(answer);
    }
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    // One step an hour, which puts the last one 499 hours after the first. The LL suffix keeps the
    // multiplication in 64 bits.
    for (int i = 0; i < 500; ++i)
        idea->progress.append(IdeaProgress{start.addSecs(3600LL * i), IdeaGroupedStatus::review, std::nullopt});
    open(idea->id, idea);
    waitUntil([this] { return !errors.isEmpty(); });
    EXPECT_EQ(page->frame()->findChildren<QWidget*>(QStringLiteral("IdeaDetailPage__progressMarker")).size(), 500);
    const auto tiles = page->frame()->findChildren<ZanthExpandedTileWidget*>();
    ASSERT_EQ(tiles.size(), 201) << "every answer and the decision";
    // The decision, last, opens whole.
    ZanthExpandedTileWidget* last = tiles.last();
    last->trigger();
    waitUntil([&] { return !last->isAnimating(); });
    bool whole = false;
    // Both conditions must hold for the same view: the complete text, and visible once the tile is
    // open.
    for (TextView* view : last->findChildren<TextView*>())
        whole = whole || (view->text() == decision && view->isVisibleTo(page.get()));
    EXPECT_TRUE(whole);
    EXPECT_EQ(page->state().idea()->progress.size(), 500);
}

} // namespace
} // namespace zanth::ideas
