#pragma once

#include <QString>

class QWidget;

namespace zanth {
class KitContext;
class ZanthTextField_long;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::billboards {

enum class BillboardText { title, description };

// The form's "Название *" on one line or "Описание *" on three to eight, with the minimum and
// the counter under it. `name` names the field; its editor is `name` + "Edit".
ZanthTextField_long* billboardTextField(KitContext& kit, ZanthTextFieldStateLocal& state, BillboardText which,
                                        const QString& name, QWidget* parent);

} // namespace zanth::billboards
