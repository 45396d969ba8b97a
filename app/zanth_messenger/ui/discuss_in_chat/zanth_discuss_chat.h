#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerState;

// The forms by position: a text button, a link row, and a tile for the third and any later one.
enum class ZanthDiscussChatType { textButton, link, none };

// "Обсудить в чате" under a piece of content: opens the room, and joins it first when the user
// is not a member yet.
class ZanthDiscussChat : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        // Also in the route form, with "--" for ":".
        QString roomId;
        ZanthDiscussChatType type = ZanthDiscussChatType::none;
        // An asset path; empty: none.
        QString image;
        // Left and right, in the tile form.
        int horizontalInset = 0;
        std::function<void(const QString& roomId)> openRoom;
        std::function<void(ZanthAlertDialog::Settings settings)> dialog;
    };
    static inline const QString kTitle = QStringLiteral("Обсудить в чате");
    static constexpr char32_t kDiscussGlyph = 0xE882;

    // Without the messenger (the gallery) a tap does nothing.
    ZanthDiscussChat(KitContext& kit, MessengerState* messenger, Settings settings, QWidget* parent = nullptr);

    // False while a join of the room runs (the text button keeps its tap even then).
    bool tapEnabled() const;
    QWidget* content() const { return m_content; }
    // What a tap runs: open the room, or join it, wait a moment and open it.
    QCoro::Task<void> press();

private:
    void rebuild();
    void tapped();

    KitContext& m_kit;
    QPointer<MessengerState> m_messenger;
    Settings m_settings;
    QWidget* m_content = nullptr;
    bool m_joining = false;
    Binding m_entryBinding;
};

} // namespace zanth::messenger
