// The services grid over plain facts: which tiles show, in which order and how high, in every
// flavour, account, domain and switch; the columns that end level; taps, Tab stops and names.

#include "common/qt_printers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/services_styles.h"
#include "zanth_workspace/services/pages/services_page.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace zanth::workspace;

namespace {

void settleServices() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct ServicesRig {
    explicit ServicesRig(ServicesFacts facts) {
        context.kit = &kit;
        context.facts = std::move(facts);
        context.open = [this](ServiceAction action) { opened << action; };
        page = std::make_unique<ServicesPage>(context);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(920, 3000);
        page->show();
        settleServices();
    }

    // "title/height" of each tile shown, section by section.
    QStringList shown() const {
        QStringList tiles;
        for (ZanthDashboardCard* card : page->tiles())
            if (card->isVisibleTo(page.get()))
                tiles << card->titleView()->text() + QLatin1Char('/') + QString::number(card->height());
        return tiles;
    }

    ZanthDashboardCard* tile(const QString& title) const {
        for (ZanthDashboardCard* card : page->tiles())
            if (card->titleView()->text() == title)
                return card;
        return nullptr;
    }

    KitContext kit;
    ServicesPagesContext context;
    QList<ServiceAction> opened;
    std::unique_ptr<ServicesPage> page;
};

ServicesFacts officeFacts() {
    ServicesFacts f;
    f.domain = LoginDomain::go;
    f.travelUrl = QStringLiteral("https://travel.example/search/?certificate=1");
    f.travelTitle = QStringLiteral("Свои Края");
    return f;
}

const QStringList kPrimary = {"Календарь/160", "Плюшки/80", "Задачи/120", "Новости/120"};
const QStringList kSecondaryBlock = {"Заявки\nи справки/160", "Опросы/80", "Информация/120", "Светлица/120"};
const QStringList kSecondaryEnd = {"Помощь Банка/78", "Скидки и льготы/78", "Доска объявлений/78"};
const QStringList kVesk = {
    "Популярные материалы/150", "Новости/120", "Светлица/120", "Стажировки и вакансии/150", "Афиша/150",
    "Заказ справок/150",        "Опросы/80"};

TEST(ServicesPageTiles, ChosenCasesShowTheirTilesInOrder) {
    struct Case {
        const char* name;
        std::function<void(ServicesFacts&)> change;
        QStringList homies;
        bool mail;
        bool quizzesNew;
    };
    const QStringList officeHomies = {"Льготы и программы для сотрудников/160",
                                      "Спорт/80",
                                      "Новому сотруднику/78",
                                      "Личное страхование/120",
                                      "Обучение/120",
                                      "Добрые дела/78"};
    const QStringList marketHomies = {"Льготы и программы для сотрудников/160", "Спорт/80",
                                      "Новому сотруднику/78", "Обучение/169", "Добрые дела/169"};
    const Case cases[] = {
        {"go, every default", [](ServicesFacts&) {},
         officeHomies + QStringList{"Здоровье/78", "Путешествия\nСвои Края/78"}, true, false},
        {"rf, no mail",
         [](ServicesFacts& f) {
             f.domain = LoginDomain::rf;
             f.showMail = false;
         },
         officeHomies + QStringList{"Путешествия\nСвои Края/78"}, false, false},
        {"Corvane, both quiz switches",
         [](ServicesFacts& f) {
             f.domain = LoginDomain::corvane;
             f.showLegacyQuizzes = true;
         },
         officeHomies + QStringList{"Путешествия\nСвои Края/78"}, true, true},
        {"no user stored, legacy quizzes without the new ones",
         [](ServicesFacts& f) {
             f.domain.reset();
             f.showLegacyQuizzes = true;
             f.showQuizzes = false;
         },
         officeHomies + QStringList{"Путешествия\nСвои Края/78"}, true, false},
        {"the marketplace account of the go domain", [](ServicesFacts& f) { f.marketPlaceUser = true; },
         marketHomies + QStringList{"Здоровье/78"}, true, false},
        {"no travel address in the deployment", [](ServicesFacts& f) { f.travelUrl.clear(); },
         officeHomies + QStringList{"Здоровье/78"}, true, false},
        {"a travel address without a second line", [](ServicesFacts& f) { f.travelTitle.clear(); },
         officeHomies + QStringList{"Здоровье/78", "Путешествия/78"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesFacts facts = officeFacts();
        c.change(facts);
        ServicesRig rig(facts);
        QStringList expected = kPrimary;
        if (c.mail)
            expected << "Почта/78";
        expected << c.homies << kSecondaryBlock;
        if (c.quizzesNew)
            expected << "Опросы NEW/78";
        expected << kSecondaryEnd;
        EXPECT_EQ(rig.shown(), expected);
        EXPECT_EQ(rig.page->shownSections(),
                  QStringList({"ServicesPage__primarySection", "ServicesPage__homiesSection",
                               "ServicesPage__secondarySection"}));
    }
}

// Every combination: the rules each hold, whatever else is set.
TEST(ServicesPageTiles, EveryCombinationKeepsTheRules) {
    const std::optional<LoginDomain> domains[] = {LoginDomain::go, LoginDomain::rf, LoginDomain::corvane,
                                                  std::nullopt};
    for (const bool vesk : {false, true})
        for (const bool market : {false, true})
            for (const auto& domain : domains)
                for (const bool mail : {false, true})
                    for (const bool legacy : {false, true})
                        for (const bool quizzes : {false, true}) {
                            ServicesFacts f = officeFacts();
                            f.vesk = vesk;
                            f.marketPlaceUser = market;
                            f.domain = domain;
                            f.showMail = mail;
                            f.showLegacyQuizzes = legacy;
                            f.showQuizzes = quizzes;
                            SCOPED_TRACE(
                                QStringLiteral("vesk %1 market %2 domain %3 mail %4 legacy %5 quizzes %6")
                                    .arg(vesk)
                                    .arg(market)
                                    .arg(domain ? int(*domain) : -1)
                                    .arg(mail)
                                    .arg(legacy)
                                    .arg(quizzes)
                                    .toStdString());
                            ServicesRig rig(f);
                            const QStringList tiles = rig.shown();
                            // No section offers "Все".
                            for (SectionWrapper* section : rig.page->findChildren<SectionWrapper*>())
                                EXPECT_EQ(section->link(), nullptr);
                            if (vesk) {
                                EXPECT_EQ(rig.page->shownSections(),
                                          QStringList{"ServicesPage__veskMainSection"});
                                EXPECT_EQ(tiles, kVesk);
                                continue;
                            }
                            EXPECT_EQ(tiles.contains("Почта/78"), mail);
                            EXPECT_EQ(tiles.contains("Здоровье/78"), domain == LoginDomain::go);
                            EXPECT_EQ(tiles.contains("Опросы NEW/78"), legacy && quizzes);
                            EXPECT_EQ(tiles.contains("Личное страхование/120"), !market);
                            EXPECT_EQ(tiles.contains("Путешествия\nСвои Края/78"), !market);
                            EXPECT_EQ(tiles.contains("Обучение/169"), market);
                            EXPECT_EQ(tiles.contains("Добрые дела/169"), market);
                            // The employee-care columns end level, at 358.
                            ZanthDashboardCard* left = rig.tile("Новому сотруднику");
                            ZanthDashboardCard* right = rig.tile("Добрые дела");
                            ASSERT_TRUE(left && right);
                            EXPECT_EQ(left->parentWidget(), right->parentWidget());
                            EXPECT_EQ(left->geometry().bottom() + 1, 358);
                            EXPECT_EQ(right->geometry().bottom() + 1, 358);
                            EXPECT_EQ(left->x(), 0);
                            EXPECT_EQ(right->x() + right->width(), right->parentWidget()->width());
                            EXPECT_EQ(right->x() - (left->x() + left->width()), kServicesColumnGap);
                        }
}

TEST(ServicesPageTiles, TilesAreTabStopsNamedByTheirTitleAndTapsOpenTheirService) {
    ServicesFacts facts = officeFacts();
    facts.showLegacyQuizzes = true;
    ServicesRig rig(facts);
    for (ZanthDashboardCard* card : rig.page->tiles()) {
        const QString title = card->titleView()->text();
        EXPECT_EQ(card->surface()->focusPolicy(), Qt::TabFocus) << title.toStdString();
        EXPECT_EQ(card->surface()->accessibleName(), QString(title).replace('\n', ' '));
    }
    EXPECT_EQ(rig.tile("Светлица")->objectName(), QStringLiteral("@idBusinessIdeaCard"));
    // The board is the dark tile: its title alone is white.
    EXPECT_EQ(rig.tile("Доска объявлений")->titleView()->style().colour, QColor(Qt::white));
    EXPECT_EQ(rig.tile("Обучение")->titleView()->style().colour, QColor::fromRgba(0xFF1C1C1C));
    struct Tap {
        const char* title;
        ServiceAction action;
    };
    const Tap taps[] = {{"Заявки\nи справки", ServiceAction::selfServices},
                        {"Календарь", ServiceAction::calendar},
                        {"Опросы", ServiceAction::quizzes},
                        {"Опросы NEW", ServiceAction::quizzes},
                        {"Путешествия\nСвои Края", ServiceAction::travel},
                        {"Льготы и программы для сотрудников", ServiceAction::privileges}};
    for (const Tap& t : taps) {
        rig.opened.clear();
        ZanthDashboardCard* card = rig.tile(QString::fromUtf8(t.title));
        ASSERT_NE(card, nullptr) << t.title;
        QTest::mouseClick(card->surface(), Qt::LeftButton, Qt::NoModifier, card->surface()->rect().center());
        EXPECT_EQ(rig.opened, QList<ServiceAction>{t.action}) << t.title;
    }
    // The keyboard: Enter on the focused tile opens it too.
    rig.opened.clear();
    ZanthDashboardCard* news = rig.tile("Новости");
    news->surface()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(news->surface(), Qt::Key_Return);
    EXPECT_EQ(rig.opened, QList<ServiceAction>{ServiceAction::news});
    EXPECT_EQ(rig.page->appBar()->titleView()->text(), QStringLiteral("Сервисы"));
}

// Every picture the grid names, in each flavour and with every optional tile shown, is drawn and
// shows in its tile, clear of the tile's title; a tile named without a picture shows none.
TEST(ServicesPageTiles, EveryTileTheGridNamesAPictureForShowsIt) {
    ServicesFacts office = officeFacts();
    office.showLegacyQuizzes = true;
    ServicesFacts market = office;
    market.marketPlaceUser = true;
    ServicesFacts vesk;
    vesk.vesk = true;
    int pictured = 0;
    for (const ServicesFacts& facts : {office, market, vesk}) {
        ServicesRig rig(facts);
        for (ZanthDashboardCard* card : rig.page->tiles()) {
            const std::string title = card->titleView()->text().toStdString();
            QString picture;
            for (const ServiceSection& section : servicesSections(facts))
                for (const ServiceBlock& block : section.blocks)
                    for (const ServiceTile& t : block.tiles + block.left + block.right)
                        if (t.title == card->titleView()->text())
                            picture = t.picture;
            if (picture.isEmpty()) {
                EXPECT_EQ(card->overflowPicture(), nullptr) << title;
                continue;
            }
            ASSERT_NE(card->overflowPicture(), nullptr) << title << " " << picture.toStdString();
            EXPECT_EQ(card->overflowPicture()->state(), UIImageView::State::loaded) << title;
            const QRect text(card->titleView()->geometry().topLeft(),
                             card->titleView()->sizeHint().boundedTo(card->titleView()->size()));
            EXPECT_FALSE(card->overflowPicture()->geometry().intersects(text)) << title;
            ++pictured;
        }
    }
    // The office grid's 19 pictured tiles, the marketplace account's 17 (no insurance nor travel), Vesk's 7.
    EXPECT_EQ(pictured, 19 + 17 + 7);
}

TEST(ServicesPageTiles, ANewThemeRebuildsTheTilesInItsColours) {
    ServicesRig rig(officeFacts());
    const QStringList before = rig.shown();
    const auto fillOf = [&rig] {
        ZanthDashboardCard* card = rig.tile("Календарь");
        const QImage shot = card->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() - 8);
    };
    EXPECT_EQ(fillOf(), QColor::fromRgba(kServicesPageStyle.pastel.at(0).light));
    rig.kit.setBrightness(Brightness::dark);
    settleServices();
    EXPECT_EQ(rig.shown(), before);
    EXPECT_EQ(fillOf(), QColor::fromRgba(kServicesPageStyle.pastel.at(0).dark));
}

} // namespace
