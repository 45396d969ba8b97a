#include "calendar_select_user_button.h"

#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

constexpr char32_t kOwnerChevron = 59412;
constexpr char32_t kOwnerCheck = 0xE87C;

// The owner's square: a colour of the name behind the common user picture.
QWidget* squareUserAvatar(KitContext& kit, const QString& name, QWidget* parent) {
    auto* square = new DecoratedBox({}, parent);
    Decoration look;
    look.fill = QColor::fromRgb(text::stringLightColor(name));
    look.radii = CornerRadii::all(10);
    square->setDecoration(look);
    square->setFixedSize(34, 34);
    auto* layout = new QHBoxLayout(square);
    layout->setContentsMargins(7, 7, 7, 7);
    UIImageView::Settings picture;
    picture.source = QStringLiteral("packages/zanth_common/assets/images/common/user.png");
    picture.width = 20;
    picture.height = 20;
    picture.fit = BoxFit::contain;
    layout->addWidget(new UIImageView(kit, picture, square));
    return square;
}

bool sameLogin(const ZanthUser& a, const ZanthUser& b) {
    return a.upn && b.upn && a.upn->compare(*b.upn, Qt::CaseInsensitive) == 0;
}

} // namespace

CalendarSelectUserButton::CalendarSelectUserButton(CalendarViewContext context, QMargins padding, bool shortName,
                                                   QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_shortName(shortName) {
    setObjectName(QStringLiteral("CalendarSelectUserButton"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_button = new InkSurface(this);
    m_button->setObjectName(QStringLiteral("CalendarSelectUserButton__button"));
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setOnTap([this] { openSheet(); });
    auto* line = new QHBoxLayout(m_button);
    line->setContentsMargins(padding);
    line->setSpacing(4);
    m_text = themedText(
        m_context.kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, m_button);
    m_text->setMaxLines(1);
    m_text->setEllipsis(true);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_text, 0, Qt::AlignVCenter);
    auto* chevron = new GlyphIcon(ZanthTheme::iconFamily(), kOwnerChevron, 16, qcolor(kCalendarChoiceStyle.chevron),
                                  m_button);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    outer->addWidget(m_button, 0, Qt::AlignCenter);
    follow();
}

void CalendarSelectUserButton::follow() {
    AssistantsState* assistants = m_context.root.assistantsState();
    if (!assistants) {
        setVisible(false);
        return;
    }
    bindAll(this, {assistants->bindableUserCalendars(), assistants->bindableSelectedUser()}, [this, assistants] {
        const std::optional<ZanthUser> selected = assistants->selectedUser();
        const bool shown = !assistants->userCalendars().isEmpty() && selected && selected->upn &&
                           !selected->upn->isEmpty();
        if (shown) {
            m_text->setText(m_shortName ? selected->shortName() : selected->fullName());
            m_button->setAccessibleName(m_text->text());
        }
        m_button->setVisible(shown);
        setVisible(shown);
        updateGeometry();
    });
}

QWidget* CalendarSelectUserButton::buildSheet() {
    AssistantsState* assistants = m_context.root.assistantsState();
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("CalendarSelectUserButton__sheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    auto* handle = new BottomSheetSwiper(m_context.kit, sheet);
    handle->setObjectName(QStringLiteral("CalendarSelectUserButton__handle"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = themedText(
        m_context.kit, QStringLiteral("Календарь пользователя"),
        [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall).withSize(16).withLineHeight(1.5); }, sheet);
    auto* titleBox = new QVBoxLayout;
    titleBox->setContentsMargins(24, 24, 24, 24);
    titleBox->addWidget(title);
    column->addLayout(titleBox);
    if (!assistants)
        return sheet;
    const std::optional<ZanthUser> selected = assistants->selectedUser();
    const QList<ZanthUser> calendars = assistants->userCalendars();
    QPointer<AssistantsState> store(assistants);
    QPointer<QWidget> guardedSheet(sheet);
    for (int i = 0; i < calendars.size(); ++i) {
        const ZanthUser& user = calendars.at(i);
        if (i > 0) {
            ZanthDivider::Settings divider;
            divider.indent = 24;
            divider.endIndent = 24;
            column->addWidget(new ZanthDivider(m_context.kit, divider, sheet));
        }
        const bool mine = m_context.hooks.isCurrentUser && m_context.hooks.isCurrentUser(user);
        const QString name = mine ? QStringLiteral("Мой календарь") : user.shortName();
        const bool shown = selected && sameLogin(user, *selected);
        auto* row = new InkSurface(sheet);
        row->setObjectName(QStringLiteral("CalendarSelectUserButton__row"));
        row->setFocusPolicy(Qt::StrongFocus);
        row->setAccessibleName(shown ? name + QStringLiteral(", выбран") : name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(24, 12, 24, 12);
        line->setSpacing(12);
        line->addWidget(squareUserAvatar(m_context.kit, user.shortName(), row));
        auto* text = themedText(
            m_context.kit, name, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(text, 1, Qt::AlignVCenter);
        if (shown) {
            auto* check = new GlyphIcon(ZanthTheme::iconFamily(), kOwnerCheck, 12, qcolor(kCalendarChoiceStyle.checked), row);
            check->setObjectName(QStringLiteral("CalendarSelectUserButton__check"));
            line->addWidget(check, 0, Qt::AlignVCenter);
        }
        CalendarViewHooks hooks = m_context.hooks;
        row->setOnTap([store, user, hooks, guardedSheet] {
            if (store)
                spawn(store.data(), store->setSelectedUser(user), "the calendar owner's choice");
            if (guardedSheet && hooks.closeSheet)
                hooks.closeSheet(guardedSheet);
        });
        column->addWidget(row);
    }
    return sheet;
}

void CalendarSelectUserButton::openSheet() {
    if (m_context.hooks.showSheet)
        m_context.hooks.showSheet(buildSheet());
}

} // namespace zanth::calendar
