// Writing 10,000 messages of one channel in one batch, through the cache database (worker thread,
// Qt Sql) and through the raw SQLite C API on the same schema, the floor; reading the newest page
// of 50 of a channel from files of 10k, 100k and 1M cached rows, side by side with the floor (the
// raw C API on the same file, its statement prepared once like the project's); and opening a file
// up to the first answer (the integrity check included).
// Goals: the page read at most 1.5x the floor (including the hop to the worker thread), and
// through the repository the client uses at most 2x, at every size; exits non-zero when missed.
//
//   bench_cache [rounds]      (CH_BENCH_HOP=1 also prints single round trips to the worker)

#include "core/database/AppDatabase.h"
#include "core/database/MessageCacheRepository.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "../SideBySide.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;

namespace {

constexpr int rowCount = 10000;
constexpr int pageSize = 50;
// The page read is short beside the scheduler's wake-up jitter: each run reads it this many times
// and keeps the median.
constexpr int readRepeats = 51;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
const QString channel = QStringLiteral("channel-1");

QList<CachedMessage> makeRows()
{
    QList<CachedMessage> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        std::optional<QString> attachments;
        if (i % 10 == 0)
            attachments = QStringLiteral("[{\"attachment_id\":\"a%1\",\"filename\":\"photo.jpg\",\"content_type\":\"image/jpeg\","
                                         "\"size_bytes\":123456,\"status\":\"available\",\"thumbnail_key\":null,"
                                         "\"created_at\":\"2024-01-01T00:00:00.000Z\",\"kind\":\"file\"}]")
                              .arg(i);
        rows.append(CachedMessage(QStringLiteral("msg-%1").arg(i, 8, 10, QLatin1Char('0')), channel,
                                  QStringLiteral("user-%1").arg(i % 17),
                                  QStringLiteral("A message of ordinary length, number %1, with some words in it.").arg(i),
                                  1'700'000'000'000 + i * 1000, QStringLiteral("user"), attachments));
    }
    return rows;
}

template <class T>
T await(QCoro::Task<T> task)
{
    std::optional<T> out;
    QEventLoop loop;
    auto run = [](QCoro::Task<T> t, std::optional<T>& o, QEventLoop& l) -> QCoro::Task<void> {
        o = co_await std::move(t);
        l.quit();
    }(std::move(task), out, loop);
    if (!out)
        loop.exec();
    return std::move(*out);
}

void await(QCoro::Task<void> task)
{
    bool done = false;
    QEventLoop loop;
    auto run = [](QCoro::Task<void> t, bool& d, QEventLoop& l) -> QCoro::Task<void> {
        co_await std::move(t);
        d = true;
        l.quit();
    }(std::move(task), done, loop);
    if (!done)
        loop.exec();
}

struct Figures {
    double writeMs;
    double readMs;
};

void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

void bindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

std::optional<QString> columnOptional(sqlite3_stmt* s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    return columnText(s, i);
}

