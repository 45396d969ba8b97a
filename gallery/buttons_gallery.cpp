// The narrow buttons beside the action button: icon, round, close, floating, neumorphism,
// attachment and skip.

#include "gallery.h"

#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_skip_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;

// Shows the narrow kit buttons in fixed states, so that looks which normally need a pointer or a
// running task can be seen in a still gallery. A static registration object hands the gallery a
// function that builds a list of elements, each with titled variants whose builders make widgets
// from the KitContext they get. Most builders set up their buttons first and pass them to
// buttonsRow, whose layout makes the new row their parent; the row itself is returned without a
// parent. Top alignment keeps buttons of different heights on one upper edge, and the closing
// stretch takes the spare width, so they stay packed at the left.
QWidget* buttonsRow(const QList<QWidget*>& widgets, int spacing = 16) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignTop);
    layout->addStretch();
    return row;
}

// Makes the same four buttons for the normal and the pressed variant, so the two pictures differ
// in the forced look alone. A button added here therefore appears in both.
QWidget* iconButtons(KitContext& kit, bool pressed) {
    const zanth::ThemeColors& c = kit.theme().colors();
    QList<QWidget*> buttons;
    // Fills in the shared defaults first and runs edit after them, so an edit can replace any
    // default but must come before the button is built from the settings. The third call, for
    // example, swaps icon 59397 for 59422 and keeps the empty callback. The parameter is auto
    // because each call passes a lambda of its own type.
    auto make = [&](auto edit) {
        zanth::ZanthIconButton::Settings s;
        s.icon = 59397;
        s.onTap = [] {};
        edit(s);
        auto* b = new zanth::ZanthIconButton(kit, s);
        if (pressed)
            b->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
        buttons << b;
    };
    // An empty edit leaves the shared defaults as they are, which gives the plain button of the
    // title.
    make([](auto&) {});
    make([](auto& s) {
        s.icon = 59404;
        s.iconSize = 24;
    });
    make([&](auto& s) {
        s.icon = 59422;
        s.background = zanth::qcolor(c.background);
        s.greyBorder = true;
    });
    // The only one of the four that changes size as well as iconSize: a 16 icon in a 36 button.
    make([&](auto& s) {
        s.icon = 59400;
        s.size = 36;
        s.iconSize = 16;
        s.background = zanth::qcolor(c.brandGreen);
        s.iconColour = zanth::qcolor(c.white);
    });
    return buttonsRow(buttons);
}

