#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/services/ideas_repository.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <memory>

namespace zanth::ideas {
namespace {

const IdeaViewer kDetailIvan{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};

class IdeaDetail : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
    }
    void TearDown() override {
        page.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    IdeaDetailContext context() {
        IdeaDetailContext c;
        c.kit = &kit;
        c.store.repository = [this] { return repository.get(); };
        c.store.viewer = [] { return kDetailIvan; };
        c.openWizard = [this](IdeaPtr idea) { wizardFor.push_back(idea ? idea->id : -1); };
        c.openEstimate = [this](IdeaPtr idea) { estimateFor.push_back(idea ? idea->id : -1); };
        c.openUser = [this](const QString& upn) { usersOpened << upn; };
        c.showError = [this](QString error, QString) -> QCoro::Task<void> {
            errors << error;
            co_return;
        };
        return c;
    }
    void open(std::int64_t id, IdeaPtr idea = {}) {
        page = std::make_unique<IdeaDetailPage>(context(), id, std::move(idea));
        page->resize(900, 1600);
        page->show();
    }
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void waitLoaded() {
        waitUntil([this] { return !page->state().isLoading() && page->state().idea(); });
    }
    QStringList texts() {
        QStringList all;
        for (TextView* view : page->frame()->findChildren<TextView*>())
            if (view->isVisibleTo(page.get()))
                all << view->accessibleName();
        return all;
    }
    int count(const QString& objectName) {
        int n = 0;
        for (QWidget* w : page->frame()->findChildren<QWidget*>(objectName))
            n += w->isVisibleTo(page.get()) ? 1 : 0;
        return n;
    }

    KitContext kit;
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<IdeaDetailPage> page;
    std::vector<std::int64_t> wizardFor;
    std::vector<std::int64_t> estimateFor;
    QStringList usersOpened;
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
        if (std::string(c.button).empty()) {
            EXPECT_EQ(button, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->accessibleName().toStdString(), c.button) << c.id;
        wizardFor.clear();
        ASSERT_TRUE(button->findChild<InkSurface*>() && button->findChild<InkSurface*>()->trigger()) << c.id;
        EXPECT_EQ(wizardFor, std::vector<std::int64_t>{c.id});
    }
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
    idea->progress = {IdeaProgress{at, IdeaGroupedStatus::review, std::nullopt},
                      IdeaProgress{at.addDays(2), IdeaGroupedStatus::inWork, QStringLiteral("Передана в отдел АХО")},
                      IdeaProgress{at.addDays(4), IdeaGroupedStatus::inWork, std::nullopt}};
    open(9999, idea);
    waitUntil([this] { return !errors.isEmpty(); });
    ASSERT_TRUE(page->state().idea());
    EXPECT_EQ(page->state().idea()->name, idea->name) << "the failed load keeps the handed copy";
    QStringList shown = texts();
    for (const char* text : {"Умные переговорные", "Не удалось найти автора идеи", "Предварительный ответ №7",
                             "Финальный ответ", "Рассмотрение", "Передана в отдел АХО", "В работе"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_LT(shown.indexOf(QStringLiteral("Предварительный ответ №7")), shown.indexOf(QStringLiteral("Финальный ответ")));
    // The answers start collapsed and open on a tap.
    EXPECT_FALSE(shown.contains(QStringLiteral("Оценить стоимость экранов")));
    const auto tiles = page->frame()->findChildren<ZanthExpandedTileWidget*>();
    ASSERT_EQ(tiles.size(), 2);
    for (ZanthExpandedTileWidget* tile : tiles)
        tile->trigger();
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

TEST_F(IdeaDetail, ADraftsHistoryAndAnEstimateBeyondFiveStarsAreHeldInBounds) {
    auto draft = std::make_shared<Idea>();
    draft->id = 9998;
    draft->rawStatus = IdeaStatus::draft;
    draft->progress = {IdeaProgress{QDateTime::currentDateTime(), IdeaGroupedStatus::draft, std::nullopt}};
    open(9998, draft);
    waitUntil([this] { return !errors.isEmpty(); });
    EXPECT_EQ(count(QStringLiteral("IdeaDetailPage__ideaProgress")), 0);

    errors.clear();
    auto rated = std::make_shared<Idea>();
    rated->id = 9997;
    rated->rawStatus = IdeaStatus::completed;
    ZanthUser author;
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

} // namespace
} // namespace zanth::ideas
