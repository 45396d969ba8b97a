#pragma once

#include <QWidget>

namespace zanth {

class KitContext;

// The page of a route whose screen is not built yet: it names the route. Also the error page's
// screen until its own exists.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(KitContext& kit, const QString& routeName, const QString& text = {},
                    QWidget* parent = nullptr);

    QString routeName() const { return m_routeName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QString m_routeName;
};

} // namespace zanth
