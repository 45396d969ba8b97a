/*
 * Shows the information page over a signed-in stand and checks its cards, sections, document rows
 * and sheets. For each page open scripts the reply to the main instruction search, loads it into
 * the instructions state and only then builds the page, so the layout starts from a known number
 * of entries. Taps end in recorders for routes, opened instructions and sheets, which the tests
 * compare. The last test checks the salary card's title rule without a page.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/ui/components/services_page_section_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_information/pages/information_page.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/stores/instructions_state.h"
#include "zanth_information/ui/document_sheet.h"
#include "zanth_information/ui/instruction_list_item.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

#include <memory>

namespace zanth::information {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

const char* const kMainSearch = "/lumo-cms/api/v1/content/search";

// Ids run from 100 in the order of the titles, so a tap on the first served entry is recorded as
// 100. The count may not exceed the four titles.
std::string mainPage(int count) {
    bj::array data;
    const char* titles[] = {"Карта-зарплатная", "Подключение к сети", "Отпуск", "Пропуск"};
    for (int i = 0; i < count; ++i)
        data.push_back(bj::object{{"id", 100 + i}, {"title", titles[i]}, {"status", "PUBLISH"}});
    return bj::serialize(bj::object{{"success", true}, {"total", count}, {"data", std::move(data)}});
}

class InformationPageStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<CmsInstructionsRepository>(
            api(), userErrors(), ServiceRegistry::instance().get<UserActionsRepository>());
        // The state asks for the repository through the lambda, so the repository has to outlive
        // it; TearDown therefore destroys page, state and repository in that order.
        instructions = std::make_unique<InstructionsState>([this] { return repository.get(); });
        runSync(instructions->initialize());
    }
    void TearDown() override {
        page.reset();
        instructions.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // May be called again within a test: the new page is built before the old one is destroyed,
    // while routes, opened and sheets keep what earlier pages recorded.
    void open(int mainItems, bool marketplace = false) {
        // Held in a named local because the script receives only a pointer to its characters,
        // which must stay valid until the fetch below has finished.
        const std::string reply = mainPage(mainItems);
        // Has to be in place before initialize() sends the request it answers.
        stand.script({.method = "POST", .path = kMainSearch, .status = 200, .json = reply.c_str()});
        runSync(instructions->mainInstructionState()->initialize());
        InformationPagesContext c;
        c.kit = &kit;
        c.instructions = instructions.get();
        c.isMarketPlaceUser = [marketplace] { return marketplace; };
        c.openRoute = [this](const QString& route) { routes << route; };
        c.openInstruction = [this](const CmsInstruction& i) { opened << i.id; };
        // Takes ownership of the sheet, which then lives until the fixture is destroyed. The kit
        // is declared earlier and so goes later.
        c.showSheet = [this](QWidget* sheet) { sheets.emplace_back(sheet); };
        page = std::make_unique<InformationPage>(c);
        page->resize(800, 3000);
        page->show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    // Compares the whole title and gives null when no card has it, which is how the absence of the
    // insurance card is detected.
    ZanthDashboardCard* cardTitled(const QString& title) {
        for (auto* card : page->findChildren<ZanthDashboardCard*>())
            if (card->titleView()->text() == title)
                return card;
        return nullptr;
    }

    KitContext kit;
    std::unique_ptr<CmsInstructionsRepository> repository;
    std::unique_ptr<InstructionsState> instructions;
    std::unique_ptr<InformationPage> page;
    QStringList routes;
    QList<std::int64_t> opened;
    std::vector<std::unique_ptr<QWidget>> sheets;
};

TEST_F(InformationPageStand, TheBenefitsLeaveOutTheInsuranceForTheMarketplaceUser) {
    for (bool marketplace : {false, true}) {
        SCOPED_TRACE(marketplace);
        open(2, marketplace);
        EXPECT_EQ(cardTitled(QStringLiteral("Личное страхование")) != nullptr, !marketplace);
        ZanthDashboardCard* offers = cardTitled(QStringLiteral("Предложения для сотрудников"));
        ZanthDashboardCard* discounts = cardTitled(QStringLiteral("Скидки и льготы"));
        ASSERT_TRUE(offers && discounts);
        // Without the insurance card the two remaining cards share the row equally; with it their
        // widths must differ. One comparison against the flag covers both cases.
        EXPECT_EQ(offers->width() == discounts->width(), marketplace) << offers->width() << " " << discounts->width();
    }
}

TEST_F(InformationPageStand, TheInstructionsSectionTakesTheLayoutOfItsCount) {
    // The first steps card is always in front, so 0 served gives 1 card and 1 gives 2, but 2 and 3
    // both give 3: the section stops there. Two columns of 368 with 16 between them fill the 752.
    const struct {
        int served;
        QList<QSize> sizes; // of the entries in order, at a content width of 752
        int spacing;
    } cases[] = {
        {0, {QSize(752, 68)}, 8},
        {1, {QSize(368, 156), QSize(368, 156)}, 20},
        {2, {QSize(368, 68), QSize(368, 68), QSize(368, 156)}, 20},
        {3, {QSize(368, 68), QSize(368, 68), QSize(368, 156)}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        open(c.served);
        auto* section = qobject_cast<ServicesPageSectionWrapper*>(page->instructionsSection());
        ASSERT_TRUE(section);
        const QList<ZanthDashboardCard*> cards = page->instructionCards();
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(cards.size(), c.sizes.size());
        for (int i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i]->size(), c.sizes[i]) << i;
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the extra 1. A title with its bottom at 23 and a card at 44 leave a gap of 20.
        EXPECT_EQ(cards[0]->mapTo(section, QPoint()).y() - section->titleView()->geometry().bottom() - 1, c.spacing)
            << "the gap under the title";
        EXPECT_EQ(cards[0]->titleView()->text(), QStringLiteral("Первые шаги в Компании"));
    }
    // The first steps open their page, another entry its instruction.
    cardTitled(QStringLiteral("Первые шаги в Компании"))->surface()->trigger();
    // The page of the last case is still open here, with three instructions served, and this title
    // is the first of them, id 100.
    cardTitled(QStringLiteral("Карта-зарплатная"))->surface()->trigger();
    EXPECT_EQ(routes, QStringList{"employee_first_steps"});
    EXPECT_EQ(opened, QList<std::int64_t>{100});
}

TEST_F(InformationPageStand, OnlyTheInstructionsShowAllAndTheDocumentsOpenTheirSheets) {
    open(1);
    QStringList withLink;
    // link() is null for a section without a link, so the list ends up holding just the titles of
    // those that have one.
    for (auto* section : page->findChildren<ServicesPageSectionWrapper*>())
        if (section->link())
            withLink << section->titleView()->text();
    EXPECT_EQ(withLink, QStringList{"Инструкции"});
    page->findChild<ServicesPageSectionWrapper*>(QStringLiteral("InformationPage__instructions"))->link()->trigger();
    cardTitled(QStringLiteral("Наша история развития"))->surface()->trigger();
    EXPECT_EQ(routes, (QStringList{"instructions_page", "company_history"}));

    const auto rows = page->findChildren<InstructionListItem*>(QStringLiteral("InstructionsPage__listItem"));
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.last()->tile()->clickable()->inkSurface()->accessibleName(),
              QStringLiteral("Политика информационной безопасности"));
    rows.first()->tile()->clickable()->inkSurface()->trigger();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(qobject_cast<DocumentSheet*>(sheets[0].get()));
}

TEST(InformationPagePictures, TheSalaryCardGoesWithTheLowerCaseWordAtItsStart) {
    // The match is case-sensitive and must begin a word. A hyphen counts as a word boundary, so
    // the second title passes, while the capital letter in the fourth and the prefix in the fifth
    // rule them out.
    const struct {
        const char* title;
        bool salary;
    } cases[] = {{"Оформление зарплатной карты", true}, {"Карта-зарплатная", true}, {"зарплатная карта", true},
                 {"Зарплатная карта", false}, {"Незарплатный вопрос", false}, {"Отпуск", false}};
    for (const auto& c : cases)
        EXPECT_EQ(InformationPage::namesSalaryCard(QString::fromUtf8(c.title)), c.salary) << c.title;
}

} // namespace
} // namespace zanth::information
