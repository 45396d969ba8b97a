// Sections, the empty, retry and draft states.

#include "gallery.h"

#include "zanth_common/ui/kit/zanth_draft.h"

namespace {

using zanth::KitContext;

const gallery::Registration sectionsGallery("sections", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_draft",
         {
             {"full", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::full(kit); }},
             {"icon", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::icon(kit); }},
             {"without background",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthDraft(kit, zanth::DraftViewMode::withoutBackground);
              }},
         }});
    return elements;
});

} // namespace
