#pragma once

#include "shots.h"
#include "stand_child.h"

#include "zanth_common/ui/kit/text_contrast.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace zanth {
class InMemorySecureStore;
class MyApp;
class Settings;
class ZanthRouter;
} // namespace zanth

namespace screens {

// The whole program against a teststand child, as `scripts/run.sh` runs it: the deployment the
// run script writes, the composed services and the root window. Its secure values live in memory
// and outlive restart(), so a restart with a PIN stored lands on the lock screen.
class ProgramAtStand {
public:
    // Throws std::runtime_error when the stand or the deployment script fails.
    explicit ProgramAtStand(ScreensEnv& env);
    ~ProgramAtStand();

    StandChild& stand() { return m_stand; }
    zanth::Settings& settings() { return *m_settings; }
    zanth::ZanthRouter& router();
    QWidget& window();
    QString location();

    // A new start over what is stored; forget: with nothing stored (a first start).
    void restart(bool forget = false);
    // The window at width x 720, given a moment to lay out.
    void setWidth(int width);
    QImage grab();

    // States the shots start from; each gets there from wherever the program is.
    // Nobody signed in, at "/login".
    void atSignIn();
    // "ivan.petrov" signed in with the PIN kPin set and unlocked, in the shell.
    void signedInAndUnlocked();
    // The same user and PIN after a restart: the lock screen at "/auth".
    void locked();

    // Types into the sign-in form and presses Enter; throws when the form is missing.
    void submitSignIn(const QString& login, const QString& password);
    // Digits as key presses to the focus widget of `to` or `to` itself.
    static void typeDigits(QWidget* to, const QString& digits);
    // Fails with the location in the message when the router does not get there.
    void reach(const QString& location, int ms = 15000);
    bool showsText(const QString& text);
    // The lock screen shows, with no digit in its entry.
    bool pinEntryEmpty();

    template <typename T> T* find(const QString& name = {}) {
        for (T* widget : window().findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    // find(), given the router the time to build the page; null after 5 s.
    template <typename T> T* waitFor(const QString& name = {}) {
        T* found = nullptr;
        settleUntil([&] { return (found = find<T>(name)) != nullptr; }, 5000);
        return found;
    }

    static constexpr const char* kPin = "13579";

private:
    class Timers;
    void start();
    void stop();

    ScreensEnv& m_env;
    QTemporaryDir m_dir;
    StandChild m_stand;
    std::shared_ptr<zanth::InMemorySecureStore> m_secure;
    std::unique_ptr<Timers> m_timers;
    std::shared_ptr<zanth::Settings> m_settings;
    std::unique_ptr<zanth::MyApp> m_window;
    int m_width = 1280;
};

// The texts under their ratio that the shots of the run found so far; the program's grab adds to it.
QList<zanth::LowContrast>& contrastFindings();

} // namespace screens
