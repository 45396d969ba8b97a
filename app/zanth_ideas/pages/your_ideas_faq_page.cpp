/*
 * Builds the service's rules and its frequent questions as two stacked pages, with dots and a
 * button below them and a cross floating above. The shared store holds the current page and
 * whether the rules are unfolded, and the widgets only mirror it. A button tap, swipe, sideways
 * scroll or arrow key changes the store or closes the screen; a store change reaches the widgets
 * through queued notifiers, which call follow() or rebuildRules(). The store is started over
 * before anything is built from it, and the notifiers are dropped before it is reset on closing.
 */
#include "zanth_ideas/pages/your_ideas_faq_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_horizontal_dots_indicator.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zanth::ideas {

namespace {

// Rebuilt widgets and rulesCollapsedHeight() share the sizes below, so a change to one of them
// moves the layout and the cut of the rules together.
const QString kPicture = QStringLiteral("packages/zanth_common/assets/images/your_ideas/faq.png");
constexpr int kPictureHeight = 180;
constexpr int kInset = 24;
constexpr int kSpacing = 16;
// Counts only in the sum of rulesCollapsedHeight() and is never passed to the button, so it has to
// agree with the height the button really takes.
constexpr int kButtonHeight = 48;
constexpr int kBottomPadding = 24;
// A drag or a sideways scroll this long turns the page.
constexpr int kSwipeDistance = 60;
// Qt gives wheel turns in eighths of a degree, so 120 is one 15-degree notch of an ordinary mouse
// wheel; touchpads send smaller pieces that have to be added up.
constexpr int kWheelStep = 120;

// Wraps a page in a vertical scroll area, which takes ownership of the content.
// QScrollArea::setWidget() switches the content's background filling on, so it is switched off
// only after that call; otherwise the page's own ground would be covered.
QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

// A question's card: the kit's expandable row on a rounded grey ground, without dividers.
class FaqCard : public QWidget {
public:
    FaqCard(KitContext& kit, const YourIdeaFaq& faq) : m_kit(kit) {
        // The id ends up in the object name, as in "YourIdeasFAQPage__faq-101", so ids must stay
        // distinct for a card to be found by name.
        setObjectName(QStringLiteral("YourIdeasFAQPage__faq-%1").arg(faq.id));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* header = new QWidget;
        auto* headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(16, 14, 0, 14);
        auto* question = themedText(kit, faq.question, [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, header);
        question->setAccessibleName(faq.question);
        headerColumn->addWidget(question);
        auto* body = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(16, 0, 16, 16);
        auto* answer = themedText(kit, faq.answer, [](const ZanthTheme& t) {
            return t.text(TextRole::bodyMedium).withColour(qcolor(t.pick(kIdeasStyle.faqAnswer)));
        }, body);
        answer->setAccessibleName(faq.answer);
        bodyColumn->addWidget(answer);
        ZanthExpandedTileWidget::Settings tile;
        tile.header = header;
        tile.body = body;
        // The tile does not exist yet when this callback is made, so it reaches the tile through
        // the member and checks it at the time of the tap.
        tile.onTap = [this] {
            if (m_tile)
                m_tile->setExpanded(!m_tile->isExpanded());
        };
        m_tile = new ZanthExpandedTileWidget(kit, tile, this);
        m_tile->setAccessibleName(faq.question);
        column->addWidget(m_tile);
        // The ground is painted by hand from the current theme, so a theme change has to ask for a
        // repaint.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }
    ZanthExpandedTileWidget* tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, qcolor(m_kit.theme().colors().chipFill));
    }

private:
    KitContext& m_kit;
    QPointer<ZanthExpandedTileWidget> m_tile;
};

} // namespace

// The pointer to the store turns null if the store is destroyed first; then starting over and
// resetting both do nothing.
void YourIdeasFaqPageStateLocal::initialize() {
    if (m_faq)
        m_faq->initialize();
}

void YourIdeasFaqPageStateLocal::dispose() {
    if (m_faq)
        m_faq->dispose();
}

QString YourIdeasFAQPage::description(const QString& serviceName) {
    return QStringLiteral("1. Общие положения\n1.1. Настоящие правила пользования сервисом «") + serviceName +
           QStringLiteral("» разработаны в соответствии с правилами Компании и направлены на улучшение процессов и "
                          "продуктов Компании\n1.2. Правила определяют порядок участия в сервисе «") +
           serviceName + QStringLiteral("»\n1.3. Правила являются общедоступным документом\n  ");
}

