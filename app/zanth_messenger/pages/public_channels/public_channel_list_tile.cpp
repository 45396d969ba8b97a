/*
 * Builds one row of the public room directory from the entry's raw JSON and turns clicks and keys
 * into the callbacks it was given. The constructor reads each field leniently: one that is missing
 * or of the wrong type drops its line or falls back, and the matching view pointer stays null.
 * Texts are fixed at construction, so a changed entry needs a new row. After that only the event
 * handlers act, and they use nothing but the stored settings.
 */
#include "public_channel_list_tile.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// Puts a blank before each group of three digits, from the right, so that an insertion does not
// shift the places still to come. 1234567 has seven digits: a blank at 4 gives "1234 567", then
// one at 1 gives "1 234 567". With three digits or fewer the loop does not run. The minus is put
// on last, so it is never counted as a digit.
QString membersGrouped(qint64 n) {
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// Gives nullopt for a missing key and for a value that is not a string, JSON null included. An
// empty string still counts as present, which is why the topic is trimmed and tested again below.
std::optional<QString> entryText(const boost::json::object& json, const char* key) {
    if (const auto* value = json.if_contains(key); value && value->is_string())
        return QString::fromUtf8(value->as_string().data(), qsizetype(value->as_string().size()));
    return std::nullopt;
}

} // namespace

QString membersCountText(qint64 count) {
    return membersGrouped(count) + QLatin1Char(' ') +
           plural::ruPluralForm(count, QStringLiteral("участник"), QStringLiteral("участника"),
                                QStringLiteral("участников"), QStringLiteral("участники"));
}

PublicChannelListTile::PublicChannelListTile(KitContext& kit, const PublicRoomEntry& entry, Settings settings,
                                             QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("@idRow"));
    // Tab can bring the focus here but a click does not; with the focus, Enter works as a tap
    // through keyPressEvent().
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    const ZanthTheme& theme = kit.theme();
    const std::optional<QString> name = entryText(entry.json, "name");
    const std::optional<QString> topic = entryText(entry.json, "topic");
    const bool hasTopic = topic && !topic->trimmed().isEmpty();
    std::int64_t members = 0;
    // A count of another JSON type leaves 0, and 0 means that no members line is built.
    if (const auto* value = entry.json.if_contains("num_joined_members"); value && value->is_int64())
        members = value->as_int64();
    // A room without a name is announced by its id, though it gets no title line.
    setAccessibleName(name.value_or(entry.roomId));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    MessengerAvatar::Settings avatar;
    avatar.size = 54;
    avatar.name = name;
    avatar.initialsCount = 1;
    avatar.semanticLabel = QStringLiteral("@idIconText");
    // Read from m_settings, as the parameter was already moved from in the initialiser list.
    avatar.onTap = m_settings.onAvatarTap;
    if (const std::optional<QString> url = entryText(entry.json, "avatar_url"))
        avatar.avatarUrl = QUrl(*url);
    row->addWidget(new MessengerAvatar(kit, avatar), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    if (name) {
        m_title = new TextView(*name, theme.text(TextRole::bodyLarge).withSize(16));
        m_title->setObjectName(QStringLiteral("@idRowTitle"));
        // Without a topic below it the title may use a second line.
        m_title->setMaxLines(hasTopic ? 1 : 2);
        m_title->setEllipsis(true);
        column->addWidget(m_title);
    }
    if (members > 0) {
        const QColor colour =
            m_settings.joined ? qcolor(theme.colors().bodyText) : qcolor(messengerColors().marks(theme));
        m_members = new TextView(membersCountText(members), theme.text(TextRole::bodySmall).withSize(12).withColour(colour));
        m_members->setObjectName(QStringLiteral("publicChannelMembers"));
        m_members->setMaxLines(1);
        column->addWidget(m_members);
    }
    if (hasTopic) {
        m_topic = new TextView(*topic, theme.text(TextRole::bodySmall).withSize(12).withColour(
                                           qcolor(messengerColors().marks(theme))));
        m_topic->setObjectName(QStringLiteral("@idRowLastMessage"));
        m_topic->setMaxLines(1);
        m_topic->setEllipsis(true);
        column->addWidget(m_topic);
    }
    column->addStretch();
    row->addLayout(column, 1);
}

void PublicChannelListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_settings.onTap)
        m_settings.onTap();
}

void PublicChannelListTile::keyPressEvent(QKeyEvent* event) {
    // Takes both the main Return key and the keypad's Enter. Other keys, and these two when there
    // is no callback, go to QWidget, which leaves them unaccepted so that a parent can handle
    // them.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_settings.onTap)
        m_settings.onTap();
    else
        QWidget::keyPressEvent(event);
}

} // namespace zanth::messenger
