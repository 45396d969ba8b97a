#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class KitContext;
class ZanthActionButton;

// The "404" page of a location no route matches: the empty-results picture, "404" and "Назад".
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    struct Navigation {
        // Whether the last page its navigator recorded is that navigator's first; none when it
        // recorded none.
        std::function<std::optional<bool>()> lastRouteIsFirst;
        // Goes to the home route.
        std::function<void()> goHome;
        std::function<bool()> canPop;
        std::function<void()> pop;
    };

    ErrorPage(KitContext& kit, Navigation navigation, QWidget* parent = nullptr);

    ZanthActionButton* backButton() const { return m_back; }
    // "Назад": home when the page stands first (typed in, or nothing recorded), else one page back.
    void back();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Navigation m_navigation;
    ZanthActionButton* m_back = nullptr;
};

} // namespace zanth
