#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

// An invisible 100 x 100 tap area in the top-left corner of a page: the fifth press opens the
// request log. It watches the presses through an event filter, so the page below still gets
// every one of them. The count starts again when the page is hidden or built anew.
class HiddenLogsButton : public QObject {
    Q_OBJECT
public:
    static constexpr int kSize = 100;
    static constexpr int kTaps = 5;

    struct Hooks {
        // Pushes "logs_page".
        std::function<void()> open;
        // The log may be opened now (a locked session may not); none: always.
        std::function<bool()> isAllowed;
    };

    // Attaches to the page; ends with it.
    HiddenLogsButton(QWidget* page, Hooks hooks);
    ~HiddenLogsButton() override;

    int count() const { return m_count; }
    QWidget* page() const { return m_page; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press();

    QPointer<QWidget> m_page;
    Hooks m_hooks;
    int m_count = 0;
    // One press reaches the filter once per widget it is offered to.
    quint64 m_lastTimestamp = 0;
    QPointF m_lastGlobal;
    bool m_seenAny = false;
};

} // namespace zanth
