#pragma once

#include "zanth_common/models/content/user_actions.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QProperty>
#include <QWidget>

#include <functional>
#include <vector>

namespace zanth {

class TextView;
class ZanthIconButton;

// The counters and actions under a news item: like and its count, favourite, the share button or
// the view count, and the comment link at the far right where comments are taken.
class StatsLine : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t likeGlyph = 59400;
    static constexpr char32_t favouriteGlyph = 59722;
    static constexpr char32_t shareGlyph = 59422;
    static constexpr char32_t viewsGlyph = 59622;
    static constexpr char32_t commentGlyph = 59896;

    // What the open news item's store does.
    struct NewsItemActions {
        std::function<void()> triggerLike;
        std::function<void()> triggerFavorite;
    };
    struct Settings {
        bool isFavourite = false; // the mark at first; then the summary's
        bool hasComments = false;
        bool isFavouriteBusy = false;
        NewsItemActions news;
        std::function<void()> onShare; // none: the view count
        std::function<void()> onComment;
    };

    // The summary is kept as given; the row follows this copy (see summary()).
    StatsLine(KitContext& kit, UserActionsSummary summary, Settings settings, QWidget* parent = nullptr);

    // The row's own summary: changing it changes the row.
    UserActionsSummary& summary() { return m_summary; }
    // The star turns a spinner while its change runs, and keeps the focus across.
    void setFavouriteBusy(bool busy);
    ZanthIconButton* likeButton() const { return m_like; }
    ZanthIconButton* favouriteButton() const { return m_favourite; }
    ZanthIconButton* shareButton() const { return m_share; }
    TextView* likesCount() const { return m_likes; }
    TextView* viewsCount() const { return m_views; }
    QWidget* commentLink() const { return m_comment; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildLike();
    void rebuildFavourite();
    void chainTabs();
    void place();

    KitContext& m_kit;
    UserActionsSummary m_summary;
    Settings m_settings;
    ZanthIconButton* m_like = nullptr;
    TextView* m_likes = nullptr;
    ZanthIconButton* m_favourite = nullptr;
    ZanthIconButton* m_share = nullptr;
    QWidget* m_viewsIcon = nullptr;
    TextView* m_views = nullptr;
    QWidget* m_comment = nullptr;
};

} // namespace zanth
