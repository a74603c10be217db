/*
 * Fills the local service's world as the seed asks, starts the service, then answers lookups by
 * name straight from that in-process world.
 */
#include "support/DevServiceFixture.h"

#include "devservice/world/DemoCommunities.h"

#include <QtGlobal>

namespace ch::test {

DevServiceFixture::DevServiceFixture(Seed seed) : m_service(std::make_unique<devservice::DevService>())
{
    // The seeds build on each other: Communities passes both tests, Demo only this one, Empty
    // neither.
    if (seed != Seed::Empty)
        m_service->world().seedDemo();
    if (seed == Seed::Communities)
        devservice::seedCommunities(m_service->world());
    if (!m_service->start(0))
        qFatal("the local service did not start: %s", qPrintable(m_service->errorString()));
}

DevServiceFixture::~DevServiceFixture()
{
    m_service->stop();
}

QUrl DevServiceFixture::url(const QString& baseUrl, const QString& path)
{
    // Strict parsing turns a badly encoded path, such as one with a stray '%', into an invalid URL
    // instead of quietly correcting it.
    return QUrl(baseUrl + path, QUrl::StrictMode);
}

devservice::CommunityServer& DevServiceFixture::serverNamed(const QString& name)
{
    for (devservice::CommunityServer& s : world().servers())
        if (s.name == name)
            return s;
    qFatal("no server %s", qPrintable(name));
}

QString DevServiceFixture::channelOf(const QString& serverName, const QString& channelName)
{
    // An unknown server aborts inside serverNamed, so an empty result means only the channel is
    // missing.
    for (const devservice::Channel& ch : serverNamed(serverName).channels)
        if (ch.name == channelName)
            return ch.channelId;
    return {};
}

const devservice::User* DevServiceFixture::demoUser() const
{
    return m_service->world().userByEmail(QStringLiteral("demo@corvidhall.test"));
}

}  // namespace ch::test
