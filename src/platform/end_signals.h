// The requests to end that come from outside the window: the signals TERM (a session
// manager, `kill`, `systemctl --user stop`) and HUP (the terminal or session gone).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zk::platform {

// While it lives, TERM and HUP no longer end the process at once: each is told by
// endRequested on the event loop's thread, so that the program can save and quit as a close
// does. The handler itself only writes the signal's number into a socket pair (nothing else
// is safe in a signal handler); the event loop reads it. One at a time per process.
class EndSignals final : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    // The signals' default actions come back.
    ~EndSignals() override;

    // False when the handlers could not be set up (no socket pair): the signals then keep
    // their default action.
    bool installed() const { return notifier_ != nullptr; }

signals:
    // The signal received: SIGTERM or SIGHUP.
    void endRequested(int signal);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zk::platform
