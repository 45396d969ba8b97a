#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth {
class LockScreen;
}

namespace zanth::settings {

inline constexpr const char* kPinAttemptsExhausted = "Вы превысили допустимое количество попыток ввода пин-кода";

// The first step of the PIN change: the stored PIN typed once. Wrong ones are counted across
// openings until a right unlock; the third closes the page with the alert, and while the count
// stands the page closes with it at once.
class CheckOldPinPage : public QWidget {
    Q_OBJECT
public:
    explicit CheckOldPinPage(SettingsPagesContext context, QWidget* parent = nullptr);
    LockScreen* screen() const { return m_screen; }

private:
    void refuse();

    SettingsPagesContext m_context;
    LockScreen* m_screen = nullptr;
    bool m_refused = false;
};

// The second step: the new PIN twice; equal ones are stored hashed and both steps close.
class SetNewPinPage : public QWidget {
    Q_OBJECT
public:
    explicit SetNewPinPage(SettingsPagesContext context, QWidget* parent = nullptr);
    LockScreen* screen() const { return m_screen; }

private:
    LockScreen* m_screen = nullptr;
};

} // namespace zanth::settings
