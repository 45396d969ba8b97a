#include "zanth_text_field_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

ZanthTextFieldStateLocal::ZanthTextFieldStateLocal(QObject* parent)
    : QObject(parent), m_controller(new TextEditingController(QString(), this)) {
    reserveBindingStorage(this, m_text, m_isEmpty, m_isNotEmpty, m_length);
    m_isEmpty.setBinding([this] { return m_text.value().trimmed().isEmpty(); });
    m_isNotEmpty.setBinding([this] { return !m_text.value().trimmed().isEmpty(); });
    m_length.setBinding([this] { return static_cast<int>(m_text.value().trimmed().size()); });
}

QCoro::Task<void> ZanthTextFieldStateLocal::initialize(std::optional<QString> initText) {
    if (m_focusNode)
        m_focusNode->deleteLater();
    m_focusNode = new FocusNode(this);
    if (initText && !initText->isEmpty())
        m_text = *initText;
    // The old controller's edits no longer reach the text.
    m_lifetime.restart();
    // A field built on the old controller may still hold it, so it lives on with the store.
    m_controller = new TextEditingController(initText.value_or(QString()), this);
    m_lifetime.own(connect(m_controller, &TextEditingController::valueChanged, this,
                           [this] { setText(m_controller->text()); }));
    co_return;
}

QCoro::Task<void> ZanthTextFieldStateLocal::dispose() {
    if (m_focusNode)
        m_focusNode->dispose();
    m_controller->clear();
    m_lifetime.end();
    // Before initialize no listener carries the clearing into the text.
    setText(QString());
    co_return;
}

void ZanthTextFieldStateLocal::setText(const QString& value) {
    m_text = value;
}

void ZanthTextFieldStateLocal::setControllerText(const QString& value) {
    m_controller->setText(value);
}

void ZanthTextFieldStateLocal::reset() {
    m_controller->clear();
}

} // namespace zanth
