#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::settings {

// A thin line with a segment running across it while work of unknown length goes on; it runs
// only while shown.
class BusyLine : public QWidget {
    Q_OBJECT
public:
    explicit BusyLine(KitContext& kit, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KitContext& m_kit;
    QVariantAnimation m_run;
};

} // namespace zanth::settings
