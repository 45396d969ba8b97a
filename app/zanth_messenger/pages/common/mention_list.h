#pragma once

#include "mention_input.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// The suggestions box over the message field: one 57-high row per member, the first nearest the
// field, at most 336 high and scrolling beyond; a click chooses the member.
class MentionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 57;
    static constexpr int kMaxHeight = 336;

    MentionList(KitContext& kit, std::function<void(const MentionSuggestion&)> onChoose,
                QWidget* parent = nullptr);

    void setSuggestions(const QList<MentionSuggestion>& suggestions);
    const QList<MentionSuggestion>& suggestions() const { return m_suggestions; }
    // Shows the box with its bottom edge at the point (in the parent's coordinates), as wide as given.
    void placeAbove(const QPoint& bottomLeft, int width);
    void choose(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int rowAt(int y) const;

    KitContext& m_kit;
    std::function<void(const MentionSuggestion&)> m_onChoose;
    QList<MentionSuggestion> m_suggestions;
    int m_scroll = 0;
};

} // namespace zanth::messenger