// The constructor of this namespace-scope object runs during static initialization, so no other
// code has to call it. Its name is local to this file, so nothing outside can refer to it; if the
// file is linked from a static library, the linker may leave it out unless told to keep it.
const gallery::Registration buttonsGallery("buttons", [] {
    QList<gallery::Element> elements;
    elements.push_back({"zanth_icon_button",
                        {
                            {"plain, size 24 icon, on a bordered circle, on green",
                             [](KitContext& kit) { return iconButtons(kit, false); }},
                            {"pressed", [](KitContext& kit) { return iconButtons(kit, true); }},
                            {"disabled (no callback), loading",
                             [](KitContext& kit) -> QWidget* {
                                 // onTap is left unset on purpose, since the missing callback is
                                 // what makes this the disabled sample. Giving it even an empty
                                 // lambda would turn it into a normal button.
                                 zanth::ZanthIconButton::Settings off;
                                 off.icon = 59397;
                                 zanth::ZanthIconButton::Settings busy;
                                 busy.icon = 59722;
                                 // With a callback present, this button differs from an ordinary
                                 // one by its icon and by loading, and is not a second disabled
                                 // sample.
                                 busy.onTap = [] {};
                                 busy.loading = true;
                                 return buttonsRow({new zanth::ZanthIconButton(kit, off),
                                                    new zanth::ZanthIconButton(kit, busy)});
                             }},
                        }});
    elements.push_back({"zanth_circular_button_with_progress",
                        {
                            {"room header row",
                             [](KitContext& kit) -> QWidget* {
                                 QList<QWidget*> row;
                                 // Plain literals become QString through its const char*
                                 // constructor, which reads them as UTF-8, so this source has to
                                 // stay saved in UTF-8. The last label is far longer than the
                                 // others and shows how a long text fits the same width.
                                 const QList<std::pair<char32_t, QString>> actions = {
                                     {59404, "Пригласить"},
                                     {59396, "Звук"},
                                     {59736, "Поиск"},
                                     {59713, "Выйти из комнаты навсегда"}};
                                 for (const auto& [icon, label] : actions) {
                                     zanth::ZanthCircularButtonWithProgress::Settings s;
                                     s.icon = icon;
                                     s.label = label;
                                     s.onTap = [] {};
                                     // If each button takes its totalWidth, four of them need 4 *
                                     // 88 + 3 * 4 = 364, and the row's side margins of 4 bring
                                     // that to 372.
                                     s.totalWidth = 88;
                                     row << new zanth::ZanthCircularButtonWithProgress(kit, s);
                                 }
                                 return buttonsRow(row, 4);
                             }},
                            {"loading, diameter 36 and 30",
                             [](KitContext& kit) -> QWidget* {
                                 QList<QWidget*> row;
                                 // Only the diameter changes between the two passes; totalWidth
                                 // stays 88, so the smaller circle is seen in a cell of the same
                                 // width.
                                 for (double d : {36.0, 30.0}) {
                                     zanth::ZanthCircularButtonWithProgress::Settings s;
                                     s.icon = 59396;
                                     s.label = QStringLiteral("Звук");
                                     s.loading = true;
                                     s.diameter = d;
                                     s.totalWidth = 88;
                                     row << new zanth::ZanthCircularButtonWithProgress(kit, s);
                                 }
                                 return buttonsRow(row, 4);
                             }},
                        }});
    elements.push_back({"zanth_close_circle_button",
                        {
                            {"transparent, background fill, pressed",
                             [](KitContext& kit) -> QWidget* {
                                 QList<QWidget*> row;
                                 // Pass 0 has the transparent fill, pass 1 the background fill,
                                 // and pass 2 the background fill with the pressed look. Passes 1
                                 // and 2 share their settings, so what differs between them is the
                                 // press.
                                 for (int i = 0; i < 3; ++i) {
                                     zanth::ZanthCloseCircleButton::Settings s;
                                     s.onTap = [] {};
                                     s.fill = i == 0 ? QColor(Qt::transparent)
                                                     : zanth::qcolor(kit.theme().colors().background);
                                     s.outline = zanth::qcolor(kit.theme().colors().mutedGrey);
                                     s.semanticLabel = QStringLiteral("@idCloseBtn");
                                     auto* b = new zanth::ZanthCloseCircleButton(kit, s);
                                     if (i == 2)
                                         b->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
                                     row << b;
                                 }
                                 return buttonsRow(row);
                             }},
                        }});
    elements.push_back({"zanth_floating_action_button",
                        {
                            {"plus, pressed",
                             [](KitContext& kit) -> QWidget* {
                                 // Held in a variable because its look must be forced after
                                 // construction, while the plain button can be made inside the
                                 // list. The list decides the order on screen, so the plain one
                                 // stands first although this one is created earlier.
                                 auto* pressed = new zanth::ZanthFloatingActionButton(
                                     kit, [] {}, 59425);
                                 pressed->surface()->setForcedLook(zanth::InkSurface::Look::pressed);
                                 return buttonsRow({new zanth::ZanthFloatingActionButton(
                                                        kit, [] {}, 59425),
                                                    pressed});
                             }},
                        }});
    elements.push_back({"zanth_neumorphism_button",
                        {
                            {"normal, pressed (0.95)",
                             [](KitContext& kit) -> QWidget* {
                                 auto* pressed = new zanth::ZanthNeumorphismButton(kit, [] {});
                                 // The press is shown here through the scale and not through a
                                 // surface look: 0.95 fixes the button at 95 percent of its size,
                                 // as if it were held down.
                                 pressed->clickable()->scaleTap()->setForcedScale(0.95);
                                 return buttonsRow({new zanth::ZanthNeumorphismButton(kit, [] {}), pressed});
                             }},
                        }});
    elements.push_back(
        {"zanth_attachment_button",
         {
             {"short name",
              [](KitContext& kit) -> QWidget* {
                  // The button is returned bare, without buttonsRow, so no margins or stretch come
                  // between it and the 300 given after the builder.
                  return new zanth::ZanthAttachmentButton(
                      kit, QStringLiteral("Регламент.pdf"), [] {},
                      zanth::qcolor(kit.theme().colors().background));
              },
              300},
             {"long name, 2 lines",
              [](KitContext& kit) -> QWidget* {
                  // The compiler joins the two adjacent literals into one name. The space that
                  // ends the first piece keeps the words on either side of the break apart.
                  return new zanth::ZanthAttachmentButton(
                      kit,
                      QStringLiteral("Положение о порядке оформления командировок и возмещения расходов "
                                     "сотрудникам компании, редакция 2024 года.docx"),
                      [] {}, zanth::qcolor(kit.theme().colors().background));
              },
              300},
         }});
    elements.push_back(
        {"zanth_skip_button",
         {
             {"normal", [](KitContext& kit) -> QWidget* { return new zanth::ZanthSkipButton(kit, [] {}); }},
             {"hovered",
              [](KitContext& kit) -> QWidget* {
                  // Takes the same arguments as the normal variant, so the forced hover is the
                  // only difference between the two pictures.
                  auto* b = new zanth::ZanthSkipButton(kit, [] {});
                  b->surface()->setForcedLook(zanth::InkSurface::Look::hovered);
                  return b;
              }},
         }});
    return elements;
});

} // namespace
