#pragma once

#include "zanth_workspace/onboarding/stores/on_boarding_state_local.h"

#include <QWidget>

class QScrollArea;

namespace zanth {
class FlatTextButton;
class KitContext;
class ZanthActionButton;
} // namespace zanth

namespace zanth::workspace {

class ExpandingDotsIndicator;
class OnBoardingCarousel;
class OnBoardingItemView;

struct OnBoardingContext {
    KitContext* kit = nullptr;
    OnBoardingStateLocal::Collaborators state;
};

// The pages that introduce the application to a user who has not seen them: "Пропустить" at the
// top, the carousel of cards, the page dots and the button that goes on ("Дальше") or ends it
// ("Приступим!") on the last page. Ending it, either way, saves that it was seen and lets the
// start-up go on.
class OnBoarding : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCarouselHeight = 572;
    // Below this the carousel scrolls instead of shrinking its cards further.
    static constexpr int kMinCarouselHeight = 380;
    static constexpr int kButtonHeight = 48;
    // The main button is as wide as its text and this.
    static constexpr int kButtonExtraWidth = 56;
    static constexpr int kButtonMoveMs = 300;

    explicit OnBoarding(OnBoardingContext context, QWidget* parent = nullptr);
    ~OnBoarding() override;

    OnBoardingStateLocal& state() { return *m_state; }
    OnBoardingCarousel* carousel() const { return m_carousel; }
    ExpandingDotsIndicator* dots() const { return m_dots; }
    FlatTextButton* skipButton() const { return m_skip; }
    ZanthActionButton* mainButton() const { return m_main; }
    QScrollArea* carouselScroll() const { return m_scroll; }
    QList<OnBoardingItemView*> cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMainButton();
    void finish();
    void showButtonText(const QString& text);
    void applyTheme();
    void fitCarousel();

    KitContext& m_kit;
    OnBoardingStateLocal* m_state = nullptr;
    FlatTextButton* m_skip = nullptr;
    QWidget* m_top = nullptr;
    QScrollArea* m_scroll = nullptr;
    OnBoardingCarousel* m_carousel = nullptr;
    QList<OnBoardingItemView*> m_cards;
    QWidget* m_bottom = nullptr;
    ExpandingDotsIndicator* m_dots = nullptr;
    ZanthActionButton* m_main = nullptr;
};

} // namespace zanth::workspace
