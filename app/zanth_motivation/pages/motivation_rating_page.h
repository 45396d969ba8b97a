#pragma once

#include "zanth_motivation/pages/motivation_pages_context.h"
#include "zanth_motivation/router/motivation_navigation.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace zanth::motivation {

// The ring and badge colours of the first three places; none for any other place.
std::optional<QColor> winnerColour(std::optional<std::int64_t> place);
// The podium's order of the first three entries: second, first, third (as many as there are).
QList<int> podiumOrder(int count);

// A competition's rating: the first three on the podium, the others below, page by page. Without
// a competition the page shows the empty view.
QWidget* makeRatingPage(const MotivationPagesContext& context,
                        const std::optional<MotivationRatingCompetitonFilter>& filter, QWidget* parent = nullptr);

} // namespace zanth::motivation
