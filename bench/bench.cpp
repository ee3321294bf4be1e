// tarvel-bench: what a user runs, measured side by side with its floor in one run.
//
//   tarvel-gen on a form of 100,000 elements, against a bare Qt program that reads the form
//   file and parses it with QJsonDocument, plus cp of the finished page; its peak memory
//   beyond a run on a 1-element form, against the page's size;
//   the element list's commands through the real main window at 1,000 and 5,000 elements,
//   and 5,000 elements entered one Add at a time;
//   start-up to the mapped main window and to its first paint, against a bare Qt Widgets
//   window of the same size (only with an X display, e.g. under xvfb-run).
//
// Usage: tarvel-bench [--bin DIR[,DIR...]] [--elements N] [--runs R] [--list N,N...]
//                     [--enter M] [--startup R] [--smoke]
// DIR holds tarvel, tarvel-gen and tarvel-bench-list (by default the bench's own folder).
// With several folders, one run measures each build's programs in turn, against the same
// floors, so that a build before a change and one after it are compared side by side. Run
// it on builds without sanitizers; --smoke runs every part once on small sizes.

#include "realisticform.h"

#include "document/formfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TARVEL_BENCH_X11
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#endif

extern char **environ;

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

[[maybe_unused]] double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Options
{
    QStringList bins;
    int elements = 100000;
    int runs = 5;
    QList<int> listSizes = {1000, 5000};
    int enter = 5000;
    int startupRuns = 15;
    bool smoke = false;
};

std::vector<char *> argvOf(const QList<QByteArray> &args)
{
    std::vector<char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(const_cast<char *>(arg.constData()));
    argv.push_back(nullptr);
    return argv;
}

