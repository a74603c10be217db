// The server, role, member, channel and category records as QML sees them: typed properties of
// the module's value types, absent fields as undefined, enumerations by name, lists read-only.
#include "models/Channel.h"
#include "models/Server.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QTest>

#include <memory>

#include "QmlModules.h"

using namespace ch;

// moc stops at raw strings that span lines, so every literal below stays on one line.
namespace {

// Parses one literal through the record's own fromJson. Qt turns malformed JSON into an empty
// object here rather than an error, so a typo in a literal shows up later as missing fields in the
// rows.
template <class R>
R read(const char* json) {
    return R::fromJson(QJsonDocument::fromJson(json).object());
}

// No icon URL, handle, join mode, health status or whisper-channel flag is given, so the rows on
// those check what an absent key reads as: undefined for the first two, then open, unknown and
// true.
const Server kServer = read<Server>(R"({"server_id": "srv1", "name": "Harbour", "cs_url": "https://cs.example", )"
    R"("icon_thumb_url": "https://cdn/t.png", "max_upload_bytes": 1048576, "allowed_mime_categories": ["image", "video"], )"
    R"("whisper_users_allowed": false, "last_ping_at": "2024-05-01T12:30:00.123456Z"})");
const Role kRole = read<Role>(
    R"({"role_id": "r1", "server_id": "srv1", "name": "Mods", "color": 16711680, "position": 3, "mentionable": true})");
const Member kMember = read<Member>(R"({"server_id": "srv1", "user_id": "u1234567", "joined_at": "2024-01-02T03:04:05Z", )"
    R"("role_ids": ["r1", "r2"], "status": "idle", "display_name": "Wren"})");
// The category is an explicit null while the allowed-categories override is absent; both must read
// as undefined in QML.
const Channel kChannel = read<Channel>(R"({"channel_id": "c1", "server_id": "srv1", "type": "voice", "name": "Lounge", )"
    R"("position": 2, "created_at": "2024-01-02T03:04:05Z", "user_limit": 8, "allow_voice_messages_override": false, )"
    R"("category_id": null})");
const ChannelCategory kCategory =
    read<ChannelCategory>(R"({"category_id": "k1", "server_id": "srv1", "name": "Text", "position": 0})");

// The property names must match the setProperty() calls in init(): an undeclared name would only
// become a dynamic property of the object.
constexpr const char* kHolder = "import QtQml\n"
                                "import CorvidHall.Models\n"
                                "QtObject {\n"
                                "    property server srv\n"
                                "    property role rl\n"
                                "    property member mem\n"
                                "    property channel chan\n"
                                "    property channelCategory cat\n"
                                "}\n";
} // namespace

class ModelQmlTypesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsFields_data();
    void readsFields();
    void listsAreReadOnly();
    void recordsSurviveTheTrip();

private:
    QVariant eval(const QString& expression);

    // Declared before the holder, so that the holder is destroyed first if the members ever go
    // without cleanup().
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_holder;
};

// Runs before each test function and each data row, so the attempted list changes in one test
// cannot reach the next.
void ModelQmlTypesTest::init() {
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get());
    component.setData(kHolder, QUrl());
    m_holder.reset(component.create());
    // A failed check here makes Qt Test skip the test body, which would otherwise evaluate against
    // a null holder.
    QVERIFY2(m_holder, qPrintable(component.errorString()));
    m_holder->setProperty("srv", QVariant::fromValue(kServer));
    m_holder->setProperty("rl", QVariant::fromValue(kRole));
    m_holder->setProperty("mem", QVariant::fromValue(kMember));
    m_holder->setProperty("chan", QVariant::fromValue(kChannel));
    m_holder->setProperty("cat", QVariant::fromValue(kCategory));
}

void ModelQmlTypesTest::cleanup() {
    // The holder goes before the engine, since its QML context depends on the engine.
    m_holder.reset();
    m_engine.reset();
}

// The holder is the scope object, which lets an expression say srv or mem unqualified. An error is
// only logged and the result is then undefined, which fails the comparison because every expected
// text is non-empty.
QVariant ModelQmlTypesTest::eval(const QString& expression) {
    QQmlExpression e(qmlContext(m_holder.get()), m_holder.get(), expression);
    const QVariant v = e.evaluate();
    if (e.hasError())
        qWarning() << e.error().toString();
    return v;
}