// The floor of the page read: the raw C API on the same file, the statement prepared once.
class RawPageReader {
public:
    explicit RawPageReader(const QString& path)
    {
        check(sqlite3_open(path.toUtf8().constData(), &db_), db_, "open");
        check(sqlite3_prepare_v2(db_,
                                 "SELECT id, channel_id, sender_id, content, timestamp, type, attachments_json, "
                                 "mentions_json, call_meta_json FROM messages WHERE channel_id = ? "
                                 "ORDER BY timestamp DESC, id DESC LIMIT ?",
                                 -1, &read_, nullptr),
              db_, "prepare");
    }
    ~RawPageReader()
    {
        sqlite3_finalize(read_);
        sqlite3_close(db_);
    }
    QList<CachedMessage> page()
    {
        bindText(read_, 1, channel);
        sqlite3_bind_int(read_, 2, pageSize);
        QList<CachedMessage> rows;
        rows.reserve(pageSize);
        while (sqlite3_step(read_) == SQLITE_ROW) {
            rows.append(CachedMessage(columnText(read_, 0), columnText(read_, 1), columnText(read_, 2), columnText(read_, 3),
                                      sqlite3_column_int64(read_, 4), columnText(read_, 5), columnOptional(read_, 6),
                                      columnOptional(read_, 7), columnOptional(read_, 8)));
        }
        sqlite3_reset(read_);
        std::reverse(rows.begin(), rows.end());
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

// The floor: the same schema, pragmas, statements and result rows, straight on the C API.
Figures rawRun(const QString& path, const QList<CachedMessage>& rows)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    exec(db, "PRAGMA journal_mode = WAL");
    exec(db, "PRAGMA synchronous = NORMAL");
    exec(db, "CREATE TABLE messages (id TEXT NOT NULL, channel_id TEXT NOT NULL, sender_id TEXT NOT NULL, "
             "content TEXT NOT NULL, timestamp INTEGER NOT NULL, type TEXT NOT NULL DEFAULT 'text', "
             "attachments_json TEXT NULL, mentions_json TEXT NULL, call_meta_json TEXT NULL, PRIMARY KEY (id))");
    exec(db, "CREATE INDEX messages_channel_timestamp ON messages (channel_id, timestamp)");

    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* plain = nullptr;
    sqlite3_stmt* withAttachments = nullptr;
    const char* update = " ON CONFLICT(id) DO UPDATE SET channel_id = excluded.channel_id, sender_id = excluded.sender_id, "
                         "content = excluded.content, timestamp = excluded.timestamp, type = excluded.type";
    const std::string plainSql = std::string("INSERT INTO messages (id, channel_id, sender_id, content, timestamp, type) "
                                             "VALUES (?, ?, ?, ?, ?, ?)") + update;
    const std::string attachSql = std::string("INSERT INTO messages (id, channel_id, sender_id, content, timestamp, type, "
                                              "attachments_json) VALUES (?, ?, ?, ?, ?, ?, ?)") + update
        + ", attachments_json = excluded.attachments_json";
    exec(db, "BEGIN");
    check(sqlite3_prepare_v2(db, plainSql.c_str(), -1, &plain, nullptr), db, "prepare");
    check(sqlite3_prepare_v2(db, attachSql.c_str(), -1, &withAttachments, nullptr), db, "prepare");
    for (const CachedMessage& row : rows) {
        sqlite3_stmt* s = row.attachmentsJson() ? withAttachments : plain;
        bindText(s, 1, row.id());
        bindText(s, 2, row.channelId());
        bindText(s, 3, row.senderId());
        bindText(s, 4, row.content());
        sqlite3_bind_int64(s, 5, row.timestamp());
        bindText(s, 6, row.type());
        if (row.attachmentsJson())
            bindText(s, 7, *row.attachmentsJson());
        check(sqlite3_step(s), db, "insert");
        sqlite3_reset(s);
    }
    sqlite3_finalize(plain);
    sqlite3_finalize(withAttachments);
    exec(db, "COMMIT");
    const double writeMs = timer.nsecsElapsed() / 1e6;

    std::vector<double> readTimes;
    QList<CachedMessage> page;
    {
        RawPageReader reader(path);
        for (int r = 0; r < readRepeats; ++r) {
            timer.restart();
            page = reader.page();
            readTimes.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double readMs = median(readTimes);
    sqlite3_close(db);
    if (page.size() != pageSize)
        std::exit(2);
    return {writeMs, readMs};
}

Figures cacheRun(const QString& path, const QList<CachedMessage>& rows)
{
    AppDatabase db(openConnection(path));
    (void)await(db.countMessages(channel));  // opens the file and makes the schema
    QElapsedTimer timer;
    timer.start();
    await(db.upsertMessages(rows));
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::vector<double> readTimes;
    QList<CachedMessage> page;
    for (int r = 0; r < readRepeats; ++r) {
        timer.restart();
        page = await(db.latestMessages(channel, pageSize));
        readTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double readMs = median(readTimes);
    if (page.size() != pageSize)
        std::exit(2);
    if (qEnvironmentVariableIsSet("CH_BENCH_HOP")) {
        for (int i = 0; i < 5; ++i) {
            timer.restart();
            (void)await(db.countMessages(QStringLiteral("none")));
            const double countMs = timer.nsecsElapsed() / 1e6;
            timer.restart();
            (void)await(db.latestMessages(channel, pageSize));
            std::printf("count round trip %.3f ms, page %.3f ms\n", countMs, timer.nsecsElapsed() / 1e6);
        }
    }
    return {writeMs, readMs};
}

// The repository's whole write: the batch, the last known id and the pruning to 1000 rows.
Figures repositoryRun(const QString& path, const QList<CachedMessage>& rows)
{
    auto db = std::make_shared<AppDatabase>(openConnection(path));
    MessageCacheRepository cache(db);
    (void)await(db->countMessages(channel));
    QElapsedTimer timer;
    timer.start();
    await(cache.insertMessages(rows));
    const double writeMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const QList<CachedMessage> page = await(cache.getMessages(channel));
    const double readMs = timer.nsecsElapsed() / 1e6;
    if (page.size() != pageSize)
        std::exit(2);
    return {writeMs, readMs};
}


// The three runs alternate, so that the load of the machine falls on all of them alike.
struct Measured {
    Figures raw, cache, repository;
};

Measured measure(const QList<CachedMessage>& rows, int runs)
{
    std::vector<double> w[3], r[3];
    for (int i = 0; i < runs; ++i) {
        int k = 0;
        for (auto run : {rawRun, cacheRun, repositoryRun}) {
            QTemporaryDir dir;
            const Figures f = run(dir.filePath(QStringLiteral("bench.sqlite")), rows);
            w[k].push_back(f.writeMs);
            r[k].push_back(f.readMs);
            ++k;
        }
    }
    return {{median(w[0]), median(r[0])}, {median(w[1]), median(r[1])}, {median(w[2]), median(r[2])}};
}

// A cache of `total` rows as the client keeps them: channels of at most 1000 rows (the pruning
// limit), written through the cache database in batches.
void fillCache(AppDatabase& db, int total)
{
    constexpr int perChannel = 1000;
    for (int first = 0; first < total; first += perChannel) {
        QList<CachedMessage> rows;
        const QString channelId = first == 0 ? channel : QStringLiteral("channel-%1").arg(first / perChannel + 1);
        for (int i = first; i < std::min(total, first + perChannel); ++i)
            rows.append(CachedMessage(QStringLiteral("msg-%1").arg(i, 8, 10, QLatin1Char('0')), channelId,
                                      QStringLiteral("user-%1").arg(i % 17),
                                      QStringLiteral("A message of ordinary length, number %1, with some words in it.").arg(i),
                                      1'700'000'000'000 + qint64(i) * 1000, QStringLiteral("user"), std::nullopt));
        await(db.upsertMessages(rows));
    }
}

// The newest page of 50 from a cache of `total` rows: the floor, the cache database and the
// repository, in turn, `rounds` times.
void pageReads(int total, int rounds, chbench::Goals& goals)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.sqlite"));
    auto db = std::make_shared<AppDatabase>(openConnection(path));
    fillCache(*db, total);
    MessageCacheRepository repository(db);
    RawPageReader raw(path);
    const auto mustBePage = [](const QList<CachedMessage>& rows) {
        if (rows.size() != pageSize)
            std::exit(2);
    };
    chbench::SideBySide sides("newest page of " + std::to_string(pageSize) + " from " + std::to_string(total) + " cached rows");
    const chbench::Side& floor = sides.add("raw sqlite3, prepared once (floor)", [&] { mustBePage(raw.page()); });
    const chbench::Side& cache = sides.add("AppDatabase::latestMessages (worker hop)", [&] {
        mustBePage(await(db->latestMessages(channel, pageSize)));
    });
    const chbench::Side& repo = sides.add("MessageCacheRepository::getMessages", [&] {
        mustBePage(await(repository.getMessages(channel)));
    });
    sides.run(rounds);
    goals.atMost(std::to_string(total) + " rows: cache database / floor", cache.median() / floor.median(), 1.5);
    goals.atMost(std::to_string(total) + " rows: repository / floor", repo.median() / floor.median(), 2.0);
}

// Opening an existing file of `rows` up to the first answer: the integrity check, the schema
// check and one count. Median and minimum over `runs` opens of the same file.
std::pair<double, double> openExisting(const QList<CachedMessage>& rows, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.sqlite"));
    {
        AppDatabase db(openConnection(path));
        await(db.upsertMessages(rows));
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        AppDatabase db(openConnection(path));
        if (await(db.countMessages(channel)) != rows.size())
            std::exit(2);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {median(times), *std::min_element(times.begin(), times.end())};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 101;
    const int runs = 5;
    const QList<CachedMessage> rows = makeRows();
    chbench::Goals goals;

    for (const int total : {10'000, 100'000, 1'000'000})
        pageReads(total, rounds, goals);

    const std::string load = chbench::loadAverages();
    const Measured m = measure(rows, runs);
    const Figures& raw = m.raw;
    const Figures& cache = m.cache;
    const Figures& repo = m.repository;
    std::printf("%d rows in one batch, then the newest page of %d on that file; median of %d runs, load %s (no goal)\n",
                rowCount, pageSize, runs, load.c_str());
    std::printf("%-34s %12s %12s\n", "", "write (ms)", "read (ms)");
    std::printf("%-34s %12.2f %12.3f\n", "raw sqlite3 (floor)", raw.writeMs, raw.readMs);
    std::printf("%-34s %12.2f %12.3f   (%.2fx / %.2fx of the floor)\n", "AppDatabase upsertMessages", cache.writeMs,
                cache.readMs, cache.writeMs / raw.writeMs, cache.readMs / raw.readMs);
    std::printf("%-34s %12.2f %12.3f   (batch + last known id + pruning)\n", "MessageCacheRepository", repo.writeMs,
                repo.readMs);
    const auto [openMedian, openMin] = openExisting(rows, runs);
    std::printf("opening a file of %d rows to its first answer: median %.2f ms, min %.2f ms\n", rowCount, openMedian,
                openMin);
    return goals.exitCode();
}
