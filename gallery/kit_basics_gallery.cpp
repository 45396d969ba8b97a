// The kit's basic elements: buttons, indicators, badges, avatars, skeletons, clickable, typography.

#include "gallery.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;

// Makes one button state out of a name and an edit of the settings. The widget isn't built here:
// the returned sample holds a lambda that does it later, when it's called with a kit. The 280 in
// the place after the lambda is the width of the sample, the same for each button state.
gallery::Sample galleryButton(const QString& state,
                              std::function<void(zanth::ZanthActionButton::Settings&)> edit,
                              bool pressed = false) {
    // Both parameters are captured by value, because the lambda is called after this function has
    // returned and its arguments are gone.
    return {state,
            [edit, pressed](KitContext& kit) -> QWidget* {
                zanth::ZanthActionButton::Settings s;
                s.text = QStringLiteral("Отправить заявку");
                // The callback does nothing but must not be null: a button without one is shown as
                // disabled, which is what the "disabled (no callback)" state relies on when it
                // clears this field.
                s.onTap = [] {};
                // Runs after the defaults, so an edit can replace the text or clear onTap, and
                // before the constructor, which is what receives the finished settings. An edit
                // made after the next line would change only the local struct.
                edit(s);
                auto* button = new zanth::ZanthActionButton(kit, s);
                // The pressed look is set on the ink surface directly, so the state needs no mouse
                // event.
                if (pressed)
                    button->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
                return button;
            },
            280};
}

// Lays out a row with one badge for each count, in the order given, and a dot badge at the end.
// Six counts make seven badges; an empty list would still give the dot. The row is returned
// without a parent, so it belongs to the caller.
QWidget* galleryBadges(KitContext& kit, QList<std::optional<long long>> counts, bool outlined = false) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(12);
    // A fresh Settings for each count keeps one badge's values from reaching the next. The entries
    // are optionals, so 0 is a count that is present, not a missing one.
    for (const auto& count : counts) {
        zanth::ZanthBadgeCount::Settings s;
        s.count = count;
        s.outlined = outlined;
        layout->addWidget(new zanth::ZanthBadgeCount(kit, s));
    }
    // The dot has its own Settings: it takes neither a count nor the outlined flag, so in the
    // "outlined" state it looks the same as in the others.
    zanth::ZanthBadgeCount::Settings dot;
    dot.dot = true;
    layout->addWidget(new zanth::ZanthBadgeCount(kit, dot));
    // The stretch takes the spare width, so the badges stay together at the left and aren't spread
    // over the row.
    layout->addStretch();
    return row;
}

// Draws five avatars that grow from left to right, with the subsidiary badge on the last two when
// `badge` is true. Names and sizes are matched by index, so a name added to one list needs a size
// at the same place in the other.
QWidget* galleryAvatars(KitContext& kit, bool badge) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(12);
    // The fourth name is empty, which shows what an avatar does with no initials and an empty
    // colour key. It falls on size 56, one of the two that can carry the badge.
    const QStringList names = {"Аб Вг", "Иван Петров", "Мария", "", "Ольга Сидорова"};
    // The loop runs over names.size() and reads this list with the same index, so it must not be
    // shorter than the list of names.
    const QList<double> sizes = {24, 24.5, 40, 56, 90};
    for (int i = 0; i < names.size(); ++i) {
        zanth::Avatar::Settings s;
        s.initials = zanth::Avatar::fromName(kit, names[i])->settings().initials;
        // The key is the whole name and not the initials, so two people with equal initials still
        // pass different keys.
        s.colourKey = names[i];
        s.size = sizes[i];
        // Indexes 3 and 4 are the sizes 56 and 90, the ones named in the "subsidiary band" state.
        s.subsidiaryBadge = badge && i >= 3;
        // Bottom alignment puts avatars of different heights on one line. Without an alignment the
        // layout could give each of them the full height of the row.
        layout->addWidget(new zanth::Avatar(kit, s), 0, Qt::AlignBottom);
    }
    layout->addStretch();
    return row;
}

