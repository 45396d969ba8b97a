/*
 * Holds a search field's text and selection and signals valueChanged when either really moves;
 * setText puts the cursor at the end.
 */
#include "search_controller.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <algorithm>

namespace zanth {

SearchController::SearchController(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_text);
}

void SearchController::setText(const QString& text) {
    const qsizetype end = text.size();
    // Taken before the writes below: setting "abc" over "abc" with the cursor at 1 still signals,
    // because the cursor jumps to 3.
    const bool sameValue = m_text.value() == text && m_selectionStart == end && m_selectionEnd == end;
    m_text = text;
    m_selectionStart = int(end);
    m_selectionEnd = int(end);
    if (!sameValue)
        Q_EMIT valueChanged();
}

void SearchController::setSelection(int start, int end) {
    const int size = int(m_text.value().size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    if (start == m_selectionStart && end == m_selectionEnd)
        return;
    m_selectionStart = start;
    m_selectionEnd = end;
    Q_EMIT valueChanged();
}

} // namespace zanth
