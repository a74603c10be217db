#pragma once

// The forum stores against a scripted forum area and a gateway client that only the test feeds:
// every request is recorded and waits until the test answers or fails it (or a responder answers
// it at once), and every event reaches the stores the way the client's stream delivers it. So a
// table can put an answer, a failure and an echo in any order.

#include "app/FeatureWiring.h"
#include "support/EndContainer.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <QCoroSignal>

#include <any>
#include <functional>
#include <memory>

namespace ch::test {

// One request, shared between the log and the coroutine waiting on it, so a test may keep and
// inspect it after it has finished.
struct ScriptedCall {
    QString op;        // the ForumApi operation, e.g. "votePost"
    QJsonObject args;  // its arguments by name
    // Must hold exactly the type the operation's task returns, such as ForumVoteResult for
    // votePost; any other type makes the any_cast in run throw. Operations returning void ignore
    // it.
    std::any answer;
    std::exception_ptr error;
    // Set when the outcome is chosen, before the waiting coroutine resumes, so pending() already
    // skips a call that was answered but not yet delivered.
    bool settled = false;
    // Serves as a wake-up signal: run awaits its timeout, and starting it with 0 ms defers the
    // resumption to the event loop, after answer() or fail() has returned.
    std::unique_ptr<QTimer> gate = std::make_unique<QTimer>();
};

class ScriptedForum {
public:
    // Answers a call at once when it returns a value (or throws); an empty value leaves it waiting.
    std::function<std::any(const ScriptedCall&)> responder;
    // Calls are added in the order they start and stay here once settled, so positions and counts
    // remain stable during a test.
    std::vector<std::shared_ptr<ScriptedCall>> calls;

    // The calls of one operation, in order.
    std::vector<std::shared_ptr<ScriptedCall>> of(const QString& op) const
    {
        std::vector<std::shared_ptr<ScriptedCall>> out;
        for (const auto& c : calls)
            if (c->op == op)
                out.push_back(c);
        return out;
    }
    // The newest call, settled or not, or null when there was none. With three votes of which the
    // first is settled, last() gives the third and pending() the second.
    std::shared_ptr<ScriptedCall> last(const QString& op) const
    {
        const auto list = of(op);
        return list.empty() ? nullptr : list.back();
    }
    // The oldest call still waiting, or null. To answer out of order, pick the call from of()
    // instead.
    std::shared_ptr<ScriptedCall> pending(const QString& op) const
    {
        for (const auto& c : of(op))
            if (!c->settled)
                return c;
        return nullptr;
    }

    // The call must not be null, so a lookup through pending() or last() has to have found one.
    // The value is stored before the timer starts, as run reads it on waking.
    static void answer(const std::shared_ptr<ScriptedCall>& call, std::any value)
    {
        call->answer = std::move(value);
        call->settled = true;
        call->gate->start(0);
    }
    // Produces an HTTP error with the given status. For another kind of exception, throw it from
    // the responder.
    static void fail(const std::shared_ptr<ScriptedCall>& call, int status = 500)
    {
        call->error = std::make_exception_ptr(ApiError(ApiHttpError{status, QStringLiteral("Internal Server Error"), {}, {}}));
        call->settled = true;
        call->gate->start(0);
    }

    // The name and arguments are taken by value because the coroutine may outlive the caller's
    // temporaries while it waits.
    template <class T>
    QCoro::Task<T> run(QString op, QJsonObject args)
    {
        auto call = std::make_shared<ScriptedCall>();
        call->op = op;
        call->args = args;
        // A repeating timer with a 0 ms interval would go on firing on every pass of the event
        // loop.
        call->gate->setSingleShot(true);
        // Logged before the responder runs, so calls answered at once are recorded too and the
        // responder can already find this one in the log.
        calls.push_back(call);
        if (responder) {
            try {
                std::any value = responder(*call);
                // For an operation returning void the responder must still return some value, for
                // example true, or the call is left waiting.
                if (value.has_value()) {
                    call->answer = std::move(value);
                    call->settled = true;
                }
            } catch (...) {
                // Kept rather than passed on here, so a throwing responder and fail() both surface
                // at the same rethrow below.
                call->error = std::current_exception();
                call->settled = true;
            }
        }
        // A call the responder settled skips the wait and completes without the event loop.
        if (!call->settled)
            co_await qCoro(call->gate.get(), &QTimer::timeout);
        if (call->error)
            std::rethrow_exception(call->error);
        // A void task just runs off the end. Otherwise the cast copies the value out, so the
        // answer stays readable in the log.
        if constexpr (!std::is_void_v<T>)
            co_return std::any_cast<T>(call->answer);
    }
};

// Holds no state but the reference. Its methods are not coroutines themselves: they return the
// task of ScriptedForum::run, so this object may be destroyed while a request waits, but the
// ScriptedForum may not.
class ScriptedForumApi final : public ForumApi {
public:
    explicit ScriptedForumApi(ScriptedForum& s) : s_(s) {}

