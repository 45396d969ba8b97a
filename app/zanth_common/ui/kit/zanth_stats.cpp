#include "zanth_stats.h"

#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"

#include <QHBoxLayout>

namespace zanth {

namespace {

ZanthIconButton* statsButton(KitContext& kit, char32_t icon, const QColor& colour,
                             std::function<void()> onTap, bool loading = false) {
    ZanthIconButton::Settings b;
    b.icon = icon;
    b.iconSize = 24;
    b.size = 20;
    b.padding = QMargins(8, 8, 8, 8);
    b.iconColour = colour;
    b.onTap = std::move(onTap);
    b.loading = loading;
    return new ZanthIconButton(kit, b);
}

} // namespace

ZanthStats::ZanthStats(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    const ThemeColors& c = kit.theme().colors();
    const QColor green = qcolor(c.brandGreen);
    const QColor white = qcolor(c.white);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_like = statsButton(kit, likeGlyph, settings.liked ? green : white, std::move(settings.onLike));
    m_like->setObjectName(QStringLiteral("statsLike"));
    row->addWidget(m_like, 0, Qt::AlignVCenter);
    TextStyle count = kit.theme().text(TextRole::bodyLarge).withSize(12);
    count.colour = white;
    m_likes = new TextView(QString::number(settings.likesCount), count);
    m_likes->setSoftWrap(false);
    row->addWidget(m_likes, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addStretch(1);
    m_favourite = statsButton(kit, favouriteGlyph, settings.favourite ? green : white,
                              std::move(settings.onFavourite), settings.favouriteChanging);
    m_favourite->setObjectName(QStringLiteral("statsFavourite"));
    row->addWidget(m_favourite, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    m_share = statsButton(kit, shareGlyph, white, std::move(settings.onShare));
    m_share->setObjectName(QStringLiteral("statsShare"));
    row->addWidget(m_share, 0, Qt::AlignVCenter);
    row->addSpacing(8);
}

} // namespace zanth
