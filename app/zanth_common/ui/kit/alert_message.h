#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <optional>

namespace zanth {

class TextView;

// The message line of the alert dialog: an orange info glyph and the text on an orange card.
class AlertMessage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t infoGlyph = 59754;

    AlertMessage(KitContext& kit, const QString& text, std::optional<TextStyle> style = {},
                 QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    TextView* m_text = nullptr;
};

} // namespace zanth
