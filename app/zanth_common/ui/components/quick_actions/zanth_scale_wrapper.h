#pragma once

#include <QPointer>
#include <QWidget>

namespace zanth {

class SnapshotScaleEffect;
class ZanthScaleWrapperStateLocal;

// Draws its child scaled about the centre by its store's press scale (from a snapshot while it is
// below 1). With presses on, a left press anywhere on the child starts the shrink and the release
// ends it. The store is not owned.
class ZanthScaleWrapper : public QWidget {
    Q_OBJECT
public:
    ZanthScaleWrapper(QWidget* child, ZanthScaleWrapperStateLocal& state, bool presses = true,
                      QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    double shownScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScale(double scale);

    QPointer<QWidget> m_child;
    QPointer<ZanthScaleWrapperStateLocal> m_state;
    bool m_presses;
    SnapshotScaleEffect* m_effect = nullptr; // owned by this widget while set
};

} // namespace zanth
