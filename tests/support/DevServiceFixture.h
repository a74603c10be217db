#pragma once

#include "devservice/DevService.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace ch::test {

// Starts the local service in this process on free loopback ports, with the demo world unless
// told otherwise, and stops it when destroyed. A failure to start ends the test run.
class DevServiceFixture {
public:
    // Demo: the demo account and its two servers; Communities: with the servers of others where
    // it is a member (devservice/world/DemoCommunities.h); Empty: nothing.
    enum class Seed { Demo, Communities, Empty };

    explicit DevServiceFixture(Seed seed = Seed::Demo);
    ~DevServiceFixture();
    DevServiceFixture(const DevServiceFixture&) = delete;
    DevServiceFixture& operator=(const DevServiceFixture&) = delete;

    devservice::DevService& service() { return *m_service; }
    devservice::Control& control() { return m_service->control(); }
    devservice::World& world() { return m_service->world(); }
    devservice::Router& router() { return m_service->router(); }

    QString globalUrl() const { return m_service->globalUrl(); }
    QStringList csUrls() const { return m_service->csUrls(); }
    // The base URL with `path` appended.
    static QUrl url(const QString& baseUrl, const QString& path);
    static QUrl gatewayUrl(const QString& baseUrl) { return QUrl(devservice::DevService::gatewayUrl(baseUrl)); }

    // The demo account (null in an empty world) and a fresh token pair for a user.
    const devservice::User* demoUser() const;
    devservice::TokenPair signIn(const QString& userId) { return control().issueTokens(userId); }

    // A server of the world by its name (a missing one ends the test run), and the id of one of
    // its channels by name, empty when it has none of that name.
    devservice::CommunityServer& serverNamed(const QString& name);
    QString channelOf(const QString& serverName, const QString& channelName);

private:
    std::unique_ptr<devservice::DevService> m_service;
};

}  // namespace ch::test
