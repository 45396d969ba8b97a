#pragma once

#include "mention_input.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerAvatar;

// The suggestions box over the message field: one 57-high row per member (its 32 avatar, then
// its name), the first nearest the field, at most 336 high and scrolling beyond; a click chooses
// the member.
class MentionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 57;
    static constexpr int kMaxHeight = 336;
    static constexpr int kAvatarSize = 32;
    static constexpr int kSide = 20;
    static constexpr int kAvatarGap = 12;

    MentionList(KitContext& kit, std::function<void(const MentionSuggestion&)> onChoose,
                QWidget* parent = nullptr);

    void setSuggestions(const QList<MentionSuggestion>& suggestions);
    const QList<MentionSuggestion>& suggestions() const { return m_suggestions; }
    // Shows the box with its bottom edge at the point (in the parent's coordinates), as wide as given.
    void placeAbove(const QPoint& bottomLeft, int width);
    void choose(int index);
    // The avatar of each suggestion, in the suggestions' order.
    const QList<MessengerAvatar*>& avatars() const { return m_avatars; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowAt(int y) const;
    int rowTop(int index) const;
    void placeAvatars();

    KitContext& m_kit;
    std::function<void(const MentionSuggestion&)> m_onChoose;
    QList<MentionSuggestion> m_suggestions;
    QList<MessengerAvatar*> m_avatars;
    int m_scroll = 0;
};

} // namespace zanth::messenger
