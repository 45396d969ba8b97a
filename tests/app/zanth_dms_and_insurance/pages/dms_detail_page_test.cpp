// The insurance detail page offscreen on a frozen clock: each kind's texts and contacts, the
// policy block and the calculator's link by the policy, the group insurer's dialling.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace zanth::dms {
namespace {

// Builds the insurance detail page offscreen and checks what it shows and what its controls call.
// A route value is turned into a kind, and the page is opened with the fixture's policy state,
// insurers and callbacks. The tests then read the page's texts or find its child widgets, and
// press keys to reach the calculator or the dialler. The policy state is shared by the pages
// opened in one test, so a change to it, including the hidden calculator, carries over to later
// pages.
class DmsDetailPage : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        testing_support::FrozenTimeTest::SetUp();
        // On 5 March the default start is 1 April, early enough for the calculator to be offered.
        // A test that needs it hidden moves the clock itself.
        freezeAt(local(2025, 3, 5, 9));
        insurers.medical.name = QStringLiteral("Пример Страхование");
        insurers.medical.hotline = QStringLiteral("8 800 000-00-00");
        insurers.medical.site = QStringLiteral("https://insurer.example.invalid");
        insurers.group.name = QStringLiteral("Группа Страхование");
        insurers.group.headOfLossSettlement = QStringLiteral("Иванова Мария");
        insurers.group.phone = QStringLiteral("8 (495) 000-00-00");
        insurers.group.extension = QStringLiteral("1234");
        insurers.group.mail = QStringLiteral("claims@group.example.invalid");
    }
    // The page gets a pointer to the fixture's policy state, and its callbacks capture the
    // fixture, so the returned page must be destroyed before the fixture. Events are processed
    // once after show() so that the widgets can be examined straight away.
    std::unique_ptr<DmsAndInsuranceDetailPage> open(const QString& routeValue, bool mainOffice = false) {
        DmsAndInsuranceDetailPage::Settings s;
        s.type = dmsAndInsuranceFromRouteValue(routeValue);
        s.isMainOffice = mainOffice;
        s.policy = &policy;
        s.insurers = insurers;
        s.openCalculator = [this] { ++calculatorOpened; };
        // Joins both parts of the number into one entry, so a test compares the complete dialling
        // string.
        s.dial = [this](const QString& digits, const QString& after) { dialled << digits + after; };
        auto page = std::make_unique<DmsAndInsuranceDetailPage>(kit, s);
        page->resize(639, 4000);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    static int bulletCount(const QWidget& page) { return page.findChildren<ZanthPointedListItem*>().size(); }

    KitContext kit;
    // The lookup gives no repository, so nothing can be fetched; tests put a policy in through
    // bindableDms().
    DmsState policy{[]() -> DmsRepository* { return nullptr; }};
    Insurers insurers;
    int calculatorOpened = 0;
    QStringList dialled;
};

TEST_F(DmsDetailPage, EachRouteValueShowsItsKindsTextsAndItsInsurersContacts) {
    struct Case {
        QString routeValue;
        QString firstText;
        QString contactHeading;
    };
    // The last two route values match no kind exactly, so they open the travel page: "DMS-POLICY"
    // differs only in case, and the other is empty. The life and accident pages name the group
    // insurer's contact, the others the medical insurer.
    const Case cases[] = {
        {"life-insurance", "Договор страхования от несчастных случаев и болезней",
         "Начальник отдела урегулирования убытков Иванова Мария"},
        {"accident-insurance", QString::fromUtf8("Договор страхования  от\u00a0несчастных случаев"),
         "Начальник отдела урегулирования убытков Иванова Мария"},
        {"dms-policy", "Уважаемые коллеги!", "Пример Страхование"},
        {"DMS-POLICY", "В рамках Договора добровольного медицинского страхования, сотрудники компании, "
                       "застрахованные по программам «Бизнес», «Бизнес РФ», «Стандарт», «Стандарт РФ» могут "
                       "бесплатно оформить Полис выезжающих за рубеж.",
         "Пример Страхование"},
        {"", "В рамках Договора добровольного медицинского страхования, сотрудники компании, "
             "застрахованные по программам «Бизнес», «Бизнес РФ», «Стандарт», «Стандарт РФ» могут "
             "бесплатно оформить Полис выезжающих за рубеж.",
         "Пример Страхование"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routeValue.toStdString());
        auto page = open(c.routeValue);
        const QStringList texts = page->texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.contains(c.firstText)) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(c.contactHeading));
        // The heading is accepted in either letter case.
        EXPECT_TRUE(texts.contains(QStringLiteral("КОНТАКТЫ")) || texts.contains(QStringLiteral("Контакты")));
        // Texts are templates with names in braces, so a brace that is still there means a value
        // was not filled in.
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains('{')) << "a placeholder left in " << t.toStdString();
    }
    auto life = open("life-insurance");
    // The insurer's name in this sentence comes from the settings, which shows that the template
    // was filled and not merely stripped.
    EXPECT_TRUE(life->texts().contains(
        "Договор страхования жизни от несчастных случаев и болезней заключён с Группа Страхование. Все сотрудники "
        "компании застрахованы с первого дня работы, 24 часа в сутки."));
}

