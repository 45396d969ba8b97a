/*
 * Builds a scrolling landing page with an introduction, a card that starts a new idea and a grid
 * of success stories. The texts and the create card are made once in the constructor; showStories
 * rebuilds the stories section each time the stories, the loading flag or the error flag changes.
 * It picks placeholders, a retry view, an empty view or story cards, hands the cells to the grid,
 * which deletes its previous ones, and places a retry or empty view below the hidden grid. The
 * hand-painted cards read their colours from the kit's theme at each paint and keep only a
 * reference to the kit, which must outlive them.
 */
#include "your_ideas_main_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/centered_box.h"
#include "zanth_ideas/ui/your_ideas_faq_button.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::ideas {

namespace {

constexpr char32_t kReleasedGlyph = 59567;
// Used as the font's pixel size and as the side of the glyph's square; the text beside it starts 4
// further on, at 16.
constexpr int kReleasedGlyphSize = 12;

// Keeps the widget it watches half as high as it is wide, whatever width its layout gives it.
class HalfAsHigh : public QObject {
public:
    using QObject::QObject;
    // Setting the height causes another resize event, but by then both limits match and the chain
    // stops. Returning false lets the watched widget handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                // A width of 335 gives 167. The floor of 1 keeps a widget with no width yet from
                // getting a height of zero.
                const int height = std::max(1, widget->width() / 2);
                if (widget->minimumHeight() != height || widget->maximumHeight() != height)
                    widget->setFixedHeight(height);
            }
        return false;
    }
};


constexpr int kGridGap = 12;
const QString kHeaderPicture = QStringLiteral("packages/zanth_common/assets/images/pages/yourIdeas.png");
const QString kCreatePicture = QStringLiteral("packages/zanth_common/assets/images/your_ideas/create_idea.png");

// The text roles are passed as functions of the theme, so no style is fixed here. The returned box
// belongs to the parent, and the caller still has to add it to a layout.
QWidget* description(KitContext& kit, const QString& title, const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);
    auto* heading = themedText(kit, title, [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, box);
    heading->setAccessibleName(title);
    auto* body = themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium); }, box);
    body->setAccessibleName(text);
    layout->addWidget(heading);
    layout->addWidget(body);
    return box;
}

QWidget* divider(KitContext& kit, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // Without this the palette's Window colour set below would not be painted and the line would
    // be invisible.
    line->setAutoFillBackground(true);
    followTheme(kit, line, [line](const ZanthTheme& theme) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, qcolor(theme.pick(kIdeasStyle.cardBorder)));
        line->setPalette(palette);
    });
    return line;
}

// The create card's face, in the theme's colour at each paint, so a theme switch reaches it.
class CreateCardBody : public QWidget {
public:
    explicit CreateCardBody(KitContext& kit) : m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(path, qcolor(m_kit.theme().pick(kIdeasStyle.createCard)));
        // The illustration, 65 % of the card wide (less when the card is too low for it),
        // anchored to the bottom right corner inside the card's rounding.
        if (m_picture.isNull())
            return;
        // Takes the smaller of 65 % of the card's width and the width at which the picture is as
        // high as the card. For a card of 300 by 150 and a picture of 400 by 300 these are 195 and
        // 200, so it is drawn 195 by 146.25. On a card 100 high the second is about 133 and the
        // picture fills the height. The null check above keeps the divisors from being zero.
        const double w = std::min(width() * 0.65, height() * double(m_picture.width()) / m_picture.height());
        const double h = w * m_picture.height() / m_picture.width();
        // The clip is set before the picture is drawn, so its bottom right corner follows the
        // card's rounding.
        p.setClipPath(path);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRectF(width() - w, height() - h, w, h), m_picture, QRectF(m_picture.rect()));
    }

private:
    KitContext& m_kit;
    // Read from the Qt resources once, when the card is made. If it cannot be loaded the pixmap is
    // null and only the coloured ground is painted.
    QPixmap m_picture{QStringLiteral(":/") + kCreatePicture};
};

// A story's placeholder: one rounded box as large as its cell.
class StoryPlaceholder : public SkeletonShapes {
public:
    explicit StoryPlaceholder(KitContext& kit) : SkeletonShapes(kit) {}
    QList<Shape> shapes() const override { return {Shape{QRectF(rect()), 16, false}}; }
};

