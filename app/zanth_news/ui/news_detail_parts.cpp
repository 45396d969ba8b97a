/*
 * Builds the widgets that show one news item in detail: the header picture, the markdown body and
 * the block with section, date, title, tags and reading time. The free functions turn the item and
 * the services into settings for the kit's widgets, and services.cards.kit must be set for them.
 * Optional callbacks are tested before they are called, so a missing one leaves its tap without
 * effect. The block reads the item once, in its constructor, and reports the size of its tags
 * through a callback whenever they are resized.
 */
#include "news_detail_parts.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/markdown_style_sheet.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_statistic.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/news_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::news {

namespace {

// Handed to themedText as a function rather than as a finished style, so it can be worked out for
// whichever theme it is given.
TextStyle smallGrey(const ZanthTheme& theme) {
    TextStyle style = theme.text(TextRole::bodySmall);
    style.sizePx = 12;
    style.colour = qcolor(theme.colors().secondaryText);
    return style;
}

} // namespace

bool newsPicturesArePreviews(const CmsNews& news) {
    static const QDateTime start(QDate(2023, 10, 26), QTime(0, 0), Qt::LocalTime);
    // An item without a valid date counts as older. The comparison is strict: one published
    // exactly at midnight gives false, a second later gives true.
    return news.publishedAt.isValid() && news.publishedAt > start;
}

std::optional<QString> newsHeaderImageUrl(const NewsDetailServices& services, const CmsNews& news) {
    const QString storage = services.cards.storageBase ? services.cards.storageBase() : QString();
    return news.imageUrl(storage);
}

// Returns a view even if the item has no picture; its source is then empty and no request headers
// are asked for.
UIImageView* newsHeaderPicture(const NewsDetailServices& services, const CmsNews& news, std::optional<double> width,
                               double height, QWidget* parent) {
    const QString url = newsHeaderImageUrl(services, news).value_or(QString());
    UIImageView::Settings picture;
    picture.source = url;
    picture.fit = BoxFit::cover;
    picture.width = width;
    picture.height = height;
    picture.cornerRadius = CornerRadii{0, 0, 16, 16};
    picture.cacheKey = newsImageCacheKey(url);
    if (services.cards.imageHeaders && !url.isEmpty())
        picture.extraHeaders = services.cards.imageHeaders(url);
    // The blur hash is set only if the item's attributes describe a header image; the address does
    // not depend on them here.
    if (news.additionalAttributes && news.additionalAttributes->imageHeader)
        picture.blurHash = news.additionalAttributes->imageHeader->blurhash;
    auto* view = new UIImageView(*services.cards.kit, std::move(picture), parent);
    view->setAccessibleName(news.title);
    return view;
}

ZanthMarkdownContent* newsMarkdownContent(const NewsDetailServices& services, const CmsNews& news, QWidget* parent) {
    const QString content = news.additionalAttributes ? news.additionalAttributes->content : QString();
    if (content.isEmpty())
        return nullptr;
    KitContext& kit = *services.cards.kit;
    ZanthMarkdownContent::Settings text;
    text.text = content;
    text.imageMode = MarkdownImageMode::fullWidth;
    text.imageFit = BoxFit::cover;
    text.imageRadius = CornerRadii::all(16);
    text.imageHeight = 196;
    text.preview = newsPicturesArePreviews(news);
    text.backendContent = true;
    text.allowedLinkSchemes = QStringList{QStringLiteral("http"), QStringLiteral("https")};
    MarkdownStyleSheet sheet = MarkdownStyleSheet::forTheme(kit.theme());
    TextStyle h5 = kit.theme().text(TextRole::headlineSmall);
    h5.sizePx = 14;
    // Line height is a factor of the font size: 20 / 14 at size 14 gives lines of 20 pixels.
    h5.lineHeight = 20.0 / 14.0;
    // The colour is read from the sheet's own fifth heading, so this has to come before that entry
    // is overwritten. Only its size, line height and typeface change.
    h5.colour = sheet.headings[4].colour;
    sheet.headings[4] = h5;
    text.styleSheet = sheet;
    if (news.additionalAttributes && news.additionalAttributes->imageHeader) {
        if (const std::optional<QString> header = newsHeaderImageUrl(services, news))
            text.extraImageUrls = {*header};
    }
    // Captures copies of the callback and the title, not references to the services or the item,
    // so a tap still works after both are gone. A tap without a start index opens the gallery at
    // the first picture.
    text.onImageTap = [open = services.openGallery, title = news.title](QWidget*, const QStringList& urls,
                                                                          std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0), title);
    };
    return new ZanthMarkdownContent(kit, std::move(text), parent);
}

TextStyle newsDetailTitleStyle(const ZanthTheme& theme) {
    TextStyle style = theme.text(TextRole::headlineSmall);
    style.sizePx = 18;
    style.lineHeight = 1.2;
    style.colour = qcolor(theme.colors().primaryText);
    return style;
}