// The table is built on the first call and lives until the program ends, so the returned reference
// can be kept. Cards appear in the order of the rows.
const QList<YourIdeaFaq>& YourIdeasFAQPage::faqs() {
    static const QList<YourIdeaFaq> table{
        {101, QStringLiteral("Что такое идея?"),
         QStringLiteral("Это предложение от любого работника по улучшению процессов и продуктов Компании")},
        {102, QStringLiteral("Как создать идею?"),
         QStringLiteral("Нажмите «Создать идею» на главной странице. Затем нужно пройти 4 шага: выбрать подходящие "
                        "значения, прикрепить файлы, заполнить несколько полей. После того, как идея создана, её должен "
                        "проверить и одобрить модератор")},
        {103, QStringLiteral("Какой формат документов можно прикладывать к идее?"),
         QStringLiteral("Допустимые форматы файлов: png, jpg, jpeg, pdf")},
        {104, QStringLiteral("Зачем нужно голосование?"),
         QStringLiteral("Голосование необходимо, чтобы выявить наиболее популярные идеи, а затем — реализовать их")},
        {105, QStringLiteral("Сколько длится голосование?"),
         QStringLiteral("Срок голосования можно посмотреть в карточке идеи в разделе «Все идеи»")},
        {106, QStringLiteral("Как проголосовать за понравившуюся идею?"),
         QStringLiteral("Чтобы проголосовать за понравившуюся идею, необходимо перейти в карточку идеи и нажать кнопку "
                        "«Поддержать идею»")},
    };
    return table;
}

// Members are set up in the order of their declaration, and this relies on it: m_faq is read from
// the already moved m_context, and m_local takes m_faq. Without a state m_faq stays null, and the
// page shows its first part with nothing to follow.
YourIdeasFAQPage::YourIdeasFAQPage(YourIdeasPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_faq(m_context.state ? &m_context.state->faqState() : nullptr),
      m_local(m_faq) {
    setObjectName(QStringLiteral("YourIdeasFAQPage"));
    setAccessibleName(QStringLiteral("Правила пользования"));
    setFocusPolicy(Qt::StrongFocus);
    // Goes before the widgets and the notifiers: the sections below are built from the
    // started-over values, and this change does not come back as a queued update.
    m_local.initialize();
    KitContext& kit = *m_context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("YourIdeasFAQPage__pages"));
    m_pages->addWidget(scrolling(buildMainSection()));
    m_pages->addWidget(scrolling(buildFaqs()));
    m_pages->installEventFilter(this);
    // Mouse and wheel events go first to the innermost widget under the pointer, so watching the
    // stack alone would miss those that a child accepts.
    for (QWidget* w : m_pages->findChildren<QWidget*>())
        w->installEventFilter(this);
    column->addWidget(m_pages, 1);
    // Lies outside the stack, so the dots and the button stay in place while the pages turn or
    // scroll above them.
    m_bottom = new QVBoxLayout;
    m_bottom->setContentsMargins(kInset, 0, kInset, kBottomPadding);
    m_bottom->setSpacing(kSpacing);
    column->addLayout(m_bottom);

    ZanthCloseCircleButton::Settings close;
    close.semanticLabel = QStringLiteral("Закрыть");
    close.crossColour = qcolor(kit.theme().colors().mutedGrey); // the same grey in both themes
    close.onTap = [this] {
        if (m_context.closePage)
            m_context.closePage();
    };
    m_close = new ZanthCloseCircleButton(kit, close, this);
    m_close->setObjectName(QStringLiteral("YourIdeasFAQPage__close"));
    m_close->raise();
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });

    if (m_faq) {
        // The store is shared by every rules page: a change comes from another page too, even from
        // one closing with the window (its dispose resets the store). The page follows once the
        // event loop has the change, so it never lays out widgets inside a window being torn down;
        // a page gone by then gets nothing.
        m_indexWatch = m_faq->bindablePageIndex().addNotifier(
            [this] { QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection); });
        // The queue matters here for the tap too: rebuildRules() deletes the rules widget whose
        // callback has just changed the store, so that callback must return first.
        m_expandedWatch = m_faq->bindableIsReadMoreExpanded().addNotifier(
            [this] { QMetaObject::invokeMethod(this, [this] { rebuildRules(); }, Qt::QueuedConnection); });
    }
    // Notifiers report only later changes, so the first state is applied by hand; this call also
    // makes the dots and the button for the first time.
    follow();
}

YourIdeasFAQPage::~YourIdeasFAQPage() {
    // The dispose resets the shared store, which this page watches: it has nothing to follow now.
    m_indexWatch = {};
    m_expandedWatch = {};
    m_local.dispose();
}

