#include "home_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_workspace/home/stores/home_page_state.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::workspace {

QString HomePage::title(bool isVesk) {
    return isVesk ? QStringLiteral("Вескполис") : QStringLiteral("Брайтдеск");
}

HomePage::HomePage(HomePagesContext context, QWidget* parent) : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("HomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title(context.state->isVesk());
    bar.hideBackButton = true;
    auto* appBar = new ZanthAppBar(*context.kit, bar, this);
    appBar->setObjectName(QStringLiteral("HomePageAppBar"));
    layout->addWidget(appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("HomePageSections"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sections = new QWidget(scroll);
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 24, 0, 16);
    column->addStretch();
    scroll->setWidget(sections);
    layout->addWidget(scroll, 1);
}

} // namespace zanth::workspace
