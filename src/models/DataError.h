#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace ch {

// Thrown when a JSON object cannot be read into a record. The record is never produced in part:
// the failure passes to whoever asked for it, so a list read element by element fails whole.
class DataError : public std::runtime_error {
public:
    DataError(QString record, QString key, QString reason)
        : std::runtime_error(compose(record, key, reason).toStdString()),
          m_record(std::move(record)), m_key(std::move(key)), m_reason(std::move(reason)) {}

    // The record type that failed ("User"), the key path inside it ("status", "author.status",
    // "server_order[2]") and what was wrong with it.
    const QString& record() const noexcept { return m_record; }
    const QString& key() const noexcept { return m_key; }
    const QString& reason() const noexcept { return m_reason; }

    // The same failure seen from an enclosing record that read this one under <outerKey>.
    DataError nestedIn(const QString& outerRecord, const QString& outerKey) const {
        return DataError(outerRecord, m_key.isEmpty() ? outerKey : outerKey + QLatin1Char('.') + m_key,
                         m_record + QLatin1String(": ") + m_reason);
    }

private:
    static QString compose(const QString& record, const QString& key, const QString& reason) {
        return key.isEmpty() ? record + QLatin1String(": ") + reason
                             : record + QLatin1String(": \"") + key + QLatin1String("\": ") + reason;
    }

    QString m_record;
    QString m_key;
    QString m_reason;
};

} // namespace ch
