// App bars and their parts.

#include "gallery.h"

#include "zanth_common/ui/kit/animated_app_bar.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/search_navigation_node.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_back_button.h"
#include "zanth_common/ui/kit/zanth_header_delegate.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_sliver_app_bar_title.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QVBoxLayout>

namespace {

using zanth::KitContext;

zanth::TextView* text(KitContext& kit, const QString& value,
                      zanth::TextRole role = zanth::TextRole::bodyLarge) {
    return new zanth::TextView(value, kit.theme().text(role));
}

QWidget* padded(QWidget* child, QMargins margins) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(margins);
    l->addWidget(child);
    return box;
}

// A bar on a page, so that its shadow has somewhere to fall.
QWidget* onPage(QWidget* bar, int pageHeight) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, pageHeight);
    column->addWidget(bar);
    return page;
}

QWidget* animatedBar(KitContext& kit, double current) {
    auto* top =
        padded(text(kit, QStringLiteral("Всегда видно"), zanth::TextRole::headlineSmall), {16, 12, 16, 12});
    auto* revealed = padded(text(kit, QStringLiteral("Открывается при прокрутке вверх")), {16, 8, 16, 12});
    auto* bar = new zanth::AnimatedAppBar(kit, {current, 96, top, revealed});
    return onPage(bar, 16);
}

const gallery::Registration appBarsGallery("app_bars", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_app_bar",
         {
             {"title and back arrow",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthAppBar::Settings s;
                  s.title = QStringLiteral("Заявки");
                  return onPage(new zanth::ZanthAppBar(kit, s), 24);
              },
              360},
             {"second line, bell action",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthAppBar::Settings s;
                  s.title = QStringLiteral("Очень длинное название чата для проверки");
                  s.secondTitleLine =
                      new zanth::TextView(QStringLiteral("12 участников"),
                                          kit.theme().text(zanth::TextRole::bodySmall).withSize(12));
                  s.actions = {new zanth::AppBarCentralNotifications(kit)};
                  return onPage(new zanth::ZanthAppBar(kit, s), 24);
              },
              360},
             {"no back arrow, tab bar below (104)",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthAppBar::Settings s;
                  s.title = QStringLiteral("Контакты");
                  s.hideBackButton = true;
                  zanth::ZanthTabBar::Settings t;
                  t.titles = {QStringLiteral("Все"), QStringLiteral("Избранные"), QStringLiteral("Отделы")};
                  t.tabHeight = 32;
                  s.bottom = new zanth::ZanthTabBar(kit, t);
                  return onPage(new zanth::ZanthAppBar(kit, s), 24);
              },
              360},
             {"shadow off, own colours",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthAppBar::Settings s;
                  s.title = QStringLiteral("Профиль");
                  s.shadow = false;
                  s.background = QColor(0xFF42AB44);
                  s.foreground = Qt::white;
                  return onPage(new zanth::ZanthAppBar(kit, s), 24);
              },
              360},
         }});
    elements.push_back({"search_navigation_node",
                        {
                            {"1 of 5",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::SearchNavigationNode(kit, {[](auto) {}, 22, 5, 0});
                             }},
                            {"no results: arrows only",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::SearchNavigationNode(kit, {[](auto) {}, 22, 0, 0});
                             }},
                        }});
    elements.push_back(
        {"zanth_back_button",
         {
             {"with chevron",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthBackButton(kit, {QStringLiteral("Назад"), [] {}});
              }},
             {"no callback: disabled, no icon",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthBackButton(kit, {QStringLiteral("Назад"), nullptr, true, 500});
              }},
         }});
    elements.push_back({"animated_app_bar",
                        {
                            {"open (96)", [](KitContext& kit) { return animatedBar(kit, 96); }, 360},
                            {"collapsed to 48", [](KitContext& kit) { return animatedBar(kit, 48); }, 360},
                        }});
    elements.push_back({"zanth_header_delegate",
                        {
                            {"with shadow, centred child",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthHeaderDelegate::Settings s;
                                 s.child = text(kit, QStringLiteral("Закреплённый заголовок"));
                                 s.shadow = true;
                                 s.minExtent = 48;
                                 s.maxExtent = 64;
                                 return onPage(new zanth::ZanthHeaderDelegate(kit, s), 24);
                             },
                             360},
                        }});
    elements.push_back({"zanth_sliver_app_bar_title",
                        {
                            {"outside a collapsing header: visible",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::ZanthSliverAppBarTitle(
                                     text(kit, QStringLiteral("Заголовок"), zanth::TextRole::headlineSmall));
                             }},
                            {"centred",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::ZanthSliverAppBarTitle(
                                     text(kit, QStringLiteral("Заголовок"), zanth::TextRole::headlineSmall),
                                     true);
                             },
                             360},
                        }});
    return elements;
});

} // namespace
