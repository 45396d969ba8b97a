// The small controls: stepper, rating, switch and the read-more text with its band.

#include "gallery.h"

#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_count_select.h"
#include "zanth_common/ui/kit/zanth_read_more_button_text.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;

// Builds the three states from the index: 0 is off with a handler, 1 is on with a handler, 2 is
// off without one. The sample's label "off, on, disabled" names them in this order.
QWidget* switchers(KitContext& kit) {
    auto* row = new QWidget;
    // Constructing the layout on the row installs it there, so addWidget makes each switch a child
    // of the row and they are deleted with it.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        zanth::ZanthSwitcher::Settings s;
        s.value = i == 1;
        // The last switch keeps an empty onChanged, and that is the only thing that sets the
        // disabled one apart from the first.
        if (i < 2)
            s.onChanged = [](bool) {};
        // The index gives each switch its own key, GallerySwitch0 to GallerySwitch2.
        s.key = QStringLiteral("GallerySwitch%1").arg(i);
        layout->addWidget(new zanth::ZanthSwitcher(kit, s));
    }
    // The stretch takes the spare width, which keeps the switches together at the leading edge.
    layout->addStretch();
    return row;
}

// The three read-more samples share the 120 limit and an empty callback, so they differ only in
// text and in the expanded flag. The label "cut at 120 with the band" repeats the limit and has to
// follow it.
QWidget* readMore(KitContext& kit, const QString& text, bool expanded) {
    zanth::ZanthTextReadMore::Settings s;
    s.text = text;
    s.collapsedHeight = 120;
    s.onReadMore = [] {};
    s.expanded = expanded;
    return new zanth::ZanthTextReadMore(kit, s);
}

// Defined above the registration because objects in one source file are initialized in order, so
// the text exists before the registration's constructor runs. The sample lambdas can use it
// without a capture since it has static storage.
const QString readMoreLongText =
    QStringLiteral("В этом году компания обновила программу обучения: сотрудники могут выбрать курсы по "
                   "управлению проектами, аналитике данных и иностранным языкам. Заявку на обучение "
                   "оформляют в личном кабинете, руководитель согласует её в течение трёх рабочих дней, "
                   "после чего приходит приглашение на первое занятие.");

const gallery::Registration smallControlsGallery("small_controls", [] {
    QList<gallery::Element> elements;
    // The third argument is the minimum: 1 with a minimum of 1 cannot go lower, while 12 can still
    // step both ways.
    elements.push_back(
        {"zanth_count_select",
         {
             {"at the minimum (1)",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthCountSelect(kit, 1, 1, [](int) {}); },
              200},
             {"value 12",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthCountSelect(kit, 12, 1, [](int) {}); },
              200},
         }});
    // The second sample passes 7, more than the five stars its label promises, together with an
    // empty handler and the read-only flag.
    elements.push_back(
        {"rating",
         {
             {"2 of 5", [](KitContext& kit) -> QWidget* { return new zanth::Rating(kit, 2, [](int) {}); },
              340},
             {"7: five stars, read-only",
              [](KitContext& kit) -> QWidget* { return new zanth::Rating(kit, 7, {}, true); }, 340},
         }});
    elements.push_back({"zanth_switcher",
                        {
                            {"off, on, disabled", [](KitContext& kit) { return switchers(kit); }, 200},
                        }});
    elements.push_back(
        {"zanth_text_read_more",
         {
             {"cut at 120 with the band",
              [](KitContext& kit) -> QWidget* { return readMore(kit, readMoreLongText, false); }, 360},
             {"expanded", [](KitContext& kit) -> QWidget* { return readMore(kit, readMoreLongText, true); },
              360},
             {"short: whole",
              [](KitContext& kit) -> QWidget* {
                  return readMore(kit, QStringLiteral("Короткий текст показан целиком."), false);
              },
              360},
         }});
    elements.push_back(
        {"zanth_read_more_button_text",
         {
             {"theme background",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthReadMoreButtonText(kit, [] {}); },
              300},
         }});
    return elements;
});

} // namespace
