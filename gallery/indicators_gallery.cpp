// Progress and activity indicators: the twelve-tick spinner, the poll line, the segmented line
// and the page dots.

#include "gallery.h"

#include "zanth_common/ui/kit/progress_line.h"
#include "zanth_common/ui/kit/zanth_circular_activity_indicator.h"
#include "zanth_common/ui/kit/zanth_horizontal_dots_indicator.h"
#include "zanth_common/ui/kit/zanth_progress_line.h"

namespace {

using zanth::KitContext;

// No sample here gives a height, so sampleSize derives it from the widget. The spinner gives no
// width either and is drawn at its own size hint.
const gallery::Registration indicatorsGallery("indicators", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_circular_activity_indicator",
         {
             {"80 x 80",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthCircularActivityIndicator(kit); }},
         }});
    // The three states change just the value of one segment. The 0 % one is not marked mayBeEmpty,
    // so its track has to differ from the page background or the run reports it as blank.
    elements.push_back(
        {"progress_line",
         {
             {"100 %",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ProgressLine(kit,
                                                 {{zanth::qcolor(kit.theme().colors().brandGreen), 100}});
              },
              240},
             {"37 %",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ProgressLine(kit, {{zanth::qcolor(kit.theme().colors().brandGreen), 37}});
              },
              240},
             {"0 %: the track only",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ProgressLine(kit, {{zanth::qcolor(kit.theme().colors().brandGreen), 0}});
              },
              240},
         }});
    elements.push_back({"zanth_progress_line",
                        {
                            {"12 high, below the maximum, with a zero and a gap",
                             [](KitContext& kit) -> QWidget* {
                                 // The arguments after the kit are the height and the maximum. The
                                 // values add up to 30 + 0 + 4 + 25 = 59 of 100, so 41 stays
                                 // unfilled. The gap is an ordinary segment with a transparent
                                 // colour, and the zero one checks that a segment without length
                                 // does no harm to its neighbours. QColor built from a number like
                                 // this ignores the alpha byte and is opaque.
                                 return new zanth::ZanthProgressLine(kit, 12, 100,
                                                                     {{QColor(0xFF42AB44), 30},
                                                                      {QColor(0xFFFF881B), 0},
                                                                      {Qt::transparent, 4},
                                                                      {QColor(0xFFFF881B), 25}});
                             },
                             240},
                            {"8 high, at the maximum",
                             [](KitContext& kit) -> QWidget* {
                                 // 6 + 4 = 10 equals the maximum, so the segments take up the
                                 // whole line and nothing is left over.
                                 return new zanth::ZanthProgressLine(
                                     kit, 8, 10, {{QColor(0xFF42AB44), 6}, {QColor(0xFF219653), 4}});
                             },
                             240},
                        }});
    // The numbers are the dot count and the lit index, counted from 0. With 2 dots, index 1 is the
    // last one and 5 is past the end, which lights none. Nine dots in a width of 80 need more than
    // one row, so this sample depends on the height being asked for that width.
    elements.push_back(
        {"zanth_horizontal_dots_indicator",
         {
             {"2 dots, index 1",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthHorizontalDotsIndicator(kit, 2, 1); },
              120},
             {"2 dots, index 5: none lit",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthHorizontalDotsIndicator(kit, 2, 5); },
              120},
             {"9 dots, narrow: wraps",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthHorizontalDotsIndicator(kit, 9, 3); },
              80},
         }});
    return elements;
});

} // namespace
