/*
 * Builds the layer over one slide as two stacked parts: a stretching area that holds the text and
 * button block, and a fixed-height bar for the marks. The constructor lays out the block once from
 * the slide and leaves out widgets for empty parts, so some accessors can return null. The bar is
 * disposable: setMarks stores new values in m_settings, and buildStats then deletes the old
 * ZanthStats and makes another from them. Clicks go back to the owner through the callbacks kept
 * in m_settings, each of which may be empty.
 */
#include "story_haptic_content.h"

#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_stats.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/theme/stories_styles.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::stories {

namespace {

constexpr int sidePadding = 16;
constexpr int statsHeight = 56;

} // namespace

// Looks for the two characters backslash and n, so the four characters a\nb become three with a
// real break in the middle. Breaks that are already real pass through unchanged.
QString StoryHapticContent::withLineBreaks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}

// Serves both the visible text and the semantic label, so the two always agree. Only a truly empty
// text gets the fallback; one made of spaces is kept.
QString StoryHapticContent::buttonLabel(const CmsStoryItem& slide) {
    return slide.storyItemActionText.isEmpty() ? QStringLiteral("Перейти") : slide.storyItemActionText;
}

// Every result carries one vertical and one horizontal flag. The constructor relies on this when
// it masks out the horizontal half for the text.
Qt::Alignment StoryHapticContent::alignment(ContentPosition position) {
    switch (position) {
    case ContentPosition::topLeft: return Qt::AlignTop | Qt::AlignLeft;
    case ContentPosition::topCenter: return Qt::AlignTop | Qt::AlignHCenter;
    case ContentPosition::topRight: return Qt::AlignTop | Qt::AlignRight;
    case ContentPosition::centerLeft: return Qt::AlignVCenter | Qt::AlignLeft;
    case ContentPosition::center: return Qt::AlignVCenter | Qt::AlignHCenter;
    case ContentPosition::centerRight: return Qt::AlignVCenter | Qt::AlignRight;
    // Both spellings are separate enumerators and mean the same corner.
    case ContentPosition::bottonLeft:
    case ContentPosition::bottomLeft: return Qt::AlignBottom | Qt::AlignLeft;
    case ContentPosition::bottomCenter: return Qt::AlignBottom | Qt::AlignHCenter;
    case ContentPosition::bottomRight: return Qt::AlignBottom | Qt::AlignRight;
    }
    // Reached only by a value that matches no enumerator; it lands in the bottom left corner.
    return Qt::AlignBottom | Qt::AlignLeft;
}

StoryHapticContent::StoryHapticContent(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("StoryHapticContent"));
    // Read from the member, because the settings parameter has already been moved from.
    const CmsStoryItem& slide = m_settings.slide;
    const Qt::Alignment placed = alignment(slide.contentPosition);
    // A slide placed topRight gives AlignRight here, so the lines inside the labels lean to the
    // same side as the block itself.
    const Qt::Alignment horizontal = placed & Qt::AlignHorizontal_Mask;
    // The slide's own colour, over its own picture: it does not follow the theme.
    const QColor ink = slide.contentColor == StoryItemContentColorType::black 
                                ? QColor::fromRgba(kStoriesStyle.inkBlack)
                                : QColor::fromRgba(kStoriesStyle.inkWhite);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, m_settings.topReserve, 0, 0);
    layout->setSpacing(0);

    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(sidePadding, 8, sidePadding, 16);
    m_block = new QWidget(area);
    m_block->setObjectName(QStringLiteral("StorySlideBlock"));
    auto* column = new QVBoxLayout(m_block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Returns a function that takes the role's style from whichever theme it is given and replaces
    // only the colour. Both captures are by value, so it stays valid after the constructor
    // returns.
    const auto styled = [ink](TextRole role) {
        return [ink, role](const ZanthTheme& theme) {
            TextStyle style = theme.text(role);
            style.colour = ink;
            return style;
        };
    };
    if (!slide.title.isEmpty()) {
        m_title = themedText(kit, withLineBreaks(slide.title), styled(TextRole::headlineLarge), m_block);
        m_title->setObjectName(QStringLiteral("StorySlideTitle"));
        m_title->setAlignment(horizontal);
        column->addWidget(m_title);
    }
    if (!slide.description.isEmpty()) {
        m_description = themedText(kit, withLineBreaks(slide.description), styled(TextRole::bodyLarge), m_block);
        m_description->setObjectName(QStringLiteral("StorySlideDescription"));
        m_description->setAlignment(horizontal);
        column->addWidget(m_description);
    }
    if (slide.showStoryItemAction) {
        ZanthActionButton::Settings button;
        button.text = buttonLabel(slide);
        button.semanticLabel = buttonLabel(slide);
        // The callback is looked up at the moment of the tap, and the check matters because
        // calling an empty std::function throws.
        button.onTap = [this] {
            if (m_settings.onButton)
                m_settings.onButton();
        };
        m_button = new ZanthActionButton(kit, std::move(button), m_block);
        m_button->setObjectName(QStringLiteral("StorySlideButton"));
        column->addWidget(m_button);
    }
    // With an alignment the block keeps its own size instead of filling the cell. The stretches
    // below make the cell take the whole area, which gives the alignment room to act.
    grid->addWidget(m_block, 0, 0, placed);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    m_block->setVisible(m_title || m_description || m_button);
    layout->addWidget(area, 1);

    m_statsHost = new QWidget(this);
    m_statsHost->setObjectName(QStringLiteral("StoryStatsBar"));
    m_statsHost->setFixedHeight(statsHeight);
    auto* statsLayout = new QVBoxLayout(m_statsHost);
    statsLayout->setContentsMargins(sidePadding, 0, sidePadding, 0);
    layout->addWidget(m_statsHost);
    // Must come after m_statsHost has its layout, since buildStats adds the new bar to it.
    buildStats();
}

