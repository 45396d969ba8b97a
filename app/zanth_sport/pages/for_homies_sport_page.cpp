/*
 * Shows the sport page and redraws it whenever its store or the theme changes. The page owns a
 * CmsSportState; changes to its loading flag, error or text go through schedule() to rebuild(),
 * which replaces the whole frame instead of updating it. column() builds the inside of the frame
 * and sets the pointers that the accessors return. Those pointers are good only until the next
 * rebuild, so callers should not keep them.
 */
#include "for_homies_sport_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::sport {

namespace {

constexpr char32_t kEventsGlyph = 0xE891;

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // A stop that already has a name of its own keeps it; an empty name or one starting with '@'
    // is replaced.
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

} // namespace

// m_state is built from m_c.repository, so m_c has to stay declared before m_state in the class:
// members are initialised in declaration order, not in the order written here.
ForHomiesSportPage::ForHomiesSportPage(SportPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<CmsSportState>(m_c.repository)) {
    setObjectName(QStringLiteral("ForHomiesSportPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Спорт");
    bar.actions = {new AppBarCentralNotifications(*m_c.kit)};
    layout->addWidget(new ZanthAppBar(*m_c.kit, bar, this));
    bind(this, m_state->bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, m_state->bindableError(), [this](const QString&) { schedule(); });
    bind(this, m_state->bindableSportContent(), [this](const std::optional<CmsSport>&) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    // The first frame is drawn directly, so the page has something to show before the load started
    // below reports anything.
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "CmsSportState::initialize");
}

ForHomiesSportPage::~ForHomiesSportPage() = default;

void ForHomiesSportPage::schedule() {
    // Going through m_turn matters because rebuild() deletes the frame: called directly, it could
    // destroy the frame while that frame's own onRefresh is still running.
    m_turn.schedule();
}

void ForHomiesSportPage::rebuild() {
    // Deleting the frame deletes the controls inside it, so the three pointers are cleared at
    // once. This must come before column(), which sets them again; if column() is skipped they
    // stay null.
    delete m_frame;
    m_events = nullptr;
    m_title = nullptr;
    m_discuss = nullptr;
    ForHomiesContentWrapper::Settings s;
    s.loading = m_state->isLoading();
    // errorText is left unset when there is no error, as the test below asks whether it is set and
    // not whether it is empty.
    if (!m_state->error().isEmpty())
        s.errorText = m_state->error();
    const auto& content = m_state->sportContent();
    s.draft = content && content->publishStatus == CmsPublishStatus::draft;
    s.onRefresh = [this] { spawn(m_state.get(), m_state->refresh(), "CmsSportState::refresh"); };
    // While loading or after an error the wrapper gets no content, and eventsButton(), titleView()
    // and discussLink() return null.
    if (!s.loading && !s.errorText)
        s.content = column();
    m_frame = new ForHomiesContentWrapper(*m_c.kit, s, this);
    m_frame->setObjectName(QStringLiteral("ForHomiesSportPage__frame"));
    // A scroll area keeps its stop, so the keys scroll a long text, and shows it like the others.
    for (QScrollArea* scroll : m_frame->findChildren<QScrollArea*>()) {
        scroll->setAccessibleName(QStringLiteral("Спорт"));
        // The ring follows a plain rectangle, the outline given by this path.
        FocusRing::attachOverOwnChildren(scroll, [](const QRectF& rect) {
            QPainterPath path;
            path.addRect(rect);
            return path;
        });
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame, 1);
    // A child created under a page that is already visible starts hidden, which is the case on
    // later rebuilds.
    m_frame->show();
}

QWidget* ForHomiesSportPage::column() {
    KitContext& kit = *m_c.kit;
    // Text styles and colours are read from the theme once, while building; this is why a theme
    // switch has to rebuild the page.
    const ZanthTheme& theme = kit.theme();
    // The item may be absent without an error, for instance before the first load. The events
    // button is then still built, with an empty title and text below it.
    const auto& item = m_state->sportContent();
    // The body has no parent yet; rebuild() hands it to the wrapper as its content.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ForHomiesSportPage__column"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* buttonBox = new QWidget(body);
    auto* buttonLayout = new QVBoxLayout(buttonBox);
    buttonLayout->setContentsMargins(24, 24, 24, 0);
    ForHomiesActionButton::Settings b;
    b.title = QStringLiteral("Мероприятия");
    b.icon = new GlyphIcon(ZanthTheme::iconFamily(), kEventsGlyph, 20, qcolor(theme.colors().white));
    b.iconTileColour = qcolor(theme.colors().brandGreen);
    b.height = 68;
    // The callback is copied into the closure, so the tap does not reach back into the page. An
    // unset function makes the tap do nothing.
    b.onTap = [open = m_c.openEvents] {
        if (open)
            open();
    };
    m_events = new ForHomiesActionButton(kit, b, buttonBox);
    m_events->setObjectName(QStringLiteral("ForHomiesSportPage__events"));
    // The inner surfaces exist only once the button is constructed, so naming comes after it.
    nameStops(m_events, b.title);
    buttonLayout->addWidget(m_events);
    column->addWidget(buttonBox);

    auto* content = new QWidget(body);
    content->setObjectName(QStringLiteral("ForHomiesSportPage__content"));
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 24, 0, 24);
    inner->setSpacing(0);
    const QString title = item ? item->title : QString();
    m_title = new TextView(title, theme.text(TextRole::headlineSmall), content);
    m_title->setObjectName(QStringLiteral("ForHomiesSportPage__title"));
    m_title->setMaxLines(0);
    m_title->setAccessibleName(title);
    auto* titleBox = new QWidget(content);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(24, 0, 24, 0);
    titleLayout->addWidget(m_title);
    inner->addWidget(titleBox);

    ZanthMarkdownContent::Settings md;
    // An item read without "additionalAttributes" may have null attributes, so both the item and
    // its attributes are tested.
    md.text = item && item->attributes ? item->attributes->content : QString();
    md.padding = QMargins(24, 24, 24, 24);
    md.imageMode = MarkdownImageMode::standart;
    md.imageHeight = 196;
    md.backendContent = true;
    MarkdownStyleSheet sheet = MarkdownStyleSheet::forTheme(theme);
    sheet.paragraph = theme.text(TextRole::bodyLarge);
    sheet.headings[0] = theme.text(TextRole::headlineSmall);
    md.styleSheet = sheet;
    // When the tapped picture's position is not known, the gallery opens at index 0.
    md.onImageTap = [open = m_c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0));
    };
    auto* text = new ZanthMarkdownContent(kit, md, content);
    text->setObjectName(QStringLiteral("ForHomiesSportPage__text"));
    inner->addWidget(text);

    // The link is built only for an item with a non-empty room id; otherwise m_discuss keeps the
    // null set in rebuild().
    if (const auto room = item ? item->discussionRoom() : std::nullopt) {
        ZanthLink::Settings link;
        link.text = QStringLiteral("Обсудить в чате");
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/messenger/discuss.png");
        auto* leading = new UIImageView(kit, picture);
        leading->setFixedSize(18, 18);
        link.leading = leading;
        // The id is captured by value, because room ends with this block and the tap comes later.
        link.onTap = [open = m_c.openRoom, id = *room] {
            if (open)
                open(id);
        };
        auto* linkBox = new QWidget(content);
        auto* linkLayout = new QHBoxLayout(linkBox);
        linkLayout->setContentsMargins(24, 0, 24, 0);
        m_discuss = new ZanthLink(kit, link, linkBox);
        m_discuss->setObjectName(QStringLiteral("ForHomiesSportPage__discuss"));
        nameStops(m_discuss, link.text);
        linkLayout->addWidget(m_discuss, 0, Qt::AlignLeft);
        linkLayout->addStretch(1);
        inner->addWidget(linkBox);
    }
    column->addWidget(content);
    return body;
}

} // namespace zanth::sport
