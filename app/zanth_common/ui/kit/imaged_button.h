#pragma once

#include "kit_context.h"
#include "zanth_draft.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class UIImageView;

// A tappable picture tile: the picture fills it, an optional top text (plain or in the frosted
// label), a bottom text, an optional darkening and the draft mark in one of two corners.
class ImagedButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDraftRoom = 28;

    struct Settings {
        QString imageUrl;
        std::optional<QString> topText;
        Qt::Alignment topTextAlignment = Qt::AlignLeft;
        std::optional<TextStyle> topTextStyle;
        bool inBubble = false;
        std::optional<QString> bottomText;
        std::optional<TextStyle> bottomTextStyle;
        int maxLines = 2;
        QMargins padding = QMargins(12, 12, 12, 12);
        std::function<void()> onTap;
        std::optional<QColor> darkeningColour; // callers darken with 0x4D000000
        double cornerRadius = 0;
        bool draft = false;
        DraftPosition draftPosition = DraftPosition::bottomRight;
    };

    ImagedButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    UIImageView* image() const { return m_image; }
    InkSurface* surface() const { return m_surface; }
    // The top part (a text or the frosted label), the bottom text and the draft mark; null when absent.
    QWidget* topPart() const { return m_top; }
    TextView* bottomText() const { return m_bottom; }
    ZanthDraft* draftMark() const { return m_draft; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    Settings m_settings;
    UIImageView* m_image = nullptr;
    InkSurface* m_surface = nullptr;
    QWidget* m_top = nullptr;
    TextView* m_bottom = nullptr;
    ZanthDraft* m_draft = nullptr;
};

} // namespace zanth
