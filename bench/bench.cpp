// tarvel-bench: how long generating and writing a page takes against copying the finished
// file, and how much memory it needs against the file's size, for forms of 1,000, 10,000
// and 100,000 elements. Run by hand, in a build without sanitizers.

#include "generator/generator.h"
#include "generator/run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

// A mix of what authors write: every kind, the data types the kind allows, about half of
// the elements required, some with defaults, captions of a few words, some accented.
ElementList realisticForm(int count)
{
    static const QString captions[] = {u"First name"_s, u"Surname"_s,    u"E-mail address"_s,
                                       u"Phone"_s,      u"Web page"_s,   u"Age"_s,
                                       u"Příjmení"_s,   u"Password"_s,   u"Message"_s,
                                       u"I agree"_s,    u"Newsletter"_s, u"Server IP"_s};
    ElementList elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        FormElement e;
        e.caption = captions[i % std::size(captions)] + u' ' + QString::number(i);
        e.tagName = u"FIELD_"_s + QString::number(i);
        e.kind = ElementKind(i % 7 < 3 ? 0 : i % 7 - 2); // text most often
        if (e.kind >= ElementKind::Checkbox)
            e.dataType = DataType::Boolean;
        else if (e.kind == ElementKind::Text)
            e.dataType = DataType(i % 8);
        else
            e.dataType = DataType::String;
        e.required = i % 2 == 1;
        if (i % 3 == 0)
            e.defaultValue = i % 6 == 0 ? u"yes"_s : QString::number(i % 100);
        elements.append(e);
    }
    return elements;
}

// A memory figure of the process from /proc/self/status, in bytes ("VmHWM:", the peak
// resident size, or "VmRSS:", the current one), or -1.
qint64 statusBytes(QByteArrayView field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

qint64 residentBytes()
{
    return statusBytes("VmRSS:");
}

bool resetPeakResident()
{
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The best of a few runs, in milliseconds.
double bestMilliseconds(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString program = folder.filePath(u"bin"_s);
    const QString site = folder.filePath(u"site"_s);
    QDir().mkpath(program);
    QDir().mkpath(site);
    {
        QFile companion(program + u"/function.php"_s);
        companion.open(QIODevice::WriteOnly);
        companion.write(QByteArray(8000, '/')); // about the size of the real one
    }
    PageSettings settings;
    const QString target = site + u"/page.php"_s;
    const QString copyTarget = site + u"/copy.php"_s;
    const int runs = 5;

    std::printf("%9s %10s %9s %8s %8s %9s %9s %9s %7s %7s\n", "elements", "page MB", "gen ms",
                "run ms", "MB/s", "copy ms", "atomic ms", "run/copy", "run/atm", "peak/x");
    for (const int count : {1000, 10000, 100000}) {
        const ElementList elements = realisticForm(count);

        // Memory: the peak above what the process held before the run, against the page size.
        const qint64 before = residentBytes();
        const bool reset = resetPeakResident();
        const RunResult first =
            runGeneration(Form{u"Benchmark form"_s, elements, settings}, target, program);
        const qint64 peak = peakResidentBytes();
        if (first.status != RunResult::Status::Done) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(first.message));
            return 1;
        }
        const qint64 pageBytes = QFileInfo(target).size();

        const double generateMs = bestMilliseconds(runs, [&] {
            const PageScript page = generatePage(Form{u"Benchmark form"_s, elements, settings});
            if (page.text.isEmpty())
                std::abort();
        });
        const double runMs = bestMilliseconds(runs, [&] {
            runGeneration(Form{u"Benchmark form"_s, elements, settings}, target, program);
        });
        // Copying the finished file: read it and write the same bytes to a new file, plainly
        // and atomically as the run writes (QSaveFile, synced to disk on commit).
        const double copyMs = bestMilliseconds(runs, [&] {
            const QByteArray bytes = readAll(target);
            QFile out(copyTarget);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        });
        const double atomicCopyMs = bestMilliseconds(runs, [&] {
            const QByteArray bytes = readAll(target);
            QSaveFile out(copyTarget);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.commit();
        });

        const double megabytes = double(pageBytes) / 1e6;
        const double peakRatio = reset ? double(peak - before) / double(pageBytes) : -1;
        std::printf("%9d %10.2f %9.2f %8.2f %8.0f %9.2f %9.2f %9.2f %7.2f %7.2f\n", count,
                    megabytes, generateMs, runMs, megabytes / (runMs / 1000), copyMs, atomicCopyMs,
                    runMs / copyMs, runMs / atomicCopyMs, peakRatio);
    }
    std::printf("run: generate and write the page and place the companion; copy: read the "
                "page and write it again;\natomic: the same through QSaveFile; peak/x: peak "
                "resident memory of the run over the page size\n");
    return 0;
}
