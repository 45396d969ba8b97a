/*
 * Builds the small widgets shared by the employee pages: a department header, a placeholder for
 * loading and empty lists, skeleton cards, an employee row and a filter button. The row is laid
 * out once for its kind and then refilled through showRow() or setUser(), which hide the parts
 * that have no text. The loader and the button switch between prepared children rather than
 * rebuilding them.
 */
#include "cabinet_widgets.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_profile/cabinet/models/employee_filters.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr char32_t kFiltersGlyph = 0xE875;

TextStyle departmentStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyLarge).withSize(18).withWeight(500);
}

} // namespace

BossUserDepartment::BossUserDepartment(KitContext& kit, const QString& department, QWidget* parent)
    : FloatingHeader(nullptr, parent) {
    setObjectName(QStringLiteral("BossUserDepartment"));
    const QString text = department.trimmed();
    // A blank department leaves the header without a label; heightFor() and resizeEvent() test for
    // that, and the height is then 0.
    if (text.isEmpty())
        return;
    m_name = themedText(kit, text, departmentStyle, content());
    m_name->setObjectName(QStringLiteral("BossUserDepartmentName"));
    m_name->setMaxLines(kMaxLines);
    m_name->setAccessibleName(text);
}

int BossUserDepartment::heightFor(int width) const {
    if (!m_name)
        return 0;
    // The margin is taken off the width on both sides but added to the height once, above the
    // text. The lower bound of 1 keeps a very narrow header from asking for a zero or negative
    // width.
    return m_name->heightForWidth(std::max(1, width - 2 * kMargin)) + kMargin;
}

void BossUserDepartment::resizeEvent(QResizeEvent* event) {
    FloatingHeader::resizeEvent(event);
    if (!m_name)
        return;
    // The full height depends on how the text wraps at the new width, so it is set before the
    // label is placed. The label then gets fullHeight() - kMargin, which is the height its text
    // needs.
    setFullHeight(heightFor(width()));
    m_name->setGeometry(kMargin, kMargin, std::max(1, width() - 2 * kMargin), fullHeight() - kMargin);
}

