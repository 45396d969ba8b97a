#pragma once

#include <QString>

#include <optional>

namespace zanth {

// A phone number; a Russian number in any usual spelling is kept as its eleven digits.
class Phone {
public:
    explicit Phone(const std::optional<QString>& text = std::nullopt);

    // Absent for an absent or empty text.
    static std::optional<Phone> fromJson(const std::optional<QString>& text);

    const std::optional<QString>& phone() const { return m_phone; }
    bool isValid() const;
    // "+7 (AAA) BBB-CC-DD"; "-" when not valid.
    QString format() const;
    QString toString() const { return format(); }

    bool operator==(const Phone& other) const { return m_phone == other.m_phone; }

private:
    std::optional<QString> m_phone;
};

size_t qHash(const Phone& phone, size_t seed = 0);

} // namespace zanth
