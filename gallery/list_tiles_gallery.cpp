// The list tile family: the tile and its variants, menu rows, bullet items, spacing column.

#include "gallery.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/list_item_spacer_wrapper.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;
using zanth::ZanthListTile;

// The width given to nearly all samples on this page, so that wrapping and cutting of text can be
// compared between tiles. The row of checkboxes sets no width.
constexpr int tileWidth = 360;

// A setting that lives as long as the gallery draws.
struct SettingDataHolder {
    // Fills in everything but the on/off value: the icon as a one-character string, the title and
    // a callback that does nothing.
    explicit SettingDataHolder(bool enabled)
        : data(
              QString(QChar(0xE804)), QStringLiteral("Уведомления о сообщениях"), [](bool, bool) {},
              enabled) {}
    zanth::SettingData data;
};

// Builds the header and the body as separate boxes, hands both to the tile through its settings
// and starts the chevron for the expanded state.
QWidget* expandedTile(KitContext& kit, bool expanded) {
    zanth::ZanthExpandedTileWidget::Settings s;
    auto* header = new zanth::TextView(QStringLiteral("Как оформить отпуск"),
                                       kit.theme().text(zanth::TextRole::bodyLarge).withSize(16));
    header->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    // The left margin of 24 is the same as that of the body box below, so the two texts line up.
    l->setContentsMargins(24, 12, 0, 12);
    l->addWidget(header);
    s.header = box;
    auto* body =
        new zanth::TextView(QStringLiteral("Заявление подаётся за две недели через раздел «Заявки»."),
                            kit.theme().text(zanth::TextRole::bodyLarge));
    auto* bodyBox = new QWidget;
    auto* bl = new QHBoxLayout(bodyBox);
    bl->setContentsMargins(24, 0, 24, 12);
    bl->addWidget(body);
    s.body = bodyBox;
    s.isExpanded = expanded;
    s.onTap = [] {};
    auto* tile = new zanth::ZanthExpandedTileWidget(kit, s);
    // The chevron has an animation of its own, and no tap happens in a sample to start it, so it
    // is started here when the tile is built open.
    if (expanded)
        tile->chevron()->runAnimation();
    return tile;
}

// Makes a user with just the fields that the samples fill in. The id is derived from the surname,
// "guid-" plus the surname, so two users with the same surname would share an id.
zanth::ZanthUser galleryUser(const QString& surname, const QString& name, const QString& role,
                             const QString& unit) {
    zanth::ZanthUser user(QStringLiteral("guid-") + surname);
    user.surname = surname;
    user.name = name;
    user.role = role;
    // The department id is the same fixed word for each user made here; only its name varies.
    user.department = zanth::Department{QStringLiteral("unit"), unit};
    return user;
}

// The list tile's counterpart of a settings edit: defaults first, then `edit`, then the tile. The
// edit also receives the kit, because some states take colours and text styles from the theme. An
// empty `look` leaves the tile at rest.
gallery::Sample tileSample(const QString& state,
                           std::function<void(ZanthListTile::Settings&, KitContext&)> edit,
                           std::optional<zanth::InkSurface::Look> look = {}) {
    // `edit` and `look` are captured by value, because the builder runs after this function has
    // returned.
    return {state,
            [edit, look](KitContext& kit) -> QWidget* {
                ZanthListTile::Settings s;
                // Gives each tile a tap callback, so a state has to clear it on purpose to get a
                // tile without one.
                s.onTap = [] {};
                edit(s, kit);
                auto* tile = new ZanthListTile(kit, s);
                // Tests whether a look was given at all, not which one it is.
                if (look)
                    tile->setForcedLook(look);
                return tile;
            },
            tileWidth};
}

