#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class TextView;
class ZanthIconButton;

// The bottom bar of the stories viewer: like with its count, and favourite and share at the end.
class ZanthStats : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        long long likesCount = 0;
        std::function<void()> onLike;
        std::function<void()> onFavourite;
        std::function<void()> onShare;
        bool liked = false;
        bool favourite = false;
        bool favouriteChanging = false;
    };

    static constexpr char32_t likeGlyph = 59400;
    static constexpr char32_t favouriteGlyph = 59722;
    static constexpr char32_t shareGlyph = 59422;

    ZanthStats(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    ZanthIconButton* likeButton() const { return m_like; }
    ZanthIconButton* favouriteButton() const { return m_favourite; }
    ZanthIconButton* shareButton() const { return m_share; }
    TextView* likesText() const { return m_likes; }

private:
    ZanthIconButton* m_like = nullptr;
    ZanthIconButton* m_favourite = nullptr;
    ZanthIconButton* m_share = nullptr;
    TextView* m_likes = nullptr;
};

} // namespace zanth
