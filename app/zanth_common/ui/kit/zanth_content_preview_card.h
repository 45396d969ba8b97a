#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class UIImageView;
class ZanthIconButton;

// The picture card of a content item: the darkened picture of the content service, a top label,
// the subtitle and the title over it, and an optional favourite button in the corner.
class ZanthContentPreviewCard : public QWidget {
    Q_OBJECT
public:
    enum class ColumnAlignment { center, end };
    struct Settings {
        QString picture;
        std::function<void()> onTap;
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> topLabel;
        std::optional<TextStyle> titleStyle;    // none: the large body style in white
        std::optional<TextStyle> subtitleStyle; // none: the medium title style, white at 50 %
        std::function<void()> onFavourite;
        bool showFavourite = false;
        bool favourite = false;
        bool favouriteBusy = false;
        QMargins padding;
        ColumnAlignment mainAxisAlignment = ColumnAlignment::center;
        Qt::Alignment crossAxisAlignment = Qt::AlignHCenter; // centre or start
        Qt::Alignment titleAlignment = Qt::AlignHCenter;     // centre or left
    };

    static constexpr int pictureHeight = 156;
    static constexpr char32_t favouriteGlyph = 59722;

    ZanthContentPreviewCard(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    UIImageView* picture() const { return m_picture; }
    InkSurface* surface() const { return m_surface; }
    TextView* titleView() const { return m_title; }
    TextView* subtitleView() const { return m_subtitle; }
    TextView* topLabelView() const { return m_topLabel; }
    ZanthIconButton* favouriteButton() const { return m_favourite; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Settings m_settings;
    QWidget* m_card = nullptr;
    UIImageView* m_picture = nullptr;
    InkSurface* m_surface = nullptr;
    QWidget* m_texts = nullptr;
    TextView* m_title = nullptr;
    TextView* m_subtitle = nullptr;
    TextView* m_topLabel = nullptr;
    ZanthIconButton* m_favourite = nullptr;
};

} // namespace zanth
