/*
 * Builds a row of counters and buttons and places them by hand, following its own copy of the
 * summary. The buttons take their colour and busy state when constructed, so a change of the like
 * or favourite mark deletes the button and makes a new one, after which the Tab order and the
 * positions are set again. Taps call the handlers from the settings; the row changes when its
 * summary does. Most parts run from the left edge, while the comment link hangs from the right.
 */
#include "stats_line.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QApplication>
#include <QHBoxLayout>

namespace zanth {

StatsLine::StatsLine(KitContext& kit, UserActionsSummary summary, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_summary(std::move(summary)), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    const TextStyle counter = theme.text(TextRole::titleSmall).withSize(12).withLineHeight(1.0);
    // The count must exist before the like binding below, because rebuildLike() restyles it and
    // writes its text.
    m_likes = new TextView(QString(), counter, this);
    m_likes->setObjectName(QStringLiteral("likesCount"));
    bind(this, m_summary.bindableIsLiked(), [this](bool) { rebuildLike(); });

    // The star follows the row's summary, which starts from the mark it was given.
    m_summary.setIsFavourite(m_settings.isFavourite);
    bind(this, m_summary.bindableIsFavourite(), [this](bool) { rebuildFavourite(); });

    if (m_settings.onShare) {
        ZanthIconButton::Settings share;
        share.icon = shareGlyph;
        share.iconSize = 20;
        share.size = 24;
        share.padding = QMargins(8, 8, 8, 8);
        share.onTap = m_settings.onShare;
        share.semanticLabel = QStringLiteral("share");
        m_share = new ZanthIconButton(kit, share, this);
    } else {
        m_viewsIcon = new GlyphIcon(ZanthTheme::iconFamily(), viewsGlyph, 16,
                                    qcolor(theme.colors().primaryText), this);
        m_views = new TextView(QString::number(m_summary.viewsCount()),
                               counter.withColour(qcolor(theme.colors().secondaryText)), this);
        m_views->setObjectName(QStringLiteral("viewsCount"));
        // A new digit widens the text, as from 99 to 100, so the parts are placed again after each
        // change.
        bind(this, m_summary.bindableViewsCount(), [this](int views) {
            m_views->setText(QString::number(views));
            place();
        });
    }
    if (m_settings.hasComments) {
        // Made without a parent, the content becomes the parent of the glyph and the words when
        // they are added to its layout.
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // The link's words and glyph in the green that reads as text.
        const QColor linkGreen = qcolor(theme.colors().accentText);
        row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), commentGlyph, 20, linkGreen));
        row->addWidget(new TextView(
            QStringLiteral("Комментировать"),
            theme.text(TextRole::titleSmall).withSize(16).withLineHeight(1.25).withColour(linkGreen)));
        ZanthClickable::Settings link;
        link.onTap = m_settings.onComment;
        link.border = ZanthClickableBorder{CornerRadii::all(4), Qt::transparent, 0};
        m_comment = new ZanthClickable(kit, content, link, this);
        m_comment->setObjectName(QStringLiteral("commentLink"));
    }
    // The share button and the comment link are created after the like and the star, so the chain
    // is set once more when all the parts exist.
    chainTabs();
    bind(this, m_summary.bindableLikesCount(), [this](int likes) {
        m_likes->setText(QString::number(likes));
        place();
    });
}

void StatsLine::setFavouriteBusy(bool busy) {
    // An unchanged flag returns early, which spares the star a needless rebuild.
    if (busy == m_settings.isFavouriteBusy)
        return;
    m_settings.isFavouriteBusy = busy;
    rebuildFavourite();
}

void StatsLine::rebuildFavourite() {
    // The focus has to be read before the delete, since a deleted widget loses it. With nothing
    // focused, isAncestorOf() gets null and answers false.
    const bool hadFocus = m_favourite && m_favourite->isAncestorOf(QApplication::focusWidget());
    delete m_favourite;
    const ZanthTheme& theme = m_kit.theme();
    ZanthIconButton::Settings favourite;
    favourite.icon = favouriteGlyph;
    favourite.iconSize = 20;
    favourite.padding = QMargins(8, 8, 8, 8);
    favourite.iconColour = m_summary.isFavourite() ? qcolor(theme.colors().brandGreen) : qcolor(theme.colors().icon);
    favourite.loading = m_settings.isFavouriteBusy;
    favourite.onTap = m_settings.news.triggerFavorite;
    favourite.semanticLabel = QStringLiteral("favourite");
    // Until this assignment the member still points at the deleted button, so chainTabs() and
    // place() have to come after it.
    m_favourite = new ZanthIconButton(m_kit, favourite, this);
    // A child created under a parent that is already on screen stays hidden until it is shown.
    m_favourite->show();
    chainTabs();
    place();
    if (hadFocus)
        m_favourite->surface()->setFocus(Qt::OtherFocusReason);
}

