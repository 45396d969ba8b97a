#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <optional>

namespace zanth {

class TextView;

// A grey info glyph and a text on a rounded box; a press shows only the ink.
class ZanthNoticeHorizontal : public InkSurface {
    Q_OBJECT
public:
    static constexpr char32_t kGlyph = 59754;

    ZanthNoticeHorizontal(KitContext& kit, const QString& text, std::optional<QColor> background = {},
                          QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }

private:
    TextView* m_text = nullptr;
};

} // namespace zanth
