#include "text_editing_controller.h"

namespace zanth {

TextEditingController::TextEditingController(const QString& text, QObject* parent)
    : QObject(parent), m_text(text) {}

void TextEditingController::setText(const QString& text) {
    m_text = text;
    Q_EMIT valueChanged();
}

} // namespace zanth
