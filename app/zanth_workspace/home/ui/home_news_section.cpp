/*
 * Shows the important news in a dashboard frame that is built once, while the column inside it is
 * emptied and refilled whenever the news source's loading flag, error flag or count changes.
 * Loading and counts are read through the page state, while cards, skeletons and the error flag
 * come from the news source. A refill ends in exactly one of four bodies: skeletons, a retry, the
 * empty card or the news cards.
 */
#include "home_news_section.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/home/stores/home_page_state.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::workspace {

namespace {

// A rounded card in the theme's background colour.
class EmptyNewsCard : public QWidget {
public:
    EmptyNewsCard(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("HomeNewsEmpty"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 20, 16, 20);
        layout->setSpacing(20);
        auto* text = themedText(
            kit, HomeNewsSection::emptyText(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, this);
        text->setAlignment(Qt::AlignHCenter);
        layout->addWidget(text);
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/common/empty_map.svg");
        picture.width = 130;
        picture.height = 120;
        layout->addWidget(new UIImageView(kit, picture, this), 0, Qt::AlignHCenter);
        // The background is read from the theme at each paint, so a repaint is enough here and the
        // card need not be rebuilt. qOverload<> picks the update() without arguments from its
        // overloads.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(m_kit.theme().colors().background));
        painter.drawRoundedRect(rect(), 16, 16);
    }

private:
    KitContext& m_kit;
};

} // namespace

// The count is brought into 0 to kHomeNewsLimit once, so rebuild() can use it unchecked; -1
// becomes 0. Of the navigation only `allNews` is kept, inside the frame.
HomeNewsSection::HomeNewsSection(KitContext& kit, HomePageState& state, HomeNavigation navigation,
                                 bool withTitle, int count, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_count(std::clamp(count, 0, kHomeNewsLimit)) {
    setObjectName(QStringLiteral("HomeNewsSection"));
    auto* outer = new QVBoxLayout(this);
    // With a title the section brings its own side margins. Without one it has none, as in
    // HomeTabsSection, whose holder already adds 24 on each side.
    outer->setContentsMargins(withTitle ? QMargins(24, 12, 24, 12) : QMargins(0, 4, 0, 4));
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    ZanthDashboardSection::Settings frame;
    if (withTitle)
        frame.title = QStringLiteral("Новости");
    frame.actionText = QStringLiteral("Все");
    frame.onAction = navigation.allNews;
    frame.child = m_content;
    frame.contentPadding = QMargins(0, withTitle ? 12 : 8, 0, 0);
    outer->addWidget(new ZanthDashboardSection(kit, frame, this));
    // Without a news source the frame stays empty and rebuild() is never bound. That is why
    // rebuild() can use the source without a null test, and why any new call to it must keep this
    // condition.
    HomeNewsSource* news = state.sources().news.get();
    if (!news)
        return;
    bindAll(this, {news->bindableLoading(), news->bindableHasNetworkError(), news->bindableImportantCount()},
            [this] { rebuild(); });
}

void HomeNewsSection::rebuild() {
    HomeNewsSource* news = m_state.sources().news.get();
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // Emptied before the branches below, since each of them returns early and expects a bare
    // column.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_state.newsLoading()) {
        for (int i = 0; i < m_count; ++i) {
            QWidget* skeleton = news->makeSkeleton(m_content);
            // The source may give no skeleton of its own; the stock card then takes its place,
            // under the same object name.
            if (!skeleton)
                skeleton = new InfoCardSkeleton(m_kit, 96, 16, 0, m_content);
            skeleton->setObjectName(QStringLiteral("HomeNewsSkeleton"));
            column->addWidget(skeleton);
        }
        return;
    }
    if (news->bindableHasNetworkError().value()) {
        ZanthRetryView::Settings retry;
        retry.errorText = errorText();
        retry.buttonType = ZanthRetryViewButtonType::icon;
        retry.onRetry = [this] {
            HomePageState* state = &m_state;
            spawn(state, state->loadNews(true), "HomePageState::loadNews");
        };
        auto* view = new ZanthRetryView(m_kit, retry, m_content);
        view->setObjectName(QStringLiteral("HomeNewsRetry"));
        column->addWidget(view);
        return;
    }
    // With a count of 2, five news give two cards and one gives one. Zero on either side leads to
    // the empty card.
    const int shown = std::min(m_count, m_state.newsCount());
    if (shown == 0) {
        column->addWidget(new EmptyNewsCard(m_kit, m_content));
        return;
    }
    for (int i = 0; i < shown; ++i) {
        // The source may return null for an index, which is then skipped, so fewer than `shown`
        // cards can appear. The property marks a card whatever its class.
        if (QWidget* card = news->makeCard(i, m_content)) {
            card->setProperty("homeNewsCard", true);
            column->addWidget(card);
        }
    }
}

} // namespace zanth::workspace
