// Information rows and sections.

#include "gallery.h"

#include "zanth_common/ui/kit/alert_message.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_how_to_steps.h"
#include "zanth_common/ui/kit/zanth_statistic.h"
#include "zanth_common/ui/kit/zanth_stats.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;

// Shared by the samples here that set a width, so rows and sections can be compared at one size.
// Their heights follow from it.
constexpr int infoWidth = 360;

// Puts a child on a backdrop of a fixed colour, the same in the light and dark panels, for widgets
// meant to lie on a picture or a dark surface. The layout makes box the child's parent, and box is
// returned for the caller to place.
QWidget* onColour(QWidget* child, const QColor& colour) {
    auto* box = new QWidget;
    // A plain child widget does not paint its palette's background by default; without this the
    // colour set below would not show.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    // Changes the Window role on a copy of the box's palette, leaving the other roles as they
    // were. Child widgets inherit the result unless they set a palette of their own.
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(child);
    return box;
}

// Builds a story with just the fields the samples vary: title, publish status and whether it was
// viewed.
zanth::CmsStory galleryStory(const QString& title, bool viewed, zanth::CmsPublishStatus status) {
    zanth::CmsStory story;
    story.title = title;
    story.publishStatus = status;
    // The viewed flag belongs to the summary, not to the story itself. The summary is used
    // straight after construction, so a default-constructed story must already have one.
    story.summary->setIsViewed(viewed);
    return story;
}

