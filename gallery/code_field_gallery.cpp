// The six-cell code field: empty, part-typed, full, and squeezed into a narrow column.

#include "gallery.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/code_cells_field.h"

namespace {

using zanth::KitContext;

// Builds the field around a controller that already holds the text, so the cells are filled when
// the field is first shown. The controller has to exist before the field, so it starts without a
// parent and is handed to the field afterwards, which then deletes it.
QWidget* codeField(KitContext& kit, const QString& text) {
    auto* controller = new zanth::TextEditingController(text);
    auto* field = new zanth::CodeCellsField(kit, controller, {});
    controller->setParent(field);
    return field;
}

// Each entry pairs a state's name with a factory, so no field exists until its factory is called.
// Every call makes a new field and controller, and no two samples share text.
const gallery::Registration codeFieldGallery("code_field", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"code_cells_field",
         {
             {"empty", [](KitContext& kit) { return codeField(kit, {}); }, 320},
             {"three digits", [](KitContext& kit) { return codeField(kit, QStringLiteral("482")); }, 320},
             {"full", [](KitContext& kit) { return codeField(kit, QStringLiteral("482915")); }, 320},
             {"narrow: 248", [](KitContext& kit) { return codeField(kit, QStringLiteral("48")); }, 248},
         }});
    return elements;
});

} // namespace