void ModelQmlTypesTest::readsFields_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // The expression doubles as the row's name, so a failing row shows what it evaluated.
    const auto row = [](const char* expression, const char* expected) {
        QTest::newRow(expression) << QString::fromUtf8(expression) << QString::fromUtf8(expected);
    };
    row("srv.name", "Harbour");
    row("srv.iconThumbUrl", "https://cdn/t.png");
    // Strict equality tells undefined apart from null and from an empty string.
    row("srv.iconUrl === undefined && srv.handle === undefined", "true");
    row("srv.maxUploadBytes", "1048576");
    row("srv.allowedMimeCategories.join('|')", "image|video");
    row("srv.whisperUsersAllowed + '/' + srv.whisperChannelAllowed", "false/true");
    row("srv.joinMode + '/' + srv.healthStatus", "open/unknown");
    // The UTC getters keep the row independent of the machine's time zone. Of 12:30:00.123456 the
    // hour gives 12 and the fraction is cut to 123 milliseconds.
    row("srv.lastPingAt.getUTCHours() + ':' + srv.lastPingAt.getUTCMilliseconds()", "12:123");
    row("rl.color", "16711680");
    row("rl.position", "3");
    row("rl.mentionable + '/' + rl.isBase", "true/false");
    // With no server display name given, the effective name comes out as the display name.
    row("mem.effectiveName", "Wren");
    row("mem.displayName", "Wren");
    row("mem.globalHandle === undefined && mem.serverDisplayName === undefined", "true");
    row("mem.status", "idle");
    row("mem.roleIds.join('|')", "r1|r2");
    row("mem.joinedAt.getUTCFullYear()", "2024");
    row("chan.type", "voice");
    row("chan.categoryId === undefined", "true");
    // false is a value of its own here, unlike a missing override.
    row("chan.allowVoiceMessagesOverride === false", "true");
    row("chan.allowedCategoriesOverride === undefined", "true");
    // Only the 8 comes from the JSON; 48 and true are the values of absent keys.
    row("chan.userLimit + '/' + chan.voiceBitrateKbps + '/' + chan.voiceDtx", "8/48/true");
    row("chan.permissionsVersion + '/' + chan.myPermissions", "1/0");
    row("cat.name + '/' + cat.position", "Text/0");
    row("cat.parentCategoryId === undefined", "true");
}

void ModelQmlTypesTest::readsFields() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(eval(expression).toString(), expected);
}

void ModelQmlTypesTest::listsAreReadOnly() {
    // Whether the engine throws or ignores the call does not matter, so the exception is swallowed
    // and the lengths below decide.
    eval(QStringLiteral("try { mem.roleIds.push('r9') } catch (e) {}"));
    eval(QStringLiteral("try { srv.allowedMimeCategories.pop() } catch (e) {}"));
    QCOMPARE(eval(QStringLiteral("mem.roleIds.length")).toInt(), 2);
    QCOMPARE(eval(QStringLiteral("srv.allowedMimeCategories.length")).toInt(), 2);
    // Looks at the C++ side too, in case the script changed the stored record and not just its own
    // view of it.
    QCOMPARE(m_holder->property("mem").value<Member>().roleIds(), QStringList({"r1", "r2"}));
}

void ModelQmlTypesTest::recordsSurviveTheTrip() {
    // What a view hands back (a signal argument, a model role) is the record it was given.
    QCOMPARE(m_holder->property("srv").value<Server>(), kServer);
    QCOMPARE(m_holder->property("rl").value<Role>(), kRole);
    QCOMPARE(m_holder->property("mem").value<Member>(), kMember);
    QCOMPARE(m_holder->property("chan").value<Channel>(), kChannel);
    QCOMPARE(m_holder->property("cat").value<ChannelCategory>(), kCategory);
    // Unlike the reads above, this one passes through a script expression, so the record must
    // survive conversion to a script value and back.
    QCOMPARE(eval(QStringLiteral("srv")).value<Server>(), kServer);
}

QTEST_MAIN(ModelQmlTypesTest)
#include "ModelQmlTypesTest.moc"
