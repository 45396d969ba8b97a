#include "mention_list.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zanth::messenger {

MentionList::MentionList(KitContext& kit, std::function<void(const MentionSuggestion&)> onChoose,
                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onChoose(std::move(onChoose)) {
    setObjectName(QStringLiteral("MentionList"));
    setCursor(Qt::PointingHandCursor);
    hide();
}

void MentionList::setSuggestions(const QList<MentionSuggestion>& suggestions) {
    m_suggestions = suggestions;
    m_scroll = 0;
    if (suggestions.isEmpty())
        hide();
    update();
}

void MentionList::placeAbove(const QPoint& bottomLeft, int width) {
    if (m_suggestions.isEmpty()) {
        hide();
        return;
    }
    const int height = std::min(kMaxHeight, int(m_suggestions.size()) * kRowHeight);
    setGeometry(bottomLeft.x(), bottomLeft.y() - height, width, height);
    show();
    raise();
}

void MentionList::choose(int index) {
    if (index < 0 || index >= m_suggestions.size())
        return;
    const MentionSuggestion chosen = m_suggestions[index];
    setSuggestions({});
    if (m_onChoose)
        m_onChoose(chosen);
}

int MentionList::rowAt(int y) const {
    // Drawn in reverse: row 0 at the bottom.
    const int fromBottom = height() - y + m_scroll;
    const int row = fromBottom / kRowHeight;
    return row >= 0 && row < m_suggestions.size() ? row : -1;
}

void MentionList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ZanthTheme& theme = m_kit.theme();
    p.fillRect(rect(), qcolor(theme.colors().background));
    TextBox name;
    name.setStyle(theme.text(TextRole::bodyLarge));
    name.setMaxLines(1);
    for (int i = 0; i < m_suggestions.size(); ++i) {
        const int bottom = height() + m_scroll - i * kRowHeight;
        const int top = bottom - kRowHeight;
        if (bottom < 0 || top > height())
            continue;
        name.setText(m_suggestions[i].shownName());
        const double textHeight = name.sizeForWidth(width() - 40).height();
        name.paint(p, QRectF(20, top + (56 - textHeight) / 2, width() - 40, textHeight));
        p.fillRect(QRect(0, bottom - 1, width(), 1), qcolor(theme.colors().divider));
    }
}

void MentionList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        choose(rowAt(int(event->position().y())));
}

void MentionList::wheelEvent(QWheelEvent* event) {
    const int content = int(m_suggestions.size()) * kRowHeight;
    m_scroll = std::clamp(m_scroll + event->angleDelta().y() / 2, 0, std::max(0, content - height()));
    update();
    event->accept();
}

} // namespace zanth::messenger
