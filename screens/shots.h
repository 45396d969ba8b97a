#pragma once

#include "zanth_common/ui/theme/app_theme.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <any>
#include <functional>
#include <memory>

namespace screens {

inline constexpr QSize kWide{1280, 720};
// Just below the width where the pages take their phone layout.
inline constexpr QSize kNarrow{639, 720};

// One picture: its file name, the caption in the index, the window size, and what puts the page
// into its state and draws it.
struct Shot {
    QString name;
    QString label;
    QSize size = kWide;
    std::function<QImage(QSize size)> draw;
};

// What the shots of a run share. The areas' set-ups are heavy (a whole program against the stand),
// so one is kept at a time, made on first use and dropped when another area asks for its own.
class ScreensEnv {
public:
    explicit ScreensEnv(zanth::Brightness brightness) : m_brightness(brightness) {}
    zanth::Brightness brightness() const { return m_brightness; }

    template <typename T> T& use() {
        if (auto* held = std::any_cast<std::shared_ptr<T>>(&m_held))
            return **held;
        m_held.reset(); // the previous one goes before the next is made
        auto made = std::make_shared<T>(*this);
        m_held = made;
        return *made;
    }
    void release() { m_held.reset(); }

private:
    zanth::Brightness m_brightness;
    std::any m_held;
};

// Runs the event loop for about ms milliseconds.
void settle(int ms);
// Runs the event loop until condition holds; false after ms milliseconds.
bool settleUntil(const std::function<bool()>& condition, int ms = 15000);

// Each area's shots, in the order they are drawn.
void addCoreShots(QList<Shot>& shots, ScreensEnv& env);
void addAuthShots(QList<Shot>& shots, ScreensEnv& env);
void addLogsShots(QList<Shot>& shots, ScreensEnv& env);
void addMessengerShots(QList<Shot>& shots, ScreensEnv& env);
void addRoomShots(QList<Shot>& shots, ScreensEnv& env);
void addMessageViewShots(QList<Shot>& shots, ScreensEnv& env);
void addCallShots(QList<Shot>& shots, ScreensEnv& env);
void addMessengerStateShots(QList<Shot>& shots, ScreensEnv& env);

} // namespace screens