// Keeps a reference to the kit, which must outlive the widget, and copies of the callbacks. Later
// changes to the item are not picked up; they need a new widget.
NewsDetailAppBarContent::NewsDetailAppBarContent(const NewsDetailServices& services, const CmsNews& news, bool shadow,
                                                 std::function<void(QSize)> onTagsSize, QWidget* parent)
    : QWidget(parent), m_kit(*services.cards.kit), m_shadow(shadow), m_onTagsSize(std::move(onTagsSize)) {
    setObjectName(QStringLiteral("NewsDetailAppBarContent"));
    KitContext& kit = m_kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("NewsDetailAppBarContent__sectionAndTime"));
    top->setFixedHeight(16);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A function of the theme rather than a fixed colour: the glyph takes its first colour from it
    // and follows it afterwards, and the label's style uses the same one, so the two match.
    const ThemedColour orange = [](const ZanthTheme& t) {
        return qcolor(t.pick(kNewsStyle.important.light, kNewsStyle.important.dark));
    };
    // Importance takes precedence over the section's name. An item that is not important and whose
    // section is blank gets no label, and m_section stays null, hence the checks below.
    if (news.isImportant) {
        auto* mark = new GlyphIcon(ZanthTheme::iconFamily(), NewsItem::kImportantGlyph, 10, orange(kit.theme()), top);
        followThemeColour(kit, mark, orange);
        row->addWidget(mark);
        m_section = themedText(kit, QStringLiteral("важно"), [orange](const ZanthTheme& t) {
            return smallGrey(t).withColour(orange(t));
        }, top);
        row->addWidget(m_section);
    } else if (!news.section.trimmed().isEmpty()) {
        m_section = themedText(kit, news.section.toLower(), smallGrey, top);
        row->addWidget(m_section);
    }
    if (m_section)
        m_section->setObjectName(QStringLiteral("NewsDetailSection"));
    const QDateTime shown = newsShownDate(news);
    // Without a valid date the label is still created, with empty text, so dateLabel() is not
    // null.
    m_date = themedText(kit, shown.isValid() ? ExtDateTime::ruFormatAt(shown.toLocalTime()) : QString(), smallGrey, top);
    m_date->setObjectName(QStringLiteral("NewsDetailDate"));
    // In a narrow pane the mark stays whole and the date gives way, cut with an ellipsis.
    m_date->setMaxLines(1);
    m_date->setEllipsis(true);
    // Ignored drops the text's own width from the layout's reckoning, and the stretch of 1 gives
    // the label whatever the section leaves. Without it a long date would hold the row wide
    // instead of being cut.
    m_date->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_date->setMinimumWidth(0);
    if (m_section)
        m_section->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_date, 1);
    column->addWidget(top);
    column->addSpacing(12);

    m_title = themedText(kit, news.title, newsDetailTitleStyle, this);
    m_title->setObjectName(QStringLiteral("NewsDetailAppBarContent__title"));
    // Five lines at size 18 and a factor of 1.2 come to about 108 pixels, which bounds the title's
    // share of the block's height.
    m_title->setMaxLines(5);
    m_title->setEllipsis(true);
    m_title->setSoftWrap(true);
    m_title->setAccessibleName(news.title);
    column->addWidget(m_title);
    column->addSpacing(16);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(8);
    m_tags = new QWidget(this);
    m_tags->setObjectName(QStringLiteral("NewsDetailAppBarContent__tags"));
    auto* flow = new FlowLayout(m_tags, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& tag : news.tags) {
        auto* label = themedText(kit, QStringLiteral("#") + tag, [](const ZanthTheme& t) {
            TextStyle style = t.text(TextRole::bodyLarge);
            style.colour = qcolor(t.colors().accentText);
            return style;
        }, nullptr);
        label->setMaxLines(1);
        ZanthClickable::Settings press;
        // The tag and the callback are captured by value, since the loop's reference and the
        // services may be gone by the time of the tap.
        press.onTap = [open = services.openTag, tag] {
            if (open)
                open(tag);
        };
        auto* button = new ZanthClickable(kit, label, std::move(press), m_tags);
        button->setObjectName(QStringLiteral("NewsDetailTag"));
        button->inkSurface()->setAccessibleName(QStringLiteral("#") + tag);
        flow->addWidget(button);
        // tagButtons() hands out these inner surfaces, which carry the accessible names, not the
        // ZanthClickable around them.
        m_tagButtons.append(button->inkSurface());
    }
    m_tags->installEventFilter(this);
    bottom->addWidget(m_tags, 1, Qt::AlignTop);
    // A reading time of 0 is treated like none: no box is made and readingTime() returns null.
    if (news.readingTime && *news.readingTime != 0) {
        auto* box = new EstimateTimeBox(kit, int(*news.readingTime), this);
        box->setObjectName(QStringLiteral("NewsDetailReadingTime"));
        box->setFixedHeight(24);
        m_reading = box;
        bottom->addWidget(box, 0, Qt::AlignTop | Qt::AlignRight);
    }
    column->addLayout(bottom);
    // Takes up any spare height at the bottom, so the rows above keep their spacing when the block
    // is taller than its content.
    column->addStretch(1);
    // The background and the shadow are painted by hand from the theme's colours, so a change of
    // theme needs a repaint.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// Reports the height the tags need at their new width, asked of the layout, rather than the height
// they were given, so the receiver can make room for rows that wrapped. Without tags the height is
// 0. The event is passed on and not consumed.
bool NewsDetailAppBarContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tags && event->type() == QEvent::Resize && m_onTagsSize) {
        const int width = m_tags->width();
        QLayout* layout = m_tags->layout();
        const int height = m_tagButtons.isEmpty() || !layout ? 0 : layout->heightForWidth(width);
        // A layout whose height does not depend on its width answers -1, which is raised to 0
        // here.
        m_onTagsSize(QSize(width, std::max(0, height)));
    }
    return QWidget::eventFilter(watched, event);
}

void NewsDetailAppBarContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    painter.fillRect(rect(), qcolor(theme.colors().background));
    if (!m_shadow)
        return;
    // The shadow fades over the top 6 pixels and ends in the background colour, so it meets the
    // fill below without an edge.
    QLinearGradient fade(0, 0, 0, 6);
    fade.setColorAt(0, qcolor(theme.colors().appBarShadow));
    fade.setColorAt(1, qcolor(theme.colors().background));
    painter.fillRect(QRect(0, 0, width(), 6), fade);
}

} // namespace zanth::news