SubordinatesLoader::SubordinatesLoader(KitContext& kit, double heightFactor, QWidget* parent)
    : QWidget(parent), m_factor(heightFactor) {
    setObjectName(QStringLiteral("SubordinatesLoader"));
    // The order in which pages are added is a contract with Shows, whose values setShows() uses as
    // indexes: 0 is the spinner, 1 the empty result, 2 a blank page. A page added or moved here
    // needs the same change in the enum.
    m_stack = new QStackedLayout(this);
    auto* spinnerHolder = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    auto* spinner = new ZanthCircularProgressIndicator(kit, {}, spinnerHolder);
    spinner->setAccessibleName(QStringLiteral("Загрузка"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerHolder);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Сотрудники не найдены");
    auto* emptyView = new ZanthEmptyResult(kit, empty, this);
    emptyView->setObjectName(QStringLiteral("SubordinatesEmpty"));
    emptyView->setAccessibleName(QStringLiteral("Сотрудники не найдены"));
    m_stack->addWidget(emptyView);
    m_stack->addWidget(new QWidget(this));
}

void SubordinatesLoader::setShows(Shows shows) {
    m_shows = shows;
    m_stack->setCurrentIndex(static_cast<int>(shows));
}

QSize SubordinatesLoader::sizeHint() const {
    const QWidget* top = window();
    // A share of the window's height at the time of the call: 800 with a factor of 0.5 gives 400.
    // A loader that is itself the window gets 0, since its hint would otherwise depend on its own
    // height.
    const int screen = top && top != this ? top->height() : 0;
    return QSize(QWidget::sizeHint().width(), static_cast<int>(screen * m_factor));
}

QWidget* makeSubordinatesSkeletons(KitContext& kit, QWidget* parent) {
    ZanthSkeletonCards::Settings cards;
    cards.count = 5;
    cards.cardHeight = 72;
    cards.radius = 16;
    cards.spacing = 12;
    auto* skeletons = new ZanthSkeletonCards(kit, cards, parent);
    skeletons->setObjectName(QStringLiteral("SubordinatesSkeletons"));
    skeletons->setAccessibleName(QStringLiteral("Загрузка"));
    // The side margins equal those of SubordinateTile, so the cards stand where the rows' text
    // will appear.
    skeletons->setContentsMargins(24, 0, 24, 0);
    return skeletons;
}

ZanthTag* makeGreyTag(KitContext& kit, const QString& text, QWidget* parent) {
    ZanthTag::Settings tag;
    tag.text = text;
    // The colours are read from the theme at the moment of the call and passed on as fixed values.
    tag.background = qcolor(kit.theme().colors().grayButtonFill);
    tag.foreground = qcolor(kit.theme().colors().grayButtonText);
    return new ZanthTag(kit, tag, parent);
}

// Both kinds share the position and the name. A team tile puts the tag to the right of the name;
// the other kind adds a unit line and places the tag below it. The user's data comes later,
// through setUser().
SubordinateTile::SubordinateTile(KitContext& kit, Kind kind, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_kind(kind) {
    setObjectName(QStringLiteral("SubordinateTile"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface(this);
    m_surface->setObjectName(QStringLiteral("SubordinateTileSurface"));
    outer->addWidget(m_surface);
    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(4);
    const bool team = kind == Kind::team;
    m_position = themedText(kit, QString(),
                            team ? ThemedTextStyle([](const ZanthTheme& t) { return t.text(TextRole::titleLarge); })
                                 : ThemedTextStyle([](const ZanthTheme& t) { return t.text(TextRole::bodySmall); }),
                            m_surface);
    m_position->setObjectName(QStringLiteral("SubordinatePosition"));
    column->addWidget(m_position);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    m_name = themedText(kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, m_surface);
    m_name->setObjectName(QStringLiteral("SubordinateName"));
    m_name->setMaxLines(3);
    // The stretch of 1 gives the name all the width the tag leaves, and a long name wraps to at
    // most three lines.
    line->addWidget(m_name, 1, Qt::AlignBaseline);
    m_tagHolder = new QWidget(m_surface);
    auto* tagLayout = new QHBoxLayout(m_tagHolder);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    if (team) {
        line->addWidget(m_tagHolder, 0, Qt::AlignTop);
        column->addLayout(line);
    } else {
        column->addLayout(line);
        // Created for this kind only. In a team tile m_unit stays unset, which is what setUser()
        // checks.
        m_unit = themedText(kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodySmall); }, m_surface);
        m_unit->setObjectName(QStringLiteral("SubordinateUnit"));
        column->addWidget(m_unit);
        column->addWidget(m_tagHolder, 0, Qt::AlignLeft);
    }
}

QString SubordinateTile::positionText(const ZanthUser& user) {
    return user.role.value_or(QString()).trimmed();
}

QString SubordinateTile::tagTextOf(const ZanthUser& user, Kind kind) {
    if (!user.absenceStatus)
        return {};
    const QString status = absenceStatusText(*user.absenceStatus);
    if (kind == Kind::team)
        return status;
    // A status "S" with dates "D" gives "S D". Without dates the separating space stays at the
    // end, and setUser() trims it for the spoken name.
    return status + QLatin1Char(' ') + user.absenceNiceDates().value_or(QString());
}

void SubordinateTile::setUser(const ZanthUser& user) {
    const QString position = positionText(user);
    m_position->setText(position);
    // An empty label is hidden, not just blank, so that the column keeps no line or spacing for
    // it. The unit and the tag holder are treated the same way.
    m_position->setVisible(!position.isEmpty());
    m_name->setText(user.fullName());
    if (m_unit) {
        const QString unit = user.department ? user.department->name.trimmed() : QString();
        m_unit->setText(unit);
        m_unit->setVisible(!unit.isEmpty());
    }
    const QString tag = tagTextOf(user, m_kind);
    if (tag != m_tagText || !m_tag) {
        delete m_tag;
        m_tagText = tag;
        if (!tag.isEmpty()) {
            m_tag = makeGreyTag(m_kit, tag, m_tagHolder);
            m_tagHolder->layout()->addWidget(m_tag);
        }
    }
    m_tagHolder->setVisible(!tag.isEmpty());
    // The surface speaks for the whole row. Empty parts are removed before joining, so a user with
    // only a name and a tag is read as "name, tag" without stray commas. A team tile contributes
    // no unit.
    QStringList spoken{position, user.fullName(), m_unit ? m_unit->text() : QString(), tag.trimmed()};
    spoken.removeAll(QString());
    m_surface->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

void SubordinateTile::setOnTap(std::function<void()> tap) {
    m_surface->setOnTap(std::move(tap));
}

void SubordinateTile::showRow(const ZanthUser& user, const std::function<void(QString upn)>& open) {
    setUser(user);
    // The login and the callback are copied into the tap handler, so the row needs neither
    // argument after this call. Showing another user replaces the handler together with the texts.
    // A user without a login passes an empty string to the callback.
    setOnTap([open, upn = user.upn.value_or(QString())] {
        if (open)
            open(upn);
    });
    // The list keeps the focus; the arrows move among its rows.
    m_surface->setFocusPolicy(Qt::NoFocus);
}

FiltersButton::FiltersButton(KitContext& kit, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("SubordinatesFiltersButton"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface(this);
    m_surface->setObjectName(QStringLiteral("SubordinatesFiltersButtonSurface"));
    m_surface->setAccessibleName(QStringLiteral("Фильтры"));
    outer->addWidget(m_surface);
    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(8);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kFiltersGlyph, 20, qcolor(kit.theme().colors().icon), m_surface);
    // The constructor above takes one fixed colour; this registration is what ties the icon to
    // later theme changes.
    followThemeColour(kit, icon, [](const ZanthTheme& t) { return qcolor(t.colors().icon); });
    m_icon = icon;
    row->addWidget(m_icon);
    ZanthCircularProgressIndicator::Settings small;
    // The same size as the icon, so the label does not shift when setBusy() swaps one for the
    // other.
    small.size = 20;
    small.strokeWidth = 2;
    m_spinner = new ZanthCircularProgressIndicator(kit, small, m_surface);
    m_spinner->setObjectName(QStringLiteral("SubordinatesFiltersSpinner"));
    m_spinner->hide();
    row->addWidget(m_spinner);
    row->addWidget(themedText(kit, QStringLiteral("Фильтры"),
                              [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, m_surface));
    // The outline colour belongs to the theme, so the whole decoration is built inside the theme
    // callback instead of once in the constructor.
    followTheme(kit, m_surface, [this](const ZanthTheme& theme) {
        Decoration look;
        look.radii = CornerRadii::all(12);
        look.border = Border{qcolor(theme.colors().controlOutline), 1};
        m_surface->setDecoration(look);
    });
    m_surface->setOnTap([this] {
        // The busy flag is read at the time of the tap. The surface keeps its handler while busy,
        // and taps are simply ignored until setBusy(false).
        if (!m_busy && m_onTap)
            m_onTap();
    });
}

void FiltersButton::setBusy(bool busy) {
    m_busy = busy;
    // Exactly one of the two is visible after this call, matching the constructor's start with the
    // spinner hidden.
    m_icon->setVisible(!busy);
    m_spinner->setVisible(busy);
}

} // namespace zanth::profile
