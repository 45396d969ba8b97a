/*
 * Builds the tappable line under a post that leads to its comments: the latest commenter's
 * picture, the count in words, a dot when the user took part, and a chevron. The constructor reads
 * the thread once through threadInfoOf, and that one result decides the picture, the words and the
 * dot. Nothing is refreshed afterwards, so a changed thread needs a new view.
 */
#include "message_view_threads.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::messenger {

namespace {

// A private-use code point: it draws as a chevron only in the ZanthTheme::iconFamily() font.
constexpr char32_t kChevronGlyph = 0xE952;
constexpr double kAvatarSize = 20;

// The sender of the latest comment as a member of the post's room.
std::optional<User> latestCommenter(const Event& post, const std::optional<MessageThreadInfo>& info) {
    if (!info || !info->latestEvent || info->latestEvent->senderId().isEmpty())
        return std::nullopt;
    const QString sender = info->latestEvent->senderId();
    // A room that is found has the last word, whatever it answers for this id. The sender carried
    // by the event serves only when the post has no room id or the room is not found.
    if (const std::optional<QString> roomId = post.roomId()) {
        if (const std::shared_ptr<Room> room = messengerRoot().getRoomById(*roomId))
            return room->getParticipantById(sender);
    }
    return info->latestEvent->sender();
}

class Dot final : public QWidget {
public:
    Dot(QColor colour, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour) { setFixedSize(4, 4); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(m_colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

} // namespace

// A std::exception from the read counts as no thread, so such a post shows the plain invitation to
// comment and the constructor goes on.
std::optional<MessageThreadInfo> threadInfoOf(const Event& post) {
    try {
        return post.threadInfo();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString threadLineText(const std::optional<MessageThreadInfo>& info) {
    if (!info)
        return QStringLiteral("Комментировать");
    // A thread without comments is not the same as no thread: its words are empty, yet the label
    // still joins the row.
    if (info->count < 1)
        return QString();
    // The form follows the number's last digits: "1 комментарий", "3 комментария", but "5
    // комментариев" and "11 комментариев".
    return QString::number(info->count) + QLatin1Char(' ') +
           plural::ruPluralForm(info->count, QStringLiteral("комментарий"), QStringLiteral("комментария"),
                                QStringLiteral("комментариев"), QStringLiteral("комментариев"));
}

MessageViewThreads::MessageViewThreads(KitContext& kit, const Event& post, std::function<void()> onTap,
                                       QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("MessageViewThreads"));
    setCursor(Qt::PointingHandCursor);
    const ZanthTheme& theme = kit.theme();
    const QColor green = qcolor(theme.colors().accentText);
    const std::optional<MessageThreadInfo> info = threadInfoOf(post);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(12);
    auto* infoRow = new QHBoxLayout;
    infoRow->setSpacing(4);
    if (const std::optional<User> commenter = latestCommenter(post, info)) {
        auto* avatar = new MessengerAvatar(kit, MessengerAvatar::forUser(*commenter, kAvatarSize, std::nullopt, false,
                                                                         false, false));
        avatar->setObjectName(QStringLiteral("threadLineAvatar"));
        m_avatar = avatar;
        infoRow->addWidget(avatar, 0, Qt::AlignVCenter);
    }
    m_text = new TextView(threadLineText(info),
                          theme.text(TextRole::bodyLarge).withLineHeight(1.0).withColour(green));
    m_text->setObjectName(QStringLiteral("threadLineText"));
    m_text->setMaxLines(1);
    infoRow->addWidget(m_text);
    // The mark of the user's own comment follows the words, not the chevron at the far end.
    if (info && info->currentUserParticipated) {
        m_dot = new Dot(green);
        infoRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    }
    infoRow->addStretch(1);
    // The widgets in infoRow were made without a parent; joining the outer row hands them to this
    // view, which then deletes them. The stretch of 1 keeps the chevron at the right edge.
    row->addLayout(infoRow, 1);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kChevronGlyph, 16, green));
    setMinimumHeight(36);
    setMaximumHeight(40);
}

// With an empty callback the tap does nothing. The base handler is not called, so the release
// stops here instead of going on to the parent.
void MessageViewThreads::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onTap)
        m_onTap();
}

} // namespace zanth::messenger
