/*
 * Drives Model3dViewer from download through parsing to its ready or fallback state, against an
 * HTTP server on loopback, and once inside a QML window. The requested path selects the server's
 * answer, and viewer() builds a viewer whose resolver returns a URL on that server. A test then
 * calls start() and spins the event loop until the state changes. A message handler diverts the
 * viewer's log category into log_, so a test can compare the exact reason for a fallback. Both
 * log_ and the list of requested paths are shared by all tests and emptied by init().
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QGuiApplication>
#include <QtTest>

#include <cstring>
#include <memory>

#include "QmlModules.h"
#include "shared/widgets/model_3d/CpuModel3dView.h"
#include "shared/widgets/model_3d/Model3dViewer.h"

using namespace ch;

namespace {

// Builds a binary STL: an 80-byte header, a 4-byte count, then 50 bytes per triangle. Two
// triangles give 84 + 100 = 184 bytes. The buffer starts zeroed, so header, normals and attribute
// bytes need no writing.
QByteArray binaryStl(int triangles)
{
    QByteArray out(84 + 50 * qsizetype(triangles), '\0');
    qToLittleEndian<quint32>(quint32(triangles), out.data() + 80);
    for (int i = 0; i < triangles; ++i) {
        // Triangle i is shifted i units along x, so no two are alike: i = 3 has corners (3,0,0),
        // (4,0,0) and (3,1,0).
        const float corners[9] = {float(i), 0, 0, float(i) + 1, 0, 0, float(i), 1, 0};
        // The 12 skipped bytes are the record's normal. The nine floats fill bytes 12 to 47, which
        // leaves the last two for the attribute count.
        std::memcpy(out.data() + 84 + 50 * qsizetype(i) + 12, corners, sizeof corners);
    }
    return out;
}

// A file host on loopback with the answers the viewer must cope with; the path picks the mode.
class FileHost : public QObject {
public:
    QByteArray stl = binaryStl(2);
    // 84 + 50 * 90000 = 4500084 bytes: far below the download cap of 31457280, so this body tests
    // thinning of the mesh and not the size limit.
    QByteArray big = binaryStl(90000);
    // Request targets in order of arrival, query included. Tests count them to prove that a
    // download began, or that none did.
    QStringList requests;

    FileHost()
    {
        // Port 0 lets the system choose a free port, so parallel runs do not collide; url() reads
        // the chosen one back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can cover several waiting connections, hence the loop.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The host owns the socket from here on and nothing deletes it sooner, so the
                // paths that never disconnect keep their connection open while a test waits.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path)); }

private:
    // Takes what one readyRead delivers as the whole request. The target is the second word: "GET
    // /nolength.stl HTTP/1.1" gives "/nolength.stl". A request without one gives an empty path and
    // ends in the 500 branch.
    void serve(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        requests << path;
        // disconnectFromHost() closes only after the pending bytes are written, so the body
        // arrives in full. With length false, that close is the client's only sign that the body
        // has ended.
        auto reply = [socket](const QByteArray& status, const QByteArray& body, bool length = true) {
            QByteArray head = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
            if (length)
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            socket->write(head + "\r\n" + body);
            socket->disconnectFromHost();
        };
        // A prefix match, because one test adds a query to this path; the other file paths must
        // match exactly.
        if (path.startsWith(QLatin1String("/ok.stl")))
            reply("200 OK", stl);
        else if (path == QLatin1String("/big.stl"))
            reply("200 OK", big);
        else if (path == QLatin1String("/nolength.stl"))
            reply("200 OK", stl, false);
        else if (path == QLatin1String("/partial"))
            reply("206 Partial Content", stl);
        else if (path == QLatin1String("/missing"))
            reply("404 Not Found", "nope");
        else if (path == QLatin1String("/empty"))
            reply("200 OK", "");
        else if (path == QLatin1String("/faceless.obj"))
            reply("200 OK", "v 0 0 0\nv 1 0 0\nv 0 1 0\n");
        else if (path == QLatin1String("/declared-too-big"))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 31457281\r\n\r\n"); // and no body
        else if (path == QLatin1String("/streams-too-much"))
            reply("200 OK", QByteArray(31457281, 's'), false);
        else if (path == QLatin1String("/stall"))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nsolid");
        else if (path.startsWith(QLatin1String("/hop/"))) {
            // Counts down to the model: /hop/4 leads to /hop/3, /hop/2, /hop/1, /hop/0 and then
            // /ok.stl, which makes five redirects. /hop/N therefore costs N + 1.
            const int left = path.mid(5).toInt();
            const QByteArray next = left == 0 ? "/ok.stl" : "/hop/" + QByteArray::number(left - 1);
            // The Location is relative, so the client has to resolve it against the URL it just
            // requested.
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + next + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        } else
            reply("500 Internal Server Error", "");
    }
    QTcpServer server_;
};

// The URL is taken by value so that the coroutine frame holds its own copy, whatever becomes of
// the caller's.
QCoro::Task<QUrl> answer(QUrl url, QString)
{
    co_return url;
}

QCoro::Task<QUrl> refuse(QString)
{
    throw std::runtime_error("resolver failed");
    // Never reached, but its co_return is what makes this function a coroutine. Without it the
    // exception would leave the call itself instead of travelling through the task.
    co_return QUrl();
}

// A Qt message handler is a plain function without user data, so the log and the earlier handler
// have to be reachable through globals.
QStringList* g_log = nullptr;
QtMessageHandler g_previous = nullptr;
// Keeps only the viewer's category, because tests compare the whole list; messages of other
// categories go on to the earlier handler.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_log && context.category && QByteArray(context.category) == "corvidhall.model3d")
        g_log->append(text);
    else if (g_previous)
        g_previous(type, context, text);
}

} // namespace

class ViewerTest : public QObject {
    Q_OBJECT

    FileHost host_;
    QStringList log_;
    QtMessageHandler previous_ = nullptr;

    // The size is merely what the viewer is told about the attachment. It need not match the body
    // the host sends, so the check before the fetch and the limit during the download can be
    // tested separately.
    std::unique_ptr<Model3dViewer> viewer(const QString& filename, qint64 size, const QUrl& url)
    {
        auto v = std::make_unique<Model3dViewer>();
        v->setAttachmentId(QStringLiteral("att-1"));
        v->setFilename(filename);
        v->setSizeBytes(size);
        v->setResolver([url](QString id) { return answer(url, id); });
        return v;
    }

private slots:
    void initTestCase()
    {
        g_log = &log_;
        previous_ = qInstallMessageHandler(captureLog);
        g_previous = previous_;
    }
    void cleanupTestCase()
    {
        // The handler is taken out before g_log is cleared, and g_log must not outlive log_, which
        // it points to.
        qInstallMessageHandler(previous_);
        g_log = nullptr;
    }
    // Qt Test calls this before each data row as well, so exact log comparisons and request counts
    // start from nothing every time.
    void init()
    {
        log_.clear();
        host_.requests.clear();
    }

    // Case does not matter and the last suffix decides: "part.stl.zip" is a zip, and "stl" without
    // a dot has no suffix at all.
    void modelNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("model");
        QTest::newRow("upper STL") << "part.STL" << true;
        QTest::newRow("dotted 3MF") << "a.b.3MF" << true;
        QTest::newRow("obj") << "x.obj" << true;
        QTest::newRow("zip") << "part.stl.zip" << false;
        QTest::newRow("bare") << "stl" << false;
    }
    void modelNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, model);
        QCOMPARE(Model3dViewer::isModelFilename(name), model);
    }

    void loadsAndThins_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("triangles");
        QTest::newRow("with length") << "/ok.stl?sig=secret" << 2;
        QTest::newRow("without length") << "/nolength.stl" << 2;
        // Five redirects are still followed; fallsBack() has the row with six, which is one too
        // many.
        QTest::newRow("five redirects") << "/hop/4" << 2;
        QTest::newRow("90000 thinned to 45000") << "/big.stl" << 45000;
    }
    void loadsAndThins()
    {
        QFETCH(QString, path);
        QFETCH(int, triangles);
        auto v = viewer(QStringLiteral("part.STL"), 100, host_.url(path));
        // Loading is also the state before start(), so this alone does not show that anything is
        // under way.
        QCOMPARE(v->state(), Model3dViewer::State::Loading);
        v->start();
        QTRY_COMPARE(v->state(), Model3dViewer::State::Ready);
        QCOMPARE(v->meshPtr()->triangleCount, triangles);
        // A successful load writes nothing to the category, even though the declared 100 bytes
        // differ from what arrived.
        QVERIFY(log_.isEmpty());
    }

    void fallsBack_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        // A partial answer, an error status, an empty body and too many redirects share one reason
        // text, so the log does not tell them apart.
        QTest::newRow("206") << "m.stl" << "/partial" << "[model3d] fallback (m.stl): fetch returned empty/null";
        QTest::newRow("404") << "m.stl" << "/missing" << "[model3d] fallback (m.stl): fetch returned empty/null";
        QTest::newRow("empty body") << "m.stl" << "/empty" << "[model3d] fallback (m.stl): fetch returned empty/null";
        // 31457281 is 30 * 1024 * 1024 + 1, one byte over the cap. No body follows, so the viewer
        // has to give up on the header alone.
        QTest::newRow("declared over the cap")
            << "m.stl" << "/declared-too-big" << "[model3d] fallback (m.stl): model download exceeded the size cap";
        // No length is declared here, so only counting the received bytes can reveal the excess.
        QTest::newRow("streams over the cap")
            << "m.stl" << "/streams-too-much" << "[model3d] fallback (m.stl): model download exceeded the size cap";
        QTest::newRow("six redirects") << "m.stl" << "/hop/5" << "[model3d] fallback (m.stl): fetch returned empty/null";
        // Three vertex lines of 8 bytes each make the 24 bytes in the message; with no face line
        // there is nothing to draw.
        QTest::newRow("no faces") << "m.obj" << "/faceless.obj" << "[model3d] fallback (m.obj): parser returned null (ext=obj, 24 bytes)";
        // The host sends 5 of 1000 promised bytes and then keeps the connection open, so only the
        // stall timeout can end this load.
        QTest::newRow("stalled body") << "m.stl" << "/stall" << "[model3d] fallback (m.stl): model download timed out";
    }
    void fallsBack()
    {
        QFETCH(QString, filename);
        QFETCH(QString, path);
        QFETCH(QString, line);
        auto v = viewer(filename, 100, host_.url(path));
        // Shortened so that the stalled row ends quickly. The wait below is far longer, to leave
        // time for the 30 MB body.
        v->setStallTimeout(std::chrono::milliseconds(300));
        v->start();
        QTRY_COMPARE_WITH_TIMEOUT(v->state(), Model3dViewer::State::Fallback, 15000);
        // Comparing the whole list also proves that a load reports its fallback exactly once.
        QCOMPARE(log_, QStringList{line});
    }

    void preFetchTest()
    {
        auto big = viewer(QStringLiteral("big.stl"), 31457281, host_.url(QStringLiteral("/ok.stl")));
        big->start();
        // Checked without waiting: a refusal on size or extension is decided inside start().
        QCOMPARE(big->state(), Model3dViewer::State::Fallback);
        QCOMPARE(log_, QStringList{QStringLiteral("[model3d] fallback (pre-fetch): ext=stl size=31457281 file=big.stl")});
        auto other = viewer(QStringLiteral("notes.txt"), 10, host_.url(QStringLiteral("/ok.stl")));
        other->start();
        // An extension the viewer does not support is logged as null, not as "txt".
        QCOMPARE(log_.last(), QStringLiteral("[model3d] fallback (pre-fetch): ext=null size=10 file=notes.txt"));
        // Gives a stray request time to reach the host before the list is checked for being empty.
        QTest::qWait(50);
        QVERIFY(host_.requests.isEmpty());
        // Exactly at the cap is downloaded.
        auto edge = viewer(QStringLiteral("edge.stl"), 31457280, host_.url(QStringLiteral("/ok.stl")));
        edge->start();
        QTRY_COMPARE(edge->state(), Model3dViewer::State::Ready);
        QCOMPARE(host_.requests.size(), 1);
    }

    void resolverFailure()
    {
        Model3dViewer v;
        v.setFilename(QStringLiteral("r.3mf"));
        // The text of the exception thrown by the resolver becomes the reason in the log line.
        v.setResolver([](QString id) { return refuse(id); });
        v.start();
        QTRY_COMPARE(v.state(), Model3dViewer::State::Fallback);
        QCOMPARE(log_, QStringList{QStringLiteral("[model3d] fallback (r.3mf): resolver failed")});
    }

    void removedWhileLoadingDropsTheResult()
    {
        auto v = viewer(QStringLiteral("m.stl"), 100, host_.url(QStringLiteral("/stall")));
        v->start();
        // Once the host has seen the request, the download is known to be in flight when the
        // viewer is destroyed.
        QTRY_COMPARE(host_.requests.size(), 1);
        v.reset();
        auto w = viewer(QStringLiteral("m.stl"), 100, host_.url(QStringLiteral("/big.stl")));
        w->start();
        QTRY_COMPARE(host_.requests.size(), 2);
        QTest::qWait(20);
        w.reset(); // perhaps while parsing
        // Leaves time for a late result or timeout to surface; it would show up as a log line.
        QTest::qWait(300);
        QVERIFY(log_.isEmpty());
    }

    void downloadOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://files.example/a.stl?sig=x" << true;
        QTest::newRow("http") << "http://files.example/a.stl" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("unc") << "file://host/share/a.stl" << false;
        QTest::newRow("protocol handler") << "ms-settings:privacy" << false;
        QTest::newRow("no scheme") << "a.stl" << false;
    }
    void downloadOpensWebAddressesOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        auto v = viewer(QStringLiteral("a.stl"), 10, QUrl(url));
        QList<QUrl> seen;
        // Replaces the system's opener, so the test records the URLs and starts no browser.
        v->setUrlOpener([&seen](const QUrl& u) {
            seen << u;
            return false; // a URL the system cannot open changes nothing
        });
        v->download();
        QTest::qWait(10);
        QCOMPARE(seen.size(), opened ? 1 : 0);
        QCOMPARE(v->state(), Model3dViewer::State::Loading);
    }

    void urlSecretsStayOutOfLogText()
    {
        // Both the query and the fragment must go, while scheme, host and path stay readable in
        // the message.
        const QUrl url(QStringLiteral("https://cdn.example/f/a.stl?X-Amz-Signature=abc&token=t#frag"));
        const QString text = stripUrlSecrets(QStringLiteral("Error transferring %1 - timeout").arg(url.toString()), url);
        QCOMPARE(text, QStringLiteral("Error transferring https://cdn.example/f/a.stl - timeout"));
    }

    // The frame in QML: loading, then the model with its hint and buttons; the card otherwise.
    void qmlFrame()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"QML(
import QtQuick
import QtQuick.Controls
import CorvidHall.Model3d
ApplicationWindow {
    width: 600; height: 500; visible: true
    property alias good: good
    property alias bad: bad
    property string goodUrl
    Column {
        Model3dViewer { id: good; filename: "cube.stl"; sizeBytes: 134; attachmentId: "a1"
                        resolveUrl: function(id) { return goodUrl } }
        Model3dViewer { id: bad; filename: "cube.txt"; sizeBytes: 10 }
    }
}
)QML", QUrl(QStringLiteral("qrc:/viewer-test.qml")));
        // goodUrl is set as an initial property so that it is in place before resolveUrl can be
        // called.
        std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("goodUrl"), host_.url(QStringLiteral("/ok.stl")).toString()}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* good = root->property("good").value<QQuickItem*>();
        auto* bad = root->property("bad").value<QQuickItem*>();
        QCOMPARE(good->width(), 480.0);
        QCOMPARE(good->objectName(), QStringLiteral("model3d-native-viewer"));
        // The view is not there at first; it appears once the model has been fetched and parsed,
        // hence the wait.
        QTRY_VERIFY(good->findChild<CpuModel3dView*>());
        auto* view = good->findChild<CpuModel3dView*>();
        QCOMPARE(view->mesh().value<MeshPtr>()->triangleCount, 2);
        QTRY_VERIFY(view->width() > 0);
        QCOMPARE(view->width() / view->height(), 4.0 / 3.0);
        auto* hint = good->findChild<QQuickItem*>(QStringLiteral("model3dHint"));
        QVERIFY(hint->isVisible());
        // One zoom step is enough to dismiss the hint, and it does so at once.
        view->scrollBy(10);
        QVERIFY(!hint->isVisible());
        // "cube.txt" is refused by its extension, so this viewer needs no resolver to reach its
        // fallback.
        QVERIFY(bad->property("fallback").toBool());
        QVERIFY(bad->findChild<QQuickItem*>(QStringLiteral("model3dDownloadCard"))->isVisible());
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded, which is
    // why main() is written out here.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewerTest.moc"
