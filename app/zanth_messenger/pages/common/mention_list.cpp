/*
 * Shows the mention suggestions as a bottom-up list and reports the chosen one through a callback.
 * The caller first gives the members to setSuggestions and then calls placeAbove, which sizes the
 * box and shows it. Painting, avatar placement and hit testing all derive from the row index, the
 * box height and m_scroll, so a change to one of these must be followed by placeAvatars and a
 * repaint.
 */
#include "mention_list.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace zanth::messenger {

MentionList::MentionList(KitContext& kit, std::function<void(const MentionSuggestion&)> onChoose,
                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onChoose(std::move(onChoose)) {
    setObjectName(QStringLiteral("MentionList"));
    setCursor(Qt::PointingHandCursor);
    // Hidden explicitly, so that showing the parent does not show an empty box; placeAbove brings
    // it up.
    hide();
}

// Rebuilds the avatars from scratch and returns the scroll to the first member. An empty list
// hides the box, but a filled one does not show it.
void MentionList::setSuggestions(const QList<MentionSuggestion>& suggestions) {
    m_suggestions = suggestions;
    m_scroll = 0;
    qDeleteAll(m_avatars);
    m_avatars.clear();
    for (const MentionSuggestion& suggestion : suggestions) {
        MessengerAvatar::Settings settings;
        if (!suggestion.avatarUrl.isEmpty())
            settings.avatarUrl = QUrl(suggestion.avatarUrl);
        settings.name = suggestion.shownName();
        settings.size = kAvatarSize;
        auto* avatar = new MessengerAvatar(m_kit, std::move(settings), this);
        // A click on the avatar chooses its row like one on the name.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setFocusPolicy(Qt::NoFocus);
        // A child added to a parent that is already visible stays hidden until it is shown.
        avatar->show();
        m_avatars.append(avatar);
    }
    placeAvatars();
    if (suggestions.isEmpty())
        hide();
    update();
}

// With three rows the box is 171 high, so unscrolled row 0 starts at 114 and row 2 at 0. A growing
// m_scroll moves the rows down and brings later members in from above.
int MentionList::rowTop(int index) const {
    // Drawn in reverse: row 0 at the bottom.
    return height() + m_scroll - (index + 1) * kRowHeight;
}

void MentionList::placeAvatars() {
    // The row's last pixel is the divider, so centring uses 56: the avatar sits 12 below the row's
    // top.
    for (int i = 0; i < m_avatars.size(); ++i)
        m_avatars[i]->setGeometry(kSide, rowTop(i) + (kRowHeight - 1 - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
}

void MentionList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Row positions count from the bottom edge, so a new height moves every avatar.
    placeAvatars();
}

void MentionList::placeAbove(const QPoint& bottomLeft, int width) {
    if (m_suggestions.isEmpty()) {
        hide();
        return;
    }
    // Five rows give 285; six would need 342 and are cut to 336, the rest being reached by
    // scrolling.
    const int height = std::min(kMaxHeight, int(m_suggestions.size()) * kRowHeight);
    setGeometry(bottomLeft.x(), bottomLeft.y() - height, width, height);
    show();
    raise();
}

void MentionList::choose(int index) {
    if (index < 0 || index >= m_suggestions.size())
        return;
    // Copied first, because clearing the list destroys the entry. The box is already empty and
    // hidden when the callback runs, so the callback may set new suggestions.
    const MentionSuggestion chosen = m_suggestions[index];
    setSuggestions({});
    if (m_onChoose)
        m_onChoose(chosen);
}

int MentionList::rowAt(int y) const {
    // Drawn in reverse: row 0 at the bottom.
    const int fromBottom = height() - y + m_scroll;
    const int row = fromBottom / kRowHeight;
    // -1 stands for no row, which choose() ignores.
    return row >= 0 && row < m_suggestions.size() ? row : -1;
}

void MentionList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ZanthTheme& theme = m_kit.theme();
    p.fillRect(rect(), qcolor(theme.colors().background));
    TextBox name;
    name.setStyle(theme.text(TextRole::bodyLarge));
    name.setMaxLines(1);
    const int nameLeft = kSide + kAvatarSize + kAvatarGap;
    const int nameWidth = std::max(0, width() - nameLeft - kSide);
    for (int i = 0; i < m_suggestions.size(); ++i) {
        const int top = rowTop(i);
        const int bottom = top + kRowHeight;
        if (bottom < 0 || top > height())
            continue;
        name.setText(m_suggestions[i].shownName());
        const double textHeight = name.sizeForWidth(nameWidth).height();
        name.paint(p, QRectF(nameLeft, top + (kRowHeight - 1 - textHeight) / 2, nameWidth, textHeight));
        p.fillRect(QRect(0, bottom - 1, width(), 1), qcolor(theme.colors().divider));
    }
}

void MentionList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        choose(rowAt(int(event->position().y())));
}

void MentionList::wheelEvent(QWheelEvent* event) {
    const int content = int(m_suggestions.size()) * kRowHeight;
    // One wheel notch of 120 scrolls 60 pixels. With eleven rows in a box 336 high the limit is
    // 627 - 336 = 291, where the last member's row touches the top edge.
    m_scroll = std::clamp(m_scroll + event->angleDelta().y() / 2, 0, std::max(0, content - height()));
    placeAvatars();
    update();
    event->accept();
}

} // namespace zanth::messenger
