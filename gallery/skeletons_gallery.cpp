// The loading placeholders of lists, rows, text, media, menus and sections.

#include "gallery.h"

#include "zanth_common/ui/kit/item_skeletons.h"

namespace {

using zanth::KitContext;

// Building this list creates no widget: each sample carries a factory that makes its widget only
// when it is called with a KitContext. The numbers after a factory are the sample's width and,
// where given, its height, as "filling 200 x 60" with 200 and 60 shows.
const gallery::Registration skeletonsGallery("skeletons", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"abstract_item_skeleton",
         {
             {"padded",
              [](KitContext& kit) -> QWidget* { return new zanth::AbstractItemSkeleton(kit, true); }, 360},
             {"unpadded",
              [](KitContext& kit) -> QWidget* { return new zanth::AbstractItemSkeleton(kit, false); }, 360},
             {"three in a scroll view",
              [](KitContext& kit) -> QWidget* { return new zanth::AbstractItemSkeletons(kit, 3); }, 360, 230},
         }});
    // The first sample takes its rows from the static list(), the second builds a single skeleton
    // with 120.0 as its bar width.
    elements.push_back(
        {"user_skeleton",
         {
             {"list of four (screen width)",
              [](KitContext& kit) -> QWidget* { return zanth::UserSkeleton::list(kit); }, 360, 330},
             {"bars 120 wide",
              [](KitContext& kit) -> QWidget* { return new zanth::UserSkeleton(kit, 120.0); }, 360},
         }});
    // The empty braces leave every setting at its default, so the label "second line, 5 lines"
    // describes those defaults and must change along with them.
    elements.push_back(
        {"zanth_skeleton_description",
         {
             {"second line, 5 lines",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthSkeletonDescription(kit, {}); }, 360},
             {"no second line, 2 lines",
              [](KitContext& kit) -> QWidget* {
                  // Only the two fields named in the label are overridden; the rest follow the
                  // defaults.
                  zanth::ZanthSkeletonDescription::Settings s;
                  s.secondLine = false;
                  s.lineCount = 2;
                  return new zanth::ZanthSkeletonDescription(kit, s);
              },
              360},
         }});
    elements.push_back(
        {"media_skeleton",
         {
             {"one row", [](KitContext& kit) -> QWidget* { return new zanth::MediaSkeleton(kit); }, 360},
         }});
    elements.push_back({"zanth_menu_list_tile_skeleton",
                        {
                            {"two rows",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthMenuListTileSkeleton::Settings s;
                                 s.count = 2;
                                 return new zanth::ZanthMenuListTileSkeleton(kit, s);
                             },
                             360},
                        }});
    // Both samples build the same widget with the same arguments. Only the width differs, 360
    // against 150, so the shrinking bar comes from the space the widget is given and not from a
    // setting.
    elements.push_back(
        {"section_wrapper_skeleton",
         {
             {"wide", [](KitContext& kit) -> QWidget* { return new zanth::SectionWrapperSkeleton(kit); },
              360},
             {"narrow: the left bar shrinks",
              [](KitContext& kit) -> QWidget* { return new zanth::SectionWrapperSkeleton(kit); }, 150},
         }});
    // The container is given no size in its constructor; 200 and 60 come from the sample.
    elements.push_back(
        {"skeleton_container",
         {
             {"filling 200 x 60",
              [](KitContext& kit) -> QWidget* { return new zanth::SkeletonContainer(kit); }, 200, 60},
         }});
    return elements;
});

} // namespace