void StatsLine::chainTabs() {
    // A part built again would otherwise come last in the Tab order.
    QWidget* previous = nullptr;
    // Absent parts are skipped and their neighbours joined: without a share button the order is
    // like, star, comment link. The cast of m_comment relies on the constructor storing a
    // ZanthClickable there, so another widget type in that member would break it.
    for (QWidget* part : {m_like ? static_cast<QWidget*>(m_like->surface()) : nullptr,
                          m_favourite ? static_cast<QWidget*>(m_favourite->surface()) : nullptr,
                          m_share ? static_cast<QWidget*>(m_share->surface()) : nullptr,
                          m_comment ? static_cast<QWidget*>(static_cast<ZanthClickable*>(m_comment)->inkSurface()) : nullptr}) {
        if (!part)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, part);
        previous = part;
    }
}

void StatsLine::rebuildLike() {
    const bool hadFocus = m_like && m_like->isAncestorOf(QApplication::focusWidget());
    delete m_like;
    const ZanthTheme& theme = m_kit.theme();
    const bool liked = m_summary.isLiked();
    ZanthIconButton::Settings like;
    like.icon = likeGlyph;
    like.iconSize = 20;
    like.padding = QMargins(0, 8, 8, 8);
    like.iconColour = liked ? qcolor(theme.colors().brandGreen) : qcolor(theme.colors().icon);
    like.onTap = m_settings.news.triggerLike;
    like.semanticLabel = QStringLiteral("like");
    m_like = new ZanthIconButton(m_kit, like, this);
    m_like->show();
    chainTabs();
    if (hadFocus)
        m_like->surface()->setFocus(Qt::OtherFocusReason);
    // The count takes the accent text colour when liked, not the brand green of the icon, and the
    // body text colour otherwise.
    TextStyle style = m_likes->style();
    style.colour = liked ? qcolor(theme.colors().accentText) : theme.text(TextRole::bodyLarge).colour;
    m_likes->setStyle(style);
    // Written before place(), which measures the text to find where the star begins.
    m_likes->setText(QString::number(m_summary.likesCount()));
    place();
}

QSize StatsLine::sizeHint() const {
    int w = 0;
    int h = 0;
    for (QWidget* part :
         {static_cast<QWidget*>(m_like), static_cast<QWidget*>(m_likes), static_cast<QWidget*>(m_favourite),
          static_cast<QWidget*>(m_share), m_viewsIcon, static_cast<QWidget*>(m_views), m_comment}) {
        if (!part)
            continue;
        // The flat 8 per part is roomier than the gaps place() uses. For like, count, star and
        // share the hint allows 32 where 12 are used.
        w += part->sizeHint().width() + 8;
        h = std::max(h, part->sizeHint().height());
    }
    return QSize(w, h);
}

void StatsLine::resizeEvent(QResizeEvent*) {
    place();
}

void StatsLine::place() {
    // Returns while the like button has not been built yet, as in the early steps of the
    // constructor.
    if (!m_like || !m_likes)
        return;
    // At least the height of the tallest part, so that centring gives no negative offset when the
    // row is squeezed.
    const int h = std::max(height(), sizeHint().height());
    int x = 0;
    // Sets a part at its hinted size, centred vertically, and moves x past it and its gap. A
    // missing part takes neither width nor gap.
    const auto put = [&](QWidget* part, int gapAfter) {
        if (!part)
            return;
        const QSize s = part->sizeHint();
        part->setGeometry(x, (h - s.height()) / 2, s.width(), s.height());
        x += s.width() + gapAfter;
    };
    put(m_like, 0);
    put(m_likes, 8);
    put(m_favourite, 4);
    put(m_share, 0);
    if (m_viewsIcon) {
        // The views glyph sits in its own 16 box with 8 around it.
        const QSize s(16, 16);
        m_viewsIcon->setGeometry(x + 8, (h - s.height()) / 2, s.width(), s.height());
        // The step is 32 in all: from x = 100 the glyph covers 108 to 124 and the number starts at
        // 132.
        x += s.width() + 16;
    }
    put(m_views, 0);
    if (m_comment) {
        const QSize s = m_comment->sizeHint();
        // Measured from the right edge, so the link does not depend on x or on how wide the
        // counters have grown.
        m_comment->setGeometry(width() - s.width(), (h - s.height()) / 2, s.width(), s.height());
    }
}

} // namespace zanth