// One success story: released when, its title and, with votes, their count.
class StoryCard : public QWidget {
public:
    // The card keeps its own copy of the story, so it stays valid when the state's list is
    // replaced.
    StoryCard(KitContext& kit, SuccessIdea story, QWidget* parent) : QWidget(parent), m_kit(kit), m_story(std::move(story)) {
        setObjectName(QStringLiteral("YourIdeasMainPage__successStoryItem"));
    }
    const SuccessIdea& story() const { return m_story; }

protected:
    // Lays the text out from both ends: the release line and the title run down from the top, the
    // votes are measured up from the bottom.
    void paintEvent(QPaintEvent*) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side keeps the smoothed edge inside the widget.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(card, 16, 16);
        p.fillPath(path, qcolor(theme.pick(kIdeasStyle.storyCard)));
        // The clip, the shift and the rotation below hold only until restore(); without it the
        // texts would be drawn tilted as well.
        p.save();
        p.setClipPath(path);
        // Moves the origin to a point near the bottom right corner, and the shape is then turned
        // 30 degrees anticlockwise about it. On a card of 160 by 200 the origin is 40 from the
        // right and 40 from the bottom, and the shape is 128 by 100.
        p.translate(card.right() - card.width() * 0.25, card.bottom() - card.height() * 0.2);
        p.rotate(-30);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(-card.width() * 0.4, -card.height() * 0.15, card.width() * 0.8, card.height() * 0.5),
                             24, 24);
        p.fillPath(shape, qcolor(theme.pick(kIdeasStyle.storyShape)));
        p.restore();
        const QRectF inner = card.adjusted(12, 12, -12, -12);
        const TextStyle small = theme.text(TextRole::labelSmall);
        p.setPen(qcolor(theme.pick(kIdeasStyle.numberLine)));
        // The small grey "done" glyph leads the line.
        QFont glyphFont(ZanthTheme::iconFamily());
        glyphFont.setPixelSize(kReleasedGlyphSize);
        p.setFont(glyphFont);
        p.drawText(QRectF(inner.left(), inner.top(), kReleasedGlyphSize, kReleasedGlyphSize), Qt::AlignCenter,
                   QString::fromUcs4(&kReleasedGlyph, 1));
        p.setFont(small.font());
        const QString released = YourIdeasMainPage::releasedText(m_story);
        const QRectF line = inner.adjusted(kReleasedGlyphSize + 4, 0, 0, 0);
        // Measured with the font set just above, so that call has to come first. The height is
        // then capped at two lines: with a line height of 14, a text wrapping to three lines
        // measures 42 and is cut to 28.
        QRectF bound = p.boundingRect(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, released);
        bound.setHeight(std::min(bound.height(), p.fontMetrics().height() * 2.0));
        p.drawText(bound, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, released);
        const TextStyle title = theme.text(TextRole::titleSmall);
        p.setFont(title.font());
        p.setPen(title.colour);
        // Starts 8 below the release line's real height, so a release text of one line lets the
        // title move up.
        const QRectF titleRect(inner.left(), bound.bottom() + 8, inner.width(), inner.height() * 0.55);
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_story.title);
        // A story with no votes shows neither the label nor the count.
        if (m_story.votes > 0) {
            p.setFont(small.font());
            p.setPen(qcolor(theme.pick(kIdeasStyle.numberLine)));
            const int line = p.fontMetrics().height();
            // Both rows are placed with the small font's line height. At 14 the label runs from 32
            // to 18 above the inner bottom and the count from 16 down to 0; the extra 2 gives the
            // larger font of the count some room.
            p.drawText(QRectF(inner.left(), inner.bottom() - 2 * line - 4, inner.width(), line), Qt::AlignRight,
                       QStringLiteral("Голосов"));
            p.setFont(theme.text(TextRole::labelLarge).font());
            p.setPen(qcolor(theme.pick(kIdeasStyle.votes)));
            p.drawText(QRectF(inner.left(), inner.bottom() - line - 2, inner.width(), line + 2), Qt::AlignRight,
                       QStringLiteral("♥ ") + QString::number(m_story.votes));
        }
    }

private:
    KitContext& m_kit;
    SuccessIdea m_story;
};

} // namespace

// Takes ownership of the cells and deletes the previous ones at once, so the list must hold new
// widgets: one already in the grid would be deleted and then used. An empty list clears the grid.
void YourIdeasTwoColumnGrid::setCells(QList<QWidget*> cells) {
    qDeleteAll(m_cells);
    m_cells = std::move(cells);
    for (QWidget* cell : m_cells) {
        cell->setParent(this);
        // A widget given to a parent that is already visible stays hidden until it is shown.
        cell->show();
    }
    updateGeometry();
    place();
}

