#pragma once

#include "kit_context.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class UIImageView;
class ZanthDraft;

// A card row with a soft shadow: a square picture of the content service (or the leading element
// without one), the title on at most three lines, and the draft mark in the corner when asked.
class ZanthShadowedListItem : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        std::optional<QString> picture; // an address; empty or none: the leading element
        QWidget* leading = nullptr;     // taken
        std::function<void()> onTap;
        int height = 88;
        bool draft = false;
        QMargins picturePadding;
        double pictureCornerRadius = 20;
    };

    ZanthShadowedListItem(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    UIImageView* pictureView() const { return m_picture; }
    InkSurface* surface() const { return m_surface; }
    ZanthDraft* draftMark() const { return m_draft; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    InkSurface* m_surface = nullptr;
    TextView* m_title = nullptr;
    UIImageView* m_picture = nullptr;
    ZanthDraft* m_draft = nullptr;
};

} // namespace zanth
