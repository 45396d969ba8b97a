// Chips and tags: filter chips, choice chips and their group, status tags.

#include "gallery.h"

#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_chips.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;

// Shows chips and status tags in each state side by side, with fixed labels and callbacks that do
// nothing. The registration object at the end supplies the list of elements, whose builders make
// single widgets through galleryChip and galleryTag, or directly, and mostly set them in a
// chipsRow. The row's layout becomes responsible for parenting them, centres them vertically so
// that different heights share a middle line, and ends in a stretch that keeps them at their own
// width on the left.
QWidget* chipsRow(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch();
    return row;
}

// Builds one chip from flags that follow each other in the order selected, removable, pressed. As
// all are plain bools, swapped arguments still compile: (true, false) is a selected chip without
// the cross, (false, true) an unselected one with it.
zanth::ZanthChip* galleryChip(KitContext& kit, const QString& label, bool selected, bool removable,
                              bool pressed = false) {
    zanth::ZanthChip::Settings s;
    s.label = label;
    s.selected = selected;
    s.onTap = [] {};
    // There is no flag for the cross in the settings used here; having a remove callback is what
    // asks for it, so it stays unset for the other chips.
    if (removable)
        s.onRemove = [] {};
    auto* chip = new zanth::ZanthChip(kit, s);
    if (pressed)
        chip->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
    return chip;
}

// Text and icon are both optional, so std::nullopt leaves that part out, and a caller should give
// at least one of them to have something to show. Colours carry their alpha in the top byte:
// 0x1F42AB44 has alpha 31 of 255, a faint green tint.
zanth::ZanthTag* galleryTag(KitContext& kit, std::optional<QString> text, std::optional<char32_t> icon,
                            zanth::Argb background, zanth::Argb foreground) {
    zanth::ZanthTag::Settings s;
    s.text = std::move(text);
    s.icon = icon;
    s.background = zanth::qcolor(background);
    s.foreground = zanth::qcolor(foreground);
    return new zanth::ZanthTag(kit, s);
}

// Registered through static initialization like any namespace-scope object, so this variable is
// the only link between the chips and the gallery.
const gallery::Registration chipsGallery("chips", [] {
    QList<gallery::Element> elements;
    elements.push_back({"zanth_chip",
                        {
                            {"unselected, selected, selected with the cross",
                             [](KitContext& kit) -> QWidget* {
                                 return chipsRow({galleryChip(kit, "Москва", false, false),
                                                  galleryChip(kit, "Казань", true, false),
                                                  galleryChip(kit, "Самара", true, true)});
                             }},
                            {"pressed",
                             [](KitContext& kit) -> QWidget* {
                                 return chipsRow({galleryChip(kit, "Москва", false, false, true),
                                                  galleryChip(kit, "Казань", true, true, true)});
                             }},
                        }});
    elements.push_back({"zanth_choice_chip",
                        {
                            {"unselected (scaffold, white / grey), selected",
                             [](KitContext& kit) -> QWidget* {
                                 QList<QWidget*> chips;
                                 // Pass 0 keeps the default unselected background, pass 1 sets
                                 // choiceChipUnselected instead, and pass 2 is the selected chip
                                 // with its own label.
                                 for (int i = 0; i < 3; ++i) {
                                     zanth::ZanthChoiceChip::Settings s;
                                     s.label =
                                         i == 2 ? QStringLiteral("Выбрано") : QStringLiteral("Не выбрано");
                                     s.selected = i == 2;
                                     s.onSelected = [] {};
                                     if (i == 1)
                                         s.unselectedBackground =
                                             zanth::qcolor(kit.theme().colors().choiceChipUnselected);
                                     chips << new zanth::ZanthChoiceChip(kit, s);
                                 }
                                 return chipsRow(chips);
                             }},
                        }});
    elements.push_back({"zanth_chips",
                        {
                            {"wrap, two selected, narrow",
                             [](KitContext& kit) -> QWidget* {
                                 const QStringList titles = {"Все",
                                                             "Идеи",
                                                             "Объявления",
                                                             "Мотивация",
                                                             "Заявки",
                                                             "Скидки",
                                                             "Очень длинная категория"};
                                 // Sized from titles so that the flags match the labels index by
                                 // index; a title added above gets its own false entry.
                                 QList<bool> selected(titles.size(), false);
                                 // Marks the second and fifth titles, "Идеи" and "Заявки". The
                                 // indexes are fixed, so the list must keep at least five titles,
                                 // and reordering it moves the selection.
                                 selected[1] = selected[4] = true;
                                 // Returned without chipsRow, since the group does its own
                                 // wrapping. The 280 after the builder is narrow enough to force
                                 // more than one line.
                                 return new zanth::ZanthChips(kit, titles, selected, [](int) {});
                             },
                             280},
                        }});
    elements.push_back(
        {"zanth_tag",
         {
             {"icon and text, text only, icon only",
              [](KitContext& kit) -> QWidget* {
                  const zanth::ThemeColors& c = kit.theme().colors();
                  // The three calls cover the useful pairs of the optional parts. The first and
                  // last share icon and colours, so they differ in the text alone.
                  return chipsRow(
                      {galleryTag(kit, QStringLiteral("На согласовании"), 59754, c.orangeBackground,
                                  0xFFFF881B),
                       galleryTag(kit, QStringLiteral("Готово"), std::nullopt, 0x1F42AB44, c.brandGreen),
                       galleryTag(kit, std::nullopt, 59754, c.orangeBackground, 0xFFFF881B)});
              }},
             {"long text, cut on one line",
              [](KitContext& kit) -> QWidget* {
                  auto* tag =
                      galleryTag(kit, QStringLiteral("Очень длинный статус заявки, который не помещается"),
                                 59754, kit.theme().colors().orangeBackground, 0xFFFF881B);
                  // The limit equals the 200 given after the builder. It is set on the tag itself
                  // because no row stands around it, and it makes the long text too wide for its
                  // line.
                  tag->setMaximumWidth(200);
                  return tag;
              },
              200},
         }});
    return elements;
});

} // namespace
