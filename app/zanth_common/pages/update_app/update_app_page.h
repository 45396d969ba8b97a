#pragma once

#include <QWidget>

namespace zanth {

class KitContext;
class TextView;
class UIImageView;

// The full-window notice that this version of the program is outdated: it covers every page and
// offers nothing to press.
class UpdateAppPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "packages/zanth_common/assets/images/pages/update_app.png";

    explicit UpdateAppPage(KitContext& kit, QWidget* parent = nullptr);

    TextView* title() const { return m_title; }
    TextView* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    UIImageView* m_picture = nullptr;
    QWidget* m_column = nullptr;
    TextView* m_title = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
