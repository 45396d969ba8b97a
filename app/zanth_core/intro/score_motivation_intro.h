#pragma once

#include "zanth_core/intro/intro_step.h"

#include <QWidget>

namespace zanth {
class KitContext;
class ServiceRegistry;
namespace workspace {
class HomePageState;
class HomeTabsState;
} // namespace workspace
} // namespace zanth

namespace zanth::intro {

// The home page as the score tour shows it: the home bar, the stories, a sample points card keyed
// for the tour, the home's tabs, news and channels over the neighbours' data, and the phone's bar.
// A section whose neighbour is not built is left out. Nothing in it loads or opens anything.
class MockScoreMotivationOnHomePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString mockScoreMotivationOnHomeWidgetKey = QStringLiteral("mockScoreMotivationOnHomeWidgetKey");

    MockScoreMotivationOnHomePage(KitContext& kit, ServiceRegistry& registry, QWidget* parent = nullptr);

    // The scrolling column's widgets, top to bottom, by object name.
    QStringList sectionNames() const;

private:
    workspace::HomeTabsState* m_tabs = nullptr;
    workspace::HomePageState* m_home = nullptr;
};

// The score tour: the points card on the home page, then the score screens. One version.
const IntroVersions& scoreMotivationIntroVersions();

} // namespace zanth::intro
