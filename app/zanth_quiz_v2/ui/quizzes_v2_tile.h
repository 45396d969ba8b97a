/*
 * Declares the list tile, whose contents come from setItem() and whose taps go to the handler
 * given to setOnTap(). The tile keeps no copy of the item, only its status and the tag text.
 */
#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class InkSurface;
class TextView;
class ZanthTag;
} // namespace zanth

namespace zanth::quiz {

// One assigned quiz of the list: its status, name and description.
class QuizzesV2Tile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    explicit QuizzesV2Tile(KitContext& kit, QWidget* parent = nullptr);

    void setItem(const QuizV2ItemShort& item);
    void setOnTap(std::function<void()> tap);
    // The tag's text by the item's status.
    static QString statusText(QuizV2ItemStatus status);

    InkSurface* surface() const { return m_surface; }
    TextView* name() const { return m_name; }
    TextView* description() const { return m_description; }
    QString tagText() const { return m_tagText; }

private:
    void paintDecoration();

    KitContext& m_kit;
    InkSurface* m_surface = nullptr;
    QWidget* m_tagHolder = nullptr;
    // Replaced on each change of status or theme, so don't hold on to this pointer outside the
    // tile. It turns null by itself if the tag is destroyed along with its parent.
    QPointer<ZanthTag> m_tag;
    QString m_tagText;
    // Empty until the first setItem(). Kept so that the tag can be rebuilt on a theme change, when
    // no item is at hand.
    std::optional<QuizV2ItemStatus> m_status;
    TextView* m_name = nullptr;
    TextView* m_description = nullptr;
};

} // namespace zanth::quiz