pid_t spawn(const QStringList &command, const QList<QByteArray> &extraEnvironment)
{
    QList<QByteArray> args;
    for (const QString &part : command)
        args.append(QFile::encodeName(part));
    QList<QByteArray> environment = extraEnvironment;
    for (char **e = environ; *e; ++e)
        environment.append(QByteArray(*e));
    std::vector<char *> argv = argvOf(args);
    std::vector<char *> envp = argvOf(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        qFatal("cannot start %s: %s", argv[0], strerror(error));
    return pid;
}

struct ProcessRun
{
    double ms = 0;
    qint64 peakBytes = 0;
};

// Runs a command to its end through tarvel-bench-run: its wall time and its peak resident
// memory.
ProcessRun runProcess(const QStringList &command)
{
    const QString resultPath = QDir::temp().filePath(u"tarvel-bench-run-%1"_s.arg(getpid()));
    const pid_t pid = spawn(
        QStringList{QCoreApplication::applicationDirPath() + u"/tarvel-bench-run"_s, resultPath} +
            command,
        {});
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("tarvel-bench-run failed");
    QFile result(resultPath);
    if (!result.open(QIODevice::ReadOnly))
        qFatal("no result from tarvel-bench-run");
    const QList<QByteArray> fields = result.readAll().trimmed().split(' ');
    result.remove();
    if (fields.size() != 3 || fields[2] != "0")
        qFatal("%s failed (exit status %s)", qPrintable(command.join(u' ')),
               fields.size() == 3 ? fields[2].constData() : "unknown");
    return {fields[0].toDouble(), fields[1].toLongLong()};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void measureGenerator(const Options &options, const QString &work)
{
    const QString parse = QCoreApplication::applicationDirPath() + u"/tarvel-bench-parse"_s;
    const QString small = work + u"/small.json"_s, large = work + u"/large.json"_s;
    const PageSettings settings;
    // The form files as the program writes them, without the indentation, so that 100,000
    // elements stay inside the form file limit.
    // The settings are left out: they take their defaults, in every version of the reader.
    const auto compact = [](const Form &form) {
        QJsonObject top = QJsonDocument::fromJson(writeFormFile(form)).object();
        top.remove(u"settings"_s);
        return QJsonDocument(top).toJson(QJsonDocument::Compact);
    };
    writeFile(small, compact(Form{u"Benchmark form"_s, bench::realisticForm(1), settings}));
    writeFile(large,
              compact(Form{u"Benchmark form"_s, bench::realisticForm(options.elements), settings}));

    // Per build: its page, the best of its runs and of the copies of its page.
    struct Build
    {
        QString gen, page, copy;
        double genMs = 1e300, cpMs = 1e300;
        qint64 smallPeak = LLONG_MAX, largePeak = LLONG_MAX;
    };
    std::vector<Build> builds;
    for (qsizetype b = 0; b < options.bins.size(); ++b) {
        const QString site = work + u"/site/"_s;
        builds.push_back({options.bins[b] + u"/tarvel-gen"_s, site + u"page%1.php"_s.arg(b),
                          site + u"copy%1.php"_s.arg(b)});
        runProcess({builds.back().gen, large, builds.back().page}); // warm the caches
    }
    double parseMs = 1e300;
    for (int i = 0; i < options.runs; ++i) {
        for (Build &build : builds) {
            const ProcessRun one = runProcess({build.gen, small, build.page});
            build.smallPeak = std::min(build.smallPeak, one.peakBytes);
            const ProcessRun run = runProcess({build.gen, large, build.page});
            build.genMs = std::min(build.genMs, run.ms);
            build.largePeak = std::min(build.largePeak, run.peakBytes);
            build.cpMs =
                std::min(build.cpMs, runProcess({u"/bin/cp"_s, build.page, build.copy}).ms);
        }
        parseMs = std::min(parseMs, runProcess({parse, large}).ms);
    }
    std::printf("\ntarvel-gen on %d elements (%.1f MB of JSON), best of %d; parsing the file "
                "alone %.1f ms\n",
                options.elements, double(QFileInfo(large).size()) / 1e6, options.runs, parseMs);
    for (qsizetype b = 0; b < options.bins.size(); ++b) {
        const Build &build = builds[std::size_t(b)];
        const qint64 pageBytes = QFileInfo(build.page).size();
        const double floorMs = parseMs + build.cpMs;
        if (options.bins.size() > 1)
            std::printf("  %s\n", qPrintable(options.bins[b]));
        std::printf("  tarvel-gen %8.1f ms   floor: parse %.1f ms + cp %.1f ms = %.1f ms (%.1f MB "
                    "of page)\n",
                    build.genMs, parseMs, build.cpMs, floorMs, double(pageBytes) / 1e6);
        std::printf("  against the floor %5.2fx   against cp alone %5.1fx\n", build.genMs / floorMs,
                    build.genMs / build.cpMs);
        std::printf("  peak memory beyond a 1-element run: %.1f MB, %.2fx the page\n",
                    double(build.largePeak - build.smallPeak) / 1e6,
                    double(build.largePeak - build.smallPeak) / double(pageBytes));
    }
}

// Runs tarvel-bench-list and reads its "name milliseconds" lines.
QList<std::pair<QString, double>> runList(const QString &bin, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(bin + u"/tarvel-bench-list"_s, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("tarvel-bench-list %s failed", qPrintable(arguments.join(u' ')));
    QList<std::pair<QString, double>> figures;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures.append({QString::fromLatin1(parts[0]), parts[1].toDouble()});
    }
    return figures;
}

void printFigures(const QString &bin, const Options &options, const QStringList &arguments)
{
    if (options.bins.size() > 1)
        std::printf("  %s\n ", qPrintable(bin));
    for (const auto &[name, ms] : runList(bin, arguments))
        std::printf(" %s %.1f ms", qPrintable(name), ms);
    std::printf("\n");
}

void measureList(const Options &options)
{
    for (const int size : options.listSizes) {
        std::printf("\nlist of %d elements, one command (click and event processing), median "
                    "of 5:\n%s",
                    size, options.bins.size() > 1 ? "" : " ");
        for (const QString &bin : options.bins)
            printFigures(bin, options,
                         {u"--elements"_s, QString::number(size), u"--repeat"_s,
                          QString::number(options.smoke ? 1 : 5)});
    }
    if (options.enter > 0) {
        std::printf("\nentering %d elements one Add at a time:\n%s", options.enter,
                    options.bins.size() > 1 ? "" : " ");
        for (const QString &bin : options.bins)
            printFigures(bin, options, {u"--enter"_s, QString::number(options.enter)});
    }
}

#ifdef TARVEL_BENCH_X11

struct Startup
{
    double mapped = 0;     // ms from the start of the process to its window's map
    double firstPaint = 0; // ms to the first drawing into the mapped window
};

// Starts a program on the X display, waits for its top-level window to be mapped and then
// drawn into, and ends it.
Startup startOnce(xcb_connection_t *connection, xcb_window_t root, const QStringList &command,
                  const QList<QByteArray> &environment)
{
    const double start = nowMs();
    const pid_t pid = spawn(command, environment);
    Startup result;
    xcb_window_t mapped = XCB_NONE;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    std::vector<xcb_damage_damage_t> damages;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (result.firstPaint == 0) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (poll(&fd, 1, 20000) <= 0)
                qFatal("%s showed no window", qPrintable(command.first()));
            continue;
        }
        const double at = nowMs() - start;
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root) {
                const xcb_damage_damage_t id = xcb_generate_id(connection);
                xcb_damage_create(connection, id, created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                damages.push_back(id);
                xcb_flush(connection);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root && mapped == XCB_NONE) {
                mapped = map->window;
                result.mapped = at;
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (mapped != XCB_NONE && notify->drawable == mapped)
                result.firstPaint = at;
        }
        free(event);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    for (const xcb_damage_damage_t id : damages)
        xcb_damage_destroy(connection, id);
    xcb_flush(connection);
    // Drop what the ended window still reported.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event);
    return result;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measureStartup(const Options &options, const QString &work)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::printf("\nstart-up: no X display (run under xvfb-run -a -s \"-screen 0 "
                    "1024x768x24\"), skipped\n");
        return;
    }
    xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr);
    free(version);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    QDir().mkpath(work + u"/config"_s);
    const QList<QByteArray> environment = {
        "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + QFile::encodeName(work) + "/config"};
    const QString bare = QCoreApplication::applicationDirPath() + u"/tarvel-bench-window"_s;
    for (const QString &bin : options.bins) // warm the caches
        startOnce(connection, root, {bin + u"/tarvel"_s}, environment);
    startOnce(connection, root, {bare}, environment);
    // Per build, and the bare window last; each run starts every one of them in turn, each
    // run from the next one on, so that no program always follows the same other one.
    std::vector<std::vector<double>> maps(options.bins.size() + 1), paints(maps.size());
    for (int i = 0; i < options.startupRuns; ++i) {
        for (std::size_t turn = 0; turn < maps.size(); ++turn) {
            const std::size_t p = (turn + std::size_t(i)) % maps.size();
            const QString program = p < std::size_t(options.bins.size())
                                        ? options.bins[qsizetype(p)] + u"/tarvel"_s
                                        : bare;
            const Startup run = startOnce(connection, root, {program}, environment);
            maps[p].push_back(run.mapped);
            paints[p].push_back(run.firstPaint);
        }
    }
    xcb_disconnect(connection);
    const double bm = medianOf(maps.back()), bp = medianOf(paints.back());
    std::printf("\nstart-up, median of %d, against a bare window of the same size:\n",
                options.startupRuns);
    for (qsizetype b = 0; b < options.bins.size(); ++b) {
        const double tm = medianOf(maps[std::size_t(b)]), tp = medianOf(paints[std::size_t(b)]);
        if (options.bins.size() > 1)
            std::printf("  %s\n", qPrintable(options.bins[b]));
        std::printf("  to the mapped window: tarvel %.1f ms, bare %.1f ms, %.2fx\n", tm, bm,
                    tm / bm);
        std::printf("  to its first paint:   tarvel %.1f ms, bare %.1f ms, %.2fx\n", tp, bp,
                    tp / bp);
    }
}