TEST_F(DmsDetailPage, TheMainOfficeIsOfferedFiveServicesAndEveryoneElseFour) {
    auto main = open("dms-policy", true);
    auto other = open("dms-policy", false);
    // The route is the same for both pages, so only the main office flag can account for the extra
    // item.
    EXPECT_EQ(bulletCount(*main), 5);
    EXPECT_EQ(bulletCount(*other), 4);
}

TEST_F(DmsDetailPage, ThePolicyBlockAndTheCalculatorLinkFollowThePolicy) {
    auto empty = open("dms-policy");
    // The block itself exists even without a policy; it just holds no text.
    EXPECT_TRUE(empty->policyBlock()->findChildren<TextView*>().isEmpty()) << "no policy, no rows";
    EXPECT_EQ(empty->calculatorLink(), nullptr);

    // A policy without a programme still shows its number, but the programme row is left out and
    // there is no calculator link, as there is no cost to compare with.
    Dms withoutProgramme;
    withoutProgramme.policyNumber = QStringLiteral("001-77-000123");
    withoutProgramme.location = QStringLiteral("Москва и Московская область");
    policy.bindableDms().setValue(withoutProgramme);
    auto noProgramme = open("dms-policy");
    EXPECT_EQ(noProgramme->calculatorLink(), nullptr);
    QStringList rows;
    for (TextView* v : noProgramme->policyBlock()->findChildren<TextView*>())
        rows << v->text();
    EXPECT_TRUE(rows.contains("001-77-000123"));
    EXPECT_FALSE(rows.contains("Программа ДМС"));

    Dms full = withoutProgramme;
    full.dmsProgram = DmsProgram{2, QStringLiteral("Стандарт"), 40000};
    policy.bindableDms().setValue(full);
    // Lets the page that is already open react to the new policy. The rows are looked up again
    // afterwards, since widgets found earlier may have been replaced.
    QCoreApplication::processEvents();
    rows.clear();
    for (TextView* v : noProgramme->policyBlock()->findChildren<TextView*>())
        rows << v->text();
    EXPECT_TRUE(rows.contains("Стандарт")) << "the open block follows the policy";

    auto offered = open("dms-policy");
    ASSERT_NE(offered->calculatorLink(), nullptr);
    // The link has to be reachable with Tab, and Return has to work like a click.
    EXPECT_EQ(offered->calculatorLink()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QTest::keyClick(offered->calculatorLink(), Qt::Key_Return);
    EXPECT_EQ(calculatorOpened, 1);

    // On 25 October the default start moves to 1 December, which hides the calculator. This comes
    // last because the state never shows it again once hidden.
    freezeAt(local(2025, 10, 25, 9));
    auto late = open("dms-policy");
    EXPECT_EQ(late->calculatorLink(), nullptr) << "a start in December hides the calculator";
}

TEST_F(DmsDetailPage, ClosingThePolicyPageEmptiesTheHistory) {
    // The entry is added before the page opens, to show that opening keeps the history and only
    // destroying the page empties it.
    policy.addCalculateHistory(CalculateHistory{DmsProgram{5, "Бизнес", 60000}, "15068.49"});
    auto page = open("dms-policy");
    EXPECT_EQ(policy.calculateHistory().size(), 1);
    page.reset();
    EXPECT_TRUE(policy.calculateHistory().isEmpty());
}

TEST_F(DmsDetailPage, TheGroupInsurersPhoneIsShownWithItsExtensionAndDialledThroughTheMenu) {
    EXPECT_EQ(DmsAndInsuranceDetailPage::groupPhoneText(insurers.group), "8 (495) 000-00-00  (добавочный 1234)");
    auto page = open("accident-insurance");
    InkSurface* phone = nullptr;
    // Looks for the pressable surface by the text inside it. If several surfaces contain that
    // text, the last one found is used.
    for (InkSurface* s : page->findChildren<InkSurface*>())
        for (TextView* v : s->findChildren<TextView*>())
            if (v->text() == "8 (495) 000-00-00  (добавочный 1234)")
                phone = s;
    ASSERT_NE(phone, nullptr);
    QTest::keyClick(phone, Qt::Key_Return);
    // The dialler puts "tel:+" and two pauses before the tail.
    EXPECT_EQ(dialled, QStringList{"74950000000,,1,,1234"});
}

} // namespace
} // namespace zanth::dms
