// Tabs and the bottom navigation.

#include "gallery.h"

#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/ui/kit/custom_bottom_navigation_bar.h"
#include "zanth_common/ui/kit/zanth_rounded_tab_bar.h"
#include "zanth_common/ui/kit/zanth_sliding_segmented_control.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"

namespace {

using zanth::KitContext;

// The selected index is zero-based and goes to both the controller and the settings, so the two
// start in agreement. Counters pair with titles by position and are left out by default.
QWidget* tabBar(KitContext& kit, QStringList titles, int selected, QStringList counters = {}) {
    // The size must be read here, before the titles are moved into the settings below. The
    // controller starts without a parent because the bar that will own it does not exist yet.
    auto* controller = new zanth::TabController(static_cast<int>(titles.size()), selected);
    zanth::ZanthTabBar::Settings s;
    s.titles = std::move(titles);
    s.selectedIndex = selected;
    s.controller = controller;
    s.counters = std::move(counters);
    s.tabHeight = 32;
    s.padding = QMargins(12, 0, 12, 0);
    // The background is read from the kit's theme, so the bar follows the light or dark colours of
    // the kit it is built with.
    s.background = zanth::qcolor(kit.theme().colors().background);
    auto* bar = new zanth::ZanthTabBar(kit, s);
    // The bar now owns the controller. QObject deletes children in its base destructor, so the
    // controller is still there while the bar's own destructor runs.
    controller->setParent(bar);
    return bar;
}

// The index is zero-based over the four items: 2, used by the "third selected" sample, is "Мои
// идеи". Taps reach an empty handler, so nothing in the gallery reacts to them.
QWidget* bottomBar(KitContext& kit, int selected) {
    zanth::CustomBottomNavigationBar::Settings s;
    s.selectedIndex = selected;
    s.onTap = [](int) {};
    s.items = {{QStringLiteral("Главный"), 59408},
               {QStringLiteral("Все идеи"), 59407},
               {QStringLiteral("Мои идеи"), 59404},
               {QStringLiteral("Профиль"), 59421}};
    return new zanth::CustomBottomNavigationBar(kit, s);
}

// Index 0 chooses the text segment and index 1 the glyph segment, matching the two sample labels.
QWidget* segmented(KitContext& kit, int selected) {
    zanth::ZanthSlidingSegmentedControl::Settings s;
    // The first segment has a title and a zero glyph; the second has an empty title, a glyph code
    // and its wording in the last field instead.
    s.segments = {{QStringLiteral("Все"), 0, 20, {}}, {QString(), 0xE91E, 20, QStringLiteral("Понравившиеся")}};
    s.selectedIndex = selected;
    s.onChanged = [](int) {};
    return new zanth::ZanthSlidingSegmentedControl(kit, s);
}

const gallery::Registration tabsGallery("tabs", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_tab_bar",
         {
             {"three tabs, second selected",
              [](KitContext& kit) {
                  // Index 1 is "Избранные", the second tab.
                  return tabBar(
                      kit, {QStringLiteral("Все"), QStringLiteral("Избранные"), QStringLiteral("Отделы")}, 1);
              },
              360},
             {"counters \"0\" and \"3\"",
              [](KitContext& kit) {
                  // The counters are texts, not numbers: "0" belongs to "Входящие" and "3" to
                  // "Задачи", so the sample covers a zero and a non-zero count side by side.
                  return tabBar(kit, {QStringLiteral("Входящие"), QStringLiteral("Задачи")}, 0,
                                {QStringLiteral("0"), QStringLiteral("3")});
              },
              360},
             {"more tabs than fit: scrolls",
              [](KitContext& kit) {
                  // Five titles have to share a width of 300 here, which is what makes the bar
                  // scroll; fewer or shorter titles could fit and hide that state.
                  return tabBar(kit,
                                {QStringLiteral("Участники"), QStringLiteral("Медиа"),
                                 QStringLiteral("Файлы"), QStringLiteral("Ссылки"),
                                 QStringLiteral("Голосовые")},
                                0);
              },
              300},
         }});
    elements.push_back(
        {"zanth_rounded_tab_bar",
         {
             {"selected, removable",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthRoundedTabBar::Settings s;
                  // The flag and the last callback go together: "Все" has false and no callback,
                  // the two removable items have true and an empty one.
                  s.items = {{QStringLiteral("Все"), false, nullptr},
                             {QStringLiteral("Мои идеи"), true, [] {}},
                             {QStringLiteral("На голосовании"), true, [] {}}};
                  // Index 1 picks a removable item, so one chip shows the selected and the
                  // removable look at once.
                  s.selectedIndex = 1;
                  s.onTap = [](int) {};
                  return new zanth::ZanthRoundedTabBar(kit, s);
              },
              360},
             {"no items: an empty strip",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthRoundedTabBar(kit, {}); }, 360, 0,
              true},
         }});
    elements.push_back({"zanth_sliding_segmented_control",
                        {
                            {"text chosen", [](KitContext& kit) { return segmented(kit, 0); }, 312},
                            {"glyph chosen", [](KitContext& kit) { return segmented(kit, 1); }, 312},
                        }});
    elements.push_back({"custom_bottom_navigation_bar",
                        {
                            {"first selected", [](KitContext& kit) { return bottomBar(kit, 0); }, 360},
                            {"third selected", [](KitContext& kit) { return bottomBar(kit, 2); }, 360},
                        }});
    return elements;
});

} // namespace
