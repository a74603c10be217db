#pragma once

#include <QObject>

namespace ch {

// The desktop's wish for fewer animations (an accessibility setting). Read without blocking once
// on first use and followed while the process runs; until the answer arrives, and where the
// platform cannot tell, animations are on. CORVIDHALL_REDUCED_MOTION=1 forces it on.
// One interface, one file per platform.
class ReducedMotion : public QObject {
    Q_OBJECT
public:
    static ReducedMotion& instance();

    bool reduced() const { return forced_ || platform_; }
    // What the platform said (the platform files and tests).
    void setPlatformValue(bool reduced);

signals:
    void changed();

private:
    ReducedMotion();
    void startWatching();  // per platform

    bool forced_ = false;
    bool platform_ = false;
};

} // namespace ch