// Cells are 4 high for 3 wide, with an odd last cell taking a row of its own. At a width of 327 a
// cell is 157 by 209, so three cells need two rows: 418 plus one gap of 12, 430. Without cells the
// answer is 0, not a negative gap.
int YourIdeasTwoColumnGrid::heightForWidth(int width) const {
    const int rows = int((m_cells.size() + 1) / 2);
    const int cell = (width - kGridGap) / 2;
    return rows == 0 ? 0 : rows * (cell * 4 / 3) + (rows - 1) * kGridGap;
}

// A grid narrower than 320 still reports the height for 320.
QSize YourIdeasTwoColumnGrid::sizeHint() const { return QSize(320, heightForWidth(std::max(width(), 320))); }

void YourIdeasTwoColumnGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Fills row by row, using the same integer arithmetic as heightForWidth so that the two agree. At
// a width of 327 the fourth cell, index 3, goes to column 1 and row 1, at x = 169 and y = 221.
void YourIdeasTwoColumnGrid::place() {
    const int cell = (width() - kGridGap) / 2;
    const int height = cell * 4 / 3;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry((i % 2) * (cell + kGridGap), (i / 2) * (height + kGridGap), cell, height);
    // Reserves the full height so the surrounding layout cannot squeeze the rows. The resize this
    // may cause gives the same value for the same width, so it settles.
    setMinimumHeight(heightForWidth(width()));
}

// Used for both the painted line and the accessible name, so the two say the same. Without a
// release date it is the first word alone.
QString YourIdeasMainPage::releasedText(const SuccessIdea& story) {
    QString text = QStringLiteral("Реализовано");
    if (story.releaseDate)
        text += QStringLiteral(" в ") + ExtDateTime::ruMonth6NameAndYearNum(*story.releaseDate);
    return text;
}

// The kit and the state in the context are used without a check and must be set. The state also
// has to outlive the page, as callbacks keep a pointer to it.
YourIdeasMainPage::YourIdeasMainPage(YourIdeasPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("YourIdeasMainPage"));
    KitContext& kit = *m_context.kit;
    // Made without a parent and filled first; it is handed to the frame below as the page's
    // content.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString name = m_context.serviceName;
    column->addWidget(description(kit, QStringLiteral("Что такое ") + name,
                                  QStringLiteral("Это сервис, в котором любой сотрудник сможет направлять в «") + name +
                                      QStringLiteral("» предложения, инициативы и лучшие практики."),
                                  content));
    column->addWidget(divider(kit, content));

    // The card that creates an idea, twice as wide as high.
    auto* cardBody = new CreateCardBody(kit);
    auto* cardLayout = new QVBoxLayout(cardBody);
    cardLayout->setContentsMargins(20, 20, 20, 20);
    cardLayout->addWidget(
        themedText(kit, QStringLiteral("Создать идею"), [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, cardBody));
    // The no-break space keeps the conjunction with the word after it, and the line feed fixes
    // where the second line starts, matching the limit of two lines.
    auto* subtitle = themedText(kit, QStringLiteral("Создавайте и\u00A0публикуйте\nсвои идеи"),
                                [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium); }, cardBody);
    subtitle->setMaxLines(2);
    cardLayout->addWidget(subtitle);
    cardLayout->addStretch();
    ZanthClickable::Settings clickable;
    clickable.onTap = [create = m_context.createIdea] {
        if (create)
            create();
    };
    m_create = new ZanthClickable(kit, cardBody, clickable);
    m_create->setObjectName(QStringLiteral("YourIdeasMainPage__createIdeaOrVote"));
    m_create->inkSurface()->setAccessibleName(QStringLiteral("Создать идею"));
    // Only a starting height: the filter installed next replaces it at the first resize. The
    // filter is a child of the button, so it lives as long as what it watches.
    m_create->setFixedHeight(150);
    m_create->installEventFilter(new HalfAsHigh(m_create));
    auto* cardRow = new QVBoxLayout;
    cardRow->setContentsMargins(24, 16, 24, 16);
    cardRow->addWidget(m_create);
    column->addLayout(cardRow);
    column->addWidget(divider(kit, content));

    column->addWidget(description(kit, QStringLiteral("Истории успеха"),
                                  QStringLiteral("Здесь можно посмотреть, какие идеи были предложены и успешно реализованы"),
                                  content));
    auto* stories = new QWidget(content);
    stories->setObjectName(QStringLiteral("YourIdeasMainPage__successStory"));
    // Holds the grid and, when there are no cells, the view that stands in for it.
    m_storiesBox = new QVBoxLayout(stories);
    m_storiesBox->setContentsMargins(24, 0, 24, 0);
    m_grid = new YourIdeasTwoColumnGrid(stories);
    m_grid->setObjectName(QStringLiteral("YourIdeasMainPage__storiesGrid"));
    m_storiesBox->addWidget(m_grid);
    column->addWidget(stories);
    YourIdeasState* state = m_context.state;
    ZanthCmsContentPageWrapper::Settings page;
    page.title = name;
    page.imageUrl = kHeaderPicture;
    page.imageAlignment = Qt::AlignBottom | Qt::AlignHCenter;
    page.content = content;
    page.actions = {yourIdeasFaqButton(kit, m_context.openFaq)};
    page.onRefresh = [state] { return state->refreshMainPage(); };
    // The settings are moved from here, so every field has to be filled in before this line.
    m_frame = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
    m_frame->setObjectName(QStringLiteral("YourIdeasMainPage__frame"));
    m_frame->list()->setObjectName(QStringLiteral("YourIdeasMainPage__scroll"));
    // The frame paints the page's ground; the workspace's shows through instead.
    m_frame->setAutoFillBackground(false);
    m_scroll = m_frame->list();
    m_pull = m_frame->pullToRefresh();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    YourIdeaSuccessIdeasState& success = state->successIdeasState();
    // All three lead to the same rebuild, which reads the whole state again, so the order in which
    // the values change does not matter. They are bound after the grid and its box exist, because
    // showStories uses both.
    bind(this, success.bindableIdeas(), [this](const QList<SuccessIdea>&) { showStories(); });
    bind(this, success.bindableIsLoading(), [this](bool) { showStories(); });
    bind(this, success.bindableHasNetworkError(), [this](bool) { showStories(); });
}

