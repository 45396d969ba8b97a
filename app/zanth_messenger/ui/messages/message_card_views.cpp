/*
 * Turns message models into card descriptions and draws the card, forward, music and media-player
 * messages. The builder functions at the top fill a CardContent from a shared news item, story,
 * discount, activity, meeting, contact or forward, and MessageCardView lays that content out. Its
 * layout lives in one routine that runs without a painter to measure and with one to draw, so the
 * height, the child positions, the tap areas and the pixels come from the same arithmetic.
 * Pictures, waveforms and tiles are child widgets that let the mouse through, so the view around
 * them decides what a tap does. MessageForwardView puts an origin header over any content widget,
 * and MessageMusicView stacks a cover, a MessageMediaView row and a caption. MessageMediaView
 * reports a drag along its waveform as a start, moves and an end.
 */
#include "message_card_views.h"

#include "message_paint.h"
#include "message_text_runs.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/components/content/waveform.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zanth::messenger {

namespace {

// Half of it is also the corner radius of the outline, so at 36 the button's ends are half circles
// of 18.
constexpr double kButtonHeight = 36;

// Names the kind of the forwarded content in one line. The first matching test wins, and a forward
// of no listed kind shows its own text.
QString forwardInnerText(const ForwardMessage& forward) {
    if (forward.isPhoto() || forward.isAlbum())
        return QStringLiteral("Фото");
    if (forward.isMusic())
        return QStringLiteral("Музыка");
    if (forward.isVoice())
        return QStringLiteral("Голосовое сообщение");
    if (forward.isNews())
        return QStringLiteral("Новость");
    if (forward.isStories())
        return QStringLiteral("История");
    if (forward.isPromotionsAndDiscount())
        return QStringLiteral("Скидки и акции");
    if (forward.isActivity())
        return QStringLiteral("Мероприятие");
    if (forward.isMeeting())
        return QStringLiteral("Встреча");
    if (forward.isContact())
        return QStringLiteral("Контакт");
    // The result may be empty, in which case forwardCard adds no line for it.
    return forward.realText().value_or(forward.text);
}

} // namespace

// The origin is set even when it is unknown, because the painting tests whether the optional has a
// value and not whether the text is empty.
CardContent forwardCard(const ForwardMessage& forward) {
    CardContent card;
    card.header = QStringLiteral("Пересланное сообщение");
    // Without a room and a name the line reads "От: " alone, with nothing to tap.
    card.from = forward.from().value_or(QString());
    const QString inner = forwardInnerText(forward);
    // An empty string must not become a line: the painting gives each entry a gap of 4 and at
    // least one line of height.
    if (!inner.isEmpty())
        card.lines.append(inner);
    return card;
}

// The body goes into the markdown preview and not into the lines, so its height is fixed however
// long the article is.
CardContent newsCard(const CmsNews& news) {
    CardContent card;
    card.label = QStringLiteral("новости");
    card.title = news.title;
    card.titleTone = CardContent::Tone::link;
    card.titleLimit = 3;
    card.preview = true;
    // Without attributes the text is empty, but the preview stays on and its space is still
    // reserved.
    card.markdown = news.additionalAttributes ? news.additionalAttributes->content : QString();
    card.button = QStringLiteral("Подробнее");
    card.action = {CardAction::Kind::news, news.id, {}};
    return card;
}

// The picture area is only reserved here; the widget handed to MessageCardView::setTile fills it.
// With no button on the card, a tap on that area is what runs the action.
CardContent storyCard(const CmsStory& story, const QString& storageBase) {
    CardContent card;
    card.label = QStringLiteral("истории");
    card.title = story.title;
    card.picture = story.imageUrl(storageBase).value_or(QString());
    // The story's own tile draws the picture, the title and the viewed ring.
    card.pictureAt = CardContent::PictureAt::tile;
    card.pictureHeight = 200;
    // Keeps the card from writing the title a second time as text above the tile.
    card.titleOverPicture = true;
    card.action = {CardAction::Kind::story, story.id, {}};
    return card;
}

// The badge and the title are drawn by the overlay on the picture, and the content goes above it
// as text. The card has no button, so the picture takes the tap.
CardContent discountCard(const CmsDiscount& discount, const QString& storageBase) {
    CardContent card;
    card.label = QStringLiteral("скидки и акции");
    card.title = discount.title;
    // The trim is only for the test, so content of blanks alone adds no empty row; the text itself
    // is shown untrimmed.
    if (discount.attributes && !discount.attributes->content.trimmed().isEmpty())
        card.lines.append(discount.attributes->content);
    card.lineLimit = 3;
    card.picture = discount.imageUrl(storageBase).value_or(QString());
    card.pictureAt = CardContent::PictureAt::afterLines;
    card.pictureHeight = 116;
    card.titleOverPicture = true;
    if (discount.discountAttributes)
        card.badge = discount.discountAttributes->amountOfDiscount;
    card.action = {CardAction::Kind::discount, discount.id, {}};
    return card;
}

// Unlike the story and the discount, this card has a button, so a tap on its picture does not run
// the action.
CardContent activityCard(const BaseCmsActivity& activity, const QString& storageBase) {
    CardContent card;
    card.title = activity.title;
    card.titleTone = CardContent::Tone::green;
    card.picture = activity.imageUrl(storageBase).value_or(QString());
    // Without an address no box is reserved at all, whereas a discount's picture keeps its grey
    // placeholder.
    card.pictureAt = card.picture.isEmpty() ? CardContent::PictureAt::none : CardContent::PictureAt::top;
    // The end date goes in before the content, since the lines are drawn in the order they are
    // appended.
    if (const auto end = activity.endDateEvent())
        card.lines.append(QStringLiteral("до ") + ExtDateTime::generalDate(*end) + QStringLiteral(" включительно"));
    if (activity.attributes && !activity.attributes->content.trimmed().isEmpty())
        card.lines.append(activity.attributes->content);
    // The limit holds for each entry by itself: the date may take five lines and the content
    // another five.
    card.lineLimit = 5;
    card.button = QStringLiteral("Просмотреть мероприятие");
    card.action = {CardAction::Kind::activity, activity.id, {}};
    return card;
}

