/*
 * Saves the whole world as two rows of a SQLite file, one with the shape of the types and one with
 * the CBOR data, and restores it from there. Saving, loading and the shape all go through
 * eachKeptArea, so they agree on the areas and their order. Loading tries the file on a scratch
 * world before it touches the real one, and both directions remember the last bytes so that an
 * unchanged world is not written again.
 */
#include "devservice/WorldFile.h"

#include "devservice/World.h"
#include "devservice/WorldCodec.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/ChatShowcase.h"
#include "devservice/world/DmData.h"
#include "devservice/world/ForumData.h"
#include "devservice/world/GatewayData.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ModerationData.h"
#include "devservice/world/ServerData.h"
#include "devservice/world/SocialData.h"
#include "devservice/world/SoundboardData.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <type_traits>

namespace ch::devservice {

namespace {

// The world's own records and every area that keeps something worth a restart, in a fixed order.
// An area missing here starts from its own seeding after a restart.
template <class Visit>
void eachKeptArea(World& world, Visit&& visit)
{
    // The order fixes each area's place in the stored array, and a change to it normally changes
    // the shape too. part() makes an area on first use, so merely walking through here creates all
    // of them.
    visit(world);
    visit(world.part<AccountData>());
    visit(world.part<AdminData>());
    visit(world.part<ChatShowcaseData>());
    visit(world.part<DmData>());
    visit(world.part<ForumData>());
    visit(world.part<GatewayData>());
    visit(world.part<MessageData>());
    visit(world.part<ModerationData>());
    visit(world.part<ServerData>());
    visit(world.part<SocialData>());
    visit(world.part<SoundboardData>());
}

QString shapeOf(World& world)
{
    QString shape;
    eachKeptArea(world, [&shape](auto& area) {
        shape += area.persisted(
            [](auto&... fields) { return codec::signatureOfAll<std::remove_reference_t<decltype(fields)>...>(); });
    });
    return shape;
}

QByteArray encodeWorld(World& world)
{
    QCborArray areas;
    eachKeptArea(world, [&areas](auto& area) {
        areas.append(area.persisted([](auto&... fields) { return codec::encodeAll(fields...); }));
    });
    return QCborValue(areas).toCbor();
}

bool decodeWorld(World& world, const QByteArray& bytes)
{
    const QCborArray areas = QCborValue::fromCbor(bytes).toArray();
    qsizetype index = 0;
    bool complete = true;
    eachKeptArea(world, [&](auto& area) {
        const QCborValue value = areas.at(index++);
        // The call stands left of && so that each area is decoded even after an earlier one
        // failed. An area beyond the end of the array reads as undefined and fails the length
        // check.
        complete = area.persisted([&value](auto&... fields) { return codec::decodeAll(value, fields...); }) && complete;
    });
    return complete && index == areas.size();
}

// Runs `work` on an open connection to the file, closed and released again afterwards.
template <class Work>
auto withDatabase(const QString& path, QString& error, Work&& work)
{
    const QString name = QStringLiteral("devservice-world-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Value-initialised, so a file that cannot be opened yields false or an empty result.
    std::invoke_result_t<Work, QSqlDatabase&> result{};
    {
        // The inner block destroys this handle before removeDatabase, which expects that no handle
        // to the connection is left. The unique name keeps it apart from other connections.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            result = work(db);
        else
            error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

const QString createTable = QStringLiteral("CREATE TABLE IF NOT EXISTS world (key TEXT PRIMARY KEY, value BLOB NOT NULL)");

}  // namespace

WorldFile::WorldFile(QString path)
    : m_path(std::move(path))
{
}

WorldFile::Loaded WorldFile::load(World& world)
{
    if (!QFileInfo::exists(m_path))
        return Loaded::NoFile;
    struct Stored {
        bool read = false;
        QString shape;
        QByteArray data;
    };
    const Stored stored = withDatabase(m_path, m_error, [this](QSqlDatabase& db) {
        Stored s;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT key, value FROM world"))) {
            m_error = query.lastError().text();
            return s;
        }
        while (query.next()) {
            if (query.value(0).toString() == QLatin1String("shape"))
                s.shape = QString::fromUtf8(query.value(1).toByteArray());
            else if (query.value(0).toString() == QLatin1String("data"))
                s.data = query.value(1).toByteArray();
        }
        // Without a data row the file counts as unreadable; without a shape row it fails the shape
        // comparison instead.
        s.read = !s.data.isEmpty();
        return s;
    });
    if (!stored.read)
        return Loaded::Unreadable;
    // Checked on a scratch world first, so that `world` stays untouched when the file is refused.
    {
        World scratch;
        // Must come before decoding, which goes by position and would turn mismatched items into
        // default values.
        if (stored.shape != shapeOf(scratch))
            return Loaded::OtherVersion;
        if (!decodeWorld(scratch, stored.data))
            return Loaded::Unreadable;
    }
    // Every kept area exists before any is filled: an area made later would seed itself into the
    // restored world. Made on the empty world, they seed nothing that the file does not replace.
    eachKeptArea(world, [](auto&) {});
    // The result needs no check, as the same bytes were just decoded completely into the scratch
    // world.
    decodeWorld(world, stored.data);
    m_lastSaved = stored.data;
    return Loaded::Restored;
}

QByteArray WorldFile::snapshot(World& world)
{
    return encodeWorld(world);
}

bool WorldFile::save(World& world)
{
    const QByteArray data = encodeWorld(world);
    if (data == m_lastSaved)
        return true;
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QString shape = shapeOf(world);
    const bool written = withDatabase(m_path, m_error, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(createTable) || !db.transaction()) {
            m_error = query.lastError().text();
            return false;
        }
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO world (key, value) VALUES (?, ?)"));
        // Both rows are written in one transaction, so the file never pairs new data with an old
        // shape. The primary key makes each insert replace the earlier row.
        for (const auto& [key, value] : {std::pair{QStringLiteral("shape"), shape.toUtf8()}, std::pair{QStringLiteral("data"), data}}) {
            query.addBindValue(key);
            query.addBindValue(value);
            if (!query.exec()) {
                m_error = query.lastError().text();
                db.rollback();
                return false;
            }
        }
        if (!db.commit()) {
            m_error = db.lastError().text();
            return false;
        }
        return true;
    });
    // Remembered only after a successful commit, so the next call tries again after a failure.
    if (written)
        m_lastSaved = data;
    return written;
}

bool WorldFile::setAside()
{
    const QString old = m_path + QStringLiteral(".old");
    // QFile::rename does not overwrite, so an earlier copy has to go first.
    QFile::remove(old);
    return QFile::rename(m_path, old);
}

bool WorldFile::remove()
{
    // A file that does not exist counts as removed.
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

}  // namespace ch::devservice