// Builds the same bordered box for the ink and the scale variants. `forced` freezes the pressed
// state: left empty, the widget is drawn at rest. Its number matters to the scale variant alone;
// for ink any value means pressed, and the 1.0 passed there would leave a scale unchanged.
QWidget* galleryClickable(KitContext& kit, bool scale, std::optional<double> forced = {}) {
    zanth::ZanthClickable::Settings s;
    s.onTap = [] {};
    s.scaleOnPress = scale;
    s.background = zanth::qcolor(kit.theme().colors().background);
    s.border = zanth::ZanthClickableBorder{zanth::CornerRadii::all(16),
                                           zanth::qcolor(kit.theme().colors().outline), 1};
    auto* text = new zanth::TextView(scale ? "Сжимается при нажатии" : "Рябь при нажатии",
                                     kit.theme().text(zanth::TextRole::bodyLarge));
    text->setContentsMargins(16, 16, 16, 16);
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(16, 14, 16, 14);
    l->addWidget(text);
    // The widget is put together from the inside out: the text goes into the box's layout first,
    // then the finished box is handed to the clickable.
    auto* clickable = new zanth::ZanthClickable(kit, box, s);
    // Either effect object may be absent, depending on scaleOnPress, so each pointer is tested
    // before use. With 0.95 the 260 by 52 box comes to 247 by 49.4.
    if (forced && clickable->scaleTap())
        clickable->scaleTap()->setForcedScale(*forced);
    // The ink needs two calls, one for the pressed look and one for the splash. The splash point
    // (60, 24) lies inside the 260 by 52 size set below, left of the middle.
    if (forced && clickable->inkSurface()) {
        clickable->inkSurface()->setForcedLook(zanth::InkSurface::Look::pressed);
        clickable->inkSurface()->setForcedSplash(QPointF(60, 24), 0.6);
    }
    // The size is fixed, so the resting and pressed states can be compared one to one whatever the
    // length of the text.
    clickable->setFixedSize(260, 52);
    return clickable;
}