// Draws eight boxes, four for each shape, in the order that the state's name lists: off, on, on
// without a callback, disabled.
QWidget* checkboxes(KitContext& kit) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (auto shape : {zanth::ZanthCheckboxShape::roundedRectangle, zanth::ZanthCheckboxShape::circle}) {
        for (int i = 0; i < 4; ++i) {
            zanth::ZanthCheckbox::Settings s;
            s.shape = shape;
            // On for indexes 1 and 2, so the box without a callback is checked and can be compared
            // with the normal checked one beside it.
            s.value = i == 1 || i == 2;
            if (i < 2)
                s.onChanged = [](bool) {};
            // Index 3 is the disabled box. It is off and also has no callback, since only indexes
            // 0 and 1 get one.
            s.isDisabled = i == 3;
            layout->addWidget(new zanth::ZanthCheckbox(kit, s));
        }
    }
    layout->addStretch();
    return row;
}

// Registers the page when the constant is initialised. As the widgets are made inside the
// builders, filling this list needs no kit.
const gallery::Registration listTilesGallery("list_tiles", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_list_tile",
         {
             tileSample("title, value, subtitle",
                        [](auto& s, auto&) {
                            s.title = QStringLiteral("Должность");
                            // The value has two spaces at each end, so the sample shows what the
                            // tile does with outer blanks.
                            s.value = QStringLiteral("  Значение строки  ");
                            s.subTitle = QStringLiteral("Подпись под значением");
                        }),
             tileSample(
                 "hovered",
                 [](auto& s, auto&) {
                     s.title = QStringLiteral("Заголовок");
                     s.value = QStringLiteral("Наведено");
                 },
                 zanth::InkSurface::Look::hovered),
             tileSample(
                 "pressed", [](auto& s, auto&) { s.value = QStringLiteral("Нажато"); },
                 zanth::InkSurface::Look::pressed),
             tileSample("long value, 2 lines",
                        [](auto& s, auto&) {
                            // Far longer than two lines at a width of 360, so the cut at the end
                            // of the second line is reached. The subtitle is set too, to show that
                            // it keeps its place below.
                            s.value = QStringLiteral(
                                "Очень длинное значение строки, которое не помещается в две строки и потому "
                                "обрезается многоточием в конце второй строки");
                            s.subTitle = QStringLiteral("Подпись");
                        }),
             tileSample("value colour 0xFF000001, background",
                        [](auto& s, auto& kit) {
                            // A copy of the theme's style: changing its colour below doesn't alter
                            // the theme or the other tiles.
                            zanth::TextStyle style =
                                kit.theme().text(zanth::TextRole::bodyLarge).withSize(16);
                            // Opaque, with red and green 0 and blue 1: one step away from pure
                            // black, so a check for exact black doesn't match it.
                            style.colour = QColor::fromRgba(0xFF000001);
                            s.valueTextStyle = style;
                            s.value = QStringLiteral("Почти чёрный остаётся как есть");
                            s.bgColor = zanth::qcolor(kit.theme().colors().background);
                        }),
             tileSample(
                 "no texts: padding only, on the background",
                 [](auto& s, auto& kit) { s.bgColor = zanth::qcolor(kit.theme().colors().background); }),
         }});
    // The variants come from static functions of the tile class that return a finished tile. What
    // they can't take as plain arguments goes into an options struct, filled before the call.
    elements.push_back(
        {"zanth_list_tile_variants",
         {
             {"user",
              [](KitContext& kit) -> QWidget* {
                  return ZanthListTile::user(kit,
                                             galleryUser(QStringLiteral("Петрова"), QStringLiteral("Анна"),
                                                         QStringLiteral("Ведущий аналитик"),
                                                         QStringLiteral("Отдел аналитики")),
                                             [] {});
              },
              tileWidth},
             {"user, long name, trailing",
              [](KitContext& kit) -> QWidget* {
                  ZanthListTile::UserOptions o;
                  // The trailing widget is created here and handed over in the options; it has no
                  // parent of its own yet.
                  o.trailing =
                      new zanth::TextView(QStringLiteral("›"), kit.theme().text(zanth::TextRole::bodyLarge));
                  // Name and department are both too long for the width, and the trailing sign
                  // takes some of the space as well, so this is the tightest case for the user
                  // tile.
                  return ZanthListTile::user(
                      kit,
                      galleryUser(
                          QStringLiteral("Константинопольская-Преображенская"),
                          QStringLiteral("Александра Владимировна"),
                          QStringLiteral("Руководитель направления"),
                          QStringLiteral("Департамент информационных технологий и цифровой трансформации")),
                      [] {}, o);
              },
              tileWidth},
             {"link with icon and arrow",
              [](KitContext& kit) -> QWidget* {
                  ZanthListTile::LinkOptions o;
                  o.value = QStringLiteral("Настройки уведомлений");
                  // 59396 is 0xE804 in hexadecimal, the same code that SettingDataHolder passes as
                  // a QChar.
                  return ZanthListTile::linkWithIconAndArrow(
                      kit, 59396, [] {}, o);
              },
              tileWidth},
             {"count 12 with arrow",
              [](KitContext& kit) -> QWidget* {
                  // The style is copied and given the hint colour, so the count stands back from
                  // the title.
                  zanth::TextStyle count = kit.theme().text(zanth::TextRole::bodyLarge);
                  count.colour = zanth::qcolor(kit.theme().colors().hintText);
                  return ZanthListTile::trailingCountWithArrow(
                      kit, 12, count, [] {}, QStringLiteral("Заявки"));
              },
              tileWidth},
             {"count 0: only the arrow",
              [](KitContext& kit) -> QWidget* {
                  // The same call as for 12, with the count at zero, to show that the number
                  // disappears and the arrow stays.
                  return ZanthListTile::trailingCountWithArrow(
                      kit, 0, kit.theme().text(zanth::TextRole::bodyLarge), [] {}, QStringLiteral("Заявки"));
              },
              tileWidth},
             {"setting, on",
              [](KitContext& kit) -> QWidget* {
                  // Static, so the data outlives this call and is still there while the tile is in
                  // use. It is created on the first call and shared by later ones.
                  static SettingDataHolder on(true);
                  return ZanthListTile::setting(kit, on.data);
              },
              tileWidth},
             {"setting, disabled (70 %)",
              [](KitContext& kit) -> QWidget* {
                  // A separate static with its own starting value, so this sample and the one
                  // above don't change each other.
                  static SettingDataHolder off(false);
                  zanth::ListTileSettingOptions o;
                  o.isDisabled = true;
                  return ZanthListTile::setting(kit, off.data, o);
              },
              tileWidth},
             {"switcher",
              [](KitContext& kit) -> QWidget* {
                  return ZanthListTile::switcher(
                      kit, true, [](bool) {}, QStringLiteral("Показывать почту"));
              },
              tileWidth},
             {"checkbox, checked",
              [](KitContext& kit) -> QWidget* {
                  // The two callbacks differ in their signature: the first receives the new bool,
                  // the second takes nothing. Both are empty here.
                  return ZanthListTile::checkbox(
                      kit, true, [](bool) {}, [] {}, {24, 12, 24, 12},
                      QStringLiteral("Скрывать успешные запросы"));
              },
              tileWidth},
             {"checkbox, circle, unchecked",
              [](KitContext& kit) -> QWidget* {
                  // Only the shape is changed; the other options keep their defaults, so this tile
                  // differs from the one above in shape, value and title.
                  ZanthListTile::CheckboxOptions o;
                  o.shape = zanth::ZanthCheckboxShape::circle;
                  return ZanthListTile::checkbox(
                      kit, false, [](bool) {}, [] {}, {24, 12, 24, 12}, QStringLiteral("Иван Петров"), o);
              },
              tileWidth},
         }});
    elements.push_back(
        {"zanth_expanded_tile_widget",
         {
             {"collapsed", [](KitContext& kit) { return expandedTile(kit, false); }, tileWidth},
             {"expanded", [](KitContext& kit) { return expandedTile(kit, true); }, tileWidth},
         }});
    // The function is passed as it is, without a lambda: it already takes a kit and returns a
    // widget, which is what a builder does.
    elements.push_back({"zanth_checkbox",
                        {
                            {"square and circle: off, on, no callback on, disabled", checkboxes},
                        }});
    elements.push_back({"zanth_pointed_list_item",
                        {
                            {"text",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthPointedListItem::Settings s;
                                 s.text = QStringLiteral(
                                     "Пункт списка, который переносится на следующую строку, если длинный");
                                 return new zanth::ZanthPointedListItem(kit, s);
                             },
                             tileWidth},
                            {"link",
                             [](KitContext& kit) -> QWidget* {
                                 return new zanth::ZanthPointedLinkListItem(
                                     kit, QStringLiteral("корпоративный портал"), [] {});
                             },
                             tileWidth},
                        }});
    elements.push_back(
        {"zanth_menu_list_tile",
         {
             {"leading icon, trailing arrow",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthMenuListTile::Settings m;
                  m.title = QStringLiteral("Инструкции");
                  // Leading and trailing are ready widgets, not glyph codes, so each sample picks
                  // size and colour itself: 24 in the icon colour here, 16 in the primary text
                  // colour for the arrow.
                  m.leading = new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59419, 24,
                                                   zanth::qcolor(kit.theme().colors().icon));
                  m.trailing =
                      new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), ZanthListTile::arrowGlyph, 16,
                                           zanth::qcolor(kit.theme().colors().primaryText));
                  m.onTap = [] {};
                  return new zanth::ZanthMenuListTile(kit, m);
              },
              tileWidth},
             {"picture, outline, long title",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthMenuListTile::Settings m;
                  m.title = QStringLiteral(
                      "Материальная помощь сотрудникам при рождении ребёнка и в трудной ситуации");
                  // This tile gets a picture path in place of a leading widget.
                  m.picture = QStringLiteral("packages/zanth_common/assets/images/information/doc1.png");
                  // Colour and width are set together to give the outline; the sample above sets
                  // neither.
                  m.borderColour = zanth::qcolor(kit.theme().colors().controlOutline);
                  m.borderWidth = 1;
                  m.onTap = [] {};
                  return new zanth::ZanthMenuListTile(kit, m);
              },
              tileWidth},
         }});
    elements.push_back({"zanth_shadowed_list_item",
                        {
                            {"leading element, draft",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthShadowedListItem::Settings m;
                                 m.title = QStringLiteral("Волонтёрство: субботник в парке");
                                 m.leading =
                                     new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59400, 40,
                                                          zanth::qcolor(kit.theme().colors().brandGreen));
                                 m.draft = true;
                                 m.onTap = [] {};
                                 return new zanth::ZanthShadowedListItem(kit, m);
                             },
                             tileWidth},
                            {"title alone, height 68",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthShadowedListItem::Settings m;
                                 m.title = QStringLiteral("Спорт");
                                 // An explicit height, in a tile that has nothing but a title. The
                                 // sample above leaves the height at its default.
                                 m.height = 68;
                                 m.onTap = [] {};
                                 return new zanth::ZanthShadowedListItem(kit, m);
                             },
                             tileWidth},
                        }});
    elements.push_back({"list_item_spacer_wrapper",
                        {
                            {"spacing 12, three children",
                             [](KitContext& kit) -> QWidget* {
                                 // Collected in a list first, because the wrapper takes all its
                                 // children at once. Their order here is their order on the
                                 // screen.
                                 QList<QWidget*> children;
                                 // The literals are plain char strings, so they are decoded with
                                 // fromUtf8, which relies on the strings being stored as UTF-8.
                                 for (const char* text : {"Первый", "Второй", "Третий"})
                                     children
                                         << new zanth::TextView(QString::fromUtf8(text),
                                                                kit.theme().text(zanth::TextRole::bodyLarge));
                                 // Takes no kit, only the spacing and the children. Three children
                                 // have two gaps between them, so 12 adds 24 to their joint
                                 // height.
                                 return new zanth::ListItemSpacerWrapper(12, children);
                             },
                             tileWidth},
                        }});
    return elements;
});

} // namespace