    QCoro::Task<ForumPostPage> listPosts(QString channelId, ForumPostFilter f) override
    {
        QJsonObject args{{QStringLiteral("channelId"), channelId}};
        // An unset filter leaves its key out, so a test can tell "no filter" from a filter with an
        // empty value.
        if (f.cursor)
            args.insert(QStringLiteral("cursor"), *f.cursor);
        // Several tags become one string: bug and ui are recorded as "bug,ui".
        if (f.tag)
            args.insert(QStringLiteral("tag"), f.tag->join(u','));
        if (f.status)
            args.insert(QStringLiteral("status"), *f.status);
        if (f.priority)
            args.insert(QStringLiteral("priority"), *f.priority);
        return s_.run<ForumPostPage>(QStringLiteral("listPosts"), args);
    }
    QCoro::Task<ForumPost> getPost(QString postId) override { return s_.run<ForumPost>(QStringLiteral("getPost"), {{QStringLiteral("postId"), postId}}); }
    QCoro::Task<ForumPost> updatePost(QString postId, ForumPostChange c) override
    {
        QJsonObject args{{QStringLiteral("postId"), postId}};
        // Records three cases: a given id under its key, a cleared reference as an empty string,
        // and an untouched one as no key. An id wins if the clear flag is set as well.
        auto ref = [&](const char* key, const std::optional<QString>& id, bool clear) {
            if (id)
                args.insert(QLatin1String(key), *id);
            else if (clear)
                args.insert(QLatin1String(key), QString());
        };
        if (c.title)
            args.insert(QStringLiteral("title"), *c.title);
        if (c.pinned)
            args.insert(QStringLiteral("pinned"), *c.pinned);
        if (c.locked)
            args.insert(QStringLiteral("locked"), *c.locked);
        if (c.status)
            args.insert(QStringLiteral("status"), *c.status);
        ref("category_id", c.categoryId, c.clearCategoryId);
        ref("assignee_id", c.assigneeId, c.clearAssigneeId);
        ref("assignee_role_id", c.assigneeRoleId, c.clearAssigneeRoleId);
        return s_.run<ForumPost>(QStringLiteral("updatePost"), args);
    }
    QCoro::Task<void> deletePost(QString postId) override { return s_.run<void>(QStringLiteral("deletePost"), {{QStringLiteral("postId"), postId}}); }
    QCoro::Task<void> markPostRead(QString postId, std::optional<QString> last) override
    {
        QJsonObject args{{QStringLiteral("postId"), postId}};
        if (last)
            args.insert(QStringLiteral("last"), *last);
        return s_.run<void>(QStringLiteral("markPostRead"), args);
    }
    QCoro::Task<ForumCommentPage> listComments(QString postId, std::optional<QString> cursor) override
    {
        QJsonObject args{{QStringLiteral("postId"), postId}};
        if (cursor)
            args.insert(QStringLiteral("cursor"), *cursor);
        return s_.run<ForumCommentPage>(QStringLiteral("listComments"), args);
    }
    QCoro::Task<QList<ForumCategory>> listForumCategories(QString channelId) override
    {
        return s_.run<QList<ForumCategory>>(QStringLiteral("listForumCategories"), {{QStringLiteral("channelId"), channelId}});
    }
    QCoro::Task<QList<ForumTag>> listForumTags(QString channelId) override
    {
        return s_.run<QList<ForumTag>>(QStringLiteral("listForumTags"), {{QStringLiteral("channelId"), channelId}});
    }
    // A missing emoji is recorded as a JSON null under its key, unlike the optional filters of
    // listPosts, which leave the key out.
    QCoro::Task<ForumCategory> createForumCategory(QString channelId, std::optional<QString> emoji, QString name) override
    {
        return s_.run<ForumCategory>(QStringLiteral("createForumCategory"),
                                     {{QStringLiteral("channelId"), channelId}, {QStringLiteral("name"), name},
                                      {QStringLiteral("emoji"), emoji ? QJsonValue(*emoji) : QJsonValue()}});
    }
    // The change itself is not recorded, so a test can check which category was updated but not
    // what was sent.
    QCoro::Task<ForumCategory> updateForumCategory(QString channelId, QString categoryId, ForumCategoryChange) override
    {
        return s_.run<ForumCategory>(QStringLiteral("updateForumCategory"),
                                     {{QStringLiteral("channelId"), channelId}, {QStringLiteral("categoryId"), categoryId}});
    }
    QCoro::Task<void> deleteForumCategory(QString channelId, QString categoryId) override
    {
        return s_.run<void>(QStringLiteral("deleteForumCategory"),
                            {{QStringLiteral("channelId"), channelId}, {QStringLiteral("categoryId"), categoryId}});
    }
    // Only the channel is recorded; the new post's contents are dropped.
    QCoro::Task<ForumPost> createPost(QString channelId, ForumNewPost) override
    {
        return s_.run<ForumPost>(QStringLiteral("createPost"), {{QStringLiteral("channelId"), channelId}});
    }
    QCoro::Task<ForumPostSearchPage> searchPosts(QString channelId, QString q) override
    {
        return s_.run<ForumPostSearchPage>(QStringLiteral("searchPosts"), {{QStringLiteral("channelId"), channelId}, {QStringLiteral("q"), q}});
    }
    QCoro::Task<ForumReactionToggle> togglePostReaction(QString postId, QString emoji, std::optional<QString> emojiId) override
    {
        return s_.run<ForumReactionToggle>(QStringLiteral("togglePostReaction"),
                                           {{QStringLiteral("postId"), postId}, {QStringLiteral("emoji"), emoji},
                                            {QStringLiteral("emojiId"), emojiId ? QJsonValue(*emojiId) : QJsonValue()}});
    }
    QCoro::Task<ForumVoteResult> votePost(QString postId, int value) override
    {
        return s_.run<ForumVoteResult>(QStringLiteral("votePost"), {{QStringLiteral("postId"), postId}, {QStringLiteral("value"), value}});
    }
    // Answer with a std::optional<QString>; a plain QString or std::nullopt in the std::any does
    // not match the cast.
    QCoro::Task<std::optional<QString>> selfAssignPost(QString postId) override
    {
        return s_.run<std::optional<QString>>(QStringLiteral("selfAssignPost"), {{QStringLiteral("postId"), postId}});
    }
    // Attachment ids are joined with commas, and an empty list gives an empty string, not a
    // missing key.
    QCoro::Task<ForumComment> createComment(QString postId, QStringList attachmentIds, QString content) override
    {
        return s_.run<ForumComment>(QStringLiteral("createComment"),
                                    {{QStringLiteral("postId"), postId}, {QStringLiteral("content"), content},
                                     {QStringLiteral("attachmentIds"), attachmentIds.join(u',')}});
    }
    QCoro::Task<ForumComment> updateComment(QString commentId, QStringList add, QString content, QStringList remove) override
    {
        return s_.run<ForumComment>(QStringLiteral("updateComment"),
                                    {{QStringLiteral("commentId"), commentId}, {QStringLiteral("content"), content},
                                     {QStringLiteral("add"), add.join(u',')}, {QStringLiteral("remove"), remove.join(u',')}});
    }
    QCoro::Task<void> deleteComment(QString commentId) override
    {
        return s_.run<void>(QStringLiteral("deleteComment"), {{QStringLiteral("commentId"), commentId}});
    }
    QCoro::Task<ForumReactionToggle> toggleCommentReaction(QString commentId, QString emoji, std::optional<QString> emojiId) override
    {
        return s_.run<ForumReactionToggle>(QStringLiteral("toggleCommentReaction"),
                                           {{QStringLiteral("commentId"), commentId}, {QStringLiteral("emoji"), emoji},
                                            {QStringLiteral("emojiId"), emojiId ? QJsonValue(*emojiId) : QJsonValue()}});
    }
    QCoro::Task<ForumVoteResult> voteComment(QString commentId, int value) override
    {
        return s_.run<ForumVoteResult>(QStringLiteral("voteComment"),
                                       {{QStringLiteral("commentId"), commentId}, {QStringLiteral("value"), value}});
    }

private:
    // Not owned; it must outlive every object and task made from it.
    ScriptedForum& s_;
};

// A REST client of which only the forum area exists.
class ForumOnlyApiClient final : public ApiClient {
public:
    explicit ForumOnlyApiClient(ScriptedForum& s) : s_(s) {}
    // Each request for the area gets a new object, but all of them write to the same script, so
    // the log stays in one place.
    std::unique_ptr<ForumApi> forum() override { return std::make_unique<ScriptedForumApi>(s_); }
    // This and the other areas are null, so code run against this client must not call through
    // them.
    std::unique_ptr<AuthApi> auth() override { return nullptr; }
    std::unique_ptr<ServerApi> servers() override { return nullptr; }
    std::unique_ptr<ChannelApi> channels() override { return nullptr; }
    std::unique_ptr<MessageApi> messages() override { return nullptr; }
    std::unique_ptr<DmApi> dms() override { return nullptr; }
    std::unique_ptr<FriendApi> friends() override { return nullptr; }
    std::unique_ptr<MentionApi> mentions() override { return nullptr; }
    std::unique_ptr<AttachmentApi> attachments() override { return nullptr; }
    std::unique_ptr<AvatarApi> avatar() override { return nullptr; }
    std::unique_ptr<ReportApi> reports() override { return nullptr; }
    std::unique_ptr<AdminApi> admin() override { return nullptr; }
    std::unique_ptr<SoundboardApi> soundboard() override { return nullptr; }
    std::unique_ptr<WhisperApi> whisper() override { return nullptr; }
    QCoro::Task<CallStartResult> startCall(QString) override { return unsupported<CallStartResult>(); }
    QCoro::Task<CallCredentials> answerCall(QString) override { return unsupported<CallCredentials>(); }
    QCoro::Task<void> declineCall(QString) override { return unsupported<void>(); }
    QCoro::Task<void> leaveCall(QString) override { return unsupported<void>(); }
    QCoro::Task<TranslationResult> translateMessage(bool, QString, QString) override { return unsupported<TranslationResult>(); }
    QCoro::Task<QString> embedImageUrl(QString, bool) override { return unsupported<QString>(); }
    QCoro::Task<int> postClientErrors(QList<ClientError>) override { return unsupported<int>(); }
    QCoro::Task<int> postBatteryReport(QJsonObject) override { return unsupported<int>(); }

private:
    // The co_return makes this a coroutine although the throw comes first, so the exception is
    // held in the returned task and appears when that is awaited, not at the call.
    template <class T>
    QCoro::Task<T> unsupported()
    {
        throw std::logic_error("not part of the forum");
        if constexpr (std::is_void_v<T>)
            co_return;
        else
            co_return T{};
    }
    ScriptedForum& s_;
};

// A container with the scripted forum, a gateway client fed by the test and the user "me".
class ScriptedStores {
public:
    // The id the stores see as the signed-in user; use it in pushed events that should count as
    // the user's own.
    static inline const QString me = QStringLiteral("u-me");