// The three fields flow side by side and wrap to new rows when the narrow card has no room for
// them. No action is set here, so the action keeps its default.
CardContent meetingCard(const DazezCalendarEvent& meeting) {
    CardContent card;
    card.title = meeting.title();
    card.titleTone = CardContent::Tone::meeting;
    card.titleLimit = 3;
    card.dividerAfterTitle = true;
    card.fieldsInRow = true;
    // With 180 and 205, a bubble offering 300 gives a card of 205, one offering 190 gives 190, and
    // one offering 150 gives 150, because the lower bound yields to the space there is.
    card.minWidth = 180;
    card.maxWidth = 205;
    card.fields.append({QStringLiteral("время"), meeting.timeDuration()});
    card.fields.append({QStringLiteral("дата"), meeting.date()});
    // A missing place and one of blanks alone both fall back to the text for an unspecified place.
    const auto location = meeting.conversationRoom;
    card.fields.append({QStringLiteral("место"), location && !location->trimmed().isEmpty()
                                                     ? *location
                                                     : QStringLiteral("Не указано")});
    card.button = QStringLiteral("Открыть");
    card.buttonRegular = true;
    return card;
}

// The avatar is not part of the content; it is handed to the view through setLeading and then
// stands beside this title.
CardContent contactCard(const ZanthUser& contact) {
    CardContent card;
    card.title = contact.nameSurname();
    card.titleLimit = 2;
    // The card shows no phone number, also when the shared record carries one.
    card.button = QStringLiteral("Посмотреть контакт");
    card.action.kind = CardAction::Kind::contact;
    // A contact without this value gives an empty login, which whoever handles the action has to
    // expect.
    card.action.login = contact.upn.value_or(QString());
    return card;
}

namespace {

// The darkening, the badge and the title laid over a card's picture.
class CardPictureOverlay : public QWidget {
public:
    // Copies the strings it draws, so it does not depend on the card's content after construction.
    // The title stays empty unless it belongs over the picture, and that alone switches off its
    // drawing and the darkening.
    CardPictureOverlay(const CardContent& card, MessengerScale scale, QWidget* parent = nullptr)
        : QWidget(parent), m_badge(card.badge), m_title(card.titleOverPicture ? card.title : QString()),
          m_scale(scale), m_dark(card.pictureAt == CardContent::PictureAt::afterLines && !m_title.isEmpty()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_dark) {
            p.setPen(Qt::NoPen);
            // 77 of 255 is about 30 % black. The corner radius of 16 below equals the picture's
            // own, so the darkening does not stick out at the corners.
            p.setBrush(QColor(0, 0, 0, 77));
            p.drawRoundedRect(rect(), 16, 16);
        }
        const QFont font = messageFont(m_scale);
        const QFontMetricsF fm(font);
        const QRectF inner = QRectF(rect()).adjusted(16, 16, -16, -16);
        p.setFont(font);
        if (!m_badge.isEmpty()) {
            // The 16 taken off is the badge's padding, 8 on each side. On a picture 300 wide the
            // inner area is 268, the text gets at most 252, and the badge ends at the inner edge
            // at the latest.
            const QString text = fm.elidedText(m_badge, Qt::ElideRight, inner.width() - 16);
            const QRectF badge(inner.left(), inner.top(), fm.horizontalAdvance(text) + 16, fm.height() + 6);
            p.setPen(Qt::NoPen);
            p.setBrush(accentGreen());
            p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, text);
        }
        if (!m_title.isEmpty()) {
            const double line = contentLineHeight(m_scale);
            TextBox box;
            TextStyle style;
            style.family = font.family();
            // QFont gives a pixel size of -1 when the font was set in points, hence the fallback.
            style.sizePx = font.pixelSize() > 0 ? font.pixelSize() : 14;
            style.weight = 400;
            // The style wants the line height as a multiple of the font size: a line of 21 at a
            // size of 14 is 1.5.
            style.lineHeight = line / style.sizePx;
            style.colour = Qt::white;
            box.setStyle(style);
            box.setMaxLines(2);
            box.setText(m_title);
            // Measured first and then hung from the inner bottom edge, so a one-line title sits at
            // the foot and a second line grows upwards.
            const double h = box.sizeForWidth(inner.width()).height();
            box.paint(p, QRectF(inner.left(), inner.bottom() - h, inner.width(), h));
        }
    }

private:
    QString m_badge;
    QString m_title;
    MessengerScale m_scale;
    // Must stay declared after m_title: the constructor computes it from m_title, and members are
    // initialised in the order of their declaration.
    bool m_dark;
};

// The fade over the foot of a news preview, into the bubble's colour.
class CardFade : public QWidget {
public:
    CardFade(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The stops are shares of the widget's own height. On a fade 90 high the colour is clear
        // at the top, 90 % opaque at 30 and solid from 60 to the foot, so the cut-off text
        // vanishes into the bubble.
        QLinearGradient g(0, 0, 0, height());
        QColor c = m_colour;
        c.setAlphaF(0);
        g.setColorAt(0, c);
        c.setAlphaF(0.9f);
        g.setColorAt(1.0 / 3, c);
        c.setAlphaF(1);
        g.setColorAt(2.0 / 3, c);
        g.setColorAt(1, c);
        p.fillRect(rect(), g);
    }

private:
    QColor m_colour;
};

// A text in the style of the font, at most `limit` lines (0: all), the last cut with an ellipsis.
double cardText(QPainter* p, const QFont& font, const QColor& colour, const QString& text, double y, double width,
                double lineHeight, int limit, double x = 0) {
    // Returns the height the text takes, with or without a painter, so a measuring run and a
    // drawing run move on by the same amount.
    TextBox box;
    TextStyle style;
    style.family = font.family();
    style.sizePx = font.pixelSize() > 0 ? font.pixelSize() : 14;
    style.weight = font.weight();
    style.lineHeight = lineHeight / style.sizePx;
    style.colour = colour;
    box.setStyle(style);
    box.setMaxLines(limit);
    box.setText(text);
    // At least one line high, even for an empty text, so rows keep their rhythm.
    const double h = std::max(lineHeight, box.sizeForWidth(width).height());
    if (p)
        box.paint(*p, QRectF(x, y, width, h));
    return h;
}

} // namespace

