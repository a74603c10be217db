#pragma once

#include <QString>

#include <functional>

namespace ch {

// The keychain module: QtKeychain (and, through it, libsecret and GLib's D-Bus stack) behind one
// function, opened with QLibrary by the store's own thread on its first job, so that neither the
// start-up nor the UI thread pays for loading it.

enum class KeychainOperation { Read, Write, Remove };

struct KeychainRequest {
    KeychainOperation operation = KeychainOperation::Read;
    QString service;
    QString key;
    QString value;  // written by Write
};

struct KeychainOutcome {
    enum class Status { Done, NotFound, Failed };
    Status status = Status::Done;
    QString errorString;
    QString text;  // what Read found
};

// Starts the job on the calling thread, which must run an event loop; `done` is called there
// with its outcome. QtKeychain's plain-file fallback stays off: without a store, writes fail.
inline constexpr char keychainModuleEntry[] = "corvidhall_keychain_start";
using KeychainModuleEntry = void (*)(const KeychainRequest& request, std::function<void(const KeychainOutcome&)> done);

} // namespace ch