QWidget* YourIdeasFAQPage::buildMainSection() {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("YourIdeasFAQPage__main"));
    auto* column = new QVBoxLayout(content);
    // No bottom margin: the gap under the rules comes from the spacing of the outer column, and
    // rulesCollapsedHeight() counts it that way.
    column->setContentsMargins(kInset, kInset, kInset, 0);
    column->setSpacing(kSpacing);
    UIImageView::Settings picture;
    picture.source = kPicture;
    picture.fit = BoxFit::contain;
    picture.height = kPictureHeight;
    auto* image = new UIImageView(kit, picture, content);
    // Fixed because rulesCollapsedHeight() subtracts this constant and does not measure the
    // picture.
    image->setFixedHeight(kPictureHeight);
    image->setAccessibleName(QStringLiteral("Правила пользования"));
    m_picture = image;
    column->addWidget(image);
    auto* heading = themedText(kit, QStringLiteral("Правила пользования"),
                               [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, content);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setAccessibleName(QStringLiteral("Правила пользования"));
    m_heading = heading;
    column->addWidget(heading);
    m_rulesSlot = new QVBoxLayout;
    m_rulesSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rulesSlot);
    column->addStretch(1);
    // Needs m_rulesSlot and m_heading, both set above. The page has no final size yet, so this cut
    // is provisional; resizeEvent() works it out again.
    rebuildRules();
    return content;
}