// Creates the children the content calls for but gives them no place; resizeEvent does that. The
// card parameter has been moved from by the time the body runs, so the body must read m_card.
MessageCardView::MessageCardView(KitContext& kit, CardContent card, QString time, MessengerScale scale,
                                 std::function<void()> onButton, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_card(std::move(card)), m_time(std::move(time)), m_scale(scale),
      m_onButton(std::move(onButton)) {
    setAccessibleName(m_card.title);
    // A tile card gets no image view, since the widget from setTile fills its picture area.
    if (m_card.pictureAt != CardContent::PictureAt::none && m_card.pictureAt != CardContent::PictureAt::tile) {
        UIImageView::Settings image;
        // An empty address keeps the grey placeholder: the texts over it still show.
        if (!m_card.picture.isEmpty())
            image.source = m_card.picture;
        image.fit = BoxFit::cover;
        // The cover fit crops what does not fit the box. A picture at the top of the card keeps
        // its upper edge, the others keep their middle.
        image.alignment = m_card.pictureAt == CardContent::PictureAt::top ? Qt::AlignTop | Qt::AlignHCenter
                                                                          : Qt::AlignCenter;
        image.cornerRadius = CornerRadii::all(16);
        image.backgroundColour = placeholderGrey();
        // The content services may be absent, and the picture is then requested without the extra
        // headers.
        if (const ZanthContentServices* services = ZanthContentServices::of(kit))
            image.extraHeaders = services->headers();
        // Tests the title flag and not the title, so a card with that flag gets an overlay even if
        // its title is empty.
        if (!m_card.badge.isEmpty() || m_card.titleOverPicture)
            image.overlay = new CardPictureOverlay(m_card, m_scale);
        m_picture = new UIImageView(kit, std::move(image), this);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->setAccessibleName(m_card.title);
    }
    // The preview is a picture of the text and not something to use: it lets the mouse through and
    // leaves images out.
    if (m_card.preview) {
        ZanthMarkdownContent::Settings md;
        md.text = m_card.markdown;
        md.padding = QMargins(0, 16, 0, 16);
        md.imageMode = MarkdownImageMode::withoutImage;
        md.preview = true;
        m_markdown = new ZanthMarkdownContent(kit, std::move(md), this);
        m_markdown->setAttribute(Qt::WA_TransparentForMouseEvents);
        const bool dark = kit.theme().isDark();
        // The fade has to end in the colour that lies behind the card, which is the bubble's for
        // one's own message and the theme's background otherwise.
        const QColor fade = m_card.mine ? bubbleColour(true, dark, qcolor(kit.theme().colors().background))
                                        : qcolor(kit.theme().colors().background);
        // A child of the markdown widget, so that it lies over the text and is clipped and hidden
        // together with it.
        auto* cover = new CardFade(fade, m_markdown);
        // resizeEvent finds the fade again by this name among the direct children, so both places
        // must change together.
        cover->setObjectName(QStringLiteral("fade"));
    }
}

// With a width of 0 the height is worked out for 300, so a layout does not start from a card
// squeezed to nothing.
QSize MessageCardView::sizeHint() const {
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

int MessageCardView::heightForWidth(int width) const {
    return int(std::ceil(paint(nullptr, width)));
}

// Lays the card out anew for the current width. The result is a null rectangle when the card has
// no button.
QRectF MessageCardView::buttonRect() const {
    Parts parts;
    paint(nullptr, width(), &parts);
    return parts.button;
}

// A null rectangle when the content has no picture area.
QRectF MessageCardView::pictureRect() const {
    Parts parts;
    paint(nullptr, width(), &parts);
    return parts.picture;
}

// Takes ownership of the widget and deletes the one before it; null just removes it. Because the
// old one goes first, the widget already in place must not be passed again. It gets a position
// only where the title is written as text, because the layout places it in the title's row.
void MessageCardView::setLeading(QWidget* leading) {
    delete m_leading;
    m_leading = leading;
    if (m_leading) {
        m_leading->setParent(this);
        m_leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Needed after setParent, which hides a widget even if it was visible before.
        m_leading->show();
    }
    updateGeometry();
}

// The same ownership as in setLeading: the earlier tile is deleted first, and null clears the
// place. The picture area comes from the content, so a tile has room only if the content reserves
// some.
void MessageCardView::setTile(QWidget* tile) {
    delete m_tile;
    m_tile = tile;
    if (m_tile) {
        m_tile->setParent(this);
        // A tile made at its own fixed size fills the card's box instead.
        m_tile->setMinimumSize(0, 0);
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, and so lifts a fixed size.
        m_tile->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The card answers the tap, so that the tile and the picture of other cards act alike.
        m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The search goes through all levels below the tile, but reaches just the widgets that
        // exist at this moment.
        for (QWidget* inside : m_tile->findChildren<QWidget*>())
            inside->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tile->show();
    }
    updateGeometry();
}

// Clamps the offered width to the content's bounds; a maximum of 0 means no upper bound.
int MessageCardView::cardWidth(int available) const {
    double w = available;
    if (m_card.maxWidth > 0)
        w = std::min(w, m_card.maxWidth);
    // The lower bound never pushes the card past the bubble.
    w = std::max(w, std::min<double>(m_card.minWidth, available));
    // At least 1, so the text layout and the elision are not handed a zero or negative width.
    return std::max(1, int(std::floor(w)));
}

// Measures once and places every child from that one result. Rounding outwards to whole pixels
// keeps a child from being smaller than the area drawn for it.
void MessageCardView::resizeEvent(QResizeEvent*) {
    Parts parts;
    paint(nullptr, width(), &parts);
    if (m_leading)
        m_leading->setGeometry(parts.leading.toAlignedRect());
    if (m_tile)
        m_tile->setGeometry(parts.picture.toAlignedRect());
    if (!m_card.button.isEmpty()) {
        // A named, click-through mark over the drawn button, so that a screen reader or a test
        // driver finds it by its text.
        if (!m_buttonMark) {
            m_buttonMark = new QWidget(this);
            m_buttonMark->setObjectName(QStringLiteral("@idMSGCardButton"));
            m_buttonMark->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_buttonMark->setAccessibleName(m_card.button);
            m_buttonMark->setProperty("text", m_card.button);
        }
        m_buttonMark->setGeometry(parts.button.toAlignedRect());
        m_buttonMark->show();
    }
    if (m_picture)
        m_picture->setGeometry(parts.picture.toAlignedRect());
    if (m_markdown) {
        const QRect area = parts.markdown.toAlignedRect();
        m_markdown->setGeometry(area);
        if (auto* fade = m_markdown->findChild<QWidget*>(QStringLiteral("fade"), Qt::FindDirectChildrenOnly)) {
            // The fade takes the lowest 30 %: of an area 92 high, 27.6 is rounded to 28.
            const int h = int(std::round(area.height() * 0.3));
            fade->setGeometry(0, area.height() - h, area.width(), h);
            // Keeps the fade above whatever other children the markdown widget has created since.
            fade->raise();
        }
    }
}

// Walks down the card with y as the running top edge and returns the final y as the height. A null
// painter measures only. Whatever moves y or fills a part must therefore stay outside the painter
// checks, or the measured height and the tap areas would no longer match the drawing. The order of
// the blocks is the order on the card.
double MessageCardView::paint(QPainter* p, int available, Parts* parts) const {
    const int width = cardWidth(available);
    const bool dark = m_kit.theme().isDark();
    const QColor text = messageTextColour(dark);
    const double line = contentLineHeight(m_scale);
    double y = 0;
    Parts local;
    // Lets the blocks below write their areas without asking whether the caller wants them.
    Parts& at = parts ? *parts : local;
    // Draws or measures a wrapped text at y and moves y past it; a limit of 0 sets no bound on the
    // lines.
    const auto wrapped = [&](const QFont& font, const QColor& colour, const QString& s, int limit = 0) {
        y += cardText(p, font, colour, s, y, width, line, limit);
    };
    if (m_card.pictureAt == CardContent::PictureAt::top) {
        // The height follows from the aspect ratio: at a width of 300 and a ratio of 1.5 it is
        // 200, and the text starts at 208. The floor of 0.1 prevents a division by zero and caps
        // the height at ten times the width.
        const double h = std::round(width / std::max(0.1, m_card.pictureAspect));
        at.picture = QRectF(0, y, width, h);
        y += h + 8;
    }
    if (!m_card.header.isEmpty()) {
        // The glyph takes 16 and leaves a gap of 4, which is why the text below starts at 20.
        if (p)
            glyph::paint(*p, QRectF(0, y + 2, 16, 16), 0xE85D, 16, onBubble(secondaryColour(dark), m_card.mine, dark),
                         ZanthTheme::iconFamily());
        const QFont font = secondaryFont(m_scale);
        if (p) {
            p->setFont(font);
            p->setPen(onBubble(secondaryColour(dark), m_card.mine, dark));
            p->drawText(QRectF(20, y, width - 20, line), Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(font).elidedText(m_card.header, Qt::ElideRight, width - 20));
        }
        y += line;
    }
    // Tests for a value and not for a text, so an empty origin still draws its prefix and takes
    // the row.
    if (m_card.from) {
        y += 8;
        const QFont font = secondaryFont(m_scale);
        const QString prefix = QStringLiteral("От: ");
        // The width of the prefix is where the bold name starts, and the name is elided to what is
        // left of the row.
        const double pw = QFontMetricsF(font).horizontalAdvance(prefix);
        if (p) {
            p->setFont(font);
            p->setPen(onBubble(secondaryColour(dark), m_card.mine, dark));
            p->drawText(QRectF(0, y, pw + 1, line), Qt::AlignVCenter | Qt::AlignLeft, prefix);
            QFont bold = secondaryFont(m_scale, 600);
            p->setFont(bold);
            p->setPen(onBubble(accentText(dark), m_card.mine, dark));
            p->drawText(QRectF(pw, y, width - pw, line), Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(bold).elidedText(*m_card.from, Qt::ElideRight, width - pw));
        }
        y += line;
    }
    if (!m_card.label.isEmpty()) {
        QFont font = secondaryFont(m_scale);
        // Adds 2 pixels after each character. The font is a local copy, so the other rows keep
        // their normal spacing.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        if (p) {
            p->setFont(font);
            p->setPen(mutedGrey(dark));
            p->drawText(QRectF(0, y, width, line), Qt::AlignVCenter | Qt::AlignLeft, m_card.label.toUpper());
        }
        y += line + 12;
    }
    // A title meant for the picture is left out here, because the overlay or the story's tile
    // shows it.
    if (!m_card.title.isEmpty() && !m_card.titleOverPicture) {
        // A link's title and a green one read alike; a meeting's title keeps its own blue.
        const QColor tone = m_card.titleTone == CardContent::Tone::text ? text
                            : m_card.titleTone == CardContent::Tone::meeting
                                ? (dark ? QColor(0xE5, 0xF1, 0xFF) : QColor(0x00, 0x47, 0xFF))
                                : onBubble(accentText(dark), m_card.mine, dark);
        if (m_leading) {
            // The contact's avatar, 8, then the name beside it.
            const QSize lead = m_leading->sizeHint();
            at.leading = QRectF(0, y, lead.width(), lead.height());
            // An avatar 40 wide puts the name at 48, which leaves it 252 on a card of 300. The
            // lower bound of 1 below covers an avatar wider than the card.
            const double x = lead.width() + 8;
            const double h = cardText(p, messageFont(m_scale), tone, m_card.title, y, std::max(1.0, width - x), line,
                                      m_card.titleLimit, x);
            // The row is as tall as the taller of the two, so neither a long name nor a large
            // avatar runs into the next block.
            y += std::max<double>(h, lead.height());
        } else {
            wrapped(messageFont(m_scale, 600), tone, m_card.title, m_card.titleLimit);
        }
    }
    // The divider takes 21 in all: 8 above it, its own 1 and 12 below.
    if (m_card.dividerAfterTitle) {
        y += 8;
        if (p) {
            QPen dots(cardDividerColour(), 1, Qt::CustomDashLine);
            // Dash lengths count in pen widths, so with a pen of 1 this gives dashes and gaps of 2
            // pixels.
            dots.setDashPattern({2, 2});
            p->setPen(dots);
            // The half pixel puts the centre of the line in the middle of a pixel row, so
            // smoothing does not spread it over two.
            p->drawLine(QPointF(0, y + 0.5), QPointF(width, y + 0.5));
        }
        y += 1 + 12;
    }
    // Side by side, the helper returns the height of all rows together. Stacked, each field is a
    // capital label with its value wrapped below it.
    if (m_card.fieldsInRow) {
        y += fieldRows(p, y, width);
    } else {
        for (const auto& field : m_card.fields) {
            y += 4;
            wrapped(secondaryFont(m_scale), onBubble(secondaryColour(dark), m_card.mine, dark), field.first.toUpper());
            wrapped(messageFont(m_scale), text, field.second);
        }
    }
    // Every entry is wrapped and cut by itself, with a gap of 4 above it.
    for (const QString& s : m_card.lines) {
        y += 4;
        wrapped(messageFont(m_scale), text, s, m_card.lineLimit);
    }
    if (m_card.preview) {
        y += 12;
        if (p) {
            QPen dots(cardDividerColour(), 1, Qt::CustomDashLine);
            dots.setDashPattern({2, 2});
            p->setPen(dots);
            p->drawLine(QPointF(0, y + 0.5), QPointF(width, y + 0.5));
        }
        y += 1;
        // Three lines of the text and its 16 above and below.
        const double h = 3 * line + 32;
        // The area is fixed whatever the length of the text; the markdown child is sized to it,
        // which cuts off the rest. With lines of 20 it is 92 high.
        at.markdown = QRectF(0, y, width, h);
        y += h + 8;
    }
    // The height comes from the content and not from an aspect ratio, so it stays the same at
    // every card width.
    if (m_card.pictureAt == CardContent::PictureAt::afterLines) {
        y += 8;
        at.picture = QRectF(0, y, width, m_card.pictureHeight);
        y += m_card.pictureHeight + 4;
    } else if (m_card.pictureAt == CardContent::PictureAt::tile) {
        // Right under the label's 12.
        at.picture = QRectF(0, y, width, m_card.pictureHeight);
        y += m_card.pictureHeight + 4;
    }
    // The room kept free at the right of the button for the time. On a card of 300 with a time 32
    // wide this is 40, and the button gets 260.
    const double timeW = m_time.isEmpty() ? 0 : metaAdvance(m_time) + 8;
    if (!m_card.button.isEmpty()) {
        y += 12;
        // The same rectangle goes out as the tap area and serves for the outline, so the time
        // beside the button does not count as part of it.
        const QRectF button(0, y, std::max(0.0, width - timeW), kButtonHeight);
        at.button = button;
        if (p) {
            p->setPen(QPen(onBubble(accentText(dark), m_card.mine, dark), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), kButtonHeight / 2, kButtonHeight / 2);
            const QFont font = messageFont(m_card.buttonRegular ? MessengerScale::regular : m_scale, 500);
            p->setFont(font);
            p->setPen(onBubble(accentText(dark), m_card.mine, dark));
            p->drawText(button, Qt::AlignCenter,
                        QFontMetricsF(font).elidedText(m_card.button, Qt::ElideRight, button.width() - 24));
        }
        y += kButtonHeight;
    }
    if (!m_time.isEmpty()) {
        const double h = QFontMetricsF(metaFont()).height();
        // Beside a button the time shares the button's row and adds no height. Without one it
        // needs a row of its own, 2 below the content.
        if (m_card.button.isEmpty())
            y += 2 + h;
        if (p) {
            p->setFont(metaFont());
            p->setPen(onBubble(metaColour(dark), m_card.mine, dark));
            drawMeta(*p, QRectF(0, y - h, width, h), Qt::AlignRight | Qt::AlignBottom, m_time);
        }
    }
    return y;
}

// Returns the height of the rows and not their lower edge, as the caller adds it to its own y.
// Like the main routine it must move on equally with and without a painter.
double MessageCardView::fieldRows(QPainter* p, double top, int width) const {
    // Each field is as wide as the wider of its label and its one-line value; fields stand 24
    // apart and a field that does not fit starts a row 16 below.
    const bool dark = m_kit.theme().isDark();
    QFont labelFont = secondaryFont(m_scale);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QFont valueFont = messageFont(m_scale);
    const QFontMetricsF labels(labelFont);
    const QFontMetricsF values(valueFont);
    const double labelH = contentLineHeight(m_scale);
    const double valueH = contentLineHeight(m_scale);
    const double fieldH = labelH + 4 + valueH;
    double x = 0;
    double y = top;
    bool first = true;
    for (const auto& [label, value] : m_card.fields) {
        const QString caps = label.toUpper();
        // A field wider than the card is cut down to the card, and its value is then elided.
        const double w = std::min<double>(width, std::max(labels.horizontalAdvance(caps), values.horizontalAdvance(value)));
        // On a card of 205, fields 90, 70 and 60 wide start at 0, at 114 and, since 208 + 60 is
        // too wide, at 0 of a second row. The trailing gap of 24 does not count against the field
        // being placed.
        if (!first && x + w > width) {
            x = 0;
            y += fieldH + 16;
        }
        if (p) {
            p->setFont(labelFont);
            p->setPen(onBubble(mutedGrey(dark), m_card.mine, dark));
            p->drawText(QRectF(x, y, w, labelH), Qt::AlignVCenter | Qt::AlignLeft, caps);
            p->setFont(valueFont);
            p->setPen(messageTextColour(dark));
            p->drawText(QRectF(x, y + labelH + 4, w, valueH), Qt::AlignVCenter | Qt::AlignLeft,
                        values.elidedText(value, Qt::ElideRight, w));
        }
        x += w + 24;
        first = false;
    }
    // y is the top of the last row, so that row's own height is still to be added. With lines of
    // 20 a field is 44 high, and two rows make 60 + 44 = 104.
    return m_card.fields.isEmpty() ? 0 : y - top + fieldH;
}

void MessageCardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint(&p, width());
}

