// The kit's elements under a switch of the theme at run time: each, built in one theme and
// switched, shows the texts, glyphs and fills it shows when built in the other.

#include "support/ui/theme_reading.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_card.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_empty_section.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_notice_horizontal.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/kit/zanth_terms.h"
#include "zanth_common/ui/kit/zanth_typography.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zanth;

namespace {

// The name labels failures. make returns a new widget without a parent, built on the kit it is
// given, and the caller owns it.
struct Element {
    const char* name;
    std::function<QWidget*(KitContext&)> make;
};

// Lays the widget out and makes it visible to Qt without putting a window on the screen, then
// returns the same pointer so the caller can take ownership.
QWidget* shown(QWidget* widget) {
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    // The width is always 360. A widget whose height depends on its width gets that height but at
    // least 40, so 25 becomes 40 and 96 stays 96; others get 200. Both copies of an element are
    // sized by this one rule, which the pixel comparison needs.
    widget->resize(360, widget->hasHeightForWidth() ? std::max(40, widget->heightForWidth(360)) : 200);
    widget->show();
    // Delivers the pending layout and polish events, so the children have their places before
    // anything is read.
    QCoreApplication::processEvents();
    return widget;
}

const QList<Element>& elements() {
    // Built once and shared by both directions. The rows hold no kit and no widget, only the way
    // to make one, so each call starts afresh.
    static const QList<Element> all = {
        {"list tile with title, value and subtitle",
         [](KitContext& kit) -> QWidget* {
             ZanthListTile::Settings s;
             s.title = QStringLiteral("Должность");
             s.value = QStringLiteral("Иванов Иван");
             s.subTitle = QStringLiteral("Отдел");
             return new ZanthListTile(kit, s);
         }},
        {"link tile with icon and arrow",
         [](KitContext& kit) -> QWidget* {
             ListTileLinkOptions o;
             o.title = QStringLiteral("Архив");
             return ZanthListTile::linkWithIconAndArrow(kit, 59645, [] {}, o);
         }},
        {"tab bar with a counter",
         [](KitContext& kit) -> QWidget* {
             ZanthTabBar::Settings s;
             s.titles = {QStringLiteral("Календарь"), QStringLiteral("Почта")};
             // One zero and one non-zero counter, so both cases go through the switch.
             s.counters = {QStringLiteral("0"), QStringLiteral("3")};
             return new ZanthTabBar(kit, s);
         }},
        {"app bar",
         [](KitContext& kit) -> QWidget* {
             ZanthAppBar::Settings s;
             s.title = QStringLiteral("Настройки");
             return new ZanthAppBar(kit, s);
         }},
        {"card",
         [](KitContext& kit) -> QWidget* {
             return new ZanthCard(kit, {QStringLiteral("Напишите первое сообщение"), QStringLiteral("Описание"), {}});
         }},
        {"empty result",
         [](KitContext& kit) -> QWidget* {
             ZanthEmptyResult::Settings s;
             s.title = QStringLiteral("Ничего не найдено");
             s.description = QStringLiteral("Попробуйте иначе");
             return new ZanthEmptyResult(kit, s);
         }},
        {"empty section with its add button",
         [](KitContext& kit) -> QWidget* {
             ZanthEmptySection::Settings s;
             s.title = QStringLiteral("Нет задач");
             s.description = QStringLiteral("Добавьте первую");
             // The button is asked for and given an action, so its colours are part of the
             // comparison too.
             s.withAddButton = true;
             s.onAdd = [] {};
             return new ZanthEmptySection(kit, s);
         }},
        {"section", [](KitContext& kit) -> QWidget* { return new ZanthSection(kit, {QStringLiteral("Почта"), QStringLiteral("a@b.c")}); }},
        {"retry view",
         [](KitContext& kit) -> QWidget* {
             ZanthRetryView::Settings s;
             s.errorText = QStringLiteral("Не удалось получить новости");
             return new ZanthRetryView(kit, s);
         }},
        {"dashboard section with its action",
         [](KitContext& kit) -> QWidget* {
             ZanthDashboardSection::Settings s;
             s.title = QStringLiteral("Моя доска");
             s.actionText = QStringLiteral("Все");
             s.onAction = [] {};
             return new ZanthDashboardSection(kit, s);
         }},
        {"pastel dashboard card",
         [](KitContext& kit) -> QWidget* {
             ZanthDashboardCard::Settings s;
             s.title = QStringLiteral("Задачи");
             // This fill is given by the caller and does not come from the theme. Together with
             // the flag below it makes the awkward case: after a switch in either direction the
             // card must have the fill a fresh one would get.
             s.background = QColor(0xFFE5F1FF);
             s.themeSurfaceInDark = true;
             return new ZanthDashboardCard(kit, s);
         }},
        {"notice, terms and typography",
         [](KitContext& kit) -> QWidget* {
             // Several small elements share one row of the table. The layout makes them children
             // of the column, so deleting the column deletes them all.
             auto* column = new QWidget;
             auto* layout = new QVBoxLayout(column);
             layout->addWidget(new ZanthNoticeHorizontal(kit, QStringLiteral("Внимание")));
             layout->addWidget(new ZanthTerms(kit, {QStringLiteral("Первое"), QStringLiteral("Второе")}));
             layout->addWidget(ZanthTypography::secondary(kit, QStringLiteral("Вторичный")));
             layout->addWidget(ZanthTypography::sectionTitle(kit, QStringLiteral("Раздел")));
             layout->addWidget(ZanthBodyLargeText(kit, QStringLiteral("Текст")));
             layout->addWidget(ZanthHeadlineSmallText(kit, QStringLiteral("Заголовок")));
             layout->addWidget(ZanthTextSecondary(kit, QStringLiteral("Подпись")));
             return column;
         }},
    };
    return all;
}

TEST(KitThemeSwitch, EachElementBuiltInOneThemeAndSwitchedLooksAsOneBuiltInTheOther) {
    // Both directions are needed: an element may pick up the dark colours properly and still fail
    // to return to the light ones.
    for (const auto& [from, to] : {std::pair{Brightness::light, Brightness::dark},
                                  std::pair{Brightness::dark, Brightness::light}}) {
        for (const Element& element : elements()) {
            SCOPED_TRACE(std::string(element.name) + (to == Brightness::dark ? ", to dark" : ", to light"));
            // Declared before the widget built on it, so the widget is destroyed first and never
            // outlives its kit.
            KitContext switching(from);
            // Shown before the switch, so the element has already taken on the first theme's look
            // and must really replace it.
            const std::unique_ptr<QWidget> switched(shown(element.make(switching)));
            switching.setBrightness(to);
            // Lets the updates queued by the switch run before the colours are read.
            QCoreApplication::processEvents();
            // The reference has a kit of its own that began in the target theme, so nothing in it
            // has been through a switch.
            KitContext other(to);
            const std::unique_ptr<QWidget> built(shown(element.make(other)));
            const QStringList reading = testsupport::colourReading(switched.get());
            // Two empty readings would not differ, so without this check an element with nothing
            // to read would pass unnoticed.
            EXPECT_FALSE(reading.isEmpty());
            const QStringList differences = testsupport::readingDifferences(reading, testsupport::colourReading(built.get()));
            EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
            // What the elements paint themselves: their fills and rules.
            EXPECT_EQ(testsupport::differingPixels(switched->grab().toImage(), built->grab().toImage()), 0);
        }
    }
}

} // namespace