// Equal marks return early, so repeated updates do not destroy and recreate the bar. The fields
// are stored before buildStats because it reads them from m_settings, not from arguments.
void StoryHapticContent::setMarks(bool isLiked, long long likesCount, bool isFavourite, bool isFavouriteChanging) {
    if (m_settings.isLiked == isLiked && m_settings.likesCount == likesCount && m_settings.isFavourite == isFavourite &&
        m_settings.isFavouriteChanging == isFavouriteChanging && m_stats)
        return;
    m_settings.isLiked = isLiked;
    m_settings.likesCount = likesCount;
    m_settings.isFavourite = isFavourite;
    m_settings.isFavouriteChanging = isFavouriteChanging;
    buildStats();
}

void StoryHapticContent::buildStats() {
    // Has to be asked before the delete, as the focused control goes away with the old bar.
    const bool hadFocus = m_stats && m_stats->isAncestorOf(QApplication::focusWidget());
    // On the first call the pointer is null and this does nothing. Later, deleting the widget also
    // takes it out of the host's layout.
    delete m_stats;
    ZanthStats::Settings stats;
    stats.likesCount = m_settings.likesCount;
    stats.liked = m_settings.isLiked;
    stats.favourite = m_settings.isFavourite;
    stats.favouriteChanging = m_settings.isFavouriteChanging;
    stats.onLike = [this] {
        if (m_settings.onLike)
            m_settings.onLike();
    };
    stats.onFavourite = [this] {
        if (m_settings.onFavourite)
            m_settings.onFavourite();
    };
    stats.onShare = [this] {
        if (m_settings.onShare)
            m_settings.onShare();
    };
    m_stats = new ZanthStats(m_kit, std::move(stats), m_statsHost);
    m_statsHost->layout()->addWidget(m_stats);
    // A widget created under a parent that is already visible starts hidden, so a rebuilt bar has
    // to be shown explicitly.
    m_stats->show();
    // Keyboard focus returns to the like button whichever control of the old bar held it.
    if (hadFocus && m_stats->likeButton())
        m_stats->likeButton()->setFocus();
}

void StoryHapticContent::paintEvent(QPaintEvent*) {
    // The bar's translucent dark ground keeps its white icons readable over any picture.
    QPainter painter(this);
    // The host is a direct child, so its geometry is already in this widget's coordinates. The
    // rest is left unpainted, and the children are drawn on top of the fill.
    painter.fillRect(m_statsHost->geometry(), QColor::fromRgba(kStoriesStyle.statsGround));
}

} // namespace zanth::stories
