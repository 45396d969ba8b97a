#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/services/ideas_repository.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>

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
    const QStringList shown = texts();
    for (const char* text : {"Умные переговорные", "Не удалось найти автора идеи", "Предварительный ответ №7",
                             "Оценить стоимость экранов", "Финальный ответ", "Внедряем в трёх офисах", "Рассмотрение",
                             "Передана в отдел АХО", "В работе"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_LT(shown.indexOf(QStringLiteral("Предварительный ответ №7")), shown.indexOf(QStringLiteral("Финальный ответ")));
    EXPECT_EQ(count(QStringLiteral("IdeaDetailPage__progressEntry")), 3);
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
}

} // namespace
} // namespace zanth::ideas
