#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tarvel {

// While it lives, SIGINT, SIGTERM and SIGHUP end the application's event loop instead of
// the process, so that what the program started (a preview server, its folder) is cleaned
// up on the way out. One at a time.
class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

    // The signal that ended the event loop, or 0.
    int receivedSignal() const { return m_received; }

private:
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
    struct sigaction m_previous[3] = {};
};

} // namespace tarvel