void YourIdeasMainPage::showStories() {
    KitContext& kit = *m_context.kit;
    YourIdeaSuccessIdeasState& success = m_context.state->successIdeasState();
    const QList<SuccessIdea> ideas = success.ideas();
    delete m_storiesState;
    // The branches with cells make no new view, so a pointer left set would be deleted a second
    // time on the next call.
    m_storiesState = nullptr;
    QList<QWidget*> cells;
    // Placeholders appear only while there is nothing to show: a refresh with stories on screen
    // leaves them there. Four of them make two full rows.
    if (success.isLoading() && ideas.isEmpty()) {
        for (int i = 0; i < 4; ++i) {
            auto* placeholder = new StoryPlaceholder(kit);
            placeholder->setObjectName(QStringLiteral("YourIdeasMainPage__storyPlaceholder"));
            placeholder->setAccessibleName(QStringLiteral("Загрузка"));
            cells << placeholder;
        }
    } else if (success.hasNetworkError() && ideas.isEmpty()) {
        // Likewise, an error takes the section over only when the list is empty; with stories
        // loaded they stay and the error is not shown here.
        ZanthRetryView::Settings retry;
        retry.errorText = success.error();
        retry.buttonType = ZanthRetryViewButtonType::icon;
        YourIdeaSuccessIdeasState* store = &success;
        retry.onRetry = [this, store] { spawn(this, store->refresh(), "YourIdeasMainPage::retry"); };
        m_storiesState = new ZanthRetryView(kit, retry);
    } else if (ideas.isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.semanticLabel = QStringLiteral("Историй успеха пока нет");
        m_storiesState = new ZanthEmptyResult(kit, empty);
    } else {
        for (const SuccessIdea& story : ideas) {
            auto* card = new StoryCard(kit, story, nullptr);
            // The card paints its text by hand, so a screen reader needs it as a name. With no
            // date and 5 votes it reads as the released word, the title and the count, separated
            // by commas; with 0 votes the count is left out.
            const QString reader = releasedText(story) + QStringLiteral(", ") + story.title +
                                   (story.votes > 0 ? QStringLiteral(", голосов ") + QString::number(story.votes) : QString());
            ZanthClickable::Settings tap;
            // The tap keeps a copy of the id, since the story belongs to a list that ends with
            // this call. The callback gets a null idea with it, so it has to work from the id
            // alone.
            const std::int64_t id = story.id;
            tap.onTap = [open = m_context.openIdea, id] {
                if (open)
                    open(id, nullptr);
            };
            auto* clickable = new ZanthClickable(kit, card, tap);
            clickable->inkSurface()->setAccessibleName(reader);
            cells << clickable;
        }
    }
    // Called in every case, because an empty list is what removes the cells of the previous state.
    m_grid->setCells(cells);
    // A hidden widget takes no room in the layout, so the retry or empty view below moves up into
    // its place.
    m_grid->setVisible(!cells.isEmpty());
    if (m_storiesState)
        m_storiesBox->addWidget(m_storiesState);
}

} // namespace zanth::ideas
