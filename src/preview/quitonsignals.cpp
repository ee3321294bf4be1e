/*
 * Turns a signal into work for the event loop: the handler writes the signal number as one byte
 * into a non-blocking pipe, and a notifier on the read end picks it up and calls
 * QCoreApplication::quit(). The pipe is shared by the whole process, which is why the constructor
 * asserts that it is not open yet.
 */
#include "quitonsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace tarvel {

namespace {

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent) : QObject(parent)
{
    Q_ASSERT(signalPipe[0] < 0);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("cannot create the pipe for signals; they end the program at once");
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // The read end does not block, so the loop stops once the pipe is empty; of several
        // waiting signals the last is kept.
        while (::read(signalPipe[0], &byte, 1) == 1)
            m_received = byte;
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(handledSignals[i], &action, &m_previous[i]);
}

QuitOnSignals::~QuitOnSignals()
{
    if (signalPipe[0] < 0)
        return;
    // The former handlers come back before the pipe is closed, so that a later signal does not
    // write into it.
    for (int i = 0; i < 3; ++i)
        ::sigaction(handledSignals[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace tarvel
