/*
 * Shows the view and like counts of a news item in a right-aligned row. Each counter starts as "0"
 * and is then rewritten by a binding to the item's summary, so the numbers change without the
 * owner calling anything.
 */
#include "news_stats.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_statistic.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth::news {

NewsStats::NewsStats(KitContext& kit, const CmsNews& news, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NewsStats"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch();
    const auto statistic = [&](char32_t glyph, const QString& label) {
        ZanthStatistic::Settings settings;
        settings.icon = glyph;
        settings.iconSize = 16;
        settings.text = QStringLiteral("0");
        settings.semanticLabel = label;
        auto* view = new ZanthStatistic(kit, settings, this);
        row->addWidget(view);
        return view->textView();
    };
    m_views = statistic(kViewsGlyph, QStringLiteral("Просмотры"));
    m_likes = statistic(kLikesGlyph, QStringLiteral("Лайки"));
    // The handlers keep their own copy of this pointer, since the news argument is only a
    // reference. news.summary must be set: it is dereferenced without a test.
    const auto summary = news.summary;
    bind(this, summary->bindableViewsCount(), [this, summary](std::int64_t count) {
        m_views->setText(QString::number(count));
        // The accessible name carries the number along with the label, so it has to be renewed
        // with each new text.
        m_views->setAccessibleName(QStringLiteral("Просмотры: ") + QString::number(count));
    });
    bind(this, summary->bindableLikesCount(), [this, summary](std::int64_t count) {
        m_likes->setText(QString::number(count));
        m_likes->setAccessibleName(QStringLiteral("Лайки: ") + QString::number(count));
    });
}

QString NewsStats::viewsText() const {
    return m_views->text();
}

QString NewsStats::likesText() const {
    return m_likes->text();
}

} // namespace zanth::news
