/*
 * Carries the create and edit dialogs from user input to the server and back. A submit checks and
 * trims its input, sets a busy flag and starts a detached coroutine. The server's answer goes into
 * the channel notifier first and to the dialog second. A dialog can be destroyed while its request
 * runs, so the coroutines copy what they need before waiting and test an alive token before
 * touching members again. A failure leaves an error text to show.
 */
#include "features/channels/ChannelDialogModels.h"

#include "features/channels/ChannelNotifier.h"

#include "core/state/DetachedTask.h"
#include "core/api/real/RealApiClient.h"
#include "core/permissions/PermissionChecker.h"
#include "core/ui/ErrorText.h"

#include <QCoreApplication>

namespace ch {

namespace {

// The context must be the same "ChannelDialogs" that the QT_TRANSLATE_NOOP markers name; a lookup
// under another context finds no translation and returns the source text.
QString dialogTr(const char* text)
{
    return QCoreApplication::translate("ChannelDialogs", text);
}

// " 12 " gives 12, while "", "abc", "1.5" and a number too large for int give 0.
int wholeNumberOr0(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}


} // namespace

// --- Create -------------------------------------------------------------------------------------

CreateChannelModel::CreateChannelModel(QObject* parent) : CreateChannelModel(ProviderContainer::app(), parent) {}

CreateChannelModel::CreateChannelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

// A type name other than the three tested gets the text channel's title, in line with create(),
// which falls back to a text channel for a name it cannot convert.
QString CreateChannelModel::title() const
{
    if (type_ == QLatin1String("voice"))
        return dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "New Voice Channel"));
    if (type_ == QLatin1String("forum"))
        return QStringLiteral("Forum");
    if (type_ == QLatin1String("board"))
        return QStringLiteral("Board");
    return dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "New Text Channel"));
}

void CreateChannelModel::submit(const QString& name, const QString& limitText)
{
    if (submitting_)
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // Set before the coroutine starts, so a second click finds it already true.
    submitting_ = true;
    error_.clear();
    emit stateChanged();
    startDetached(create(trimmed, isVoice() ? wholeNumberOr0(limitText) : 0));
}

QCoro::Task<void> CreateChannelModel::create(QString name, int limit)
{
    // The token and the copies below are taken while the model certainly exists. After the wait,
    // code that runs regardless of the dialog may use these locals but no members.
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    const QString serverId = serverId_;
    // QML hands over "" for no category; it becomes an absent value, so that no empty id is passed
    // as if it named a category.
    const std::optional<QString> categoryId = categoryId_.isEmpty() ? std::nullopt : std::optional<QString>(categoryId_);
    const ChannelType type = enumFromName<ChannelType>(type_).value_or(ChannelType::text);
    try {
        std::unique_ptr<ChannelApi> api = container.read(apiClientProvider)->channels();
        const Channel channel = co_await api->createChannel(serverId, categoryId, name, type, limit);
        // Done even if the dialog has gone, because the channel now exists on the server and the
        // list has to show it.
        container.read(channelProvider.notifier()).addChannel(channel);
        if (alive)
            emit created();  // submitting stays set while the dialog closes
    } catch (...) {
        const QString text = errorTextFor(std::current_exception(), dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "Could not create the channel — please try again")));
        if (!alive)
            co_return;
        submitting_ = false;
        error_ = text;
        emit stateChanged();
    }
}

// --- Edit ---------------------------------------------------------------------------------------

EditChannelModel::EditChannelModel(QObject* parent) : EditChannelModel(ProviderContainer::app(), parent) {}

EditChannelModel::EditChannelModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void EditChannelModel::setChannelValue(const QVariant& value)
{
    // A variant that holds no channel, such as an invalid one, leaves the current channel in place
    // and emits nothing.
    if (value.canConvert<Channel>())
        setChannel(value.value<Channel>());
}

void EditChannelModel::setChannel(const Channel& channel)
{
    channel_ = channel;
    // Emitted even when the channel is equal to the old one, so bound controls read their values
    // again.
    emit channelChanged();
}

bool EditChannelModel::canManage() const
{
    return PermissionChecker::canManageChannels(channel_.myPermissions());
}

