/*
 * Shows the onboarding's cards in a carousel between a skip row and a row with dots and the main
 * button. The state object holds the current page: the main button only starts the carousel's
 * move, the carousel reports the page to the state, and the state's bindables then update the
 * dots, the accessible name and the button's text. Skipping and pressing the button on the last
 * page both end in finish.
 */
#include "on_boarding.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/onboarding/ui/expanding_dots_indicator.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"
#include "zanth_workspace/onboarding/ui/on_boarding_item_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zanth::workspace {

namespace {

constexpr int kOnBoardingEdge = 24;
// The space above and below the bottom row. It counts in the row's size hint, so these 40 pixels
// in all are taken from the height fitCarousel can give the cards.
constexpr int kOnBoardingBottomRowEnds = 20;

TextStyle onBoardingSkipStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::titleMedium).withWeight(400).withColour(qcolor(theme.colors().mutedOrLight));
}

} // namespace

OnBoarding::OnBoarding(OnBoardingContext context, QWidget* parent) : QWidget(parent), m_kit(*context.kit) {
    setObjectName(QStringLiteral("OnBoarding"));
    // Made first, because the rest of the constructor reads the cards, their count and the
    // button's text from it.
    m_state = new OnBoardingStateLocal(std::move(context.state), this);
    const ZanthTheme& theme = m_kit.theme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_top = new QWidget(this);
    auto* top = new QHBoxLayout(m_top);
    top->setContentsMargins(kOnBoardingEdge, kOnBoardingEdge, kOnBoardingEdge, 0);
    top->addStretch(1);
    FlatTextButton::Settings skip;
    skip.text = QStringLiteral("Пропустить");
    skip.style = onBoardingSkipStyle(theme);
    skip.padding = QMargins(12, 8, 12, 8);
    skip.onTap = [this] { finish(); };
    m_skip = new FlatTextButton(skip, m_top);
    m_skip->setObjectName(QStringLiteral("OnBoardingSkipButton"));
    top->addWidget(m_skip);
    column->addWidget(m_top);

    // This stretch and the one after the scroll area share the spare height equally, which keeps
    // the carousel centred between the rows.
    column->addStretch(1);
    QList<QWidget*> pages;
    for (const OnBoardingItem& item : m_state->items()) {
        // The same cards go into two lists: m_cards keeps their own type for item() and
        // applyTheme(), while the carousel takes plain widgets.
        auto* card = new OnBoardingItemView(m_kit, item);
        m_cards << card;
        pages << card;
    }
    m_carousel = new OnBoardingCarousel(pages);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("OnBoardingCarouselScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The carousel takes the focus itself; the frame around it is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The page's own background shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area becomes the carousel's owner here and turns its background filling on, so
    // the filling can be switched off only after this call.
    m_scroll->setWidget(m_carousel);
    m_carousel->setAutoFillBackground(false); // the scroll area set it
    column->addWidget(m_scroll);
    column->addStretch(1);

    m_bottom = new QWidget(this);
    auto* bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(kOnBoardingEdge, kOnBoardingBottomRowEnds, kOnBoardingEdge,
                               kOnBoardingBottomRowEnds);
    m_dots = new ExpandingDotsIndicator(m_kit, m_state->count(), m_bottom);
    bottom->addWidget(m_dots, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    ZanthActionButton::Settings main;
    main.text = m_state->mainButtonText();
    main.type = ZanthActionButtonType::main;
    main.height = kButtonHeight;
    // No least width, as showButtonText fixes the width to suit each text.
    main.minWidth = 0;
    main.onTap = [this] { onMainButton(); };
    m_main = new ZanthActionButton(m_kit, main, m_bottom);
    m_main->setObjectName(QStringLiteral("OnBoardingMainButton"));
    bottom->addWidget(m_main, 0, Qt::AlignVCenter);
    column->addWidget(m_bottom);

    connect(m_carousel, &OnBoardingCarousel::pageChanged, this,
            [this](int page) { m_state->setCurrentIndex(page); });
    // Bound once the dots, the carousel and the cards exist, since the callback uses all three.
    bind(this, m_state->bindableCurrentIndex(), [this](int index) {
        m_dots->setCurrent(index);
        // A screen reader names the carousel by the card it shows.
        if (index >= 0 && index < m_cards.size()) {
            const OnBoardingItem& item = m_cards[index]->item();
            m_carousel->setAccessibleName(QString(item.title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            m_carousel->setAccessibleDescription(item.subtitle);
        }
    });
    bind(this, m_state->bindableMainButtonText(), [this](const QString& text) { showButtonText(text); });
    connect(&m_kit, &KitContext::themeChanged, this, &OnBoarding::applyTheme);
}

OnBoarding::~OnBoarding() = default;

void OnBoarding::onMainButton() {
    if (m_state->isLastPage()) {
        finish();
        return;
    }
    // The last page was handled above, so the next index exists. The state's index does not change
    // here but when pageChanged arrives; until then a second tap aims at the same page.
    m_carousel->animateToPage(m_state->currentIndex() + 1, kButtonMoveMs, QEasingCurve(QEasingCurve::Linear));
}

void OnBoarding::finish() {
    spawn(m_state, m_state->finishOnBoarding(), "OnBoarding::finish");
}

void OnBoarding::showButtonText(const QString& text) {
    if (TextView* caption = m_main->caption())
        caption->setText(text);
    TextBox measure;
    measure.setText(text);
    measure.setStyle(m_main->captionStyle());
    m_main->setFixedSize(int(std::ceil(measure.sizeForWidth().width())) + kButtonExtraWidth, kButtonHeight);
}

void OnBoarding::applyTheme() {
    // The style carries a colour already taken from the old theme, so it has to be made again.
    m_skip->label()->setStyle(onBoardingSkipStyle(m_kit.theme()));
    for (OnBoardingItemView* card : m_cards)
        card->applyTheme();
    // Comes after the cards have their new theme, or the snapshots would still show the old
    // colours.
    m_carousel->retakeSnapshots();
    update();
}

void OnBoarding::fitCarousel() {
    // The space between the top and the bottom rows: the cards keep their height while it holds
    // them, shrink their pictures while it does not, and scroll once even those would not fit.
    const int available = std::max(0, height() - m_top->sizeHint().height() - m_bottom->sizeHint().height());
    // With less than kMinCarouselHeight available, the carousel stays at that minimum while the
    // scroll area gets only what there is, so it scrolls. Between the limits both take the
    // available height. Above kCarouselHeight both stop there and the stretches take the rest.
    const int carousel = std::clamp(available, kMinCarouselHeight, kCarouselHeight);
    m_carousel->setFixedHeight(carousel);
    m_scroll->setFixedHeight(std::min(available, carousel));
}

void OnBoarding::resizeEvent(QResizeEvent* event) {
    fitCarousel();
    QWidget::resizeEvent(event);
}

// The colour is read from the theme at each paint, so the update() in applyTheme is enough to
// change the background.
void OnBoarding::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().scaffoldBackground));
}

} // namespace zanth::workspace
