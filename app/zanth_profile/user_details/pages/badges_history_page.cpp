#include "badges_history_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr int kHistoryBottomSpacer = 32;

} // namespace

BadgesHistoryPage::BadgesHistoryPage(BadgesViewContext context, QList<ZanthBadge> badges, std::function<void()> onBack,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("BadgesHistoryPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("История награждений");
    bar.onBack = std::move(onBack);
    auto* appBar = new ZanthAppBar(*context.kit, bar, this);
    appBar->setObjectName(QStringLiteral("BadgesHistoryAppBar"));
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("BadgesHistoryScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("BadgesHistoryContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, kHistoryBottomSpacer);
    column->setSpacing(0);
    for (const ZanthBadge& badge : badges)
        column->addWidget(new BadgesHistoryItem(context, badge, content));
    column->addStretch();
    area->setWidget(content);
    content->setAutoFillBackground(false);
    layout->addWidget(area, 1);
}

QList<ZanthBadge> BadgesHistoryPage::badgesOf(const QVariant& extra) {
    if (extra.metaType() != QMetaType::fromType<QList<ZanthBadge>>())
        return {};
    return extra.value<QList<ZanthBadge>>();
}

} // namespace zanth::profile
