#pragma once

#include "zanth_common/ui/primitives/pressed_card.h"
#include "zanth_ideas/models/idea.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthActionButton;
}

namespace zanth::ideas {

// The colours and label of an idea's status tag.
struct IdeaTagLook {
    QString label;
    QColor foreground;
    QColor background;
};
IdeaTagLook ideaTagLook(const KitContext& kit, IdeaGroupedStatus status);

// One idea of the list: its number and status, its name in two lines, "Оценить" when its author may
// rate it, and the count of its files. Drawn, so a long list scrolls by cheaply.
class IdeaCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 132;
    static constexpr int kGap = 12;

    IdeaCard(KitContext& kit, QWidget* parent = nullptr);

    void setIdea(IdeaPtr idea, bool canEstimate);
    const IdeaPtr& idea() const { return m_idea; }
    void setOnTap(std::function<void(const IdeaPtr&)> onTap) { m_onTap = std::move(onTap); }
    // "Оценить": a control of its own, so it is a Tab stop with a name.
    void setOnEstimate(std::function<void(const IdeaPtr&)> onEstimate) { m_onEstimate = std::move(onEstimate); }
    // Null unless the idea may be rated.
    ZanthActionButton* estimateButton() const { return m_estimate; }
    // What a screen reader reads of the card.
    static QString readerText(const Idea& idea);

    QSize sizeHint() const override { return QSize(320, kHeight + kGap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    IdeaPtr m_idea;
    bool m_canEstimate = false;
    CardPress m_press;
    std::function<void(const IdeaPtr&)> m_onTap;
    std::function<void(const IdeaPtr&)> m_onEstimate;
    ZanthActionButton* m_estimate = nullptr;
    void placeEstimate();
};

} // namespace zanth::ideas
