/*
 * Shows the form's city as a tappable tile and lets the user choose another. The text has one
 * source, the form's controller: pick() only hands the chosen city to the form, and the
 * controller's change signal brings the new name back here. rebuild() then replaces the whole
 * tile, as it also does on a change of theme.
 */
#include "billboard_city_selection.h"

#include "zanth_billboards/stores/redaction.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {
constexpr char32_t kCityGlyph = 59730;
}

BillboardCitySelection::BillboardCitySelection(KitContext& kit, Redaction& form,
                                               std::function<QCoro::Task<std::optional<City>>()> pickCity,
                                               QString name, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_form(form), m_pickCity(std::move(pickCity)), m_name(std::move(name)) {
    setObjectName(m_name + QStringLiteral("Box"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The signal can come without a change of text; comparing with the text last shown avoids a
    // needless rebuild.
    connect(&m_form.cityController(), &TextEditingController::valueChanged, this, [this] {
        if (m_form.cityController().text() != m_shown)
            rebuild();
    });
    // The tile's border is set when it is built: a theme switch builds it anew.
    followTheme(kit, this, [this](const ZanthTheme&) { rebuild(); });
}

void BillboardCitySelection::rebuild() {
    // Focus is read before the old tile is deleted and handed to the new one at the end.
    const bool hadFocus = m_tile && m_tile->hasFocus();
    delete m_tile;
    m_shown = m_form.cityController().text();
    ZanthMenuListTile::Settings cityTile;
    // Without a city the tile shows the field's name. With "Казань" it shows just that, while the
    // spoken label becomes "Город *: Казань", so a listener still learns which field it is.
    cityTile.title = m_shown.isEmpty() ? QStringLiteral("Город *") : m_shown;
    cityTile.semanticLabel = m_shown.isEmpty() ? QStringLiteral("Город *") : QStringLiteral("Город *: ") + m_shown;
    cityTile.borderColour = qcolor(m_kit.theme().colors().controlOutline);
    cityTile.borderWidth = 1;
    cityTile.height = 56;
    auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), kCityGlyph, 16, QColor(), nullptr);
    followThemeColour(m_kit, arrow, [](const ZanthTheme& t) { return qcolor(t.colors().mutedGrey); });
    cityTile.trailing = arrow;
    cityTile.onTap = [this] { pick(); };
    m_tile = new ZanthMenuListTile(m_kit, cityTile, this);
    m_tile->setObjectName(m_name);
    // The tile's press surface is what Tab stops at: it carries the field's name and city.
    for (InkSurface* surface : m_tile->findChildren<InkSurface*>())
        surface->setAccessibleName(*cityTile.semanticLabel);
    layout()->addWidget(m_tile);
    if (hadFocus)
        m_tile->setFocus();
}

// Does nothing without a picker. A pick that ends without a city leaves the form as it was.
void BillboardCitySelection::pick() {
    if (!m_pickCity)
        return;
    // The widget may be destroyed while the pick is awaited, so it is checked through a QPointer
    // before the form is reached through it.
    QPointer<BillboardCitySelection> self(this);
    spawn(this, [self, pick = m_pickCity]() -> QCoro::Task<void> {
        auto picking = pick();
        const std::optional<City> city = co_await std::move(picking);
        if (self && city)
            self->m_form.setBillboardCity(*city);
    }, "BillboardCitySelection::pick");
}

} // namespace zanth::billboards
