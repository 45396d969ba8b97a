/*
 * Shows one of three contents for a deck of activities: a skeleton, a swiper over painted back
 * cards, or a text with a picture. Changes of the loading, finished and item values lead to
 * rebuild, which replaces the content widget when the kind of content changes; place then sets its
 * geometry, as it does on a resize. The back cards and the resting card's shadow are painted by
 * the parent, beneath the swiper. A like goes through the deck's swipe, while a tap on a card
 * reports the activity's id.
 */
#include "zanth_card_swiper.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QMouseEvent>
#include <QPainter>

#include <numbers>

namespace zanth {

namespace {

constexpr double kCsInset = 16;
constexpr double kCsBackHeight = 190;
// Room under the back cards, counted in heightForWidth for the deck.
constexpr double kCsBelow = 24;
constexpr double kCsEmptyPicture = 130;

QList<BoxShadow> csBackShadows() {
    return {boxShadow(kCardSwiperStyle.backCardShadows[0]), boxShadow(kCardSwiperStyle.backCardShadows[1])};
}

} // namespace

// The kit and the deck are kept by reference, so both must outlive this widget.
ZanthCardSwiper::ZanthCardSwiper(KitContext& kit, CardSwiperDeck& deck, std::function<void(qint64)> onTap,
                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_deck(deck), m_onTap(std::move(onTap)) {
    // What shows follows the three at once; rebuild() keeps what already shows.
    const auto rebuilt = [this](const auto&) { rebuild(); };
    bind(this, deck.bindableIsLoading(), rebuilt);
    bind(this, deck.bindableIsFinished(), rebuilt);
    bind(this, deck.bindableSwipeItems(), rebuilt);
    // The count changes neither the content nor the height, so a repaint is enough.
    bind(this, deck.bindableBackCardsCount(), [this](int) { update(); });
}

void ZanthCardSwiper::rebuild() {
    const bool loading = m_deck.bindableIsLoading().value();
    const bool finished = m_deck.bindableIsFinished().value();
    const bool empty = m_deck.bindableSwipeItems().value().isEmpty();
    // Finished comes first and gives the empty result even if items remain. Otherwise items win
    // over loading: a deck that loads more cards stays on screen, and the skeleton shows just for
    // an empty list that is still loading.
    const Shown shown =
        finished ? Shown::empty : (empty ? (loading ? Shown::skeleton : Shown::empty) : Shown::deck);
    // m_shown starts as skeleton, so without m_built the first call for a loading deck would
    // return here and leave m_content null.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    delete m_content;
    m_content = nullptr;
    // In the deck state this pointed to the same object as m_content, which has just been deleted.
    m_swiper = nullptr;
    switch (shown) {
    case Shown::skeleton:
        m_content = new InfoCardSkeleton(m_kit, 170, 12, 0, this);
        break;
    case Shown::deck: {
        QPointer<ZanthCardSwiper> self(this);
        m_swiper = new CardSwiper(
            m_kit, m_deck,
            [this](const CardSwiperItem& item) -> QWidget* {
                // The like callback holds its own copy of the item, so it names this card's
                // activity whichever card is on top by then.
                return new Card(m_kit, item, m_onTap,
                                [this, item] { m_deck.swipe(CardSwiperDirection::right, item); });
            },
            m_deck.controller(), CardSwiperDirection::right, this);
        m_swiper->setCardShadow({boxShadow(kCardSwiperStyle.cardShadow)},
                                CornerRadii::all(kCardSwiperStyle.cardRadius));
        m_content = m_swiper;
        break;
    }
    case Shown::empty: {
        auto* box = new QWidget(this);
        auto* text = new TextView(QString::fromUtf8(emptyText), m_kit.theme().text(TextRole::bodyLarge), box);
        text->setObjectName(QStringLiteral("emptyText"));
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/common/empty_map.svg");
        picture.height = kCsEmptyPicture;
        picture.fit = BoxFit::contain;
        auto* image = new UIImageView(m_kit, picture, box);
        image->setObjectName(QStringLiteral("emptyPicture"));
        m_content = box;
        break;
    }
    }
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the new
    // content needs show(). place() is called directly because a swap alone brings no resize
    // event, and updateGeometry() tells the layout that the preferred height may differ.
    m_content->show();
    place();
    updateGeometry();
    update();
}

int ZanthCardSwiper::backCardsDrawn() const {
    if (m_shown != Shown::deck)
        return 0;
    // paintEvent has positions for two back cards, so larger counts are cut to 2.
    return std::clamp(m_deck.bindableBackCardsCount().value(), 0, 2);
}

int ZanthCardSwiper::heightForWidth(int width) const {
    switch (m_shown) {
    case Shown::skeleton:
        return 170;
    case Shown::deck:
        // 190 for a back card, 16 for the downward shift of the first one and 24 below: 230 in
        // all, whatever the width.
        return int(kCsBackHeight + 16 + kCsBelow);
    case Shown::empty: {
        const auto* text = m_content ? m_content->findChild<TextView*>() : nullptr;
        // The text is measured at the width place() gives it, 12 px in from either side: at 360 it
        // wraps within 336. The inset, the gap of 20 and the picture height must stay equal in
        // both methods, or the picture is cut off or leaves a gap.
        const int textHeight = text ? text->heightForWidth(std::max(0, width - 24)) : 0;
        return textHeight + 20 + int(kCsEmptyPicture);
    }
    }
    return 0;
}

QSize ZanthCardSwiper::sizeHint() const {
    return QSize(360, heightForWidth(360));
}

void ZanthCardSwiper::resizeEvent(QResizeEvent*) {
    place();
}

// The children are placed by hand, with no layout, so this must run after a content swap as well
// as after a resize. Widths are held at 0 or more for a very narrow widget.
void ZanthCardSwiper::place() {
    if (!m_content)
        return;
    const int w = width();
    switch (m_shown) {
    case Shown::skeleton:
        m_content->setGeometry(int(kCsInset), 0, std::max(0, w - 2 * int(kCsInset)), 170);
        break;
    case Shown::deck:
        m_content->setGeometry(int(kCsInset), 0, std::max(0, w - 2 * int(kCsInset)), int(kCardHeight));
        break;
    case Shown::empty: {
        m_content->setGeometry(12, 0, std::max(0, w - 24), height());
        auto* text = m_content->findChild<TextView*>();
        auto* image = m_content->findChild<UIImageView*>();
        const int tw = m_content->width();
        // The picture hangs below the text, so the wrapped height is needed before either is
        // placed.
        const int th = text ? text->heightForWidth(tw) : 0;
        if (text)
            text->setGeometry(0, 0, tw, th);
        if (image)
            image->setGeometry(0, th + 20, tw, int(kCsEmptyPicture));
        break;
    }
    }
}

void ZanthCardSwiper::paintEvent(QPaintEvent*) {
    const int count = backCardsDrawn();
    if (count == 0 && !m_swiper)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card at rest casts its shadow here, around the deck; a moving one carries it along.
    const auto paintTopShadow = [&] {
        if (m_shown == Shown::deck && m_swiper && m_swiper->topCard() && m_swiper->topCard()->isVisible())
            decoration::paintShadows(painter, QRectF(m_swiper->geometry()),
                                     CornerRadii::all(kCardSwiperStyle.cardRadius), false,
                                     {boxShadow(kCardSwiperStyle.cardShadow)});
    };
    if (count == 0) {
        paintTopShadow();
        return;
    }
    // Back cards are wider than the swiper: at width 360 they span 344 px against its 328, so
    // their edges show beside the top card.
    const QRectF base(8, 0, std::max(0, width() - 16), kCsBackHeight);
    const auto drawCard = [&](QPointF shift, double degrees, Argb colour, double opacity) {
        painter.save();
        painter.translate(shift);
        // Moving the origin to the card's centre and back makes it turn about its own middle. The
        // shift is applied outside the rotation, so it stays along the widget's axes.
        painter.translate(base.center());
        painter.rotate(degrees);
        painter.translate(-base.center());
        decoration::paintShadows(painter, base, CornerRadii::all(12), false, csBackShadows());
        QColor fill = qcolor(colour);
        // The opacity affects the fill alone; the shadows are already painted with their own
        // colours.
        fill.setAlphaF(float(opacity));
        painter.fillPath(decoration::shape(base, CornerRadii::all(12)), fill);
        painter.restore();
    };
    // Painting order is stacking order: the second back card lies over the first, and the top
    // card's shadow falls on both.
    drawCard(QPointF(4, 16), -2, kCardSwiperStyle.firstBackCard, 0.4);
    if (count >= 2)
        drawCard(QPointF(16, -4), 4, kCardSwiperStyle.secondBackCard, 0.66);
    paintTopShadow();
}

// A card.

ZanthCardSwiper::Card::Card(KitContext& kit, CardSwiperItem item, std::function<void(qint64)> onTap,
                            std::function<void()> onLike, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_item(std::move(item)), m_onTap(std::move(onTap)) {
    const ZanthTheme& theme = kit.theme();
    // An item of another type gives a card with empty texts, and open() then does nothing for it.
    const auto* activity = dynamic_cast<const BaseCmsActivity*>(m_item.get());
    QString date;
    QString title;
    QString content;
    if (activity) {
        if (activity->createdAt)
            date = icu_format::formatPattern(activity->createdAt->toLocalTime(), QStringLiteral("d MMMM y"));
        title = activity->title;
        // Line breaks become spaces, so that short paragraphs don't use up the few lines the card
        // has.
        if (activity->attributes)
            content = QString(activity->attributes->content).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    auto* dateView = new TextView(date,
                                  theme.text(TextRole::titleMedium)
                                      .withWeight(400)
                                      .withLineHeight(1.333)
                                      .withColour(qcolor(theme.colors().mutedOrLight)),
                                  this);
    auto* titleView = new TextView(title, theme.text(TextRole::bodyLarge).withWeight(500), this);
    // The title's line limit is fixed here; the body text gets its limit in resizeEvent, once the
    // title's wrapping is known.
    titleView->setMaxLines(2);
    titleView->setEllipsis(true);
    auto* textView =
        new TextView(content, theme.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.333), this);
    textView->setEllipsis(true);
    m_date = dateView;
    m_title = titleView;
    m_text = textView;
    FlatTextButton::Settings more;
    more.text = QStringLiteral("Подробнее");
    more.style =
        theme.text(TextRole::bodyLarge).withWeight(400).withColour(qcolor(theme.colors().accentText));
    more.onTap = [this] { open(); };
    more.padding = QMargins(8, 4, 8, 4);
    m_more = new FlatTextButton(more, this);
    ZanthIconButton::Settings like;
    like.icon = likeGlyph;
    like.size = 28;
    like.iconSize = 16;
    like.padding = QMargins(0, 0, 0, 0);
    like.iconColour = qcolor(theme.colors().brandGreen);
    QColor background = qcolor(theme.pick(kCardSwiperStyle.likeBackground));
    // The light theme thins the picked colour to 40 percent; the dark theme uses it as it is.
    if (!theme.isDark())
        background.setAlphaF(0.4f);
    like.background = background;
    like.borderColour = qcolor(theme.colors().brandGreen);
    like.borderWidth = 1;
    like.onTap = std::move(onLike);
    like.semanticLabel = QStringLiteral("like");
    m_like = new ZanthIconButton(kit, like, this);
    setObjectName(QStringLiteral("ZanthCardSwiper__card"));
    titleView->setObjectName(QStringLiteral("ZanthCardSwiper__title"));
    m_like->setObjectName(QStringLiteral("ZanthCardSwiper__like"));
    m_more->setObjectName(QStringLiteral("ZanthCardSwiper__more"));
}

void ZanthCardSwiper::Card::open() {
    if (const auto* activity = dynamic_cast<const BaseCmsActivity*>(m_item.get()); activity && m_onTap)
        m_onTap(activity->id);
}

void ZanthCardSwiper::Card::mouseReleaseEvent(QMouseEvent* event) {
    // The release must be inside the card, so dragging off it before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

// Date, title and text are stacked from the top while the buttons are pinned to the bottom, and
// the text gets what is left between. The title must be sized before the text's line limit is
// chosen, and that limit must be set before the text's height is measured.
void ZanthCardSwiper::Card::resizeEvent(QResizeEvent*) {
    const int w = std::max(0, width() - 24);
    auto* title = static_cast<TextView*>(m_title);
    auto* text = static_cast<TextView*>(m_text);
    int y = 12;
    m_date->setGeometry(12, y, w, m_date->heightForWidth(w));
    y += m_date->height() + 12;
    title->setGeometry(12, y, w, title->heightForWidth(w));
    y += title->height() + 4;
    // A title on two lines leaves room for three lines of text, one on a single line for four.
    text->setMaxLines(title->height() > 20 && title->box().lineCount(w) > 1 ? 3 : 4);
    const QSize actions(m_more->sizeHint());
    // At height 182 with a button row of 28 the row starts at 142.
    const int actionsTop = height() - 12 - std::max(actions.height(), 28);
    // The text ends at the button row at the latest, and has height 0 if the date and title
    // already reach it.
    text->setGeometry(12, y, w, std::max(0, std::min(text->heightForWidth(w), actionsTop - y)));
    // With the button's own left padding of 8, its label starts at 12, in line with the texts
    // above.
    m_more->setGeometry(4, actionsTop, actions.width(), std::max(actions.height(), 28));
    m_like->setGeometry(width() - 12 - 28, actionsTop, 28, 28);
}

void ZanthCardSwiper::Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.fillPath(decoration::shape(box, CornerRadii::all(12)), qcolor(m_kit.theme().colors().background));
}

} // namespace zanth