    ScriptedStores()
        : client(std::make_shared<CsGatewayClient>(QStringLiteral("http://127.0.0.1:9"), [] { return QString(); },
                                                   [] () -> QCoro::Task<void> { co_return; }))
    {
        // The overrides capture these locals instead of this. The script goes in as a raw pointer,
        // so it has to outlive the container.
        auto* forum = &scripted;
        auto gateway = client;
        container = std::make_unique<ProviderContainer>(featureWiring({
            overrideWith(apiClientProvider, [forum](Ref&) -> std::shared_ptr<ApiClient> { return std::make_shared<ForumOnlyApiClient>(*forum); }),
            overrideWith(activeCsGatewayClientProvider, [gateway](Ref&) { return gateway; }),
            overrideWithValue(currentUserIdProvider, std::optional<QString>(me)),
        }));
    }
    // The subscriptions belong to the container's providers, so they are dropped before it ends.
    ~ScriptedStores()
    {
        keep.clear();
        endContainer(container);
    }

    // The listener does nothing but keep the provider subscribed until the destructor clears the
    // list. The returned reference points into the container and must not be used after that.
    template <class Family, class Key>
    auto& open(const Family& family, const Key& key)
    {
        keep.push_back(container->listen(family(key), [](const auto*, const auto&) {}));
        return container->read(family(key).notifier());
    }

    // One frame of the gateway, as the client parses and delivers it.
    void push(const QString& name, const QJsonObject& data)
    {
        const GatewayParseResult parsed = parseGatewayEvent(QJsonObject{{QStringLiteral("t"), name}, {QStringLiteral("d"), data}});
        // A failed QVERIFY2 returns from push alone: the test is marked as failed and the event is
        // not delivered, but the calling test function carries on.
        QVERIFY2(parsed.ok(), qPrintable(parsed.failure.reason));
        client->events().add(*parsed.event);
        settle();
    }

    // Lets answered requests resume and microtasks run.
    static void settle()
    {
        // One round may lead to another: a timer fires, the request resumes, and the store queues
        // microtasks or sends a further request. Five rounds cover short chains and keep the loop
        // bounded; a longer chain needs another call. It does not wait for timers whose delay has
        // not passed.
        for (int i = 0; i < 5; ++i) {
            drainMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        // Runs what the last round of events queued.
        drainMicrotasks();
    }

    // Members are destroyed in reverse order, so the script, declared first, goes last, after the
    // container whose API clients refer to it.
    ScriptedForum scripted;
    std::shared_ptr<CsGatewayClient> client;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> keep;
};

} // namespace ch::test
