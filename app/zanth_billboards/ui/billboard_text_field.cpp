/*
 * Builds the ad form's title or description input from one set of ZanthTextField_long settings,
 * with the length limits taken from adform.
 */
#include "billboard_text_field.h"

#include "zanth_billboards/stores/redaction.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"

namespace zanth::billboards {

ZanthTextField_long* billboardTextField(KitContext& kit, ZanthTextFieldStateLocal& state, BillboardText which,
                                        const QString& name, QWidget* parent) {
    const bool title = which == BillboardText::title;
    ZanthTextField_long::Settings s;
    s.hint = title ? QStringLiteral("Название *") : QStringLiteral("Описание *");
    // The title keeps the line counts that Settings starts with; the description alone overrides
    // them.
    if (!title) {
        s.minLines = 3;
        s.maxLines = 8;
    }
    s.minLength = title ? adform::kTitleMin : adform::kDescriptionMin;
    s.maxLength = title ? adform::kTitleMax : adform::kDescriptionMax;
    s.showLengthLine = true;
    auto* field = new ZanthTextField_long(kit, state, s, parent);
    field->setObjectName(name);
    // The hint is optional in Settings, but both branches above have set it, so it can be
    // dereferenced here.
    field->setAccessibleName(*s.hint);
    if (GrowingTextEdit* edit = field->textEdit())
        edit->setObjectName(name + QStringLiteral("Edit"));
    return field;
}

} // namespace zanth::billboards