// A namespace-scope constant, so its constructor registers the page during static initialisation,
// without a call from elsewhere. The lambda only fills lists of names and builders; the widgets
// themselves are made when a builder is called with a kit.
const gallery::Registration kitBasicsGallery("kit_basics", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_action_button",
         {
             galleryButton("main", [](auto&) {}),
             galleryButton(
                 "main, pressed", [](auto&) {}, true),
             galleryButton("outlined, grey border",
                           [](auto& s) {
                               s.type = zanth::ZanthActionButtonType::outlined;
                               s.greyBorder = true;
                           }),
             galleryButton("grayButton", [](auto& s) { s.type = zanth::ZanthActionButtonType::grayButton; }),
             galleryButton("disabled (no callback)", [](auto& s) { s.onTap = nullptr; }),
             galleryButton("loading", [](auto& s) { s.loading = true; }),
             galleryButton("with icon 59404", [](auto& s) { s.icon = 59404; }),
             galleryButton("long text",
                           [](auto& s) {
                               // Replaces the default caption with one too long for the 280 width,
                               // to show how the button deals with overflow.
                               s.text = QStringLiteral("Очень длинная подпись кнопки, которая не помещается");
                           }),
         }});
    // Samples are filled by position, so the flag that ends the blank sample can be given only
    // after a width and a height, here both 0. The text of that sample is three spaces and not an
    // empty string.
    elements.push_back(
        {"copy_to_clipboard_button",
         {
             {"request id",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::CopyToClipboardButton(kit, QStringLiteral("7f3a-19c2-aa01"),
                                                          QStringLiteral("x-request-id"));
              }},
             {"blank: nothing",
              [](KitContext& kit) -> QWidget* { return new zanth::CopyToClipboardButton(kit, "   "); }, 0, 0,
              true},
         }});
    // The first two samples set a size in the settings. The third passes default settings and puts
    // 200 by 80 on the sample instead, so the indicator has a frame to fill.
    elements.push_back(
        {"zanth_circular_progress_indicator",
         {
             {"veil, 48",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthCircularProgressIndicator::Settings s;
                  s.size = 48;
                  return new zanth::ZanthCircularProgressIndicator(kit, s);
              }},
             {"transparent, stroke 2, 32",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthCircularProgressIndicator::Settings s;
                  s.size = 32;
                  s.strokeWidth = 2;
                  s.background = Qt::transparent;
                  return new zanth::ZanthCircularProgressIndicator(kit, s);
              }},
             {"filling 200 x 80",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthCircularProgressIndicator(kit, {}); },
              200, 80},
         }});
    elements.push_back({"zanth_badge_count",
                        {
                            {"7, 12, 150, 1000, 1500, 2000000, dot",
                             [](KitContext& kit) {
                                 // The counts step through one, two and three digits, a round
                                 // thousand, a thousand and a half, and millions, so each length
                                 // and any shortening can be seen side by side.
                                 return galleryBadges(kit, {7, 12, 150, 1000, 1500, 2000000});
                             }},
                            {"outlined",
                             [](KitContext& kit) {
                                 return galleryBadges(kit, {3, 42}, true);
                             }},
                            {"0 and -1: nothing but the dot",
                             [](KitContext& kit) {
                                 // Both counts are present but not positive. Three badges are
                                 // still created, and the dot shows that the row itself was drawn.
                                 return galleryBadges(kit, {0, -1});
                             }},
                        }});
    elements.push_back(
        {"avatar",
         {
             {"sizes 24, 24.5, 40, 56, 90", [](KitContext& kit) { return galleryAvatars(kit, false); }},
             {"subsidiary band on 56 and 90", [](KitContext& kit) { return galleryAvatars(kit, true); }},
         }});
    elements.push_back({"skeletons",
                        {
                            {"skeleton cards (3)",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthSkeletonCards::Settings s;
                                 s.count = 3;
                                 s.cardHeight = 60;
                                 s.radius = 12;
                                 return new zanth::ZanthSkeletonCards(kit, s);
                             },
                             320},
                            {"simple 80 x 20, label 144 x 24, list count 42 x 20",
                             [](KitContext& kit) -> QWidget* {
                                 auto* row = new QWidget;
                                 auto* l = new QHBoxLayout(row);
                                 l->setContentsMargins(0, 0, 0, 0);
                                 l->addWidget(new zanth::SimpleSkeleton(kit));
                                 l->addWidget(new zanth::ZanthLabelSkeleton(kit));
                                 l->addWidget(new zanth::ListItemCountSkeleton(kit));
                                 l->addStretch();
                                 return row;
                             },
                             320},
                        }});
    elements.push_back(
        {"zanth_clickable",
         {
             {"ink", [](KitContext& kit) { return galleryClickable(kit, false); }},
             {"ink, pressed", [](KitContext& kit) { return galleryClickable(kit, false, 1.0); }},
             {"scale on press", [](KitContext& kit) { return galleryClickable(kit, true); }},
             {"scale on press, pressed (0.95)",
              [](KitContext& kit) { return galleryClickable(kit, true, 0.95); }},
         }});
    elements.push_back(
        {"typography",
         {
             {"secondary",
              [](KitContext& kit) -> QWidget* {
                  // The text helpers are functions that return a ready widget, so there is no
                  // `new` here, unlike for the divider and the circles below.
                  return zanth::ZanthTypography::secondary(kit, "Вторичный текст");
              }},
             {"section title, cut",
              [](KitContext& kit) -> QWidget* {
                  return zanth::ZanthTypography::sectionTitle(kit, "раздел с очень длинным названием");
              },
              200},
             {"body large, 2 lines",
              [](KitContext& kit) -> QWidget* {
                  // The empty braces keep the default for the argument in between, so that the
                  // limit of 2 lines can be given after it.
                  return zanth::ZanthBodyLargeText(
                      kit, "Основной текст, который переносится и обрезается на второй строке.", {}, 2);
              },
              220},
             {"headline small",
              [](KitContext& kit) -> QWidget* { return zanth::ZanthHeadlineSmallText(kit, "Заголовок"); }},
             {"text secondary",
              [](KitContext& kit) -> QWidget* { return zanth::ZanthTextSecondary(kit, "Пояснение"); }},
             {"divider 4 / 4, indents 24",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthDivider::Settings s;
                  s.height = 4;
                  s.thickness = 4;
                  s.indent = 24;
                  s.endIndent = 24;
                  return new zanth::ZanthDivider(kit, s);
              },
              220},
             {"coloured circles, circled node",
              [](KitContext& kit) -> QWidget* {
                  auto* row = new QWidget;
                  auto* l = new QHBoxLayout(row);
                  l->setContentsMargins(0, 0, 0, 0);
                  l->addWidget(new zanth::ColoredCircle(kit, 4));
                  l->addWidget(new zanth::ColoredCircle(kit, 6));
                  // The first two circles keep the default colour. QColor made from a QRgb value
                  // ignores the alpha byte, so this green is opaque whatever the leading FF says.
                  l->addWidget(new zanth::ColoredCircle(kit, 8, QColor(0xFF42AB44)));
                  l->addWidget(zanth::ZanthCircledNode::icon(kit));
                  l->addStretch();
                  return row;
              },
              120},
         }});
    return elements;
});

} // namespace
