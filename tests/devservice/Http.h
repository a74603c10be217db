/*
 * Sends requests and turns each reply into a plain value that a test can compare. start() puts a
 * request on its way and returns the live reply; finish() runs the event loop until it is done,
 * copies what is needed into an HttpResult and gives the reply up for deletion, so it must be
 * called once per reply. send() chains the two, and get() builds on it. Use the halves separately
 * to keep several requests open at once.
 */
#pragma once
// A small HTTP caller for the tests of the local service: plain QNetworkAccessManager requests over
// loopback, awaited with QCoro.

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>

namespace ch::test {

struct HttpResult {
    int status = 0;  // 0 when no answer arrived
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // A body that is empty or not a JSON object gives an empty object, so a check on one of its
    // keys fails instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Returns the first match. An absent header and an empty one look the same.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

class Http {
public:
    Http()
    {
        // Keeps loopback requests away from a proxy set on the machine.
        m_manager.setProxy(QNetworkProxy::NoProxy);
        m_manager.setTransferTimeout(20000);
    }

    QNetworkReply* start(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                         const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        QNetworkRequest request(url);
        // A request without a body declares no content type.
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        return m_manager.sendCustomRequest(request, method, body);
    }

    static HttpResult finish(QNetworkReply* reply)
    {
        // Longer than the 20-second transfer timeout, so a stalled request normally ends with its
        // own error first.
        QCoro::waitFor(qCoro(reply).waitForFinished(std::chrono::seconds(30)));
        HttpResult result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        result.body = reply->readAll();
        result.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return result;
    }

    HttpResult send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                    const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        return finish(start(method, url, body, headers));
    }

    HttpResult get(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        return send("GET", url, {}, headers);
    }

    static QList<QPair<QByteArray, QByteArray>> bearer(const QString& token)
    {
        return {{QByteArrayLiteral("Authorization"), "Bearer " + token.toLatin1()}};
    }

    static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

private:
    QNetworkAccessManager m_manager;
};

}  // namespace ch::test
