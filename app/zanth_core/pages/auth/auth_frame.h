#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

namespace zanth {

class LeftIllustrationWrap;

// The sign-in pages' two layouts: the content alone on narrow windows, beside the sign-in
// illustration from 640 pixels on. The content is named "<name>_minPhone" or "<name>_tablet".
class AuthFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWindow = 640;

    AuthFrame(KitContext& kit, const QString& name, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    bool isWide() const { return m_wide; }

Q_SIGNALS:
    void layoutChanged(bool wide);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();

    KitContext& m_kit;
    QString m_name;
    QWidget* m_content;
    LeftIllustrationWrap* m_wrap = nullptr;
    bool m_wide = false;
    bool m_chosen = false;
};

} // namespace zanth
