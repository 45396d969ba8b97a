#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zanth {

// Route settings that carry only the route's name, for the popup or dialog a page opens.
struct ZanthRouteSettings {
    QString name;
};

// What a popup page holds instead of its screen: once the page is on screen it opens the screen
// as a bottom popup or a centred dialog, and the page closes when that closes (unless the popup
// navigated elsewhere meanwhile). It acts once; it draws nothing in its own place.
class PageContentElement : public QWidget {
    Q_OBJECT
public:
    enum class Kind { popup, dialog };

    Kind kind() const { return m_kind; }
    const ZanthRouteSettings& routeSettings() const { return m_settings; }
    // The screen to show, handed over once; null afterwards.
    QWidget* takeChild();
    // Whether it has opened its screen already.
    bool isOpened() const { return m_opened; }
    void markOpened() { m_opened = true; }

protected:
    PageContentElement(Kind kind, ZanthRouteSettings settings, QWidget* child, QWidget* parent);

private:
    Kind m_kind;
    ZanthRouteSettings m_settings;
    QPointer<QWidget> m_child;
    bool m_opened = false;
};

class ZanthPopupPageContent : public PageContentElement {
    Q_OBJECT
public:
    ZanthPopupPageContent(ZanthRouteSettings settings, QWidget* child, bool showSwiper = false,
                          double heightFactor = 0.9, QWidget* parent = nullptr);
    bool showSwiper() const { return m_showSwiper; }
    double heightFactor() const { return m_heightFactor; }
    // Off: a tap beside the popup leaves it open.
    bool barrierDismissible() const { return m_barrierDismissible; }
    void setBarrierDismissible(bool on) { m_barrierDismissible = on; }

private:
    bool m_showSwiper;
    double m_heightFactor;
    bool m_barrierDismissible = true;
};

class ZanthShowDialogContent : public PageContentElement {
    Q_OBJECT
public:
    static constexpr int kRadius = 20;
    static constexpr int kMaxWidth = 600;
    static constexpr int kMaxHeight = 760;

    ZanthShowDialogContent(QWidget* child, ZanthRouteSettings settings, QWidget* parent = nullptr);
    // The dialog's box around the screen: corners of 20, at most 600 x 760, the screen clipped
    // to the corners.
    static QWidget* dialogBox(QWidget* child, const QString& name);
};

} // namespace zanth