// The lambdas capture nothing and take everything else from the kit, so they can be stored before
// main and run later, once for each theme.
const gallery::Registration infoRowsGallery("info_rows", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_how_to_steps",
         {
             {"three steps",
              [](KitContext& kit) -> QWidget* {
                  // Each step is a title and a description. The second description is much longer
                  // than the others, to show how the steps line up when one of them takes more
                  // height.
                  return new zanth::ZanthHowToSteps(
                      kit, QStringLiteral("Как создать канал"),
                      {{QStringLiteral("Откройте мессенджер"), QStringLiteral("Вкладка «Чаты»")},
                       {QStringLiteral("Нажмите «Создать канал»"),
                        QStringLiteral(
                            "Кнопка находится в правом верхнем углу экрана, рядом с поиском по чатам")},
                       {QStringLiteral("Заполните название"), QStringLiteral("И пригласите участников")}});
              },
              infoWidth},
             {"one step: no line",
              [](KitContext& kit) -> QWidget* {
                  // With a single step there is no next one to connect to, which is the case this
                  // state shows.
                  return new zanth::ZanthHowToSteps(kit, QStringLiteral("Один шаг"),
                                                    {{QStringLiteral("Готово"), QStringLiteral("Описание")}});
              },
              infoWidth},
         }});
    elements.push_back({"zanth_stats",
                        {
                            {"liked, favourite changing",
                             [](KitContext& kit) -> QWidget* {
                                 // Together the two samples cover liked and not liked, a count of
                                 // 42 and of 0, and a favourite in the middle of changing and one
                                 // already set.
                                 zanth::ZanthStats::Settings s;
                                 s.likesCount = 42;
                                 s.liked = true;
                                 s.favouriteChanging = true;
                                 // The assignment runs from right to left: onShare gets the empty
                                 // handler and the other two get copies of it.
                                 s.onLike = s.onFavourite = s.onShare = [] {};
                                 // Dark in both themes, so the two panels show the widget on the
                                 // same backdrop.
                                 return onColour(new zanth::ZanthStats(kit, s), QColor(0xFF363636));
                             },
                             infoWidth},
                            {"not liked, favourite",
                             [](KitContext& kit) -> QWidget* {
                                 // liked and favouriteChanging are left at their defaults here,
                                 // and the count of 0 shows what the widget does with no likes.
                                 zanth::ZanthStats::Settings s;
                                 s.likesCount = 0;
                                 s.favourite = true;
                                 s.onLike = s.onFavourite = s.onShare = [] {};
                                 return onColour(new zanth::ZanthStats(kit, s), QColor(0xFF363636));
                             },
                             infoWidth},
                        }});
    elements.push_back({"zanth_statistic",
                        {
                            {"default colour, and 0xFF969696",
                             [](KitContext& kit) -> QWidget* {
                                 // Both variants stand in one row, so the default colour can be
                                 // compared directly with the explicit one.
                                 auto* row = new QWidget;
                                 auto* l = new QHBoxLayout(row);
                                 l->setContentsMargins(0, 0, 0, 0);
                                 zanth::ZanthStatistic::Settings a;
                                 a.icon = 59400;
                                 a.text = QStringLiteral("1,2K");
                                 l->addWidget(new zanth::ZanthStatistic(kit, a));
                                 // Starts as a copy of the first settings, so a field added to the
                                 // first later carries over unless it is overridden below. The
                                 // colour is set only on this copy, which leaves the first widget
                                 // with its default.
                                 zanth::ZanthStatistic::Settings b = a;
                                 b.icon = 59467;
                                 b.text = QStringLiteral("5 мин");
                                 b.colour = QColor(0xFF969696);
                                 l->addWidget(new zanth::ZanthStatistic(kit, b));
                                 // The stretch takes the rest of the 360, so the two widgets stay
                                 // together at the left instead of being spread across the row.
                                 l->addStretch();
                                 return row;
                             },
                             infoWidth},
                        }});
    // No width is given: the box is drawn at the size it asks for, not stretched to infoWidth.
    elements.push_back(
        {"estimate_time_box",
         {
             {"5 minutes", [](KitContext& kit) -> QWidget* { return new zanth::EstimateTimeBox(kit, 5); }},
         }});
    elements.push_back({"zanth_dashboard_section",
                        {
                            {"title and action",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthDashboardSection::Settings s;
                                 s.title = QStringLiteral("Популярные каналы");
                                 s.actionText = QStringLiteral("Все");
                                 s.onAction = [] {};
                                 // The child is created without a parent and passed in through the
                                 // settings; the theme's text style gives it the right colour for
                                 // the panel being drawn.
                                 s.child = new zanth::TextView(QStringLiteral("Содержимое"),
                                                               kit.theme().text(zanth::TextRole::bodyLarge));
                                 // Padding is on the top side only, 12 between the heading and the
                                 // content, so the child keeps the full width of the section.
                                 s.contentPadding = QMargins(0, 12, 0, 0);
                                 s.bottomGap = 16;
                                 return new zanth::ZanthDashboardSection(kit, s);
                             },
                             infoWidth},
                            {"long title cut, no action",
                             [](KitContext& kit) -> QWidget* {
                                 // Action, padding and gap are left at their defaults. The title
                                 // is too long for 360 on one line, which is what brings out the
                                 // cut; a wider sample could hide it.
                                 zanth::ZanthDashboardSection::Settings s;
                                 s.title = QStringLiteral("Очень длинное название раздела главной страницы");
                                 s.child = new zanth::TextView(QStringLiteral("Содержимое"),
                                                               kit.theme().text(zanth::TextRole::bodyLarge));
                                 return new zanth::ZanthDashboardSection(kit, s);
                             },
                             infoWidth},
                        }});
    elements.push_back({"zanth_generated_menu_list_tile",
                        {
                            {"index 0",
                             [](KitContext& kit) -> QWidget* {
                                 // The braces fill the tile's fields by position: index, title,
                                 // the outlined flag and the tap handler. Changing the order of
                                 // those fields would change what these values mean.
                                 return new zanth::ZanthGeneratedMenuListTile(
                                     kit, {0, QStringLiteral("Инструкция по охране труда"), false, [] {}});
                             },
                             infoWidth},
                            {"index 7, outlined",
                             [](KitContext& kit) -> QWidget* {
                                 // Differs from the first tile in both index and outline, so the
                                 // picture shows the two effects together.
                                 return new zanth::ZanthGeneratedMenuListTile(
                                     kit, {7, QStringLiteral("Материальная помощь"), true, [] {}});
                             },
                             infoWidth},
                        }});
    elements.push_back(
        {"alert_message",
         {
             {"long text",
              [](KitContext& kit) -> QWidget* {
                  // The two literals are joined into one string at compile time. At a width of 360
                  // the text needs several lines, so the height depends on the width.
                  return new zanth::AlertMessage(
                      kit, QStringLiteral(
                               "Заявка будет отправлена руководителю на согласование. После согласования вы "
                               "получите уведомление."));
              },
              infoWidth},
         }});
    elements.push_back({"bottom_action_wrapper",
                        {
                            {"rounded top, a button",
                             [](KitContext& kit) -> QWidget* {
                                 // The wrapper is attached to a host page instead of being
                                 // returned itself, so the sample needs a page for it to sit in.
                                 auto* page = new QWidget;
                                 // The page has no layout or hint of its own here, and the sample
                                 // gives no height. The fixed height sets the minimum size to 120,
                                 // which sampleSize picks up; without it the page could shrink to
                                 // 1.
                                 page->setFixedHeight(120);
                                 zanth::ZanthActionButton::Settings b;
                                 b.text = QStringLiteral("Отправить");
                                 b.onTap = [] {};
                                 zanth::BottomActionWrapper::Settings s;
                                 s.child = new zanth::ZanthActionButton(kit, b);
                                 s.roundedTop = true;
                                 // The page is passed as the third argument, and the sample
                                 // returns the page, so the pointer to the wrapper is not kept.
                                 new zanth::BottomActionWrapper(kit, s, page);
                                 return page;
                             },
                             infoWidth},
                        }});
    elements.push_back(
        {"story_small",
         {
             {"not viewed, viewed, draft",
              [](KitContext& kit) -> QWidget* {
                  // Three stories in one row: the first differs from the second in its viewed flag
                  // and from the third in its publish status.
                  auto* row = new QWidget;
                  auto* l = new QHBoxLayout(row);
                  l->setContentsMargins(4, 4, 4, 4);
                  l->setSpacing(8);
                  // The title holds a backslash followed by the letter n, two ordinary characters,
                  // and not a line break: the doubled backslash in the source sees to that.
                  l->addWidget(
                      new zanth::StorySmall(kit, {galleryStory(QStringLiteral("Новые\\nвакансии"), false,
                                                               zanth::CmsPublishStatus::publish),
                                                  QString(), [] {}, std::nullopt}));
                  l->addWidget(new zanth::StorySmall(
                      kit, {galleryStory(QStringLiteral("Спорт"), true, zanth::CmsPublishStatus::publish),
                            QString(), [] {}, std::nullopt}));
                  l->addWidget(
                      new zanth::StorySmall(kit, {galleryStory(QStringLiteral("Черновик истории"), false,
                                                               zanth::CmsPublishStatus::draft),
                                                  QString(), [] {}, std::nullopt}));
                  // Keeps the stories at the left at their own widths when the row is wider than
                  // they need.
                  l->addStretch();
                  // The whole row is wrapped, so the three stories share one backdrop. Of the 360,
                  // the backdrop's margins take 16 and the row's own take 8, which leaves 336 for
                  // the stories, the gaps and the stretch.
                  return onColour(row, QColor(0xFF7D7E7F));
              },
              infoWidth},
         }});
    return elements;
});

} // namespace