#else

void measureStartup(const Options &, const QString &)
{
    std::printf("\nstart-up: built without xcb-damage, skipped\n");
}

#endif

QList<int> sizesFrom(const QString &text)
{
    QList<int> sizes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        sizes.append(part.toInt());
    return sizes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    options.bins = {QCoreApplication::applicationDirPath()};
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (arg == u"--smoke"_s) {
            options.smoke = true;
            options.elements = 200;
            options.runs = 1;
            options.listSizes = {50};
            options.enter = 20;
            options.startupRuns = 1;
            continue;
        }
        ++i;
        if (arg == u"--bin"_s) {
            options.bins.clear();
            for (const QString &bin : value.split(u',', Qt::SkipEmptyParts))
                options.bins.append(QFileInfo(bin).absoluteFilePath());
        } else if (arg == u"--elements"_s)
            options.elements = value.toInt();
        else if (arg == u"--runs"_s)
            options.runs = value.toInt();
        else if (arg == u"--list"_s)
            options.listSizes = sizesFrom(value);
        else if (arg == u"--enter"_s)
            options.enter = value.toInt();
        else if (arg == u"--startup"_s)
            options.startupRuns = value.toInt();
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(arg));
            return 2;
        }
    }
    if (options.bins.isEmpty()) {
        std::fprintf(stderr, "--bin names no folder\n");
        return 2;
    }
    QTemporaryDir work;
    work.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEL_BENCH_KEEP"));
    QDir().mkpath(work.filePath(u"site"_s));
    std::printf("tarvel-bench: programs from %s\n", qPrintable(options.bins.join(u", "_s)));
    measureGenerator(options, work.path());
    measureList(options);
    if (options.startupRuns > 0)
        measureStartup(options, work.path());
    return 0;
}