// Runs the card's action without a pointer. The result tells the caller whether there was an
// action to run.
bool MessageCardView::activate() {
    if (!m_onButton)
        return false;
    m_onButton();
    return true;
}

// Works out the areas anew with the routine that draws them, so the tap follows what is on screen.
// Elsewhere on the card, and without a handler, the event goes on to the base class.
void MessageCardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onButton) {
        Parts parts;
        paint(nullptr, width(), &parts);
        // The button, or the picture of a card whose picture is what opens it.
        const bool onButton = !m_card.button.isEmpty() && parts.button.contains(event->position());
        // The picture counts only on a card without a button, as with stories and discounts.
        const bool onPicture = m_card.button.isEmpty() && parts.picture.contains(event->position());
        if (onButton || onPicture) {
            event->accept();
            m_onButton();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// Takes the content as its child, so it must not be null and is destroyed with this view.
MessageForwardView::MessageForwardView(KitContext& kit, QString origin, QWidget* content, MessengerScale scale,
                                       bool mine, std::function<void()> onOrigin, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_origin(std::move(origin)), m_content(content), m_scale(scale), m_mine(mine),
      m_onOrigin(std::move(onOrigin)) {
    m_content->setParent(this);
    // Without tracking, Qt reports moves only while a button is held, and the hand cursor over the
    // origin would not appear.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Пересланное сообщение"));
    setAccessibleDescription(QStringLiteral("От: ") + m_origin);
}

// With lines of 20 this is 56. Painting, measuring and placing all rely on the same sum.
double MessageForwardView::contentTop() const {
    // The header, 8, the origin line, 8.
    return 2 * contentLineHeight(m_scale) + 16;
}

// Covers the name alone and not the prefix before it. With a prefix of 24 and a name of 100, the
// tap area runs from 24 to 124. It must use the same fonts and offsets as paintEvent. An empty
// origin gives a null rectangle, which contains no point, so neither the cursor nor the tap
// responds.
QRectF MessageForwardView::originRect() const {
    if (m_origin.isEmpty())
        return {};
    const double line = contentLineHeight(m_scale);
    const double prefix = QFontMetricsF(secondaryFont(m_scale)).horizontalAdvance(QStringLiteral("От: "));
    const double name = QFontMetricsF(secondaryFont(m_scale, 600)).horizontalAdvance(m_origin);
    return QRectF(prefix, line + 8, std::min(name, std::max(0.0, width() - prefix)), line);
}

// Content whose height depends on its width is asked for it; other content gives the height of its
// size hint.
int MessageForwardView::heightForWidth(int width) const {
    const int inner = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    // A plain widget without a layout hints at -1, which counts as 0 here. The top is rounded up
    // by itself, just as resizeEvent does it, so the content gets its full height.
    return int(std::ceil(contentTop())) + std::max(0, inner);
}

QSize MessageForwardView::sizeHint() const {
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

// The content receives all the height below the header, and none if the view is shorter than that
// header.
void MessageForwardView::resizeEvent(QResizeEvent*) {
    const int top = int(std::ceil(contentTop()));
    m_content->setGeometry(0, top, width(), std::max(0, height() - top));
}

// Draws the two header rows; the content below paints itself as a child.
void MessageForwardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    const double line = contentLineHeight(m_scale);
    const QFont font = secondaryFont(m_scale);
    // The icon grows with the text, and the fallback of 12 is for a font without a pixel size.
    const double icon = font.pixelSize() > 0 ? font.pixelSize() : 12;
    const QColor grey = onBubble(secondaryColour(dark), m_mine, dark);
    glyph::paint(p, QRectF(0, (line - icon) / 2, icon, icon), 0xE85D, icon, grey, ZanthTheme::iconFamily());
    p.setFont(font);
    p.setPen(grey);
    p.drawText(QRectF(icon + 4, 0, width() - icon - 4, line), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(font).elidedText(QStringLiteral("Пересланное сообщение"), Qt::ElideRight, width() - icon - 4));
    const QString prefix = QStringLiteral("От: ");
    const double pw = QFontMetricsF(font).horizontalAdvance(prefix);
    p.drawText(QRectF(0, line + 8, pw + 1, line), Qt::AlignVCenter | Qt::AlignLeft, prefix);
    if (!m_origin.isEmpty()) {
        const QFont bold = secondaryFont(m_scale, 600);
        p.setFont(bold);
        p.setPen(onBubble(accentText(dark), m_mine, dark));
        p.drawText(QRectF(pw, line + 8, width() - pw, line), Qt::AlignVCenter | Qt::AlignLeft,
                   isolatedText(QFontMetricsF(bold).elidedText(m_origin, Qt::ElideRight, width() - pw)));
    }
}

// The hand appears only if there is a handler, so the name does not look tappable when a tap would
// do nothing.
void MessageForwardView::mouseMoveEvent(QMouseEvent* event) {
    if (m_onOrigin && originRect().contains(event->position()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

// A release outside the name goes to the base class, so the widgets around this view can still
// react to it.
void MessageForwardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onOrigin && originRect().contains(event->position())) {
        event->accept();
        m_onOrigin();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Builds the player row, with an optional cover above it and an optional caption below it. Both
// optional parts stay null when absent, and the layout methods test for that.
MessageMusicView::MessageMusicView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    setAccessibleName(QStringLiteral("@idMSGMusicType"));
    const bool captioned = !m_settings.caption.trimmed().isEmpty();
    // A copy, so that clearing its time leaves the original for the caption below.
    MessageMediaView::Settings row = m_settings.player;
    // The time is shown once: by the caption if there is one, otherwise by the player row.
    if (captioned)
        row.time.clear();
    m_player = new MessageMediaView(kit, std::move(row), this);
    if (!m_settings.cover.isEmpty()) {
        UIImageView::Settings image;
        image.source = m_settings.cover;
        image.fit = BoxFit::cover;
        image.backgroundColour = placeholderGrey();
        m_cover = new UIImageView(kit, std::move(image), this);
        // The tap has to arrive at this view, whose mouseReleaseEvent compares it with the cover's
        // place.
        m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_cover->setCursor(Qt::PointingHandCursor);
    }
    if (captioned) {
        MessageTextView::Settings text;
        text.text = m_settings.caption;
        text.serverId = m_settings.serverId;
        text.time = m_settings.player.time;
        text.spacer = QString(8, QChar(0x00A0));
        text.scale = m_settings.player.scale;
        text.mine = m_settings.player.mine;
        text.actions = m_settings.textActions;
        text.identifier = QStringLiteral("@idMSGText");
        m_caption = new MessageTextView(kit, std::move(text), this);
    }
}

// The margins around the player row. A forwarded track has none at the sides, and keeps the 8
// above and below only when a cover is there.
QMargins MessageMusicView::rowMargins() const {
    if (m_settings.forwarded)
        return m_cover ? QMargins(0, 8, 0, 8) : QMargins();
    return QMargins(12, 8, 12, 8);
}

// Must add up exactly what resizeEvent places. The caption is measured at the width it later gets,
// 276 of 300, as it has 12 at each side, and 8 follow below it.
int MessageMusicView::heightForWidth(int width) const {
    int h = m_cover ? kCoverHeight : 0;
    const QMargins m = rowMargins();
    h += m.top() + m_player->sizeHint().height() + m.bottom();
    if (m_caption)
        h += m_caption->heightForWidth(std::max(1, width - 24)) + 8;
    return h;
}

QSize MessageMusicView::sizeHint() const {
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

// Stacks the parts from the top down, each at the height it asks for, so spare height stays empty
// at the foot.
void MessageMusicView::resizeEvent(QResizeEvent*) {
    int y = 0;
    if (m_cover) {
        m_cover->setGeometry(0, 0, width(), kCoverHeight);
        y = kCoverHeight;
    }
    const QMargins m = rowMargins();
    const int rowH = m_player->sizeHint().height();
    m_player->setGeometry(m.left(), y + m.top(), std::max(1, width() - m.left() - m.right()), rowH);
    y += m.top() + rowH + m.bottom();
    if (m_caption) {
        const int w = std::max(1, width() - 24);
        m_caption->setGeometry(12, y, w, m_caption->heightForWidth(w));
    }
}

// Only the cover is handled here; the player row and the caption have their own mouse handling.
void MessageMusicView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_cover && m_settings.onCover &&
        m_cover->geometry().contains(event->position().toPoint())) {
        event->accept();
        m_settings.onCover();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Whole seconds, rounded down, as minutes and two-digit seconds: 125900 ms reads "2:05" and 999 ms
// "0:00". Hours are not split off, so 3725 seconds read "62:05". A missing or negative duration
// gives "0:00".
QString mediaDurationText(std::optional<std::int64_t> ms) {
    const std::int64_t total = std::max<std::int64_t>(0, ms.value_or(0)) / 1000;
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// The waveform decides the form of the whole view: with samples it shows bars and a time row,
// without them a title and a time under it.
MessageMediaView::MessageMediaView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setAccessibleName(m_settings.title);
    setCursor(Qt::PointingHandCursor);
    if (!m_settings.waveform.isEmpty()) {
        // The kit's bars, scaled to the loudest sample; the drag along them is this view's, so
        // that its start, moves and end reach the player in order.
        const bool dark = kit.theme().isDark();
        const QColor colour = onBubble(m_settings.colour.value_or(messageTextColour(dark)), m_settings.mine, dark);
        m_wave = new Waveform(m_settings.waveform, 0, colour, {}, std::nullopt, this);
        m_wave->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Takes the player's state as it stands; nothing here advances the progress by itself.
void MessageMediaView::setPlaying(bool playing, double progress, const std::optional<QString>& remaining) {
    m_playing = playing;
    // The test for a finite number must come first, since clamping would let a NaN through. A
    // position divided by a duration of zero thus shows as the start.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    m_remaining = remaining;
    if (m_wave)
        m_wave->setProgress(m_progress);
    update();
}

// The time left wins over the full length. An unknown length gives an empty text and not "0:00".
QString MessageMediaView::timeText() const {
    if (m_remaining && !m_remaining->isEmpty())
        return *m_remaining;
    if (!m_settings.durationMs || *m_settings.durationMs <= 0)
        return {};
    return mediaDurationText(m_settings.durationMs);
}

// The bars have a fixed height and sit at the top of the centred column, while the area that
// answers to the pointer is as high as the view.
void MessageMediaView::resizeEvent(QResizeEvent*) {
    if (m_wave) {
        const QRectF wave = waveRect();
        m_wave->setGeometry(QRectF(wave.left(), voiceColumnTop(), wave.width(), Waveform::kHeight).toAlignedRect());
    }
}

bool MessageMediaView::hasTimeRow() const {
    // Known when the view is built: a player without a duration never learns a time left.
    const bool duration = m_settings.durationMs && *m_settings.durationMs > 0;
    // A voice without a duration still needs the row if it has a sending time, because that time
    // stands there.
    return m_settings.waveform.isEmpty() ? duration : duration || !m_settings.time.isEmpty();
}

// The title or the bars, plus the gap and the time row if there is one. The row's presence does
// not depend on playback, so the view keeps its height when playing starts.
double MessageMediaView::columnHeight() const {
    const double top = m_settings.waveform.isEmpty() ? QFontMetricsF(messageFont(m_settings.scale, 500)).height()
                                                     : Waveform::kHeight;
    return top + (hasTimeRow() ? kVoiceTimeGap + QFontMetricsF(secondaryFont(m_settings.scale)).height() : 0);
}

// Centres the column on whole pixels: 31 in a height of 44 starts at 6. A column taller than the
// view starts at 0 and not above it.
double MessageMediaView::voiceColumnTop() const {
    return std::max(0.0, std::floor((height() - columnHeight()) / 2.0));
}

// Starts where the title or the bars end, at the same left edge as both.
QRectF MessageMediaView::timeRect() const {
    const double top = m_settings.waveform.isEmpty() ? QFontMetricsF(messageFont(m_settings.scale, 500)).height()
                                                     : Waveform::kHeight;
    const double x = buttonDiameter() + 12;
    return QRectF(x, voiceColumnTop() + top + kVoiceTimeGap, std::max(0.0, width() - x),
                  QFontMetricsF(secondaryFont(m_settings.scale)).height());
}

// As high as the taller of the button and the column beside it, so neither is cut.
QSize MessageMediaView::sizeHint() const {
    return {260, int(std::ceil(std::max(buttonDiameter(), columnHeight())))};
}

void MessageMediaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    const double d = buttonDiameter();
    const QRectF button(0, (height() - d) / 2.0, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(linkColour());
    p.drawEllipse(button);
    p.setBrush(Qt::white);
    const QPointF c = button.center();
    // Two bars 4 wide and 14 high with a gap of 4 between them, symmetrical about the centre.
    if (m_playing) {
        p.drawRect(QRectF(c.x() - 6, c.y() - 7, 4, 14));
        p.drawRect(QRectF(c.x() + 2, c.y() - 7, 4, 14));
    } else {
        // The corners' x offsets of -4, -4 and 8 add up to 0, so the triangle's centre of mass
        // lies in the middle of the circle and it does not look shifted.
        const QPointF tri[3] = {c + QPointF(-4, -8), c + QPointF(-4, 8), c + QPointF(8, 0)};
        p.drawPolygon(tri, 3);
    }
    const double x = button.right() + 12;
    // Keeps the title and the time text clear of the sending time at the right edge.
    const double right = width() - (m_settings.time.isEmpty() ? 0 : metaAdvance(m_settings.time) + 8);
    const double w = std::max(0.0, right - x);
    const bool mine = m_settings.mine;
    if (m_settings.waveform.isEmpty()) {
        // The title, and the time under it when one is known, centred beside the button.
        const QFont titleFont = messageFont(m_settings.scale, 500);
        p.setFont(titleFont);
        p.setPen(onBubble(messageTextColour(dark), mine, dark));
        p.drawText(QRectF(x, voiceColumnTop(), w, QFontMetricsF(titleFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont).elidedText(m_settings.title, Qt::ElideRight, w));
    }
    p.setFont(secondaryFont(m_settings.scale));
    p.setPen(onBubble(secondaryColour(dark), mine, dark));
    if (m_settings.waveform.isEmpty()) {
        if (hasTimeRow())
            p.drawText(QRectF(x, timeRect().top(), w, timeRect().height()), Qt::AlignLeft | Qt::AlignVCenter,
                       timeText());
        if (!m_settings.time.isEmpty()) {
            p.setFont(metaFont());
            p.setPen(onBubble(metaColour(dark), mine, dark));
            drawMeta(p, QRectF(0, 0, width(), height()), Qt::AlignRight | Qt::AlignBottom, m_settings.time);
        }
        return;
    }
    // The time row lies under the waveform's foot, the time at its left and the meta at its right.
    if (!hasTimeRow())
        return;
    // Both texts share this rectangle, one aligned left and the other right.
    const QRectF row = timeRect();
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, timeText());
    if (!m_settings.time.isEmpty()) {
        p.setFont(metaFont());
        p.setPen(onBubble(metaColour(dark), mine, dark));
        drawMeta(p, row, Qt::AlignRight | Qt::AlignVCenter, m_settings.time);
    }
}

QRectF MessageMediaView::waveRect() const {
    // The voice's meta sits in the time row under the waveform, which takes the row's whole width.
    const double right = width() - (m_settings.time.isEmpty() || !m_settings.waveform.isEmpty()
                                        ? 0
                                        : metaAdvance(m_settings.time) + 8);
    const double left = buttonDiameter() + 12;
    // As high as the view, so a press slightly above or below the bars still seeks.
    return QRectF(left, 0, std::max(0.0, right - left), height());
}

double MessageMediaView::buttonDiameter() const {
    switch (m_settings.scale) {
        case MessengerScale::medium: return 40;
        case MessengerScale::large: return 44;
        case MessengerScale::regular: break;
    }
    return 36;
}

// With a button of 36 in a view of 300 the bars start at 48 and are 252 wide, so x = 174 gives
// 0.5. A drag past either end stays at 0 or 1, and the divisor of at least 1 covers a view too
// narrow for any bars.
double MessageMediaView::fractionAt(double x) const {
    const QRectF wave = waveRect();
    return std::clamp((x - wave.left()) / std::max(1.0, wave.width()), 0.0, 1.0);
}

// A drag can start only on a voice with a seek handler. Other presses go to the base class, and
// the release decides what they do.
void MessageMediaView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_settings.waveform.isEmpty() && m_settings.onSeek &&
        waveRect().contains(event->position())) {
        // Set only when the handler exists, which is why the move and the release call it without
        // testing again.
        m_seeking = true;
        m_settings.onSeek(SeekPhase::start, fractionAt(event->position().x()));
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MessageMediaView::mouseMoveEvent(QMouseEvent* event) {
    if (m_seeking) {
        // Moves the bars at once, so they follow the pointer without waiting for the player's next
        // report.
        m_progress = fractionAt(event->position().x());
        if (m_wave)
            m_wave->setProgress(m_progress);
        m_settings.onSeek(SeekPhase::move, m_progress);
        update();
    }
}

// Ends a drag if one is running; otherwise the release is a tap on the play button or on the rest
// of the row.
void MessageMediaView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Reads and clears the flag in one step before the handler runs, so a drag ends once and its
    // release does not also count as a tap.
    if (std::exchange(m_seeking, false)) {
        m_settings.onSeek(SeekPhase::end, fractionAt(event->position().x()));
        return;
    }
    // The button and the gap of 12 beside it play or pause, at any height in the row; everything
    // to the right belongs to the title handler.
    if (event->position().x() <= buttonDiameter() + 12) {
        if (m_settings.onPlay)
            m_settings.onPlay();
    } else if (m_settings.onTitle) {
        m_settings.onTitle();
    }
}

} // namespace zanth::messenger