QVariantList EditChannelModel::bitrates() const
{
    // A stored value outside the fixed choices is sorted in, so the selector can show it: 100
    // appears between 96 and 128, while 96 adds nothing.
    QList<int> values{8, 16, 24, 32, 48, 64, 96, 128, 256, 384};
    const int stored = int(channel_.voiceBitrateKbps());
    if (!values.contains(stored)) {
        values.append(stored);
        std::sort(values.begin(), values.end());
    }
    QVariantList list;
    for (int v : values)
        list.append(v);
    return list;
}

void EditChannelModel::submit(const QString& name, const QString& topic, const QString& limitText)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || saving_)
        return;
    saving_ = true;
    error_.clear();
    emit stateChanged();
    // An absent value leaves that field out of the change, so a voice channel sends no topic and
    // other channels send no limit.
    std::optional<int> limit;
    std::optional<QString> topicValue;
    if (isVoice()) {
        limit = wholeNumberOr0(limitText);
    } else {
        const QString t = topic.trimmed();
        // With a stored topic "news", typing "rules" sends "rules" and emptying the field sends
        // "". With no stored topic, a blank field sends nothing. The empty string and the absent
        // value therefore mean different things here.
        if (!t.isEmpty())
            topicValue = t;
        else if (channel_.topic().has_value() && !channel_.topic()->isEmpty())
            topicValue = QString();  // emptied: cleared, rather than kept while Save reports success
    }
    startDetached(save(trimmed, topicValue, limit));
}

QCoro::Task<void> EditChannelModel::save(QString name, std::optional<QString> topic, std::optional<int> limit)
{
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    ChannelUpdate update;
    update.name = name;
    update.topic = topic;
    update.userLimit = limit;
    const QString channelId = channel_.channelId();
    try {
        std::unique_ptr<ChannelApi> api = container.read(apiClientProvider)->channels();
        const Channel answer = co_await api->updateChannel(channelId, update);
        container.read(channelProvider.notifier()).updateChannel(answer);
        // On success saving_ stays true, so this model takes no further submit; the failure path
        // below is what makes the form usable again.
        if (alive)
            emit saved();
    } catch (...) {
        const QString text = errorTextFor(std::current_exception(), dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "Could not save the channel — please try again")));
        if (!alive)
            co_return;
        saving_ = false;
        error_ = text;
        emit stateChanged();
    }
}

void EditChannelModel::updateVoiceQuality(const QString& key, const QVariant& value)
{
    // One field is filled per call and the rest stay absent, so changing one control does not
    // resend the others' values.
    ChannelUpdate update;
    if (key == QLatin1String("bitrate")) {
        if (value.toInt() == channel_.voiceBitrateKbps())
            return;
        update.voiceBitrateKbps = value.toInt();
    } else if (key == QLatin1String("stereo")) {
        update.voiceStereo = value.toBool();
    } else if (key == QLatin1String("dtx")) {
        update.voiceDtx = value.toBool();
    } else if (key == QLatin1String("red")) {
        update.voiceRed = value.toBool();
    } else {
        // An unknown key ends here, before any request is started.
        return;
    }
    startDetached(saveOne(update, dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "Could not save the voice settings — please try again"))));
}

void EditChannelModel::updateAllowVoiceMessages(bool allow)
{
    ChannelUpdate update;
    update.allowVoiceMessagesOverride = allow;
    startDetached(saveOne(update, dialogTr(QT_TRANSLATE_NOOP("ChannelDialogs", "Could not save the voice-message setting — please try again"))));
}

// Works apart from save(): it neither tests nor sets saving_, so an instant control can be used
// without locking the form. The caller supplies the fallback text, because the same path serves
// different settings.
QCoro::Task<void> EditChannelModel::saveOne(ChannelUpdate update, QString fallback)
{
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    const QString channelId = channel_.channelId();
    try {
        std::unique_ptr<ChannelApi> api = container.read(apiClientProvider)->channels();
        const Channel answer = co_await api->updateChannel(channelId, update);
        container.read(channelProvider.notifier()).updateChannel(answer);
        // The answer becomes the model's channel, so the controls show what the server stored and
        // the next bitrate comparison uses it.
        if (alive)
            setChannel(answer);
    } catch (...) {
        const QString text = errorTextFor(std::current_exception(), fallback);
        if (alive) {
            error_ = text;
            emit stateChanged();
            // The controls go on showing the last saved value.
            emit channelChanged();
        }
    }
    // Reached after success and failure alike. The token is tested again because handlers of the
    // signals sent above have run in the meantime and may have destroyed the model.
    if (alive)
        emit instantFinished();
}

} // namespace ch