QWidget* YourIdeasFAQPage::buildFaqs() {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("YourIdeasFAQPage__faqs"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(12);
    auto* heading = themedText(kit, QStringLiteral("Часто задаваемые вопросы"),
                               [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, content);
    heading->setAccessibleName(QStringLiteral("Часто задаваемые вопросы"));
    column->addWidget(heading);
    column->addSpacing(4);
    for (const YourIdeaFaq& faq : faqs())
        column->addWidget(new FaqCard(kit, faq));
    column->addStretch(1);
    return content;
}

int YourIdeasFAQPage::rulesCollapsedHeight() const {
    // What the screen leaves once the picture, the heading as laid out, the dots, the button and
    // the gaps between them are taken away.
    const int textWidth = std::max(1, width() - 2 * kInset);
    const int heading = m_heading && m_heading->hasHeightForWidth() ? m_heading->heightForWidth(textWidth)
                                                                    : (m_heading ? m_heading->sizeHint().height() : 0);
    // In order from the top: with a heading 32 high the fixed parts and gaps make
    // 24+180+16+32+16+16+16+48+24 = 372, plus the dot. A page 700 high then leaves 328 less the
    // dot for the rules.
    const int taken = kInset + kPictureHeight + kSpacing + heading + kSpacing + kSpacing +
                      ZanthHorizontalDotsIndicator::dotSize + kSpacing + kButtonHeight + kBottomPadding;
    // On a low screen the rest could be tiny or negative; the rules still get 48, and the scroll
    // area takes what does not fit.
    return std::max(48, height() - taken);
}

void YourIdeasFAQPage::rebuildRules() {
    if (!m_rulesSlot)
        return;
    const int collapsed = rulesCollapsedHeight();
    const bool expanded = m_faq && m_faq->isReadMoreExpanded();
    // Every resize comes through here, so the widget is replaced only when the cut or the unfolded
    // state differs. The initial height of -1 can match no real result, which is 48 or more.
    if (m_rules && m_rulesHeight == collapsed && m_rulesExpanded == expanded)
        return;
    delete m_rules;
    ZanthTextReadMore::Settings rules;
    rules.text = description(m_context.serviceName);
    rules.collapsedHeight = collapsed;
    rules.textStyle = m_context.kit->theme().text(TextRole::bodyLarge);
    rules.expanded = expanded;
    // A guarded copy of the pointer, so the callback depends on neither the page nor the store
    // still being there.
    QPointer<YourIdeaFaqState> faq(m_faq);
    rules.onReadMore = [faq] {
        if (faq)
            faq->setReadMoreExpanded();
    };
    m_rules = new ZanthTextReadMore(*m_context.kit, rules);
    m_rules->setObjectName(QStringLiteral("YourIdeasFAQPage__rules"));
    // The constructor's loop saw only the first rules widget; each replacement has to be watched
    // anew or swipes starting on it would be lost.
    m_rules->installEventFilter(this);
    m_rulesHeight = collapsed;
    m_rulesExpanded = expanded;
    m_rulesSlot->addWidget(m_rules);
}

void YourIdeasFAQPage::rebuildBottom() {
    KitContext& kit = *m_context.kit;
    // Deleting a widget also takes it out of its layout, so the new dots and button are simply
    // appended, dots first. Both pointers are null on the first call, where delete does nothing.
    delete m_dots;
    delete m_confirm;
    const int index = m_faq ? m_faq->pageIndex() : 0;
    m_dots = new ZanthHorizontalDotsIndicator(kit, 2, index);
    m_dots->setObjectName(QStringLiteral("YourIdeasFAQPage__dots"));
    // Pages count from 0 in the store and from 1 for the reader: index 1 is announced as "Страница
    // 2 из 2".
    m_dots->setAccessibleName(QStringLiteral("Страница %1 из 2").arg(index + 1));
    m_bottom->addWidget(m_dots);
    ZanthActionButton::Settings button;
    button.text = m_faq ? m_faq->confirmButtonText() : QStringLiteral("Далее");
    // Runs once the tap has been fully handled, since confirming may close the page that owns this
    // button. With the page as context, the call is dropped if the page is gone by then.
    button.onTap = [this] { QTimer::singleShot(0, this, [this] { handleConfirm(); }); };
    m_confirm = new ZanthActionButton(kit, button);
    m_confirm->setObjectName(QStringLiteral("YourIdeasFAQPage__confirm"));
    m_confirm->setAccessibleName(*button.text);
    m_bottom->addWidget(m_confirm);
}

void YourIdeasFAQPage::follow() {
    const int index = m_faq ? std::clamp(m_faq->pageIndex(), 0, 1) : 0;
    // Taken from the old button, so it must come before rebuildBottom() deletes that button.
    const FocusAcrossRebuild keyboard(m_confirm);
    m_pages->setCurrentIndex(index);
    rebuildBottom();
    // The button made anew keeps the keyboard where it was; its caption changes with the page.
    if (m_confirm)
        keyboard.restoreTo(m_confirm->findChild<QWidget*>());
}

// Changes only the store; the widgets catch up through the index notifier. Callers pass the
// current index plus or minus one without checking, so a step past either end, such as 2 from the
// second page, is dropped here.
void YourIdeasFAQPage::turnTo(int index) {
    if (m_faq && index >= 0 && index <= 1 && index != m_faq->pageIndex())
        m_faq->setIndex(index);
}

// On the rules the button leads on to the questions, on the questions it closes the screen.
// Without a store it does nothing.
void YourIdeasFAQPage::handleConfirm() {
    if (!m_faq || m_faq->isMainPage()) {
        if (m_faq)
            m_faq->goToFaqs();
        return;
    }
    if (m_context.closePage)
        m_context.closePage();
}

bool YourIdeasFAQPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Mostly vertical scrolling, and an even diagonal, goes on to the scroll area; only
        // sideways movement is gathered here and consumed.
        if (std::abs(delta.x()) <= std::abs(delta.y()))
            break;
        m_wheel += delta.x();
        // Three touchpad pieces of -40 add up to -120 and turn one page forward. The sum then
        // starts from zero, so anything beyond the step is not carried into the next turn.
        if (std::abs(m_wheel) >= kWheelStep) {
            turnTo((m_faq ? m_faq->pageIndex() : 0) + (m_wheel < 0 ? 1 : -1));
            m_wheel = 0;
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        // Global coordinates, because the press and the release may arrive through different
        // watched widgets, each with its own origin. The press itself is passed on, so buttons and
        // links still work.
        m_pressedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressedAt) {
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *m_pressedAt;
            m_pressedAt.reset();
            // The drag must be at least twice as wide as high, and more: (-80, 30) passes since 80
            // > 60 and turns forward, while (-80, 45) fails since 80 < 90. A release that counts
            // as a swipe is consumed, so the widget under it does not take it as a tap.
            if (std::abs(moved.x()) >= kSwipeDistance && std::abs(moved.x()) > 2 * std::abs(moved.y())) {
                turnTo((m_faq ? m_faq->pageIndex() : 0) + (moved.x() < 0 ? 1 : -1));
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void YourIdeasFAQPage::keyPressEvent(QKeyEvent* event) {
    // The arrows are consumed even at the first or last page, where turnTo() ignores them; other
    // keys keep their usual handling.
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        turnTo((m_faq ? m_faq->pageIndex() : 0) + (event->key() == Qt::Key_Right ? 1 : -1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void YourIdeasFAQPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cross belongs to no layout, so it is put back 16 from the top right corner on each
    // resize and raised above the pages.
    m_close->move(width() - m_close->width() - 16, 16);
    m_close->raise();
    // The height left for the rules depends on the page's height and, through the wrapping of the
    // heading, on its width.
    rebuildRules();
}

void YourIdeasFAQPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Shows through the scroll areas, whose viewports and contents do not fill their own
    // background.
    p.fillRect(rect(), qcolor(m_context.kit->theme().colors().background));
}

} // namespace zanth::ideas
