// The messenger's own elements: avatars, the send status ticks, swipe panes on a row and the result
// sections' headers.

#include "gallery.h"

#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/ui/message_frame/message_outgoing_status.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;
using namespace zanth::messenger;

QWidget* avatarRow(KitContext& kit, const QList<MessengerAvatar::Settings>& avatars) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    for (const MessengerAvatar::Settings& settings : avatars)
        layout->addWidget(new MessengerAvatar(kit, settings));
    return row;
}

MessengerAvatar::Settings named(const char* name, double size, int count = 2) {
    MessengerAvatar::Settings s;
    if (name)
        s.name = QString::fromUtf8(name);
    s.size = size;
    s.initialsCount = count;
    return s;
}

// A row of a list in the theme's background, so that the panes beside it show what they cover.
class RowContent : public QWidget {
public:
    RowContent(KitContext& kit, const QString& text) : m_kit(kit) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(new MessengerAvatar(kit, named("Иван Петров", 54)));
        layout->addWidget(new zanth::TextView(text, kit.theme().text(zanth::TextRole::bodyLarge)), 1);
    }
    QSize sizeHint() const override { return {360, 78}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), zanth::qcolor(m_kit.theme().colors().background));
    }

private:
    KitContext& m_kit;
};

QWidget* swipeSample(KitContext& kit, zanth::SwipePanes::Side side) {
    const zanth::MessengerColors& colors = zanth::messengerColors();
    zanth::SwipePanes::Settings settings;
    settings.start = zanth::SwipePanes::Pane{QColor::fromRgba(colors.invitePane), 0xE8B1, {}, {}};
    settings.end = zanth::SwipePanes::Pane{QColor::fromRgba(colors.leavePane), 0xE85E, {}, {}};
    auto* panes = new zanth::SwipePanes(new RowContent(kit, QStringLiteral("Проектная группа")), settings);
    panes->resize(360, 78);
    if (side != zanth::SwipePanes::Side::none)
        panes->open(side, false);
    return panes;
}

QWidget* headerSample(KitContext& kit, std::optional<int> count, bool toggle, bool expanded, bool pinned) {
    auto* header = new SectionHeader(kit, QStringLiteral("Чаты, группы, каналы"), count,
                                     toggle ? std::function<void()>([] {}) : std::function<void()>(), expanded);
    header->setPinned(pinned);
    return header;
}

QWidget* ticks(KitContext& kit) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    for (EventOutgoingStatus status : {EventOutgoingStatus::failed, EventOutgoingStatus::pending,
                                       EventOutgoingStatus::succeeded, EventOutgoingStatus::read})
        layout->addWidget(new MessageOutgoingStatus(kit, status));
    return row;
}

const gallery::Registration messengerGallery("messenger", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"messenger_avatar",
         {
             {"initials, sizes 54 / 40 / 24",
              [](KitContext& kit) {
                  return avatarRow(kit, {named("иван петрович сидоров", 54), named("Анна Соколова", 40),
                                         named("Павел", 24)});
              }},
             {"no name, channel initial, long name",
              [](KitContext& kit) {
                  return avatarRow(kit, {named(nullptr, 54), named("Новости компании", 54, 1),
                                         named("Очень длинное название проектной группы", 54)});
              }},
             {"failed picture keeps the initials",
              [](KitContext& kit) {
                  MessengerAvatar::Settings broken = named("Елена Смирнова", 54);
                  broken.avatarUrl = QUrl(QStringLiteral("http://127.0.0.1:9/none.png"));
                  return avatarRow(kit, {broken});
              }},
         }});
    elements.push_back({"message_outgoing_status", {{"error, timer, one, two", ticks}}});
    elements.push_back(
        {"swipe_panes",
         {
             {"closed", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::none); }, 360, 78},
             {"invite pane", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::start); }, 360,
              78},
             {"leave pane", [](KitContext& kit) { return swipeSample(kit, zanth::SwipePanes::Side::end); }, 360, 78},
         }});
    elements.push_back(
        {"section_header",
         {
             {"count and all", [](KitContext& kit) { return headerSample(kit, 11, true, false, false); }, 360},
             {"expanded, pinned", [](KitContext& kit) { return headerSample(kit, 11, true, true, true); }, 360},
             {"loading: no count, no toggle",
              [](KitContext& kit) { return headerSample(kit, std::nullopt, false, false, false); }, 360},
         }});
    return elements;
});

} // namespace
