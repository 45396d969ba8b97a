// The material aid page and a kind's sheet offscreen: the greeting, a row a kind opening its
// sheet, the contacts' alert, nothing found, and which links get a button.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_material_aid/pages/material_aid_detail_page.h"
#include "zanth_material_aid/pages/material_aid_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QUrl>

#include <memory>

namespace zanth::material_aid {
namespace {

// Shows the page and builds the sheet offscreen, then checks both through their accessors. The
// fixture's context() gives them callbacks tied to its members: the first name goes in, opened
// links and the shown sheet come out. Its repository getter yields null, so the page test puts
// content straight into the page's state. Updates arrive through the event loop, which waitUntil
// turns for up to three seconds until its condition holds.
bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met during the last turn of the loop still counts.
    return done();
}

class MaterialAidPages : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a page or sheet made with this context must not use
    // them after the fixture is gone.
    MaterialAidPagesContext context() {
        MaterialAidPagesContext c;
        c.kit = &kit;
        c.repository = []() -> CmsMaterialAidRepository* { return nullptr; };
        c.firstName = [this] { return firstName; };
        // The parsed scheme and host are compared, not the start or a part of the text, so an
        // address that carries the app's host only in its query is not internal.
        c.isInternalLink = [](const QString& link) {
            const QUrl url(link);
            return url.scheme() == QLatin1String("https") && url.host() == QLatin1String("web.example.invalid");
        };
        c.openLink = [this](const QString& link) { opened << link; };
        // The fixture takes ownership of the sheet, and showing another one deletes the one
        // before.
        c.showSheet = [this](QWidget* sheet) { shownSheet.reset(sheet); };
        return c;
    }
    // The first kind has a payment and the second only its name, so their sheets differ in
    // headings. The coordinator alone decides whether there are contacts.
    static CmsMaterialAidContent content(bool contacts) {
        auto a = std::make_shared<CmsMaterialAidAttributes>();
        a->content = QStringLiteral("Текст");
        CmsMaterialAidAttributesItem first;
        first.buttonMoneyedAssistance = QStringLiteral("Рождение ребёнка");
        first.amountPayment = QStringLiteral("**50 000 ₽**");
        CmsMaterialAidAttributesItem second;
        second.buttonMoneyedAssistance = QStringLiteral("Регистрация брака");
        a->items = {first, second};
        if (contacts)
            a->coordinator = QStringLiteral("Отдел компенсаций");
        CmsMaterialAidContent c;
        c.id = 1;
        // One object goes into both fields, as it does when the content is read from JSON.
        c.additionalAttributes = a;
        c.attributes = a;
        return c;
    }

    KitContext kit;
    QString firstName = QStringLiteral("Иван");
    QStringList opened;
    std::unique_ptr<QWidget> shownSheet;
};

TEST_F(MaterialAidPages, TheGreetingTheKindsAndTheContactsAlert) {
    MaterialAidPage page(context());
    page.resize(639, 3000);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.emptyResult() != nullptr; })) << "no item: nothing found";
    EXPECT_EQ(page.emptyResult()->titleView()->text(), QStringLiteral("По вашему запросу ничего не найдено"));

    // Setting the bindable stands in for a finished load; the rows follow in later turns of the
    // event loop, hence the wait.
    page.state().bindableMaterialAidContent().setValue(content(true));
    ASSERT_TRUE(waitUntil([&] { return page.kinds().size() == 2; }));
    EXPECT_EQ(page.greeting(), QStringLiteral("Иван, ознакомьтесь с информацией о материальной помощи"));
    EXPECT_TRUE(page.alert());
    ZanthClickable* row = page.kinds().first()->clickable();
    // mouseClick sends the event to the widget it is given and does not look for a child under the
    // point, so the test picks the part that takes the tap: the scale tap if the row has one,
    // otherwise the ink surface.
    QWidget* stop = row->scaleTap() ? static_cast<QWidget*>(row->scaleTap()) : static_cast<QWidget*>(row->inkSurface());
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    ASSERT_TRUE(waitUntil([&] { return shownSheet != nullptr; }));
    auto* sheet = qobject_cast<MaterialAidDetailPage*>(shownSheet.get());
    ASSERT_TRUE(sheet);
    // Only the payment is filled in for the first kind, so the sheet has exactly one heading.
    EXPECT_EQ(sheet->headings(), QStringList{QStringLiteral("Размер выплаты")});

    // The name is emptied before the new content is set, so the greeting built for that content
    // falls back to the general form of address.
    firstName.clear();
    page.state().bindableMaterialAidContent().setValue(content(false));
    ASSERT_TRUE(waitUntil([&] { return page.greeting().startsWith(QStringLiteral("Коллега")); }));
    EXPECT_FALSE(page.alert());
}

TEST_F(MaterialAidPages, OnlyALinkOfTheAppGetsAButton) {
    struct Case {
        const char* link;
        const char* name;
        const char* label; // none: no button
    };
    // An internal link without a name gets the default label, and one with a name uses it. An
    // outside link gets no button even when it is named.
    const Case cases[] = {
        {"https://web.example.invalid/services/self-services/claims/material-aid", nullptr, "Перейти"},
        {"https://web.example.invalid/services", "Подать заявку", "Подать заявку"},
        {"https://gosuslugi.example.org/help", "Узнать", nullptr},
        {"https://evil.example.org/?https://web.example.invalid/", nullptr, nullptr},
        {"javascript:alert(1)", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link ? c.link : "none");
        CmsMaterialAidAttributesItem item;
        item.buttonMoneyedAssistance = QStringLiteral("Вид помощи");
        // The fields are set only when the case has a value, so an absent one stays unset instead
        // of becoming an empty string.
        if (c.link)
            item.buttonLink = QString::fromUtf8(c.link);
        if (c.name)
            item.buttonName = QString::fromUtf8(c.name);
        MaterialAidDetailPage sheet(context(), item);
        EXPECT_TRUE(sheet.headings().isEmpty());
        if (!c.label) {
            EXPECT_FALSE(sheet.button());
            continue;
        }
        ASSERT_TRUE(sheet.button());
        EXPECT_EQ(sheet.button()->accessibleName(), QString::fromUtf8(c.label));
    }
}

} // namespace
} // namespace zanth::material_aid
