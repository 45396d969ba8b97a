#pragma once

#include "zanth_workspace/onboarding/models/on_boarding_item.h"

#include <QWidget>

namespace zanth {
class KitContext;
class TextView;
class UIImageView;
} // namespace zanth

namespace zanth::workspace {

// One card of the onboarding's carousel: the picture over the title and the subtitle, on the
// theme's background with rounded corners and a soft shadow. Its widget leaves room for the shadow
// around the card (the carousel's kShadowRoom at the sides, kCardMargin above and below).
class OnBoardingItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 20;
    // The subtitle fades out on its last line past this many.
    static constexpr int kSubtitleLines = 3;

    OnBoardingItemView(KitContext& kit, const OnBoardingItem& item, QWidget* parent = nullptr);

    const OnBoardingItem& item() const { return m_item; }
    TextView* title() const { return m_title; }
    TextView* subtitle() const { return m_subtitle; }
    UIImageView* image() const { return m_image; }
    // The card itself, in the widget's coordinates.
    QRect cardRect() const;
    // The colours of the kit's theme, again.
    void applyTheme();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    OnBoardingItem m_item;
    UIImageView* m_image = nullptr;
    TextView* m_title = nullptr;
    TextView* m_subtitle = nullptr;
};

} // namespace zanth::workspace
