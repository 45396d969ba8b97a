#pragma once

#include "zanth_core/intro/intro_step.h"

#include <QWidget>

namespace zanth {
class KitContext;
class ServiceRegistry;
} // namespace zanth

namespace zanth::intro {

// The home page as the score tour shows it: the home bar, the stories and a sample points card
// keyed for the tour. The card's tap does nothing.
class MockScoreMotivationOnHomePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString mockScoreMotivationOnHomeWidgetKey = QStringLiteral("mockScoreMotivationOnHomeWidgetKey");

    MockScoreMotivationOnHomePage(KitContext& kit, ServiceRegistry& registry, QWidget* parent = nullptr);
};

// The score tour: the points card on the home page, then the score screens. One version.
const IntroVersions& scoreMotivationIntroVersions();

} // namespace zanth::intro
