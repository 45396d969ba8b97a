/*
 * Builds the widgets that show a news item as a card, the grey outline that stands in for one, and
 * the list view of the news pages. A NewsItem is made once and filled again through setNews, which
 * throws away the whole content widget and lays out a new one, while the tap surface and the
 * painted background stay. NewsItemForHomePage takes its item in the constructor and keeps it.
 * Both cards take their date from newsShownDate and their counters from NewsStats; in NewsItem the
 * item's summary also decides the frame, so a change there repaints the card.
 */
#include "news_items.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/news_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_news/ui/news_stats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QUuid>
#include <QVBoxLayout>

namespace zanth::news {

namespace {

// The item's title as plain text: markup in it is shown, never run.
QString plainTitle(const QString& title) {
    // The string passes through unchanged: nothing is stripped or escaped here, so how tags in a
    // title look depends on the view that draws it.
    return title;
}

// The themed texts call this from a lambda that is handed the theme, so the size stays fixed while
// the font and the colour come from the theme passed in.
TextStyle secondaryStyle(const ZanthTheme& theme, double size) {
    TextStyle style = theme.text(TextRole::bodySmall);
    style.sizePx = size;
    style.colour = qcolor(theme.colors().secondaryText);
    return style;
}

} // namespace

VirtualList* newsListView(QWidget* parent, const QString& name, const QString& accessibleName, int estimatedRowHeight) {
    auto* list = new VirtualList(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    // The viewport is a widget of its own inside the scroll area, so its automatic fill is turned
    // off besides the area's background.
    list->viewport()->setAutoFillBackground(false);
    list->setEstimatedRowHeight(estimatedRowHeight);
    return list;
}

// Hashing the address makes the key repeatable: the same address gives the same key in every run,
// and the key is always 36 characters of hex digits and hyphens, however long the address is.
QString newsImageCacheKey(const QString& url) {
    static const QUuid urlNamespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    return QUuid::createUuidV5(urlNamespace, url).toString(QUuid::WithoutBraces);
}

QDateTime newsShownDate(const CmsNews& news) {
    return news.status == CmsPublishStatus::draft ? news.createdAt : news.publishedAt;
}

// services.kit must be set, since the constructor, setNews and painting all dereference it. The
// functions may be left empty: each is tested before its call. Until setNews runs the card has no
// content and no frame, and a tap does nothing.
NewsItem::NewsItem(NewsCardServices services, Settings settings, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_settings(settings) {
    setObjectName(QStringLiteral("NewsItem"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The surface stays out of the layout so that it can cover the whole card; resizeEvent gives
    // it its size.
    m_surface = new InkSurface(this);
    m_surface->setObjectName(QStringLiteral("NewsItemSurface"));
    Decoration look;
    look.radii = CornerRadii::all(kRadius);
    m_surface->setDecoration(look);
    // m_news is read at the moment of the tap, so a card that has been given another item opens
    // the new one.
    m_surface->setOnTap([this] {
        if (m_news && m_services.open)
            m_services.open(*m_news);
    });
    connect(m_services.kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

bool NewsItem::framed() const {
    return m_news && !m_news->summary->isViewed();
}

void NewsItem::setNews(const CmsNews& news) {
    // The link to the previous item's summary goes first, so a change in that summary no longer
    // repaints a card that shows something else.
    m_viewed.reset();
    m_news = news;
    // Takes the old texts, picture and counters with it, and m_title must not be used until it is
    // set again below. On the first call the pointer is null and the delete does nothing.
    delete m_content;
    KitContext& kit = *m_services.kit;
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* typeLine = new QHBoxLayout;
    typeLine->setSpacing(4);
    const ThemedColour orange = [](const ZanthTheme& t) { return qcolor(t.pick(kNewsStyle.important.light, kNewsStyle.important.dark)); };
    if (news.isImportant) {
        auto* mark = new GlyphIcon(ZanthTheme::iconFamily(), kImportantGlyph, 10, orange(kit.theme()), m_content);
        followThemeColour(kit, mark, orange);
        typeLine->addWidget(mark);
        auto* label = themedText(kit, QStringLiteral("важно"), [orange](const ZanthTheme& t) {
            TextStyle style = t.text(TextRole::bodySmall);
            style.sizePx = 12;
            style.letterSpacingPx = 1.1;
            style.colour = orange(t);
            return style;
        }, m_content);
        label->setObjectName(QStringLiteral("NewsItemImportant"));
        typeLine->addWidget(label);
    }
    // The stretch holds the important mark at the left edge and the pin at the right, also when
    // only one of them is there.
    typeLine->addStretch();
    if (news.isPinned && m_settings.showPin) {
        auto* pin = new GlyphIcon(ZanthTheme::iconFamily(), kPinGlyph, 12, orange(kit.theme()), m_content);
        pin->setObjectName(QStringLiteral("NewsItemPin"));
        followThemeColour(kit, pin, orange);
        typeLine->addWidget(pin);
    }
    // This condition has to match the two blocks above, or a mark would be made without a place in
    // the column. A row that is not added has no owner, so it is deleted here.
    if (news.isImportant || (news.isPinned && m_settings.showPin))
        column->addLayout(typeLine);
    else
        delete typeLine;

    m_title = themedText(kit, plainTitle(news.title), [](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        style.colour = qcolor(t.colors().primaryText);
        return style;
    }, m_content);
    m_title->setObjectName(QStringLiteral("NewsItemTitle"));
    if (m_settings.titleLines)
        m_title->setMaxLines(*m_settings.titleLines);
    column->addWidget(m_title);

    const QString storage = m_services.storageBase ? m_services.storageBase() : QString();
    // With pictures switched off the address is not even asked for, and the card takes the same
    // branch as an item that has no picture.
    const std::optional<QString> image = m_settings.showImage ? news.imageUrl(storage) : std::nullopt;
    if (image) {
        UIImageView::Settings picture;
        picture.source = *image;
        picture.height = kImageHeight;
        picture.fit = BoxFit::cover;
        picture.cornerRadius = CornerRadii::all(12);
        picture.cacheKey = newsImageCacheKey(*image);
        if (m_services.imageHeaders)
            picture.extraHeaders = m_services.imageHeaders(*image);
        if (news.additionalAttributes && news.additionalAttributes->imageHeader)
            picture.blurHash = news.additionalAttributes->imageHeader->blurhash;
        // A draft is marked in the lower right corner of its picture; without a picture the mark
        // gets a line of its own under the title.
        if (news.status == CmsPublishStatus::draft) {
            auto* overlay = new QWidget;
            auto* corner = new QVBoxLayout(overlay);
            corner->setContentsMargins(8, 8, 8, 8);
            corner->addStretch();
            corner->addWidget(ZanthDraft::full(kit), 0, Qt::AlignRight);
            picture.overlay = overlay;
        }
        auto* view = new UIImageView(kit, picture, m_content);
        view->setObjectName(QStringLiteral("NewsItemImage"));
        view->setFixedHeight(kImageHeight);
        column->addWidget(view);
    } else {
        if (news.status == CmsPublishStatus::draft) {
            auto* draft = ZanthDraft::full(kit);
            draft->setParent(m_content);
            column->addWidget(draft, 0, Qt::AlignLeft);
        }
        // The 12 is the gap NewsSkeleton leaves when it is made without a picture, so the two stay
        // in step.
        column->addSpacing(m_settings.showImage ? 20 : 12);
    }

    auto* stats = new QHBoxLayout;
    stats->setSpacing(8);
    auto* date = themedText(kit, ExtDateTime::ruFormatAtWithoutYear(newsShownDate(news)),
                            [](const ZanthTheme& t) { return secondaryStyle(t, 12); }, m_content);
    date->setObjectName(QStringLiteral("NewsItemDate"));
    date->setMaxLines(1);
    stats->addWidget(date, 1);
    // The counters follow the summary on their own and go away with m_content, so setNews has
    // nothing to update in them.
    stats->addWidget(new NewsStats(kit, news, m_content));
    column->addLayout(stats);

    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_content);
    m_surface->setAccessibleName(news.title);
    // The new content was created after the surface and would lie above it, so the surface is
    // lifted back on top after each rebuild.
    m_surface->raise();
    // A child added to a card that is already on screen starts hidden, so it is shown explicitly.
    m_content->show();
    // Reading the item elsewhere changes the summary, and the repaint then asks framed() again and
    // drops the frame.
    m_viewed = bind(this, news.summary->bindableIsViewed(), [this](bool) { update(); });
    // Another title or a missing picture changes the height, which the surrounding layout has to
    // learn.
    updateGeometry();
}

void NewsItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
}

void NewsItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_services.kit->theme();
    // A pen 1 wide is centred on its path. Moved in by 0.5, the path of a card 320 wide runs from
    // 0.5 to 319.5 and the line fills whole pixels inside the widget instead of being cut at the
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(qcolor(theme.colors().background));
    if (framed())
        painter.setPen(QPen(qcolor(kNewsStyle.unreadFrame), 1));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, kRadius, kRadius);
}

// There is no way to change the item later: another item needs another card. As in NewsItem,
// services.kit must be set.
NewsItemForHomePage::NewsItemForHomePage(NewsCardServices services, const CmsNews& news, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NewsItemForHomePage"));
    KitContext& kit = *services.kit;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* title = themedText(kit, plainTitle(news.title), [](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        style.weight = 500;
        style.colour = qcolor(t.colors().primaryText);
        return style;
    }, content);
    title->setObjectName(QStringLiteral("NewsItemForHomePageTitle"));
    title->setMaxLines(2);
    column->addWidget(title);
    // An excerpt of nothing but spaces counts as none, so it leaves no empty line between the
    // title and the date.
    if (const auto excerpt = news.excerpt(); excerpt && !excerpt->trimmed().isEmpty()) {
        auto* text = themedText(kit, text::removeMarkdown(*excerpt),
                                [](const ZanthTheme& t) { return secondaryStyle(t, 14); }, content);
        text->setObjectName(QStringLiteral("NewsItemForHomePageExcerpt"));
        text->setMaxLines(3);
        column->addWidget(text);
    }
    auto* last = new QHBoxLayout;
    auto* date = themedText(kit, ExtDateTime::ruDayMonthYearDotDelimeter(newsShownDate(news)),
                            [](const ZanthTheme& t) { return secondaryStyle(t, 12); }, content);
    last->addWidget(date, 1);
    last->addWidget(new NewsStats(kit, news, content));
    if (news.status == CmsPublishStatus::draft)
        last->addWidget(ZanthDraft::icon(kit));
    column->addLayout(last);
    ZanthClickable::Settings tap;
    tap.scaleOnPress = true;
    tap.background = qcolor(kit.theme().colors().background);
    tap.border = ZanthClickableBorder{CornerRadii::all(16), Qt::transparent, 0};
    // The handler keeps copies of the function and the item, because both arguments may be gone by
    // the time of a tap.
    tap.onTap = [open = services.open, news] {
        if (open)
            open(news);
    };
    auto* card = new ZanthClickable(kit, content, tap, this);
    card->setObjectName(QStringLiteral("NewsItemForHomePageCard"));
    // The card may have no ink surface; then the scale-tap widget is named instead. surface()
    // makes the same choice, and the two must agree.
    if (QWidget* focus = card->inkSurface() ? static_cast<QWidget*>(card->inkSurface()) : card->scaleTap())
        focus->setAccessibleName(news.title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

// The card is looked up by the object name given in the constructor, so changing that name in one
// place alone makes this return null.
QWidget* NewsItemForHomePage::surface() const {
    const auto* card = findChild<ZanthClickable*>(QStringLiteral("NewsItemForHomePageCard"));
    if (!card)
        return nullptr;
    return card->inkSurface() ? static_cast<QWidget*>(card->inkSurface()) : card->scaleTap();
}

NewsSkeleton::NewsSkeleton(KitContext& kit, bool withImage, int spaceBelow, QWidget* parent)
    : SkeletonShapes(kit, parent), m_withImage(withImage), m_spaceBelow(spaceBelow) {
    setObjectName(QStringLiteral("NewsSkeleton"));
    setAccessibleName(QStringLiteral("Загрузка"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The call uses m_withImage and m_spaceBelow, which the initialiser list has already set.
    setFixedHeight(sizeHint().height());
}

QSize NewsSkeleton::sizeHint() const {
    // Adds up the steps of shapes() and must change with them: with a picture 64 + 176 + 16 + 16 =
    // 272, without one 64 + 12 + 16 + 16 = 108, plus the space below.
    return QSize(320, 16 + 12 + 8 + 20 + 8 + (m_withImage ? NewsItem::kImageHeight + 8 : 12) + 16 + 16 + m_spaceBelow);
}

QList<SkeletonShapes::Shape> NewsSkeleton::shapes() const {
    const double w = width();
    QList<Shape> shapes;
    double y = 16;
    // The first bar is 80 wide from a width of 320 up and a quarter of the width below that, 60 at
    // 240. The bars that span the card stop at zero, so a very narrow widget gives no negative
    // width.
    shapes << Shape{QRectF(16, y, std::min(80.0, w / 4), 12), 6, false};
    y += 20;
    shapes << Shape{QRectF(16, y, std::max(0.0, w - 32), 20), 6, false};
    y += 28;
    if (m_withImage) {
        shapes << Shape{QRectF(16, y, std::max(0.0, w - 32), NewsItem::kImageHeight), 12, false};
        y += NewsItem::kImageHeight + 8;
    } else {
        y += 12;
    }
    for (int i = 0; i < 3; ++i) {
        // Three counters, 56 apart, are measured from the right edge: at a width of 320 they start
        // at 136, 192 and 248. The bar beside each is 8 high and set 4 lower, which centres it on
        // the 16 of the icon.
        const double x = w - 16 - (3 - i) * 56;
        shapes << Shape{QRectF(x, y, 16, 16), 8, true};
        shapes << Shape{QRectF(x + 20, y + 4, 28, 8), 4, false};
    }
    return shapes;
}

} // namespace zanth::news
